// The routing, listen, multitrack and master processing pages in the running main component
// on an emulated console, reached as a user reaches them: the console's tile, the home's
// "Device Configuration" button, the "Output" tab and the page's entry.

#include "ConfigPanelReachRig.h"

#include "ui/common/TDDialogPopup.h"
#include "ui/console/config/ConfigTypeSelectPanel.h"
#include "ui/console/config/ListenConfig.h"
#include "ui/console/config/MasterProcessingConfig.h"
#include "ui/console/config/MultitrackConfig.h"
#include "ui/console/config/MultitrackPanels.h"
#include "ui/console/config/RoutingConfig.h"

namespace output_pages_reach_tests
{
struct OutputPagesReach : console_config_tests::ConfigPanelReachRig
{
    DeviceConfigPanel* panel = nullptr;

    /** Clicks as the framework does (the click arrives as a message) and waits until it did. */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        EXPECT_TRUE (testing_support::deliverPostedMessages());
    }

    /** Opens the panel and the entry's page; null when it is not shown. */
    juce::Component* openEntry (ConfigButtonType entry, uint16_t productId = 48)
    {
        if (panel == nullptr)
        {
            panel = openConfigPanel (productId);
            if (panel == nullptr)
                return nullptr;
            click (panel->getPageTab (0));
        }
        if (auto* button = panel->getTabList().getEntry (entry))
            click (*button);
        auto* page = panel->getPage (entry);
        return page != nullptr && shownInMain (*page) ? page : nullptr;
    }

    /** The console's received property writes since the last call, once all sent so far arrived. */
    std::vector<juce::String> writes() { return takeConsoleChanges(); }
};

TEST_F (OutputPagesReach, TheRoutingPageIsActiveOnlyWhileShownAndItsStripsReachTheConsole)
{
    auto* routing = dynamic_cast<RoutingConfig*> (openEntry (ConfigButtonType::routing));
    ASSERT_NE (routing, nullptr);
    EXPECT_TRUE (routing->active.get());
    waitUntilTheConsoleIsQuiet();

    click (routing->getMixButton (8));
    EXPECT_EQ (component->mixType.get(), 8);
    click (routing->getModePanel().getModeButton (2));
    EXPECT_EQ (writes(), std::vector<juce::String> ({"MIXMINUSES[8].outputMixMinus=2"}));
    EXPECT_TRUE (shownInMain (routing->getModePanel().getStrip (0)));

    openEntry (ConfigButtonType::listen);
    EXPECT_FALSE (routing->active.get());
}

TEST_F (OutputPagesReach, TheListenCardsWriteThroughTheEnginesOutputRecord)
{
    auto* listen = dynamic_cast<ListenConfig*> (openEntry (ConfigButtonType::listen, 79));
    ASSERT_NE (listen, nullptr);
    waitUntilTheConsoleIsQuiet();
    const bool pre = listen->getCard (1).isSelected();

    click (listen->getCard (pre ? 2 : 1));
    EXPECT_EQ (writes(), std::vector<juce::String> ({juce::String ("OUTPUT[0].outputPrefader=") + (pre ? "0" : "1")}));
    EXPECT_EQ (listen->showsPreFaderIllustration(), !pre);
}

TEST_F (OutputPagesReach, AUsbOutputChangeIsConfirmedByThePanelsDialogAndMarksTheConsole)
{
    auto* multitrack = dynamic_cast<MultitrackConfig*> (openEntry (ConfigButtonType::multitrack));
    ASSERT_NE (multitrack, nullptr);
    waitUntilTheConsoleIsQuiet();

    click (multitrack->getTab (1));
    auto& usb = multitrack->getUsbOutPanel();
    ASSERT_TRUE (shownInMain (usb));
    const int current = (int)engine->getConsoleRecords().output.outputMultiMode.get();
    const int option = isMultitrackOff (current) ? 1 : 0;

    click (usb.getOption (option));
    auto& dialog = panel->getApplyDialog();
    ASSERT_TRUE (shownInMain (dialog));
    EXPECT_FALSE (engine->interfaceEnabled.get());
    EXPECT_TRUE (writes().empty()) << "nothing before Apply";

    click (dialog.content->getButton (1));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (component->reconnectSelection.get().second);
    const int wanted = option + (isExpandedUsb (current) ? 3 : 0);
    EXPECT_EQ (writes(), std::vector<juce::String> ({"OUTPUT[0].outputMultiMode=" + juce::String (wanted)}));
}

TEST_F (OutputPagesReach, TheProcessingButtonsOpenTheMasterProcessorsWindowOverThePanel)
{
    auto* processing = dynamic_cast<MasterProcessingConfig*> (openEntry (ConfigButtonType::processing));
    ASSERT_NE (processing, nullptr);

    click (processing->getButton (1));
    auto& popup = panel->getMasterProcPopup();
    EXPECT_TRUE (shownInMain (popup));
    EXPECT_EQ (popup.getBounds(), panel->getLocalBounds());
    EXPECT_EQ (popup.processorType.get(), MasterProcType::OutputDelay);
    EXPECT_FALSE (engine->interfaceEnabled.get());
}
} // namespace output_pages_reach_tests
