#include "switcher/ZantorSFTPClient.h"

#include "audio/export/AudioExporter.h"
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "switcher/DownloadHelper.h"
#include "switcher/UploadHelper.h"
#include "switcher/MediaChecks.h"
#include "switcher/RemoteNames.h"
#include "switcher/WriteBehindFile.h"
#include "switcher/ZantorShow.h"
#include "sync/BoundedXml.h"
#include "sync/HeldFile.h"
#include "sync/RegularFile.h"
#include "sync/RetiredThreads.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <libssh2.h>
#include <libssh2_sftp.h>

#include <algorithm>
#include <cerrno>

namespace
{
// libssh2 keeps as many read (and write) requests in flight as one call's buffer holds:
// with a small buffer the client waits out a round trip per buffer instead of streaming.
constexpr int transferBufferSize = 1 << 20;
constexpr int thumbnailBufferSize = 102400;
// A download or an upload this large is shared with a second connection: below it, that connection's
// set-up would cost about what it saves.
constexpr uint64_t parallelTransferMinimum = 16 << 20;
// A fetcher's rest is shared only when each half holds this much, which keeps the requests
// the other has in flight inside its own half.
constexpr uint64_t splitMinimum = 1 << 20;
// A second connection that brought nothing for this long has its rest taken over.
constexpr double takeOverAfterMs = 500.0;
// How long a second connection whose part is done is given for its goodbye before it is cut,
// and how long one told to stop is waited for before it is let go.
constexpr int helperGoodbyeMs = 200;
constexpr int helperStopMs = 1000;
constexpr int conversionBlock = 32768;
constexpr double conversionRate = 48000.0;
constexpr unsigned long renameFlags = LIBSSH2_SFTP_RENAME_OVERWRITE | LIBSSH2_SFTP_RENAME_ATOMIC | LIBSSH2_SFTP_RENAME_NATIVE;

/** Gives a transfer buffer its size the first time a transfer needs it: a client whose
    switcher never transfers anything (every one made with no switcher present) holds none. */
std::vector<char>& sized (std::vector<char>& buffer, int size)
{
    if (buffer.size() != (size_t)size)
        buffer.resize ((size_t)size);
    return buffer;
}

int pathLength (const std::string& s)
{
    return (int)s.size();
}

int sftpUnlink (Ssh2ScopedConnection& c, const juce::String& path)
{
    const auto p = path.toStdString();
    return libssh2_sftp_unlink_ex (c.sftp, p.c_str(), (unsigned int)pathLength (p));
}

int sftpRename (Ssh2ScopedConnection& c, const juce::String& from, const juce::String& to)
{
    const auto a = from.toStdString(), b = to.toStdString();
    return libssh2_sftp_rename_ex (c.sftp, a.c_str(), (unsigned int)a.size(), b.c_str(), (unsigned int)b.size(), (long)renameFlags);
}

/** What a look at a remote path found. */
enum class Found
{
    present,
    absent, ///< the switcher said there is nothing
    unknown ///< no answer (a lost connection) or another error
};

Found sftpStat (Ssh2ScopedConnection& c, const juce::String& path, LIBSSH2_SFTP_ATTRIBUTES& attributes)
{
    if (c.sftp == nullptr)
        return Found::unknown;
    const auto p = path.toStdString();
    const int r = libssh2_sftp_stat_ex (c.sftp, p.c_str(), (unsigned int)p.size(), LIBSSH2_SFTP_LSTAT, &attributes);
    if (r == 0)
        return Found::present;
    return r == LIBSSH2_ERROR_SFTP_PROTOCOL && libssh2_sftp_last_error (c.sftp) == LIBSSH2_FX_NO_SUCH_FILE ? Found::absent : Found::unknown;
}

int sftpMkdir (Ssh2ScopedConnection& c, const juce::String& path)
{
    const auto p = path.toStdString();
    return libssh2_sftp_mkdir_ex (c.sftp, p.c_str(), (unsigned int)p.size(), 0755);
}

int sftpRmdir (Ssh2ScopedConnection& c, const juce::String& path)
{
    const auto p = path.toStdString();
    return libssh2_sftp_rmdir_ex (c.sftp, p.c_str(), (unsigned int)p.size());
}

/** Cuts the text at the last occurrence of `ending`, ignoring case; unchanged without one. */
juce::String cutAtLast (const juce::String& text, const juce::String& ending)
{
    if (ending.isEmpty())
        return text;
    const auto at = text.lastIndexOfIgnoreCase (ending);
    return at < 0 ? text : text.substring (0, at);
}

/** Switches a session to non-blocking for a scope. */
struct NonBlocking
{
    explicit NonBlocking (Ssh2ScopedConnection& c)
        : connection (c)
    {
        libssh2_session_set_blocking (c.session, 0);
    }
    ~NonBlocking() { libssh2_session_set_blocking (connection.session, 1); }
    Ssh2ScopedConnection& connection;
};
} // namespace

namespace
{
struct ThumbnailJob
{
    juce::String name;
    juce::String extension;
    juce::String localPath;
    std::shared_ptr<juce::Image> image;
    std::unique_ptr<juce::FileOutputStream> sink;
    std::unique_ptr<ScopedSftpHandle> handle;
    /** The switcher has no preview yet: asked again after the next listing. */
    bool missing = false;
};

juce::String applicationFolderOf (const juce::String& user)
{
    return "/home/" + user + "/Documents/Velk/ZANTOR/";
}

juce::String showsFolderOf (const juce::String& user)
{
    return applicationFolderOf (user) + "ZantorShows" + "/";
}

/** A reader as the resampler's source that notes where the reader ran dry: a file's
    claimed length is its word, and a conversion ends where the real samples end. */
class DryCheckedReaderSource : public juce::PositionableAudioSource
{
public:
    explicit DryCheckedReaderSource (juce::AudioFormatReader& r)
        : reader (r)
    {
    }

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        if (dryAt < 0 && !reader.read (info.buffer, info.startSample, info.numSamples, position, true, true))
        {
            // Read again in small pieces: those that come whole are real samples.
            constexpr int piece = 1024;
            juce::int64 at = position;
            for (int done = 0; done < info.numSamples && dryAt < 0; done += piece)
            {
                const int n = juce::jmin (piece, info.numSamples - done);
                if (!reader.read (info.buffer, info.startSample + done, n, at, true, true))
                {
                    info.buffer->clear (info.startSample + done, info.numSamples - done);
                    dryAt = at;
                }
                at += n;
            }
        }
        else if (dryAt >= 0)
            info.clearActiveBufferRegion();
        position += info.numSamples;
    }
    void setNextReadPosition (juce::int64 newPosition) override { position = newPosition; }
    juce::int64 getNextReadPosition() const override { return position; }
    juce::int64 getTotalLength() const override { return reader.lengthInSamples; }
    bool isLooping() const override { return false; }

    /** Returns the first sample the reader could not deliver, -1 while it delivered all. */
    juce::int64 getDryPosition() const noexcept { return dryAt; }

private:
    juce::AudioFormatReader& reader;
    juce::int64 position = 0;
    juce::int64 dryAt = -1;
};

// What the client's destructor waits for its worker. The stop cuts every network wait and
// every other step checks for it between blocks, so a worker normally ends within
// milliseconds; one held in a local read that does not return is let go after this.
constexpr int letGoAfterMs = 1500;
} // namespace

/** The thread and everything its run touches. Its owner reaches it only while it lives;
    what the run tells the owner is posted through `self`, which the owner clears before
    it lets the worker go. */
class ZantorSFTPClient::Worker : public juce::Thread
{
public:
    enum class TryResult
    {
        failed,
        succeeded,
        interrupted,
        /** Failed for a reason another try cannot change (its reason says which). */
        refused
    };

    Worker (SftpClientSettings s, Clock& c, std::shared_ptr<ZantorSFTPClient*> owner)
        : juce::Thread ("ZantorSFTP")
        , settings (std::move (s))
        , clock (c)
        , self (std::move (owner))
    {
        formatManager.registerFormat (new velk::CheckedWavAudioFormat(), true);
        formatManager.registerFormat (new velk::LAMEEncoderAudioFormat(), false);
    }

    ~Worker() override
    {
        privateKey = {};
        formatManager.clearFormats();
    }

    void run() override;

    juce::String getCurrentShowFolder() const { return showFolder.get() + "/"; }
    juce::String getApplicationFolder() const { return applicationFolderOf (user.get()); }
    juce::String getShowsFolder() const { return showsFolderOf (user.get()); }

    std::unique_ptr<Ssh2ScopedConnection> makeConnection();
    /** Replaces the connection with a fresh one when an attempt is due (at once when
        `now`); a failed attempt puts the next one off by the back-off. Returns true when
        it made an attempt. */
    bool reconnect (std::unique_ptr<Ssh2ScopedConnection>& connection, bool now);
    /** Returns true while the task connection is to be made again. */
    bool taskLinkDown() { return reconnectTasks || taskConnection->isBroken(); }
    /** Lists the current show folder on the task connection, posts the listing and keeps it
        for the tasks. */
    void listShowFolder();
    /** Returns how long the thread may wait before the next listing or connection attempt. */
    int msUntilDue();
    bool listRemoteFolder (Ssh2ScopedConnection& connection, const juce::String& path, std::vector<Item>& listed);
    /** Runs the next queued task; returns false when there is none to run. */
    bool processNextTask();
    TryResult runTask (Task& task, const std::vector<Item>& listed);
    TryResult downloadTask (const Task& task);
    /** Starts a second connection fetching part of the download of `size` bytes into the
        temporary file; null when the file is too small for that to pay. */
    /** How a connection's part of a transfer ended, as a try's result. */
    static TryResult tryResultOf (FetchEnd end);
    /** Where and how a transfer's second connection logs in. */
    SecondConnection::Login secondLogin() const;
    std::unique_ptr<DownloadHelper> startDownloadHelper (const Task& task, uint64_t size, const juce::File& partialFile,
                                                         std::shared_ptr<TransferRanges> ranges);
    /** Starts a second connection sending part of the upload of `size` bytes to the remote
        file already made; null when the file is too small for that to pay. */
    /** Starts the second connection of a large upload, reading the very file `source` has
        open (never the path again, which may name another file by now). */
    std::unique_ptr<UploadHelper> startUploadHelper (const RegularFileInputStream& source, const juce::String& remotePath, uint64_t size,
                                                     std::shared_ptr<TransferRanges> ranges);
    TryResult replaceTask (const Task& task);
    /** An old file (or folder) that a replace of this program set aside. */
    struct SetAside
    {
        juce::String path;       ///< the name it had
        juce::String aside;      ///< the hidden name it waits under
        bool superseded = false; ///< named so after the new one took the name: it goes
        bool newInPlace = false; ///< this run saw the new one take the name
    };
    /** Ends a replace cut short: the old file back under its name when the name is empty;
        its copy removed when the new file is known to have taken the name; otherwise (the
        name another's) both stay. */
    void restoreSetAside (Ssh2ScopedConnection& c, const SetAside& entry);
    /** Removes a remote file, or a folder with the files directly in it. */
    void removeRemote (Ssh2ScopedConnection& c, const juce::String& path);
    /** Removes a remote folder and the files directly in it. */
    void removeRemoteFolder (Ssh2ScopedConnection& c, const juce::String& path);
    /** Mends every name a replace cut off between its two renames left empty (a lost
        connection, a quit, a crash): on a new connection the names are found from the old
        files waiting under their hidden names in the shows folder and each show's folder,
        so that none is lost with the program's memory. */
    void mendCutReplaces (Ssh2ScopedConnection& c);
    /** Returns the old files this program's replaces left aside in the folder. */
    std::vector<SetAside> setAsidesIn (Ssh2ScopedConnection& c, const juce::String& folder, juce::StringArray* subfolders);
    /** Writes the file under a name free in the listing; the task's destination becomes
        the path written, so that its signals name the file on the switcher. */
    TryResult uploadTask (Task& task, const std::vector<Item>& listed);
    TryResult convertTask (Task& task);
    void queueThumbnails (std::vector<Item>& listed);
    int fetchThumbnails();
    void loadThumbnail (ThumbnailJob& job);
    void post (std::function<void (ZantorSFTPClient&)> call);
    void postProgress (float value);

    const SftpClientSettings settings;
    Clock& clock;
    /** The owner while it lives; null once it has gone (set and read on the message thread). */
    const std::shared_ptr<ZantorSFTPClient*> self;
    /** Copies of the owner's texts, kept by the owner's own properties. */
    Property_Base<std::recursive_mutex, juce::String> host;
    Property_Base<std::recursive_mutex, juce::String> user;
    Property_Base<std::recursive_mutex, juce::String> showFolder;
    /** The owner's test hook, copied before each start. */
    std::function<void (const Task&)> afterSetAside;
    std::function<void (const Task&)> afterTask;

    std::vector<Task> tasks;
    /** The owners of the tasks taken whose outcome has not reached the message thread yet
        (guarded by tasksLock): they still count as pending, as the next task starts before
        the last one's outcome is seen. */
    std::vector<const void*> unreported;
    mutable std::mutex tasksLock;
    // The open QueuedBy scope (guarded by tasksLock): its thread, owner and group.
    std::thread::id scopeThread;
    const void* scopeOwner = nullptr;
    uint32_t scopeGroup = 0;
    int scopeDepth = 0;
    uint32_t lastGroup = 0;

    juce::AudioFormatManager formatManager;
    std::unique_ptr<Ssh2ScopedConnection> taskConnection;
    std::unique_ptr<Ssh2ScopedConnection> thumbnailConnection;
    std::vector<std::unique_ptr<ThumbnailJob>> thumbnailJobs;
    /** The worker's buffers, sized at their first transfer. */
    std::vector<char> transferBuffer;
    std::vector<char> thumbnailBuffer;
    double lastCycleMs = 0;
    /** The latest listing of the current show folder, and whether a task ran since it. */
    std::vector<Item> listing;
    bool listingStale = false;
    /** Puts off the attempts to reach a switcher whose files could not be reached. */
    RelinkBackOff connectBackOff;
    /** When the next attempt may be made (the clock's time); 0 while one may be made now. */
    double nextConnectMs = 0.0;
    /** True when the next pass lists at once (the first cycle, or a changed folder). */
    std::atomic<bool> firstCycle{true};
    /** Temporary WAVs made by conversions, deleted once their upload has ended. */
    juce::StringArray convertedFiles;
    juce::File thumbnailFolder;
    juce::String privateKey;
    juce::String lastConnectionProblem;
    bool reconnectTasks = false;
    /** Old files a replace set aside and did not finish with: a connection lost in between
        is mended on the next one. */
    std::vector<SetAside> setAsides;
    /** The connection whose folders were searched for what an earlier run set aside. */
    const Ssh2ScopedConnection* searchedConnection = nullptr;
    // Cuts the running thread's connections when it is told to stop; a fresh one for each
    // start (message thread; the thread reads it only while it runs).
    std::shared_ptr<SshCancellation> cancellation = std::make_shared<SshCancellation>();
};

ZantorSFTPClient::ZantorSFTPClient (SftpClientSettings s, Clock& c)
    : worker (std::make_unique<Worker> (std::move (s), c, std::make_shared<ZantorSFTPClient*> (this)))
    , self (worker->self)
    , checkFormats (std::make_shared<juce::AudioFormatManager>())
{
    checkFormats->registerFormat (new velk::CheckedWavAudioFormat(), true);
    checkFormats->registerFormat (new velk::LAMEEncoderAudioFormat(), false);
    connections.emplace_back (enabled.changed.connect ([this] (bool on)
                                                       { onEnabledChanged (on); }));
    for (auto texts : {std::pair (&host, &worker->host), std::pair (&user, &worker->user), std::pair (&showFolder, &worker->showFolder)})
        connections.emplace_back (texts.first->changed.connect ([copy = texts.second] (const juce::String& text)
                                                                { copy->set (text); }));
}

ZantorSFTPClient::~ZantorSFTPClient()
{
    // Nothing the worker posts reaches this object from now on, and nothing of this object
    // reaches the worker.
    *self = nullptr;
    restartTimer.stopTimer();
    connections.clear();
    stopThreadSoon();
    stopOrLetGo (worker, letGoAfterMs);
}

const juce::AudioFormatManager& ZantorSFTPClient::getAudioFormats() const
{
    return worker->formatManager;
}

void ZantorSFTPClient::wake()
{
    worker->notify();
}

bool ZantorSFTPClient::isThreadRunning() const
{
    return worker->isThreadRunning();
}

namespace
{
// What the message thread waits for a thread told to stop. Its connections are cut, so it
// is normally gone within a millisecond or two; one that is not ends by itself.
constexpr int stopWaitMs = 20;
constexpr int restartPollMs = 10;
} // namespace

void ZantorSFTPClient::onEnabledChanged (bool on)
{
    if (on)
    {
        loading.set (true);
        startWhenEnded();
        return;
    }
    restartTimer.stopTimer();
    loading.set (false);
    stopThreadSoon();
    worker->waitForThreadToExit (stopWaitMs);
}

void ZantorSFTPClient::startWhenEnded()
{
    restartTimer.stopTimer();
    if (!enabled.get() || *self == nullptr)
        return;
    // A thread asked to stop may still be ending its step: a new one starts once it has.
    if (!worker->waitForThreadToExit (stopWaitMs))
    {
        restartTimer.onTick = [this]
        { startWhenEnded(); };
        restartTimer.startTimer (restartPollMs);
        return;
    }
    worker->cancellation = std::make_shared<SshCancellation>();
    worker->afterSetAside = afterSetAside;
    worker->afterTask = afterTask;
    worker->startThread();
}

void ZantorSFTPClient::stopThreadSoon()
{
    // Never killed: every transfer and wait checks for the stop between buffers, and cutting
    // the connections ends a call that waits on a switcher gone quiet (libssh2 would wait out
    // its 10 s time-out), so the thread ends by itself at once. A task cut off this way runs
    // again after the next start.
    worker->signalThreadShouldExit();
    worker->cancellation->cancel();
    worker->notify();
}

//==============================================================================
ZantorSFTPClient::QueuedBy::QueuedBy (ZantorSFTPClient& c, const void* owner)
    : client (c)
{
    std::lock_guard<std::mutex> guard (client.worker->tasksLock);
    const auto self = std::this_thread::get_id();
    if (client.worker->scopeDepth > 0 && client.worker->scopeThread != self)
        return; // another thread's operation is open: this one queues on its own
    outermost = client.worker->scopeDepth == 0;
    if (outermost)
    {
        client.worker->scopeThread = self;
        client.worker->scopeOwner = owner;
        client.worker->scopeGroup = ++client.worker->lastGroup == 0 ? ++client.worker->lastGroup : client.worker->lastGroup;
    }
    ++client.worker->scopeDepth;
}

ZantorSFTPClient::QueuedBy::~QueuedBy()
{
    std::lock_guard<std::mutex> guard (client.worker->tasksLock);
    if (client.worker->scopeDepth == 0 || client.worker->scopeThread != std::this_thread::get_id())
        return;
    if (--client.worker->scopeDepth == 0)
    {
        client.worker->scopeOwner = nullptr;
        client.worker->scopeGroup = 0;
        client.worker->scopeThread = {};
        client.worker->notify(); // its steps may start now
    }
}

void ZantorSFTPClient::addTask (const Task& task)
{
    auto& w = *worker;
    std::lock_guard<std::mutex> guard (w.tasksLock);
    w.tasks.push_back (task);
    if (w.scopeDepth > 0 && w.scopeThread == std::this_thread::get_id())
    {
        w.tasks.back().owner = w.scopeOwner;
        w.tasks.back().group = w.scopeGroup;
    }
    w.notify();
}

int ZantorSFTPClient::hasPendingTasks() const
{
    std::lock_guard<std::mutex> guard (worker->tasksLock);
    return (int)(worker->tasks.size() + worker->unreported.size());
}

int ZantorSFTPClient::pendingTasksOf (const void* owner) const
{
    std::lock_guard<std::mutex> guard (worker->tasksLock);
    return (int)std::count_if (worker->tasks.begin(), worker->tasks.end(), [owner] (const Task& t)
                               { return t.owner == owner; }) +
           (int)std::count (worker->unreported.begin(), worker->unreported.end(), owner);
}

juce::String ZantorSFTPClient::getCurrentShowFolder() const
{
    return showFolder.get() + "/";
}

juce::String ZantorSFTPClient::getApplicationFolder() const
{
    return applicationFolderOf (user.get());
}

juce::String ZantorSFTPClient::getShowsFolder() const
{
    return showsFolderOf (user.get());
}

juce::String ZantorSFTPClient::getDefaultShowFolder() const
{
    return getShowsFolder() + "Default/";
}

void ZantorSFTPClient::downloadLogs (const juce::File& localFolder)
{
    addTask ({localFolder.getChildFile ("logs.tar.gz").getFullPathName(), getApplicationFolder() + "logs.tar.gz", download});
}

bool ZantorSFTPClient::downloadShow (const juce::String& localFolder, const juce::String& showFile, const juce::String& showName,
                                     const juce::String& logoFile)
{
    const QueuedBy operation (*this, nullptr); // its steps make one operation (a caller's scope, if open)
    // Every name here comes from the switcher and becomes a local and a remote path: only
    // single legal names are used, so nothing lands outside its folder.
    const juce::File folder (localFolder);
    for (const auto& item : items)
        if (isAudioExtension (item.extension) || isVideoExtension (item.extension) || isImageExtension (item.extension))
            if (const auto name = item.name + item.extension; isSafeRemoteName (name))
                downloadMediaFile (folder.getChildFile (name).getFullPathName(), item);

    if (logoFile.isNotEmpty())
    {
        const auto remote = childPath (getCurrentShowFolder() + "logos" + "/", logoFile);
        if (remote.isNotEmpty())
        {
            const auto logos = folder.getChildFile ("logos");
            logos.createDirectory();
            addTask ({logos.getChildFile (logoFile).getFullPathName(), remote, download});
        }
    }

    const auto remoteShow = childPath (getShowsFolder(), showFile);
    if (remoteShow.isNotEmpty() && isSafeRemoteName (showName + ".zantorx"))
        addTask ({folder.getChildFile (showName + ".zantorx").getFullPathName(), remoteShow, download});
    return true;
}

void ZantorSFTPClient::downloadMediaFile (const juce::String& localPath, const Item& item)
{
    const auto remote = childPath (getCurrentShowFolder(), item.name + item.extension);
    if (remote.isNotEmpty())
        addTask ({localPath, remote, download});
}

void ZantorSFTPClient::downloadLogo (const juce::String& localPath, const juce::String& logoFileName)
{
    const auto remote = childPath (getCurrentShowFolder() + "logos" + "/", logoFileName);
    if (remote.isNotEmpty())
        addTask ({localPath, remote, fetchLogo});
}

void ZantorSFTPClient::deleteMediaFile (const Item& item)
{
    const auto remote = childPath (showFolder.get() + "/", item.name + item.extension);
    if (remote.isNotEmpty())
        addTask ({remote, getCurrentShowFolder(), deleteFile});
}

void ZantorSFTPClient::renameMediaFile (const juce::String& newName, const Item& item)
{
    auto unique = makeUniqueRemoteName (items, cleanTypedName (newName), item.extension);
    if (item.extension.isNotEmpty())
        unique = unique.replace (item.extension, "");
    const auto from = childPath (getCurrentShowFolder(), item.name + item.extension);
    const auto to = childPath (getCurrentShowFolder(), unique + item.extension);
    if (from.isNotEmpty() && to.isNotEmpty())
        addTask ({from, to, renameFile});
}

void ZantorSFTPClient::uploadShowFile (const juce::String& localPath)
{
    addTask ({localPath, getShowsFolder() + localNameOf (localPath), upload});
}

juce::String ZantorSFTPClient::uploadLogo (const juce::String& localPath)
{
    auto check = checkMediaFile (localPath, true, worker->formatManager);
    if (check.error.isNotEmpty())
        return check.error;
    uploadCheckedLogo (check.file);
    return {};
}

void ZantorSFTPClient::uploadCheckedLogo (const std::shared_ptr<const CheckedFile>& logo)
{
    jassert (logo != nullptr);
    if (logo == nullptr)
        return;
    const auto localPath = logo->getFile().getFullPathName();
    const QueuedBy operation (*this, nullptr); // its steps make one operation (a caller's scope, if open)
    // The new logo arrives in a folder of its own beside the show's, and takes the place of
    // the show's "logos" folder only once it is whole: a full card, a lost link or a file
    // gone meanwhile leaves the old logo where it was. What an earlier upload cut short
    // left there goes first.
    const auto show = getCurrentShowFolder();
    const auto staging = show + logoStagingFolderName();
    const std::vector<Task> runOrder{
        {{}, staging + "/logos", removeFolder},
        {{}, staging, removeFolder},
        {{}, staging, createFolder},
        {{}, staging + "/logos", createFolder},
        {localPath, staging + "/logos/" + localNameOf (localPath), upload, nullptr, 0, {}, logo},
        {staging + "/logos", show + "logos", replaceFile},
        {{}, staging, removeFolder},
    };
    // The queue runs last in, first out.
    for (auto it = runOrder.rbegin(); it != runOrder.rend(); ++it)
        addTask (*it);
}

void ZantorSFTPClient::uploadMediaFile (const juce::String& localPath)
{
    if (const auto queued = uploadMediaFileInto (localPath, getCurrentShowFolder()); queued.error.isNotEmpty())
        validationFailed (queued.error);
}

void ZantorSFTPClient::checkFile (const juce::String& path, bool asLogo, std::function<void (FileCheck)> done)
{
    auto found = std::make_shared<FileCheck>();
    runFileCheck ([found, path, asLogo] (juce::AudioFormatManager& formats)
                  { *found = checkMediaFile (path, asLogo, formats); },
                  [found, done = std::move (done)]
                  { done (*found); });
}

void ZantorSFTPClient::runFileCheck (std::function<void (juce::AudioFormatManager&)> check, std::function<void()> done)
{
    checks.add ([weak = std::weak_ptr<ZantorSFTPClient*> (self), formats = checkFormats, hold = beforeFileCheck, check = std::move (check),
                 done = std::move (done)]
                {
                    if (hold)
                        hold();
                    check (*formats);
                    juce::MessageManager::callAsync ([weak, done]
                                                     {
                                                         const auto alive = weak.lock();
                                                         if (alive != nullptr && *alive != nullptr)
                                                             done(); }); });
}

ZantorSFTPClient::MediaUpload ZantorSFTPClient::uploadMediaFileInto (const juce::String& localPath, const juce::String& remoteFolder)
{
    MediaUpload result;
    const auto check = checkMediaFile (localPath, false, worker->formatManager);
    if (result.error = check.error; result.error.isNotEmpty())
        return result;
    result.remotePath = uploadCheckedMediaFileInto (check, remoteFolder);
    return result;
}

juce::String ZantorSFTPClient::uploadCheckedMediaFileInto (const MediaCheck& checked, const juce::String& remoteFolder)
{
    jassert (checked.error.isEmpty() && checked.file != nullptr);
    if (checked.file == nullptr)
        return {};
    const QueuedBy operation (*this, nullptr); // its steps make one operation (a caller's scope, if open)
    const auto localPath = checked.file->getFile().getFullPathName();
    const bool needsConversion = checked.needsConversion;
    auto toSend = localPath;
    if (needsConversion)
    {
        const auto name = localNameOf (localPath);
        toSend = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile (cutAtLast (name, localExtensionOf (localPath)) + ".wav")
                     .getFullPathName();
    }
    const auto sendName = localNameOf (toSend);
    const auto base = cutAtLast (sendName, localExtensionOf (toSend));
    // The converted file is the program's own; the file given is read as it was checked.
    addTask ({toSend, remoteFolder + base + ".tmp", upload, nullptr, 0, {}, needsConversion ? nullptr : checked.file});
    if (needsConversion)
        addTask ({localPath, toSend, convertAudio, nullptr, 0, {}, checked.file});
    return remoteFolder + base + localExtensionOf (toSend);
}

void ZantorSFTPClient::uploadFileUnique (const juce::String& localPath)
{
    const auto extension = localExtensionOf (localPath).toLowerCase();
    const auto name = cutAtLast (localNameOf (localPath), extension);
    std::vector<Item> snapshot;
    {
        std::lock_guard<std::mutex> guard (itemsLock);
        snapshot = itemsSnapshot;
    }
    addTask ({localPath, getCurrentShowFolder() + makeUniqueRemoteName (snapshot, name, extension), upload});
}

void ZantorSFTPClient::deleteShowFiles()
{
    addTask ({{}, {}, deleteShows});
}

void ZantorSFTPClient::deleteLogosFolder()
{
    addTask ({{}, getCurrentShowFolder() + "logos", removeFolder});
}

juce::String ZantorSFTPClient::validateMediaFile (const juce::String& path, bool& needsConversion)
{
    return ::validateMediaFile (path, needsConversion, worker->formatManager);
}

juce::String ZantorSFTPClient::validateLogoFile (const juce::String& path)
{
    return ::validateLogoFile (path, worker->formatManager);
}

juce::String ZantorSFTPClient::describeTaskError (const Task& task, const juce::String& showFolderValue)
{
    auto strip = [&] (const juce::String& path)
    { return showFolderValue.isEmpty() ? path : path.replace (showFolderValue, ""); };
    const auto said = [&]
    {
        juce::String text ("Error ");
        switch (task.type)
        {
        case download:
            return text + " downloading media:\n " + strip (task.second);
        case upload:
            return text + " uploading media:\n " + task.first;
        case deleteFile:
            return text + " deleting media:\n " + strip (task.first);
        case renameFile:
        case replaceFile:
            return text + " renaming media:\n " + strip (task.second);
        case createFolder:
            return text + " creating remote folder:\n " + strip (task.second);
        case removeFolder:
            return text + " removing remote folder:\n " + strip (task.second);
        default:
            return text;
        }
    }();
    return task.reason.isEmpty() ? said : said + "\n" + task.reason;
}

juce::String ZantorSFTPClient::changedSinceCheckText()
{
    return "The file changed after it was checked, so it was not sent. Add it again.";
}

juce::String ZantorSFTPClient::silentLinkText (int deadLinkMs)
{
    return "The switcher's files gave no answer for " + juce::String (juce::roundToInt (deadLinkMs / 1000.0)) + " s and the link was closed. Check the network and try again.";
}

juce::String ZantorSFTPClient::unreachableText()
{
    return "The switcher's files could not be reached. Check that the switcher is on the network and try again.";
}

//==============================================================================
void ZantorSFTPClient::Worker::post (std::function<void (ZantorSFTPClient&)> call)
{
    juce::MessageManager::callAsync ([weak = self, call = std::move (call)]
                                     {
                                         if (auto* client = *weak)
                                             call (*client); });
}

void ZantorSFTPClient::taskReported (const void* owner)
{
    std::lock_guard<std::mutex> guard (worker->tasksLock);
    const auto at = std::find (worker->unreported.begin(), worker->unreported.end(), owner);
    if (at != worker->unreported.end())
        worker->unreported.erase (at);
}

void ZantorSFTPClient::Worker::postProgress (float value)
{
    post ([value] (ZantorSFTPClient& c)
          {
              if (std::isnan (value) || c.progress.get() != value)
                  c.progress.set (value); });
}

void ZantorSFTPClient::applyListing (std::vector<Item> listed, const juce::String& listedFolder)
{
    if (listedFolder != getCurrentShowFolder())
    {
        // The show folder changed while the list was made: list the new one at once.
        worker->firstCycle = true;
        worker->notify();
        return;
    }
    const bool changed = listed != items;
    items = std::move (listed);
    {
        std::lock_guard<std::mutex> guard (itemsLock);
        itemsSnapshot = items;
    }
    if (changed)
        itemsChanged();
    if (loading.get())
        loading.set (false);
}

std::unique_ptr<Ssh2ScopedConnection> ZantorSFTPClient::Worker::makeConnection()
{
    SshConnectionOptions options;
    options.port = settings.port;
    options.knownHostsFile = settings.knownHostsFile;
    options.deadLinkMs = settings.deadLinkMs;
    options.shouldStop = [this]
    { return threadShouldExit(); };
    options.cancellation = cancellation;
    auto connection = std::make_unique<Ssh2ScopedConnection> (host.get(), privateKey, user.get(), options);
    // A connection cut by a stop is no problem of the switcher's.
    if (cancellation->isCancelled())
        return connection;
    // Told once per change, not once per attempt: a refused connection is tried every cycle.
    // A connection made with a host key that could not be saved is told as well.
    const auto problem = connection->connected ? connection->notice : connection->problem;
    if (problem != lastConnectionProblem)
    {
        lastConnectionProblem = problem;
        if (problem.isNotEmpty())
            juce::Logger::writeToLog (problem);
        post ([problem] (ZantorSFTPClient& c)
              { c.connectionProblem.set (problem); });
    }
    return connection;
}

void ZantorSFTPClient::Worker::run()
{
    libssh2_init (0);
    juce::String keyError;
    privateKey = readPrivateKeyFile (settings.privateKeyFile, keyError);
    if (keyError.isNotEmpty())
        juce::Logger::writeToLog (keyError);

    lastConnectionProblem = {};
    connectBackOff = RelinkBackOff (settings.reconnectDelaysMs);
    nextConnectMs = 0.0;
    reconnect (taskConnection, true);
    // The previews' connection waits for the back-off like any other attempt.
    reconnect (thumbnailConnection, false);
    firstCycle = true;

    while (!threadShouldExit())
    {
        const int pending = fetchThumbnails();
        if (threadShouldExit())
            break; // a worker let go reads nothing of its owner's any more, its clock neither
        const auto now = clock.monotonicMs();
        bool listNow = firstCycle || now - lastCycleMs >= 1000.0;
        // A refused host key, a switcher whose SSH was not up yet, a link that went silent:
        // connect again when the back-off allows, and list at once once connected.
        if (taskLinkDown() && !threadShouldExit() && reconnect (taskConnection, false))
            listNow = listNow || taskConnection->connected;
        if (listNow)
        {
            firstCycle = false;
            // A replace cut off between its two renames left a name empty.
            mendCutReplaces (*taskConnection);
            listShowFolder();
            lastCycleMs = now;
        }
        // Queued tasks run one after another at once: only the listing keeps its pace.
        if (processNextTask())
            continue;
        wait (pending != 0 ? 1 : msUntilDue());
    }

    thumbnailJobs.clear();
    if (thumbnailFolder != juce::File())
        thumbnailFolder.deleteRecursively();
    thumbnailFolder = juce::File();
    thumbnailConnection.reset();
    taskConnection.reset();
    privateKey = {};
    libssh2_exit();
}

bool ZantorSFTPClient::Worker::reconnect (std::unique_ptr<Ssh2ScopedConnection>& connection, bool now)
{
    if (!now && clock.monotonicMs() < nextConnectMs)
        return false;
    // A connection gone silent is closed before the next one is opened.
    connection.reset();
    // The new connection may take the old one's address: it is searched for cut replaces anew.
    // Whoever made it (a task's try or the cycle), it answers the wish for a fresh one: a
    // task's connection was otherwise dropped and made again by the next cycle.
    if (&connection == &taskConnection)
    {
        searchedConnection = nullptr;
        reconnectTasks = false;
    }
    connection = makeConnection();
    if (connection->connected)
    {
        connectBackOff.reset();
        nextConnectMs = 0.0;
    }
    else if (!cancellation->isCancelled())
    {
        nextConnectMs = clock.monotonicMs() + connectBackOff.nextDelayMs();
    }
    if (&connection == &thumbnailConnection && connection->session != nullptr)
        libssh2_session_set_blocking (connection->session, 0);
    return true;
}

void ZantorSFTPClient::Worker::listShowFolder()
{
    const auto folder = getCurrentShowFolder();
    std::vector<Item> listed;
    listRemoteFolder (*taskConnection, folder, listed);
    queueThumbnails (listed);
    listing = listed;
    listingStale = false;
    post ([listed = std::move (listed), folder] (ZantorSFTPClient& c)
          { c.applyListing (listed, folder); });
}

int ZantorSFTPClient::Worker::msUntilDue()
{
    auto due = lastCycleMs + 1000.0;
    if (taskLinkDown())
        due = std::min (due, nextConnectMs);
    return (int)juce::jlimit (1.0, 1000.0, due - clock.monotonicMs());
}

bool ZantorSFTPClient::Worker::listRemoteFolder (Ssh2ScopedConnection& connection, const juce::String& path, std::vector<Item>& listed)
{
    listed.clear();
    // A link that went silent is not asked again: each call would wait it out once more.
    if (connection.isBroken())
        return true;
    ScopedSftpHandle folder (connection, path, 0, 0, LIBSSH2_SFTP_OPENDIR);
    if (!folder.isOpen())
        return true;

    char name[512], longEntry[512];
    LIBSSH2_SFTP_ATTRIBUTES attributes;
    for (;;)
    {
        const int n = libssh2_sftp_readdir_ex (folder.get(), name, sizeof (name), longEntry, sizeof (longEntry), &attributes);
        if (n == LIBSSH2_ERROR_EAGAIN && !connection.stalled)
        {
            connection.waitSocket();
            continue;
        }
        if (n <= 0)
            break;
        const auto length = std::strlen (longEntry);
        // Names come from the switcher: text that is not UTF-8 names nothing we can use.
        if (length == 0 || !isValidUtf8 (longEntry, length))
            continue;
        if (auto item = parseLongEntry (juce::String::fromUTF8 (longEntry, (int)length)))
            listed.push_back (*item);
    }
    return true;
}

bool ZantorSFTPClient::Worker::processNextTask()
{
    Task task;
    {
        std::lock_guard<std::mutex> guard (tasksLock);
        // An operation still being queued is not started: its steps run last in, first
        // out, so taking one before the rest are in would run it ahead of the steps it needs.
        auto next = std::find_if (tasks.rbegin(), tasks.rend(), [this] (const Task& t)
                                  { return scopeDepth == 0 || t.group != scopeGroup; });
        if (next == tasks.rend())
            return false;
        task = *next;
        tasks.erase (std::next (next).base());
        unreported.push_back (task.owner);
    }
    post ([task] (ZantorSFTPClient& c)
          { c.taskStarted (task); });

    auto result = TryResult::failed;
    bool silent = false;
    for (int tryCount = 0; tryCount <= 2; ++tryCount)
    {
        if (threadShouldExit())
        {
            result = TryResult::interrupted;
            break;
        }
        // A try never runs on a link that is gone: it gets a fresh connection, whatever the
        // back-off says, as the user asked for this task.
        if (taskConnection->isBroken())
        {
            silent = silent || taskConnection->stalled;
            reconnect (taskConnection, true);
            silent = silent || taskConnection->stalled;
        }
        if (taskConnection->connected)
        {
            // Uploads take free names from the listing: one made before another task ran
            // may lack that task's file. Only the names are needed (the previews and the
            // pages go by the periodic listing).
            if (task.type == upload && listingStale)
            {
                listRemoteFolder (*taskConnection, getCurrentShowFolder(), listing);
                listingStale = false;
            }
            result = runTask (task, listing);
            if (result != TryResult::failed)
                break;
        }
        wait (100);
    }
    listingStale = true;
    const bool refused = result == TryResult::refused;
    if (refused)
        result = TryResult::failed;
    // A try cut by a stop (its connection shut down) is no failure of the task's.
    if (result == TryResult::failed && threadShouldExit())
        result = TryResult::interrupted;
    if (result == TryResult::failed && !refused)
    {
        if (taskConnection->isBroken() && taskConnection->stalled)
            silent = true;
        if (silent)
            task.reason = silentLinkText (settings.deadLinkMs);
        else if (!taskConnection->connected)
            task.reason = lastConnectionProblem.isNotEmpty() ? lastConnectionProblem : unreachableText();
        if (task.reason.isNotEmpty())
            juce::Logger::writeToLog (task.reason);
    }

    if (result == TryResult::interrupted)
    {
        // Cut off by a stop: it runs again after the next start.
        std::lock_guard<std::mutex> guard (tasksLock);
        tasks.push_back (task);
        unreported.erase (std::find (unreported.begin(), unreported.end(), task.owner));
        return true;
    }

    if (task.type == upload && task.first.startsWith (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName()) && localNameOf (task.first).endsWithIgnoreCase (".wav") && convertedFiles.contains (task.first))
    {
        juce::File (task.first).deleteFile();
        convertedFiles.removeString (task.first);
    }

    if (result != TryResult::succeeded)
    {
        // The session may be gone with the failure (the switcher restarted): the next
        // attempt connects afresh and so learns of a changed host key.
        reconnectTasks = taskConnection->isBroken();
    }

    if (result != TryResult::succeeded && task.group != 0)
    {
        // The rest of the failed operation cannot succeed (its steps depend on each other):
        // drop it. Every other operation, whoever queued it, goes on.
        std::lock_guard<std::mutex> guard (tasksLock);
        const auto group = task.group;
        for (const auto& dropped : tasks)
            if (dropped.group == group && dropped.type == upload && convertedFiles.contains (dropped.first))
            {
                juce::File (dropped.first).deleteFile();
                convertedFiles.removeString (dropped.first);
            }
        tasks.erase (std::remove_if (tasks.begin(), tasks.end(), [group] (const Task& t)
                                     { return t.group == group; }),
                     tasks.end());
    }

    if (afterTask)
        afterTask (task);
    // The outcome is no longer pending once it is told: a slot that asks sees the tasks
    // after it only.
    post ([task, ok = result == TryResult::succeeded] (ZantorSFTPClient& c)
          {
              c.taskReported (task.owner);
              ok ? c.taskSucceeded (task) : c.taskFailed (task); });
    return true;
}

ZantorSFTPClient::Worker::TryResult ZantorSFTPClient::Worker::runTask (Task& task, const std::vector<Item>& listed)
{
    auto& c = *taskConnection;
    auto outcome = [] (bool ok)
    { return ok ? TryResult::succeeded : TryResult::failed; };

    switch (task.type)
    {
    case fetchLogo:
    {
        const auto logos = getCurrentShowFolder() + "logos" + "/";
        const auto wanted = task.second.substring (logos.length());
        std::vector<Item> logoItems;
        listRemoteFolder (c, logos, logoItems);
        for (const auto& item : logoItems)
            if ((item.name + item.extension).equalsIgnoreCase (wanted))
            {
                // Fetched under the name the switcher lists, whatever case was asked for.
                task.type = download;
                task.second = childPath (logos, item.name + item.extension);
                return downloadTask (task);
            }
        return TryResult::failed;
    }
    case download:
        return downloadTask (task);
    case upload:
        return uploadTask (task, listed);
    case deleteFile:
        return outcome (sftpUnlink (c, task.first) == 0);
    case renameFile:
        return outcome (sftpRename (c, task.first, task.second) == 0);
    case createFolder:
        return outcome (sftpMkdir (c, task.second) == 0);
    case removeFolder:
        removeRemoteFolder (c, task.second);
        return TryResult::succeeded;
    case deleteShows:
    {
        std::vector<Item> shows;
        listRemoteFolder (c, getShowsFolder(), shows);
        for (const auto& item : shows)
            if (item.extension == ".zantorx" || item.extension == ".bak")
                if (const auto path = childPath (getShowsFolder(), item.name + item.extension); path.isNotEmpty())
                    sftpUnlink (c, path);
        return TryResult::succeeded;
    }
    case convertAudio:
        return convertTask (task);
    case replaceFile:
        return replaceTask (task);
    default:
        return TryResult::failed;
    }
}

juce::String ZantorSFTPClient::setAsidePath (const juce::String& path, const juce::String& token)
{
    const auto slash = path.lastIndexOfChar ('/');
    return path.substring (0, slash + 1) + "." + path.substring (slash + 1) + "." + token + ".replaced";
}

juce::String ZantorSFTPClient::supersededPath (const juce::String& aside)
{
    return aside.dropLastCharacters (9) + ".superseded";
}

namespace
{
constexpr int setAsideTokenLength = 16;

/** Returns a new replace's own token: 16 lower-case hex digits. */
juce::String newSetAsideToken()
{
    return juce::String::toHexString (juce::Random().nextInt64()).paddedLeft ('0', setAsideTokenLength).substring (0, setAsideTokenLength);
}

/** Returns the name whose old file a hidden name of this program's replaces holds
    (".<name>.<16 hex digits>.replaced", or ".superseded" once the new file took the name);
    empty for any other name, a user's own ".<name>.replaced" included. */
juce::String setAsideOriginal (const juce::String& hidden, bool& superseded)
{
    static const juce::String replacedEnding (".replaced"), supersededEnding (".superseded");
    superseded = hidden.endsWith (supersededEnding);
    if (!hidden.startsWithChar ('.') || (!superseded && !hidden.endsWith (replacedEnding)))
        return {};
    const auto stem = hidden.dropLastCharacters ((superseded ? supersededEnding : replacedEnding).length());
    const int dot = stem.lastIndexOfChar ('.');
    if (dot < 2 || stem.length() - dot - 1 != setAsideTokenLength || !stem.substring (dot + 1).containsOnly ("0123456789abcdef"))
        return {};
    return stem.substring (1, dot);
}
} // namespace

std::unique_ptr<HeldFile> createPartialDownload (const juce::File& local, int mode)
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const auto token = juce::String::toHexString ((int)juce::Random().nextInt()).paddedLeft ('0', 8);
        if (auto held = HeldFile::create (local.getSiblingFile ("." + local.getFileName() + "." + token + ".download"), mode))
            return held;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

bool isPartialDownloadName (const juce::String& name)
{
    // ".<name>.<8 hex digits>.download"
    if (!name.startsWithChar ('.') || !name.endsWith (".download"))
        return false;
    const auto stem = name.dropLastCharacters (9);
    const int dot = stem.lastIndexOfChar ('.');
    return dot >= 2 && stem.length() - dot - 1 == 8 && stem.substring (dot + 1).containsOnly ("0123456789abcdef");
}

int removeStaleDownloads (const juce::File& folder)
{
    return removeUnheldFiles (folder, ".*.download", [] (const juce::File& file)
                              { return isPartialDownloadName (file.getFileName()) ? file : juce::File(); });
}

void ZantorSFTPClient::Worker::removeRemote (Ssh2ScopedConnection& c, const juce::String& path)
{
    LIBSSH2_SFTP_ATTRIBUTES attributes{};
    if (sftpStat (c, path, attributes) != Found::present)
        return;
    if (LIBSSH2_SFTP_S_ISDIR (attributes.permissions))
        removeRemoteFolder (c, path);
    else
        sftpUnlink (c, path);
}

void ZantorSFTPClient::Worker::restoreSetAside (Ssh2ScopedConnection& c, const SetAside& entry)
{
    const auto forget = [this, &entry]
    {
        setAsides.erase (std::remove_if (setAsides.begin(), setAsides.end(), [&] (const SetAside& e)
                                         { return e.aside == entry.aside; }),
                         setAsides.end());
    };
    LIBSSH2_SFTP_ATTRIBUTES attributes{};
    if (entry.superseded)
    {
        // The new file took the name: the old one's copy is of no more use.
        removeRemote (c, entry.aside);
        if (sftpStat (c, entry.aside, attributes) == Found::absent)
            forget();
        return;
    }
    if (const auto found = sftpStat (c, entry.aside, attributes); found != Found::present)
    {
        if (found == Found::absent)
            forget();
        return;
    }
    const auto atName = sftpStat (c, entry.path, attributes);
    if (atName == Found::unknown)
        return;
    if (atName == Found::absent)
    {
        // The name is empty: the new file never arrived, the old one goes back.
        if (sftpRename (c, entry.aside, entry.path) == 0)
            forget();
        return;
    }
    if (entry.newInPlace)
    {
        // This run's replace put the new file under the name: marked so, then removed.
        // A rename cut off is tried again on the next connection; a removal cut off is
        // finished by that connection's search.
        const auto superseded = supersededPath (entry.aside);
        if (sftpRename (c, entry.aside, superseded) != 0)
            return;
        forget();
        removeRemote (c, superseded);
        return;
    }
    // Another file took the name, not the replace's new one (or the replace was cut before
    // it could say so): neither is this program's to remove, and both stay.
    forget();
}

std::vector<ZantorSFTPClient::Worker::SetAside> ZantorSFTPClient::Worker::setAsidesIn (Ssh2ScopedConnection& c, const juce::String& folder, juce::StringArray* subfolders)
{
    std::vector<SetAside> found;
    ScopedSftpHandle handle (c, folder, 0, 0, LIBSSH2_SFTP_OPENDIR);
    if (!handle.isOpen())
        return found;
    char name[512], longEntry[512];
    LIBSSH2_SFTP_ATTRIBUTES attributes;
    for (;;)
    {
        const int n = libssh2_sftp_readdir_ex (handle.get(), name, sizeof (name), longEntry, sizeof (longEntry), &attributes);
        if (n == LIBSSH2_ERROR_EAGAIN && !c.stalled)
        {
            c.waitSocket();
            continue;
        }
        if (n <= 0 || threadShouldExit())
            break;
        // Names come from the switcher: text that is not UTF-8 names nothing of ours.
        if (!isValidUtf8 (name, (size_t)n))
            continue;
        const auto text = juce::String::fromUTF8 (name, n);
        if (text.startsWithChar ('.'))
        {
            // Only the names this program's replaces make (see setAsidePath) are its own.
            bool superseded = false;
            if (const auto original = setAsideOriginal (text, superseded); original.isNotEmpty())
                if (const auto path = childPath (folder, original); path.isNotEmpty())
                    if (const auto aside = childPath (folder, text); aside.isNotEmpty())
                        found.push_back ({path, aside, superseded, false});
        }
        else if (subfolders != nullptr && (attributes.flags & LIBSSH2_SFTP_ATTR_PERMISSIONS) != 0 && LIBSSH2_SFTP_S_ISDIR (attributes.permissions))
        {
            if (const auto path = childPath (folder, text); path.isNotEmpty())
                subfolders->add (path + "/");
        }
    }
    return found;
}

void ZantorSFTPClient::Worker::mendCutReplaces (Ssh2ScopedConnection& c)
{
    if (!c.connected)
        return;
    if (searchedConnection != &c)
    {
        // Replaces run in the shows folder (show files) and in a show's folder (media and
        // its "logos" folder); the show running now may be another one by now.
        searchedConnection = &c;
        juce::StringArray folders;
        std::vector<SetAside> found = setAsidesIn (c, getShowsFolder(), &folders);
        folders.addIfNotAlreadyThere (getCurrentShowFolder());
        for (const auto& folder : folders)
        {
            if (threadShouldExit())
                return;
            const auto inFolder = setAsidesIn (c, folder, nullptr);
            found.insert (found.end(), inFolder.begin(), inFolder.end());
        }
        // What this run knows of its own replaces (whether the new file went in) holds.
        for (const auto& entry : found)
            if (std::none_of (setAsides.begin(), setAsides.end(), [&] (const SetAside& e)
                              { return e.aside == entry.aside; }))
                setAsides.push_back (entry);
    }
    for (const auto& entry : std::vector<SetAside> (setAsides))
        if (c.connected)
            restoreSetAside (c, entry);
}

ZantorSFTPClient::Worker::TryResult ZantorSFTPClient::Worker::replaceTask (const Task& task)
{
    // SFTP's rename will not overwrite (OpenSSH refuses an existing target), so the name
    // is empty for a moment: the old file waits beside it, under a name of its own, until
    // the new one is in, and goes back should the rename fail or the connection be lost.
    auto& c = *taskConnection;
    LIBSSH2_SFTP_ATTRIBUTES attributes{};
    if (sftpStat (c, task.first, attributes) != Found::present)
        return TryResult::failed;
    // What an earlier replace of this name left (a lost connection, a quit) first.
    for (const auto& entry : std::vector<SetAside> (setAsides))
        if (entry.path == task.second)
            restoreSetAside (c, entry);
    const auto aside = setAsidePath (task.second, newSetAsideToken());
    if (sftpStat (c, aside, attributes) != Found::absent)
        return TryResult::failed;

    const auto atName = sftpStat (c, task.second, attributes);
    if (atName == Found::unknown)
        return TryResult::failed;
    const bool hadOld = atName == Found::present;
    const auto entryOf = [this, &aside]() -> SetAside*
    {
        for (auto& e : setAsides)
            if (e.aside == aside)
                return &e;
        return nullptr;
    };
    if (hadOld)
    {
        setAsides.push_back ({task.second, aside, false, false});
        if (sftpRename (c, task.second, aside) != 0)
        {
            setAsides.pop_back();
            return TryResult::failed;
        }
        if (afterSetAside)
            afterSetAside (task);
    }
    if (sftpRename (c, task.first, task.second) != 0)
    {
        if (const auto* entry = entryOf())
            restoreSetAside (c, SetAside (*entry));
        return TryResult::failed;
    }
    if (auto* entry = entryOf())
    {
        entry->newInPlace = true;
        restoreSetAside (c, SetAside (*entry));
    }
    return TryResult::succeeded;
}

void ZantorSFTPClient::Worker::removeRemoteFolder (Ssh2ScopedConnection& c, const juce::String& path)
{
    std::vector<Item> inside;
    listRemoteFolder (c, path + "/", inside);
    for (const auto& item : inside)
        if (const auto child = childPath (path + "/", item.name + item.extension); child.isNotEmpty())
            sftpUnlink (c, child);
    sftpRmdir (c, path);
}

ZantorSFTPClient::Worker::TryResult ZantorSFTPClient::Worker::tryResultOf (FetchEnd end)
{
    return end == FetchEnd::failed ? TryResult::failed : end == FetchEnd::stopped ? TryResult::interrupted : TryResult::succeeded;
}

SecondConnection::Login ZantorSFTPClient::Worker::secondLogin() const
{
    SecondConnection::Login login;
    login.host = host.get();
    login.user = user.get();
    login.privateKey = privateKey;
    login.options.port = settings.port;
    login.options.knownHostsFile = settings.knownHostsFile;
    login.options.deadLinkMs = settings.deadLinkMs;
    return login;
}

std::unique_ptr<DownloadHelper> ZantorSFTPClient::Worker::startDownloadHelper (const Task& task, uint64_t size, const juce::File& partialFile,
                                                                               std::shared_ptr<TransferRanges> ranges)
{
    if (size == TransferRanges::toEnd || size < parallelTransferMinimum)
        return nullptr;
    // Opened here, on the file made for this try: the helper never names it, so one let go
    // cannot make it again once this try has removed it.
    auto stream = std::make_unique<juce::FileOutputStream> (partialFile, 0);
    if (!stream->openedOk())
        return nullptr;
    DownloadHelper::Job job;
    job.login = secondLogin();
    job.remotePath = task.second;
    job.file = std::move (stream);
    job.ranges = std::move (ranges);
    job.readSize = (size_t)transferBufferSize / 4;
    job.writeBlockSize = (size_t)transferBufferSize;
    auto helper = std::make_unique<DownloadHelper> (std::move (job));
    helper->startThread();
    return helper;
}

std::unique_ptr<UploadHelper> ZantorSFTPClient::Worker::startUploadHelper (const RegularFileInputStream& opened, const juce::String& remotePath,
                                                                           uint64_t size, std::shared_ptr<TransferRanges> ranges)
{
    if (size < parallelTransferMinimum)
        return nullptr;
    // Opened through the task's own descriptor: the same file, with a position of its own.
    auto source = reopenRegularFile (opened);
    if (source == nullptr)
        return nullptr;
    UploadHelper::Job job;
    job.login = secondLogin();
    job.remotePath = remotePath;
    job.source = std::move (source);
    job.ranges = std::move (ranges);
    job.writeSize = (size_t)transferBufferSize;
    auto helper = std::make_unique<UploadHelper> (std::move (job));
    helper->startThread();
    return helper;
}

ZantorSFTPClient::Worker::TryResult ZantorSFTPClient::Worker::downloadTask (const Task& task)
{
    auto& c = *taskConnection;
    postProgress (-1.0f);
    ScopedSftpHandle remote (c, task.second, LIBSSH2_FXF_READ, 0, LIBSSH2_SFTP_OPENFILE);
    if (!remote.isOpen())
        return TryResult::failed;

    LIBSSH2_SFTP_ATTRIBUTES attributes{};
    const bool sizeKnown = libssh2_sftp_fstat_ex (remote.get(), &attributes, 0) == 0 && (attributes.flags & LIBSSH2_SFTP_ATTR_SIZE) != 0;

    juce::File local (task.first);
    if (local.exists())
        local = local.getNonexistentSibling (true);
    // Written under a hidden name beside it and renamed once whole: a download cut off (a
    // stop, a lost link, a quit while the drive stalls) leaves nothing under a name the
    // user would take for the file. The hidden file is held locked while it is written, so
    // that what a crash left (and only that) goes with the next download into the folder.
    removeStaleDownloads (local.getParentDirectory());
    // A show file holds stream keys: its local copy is readable by its owner only.
    const auto held = createPartialDownload (local, local.hasFileExtension (".zantorx") ? 0600 : 0666);
    if (held == nullptr)
        return TryResult::failed;
    const struct PartialDownload
    {
        const juce::File& getFile() const { return file; }
        ~PartialDownload() { file.deleteFile(); } // a no-op once it is renamed
        juce::File file;
    } partial{held->getFile()};
    // Unbuffered, so that each block goes straight to the file and a failed write is seen.
    auto file = std::make_unique<juce::FileOutputStream> (partial.getFile(), 0);
    if (!file->openedOk())
        return TryResult::failed;
    // The file is written on a thread of its own while this one decrypts the next block.
    auto sink = std::make_unique<WriteBehindFile> (std::move (file), (size_t)transferBufferSize);

    const auto size = sizeKnown ? (uint64_t)attributes.filesize : TransferRanges::toEnd;
    const auto ranges = std::make_shared<TransferRanges> (size, splitMinimum, takeOverAfterMs);
    const int fetcher = ranges->addFirst (juce::Time::getMillisecondCounterHiRes());
    auto helper = startDownloadHelper (task, size, partial.getFile(), ranges);

    auto result = TryResult::succeeded;
    {
        NonBlocking nonBlocking (c);
        result = tryResultOf (fetchRanges (c, remote.get(), *sink, *ranges, fetcher, true, (size_t)transferBufferSize / 4, [this]
                                           { return threadShouldExit(); }));
    }
    ranges->stopped (fetcher);
    // A download cut off drops what is still queued rather than waiting for the drive.
    ranges->written (fetcher, result == TryResult::succeeded && sink->finish());
    if (helper != nullptr)
    {
        // Once this one is done, a helper that took a part has brought it and says goodbye;
        // one still connecting, or any on a stop or a failure, is cut at once. One that cannot
        // be ended in time is let go, and the file counts as not whole.
        helper->signalThreadShouldExit();
        if (result != TryResult::succeeded || ranges->fetcherCount() == 1 || !helper->waitForThreadToExit (helperGoodbyeMs))
            helper->cancel();
        stopOrLetGo (helper, helperStopMs);
    }
    if (result == TryResult::succeeded && !ranges->whole())
        result = TryResult::failed;

    sink.reset();
    // The name chosen may have been taken meanwhile: another free one is taken then.
    if (result == TryResult::succeeded && local.exists())
        local = local.getNonexistentSibling (true);
    if (result == TryResult::succeeded && !renameWithoutReplacing (partial.getFile(), local))
        result = TryResult::failed;
    return result; // a partial file left is removed with `partial`, before its lock goes
}

ZantorSFTPClient::Worker::TryResult ZantorSFTPClient::Worker::uploadTask (Task& task, const std::vector<Item>& listed)
{
    auto& c = *taskConnection;
    const auto localExtension = localExtensionOf (task.first);
    auto remotePath = task.second;

    // Only a file of the current show folder takes a free name there; logos and files
    // sent elsewhere (a show file, an import's staging folder) keep theirs.
    if (remotePath.upToLastOccurrenceOf ("/", true, false) == getCurrentShowFolder())
    {
        const auto slash = remotePath.lastIndexOfChar ('/');
        const auto remoteName = remotePath.substring (slash + 1);
        const auto dot = remoteName.lastIndexOfChar ('.');
        const auto remoteExtension = dot < 0 ? remoteName : remoteName.substring (dot);
        const auto base = remoteName.substring (0, remoteName.lastIndexOf (remoteExtension));
        auto unique = makeUniqueRemoteName (listed, base, localExtension).trimStart();
        unique = cutAtLast (unique, localExtension) + remoteExtension;
        remotePath = remotePath.substring (0, slash + 1) + unique;
        task.second = remotePath;
    }

    // A named pipe or a device would hold the worker in its open or its reads for good, or
    // send nothing and count as done: only a regular file is sent, and only whole. It is
    // opened once, and what is sent (the size included) is what that open found. A checked
    // file is the very file its check read (its path may name another by now), and one
    // written since is not sent.
    if (task.checked != nullptr && task.checked->changed())
    {
        task.reason = changedSinceCheckText();
        return TryResult::refused;
    }
    auto source = task.checked != nullptr ? task.checked->reopen() : openRegularFile (juce::File (task.first));
    if (source == nullptr)
        return TryResult::failed;
    const auto length = source->getTotalLength();
    if (length < 0)
        return TryResult::failed;
    const auto size = (uint64_t)length;

    sftpUnlink (c, remotePath);
    auto remote = std::make_unique<ScopedSftpHandle> (c, remotePath, LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | LIBSSH2_FXF_TRUNC, 0644, LIBSSH2_SFTP_OPENFILE);
    if (!remote->isOpen())
        return TryResult::failed;

    // The size is the local file's: a file that grows or shrinks meanwhile is not whole.
    const auto ranges = std::make_shared<TransferRanges> (size, splitMinimum, takeOverAfterMs);
    const int sender = ranges->addFirst (juce::Time::getMillisecondCounterHiRes());
    // Started once the remote file exists: the helper opens it without making it.
    auto helper = startUploadHelper (*source, remotePath, size, ranges);

    auto result = TryResult::succeeded;
    {
        NonBlocking nonBlocking (c);
        result = tryResultOf (sendRanges (c, std::move (remote), remotePath, *source, *ranges, sender, true, (size_t)transferBufferSize, [this]
                                          { return threadShouldExit(); }, [&]
                                          { postProgress (size > 0 ? (float)((double)ranges->bytesArrived() / (double)size) : 1.0f); }));
    }
    ranges->stopped (sender);
    ranges->written (sender, result == TryResult::succeeded);
    if (helper != nullptr)
    {
        // As for a download: a helper whose part is done says goodbye; one still connecting,
        // or any on a stop or a failure, is cut at once, and one that cannot be ended in time
        // is let go.
        helper->signalThreadShouldExit();
        if (result != TryResult::succeeded || ranges->fetcherCount() == 1 || !helper->waitForThreadToExit (helperGoodbyeMs))
            helper->cancel();
        stopOrLetGo (helper, helperStopMs);
    }
    // Every byte of the file was acknowledged by the switcher, each in the range of the
    // connection that sent it, and the file ended where its size said.
    const auto sent = ranges->whole() ? ranges->bytesArrived() : 0;

    if (result != TryResult::succeeded || sent != size)
        return result == TryResult::interrupted ? result : TryResult::failed;

    // The ".tmp" ending alone is replaced: a name that holds ".tmp" elsewhere keeps it.
    if (remotePath.endsWith (".tmp"))
        return sftpRename (c, remotePath, remotePath.dropLastCharacters (4) + localExtension) == 0 ? TryResult::succeeded : TryResult::failed;
    return TryResult::succeeded;
}

ZantorSFTPClient::Worker::TryResult ZantorSFTPClient::Worker::convertTask (Task& task)
{
    // Read, resampled and written here in blocks: a failed read or write, or a stop,
    // ends the conversion at once and removes the half-written file.
    const juce::File target (task.second);
    if (task.checked != nullptr && task.checked->changed())
    {
        task.reason = changedSinceCheckText();
        return TryResult::refused;
    }
    const auto reader = task.checked != nullptr ? openAudioFileReader (formatManager, *task.checked) : openAudioFileReader (formatManager, juce::File (task.first));
    if (reader == nullptr || reader->sampleRate <= 0 || reader->numChannels == 0)
        return TryResult::failed;

    target.deleteFile();
    const auto channels = (int)reader->numChannels;
    const double ratio = reader->sampleRate / conversionRate;
    auto total = (juce::int64) ((double)reader->lengthInSamples / ratio);

    std::unique_ptr<juce::AudioFormatWriter> writer;
    {
        auto stream = target.createOutputStream();
        if (stream == nullptr)
            return TryResult::failed;
        juce::WavAudioFormat wav;
        writer.reset (wav.createWriterFor (stream.get(), conversionRate, (unsigned int)channels, 24, {}, 0));
        if (writer != nullptr)
            stream.release();
    }
    if (writer == nullptr)
    {
        target.deleteFile();
        return TryResult::failed;
    }

    DryCheckedReaderSource source (*reader);
    juce::ResamplingAudioSource resampler (&source, false, channels);
    resampler.setResamplingRatio (ratio);
    resampler.prepareToPlay (conversionBlock, conversionRate);

    juce::AudioBuffer<float> buffer (channels, conversionBlock);
    auto result = TryResult::succeeded;
    juce::int64 done = 0;
    while (done < total)
    {
        if (threadShouldExit())
        {
            result = TryResult::interrupted;
            break;
        }
        auto chunk = (int)std::min<juce::int64> (conversionBlock, total - done);
        juce::AudioSourceChannelInfo info (&buffer, 0, chunk);
        resampler.getNextAudioBlock (info);
        if (const auto dry = source.getDryPosition(); dry >= 0)
        {
            // The file held fewer samples than it claimed: what it holds is converted.
            total = juce::jlimit (done, total, (juce::int64)std::ceil ((double)dry / ratio));
            chunk = (int)(total - done);
        }
        if (chunk > 0 && !writer->writeFromAudioSampleBuffer (buffer, 0, chunk))
        {
            result = TryResult::failed;
            break;
        }
        done += chunk;
        postProgress (total > 0 ? (float)((double)done / (double)total) : 1.0f);
    }
    resampler.releaseResources();
    const bool flushed = writer->flush();
    writer.reset();

    if (result != TryResult::succeeded || !flushed || done != total)
    {
        target.deleteFile();
        return result == TryResult::interrupted ? result : TryResult::failed;
    }
    convertedFiles.addIfNotAlreadyThere (task.second);
    return TryResult::succeeded;
}

//==============================================================================
void ZantorSFTPClient::Worker::queueThumbnails (std::vector<Item>& listed)
{
    for (auto& item : listed)
    {
        if (!isVideoExtension (item.extension) && !isImageExtension (item.extension))
            continue;
        auto it = std::find_if (thumbnailJobs.begin(), thumbnailJobs.end(), [&] (const auto& job)
                                { return job->name == item.name && job->extension == item.extension; });
        if (it != thumbnailJobs.end())
        {
            item.thumbnail = (*it)->image;
            (*it)->missing = false; // a new listing: ask for a missing preview again
            continue;
        }
        auto job = std::make_unique<ThumbnailJob>();
        job->name = item.name;
        job->extension = item.extension;
        thumbnailJobs.push_back (std::move (job));
    }
}

int ZantorSFTPClient::Worker::fetchThumbnails()
{
    auto stillMissing = [this]
    {
        return (int)std::count_if (thumbnailJobs.begin(), thumbnailJobs.end(), [] (const auto& job)
                                   { return job->localPath.isEmpty() && !job->missing; });
    };
    if (thumbnailJobs.empty())
        return stillMissing();
    if (thumbnailConnection == nullptr && !threadShouldExit())
        reconnect (thumbnailConnection, false);
    if (thumbnailConnection == nullptr)
        return 0; // an attempt waits for the back-off, not 1 ms

    if (thumbnailFolder == juce::File())
    {
        thumbnailFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("ZantorThumbnails-" + juce::String::toHexString (juce::Random().nextInt64()), {}, false);
        thumbnailFolder.createDirectory();
    }

    bool reconnect = false;
    for (auto& job : thumbnailJobs)
    {
        if (job->handle != nullptr || job->localPath.isNotEmpty() || job->missing)
            continue;
        const auto fileName = job->name + job->extension + "_small.png";
        const auto local = thumbnailFolder.getChildFile (fileName);
        if (local.existsAsFile())
            local.deleteFile();
        auto handle = std::make_unique<ScopedSftpHandle> (*thumbnailConnection, getCurrentShowFolder() + "thumbnail/" + fileName,
                                                          LIBSSH2_FXF_READ, 0, LIBSSH2_SFTP_OPENFILE);
        if (handle->isOpen())
        {
            job->sink = std::make_unique<juce::FileOutputStream> (local);
            job->handle = std::move (handle);
            continue;
        }
        const auto error = thumbnailConnection->session != nullptr ? libssh2_session_last_errno (thumbnailConnection->session) : 0;
        if (error == LIBSSH2_ERROR_SFTP_PROTOCOL)
            job->missing = true; // no preview yet: asked again after the next listing, on this connection
        else
        {
            reconnect = true;
            break;
        }
    }

    if (reconnect)
    {
        const bool anyOpen = std::any_of (thumbnailJobs.begin(), thumbnailJobs.end(), [] (const auto& job)
                                          { return job->handle != nullptr; });
        if (!anyOpen && !threadShouldExit())
            Worker::reconnect (thumbnailConnection, false);
        return 0; // a failed reconnect waits for the back-off, not 1 ms
    }

    for (auto& job : thumbnailJobs)
    {
        if (job->handle == nullptr)
            continue;
        auto& buffer = sized (thumbnailBuffer, thumbnailBufferSize);
        auto n = libssh2_sftp_read (job->handle->get(), buffer.data(), buffer.size());
        while (n == LIBSSH2_ERROR_EAGAIN)
        {
            if (thumbnailConnection->stalled)
            {
                // The link went silent: every preview under way starts over on a fresh one.
                for (auto& under : thumbnailJobs)
                {
                    under->handle.reset();
                    under->sink.reset();
                }
                return 0;
            }
            thumbnailConnection->waitSocket();
            n = libssh2_sftp_read (job->handle->get(), buffer.data(), buffer.size());
        }
        if (n > 0 && job->sink != nullptr)
            job->sink->write (buffer.data(), (size_t)n);
        else
            loadThumbnail (*job);
    }
    return stillMissing();
}

void ZantorSFTPClient::Worker::loadThumbnail (ThumbnailJob& job)
{
    if (job.sink != nullptr)
    {
        job.localPath = job.sink->getFile().getFullPathName();
        job.sink.reset();
        job.handle.reset();
    }
    if (isVideoExtension (job.extension) || isImageExtension (job.extension))
    {
        // The switcher's bytes pass the checks a local upload passes before any decoder.
        if (auto checked = loadCheckedPicture (juce::File (job.localPath)); checked.image.isValid())
            job.image = std::make_shared<juce::Image> (checked.image);
    }
    post ([] (ZantorSFTPClient& c)
          { c.itemsChanged(); });
}
