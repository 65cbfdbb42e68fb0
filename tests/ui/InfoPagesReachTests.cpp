// The configuration pages of this file's kind and the windows over them in the running main
// component, on the engine with emulated consoles: the panel's Display and System entries
// reach the metering, haptics, record button, MIDI and information pages; the information
// page and the streaming console's settings page open the reset confirmation and the
// information window; the presentation help opens on the shell's request and closes with
// its own button.

#include "ConfigPanelReachRig.h"

#include "ui/common/CornerButtons.h"
#include "ui/console/config/ConfigTypeSelectPanel.h"
#include "ui/console/config/DeviceInfo.h"
#include "ui/console/config/HapticsConfig.h"
#include "ui/console/config/MeteringConfig.h"
#include "ui/console/config/MidiConfig.h"
#include "ui/console/config/RecButtonConfig.h"
#include "ui/console/config/ResetTreeDevicePop.h"
#include "ui/console/quelby/PresentInfoPopup.h"
#include "ui/console/quelby/QuelbyDeviceSettings.h"
#include "ui/console/quelby/QuelbyInfoPop.h"

namespace
{
// Drives the real main component against emulated consoles, opening pages and windows by clicking
// their buttons. The click helper flushes posted messages, so the expectations after it see the
// finished result; choose builds on it to go from a panel entry to its page. Windows are checked
// as a pair of states: while one is open the engine's interfaceEnabled is false, and closing it
// must bring that back to true. The console checks read the newest entry in consoles, so a console
// has to be plugged before they run.
struct InfoPagesReach : console_config_tests::ConfigPanelReachRig
{
    // triggerClick only posts the click, so without the delivery the button's handler would not
    // have run when the caller checks its effect.
    static void click (juce::Button& button)
    {
        button.triggerClick();
        testing_support::deliverPostedMessages();
    }

    /** Waits until the console has received a change containing `text`. */
    bool consoleReceived (const juce::String& text)
    {
        // The whole log is searched on each poll, so a matching change received earlier also
        // counts. The text may be just a part of a change.
        return testing_support::runMessageLoopUntil ([&]
                                                     {
            for (const auto& change : consoles.back()->receivedChanges)
                if (change.contains (text))
                    return true;
            return false; });
    }

    // A missing entry is not clicked, and the page is looked up regardless. The callers cast the
    // result and assert on it, which catches both a null page and one of another type.
    juce::Component* choose (DeviceConfigPanel& panel, ConfigButtonType type)
    {
        if (auto* entry = panel.getTabList().getEntry (type))
            click (*entry);
        return panel.getPage (type);
    }
};
} // namespace

TEST_F (InfoPagesReach, ThePanelsEntriesReachTheChoiceMidiAndInformationPages)
{
    auto* panel = openConfigPanel (48);
    ASSERT_NE (panel, nullptr);

    auto* metering = dynamic_cast<MeteringConfig*> (choose (*panel, ConfigButtonType::metering));
    ASSERT_NE (metering, nullptr);
    EXPECT_TRUE (shownInMain (*metering));
    // One click has to show at both ends: the console receives the new value and the button takes
    // its selected look.
    click (metering->getBroadcastButton());
    EXPECT_TRUE (consoleReceived ("GUI[0].metering=1"));
    EXPECT_TRUE (metering->getBroadcastButton().isSelected());

    auto* haptics = dynamic_cast<HapticsConfig*> (choose (*panel, ConfigButtonType::haptics));
    ASSERT_NE (haptics, nullptr);
    EXPECT_TRUE (shownInMain (*haptics));
    // Choosing an entry replaces the page shown before it, though the earlier page object still
    // exists and can be asked.
    EXPECT_FALSE (metering->isVisible());

    auto* record = dynamic_cast<RecButtonConfig*> (choose (*panel, ConfigButtonType::recButton));
    ASSERT_NE (record, nullptr);
    EXPECT_TRUE (shownInMain (*record));

    // The System tab opens on MIDI.
    click (panel->getPageTab (2));
    auto* midi = dynamic_cast<MidiConfig*> (panel->getPage (ConfigButtonType::midi));
    ASSERT_NE (midi, nullptr);
    EXPECT_TRUE (shownInMain (*midi));
    EXPECT_TRUE (midi->getExplanation().text.endsWith ("Halvex."));

    auto* info = dynamic_cast<DeviceInfo*> (choose (*panel, ConfigButtonType::information));
    ASSERT_NE (info, nullptr);
    EXPECT_TRUE (shownInMain (*info));
    EXPECT_EQ (info->getContent().getFirmwareValue().getText(), "2.1.0");

    // The reset window belongs to the main component, not to the page, so it is fetched from
    // there.
    click (info->getResetButton());
    auto& reset = component->getResetTreeDevicePop();
    EXPECT_TRUE (shownInMain (reset));
    EXPECT_FALSE (engine->interfaceEnabled.get());
    // While the window is open the page beneath must also leave the accessibility tree, and
    // cancelling has to put it back.
    EXPECT_FALSE (info->isAccessible());
    click (reset.getCard().getCancelButton());
    EXPECT_FALSE (reset.isVisible());
    EXPECT_TRUE (engine->interfaceEnabled.get());
    EXPECT_TRUE (info->isAccessible());
}

TEST_F (InfoPagesReach, TheStreamingConsolesSettingsOpenTheResetAndInformationWindows)
{
    // The later steps dereference pages that need an open console, so a failed opening ends the
    // test here.
    ASSERT_TRUE (openConsoleFromSidebar (56, "CON-56").has_value());
    auto& main = *component;

    auto& container = main.getRightPanel().getSettingsPage().getConsolePage();
    ASSERT_NE (container.getHomePanel(), nullptr);
    click (container.getHomePanel()->getDeviceConfigButton());
    // The button changes the engine's mode, and the settings page is looked up only after that.
    EXPECT_EQ (engine->halvexUIMode.get(), HalvexUIMode::DeviceConfiguration);
    auto* settings = container.getQuelbySettingsPage();
    ASSERT_NE (settings, nullptr);
    // The page must be the very object held by the device settings container, not a second
    // instance.
    EXPECT_EQ (container.getQuelbyDeviceSettings().getContent(), settings);
    EXPECT_TRUE (shownInMain (*settings));

    click (settings->getInfoButton());
    auto& info = main.getQuelbyInfoPop();
    EXPECT_TRUE (shownInMain (info));
    EXPECT_FALSE (engine->interfaceEnabled.get());
    EXPECT_EQ (info.getCard().getValue (QuelbyInfoComp::firmwareRow).getText(), "2.1.0");
    EXPECT_EQ (info.getCard().getValue (QuelbyInfoComp::mixerBuildRow).getText(), "1.2.3#abc");
    click (info.getCard().getCloseButton());
    EXPECT_FALSE (info.isVisible());
    EXPECT_TRUE (engine->interfaceEnabled.get());

    // This is the same reset window that the information page opens, reached from another page.
    click (settings->getResetButton());
    auto& reset = main.getResetTreeDevicePop();
    EXPECT_TRUE (shownInMain (reset));
    click (reset.getCard().getCancelButton());
    EXPECT_FALSE (reset.isVisible());
    EXPECT_TRUE (engine->interfaceEnabled.get());
}

TEST_F (InfoPagesReach, ThePresentationHelpOpensOnTheShellsRequestAndClosesWithItsButton)
{
    // The engine runs and the console is plugged before the component is made, and the component
    // gets its size before the popup is shown.
    startEngine();
    plugConsole (56, "CON-56");
    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    testing_support::deliverPostedMessages();

    auto& help = main.getPresentInfoPopup();
    // Calls the entry point directly, as no button in the component is used to open this window.
    main.showPresentInfo (true);
    EXPECT_TRUE (shownInMain (help));
    EXPECT_FALSE (engine->interfaceEnabled.get());
    click (help.getCard().getCloseButton());
    EXPECT_FALSE (help.isVisible());
    EXPECT_TRUE (engine->interfaceEnabled.get());
}
