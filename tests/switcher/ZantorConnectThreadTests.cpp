// The switcher's OSC connects wait on threads of their own: a switcher that cannot be
// reached (a full listen queue on 127.0.0.2, the emulator itself on 127.0.0.1 at the same
// port) makes the connect wait its time-out there, while the window goes on. These tests
// show that the result still arrives, that a connect overtaken by a newer one or by a
// disconnect reports nothing, and that closing mid-wait loses and crashes nothing.
#include "ZantorRemoteControlRig.h"

#include "MessageLoop.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "emulators/switcher/UnreachableTcpPeer.h"
#include "switcher/Zantor.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <memory>

using emulators::SwitcherOscServer;
using testing_support::runMessageLoopUntil;

namespace
{
constexpr const char* reachable = "127.0.0.1";
constexpr const char* unreachable = "127.0.0.2";
// Short enough for the tests to wait for, long against the connector's 10 ms steps.
constexpr int connectTimeoutMs = 600;

int countOf (const juce::StringArray& lines, const juce::String& line)
{
    int n = 0;
    for (const auto& l : lines)
        n += l == line ? 1 : 0;
    return n;
}

/** One device object whose switcher answers on 127.0.0.1 and cannot be reached on
    127.0.0.2; the host is set by hand, as discovery would. */
struct ConnectRig
{
    ConnectRig()
    {
        hid.stopTimer();
        ZantorConnectionSettings settings;
        settings.remoteControl = switcher_testing::emulatorSettings (server.getPort());
        settings.remoteControl.connectTimeoutMs = connectTimeoutMs;
        settings.meters = settings.remoteControl;
        zantor = std::make_unique<Zantor> (hid, nullptr, settings);
        c.emplace_back (zantor->connectionReady.connect ([this]
                                                         { ++ready; }));
        c.emplace_back (zantor->connectionFailed.connect ([this] (const juce::String& text)
                                                          { failures.push_back (text); }));
    }

    ~ConnectRig()
    {
        c.clear();
        zantor.reset();
    }

    void connectTo (const char* address)
    {
        zantor->ZantorOscRemoteControl::host = address;
        zantor->connectRequested();
    }

    /** Waits (bounded) for a report the overtaken connect would have made by now. */
    bool anyFailureWithin (int ms)
    {
        return runMessageLoopUntil ([this]
                                    { return !failures.empty(); },
                                    ms);
    }

    SwitcherOscServer server;
    emulators::UnreachableTcpPeer quiet{unreachable, server.getPort()};
    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    std::unique_ptr<Zantor> zantor;
    int ready = 0;
    std::vector<juce::String> failures;
    std::vector<sigslot::scoped_connection> c;
};
} // namespace

TEST (ZantorConnectThreads, AnUnreachableSwitcherIsReportedOnceItsConnectTimesOut)
{
    ConnectRig rig;
    ASSERT_NE (rig.quiet.port(), 0);
    rig.connectTo (unreachable);
    EXPECT_TRUE (rig.failures.empty()) << "the connect waits on its own thread";

    ASSERT_TRUE (rig.anyFailureWithin (10 * connectTimeoutMs));
    EXPECT_EQ (rig.failures, (std::vector<juce::String>{juce::String ("Could not connect to the switcher at ") + unreachable}));
    EXPECT_FALSE (rig.zantor->connected.get());
    EXPECT_EQ (rig.server.getReceived().size(), 0u);
}

TEST (ZantorConnectThreads, AConnectOvertakenByANewerOneOrADisconnectReportsNothing)
{
    // The switcher is found at its other address while the first connect still waits: only
    // the second connect counts, its requests go out once and it is answered.
    {
        ConnectRig rig;
        rig.connectTo (unreachable);
        rig.connectTo (reachable);
        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return rig.ready == 1; }));
        EXPECT_FALSE (rig.anyFailureWithin (3 * connectTimeoutMs)) << rig.failures.front();
        EXPECT_EQ (rig.ready, 1);
        EXPECT_TRUE (rig.zantor->connected.get());
        const auto received = rig.server.getReceivedAddresses();
        for (const auto* request : {"/device/refresh", "/device/timeGet", "/show", "/pipLayouts"})
            EXPECT_EQ (countOf (received, request), 1) << request;
    }
    // The user closes the connection while the connect waits.
    {
        ConnectRig rig;
        rig.connectTo (unreachable);
        rig.zantor->disconnectRequested();
        EXPECT_FALSE (rig.anyFailureWithin (3 * connectTimeoutMs)) << rig.failures.front();
        EXPECT_FALSE (rig.zantor->connected.get());
        EXPECT_FALSE (rig.zantor->ZantorOscRemoteControl::connection.isConnected());
    }
    // And a connect that opens at once, closed before its opening reaches the window.
    {
        ConnectRig rig;
        rig.connectTo (reachable);
        rig.zantor->disconnectRequested();
        testing_support::deliverPostedMessages();
        EXPECT_FALSE (rig.anyFailureWithin (3 * connectTimeoutMs));
        EXPECT_EQ (rig.ready, 0);
        EXPECT_FALSE (rig.zantor->ZantorOscRemoteControl::connection.isConnected());
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return rig.server.getClientCount() == 0; }))
            << "the socket it opened is closed";
        EXPECT_EQ (rig.server.getReceived().size(), 0u);
    }
}

TEST (ZantorConnectThreads, ClosingTheSwitcherWhileItsConnectWaitsLosesAndCrashesNothing)
{
    for (const auto* address : {unreachable, reachable})
    {
        ConnectRig rig;
        rig.connectTo (address);
        rig.c.clear();
        rig.zantor.reset();
        // Whatever the connect posted dies with the object.
        testing_support::deliverPostedMessages();
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return rig.server.getClientCount() == 0; }))
            << address;
    }
}

TEST (ZantorConnectThreads, MeteringSwitchedOffMidConnectThenOnAgainReachesTheSwitcher)
{
    SwitcherOscServer server;
    emulators::UnreachableTcpPeer quiet{unreachable, server.getPort()};
    ASSERT_NE (quiet.port(), 0);
    ZantorOscMetersClient meters (switcher_testing::emulatorSettings (server.getPort()));
    meters.host.set (unreachable);
    meters.meteringEnabled.set (true);
    // Off while the meters thread waits in its connect (or before it starts it): it gives up.
    meters.meteringEnabled.set (false);
    EXPECT_FALSE (meters.connection.isConnected());

    meters.host.set (reachable);
    meters.meteringEnabled.set (true);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      {
                                          const auto received = server.getReceivedAddresses();
                                          return received.contains ("/meters/request"); }));
    meters.meteringEnabled.set (false);
}
