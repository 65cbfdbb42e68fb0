#pragma once

// Moves files between the computer and one switcher over SFTP, lists the switcher's
// current show folder about once a second and fetches the previews of its media.
//
// Threads: the "ZantorSFTP" thread lists about once a second, runs the queued tasks back
// to back and fetches the previews; it is an object of its own (the worker), which owns the connections, the
// transfer buffers, the preview jobs and the task queue, so that a run held in a read
// that does not return (a named pipe, a stalled drive) can be let go when the client is
// destroyed and freed once it ends. A download's file is written by an "sftp write"
// thread of its own meanwhile, and part of a large one is fetched by an "sftp fetch"
// thread over a second connection (DownloadHelper), as part of a large upload is sent by an
// "sftp send" thread (UploadHelper); each is ended before the task's outcome. The message thread calls the queue operations, sets
// enabled/host/user/showFolder (the worker reads copies of the texts) and runs the posted
// calls, which alone write items, loading and progress and emit the signals. The queue is
// guarded by its lock; the text properties lock themselves; the items snapshot for callers
// on other threads is guarded by itemsLock. The listing's pace and the waits between
// connection attempts come from the given Clock, which must outlive the client (a worker
// let go no longer reads it); wake() ends a wait early.

#include "switcher/MediaChecks.h"
#include "switcher/RelinkBackOff.h"
#include "switcher/Ssh2ScopedConnection.h"
#include "switcher/ZantorSftpItem.h"
#include "sync/Clock.h"
#include "sync/HeldFile.h"
#include "sync/JobThread.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** Makes the hidden file a download writes until it is whole, beside `local`
    (".<name>.<8 hex digits>.download"), held locked while the result lives; null when it
    cannot be made. */
std::unique_ptr<HeldFile> createPartialDownload (const juce::File& local, int mode);
/** Returns true when the file name is one a download writes under until it is whole. */
bool isPartialDownloadName (const juce::String& name);
/** Removes the downloads' hidden files in the folder that no download, of this process or
    another, holds (a crash left them); returns how many went. */
int removeStaleDownloads (const juce::File& folder);

/** Where the client logs in and how. */
struct SftpClientSettings
{
    int port = 22;
    /** The login account's private key; read when the thread starts, never copied (its
        text is lent to a download's second connection only while that logs in). */
    juce::File privateKeyFile;
    /** The owner-only file of recorded host keys. */
    juce::File knownHostsFile;
    /** A link on which nothing came or went for this long is taken for dead: the running
        try fails and the next one opens a fresh connection. */
    int deadLinkMs = 15000;
    /** The waits before each new attempt to reach a switcher whose files could not be
        reached; the last one repeats (the remote-control link's own by default). */
    std::vector<int> reconnectDelaysMs = defaultRelinkDelaysMs();
};

class ZantorSFTPClient
{
public:
    using Item = ZantorSftpItem;

    /** A queued file task. */
    struct Task
    {
        juce::String first;
        juce::String second;
        int type = 0;
        /** Who queued it (see QueuedBy): a listener acts on its own tasks only. Null: the
            client itself, or a caller that gave none. */
        const void* owner = nullptr;
        /** The operation it belongs to: a failure ends the failed task and the other queued
            tasks of its operation, never another one. 0: an operation of its own. */
        uint32_t group = 0;
        /** Why a failed task failed, for the user, when the link to the switcher's files
            was at fault (it went silent, it could not be made) or the file changed after
            its check; empty otherwise. */
        juce::String reason;
        /** For an upload or a conversion of a checked file: the file as it was checked,
            which is read in place of whatever `first` names by then. */
        std::shared_ptr<const CheckedFile> checked;

        bool operator== (const Task& o) const { return first == o.first && second == o.second && type == o.type; }
    };

    /** While it lives, the tasks that this thread queues on the client carry `owner` and
        make one operation (one group): a failure among them ends only them. Nested scopes
        on the same thread join the outermost one. */
    class QueuedBy
    {
    public:
        QueuedBy (ZantorSFTPClient& client, const void* owner);
        ~QueuedBy();
        QueuedBy (const QueuedBy&) = delete;
        QueuedBy& operator= (const QueuedBy&) = delete;

    private:
        ZantorSFTPClient& client;
        bool outermost = false;
    };

    /** Task types. */
    enum TaskType
    {
        fetchLogo = 1,
        download = 2,
        upload = 3,
        deleteFile = 4,
        renameFile = 5,
        createFolder = 6,
        removeFolder = 7,
        deleteShows = 8,
        convertAudio = 9,
        /** Moves the remote file or folder `first` to `second`, in place of what is there:
            the old one is moved aside beside it, the new one renamed in, and only then is
            the old one removed; a failed rename puts the old one back. */
        replaceFile = 10
    };

    /** What uploadMediaFileInto queued. */
    struct MediaUpload
    {
        /** The failed media check's text; empty when the upload was queued. */
        juce::String error;
        /** The path the file will have on the switcher once its upload has ended. */
        juce::String remotePath;
    };

    explicit ZantorSFTPClient (SftpClientSettings settings = {}, Clock& clock = Clock::system());
    /** Stops the worker and waits for it a bounded time; one still held then is let go,
        cut off from this object, and freed once its run ends. */
    ~ZantorSFTPClient();

    Property_Base<bool> enabled{false};
    Property_Base<std::recursive_mutex, juce::String> host;
    Property_Base<std::recursive_mutex, juce::String> user;
    Property_Base<std::recursive_mutex, juce::String> showFolder;
    Property_Base<bool> loading{false};
    sigslot::signal<> itemsChanged;
    Property_Base<float> progress{0.0f};
    sigslot::signal<Task> taskStarted;
    sigslot::signal<Task> taskSucceeded;
    sigslot::signal<Task> taskFailed;
    sigslot::signal<juce::String> validationFailed;
    /** Why the switcher's files cannot be opened, said for the user with what to do (a
        changed host key, a known-hosts file that cannot be read whole, no key login);
        empty while connected or while the switcher is merely not reached. */
    Property_Base<std::recursive_mutex, juce::String> connectionProblem;
    /** The latest listing of the current show folder (message thread). */
    std::vector<Item> items;

    //==============================================================================
    /** Appends a task and wakes the thread. */
    void addTask (const Task& task);
    /** Returns the number of tasks queued, or taken and not yet reported: inside the slot
        of a task's outcome, that task no longer counts. */
    int hasPendingTasks() const;
    /** Returns the number of those tasks that `owner` queued. */
    int pendingTasksOf (const void* owner) const;
    /** Returns showFolder + "/". */
    juce::String getCurrentShowFolder() const;
    /** Returns the home folder's application folder, "/home/<user>/Documents/Velk/ZANTOR/". */
    juce::String getApplicationFolder() const;
    /** Returns the application folder's "ZantorShows/". */
    juce::String getShowsFolder() const;
    /** Returns the shows folder's "Default/". */
    juce::String getDefaultShowFolder() const;

    void downloadLogs (const juce::File& localFolder);
    /** Queues the export of the current show into a local folder: its listed media, its
        logo under "logos" and its show file, named after the show; returns true. */
    bool downloadShow (const juce::String& localFolder, const juce::String& showFile, const juce::String& showName,
                       const juce::String& logoFile);
    void downloadMediaFile (const juce::String& localPath, const Item& item);
    void downloadLogo (const juce::String& localPath, const juce::String& logoFileName);
    void deleteMediaFile (const Item& item);
    void renameMediaFile (const juce::String& newName, const Item& item);
    void uploadShowFile (const juce::String& localPath);
    /** Checks the file as the show's logo and queues its upload (see uploadCheckedLogo);
        returns the failed check's text, or empty when the tasks were queued. */
    juce::String uploadLogo (const juce::String& localPath);
    /** Queues the upload of a file that passed its check as a logo (the file as checked is
        sent): it goes into the show's logo staging folder and then takes the place of the
        show's "logos" folder, whose old logo stays until then. */
    void uploadCheckedLogo (const std::shared_ptr<const CheckedFile>& logo);
    /** The folder inside the show folder where a new logo waits until it is whole. */
    static juce::String logoStagingFolderName() { return ".logo-upload"; }
    void uploadMediaFile (const juce::String& localPath);
    /** Checks the file and queues its upload (converted when needed) into a remote folder
        ending in "/"; a failed check queues nothing and is returned, not signalled. Names
        are made unique only in the current show folder: elsewhere the file keeps its name. */
    MediaUpload uploadMediaFileInto (const juce::String& localPath, const juce::String& remoteFolder);
    /** Queues the upload of a file that passed its media check, as uploadMediaFileInto
        does after its check (the file as checked is sent, or refused when it changed
        since); returns the path it will have on the switcher. */
    juce::String uploadCheckedMediaFileInto (const MediaCheck& checked, const juce::String& remoteFolder);

    /** What a media or logo check found. */
    using FileCheck = MediaCheck;
    /** Checks the file as validateMediaFile (or, with `asLogo`, validateLogoFile) does, on the
        client's check thread: a file on a slow drive or a named pipe never holds the window.
        `done` runs on the message thread, unless the client has gone by then. */
    void checkFile (const juce::String& path, bool asLogo, std::function<void (FileCheck)> done);
    /** Runs `check` on the client's check thread with the audio formats the media checks use
        (they stay valid while it runs, whatever becomes of the client), then `done` on the
        message thread, unless the client has gone by then. */
    void runFileCheck (std::function<void (juce::AudioFormatManager&)> check, std::function<void()> done);
    /** Callable from any thread: reads the items snapshot of the last listing. */
    void uploadFileUnique (const juce::String& localPath);
    void deleteShowFiles();
    void deleteLogosFolder();

    /** The audio formats the media checks open files with, in the order they are tried. */
    const juce::AudioFormatManager& getAudioFormats() const;

    /** Returns the empty text when the file may be uploaded, else the reason. */
    juce::String validateMediaFile (const juce::String& path, bool& needsConversion);
    /** Returns the empty text when the file may be uploaded as the show's logo, else the
        reason (uploadLogo's own check, for a page that checks before it changes anything). */
    juce::String validateLogoFile (const juce::String& path);

    /** Ends the thread's current wait, so a test that stepped the clock sees the listing or
        connection attempt that became due. */
    void wake();
    /** Returns true while the worker's thread runs. */
    bool isThreadRunning() const;

    /** Returns where a replace keeps the old file or folder at `path` while the new one
        takes its name: hidden, beside it, with the replace's own token (16 lower-case hex
        digits), so that no one else's hidden file is taken for it:
        ".<name>.<token>.replaced". */
    static juce::String setAsidePath (const juce::String& path, const juce::String& token);
    /** Returns the name a set-aside file takes once the new file has its name, just before
        it is removed: ".<name>.<token>.superseded". */
    static juce::String supersededPath (const juce::String& aside);
    /** Returns the reason of a task that failed as the switcher's files did not answer
        for the dead-link time. */
    static juce::String silentLinkText (int deadLinkMs);
    /** Returns the reason of a task that failed as the switcher's files could not be reached. */
    static juce::String unreachableText();
    /** Returns the reason of an upload refused as its file changed after its check. */
    static juce::String changedSinceCheckText();

    /** For tests: called on the worker thread by a replace between moving the old file
        aside and renaming the new one in. Set it before the thread starts. */
    std::function<void (const Task&)> afterSetAside;
    /** For tests: called on the check thread before each file check (checkFile,
        runFileCheck), so that a test can hold a check as a slow drive would. Set it before
        the first check. */
    std::function<void()> beforeFileCheck;
    /** For tests: called on the worker thread once a task's outcome is decided, before it
        is told and before the next task starts (tasks run back to back). Set it before
        the thread starts. */
    std::function<void (const Task&)> afterTask;

    /** Returns the text the show importer reports for a failed task, its reason on a line
        of its own when it has one. */
    static juce::String describeTaskError (const Task& task, const juce::String& showFolderValue);

    /** Replaces the items with a listing made of the folder (message thread). */
    void applyListing (std::vector<Item> listed, const juce::String& listedFolder);

private:
    class Worker;

    void onEnabledChanged (bool on);
    /** Counts a taken task of the owner's as reported (message thread). */
    void taskReported (const void* owner);
    /** Asks the thread to stop and cuts its connections' waits; returns at once. */
    void stopThreadSoon();
    /** Starts the thread while enabled; a thread still ending is waited for a few
        milliseconds at most, then again from a timer, never with the window held. */
    void startWhenEnded();

    /** Owns what the thread's run touches; let go whole by the destructor when it is held. */
    std::unique_ptr<Worker> worker;
    std::vector<Item> itemsSnapshot;
    mutable std::mutex itemsLock;
    std::shared_ptr<ZantorSFTPClient*> self;
    /** The media checks' formats, shared with the checks under way. */
    std::shared_ptr<juce::AudioFormatManager> checkFormats;
    /** A check reads a local file, in milliseconds; one held by a stalled drive is let go. */
    static constexpr int checksStopWaitMs = 500;
    JobThread checks{"Media checks", checksStopWaitMs};
    /** Calls startWhenEnded while a start waits for the previous thread's end. */
    struct RestartTimer : juce::Timer
    {
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    } restartTimer;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (ZantorSFTPClient)
};
