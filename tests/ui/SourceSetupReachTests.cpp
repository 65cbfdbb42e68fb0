// The source setup in the running main component: opening a channel of the selected console
// shows that console's page in the channel configuration pop-up's page, and a
// toggle there reaches the emulated console once.

#include "MainComponentRig.h"

#include "core/CorvanePropertyEngine.h"
#include "ui/console/channel/ChanConfigModelPages.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "ui/console/source/SourceSetupHost.h"

using testing_support::pumpMessages;
using testing_support::runMessageLoopUntil;

TEST_F (MainComponentRig, OpeningAChannelShowsItsSourceSetupAndAToggleReachesTheConsoleOnce)
{
    ASSERT_TRUE (openConsoleChannel (48, "CON-SRC", 2));
    auto& c = *component;
    auto& popup = c.getChannelConfigPopup();
    ASSERT_TRUE (popup.isVisible());
    auto* host = dynamic_cast<SourceSetupHost*> (popup.getSourceSetup());
    ASSERT_NE (host, nullptr);
    EXPECT_TRUE (host->isVisible());
    EXPECT_EQ (host->getParentComponent(), &popup.getHalvexPage().sourceSetupSlot);

    auto* page = dynamic_cast<SourceSetupHalvex*> (host->getShownPage());
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->getCurrentSource(), 2);
    ASSERT_TRUE (page->phantomToggle->isVisible());
    EXPECT_FALSE (page->phantomToggle->state.get());

    auto& console = *consoles.back();
    waitUntilTheConsoleIsQuiet();
    page->phantomToggle->toggleSwitch.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !console.receivedChanges.empty(); }));
    pumpMessages (200);
    EXPECT_EQ (console.receivedChanges, std::vector<juce::String> ({"INPUTSOURCE[2].inputPower=1"}));
    EXPECT_TRUE (c.getPropertyEngine().sourcePower.get());

    // Another kind of device selected: no page shows.
    engine->selectedDevice.set (MainComponent::noDeviceKey);
    EXPECT_EQ (host->getShownPage(), nullptr);
}
