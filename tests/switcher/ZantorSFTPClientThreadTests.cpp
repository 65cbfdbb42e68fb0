#include "switcher/ZantorSFTPClient.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/switcher/QuietTcpPeer.h"

#include <gtest/gtest.h>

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
