#include "switcher/ZantorSFTPClient.h"

#include "MessageLoop.h"
#include "SftpCycles.h"
#include "TempDirectory.h"
#include "ZantorRemoteControlRig.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/switcher/QuietTcpPeer.h"
#include "emulators/switcher/SwitcherFileStore.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/Zantor.h"
#include "sync/RetiredThreads.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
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
// wait. Destroying its owner must not wait for it: the worker is let go, reaches nothing
// of the owner, ends once the read returns and is freed then.
namespace
{
/** Returns true while a thread of this process with the name waits in the kernel where an
    open of a named pipe waits for its other end. */
bool threadWaitsForAPipesOtherEnd (const juce::String& threadName)
{
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == threadName && task.getChildFile ("wchan").loadFileAsString().trim() == "wait_for_partner")
            return true;
    return false;
}

SftpClientSettings settingsFor (const emulators::SwitcherFileStore& store, const juce::File& folder)
{
    SftpClientSettings settings;
    settings.port = store.getPort();
    settings.privateKeyFile = store.getPrivateKeyFile();
    settings.knownHostsFile = folder.getChildFile ("ZantorKnownHosts");
    return settings;
}

/** A switcher's file store, a folder of the computer's and a named pipe in it. */
struct HeldUpload
{
    /** The client's hook after a task, which holds its worker once in an open of the pipe for
        reading (such an open waits for a writer, as a read on a stalled drive waits). The
        upload from the pipe fails at once (it is no regular file); the hook then holds. Set
        before the worker starts; what it needs is its own, as the worker may outlive all. */
    std::function<void (const ZantorSFTPClient::Task&)> holdOnceAfterATask() const
    {
        return [path = pipe.getFullPathName().toStdString(), once = std::make_shared<std::atomic<bool>> (false)] (const ZantorSFTPClient::Task&)
        {
            if (once->exchange (true))
                return;
            const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0)
                ::close (fd);
        };
    }

    /** Queues the pipe's upload on the running client (whose hook is holdOnceAfterATask) and
        waits (bounded) until its worker waits opening the pipe. */
    bool holdWorker (ZantorSFTPClient& client, ManualClock& clock)
    {
        if (!pipe.exists() && ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600) != 0)
            return false;
        remoteName = client.getCurrentShowFolder() + "clip.mp4";
        client.addTask ({pipe.getFullPathName(), client.getCurrentShowFolder() + "clip.tmp", ZantorSFTPClient::upload});
        return testing_support::cycleUntil (
            client, clock, [&]
            { return threadWaitsForAPipesOtherEnd ("ZantorSFTP"); },
            40);
    }

    /** Destroys the owner; returns how long that took, in milliseconds. */
    template <typename Owner>
    static double destroy (std::unique_ptr<Owner>& owner)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        owner.reset();
        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    /** A writer comes and goes: the held open returns and the read finds the end. */
    bool release() const
    {
        const int writer = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer < 0)
            return false;
        ::close (writer);
        return true;
    }

    emulators::SwitcherFileStore store;
    testing_support::TempDirectory work{"corvane-sftp-held"};
    const juce::File pipe = work.dir.getChildFile ("clip.mp4");
    juce::String remoteName;
};
} // namespace

TEST (ZantorSftpLetGo, AClientWhoseWorkerIsHeldGoesWithinItsBoundAndTheWorkerIsFreedOnceItReturns)
{
    HeldUpload held;
    if (!held.store.isRunning())
        GTEST_SKIP() << "no local sshd: " << held.store.getProblem();
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "whatever an earlier test let go has ended";
    ManualClock clock{5000};
    auto client = std::make_unique<ZantorSFTPClient> (settingsFor (held.store, held.work.dir), clock);
    client->afterTask = held.holdOnceAfterATask();
    client->host.set ("127.0.0.1");
    client->user.set (held.store.getAccount());
    client->showFolder.set (held.store.defaultShowFolder());
    client->enabled.set (true);
    ASSERT_TRUE (held.holdWorker (*client, clock)) << "the worker reached the pipe";

    EXPECT_LT (HeldUpload::destroy (client), 3000.0) << "the client goes within its bound";
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the held worker is let go, not freed under its feet";
    testing_support::deliverPostedMessages(); // what it posts finds nobody

    // Told to stop, the worker ends on its own once its open returns.
    ASSERT_TRUE (held.release());
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "once it has ended it is freed";
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (held.store.local (held.remoteName).exists()) << "nothing arrived under the file's name";
}

TEST (ZantorSftpLetGo, ASwitcherObjectWhoseFileWorkerIsHeldGoesWithinTheBound)
{
    HeldUpload held;
    if (!held.store.isRunning())
        GTEST_SKIP() << "no local sshd: " << held.store.getProblem();
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "whatever an earlier test let go has ended";
    emulators::SwitcherOscServer server;
    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    hid.stopTimer();
    ManualClock clock{5000};
    ZantorConnectionSettings settings;
    settings.remoteControl = switcher_testing::emulatorSettings (server.getPort());
    settings.meters = settings.remoteControl;
    settings.sftp = settingsFor (held.store, held.work.dir);
    settings.loginAccount = held.store.getAccount();
    auto zantor = std::make_unique<Zantor> (hid, nullptr, settings, clock);
    zantor->ZantorSFTPClient::afterTask = held.holdOnceAfterATask();
    zantor->ZantorOscRemoteControl::host = "127.0.0.1";
    zantor->ZantorSFTPClient::host.set ("127.0.0.1");
    zantor->connectRequested();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return zantor->enabled.get(); }))
        << "the switcher answered, so its files are opened";
    ASSERT_TRUE (held.holdWorker (*zantor, clock)) << "the worker reached the pipe";

    EXPECT_LT (HeldUpload::destroy (zantor), 3000.0) << "the switcher object goes within the bound";
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u);
    testing_support::deliverPostedMessages();

    ASSERT_TRUE (held.release());
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000));
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (held.store.local (held.remoteName).exists());
}
