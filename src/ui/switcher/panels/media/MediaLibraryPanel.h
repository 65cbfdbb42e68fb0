#pragma once

// The scene builder's left-hand column: the media files of the switcher's current show
// folder, the card's name and fill, three kind filters, import by dropping files or
// through ADD MEDIA, delete after a confirmation, and the file client's transfers in a
// progress overlay. The panel keeps no list of its own: the file client lists the show
// folder on its own thread and the panel brings its items in line with each new listing,
// keeping every unchanged item (and the scroll position).
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorSFTPClient.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

class DirectoryChooser;
class ProgressSpinner;
class Session;
class ZANTORProgressOverlay;
class ZantorConfirmationGuard;
class ZantorDialogues;

class MediaLibraryPanel : public juce::Component,
                          public juce::FileDragAndDropTarget
{
public:
    class ExtensionToggle;
    class FileComponent;
    class uSDComponent;

    using UID = BaseSessionInfo::UID;

    /** `windowKey` is the window's device key (the card bar follows it); `settingsStore`
        keeps "lastZantorMediaPath", the folder of the last chosen files; `chooser` asks
        for the files to import. */
    MediaLibraryPanel (Session& session, Property_Base<UID>& windowKey, ZantorDialogues& dialogues, juce::PropertySet& settingsStore,
                       DirectoryChooser& chooser);
    ~MediaLibraryPanel() override;

    /** True while the panel is in use. */
    Property_Base<bool> active{false};
    /** The switcher whose media are shown; its owner links it to the window's key. */
    Property_Base<UID> deviceUID{emptySessionKey};
    /** The extensions the filters selected; empty: every kind. */
    Property_Base<std::vector<juce::String>> extensionFilter;

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Hands every path whose extension the switcher accepts to its file client: each is
        checked on the client's check thread ("Checking <name>" shows meanwhile), then
        queued for upload, or its check's reason is shown. */
    void importFiles (const juce::StringArray& paths);
    /** Returns the number of dropped or chosen files whose check has not ended. */
    int getChecksPending() const noexcept { return checksPending; }
    /** ADD MEDIA: asks for files, remembers their folder and imports them. */
    void chooseFilesToImport();

    /** The extensions the file client can take now; empty without a switcher. */
    const std::vector<juce::String>& getAcceptedExtensions() const { return acceptedExtensions; }
    /** The extensions the list shows. */
    static const std::vector<juce::String>& knownExtensions();

    /** The item shown for a full name (name and extension); null when none. */
    FileComponent* findItem (const juce::String& fullName) const;
    /** The full names of the items, in the order of the list. */
    juce::StringArray getItemNames() const;
    /** The full names of the visible items, in the order of the list. */
    juce::StringArray getVisibleItemNames() const;

    uSDComponent& getCardBar() { return *cardBar; }
    ExtensionToggle& getVideosToggle() { return *videosToggle; }
    ExtensionToggle& getGraphicsToggle() { return *graphicsToggle; }
    ExtensionToggle& getSoundsToggle() { return *soundsToggle; }
    juce::TextButton& getAddMediaButton() { return addMediaButton; }
    juce::Viewport& getViewport() { return viewport; }
    ProgressSpinner& getSpinner() { return *spinner; }
    ZANTORProgressOverlay& getTransferOverlay() { return *transferOverlay; }

    /** Formats a name for the overlay's title: the text after its last "/" or "\". */
    static juce::String transferTitleName (const juce::String& path);

private:
    void setActive (bool on);
    void deviceChanged (UID key);
    void refreshListing();
    void applyFilter (std::vector<juce::String> selection);
    void setMediaEditable (bool on);
    void setSpinnerActive (bool on);
    void showError (const juce::String& text);
    void transferStarted (const ZantorSFTPClient::Task& task);
    void transferEnded (const ZantorSFTPClient::Task& task);
    void transferFailed (const ZantorSFTPClient::Task& task);
    void transferProgress (float value);
    /** A file's check for an upload to the switcher of `key` has ended. */
    void checkEnded (UID key, const ZantorSFTPClient::FileCheck& found);
    void confirmDelete (const ZantorSFTPClient::Item& entry);
    void renameFile (const ZantorSFTPClient::Item& entry, const juce::String& newName);
    void layoutItems();

    Session& session;
    ZantorDialogues& dialogues;
    juce::PropertySet& settingsStore;
    DirectoryChooser& chooser;

    std::unique_ptr<juce::Drawable> headerIcon;
    std::unique_ptr<uSDComponent> cardBar;
    std::unique_ptr<ExtensionToggle> videosToggle;
    std::unique_ptr<ExtensionToggle> graphicsToggle;
    std::unique_ptr<ExtensionToggle> soundsToggle;
    juce::Viewport viewport;
    juce::Component content;
    std::map<juce::String, std::unique_ptr<FileComponent>> items;
    juce::TextButton addMediaButton;
    std::unique_ptr<ProgressSpinner> spinner;
    std::unique_ptr<ZANTORProgressOverlay> transferOverlay;
    std::unique_ptr<ZantorConfirmationGuard> confirmation;
    std::vector<juce::String> acceptedExtensions;
    /** The switcher's media may be changed (its media path is valid). */
    bool mediaEditable = false;
    /** Files handed over whose check has not ended. */
    int checksPending = 0;

    RecordBinding deviceBinding;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MediaLibraryPanel)
};
