#pragma once

// Imports a local show folder (one ".zantorx" show file beside its media, the logo in
// "logos") as the current switcher's show: the switcher leaves its show, its media, logo
// and show files are deleted, the folder's are uploaded and the new show is loaded. A
// 100 ms timer steps the import; the file tasks run on the switcher's SFTP client and
// their outcomes move it on. One result text goes out through `finished`: empty for
// success, else the text to show.
//
// Threads: message thread only.

#include "core/BaseSessionInfo.h"
#include "core/ZantorShowTransfer.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_events/juce_events.h>

class Session;

/** What the importer's callers tell the user before they start an import. */
inline constexpr const char* showImportWarningText = "Importing a show will erase and replace all current shows and media on the microSD card.";

class ZantorShowImporter : public juce::Timer
{
public:
    /** Follows the window's device key; the import itself runs on the switcher it started with. */
    ZantorShowImporter (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, Clock& clock = Clock::system());
    ~ZantorShowImporter() override;

    /** The result text: empty for success. */
    sigslot::signal<juce::String> finished;

    /** Starts importing the local folder into the current switcher; ignored while an
        import runs. */
    void start (const juce::String& folder);

    /** Returns the import step: 0 idle, 1 check the folder, 2 release the current show,
        3 delete the switcher's files, 4 upload, 5 load the new show, 6 report. */
    int getStep() const noexcept { return step; }

    void timerCallback() override;

    /** The text reported for a folder without exactly one show file. */
    static juce::String invalidFolderText() { return "Invalid show folder"; }
    /** The text reported when the window has no switcher to import into. */
    static juce::String noSwitcherText() { return "There is no switcher to import the show into."; }
    /** The text reported when the switcher leaves the session during an import. */
    static juce::String switcherGoneText() { return "The switcher was removed during the show import."; }

private:
    void onDeviceChanged (BaseSessionInfo::UID key);
    void onTaskSucceeded();
    void onTaskFailed (const ZantorSFTPClient::Task& task);
    void onSwitcherGone();
    void queueCleanup (ZantorSFTPClient& client);
    void queueUploads (ZantorSFTPClient& client);
    /** Takes the text by value: it is often the `message` member that the end clears. */
    void end (juce::String text);
    void reset();

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    Clock& clock;
    int step = 0;
    juce::String folder;
    juce::String showFileName;
    bool cleanupQueued = false;
    bool uploadsQueued = false;
    double lastStepMs = 0.0;
    juce::String message;
    ZantorShowTransfer transfer;
    sigslot::scoped_connection deviceKeyConnection;

    JUCE_DECLARE_NON_COPYABLE (ZantorShowImporter)
};
