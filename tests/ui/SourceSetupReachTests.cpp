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
    startEngine();
    const auto key = plugConsole (48, "CON-SRC");
    auto& c = makeComponent();
    c.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    engine->selectedDevice.set (key);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return session().getDeviceState (key).console.connected.get(); },
                                      10000));
    pumpMessages (50);

    // The shaped console selects channel 2, fed by source 2 (a dynamic microphone).
    c.openChannelConfig (2);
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

    // What the application writes at start-up has arrived once nothing more comes.
    auto& console = *consoles.back();
    for (int i = 0; i < 50; ++i)
    {
        const auto heard = console.receivedChanges.size();
        pumpMessages (100);
        if (console.receivedChanges.size() == heard)
            break;
    }
    console.receivedChanges.clear();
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
