// The firmware updater's worker connects to the switcher selected in the update window;
// new connection settings while that connect waits for a switcher that cannot be reached
// make it give up at once, and the new clients connect to the selected switcher instead.
#include "update/ZantorFirmwareUpdater.h"

#include "MessageLoop.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "emulators/switcher/UnreachableTcpPeer.h"
#include "switcher/ZantorDevices.h"

#include <gtest/gtest.h>

using testing_support::runMessageLoopUntil;

TEST (ZantorUpdaterConnectThreads, NewSettingsMidConnectConnectTheSelectedSwitcherWithThem)
{
    emulators::SwitcherOscServer server;
    emulators::UnreachableTcpPeer quiet;
    ASSERT_NE (quiet.port(), 0);
    ManualClock clock;
    ZantorDevices discovery (clock);
    discovery.applyReplies ({{"127.0.0.1", R"(<zantor name="Stage" serial_no="Z1" sw_version="1.0.04.100"/>)", ZantorDevices::wired}});

    ZantorUpdaterOptions options;
    options.clock = &clock;
    options.connection.remoteControl.port = quiet.port();
    ZantorFirmwareUpdater updater (discovery, options);
    updater.deviceId.set ((int64_t)ZantorDevices::parseIpv4Address ("127.0.0.1"));

    // The switcher is now reached at the emulator's port.
    options.connection.remoteControl.port = server.getPort();
    ASSERT_TRUE (updater.setConnectionSettings (options.connection));
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return server.getClientCount() == 1; }));
}

TEST (ZantorUpdaterConnectThreads, ClosingTheUpdaterWhileItsWorkerConnectsCrashesNothing)
{
    emulators::UnreachableTcpPeer quiet;
    ASSERT_NE (quiet.port(), 0);
    ManualClock clock;
    ZantorDevices discovery (clock);
    discovery.applyReplies ({{"127.0.0.1", R"(<zantor name="Stage" serial_no="Z1" sw_version="1.0.04.100"/>)", ZantorDevices::wired}});
    ZantorUpdaterOptions options;
    options.clock = &clock;
    options.connection.remoteControl.port = quiet.port();

    auto updater = std::make_unique<ZantorFirmwareUpdater> (discovery, options);
    updater->deviceId.set ((int64_t)ZantorDevices::parseIpv4Address ("127.0.0.1"));
    // The worker's connect gives up; what it posted dies with the updater.
    updater.reset();
    testing_support::deliverPostedMessages();
}
