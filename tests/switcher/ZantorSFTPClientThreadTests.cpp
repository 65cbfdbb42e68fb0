#include "switcher/ZantorSFTPClient.h"

#include "MessageLoop.h"
#include "SftpCycles.h"
#include "TempDirectory.h"
#include "emulators/switcher/QuietTcpPeer.h"
#include "emulators/switcher/SwitcherFileStore.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// A switcher lost mid-conversation leaves the SFTP thread inside a blocking libssh2 call.
// Switching the client off, or destroying it, cuts that call short: the thread has ended
// and every connection it opened is closed, with the queued work kept.
namespace
{
struct QuietSwitcherClient
{
    QuietSwitcherClient()
    {
        SftpClientSettings settings;
        settings.port = peer.port();
        settings.privateKeyFile = work.dir.getChildFile ("no-key");
        settings.knownHostsFile = work.dir.getChildFile ("ZantorKnownHosts");
        client = std::make_unique<ZantorSFTPClient> (settings, clock);
        client->host.set ("127.0.0.1");
        client->user.set ("show");
    }

    /** Switches the client on and waits until the quiet switcher holds its connection. */
    bool connectToQuietSwitcher()
    {
        const auto before = peer.connectionsTaken();
        client->enabled.set (true);
        return testing_support::runMessageLoopUntil ([&]
                                                     { return peer.connectionsTaken() > before; },
                                                     10000);
    }

    /** Waits, bounded, for the client's thread to have ended. */
    bool threadEnded()
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     { return !client->isThreadRunning(); },
                                                     10000);
    }

    bool allConnectionsClosed()
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     { return peer.connectionsClosed() == peer.connectionsTaken(); },
                                                     10000);
    }

    emulators::QuietTcpPeer peer;
    testing_support::TempDirectory work{"corvane-sftp-quiet"};
    ManualClock clock{5000};
    std::unique_ptr<ZantorSFTPClient> client;
};
} // namespace

TEST (ZantorSftpStop, SwitchingOffWhileTheSwitcherIsQuietEndsTheThreadAndKeepsTheQueue)
{
    QuietSwitcherClient rig;
    ASSERT_NE (rig.peer.port(), 0);
    rig.client->addTask ({"/logo.png", rig.client->getCurrentShowFolder() + "logo.png", ZantorSFTPClient::fetchLogo});
    ASSERT_TRUE (rig.connectToQuietSwitcher());

    rig.client->enabled.set (false);
    EXPECT_FALSE (rig.client->loading.get());
    EXPECT_TRUE (rig.threadEnded());
    EXPECT_TRUE (rig.allConnectionsClosed());
    EXPECT_EQ (rig.peer.connectionsTaken(), 1) << "once told to stop, the client opens no further connection";
    EXPECT_EQ (rig.client->hasPendingTasks(), 1) << "the task never ran: it waits for the next start";

    // And again: a fresh start meets the quiet switcher the same way.
    ASSERT_TRUE (rig.connectToQuietSwitcher());
    rig.client->enabled.set (false);
    EXPECT_TRUE (rig.threadEnded());
    EXPECT_TRUE (rig.allConnectionsClosed());
    EXPECT_EQ (rig.peer.connectionsTaken(), 2);
}

TEST (ZantorSftpStop, DestroyingTheClientWhileTheSwitcherIsQuietClosesItsConnections)
{
    QuietSwitcherClient rig;
    ASSERT_NE (rig.peer.port(), 0);
    ASSERT_TRUE (rig.connectToQuietSwitcher());

    rig.client.reset();
    EXPECT_TRUE (rig.allConnectionsClosed());
    EXPECT_EQ (rig.peer.connectionsTaken(), 1);
    testing_support::deliverPostedMessages(); // results posted by the ended thread find nobody
}

// A link that comes and goes: each loss switches the client off, each return on again, at
// once, while the thread before may still be ending. The window never waits for that end;
// the client settles running while on, with one thread, and ends with nothing left open.
TEST (ZantorSftpStop, OnAndOffInQuickTurnsSettlesOnTheLastAndLosesNoTask)
{
    QuietSwitcherClient rig;
    ASSERT_NE (rig.peer.port(), 0);
    rig.client->addTask ({"/logo.png", rig.client->getCurrentShowFolder() + "logo.png", ZantorSFTPClient::fetchLogo});
    ASSERT_TRUE (rig.connectToQuietSwitcher());

    for (int turn = 0; turn < 20; ++turn)
    {
        rig.client->enabled.set (false);
        rig.client->enabled.set (true);
        testing_support::deliverPostedMessages();
    }
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.client->isThreadRunning() && rig.peer.connectionsTaken() > rig.peer.connectionsClosed(); },
                                                       10000))
        << "on at the end: a thread runs and holds a connection to the switcher";
    EXPECT_TRUE (rig.client->loading.get());
    EXPECT_EQ (rig.client->hasPendingTasks(), 1) << "the task was cut each time, never dropped";

    rig.client->enabled.set (false);
    EXPECT_TRUE (rig.threadEnded());
    EXPECT_TRUE (rig.allConnectionsClosed());
    EXPECT_FALSE (rig.client->loading.get());
}

TEST (ZantorSftpStop, DestroyedWhileAStartWaitsForTheLastThreadsEnd)
{
    QuietSwitcherClient rig;
    ASSERT_NE (rig.peer.port(), 0);
    ASSERT_TRUE (rig.connectToQuietSwitcher());
    rig.client->enabled.set (false);
    rig.client->enabled.set (true);
    rig.client.reset();
    EXPECT_TRUE (rig.allConnectionsClosed());
    testing_support::deliverPostedMessages(); // a pending restart and posted results find nobody
}

// A worker held in a local read that never returns (here the upload source is a named
// pipe nobody writes to; a stalled drive does the same) cannot be cut short like a network
// wait. Destroying the client must not wait for it: the worker is let go, reaches nothing
// of the client, ends once the read returns and is freed then.
namespace
{
/** Returns true while a thread of this process with the name waits in the system call. */
bool threadWaitsIn (const juce::String& threadName, long call)
{
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == threadName && task.getChildFile ("syscall").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getLargeIntValue() == call)
            return true;
    return false;
}

struct StoreClient
{
    StoreClient()
    {
        if (!store.isRunning())
            return;
        SftpClientSettings settings;
        settings.port = store.getPort();
        settings.privateKeyFile = store.getPrivateKeyFile();
        settings.knownHostsFile = work.dir.getChildFile ("ZantorKnownHosts");
        client = std::make_unique<ZantorSFTPClient> (settings, clock);
        client->host.set ("127.0.0.1");
        client->user.set (store.getAccount());
        client->showFolder.set (store.defaultShowFolder());
    }

    emulators::SwitcherFileStore store;
    testing_support::TempDirectory work{"corvane-sftp-held"};
    ManualClock clock{5000};
    std::unique_ptr<ZantorSFTPClient> client;
};
} // namespace

TEST (ZantorSftpLetGo, AWorkerHeldOpeningAnUploadSourceIsLetGoAndFreedOnceItReturns)
{
    StoreClient rig;
    if (!rig.store.isRunning())
        GTEST_SKIP() << "no local sshd: " << rig.store.getProblem();
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000));
    const auto pipe = rig.work.dir.getChildFile ("clip.mp4");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto folder = rig.client->getCurrentShowFolder();
    rig.client->addTask ({pipe.getFullPathName(), folder + "clip.tmp", ZantorSFTPClient::upload});
    rig.client->enabled.set (true);
    // Opening a pipe for reading waits for a writer.
    ASSERT_TRUE (testing_support::cycleUntil (
        *rig.client, rig.clock, [&]
        { return threadWaitsIn ("ZantorSFTP", SYS_openat); },
        40))
        << "the worker reached the pipe";

    const auto start = juce::Time::getMillisecondCounterHiRes();
    rig.client.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 3000.0) << "the client goes within its bound";
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the held worker is let go, not freed under its feet";
    testing_support::deliverPostedMessages(); // what it posted finds nobody

    // A writer comes and goes: the open returns, the read finds the end, and the worker,
    // told to stop, ends on its own.
    const int writer = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE (writer, 0);
    ::close (writer);
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "once it has ended it is freed";
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (rig.store.local (folder + "clip.mp4").exists()) << "nothing arrived under the file's name";
}
