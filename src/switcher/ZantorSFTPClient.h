#pragma once

// Moves files between the computer and one switcher over SFTP, lists the switcher's
// current show folder about once a second and fetches the previews of its media.
//
// Threads: the "ZantorSFTP" thread runs the cycle (listing, at most one task,
// previews) and owns the connections, the transfer buffers and the preview jobs; a
// download's file is written by an "sftp write" thread of its own meanwhile. The
// message thread calls the queue operations, sets enabled/host/user/showFolder and runs
// the posted calls, which alone write items, loading and progress and emit the signals.
// `tasks` is guarded by tasksLock; the text properties lock themselves; the items
// snapshot for callers on other threads is guarded by itemsLock. The cycle's pace comes
// from the given Clock; wake() ends a wait early.

#include "switcher/Ssh2ScopedConnection.h"
#include "switcher/ZantorSftpItem.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** Where the client logs in and how. */
struct SftpClientSettings
{
    int port = 22;
    /** The login account's private key; read when the thread starts, never copied. */
    juce::File privateKeyFile;
    /** The owner-only file of recorded host keys. */
    juce::File knownHostsFile;
};

class ZantorSFTPClient : public juce::Thread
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
    ~ZantorSFTPClient() override;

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
    /** Returns the number of queued tasks (a running one no longer counts). */
    int hasPendingTasks() const;
    /** Returns the number of queued tasks that `owner` queued. */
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
    /** Returns the failed media check's text, or empty when the tasks were queued. */
    juce::String uploadLogo (const juce::String& localPath);
    void uploadMediaFile (const juce::String& localPath);
    /** Checks the file and queues its upload (converted when needed) into a remote folder
        ending in "/"; a failed check queues nothing and is returned, not signalled. Names
        are made unique only in the current show folder: elsewhere the file keeps its name. */
    MediaUpload uploadMediaFileInto (const juce::String& localPath, const juce::String& remoteFolder);
    /** Callable from any thread: reads the items snapshot of the last listing. */
    void uploadFileUnique (const juce::String& localPath);
    void deleteShowFiles();
    void deleteLogosFolder();

    /** The audio formats the media checks open files with, in the order they are tried. */
    const juce::AudioFormatManager& getAudioFormats() const { return formatManager; }

    /** Returns the empty text when the file may be uploaded, else the reason. */
    juce::String validateMediaFile (const juce::String& path, bool& needsConversion);
    /** Returns the empty text when the file may be uploaded as the show's logo, else the
        reason (uploadLogo's own check, for a page that checks before it changes anything). */
    juce::String validateLogoFile (const juce::String& path);

    /** Ends the thread's current wait, so a test that stepped the clock sees a cycle. */
    void wake() { notify(); }

    /** Returns where a replace keeps the old file or folder at `path` while the new one
        takes its name: hidden, beside it. */
    static juce::String setAsidePath (const juce::String& path);
    /** For tests: called on the worker thread by a replace between moving the old file
        aside and renaming the new one in. Set it before the thread starts. */
    std::function<void (const Task&)> afterSetAside;

    /** Returns the text the show importer reports for a failed task. */
    static juce::String describeTaskError (const Task& task, const juce::String& showFolderValue);

    /** Replaces the items with a listing made of the folder (message thread). */
    void applyListing (std::vector<Item> listed, const juce::String& listedFolder);

    void run() override;

private:
    struct ThumbnailJob;
    enum class TryResult
    {
        failed,
        succeeded,
        interrupted
    };

    void onEnabledChanged (bool on);
    /** Asks the thread to stop and cuts its connections' waits; returns at once. */
    void stopThreadSoon();
    /** Starts the thread while enabled; a thread still ending is waited for a few
        milliseconds at most, then again from a timer, never with the window held. */
    void startWhenEnded();
    std::unique_ptr<Ssh2ScopedConnection> makeConnection();
    bool listRemoteFolder (Ssh2ScopedConnection& connection, const juce::String& path, std::vector<Item>& listed);
    void processNextTask (const std::vector<Item>& listed);
    TryResult runTask (Task& task, const std::vector<Item>& listed);
    TryResult downloadTask (const Task& task);
    TryResult replaceTask (const Task& task);
    /** Ends a replace cut short: the old file back under its name when the name is empty,
        else the old file's copy removed. */
    void restoreSetAside (Ssh2ScopedConnection& c, const juce::String& path);
    /** Removes a remote folder and the files directly in it. */
    void removeRemoteFolder (Ssh2ScopedConnection& c, const juce::String& path);
    /** Writes the file under a name free in the listing; the task's destination becomes
        the path written, so that its signals name the file on the switcher. */
    TryResult uploadTask (Task& task, const std::vector<Item>& listed);
    TryResult convertTask (const Task& task);
    void queueThumbnails (std::vector<Item>& listed);
    int fetchThumbnails();
    void loadThumbnail (ThumbnailJob& job);
    void post (std::function<void (ZantorSFTPClient&)> call);
    void postProgress (float value);

    SftpClientSettings settings;
    Clock& clock;
    std::vector<Task> tasks;
    mutable std::mutex tasksLock;
    // The open QueuedBy scope (guarded by tasksLock): its thread, owner and group.
    std::thread::id scopeThread;
    const void* scopeOwner = nullptr;
    uint32_t scopeGroup = 0;
    int scopeDepth = 0;
    uint32_t lastGroup = 0;
    std::vector<Item> itemsSnapshot;
    mutable std::mutex itemsLock;
    juce::AudioFormatManager formatManager;
    std::unique_ptr<Ssh2ScopedConnection> taskConnection;
    std::unique_ptr<Ssh2ScopedConnection> thumbnailConnection;
    std::vector<std::unique_ptr<ThumbnailJob>> thumbnailJobs;
    /** The worker's buffers, sized at their first transfer. */
    std::vector<char> transferBuffer;
    std::vector<char> thumbnailBuffer;
    double lastCycleMs = 0;
    /** True when the next pass lists at once (the first cycle, or a changed folder). */
    std::atomic<bool> firstCycle{true};
    /** Temporary WAVs made by conversions, deleted once their upload has ended. */
    juce::StringArray convertedFiles;
    juce::File thumbnailFolder;
    juce::String privateKey;
    juce::String lastConnectionProblem; // worker only
    bool reconnectTasks = false;        // worker only
    /** Names whose old file a replace set aside and did not finish with (worker only): a
        connection lost in between is mended on the next one. */
    juce::StringArray setAsideNames;
    std::shared_ptr<ZantorSFTPClient*> self;
    /** Calls startWhenEnded while a start waits for the previous thread's end. */
    struct RestartTimer : juce::Timer
    {
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    } restartTimer;
    // Cuts the running thread's connections when it is told to stop; a fresh one for each
    // start (message thread; the thread reads it only while it runs).
    std::shared_ptr<SshCancellation> cancellation = std::make_shared<SshCancellation>();
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (ZantorSFTPClient)
};
