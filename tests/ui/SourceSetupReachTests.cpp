// The source setup in the running main component: opening a channel of the selected console
// shows that console's page in the channel configuration pop-up's page, and a
// toggle there reaches the emulated console once.

#include "MainComponentRig.h"

#include "core/CorvanePropertyEngine.h"
#include "ui/console/channel/ChanColourSelector.h"
#include "ui/console/channel/ChanConfigModelPages.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "ui/console/source/SourceSetupHost.h"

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

    waitUntilTheConsoleIsQuiet();
    page->phantomToggle->toggleSwitch.triggerClick();
    EXPECT_EQ (takeConsoleChanges(), std::vector<juce::String> ({"INPUTSOURCE[2].inputPower=1"}));
    EXPECT_TRUE (c.getPropertyEngine().sourcePower.get());

    // Another kind of device selected: no page shows.
    engine->selectedDevice.set (MainComponent::noDeviceKey);
    EXPECT_EQ (host->getShownPage(), nullptr);
}

TEST_F (MainComponentRig, TheSourceSetupClosesTheColourSelectorAndFollowsTheConsolesColour)
{
    ASSERT_TRUE (openConsoleChannel (48, "CON-COL", 2));
    auto& popup = component->getChannelConfigPopup();
    auto& channelPage = popup.getHalvexPage();
    auto* host = dynamic_cast<SourceSetupHost*> (popup.getSourceSetup());
    ASSERT_NE (host, nullptr);
    auto* page = dynamic_cast<SourceSetupHalvex*> (host->getShownPage());
    ASSERT_NE (page, nullptr);
    waitUntilTheConsoleIsQuiet();

    // A press on the source setup closes the selector the channel page opened.
    channelPage.getColourButton().triggerClick();
    testing_support::deliverPostedMessages();
    ASSERT_TRUE (channelPage.getColourSelector().isVisible());
    page->phantomToggle->toggleSwitch.triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return !channelPage.getColourSelector().isVisible(); }));

    // The console recolours the input while the pop-up is open: the swatch and icon follow.
    const auto green = juce::Colour (0xff00b800);
    const int recolours = channelPage.getRecolourCount();
    consoles.back()->findNode ({"INPUTSOURCE"}, 2).setProperty ("inputColour", green.toString(), nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return channelPage.getColourButton().getSwatchColour() == green; }));
    EXPECT_GT (channelPage.getRecolourCount(), recolours);
}

TEST_F (MainComponentRig, AModelsSourceSetupIsBuiltWhenAConsoleOfThatModelIsFirstSelectedAndThenKept)
{
    startEngine();
    auto& c = makeComponent();
    c.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    auto* host = dynamic_cast<SourceSetupHost*> (c.getChannelConfigPopup().getSourceSetup());
    ASSERT_NE (host, nullptr);
    // No console: no model's page exists.
    for (const auto deviceClass : {DeviceClass::halvex, DeviceClass::brisko, DeviceClass::quelby})
        EXPECT_EQ (host->findPage (deviceClass), nullptr) << deviceClass;
    EXPECT_EQ (host->getShownPage(), nullptr);

    const auto key = plugConsole (48, "CON-LATE");
    engine->selectedDevice.set (key);
    auto* page = host->findPage (DeviceClass::halvex);
    ASSERT_NE (dynamic_cast<SourceSetupHalvex*> (page), nullptr);
    EXPECT_EQ (host->getShownPage(), page);
    EXPECT_EQ (page->getBounds(), host->getLocalBounds());
    EXPECT_EQ (host->findPage (DeviceClass::brisko), nullptr);
    EXPECT_EQ (host->findPage (DeviceClass::quelby), nullptr);

    // Another kind of device and back: the same page shows again.
    engine->selectedDevice.set (MainComponent::noDeviceKey);
    EXPECT_EQ (host->getShownPage(), nullptr);
    EXPECT_EQ (host->findPage (DeviceClass::halvex), page);
    engine->selectedDevice.set (key);
    EXPECT_EQ (host->getShownPage(), page);
}
