// From the running application: the switcher's tile leads to its settings page, whose
// Device Configuration tile opens the video page; the frame's mode bar reaches the other
// modes and going back returns to the tiles.

#include "ZantorSettingsReach.h"

#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorVideoPanel.h"

TEST_F (ZantorSettingsReachRig, ASwitchersTileLeadsToItsDeviceConfigurationAndBackToTheTiles)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    auto* shown = openZantorSettingsPage (switcher);
    ASSERT_NE (shown, nullptr);
    auto& page = *shown;
    EXPECT_GT (page.getWidth(), 0);

    page.getTile (ZantorSettings::Tile::deviceConfiguration).triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (main->zantorUIMode.get(), ZantorUIMode::video);
    auto& frame = page.getDeviceConfig();
    EXPECT_TRUE (frame.isVisible());
    EXPECT_EQ (frame.getBounds(), page.getLocalBounds());
    EXPECT_TRUE (frame.getVideoPanel().isVisible());
    EXPECT_TRUE (frame.getVideoPanel().getHdmiPanel().isVisible());

    engine->backRequested();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (main->zantorUIMode.get(), ZantorUIMode::overview);
    EXPECT_FALSE (frame.isVisible());
    EXPECT_TRUE (page.isVisible());
}
