// From the running application: the switcher's settings page carries the show button,
// which opens the show window, and its Auto Switching tile opens the auto-switching page.

#include "ZantorSettingsReach.h"

#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/settings/ZantorAutoSwitching.h"
#include "ui/switcher/settings/ZantorShowButton.h"

// Walks one settings page of the running application through two independent routes: the show
// button with its window, then the Auto Switching tile with its page. The steps share that page,
// so the show window is closed again before the tile is pressed. Clicks are only posted by
// triggerClick, so posted messages are delivered before any result is checked.
TEST_F (ZantorSettingsReachRig, ASwitchersSettingsPageLeadsToItsShowWindowAndAutoSwitching)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    auto* shown = openZantorSettingsPage (switcher);
    ASSERT_NE (shown, nullptr);
    auto& page = *shown;

    auto& showButton = page.getShowButton();
    EXPECT_TRUE (showButton.isVisible());
    EXPECT_EQ (showButton.getPosition(), juce::Point<int> (18, 21));
    showButton.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (showButton.getWindow().isVisible());
    EXPECT_TRUE (page.showWindowOpen.get()) << "the scene builder hears of it";
    // Called directly rather than posted, so the property can be checked straight after without
    // delivering messages.
    showButton.getWindow().closeButtonPressed();
    EXPECT_FALSE (page.showWindowOpen.get());

    page.getTile (ZantorSettings::Tile::autoSwitching).triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (main->zantorUIMode.get(), ZantorUIMode::autoSwitching);
    auto& autoSwitching = page.getAutoSwitching();
    EXPECT_TRUE (autoSwitching.isVisible());
    EXPECT_EQ (autoSwitching.getBounds(), page.getLocalBounds());
    EXPECT_EQ (autoSwitching.mode.get(), ZantorAutoSwitching::introPage);

    // Back is requested through the engine here, not through a button on the page.
    engine->backRequested();
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (autoSwitching.isVisible());
}
