// The device configuration panel in the running main component on an emulated console: from
// the console's sidebar tile and the home's "Device Configuration" button to the panel, its
// pages, and the master processors window it opens over itself.

#include "ConfigPanelReachRig.h"

#include "ui/console/config/ConfigTypeSelectPanel.h"
#include "ui/console/config/HeadphonesConfig.h"
#include "ui/console/processors/MasterProcessors.h"

namespace config_panel_reach_tests
{
struct ConfigPanelReach : console_config_tests::ConfigPanelReachRig
{
    bool shown (const juce::Component& c) { return shownInMain (c); }
    DeviceConfigPanel* openPanel (uint16_t productId) { return openConfigPanel (productId); }
};

TEST_F (ConfigPanelReach, TheHomeOpensThePanelOnBrightnessAndItsTabsReachThePages)
{
    auto* panel = openPanel (48);
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (shown (*panel));
    EXPECT_TRUE (panel->panelShown.get());
    EXPECT_EQ (panel->getParentComponent(), &component->getRightPanel().getSettingsPage().getConsolePage().getDeviceConfigPanel());
    EXPECT_EQ (panel->getLocalBounds(), panel->getParentComponent()->getLocalBounds());
    ASSERT_NE (panel->getPage (ConfigButtonType::brightness), nullptr);
    EXPECT_TRUE (shown (*panel->getPage (ConfigButtonType::brightness)));

    panel->getPageTab (0).triggerClick();
    testing_support::deliverPostedMessages();
    auto* headphones = dynamic_cast<HeadphonesConfig*> (panel->getPage (ConfigButtonType::headphones));
    ASSERT_NE (headphones, nullptr);
    EXPECT_TRUE (shown (*headphones));
    EXPECT_EQ (headphones->getNumOutputs(), 4);

    panel->getTabList().getEntry (ConfigButtonType::monitor)->triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (shown (*panel->getPage (ConfigButtonType::monitor)));
    EXPECT_FALSE (headphones->isVisible());

    // Back leaves the panel: it is told it is hidden.
    engine->backRequested();
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (panel->panelShown.get());
}

TEST_F (ConfigPanelReach, TheMasterProcessorsWindowOpensOverThePanelAndGivesTheInterfaceBack)
{
    auto* panel = openPanel (79);
    ASSERT_NE (panel, nullptr);
    auto& popup = panel->getMasterProcPopup();
    ASSERT_TRUE (engine->interfaceEnabled.get());

    // What the master processing page asks for.
    panel->masterProcRequest (MasterProcType::OutputDelay);
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (shown (popup));
    EXPECT_EQ (popup.getBounds(), panel->getLocalBounds());
    EXPECT_FALSE (engine->interfaceEnabled.get());
    EXPECT_TRUE (popup.page->delayTab->isSelected());

    popup.page->backButton->triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (engine->interfaceEnabled.get());

    // Leaving the device configuration mode with the window open closes it.
    panel->masterProcRequest (MasterProcType::Levorant);
    EXPECT_FALSE (engine->interfaceEnabled.get());
    engine->halvexUIMode.set (HalvexUIMode::Home);
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (engine->interfaceEnabled.get());
}
} // namespace config_panel_reach_tests
