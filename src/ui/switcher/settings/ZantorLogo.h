#pragma once

// The current show's logo: the picture the switcher keeps in its show's "logos" folder,
// named by the model's `logoFile`, fetched into a local copy and drawn scaled to fit, or a
// placeholder while there is none. The show button shows one as its thumbnail, the show
// page one in its logo column.
//
// The name comes from the switcher and becomes a local path: only a plain file name is
// used (anything else shows the placeholder and fetches nothing), and the copies live in
// an owner-only folder of the user's cache, one sub-folder per switcher. Only the fetch
// this logo queued for its own copy decides what it shows, and every fetch reloads the
// picture from the file, so a logo uploaded again under its old name shows anew.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorSFTPClient.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class ZantorLogo : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;
    using Task = ZantorSFTPClient::Task;

    /** Binds at the next change of `deviceUID`, never here. */
    ZantorLogo (Session& session, Property_Base<UID>& deviceUID);
    ~ZantorLogo() override;

    /** The switcher lacks the named logo: its fetch failed. */
    sigslot::signal<> missingLogo;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Follows the switcher of the key: its `logoFile` and its file client's tasks. */
    void deviceChanged (UID key);
    /** Drops the old copy and fetches the named logo (a plain name only). */
    void logoFileChanged (const juce::String& name);
    /** Shows the local copy, read from the file now, or the placeholder. */
    void refreshImage();
    /** The end of a fetch: only this logo's own fetch counts. */
    void onTaskSucceeded (const Task& task);
    void onTaskFailed (const Task& task);

    const juce::String& getLogoName() const noexcept { return logoName; }
    bool isDownloadPending() const noexcept { return downloadPending; }
    /** The local copy of the shown name; none while the name is empty or not plain. */
    const juce::File& getLocalCopy() const noexcept { return localCopy; }
    juce::ImageComponent& getImageComponent() noexcept { return imageComponent; }

    /** True for a name that may name a file in one folder: not empty, not "." or "..",
        no separator, at most 255 bytes. */
    static bool isPlainLogoName (const juce::String& name);
    /** The folder of the local copies: "Velk/Corvane/ZantorLogos" in the user's cache
        folder ($XDG_CACHE_HOME, else ~/.cache). */
    static juce::File copiesFolder();

private:
    bool isOwnFetch (const Task& task) const;
    juce::File copyFolderFor (UID key) const;

    Session& session;
    Property_Base<UID>& deviceUID;
    juce::ImageComponent imageComponent;
    std::unique_ptr<juce::Drawable> placeholder;
    juce::String logoName;
    bool downloadPending = false;
    UID boundKey = emptySessionKey;
    juce::File localCopy;
    sigslot::scoped_connection deviceConnection;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorLogo)
};
