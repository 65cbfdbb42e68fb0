// From the running application: the switcher's settings page carries the show button,
// which opens the show window, and its Auto Switching tile opens the auto-switching page.

#include "../../MainComponentRig.h"

#include "core/DeviceClasses.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "ui/recordings/RightPanel.h"
#include "ui/settings/SettingsPage.h"
#include "ui/switcher/ZantorSettings.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/settings/ZantorAutoSwitching.h"
#include "ui/switcher/settings/ZantorShowButton.h"

TEST_F (MainComponentRig, ASwitchersSettingsPageLeadsToItsShowWindowAndAutoSwitching)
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

    auto& showButton = page.getShowButton();
    EXPECT_TRUE (showButton.isVisible());
    EXPECT_EQ (showButton.getPosition(), juce::Point<int> (18, 21));
    showButton.triggerClick();
    testing_support::pumpMessages (20);
    EXPECT_TRUE (showButton.getWindow().isVisible());
    EXPECT_TRUE (page.showWindowOpen.get()) << "the scene builder hears of it";
    showButton.getWindow().closeButtonPressed();
    EXPECT_FALSE (page.showWindowOpen.get());

    page.getTile (ZantorSettings::Tile::autoSwitching).triggerClick();
    testing_support::pumpMessages (20);
    EXPECT_EQ (main.zantorUIMode.get(), ZantorUIMode::autoSwitching);
    auto& autoSwitching = page.getAutoSwitching();
    EXPECT_TRUE (autoSwitching.isVisible());
    EXPECT_EQ (autoSwitching.getBounds(), page.getLocalBounds());
    EXPECT_EQ (autoSwitching.mode.get(), ZantorAutoSwitching::introPage);

    engine->backRequested();
    testing_support::pumpMessages (20);
    EXPECT_FALSE (autoSwitching.isVisible());
}
