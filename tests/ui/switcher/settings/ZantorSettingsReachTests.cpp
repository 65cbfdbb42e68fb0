// From the running application: the switcher's tile leads to its settings page, whose
// Device Configuration tile opens the video page; the frame's mode bar reaches the other
// modes and going back returns to the tiles.

#include "../../MainComponentRig.h"

#include "core/DeviceClasses.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "ui/recordings/RightPanel.h"
#include "ui/settings/SettingsPage.h"
#include "ui/switcher/ZantorSettings.h"
#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorVideoPanel.h"

TEST_F (MainComponentRig, ASwitchersTileLeadsToItsDeviceConfigurationAndBackToTheTiles)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    ASSERT_TRUE (switcher.isReady());
    ZantorConnectionSettings settings;
    settings.remoteControl.port = switcher.getPort();
    settings.meters.port = switcher.getPort();
    session().setZantorSettings (settings);
    discoverSwitcher ("127.0.0.1", "Stage", "1.0.04.100");
    const UID key{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.1"), DeviceClass::zantor};

    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    ASSERT_TRUE (clickSidebarTile (main, key));
    auto& page = main.getRightPanel().getSettingsPage().getZantorPage();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return page.deviceKey.get() == key && page.isVisible(); },
                                                       3000));
    EXPECT_GT (page.getWidth(), 0);

    page.getTile (ZantorSettings::Tile::deviceConfiguration).triggerClick();
    testing_support::pumpMessages (20);
    EXPECT_EQ (main.zantorUIMode.get(), ZantorUIMode::video);
    auto& frame = page.getDeviceConfig();
    EXPECT_TRUE (frame.isVisible());
    EXPECT_EQ (frame.getBounds(), page.getLocalBounds());
    EXPECT_TRUE (frame.getVideoPanel().isVisible());
    EXPECT_TRUE (frame.getVideoPanel().getHdmiPanel().isVisible());

    engine->backRequested();
    testing_support::pumpMessages (20);
    EXPECT_EQ (main.zantorUIMode.get(), ZantorUIMode::overview);
    EXPECT_FALSE (frame.isVisible());
    EXPECT_TRUE (page.isVisible());
}
