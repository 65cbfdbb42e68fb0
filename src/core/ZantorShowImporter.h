#pragma once

// Imports a local show folder (one ".zantorx" show file beside its media, the logo in
// "logos") as the current switcher's show, replacing without losing: the folder's files
// are first uploaded into a staging folder beside the switcher's own, where nothing of
// the switcher's is touched; only once every one has arrived does the switcher leave its
// show, and the staged files take the place of the current show's media, its logo and
// the stored copy of the show of the same name. The other stored shows are never
// touched, and a failed upload leaves the switcher as it was. A 100 ms timer steps the
// import; the file tasks run on the switcher's SFTP client and their outcomes move it on.
// One result text goes out through `finished`: empty for success, else the text to show
// (a failure, or the files a check left out). The folders it works on, and the old show's
// media and logo, are fixed when it starts: leaving the show makes the switcher report
// another show's folder, whose files are none of the import's business.
//
// Threads: message thread, apart from the folder's check (its listing and the checks of
// the files to upload), which runs on the file client's check thread and hands its plan
// back through a weak handle.

#include "core/BaseSessionInfo.h"
#include "core/ZantorShowTransfer.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_events/juce_events.h>

#include <memory>

class Session;

/** What the importer's callers tell the user before they start an import. */
inline constexpr const char* showImportWarningText = "Importing a show will erase and replace all current media on the microSD card.";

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

    /** The folder's check has passed: its files are being uploaded. */
    sigslot::signal<> checked;

    /** Returns the import step: 0 idle, 1 check the folder (on the switcher's file
        client's check thread: its listing and every file to upload), 2 upload the folder's files to
        the staging folder, 3 release the current show, 4 put the staged files in place of
        the old ones, 5 load the new show, 6 report. */
    int getStep() const noexcept { return step; }

    void timerCallback() override;

    struct Plan;

    /** The text reported for a folder without exactly one show file. */
    static juce::String invalidFolderText() { return "Invalid show folder"; }
    /** The text reported when the window has no switcher to import into. */
    static juce::String noSwitcherText() { return "There is no switcher to import the show into."; }
    /** The text reported when the switcher leaves the session during an import. */
    static juce::String switcherGoneText() { return "The switcher was removed during the show import."; }
    /** The line added to a failed upload's error: the switcher was not changed. */
    static juce::String keptAsItWasText() { return "The switcher's shows and media were left as they were."; }
    /** The line added to an error met while the staged files took the old ones' place. */
    static juce::String replaceStoppedText() { return "The import stopped while the old show's files were being replaced."; }
    /** The report of an import that left out files its checks refused, one "name: reason"
        line each. */
    static juce::String skippedFilesText (const juce::StringArray& lines);
    /** The staging folder's name inside the current show folder. */
    static juce::String stagingFolderName() { return ".show-import"; }

private:
    void onDeviceChanged (BaseSessionInfo::UID key);
    void onTaskSucceeded();
    void onTaskFailed (const ZantorSFTPClient::Task& task);
    void onSwitcherGone();
    void fixFolders (ZantorSFTPClient& client);
    /** Has the folder checked on the client's check thread; the plan arrives later. */
    void askForCheck (ZantorSFTPClient& client);
    /** Adds the media of the client's listing while it lists the import's show folder. */
    void noteOldMedia (ZantorSFTPClient& client);
    void queueUploads (ZantorSFTPClient& client);
    void queueReplacement (ZantorSFTPClient& client);
    void queueStagingRemoval (ZantorSFTPClient& client);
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
    /** The show folder replaced (with its "/"), the shows folder and the staging folder's
        remote path (with its "/"), fixed when the import starts. */
    juce::String showFolder, showsFolder, stagingFolder;
    /** The old show's media (as listed from the start until the folder is left) and
        whether it had a logo when the import started. */
    juce::StringArray oldMedia;
    bool hadLogo = false;
    /** The names the staged media and the logo will take. */
    juce::StringArray stagedMedia;
    juce::String stagedLogo;
    /** "name: reason" of each file a check left out. */
    juce::StringArray skipped;
    double lastStepMs = 0.0;
    juce::String message;
    ZantorShowTransfer transfer;
    /** The folder's check: asked once per import, its plan kept until the import ends. */
    bool checkAsked = false;
    std::shared_ptr<Plan> plan;
    /** Counts the checks asked: the plan of an import that has ended is dropped. */
    uint32_t checkGeneration = 0;
    /** Cleared by the destructor: a check's answer arriving later finds no importer. */
    std::shared_ptr<ZantorShowImporter*> self = std::make_shared<ZantorShowImporter*> (this);
    sigslot::scoped_connection deviceKeyConnection;

    JUCE_DECLARE_NON_COPYABLE (ZantorShowImporter)
};
