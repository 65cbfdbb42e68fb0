#pragma once

// One switcher's logo, shared by every logo view of that switcher (the show buttons and
// show pages of both windows): the picture named by the slot model's `logoFile`, fetched
// once per name into a local copy and decoded on its own worker thread, so the message
// thread never reads or decodes the file. Views hold it through `forSwitcher`; it lives
// while one of them does.
//
// The name comes from the switcher and becomes a local path: only a plain file name is
// used (anything else fetches nothing), and the copies live in an owner-only folder of
// the user's cache, one sub-folder per switcher. Only the fetch it queued for its own
// copy counts; its failure ends nothing but that fetch. Every fetch decodes the file
// anew, so a logo uploaded again under its old name shows anew.
//
// Threads: message thread, apart from the decoding worker, which only reads the copy and
// posts the picture back with a weak handle.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorSFTPClient.h"
#include "sync/JobThread.h"
#include "sync/Signals.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

class Session;
class ZantorInfo;

class ZantorSharedLogo
{
public:
    using UID = BaseSessionInfo::UID;
    using Task = ZantorSFTPClient::Task;

    /** Returns the switcher's logo, made on first use. */
    static std::shared_ptr<ZantorSharedLogo> forSwitcher (Session& session, UID key);

    ZantorSharedLogo (Session& session, UID key);
    ~ZantorSharedLogo();

    /** The name, the pending state or the picture changed. */
    sigslot::signal<> changed;
    /** The switcher lacks the named logo: its fetch failed. */
    sigslot::signal<> missing;

    const juce::String& getLogoName() const noexcept { return logoName; }
    /** True from the fetch's start until its picture is decoded (or the fetch failed). */
    bool isDownloadPending() const noexcept { return downloadPending; }
    /** The local copy of the shown name; none while the name is empty or not plain. */
    const juce::File& getLocalCopy() const noexcept { return localCopy; }
    /** The decoded picture; invalid while there is none. */
    const juce::Image& getImage() const noexcept { return image; }

    /** True for a name that may name a file in one folder: not empty, not "." or "..",
        no separator, at most 255 bytes. */
    static bool isPlainLogoName (const juce::String& name);
    /** The folder of the local copies: "Velk/Corvane/ZantorLogos" in the user's cache
        folder ($XDG_CACHE_HOME, else ~/.cache). */
    static juce::File copiesFolder();

private:
    /** A picture is decoded in milliseconds; one read from a stalled drive is let go. */
    static constexpr int decoderStopWaitMs = 500;
    void bind();
    void logoFileChanged (const juce::String& name);
    bool isOwnFetch (const Task& task) const;
    void onFetchEnded (const Task& task, bool ok);
    void decode();

    Session& session;
    const UID key;
    ZantorInfo* boundModel = nullptr;
    ZantorSFTPClient* boundClient = nullptr;
    juce::String logoName;
    juce::File localCopy;
    juce::Image image;
    bool downloadPending = false;
    /** Counts the names asked for: a decode of an older one is dropped. */
    uint32_t generation = 0;
    std::shared_ptr<ZantorSharedLogo*> self;
    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection listConnection;
    JobThread decoder{"Logo decode", decoderStopWaitMs};

    JUCE_DECLARE_NON_COPYABLE (ZantorSharedLogo)
};
