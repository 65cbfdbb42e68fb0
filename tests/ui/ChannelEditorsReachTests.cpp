// The channel editors in the running main component: opening a channel of the selected
// console shows its source processing page and its page dots in the pop-up's page; the
// Effects tab and the echo button there open the channel effects panel with the channel's
// echo, whose Done closes it again; opening and closing write nothing.

#include "MainComponentRig.h"

#include "ui/console/channel/ChanConfigModelPages.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "ui/console/channel/ChannelEditorsHost.h"

using testing_support::deliverPostedMessages;
using testing_support::pumpMessages;
using testing_support::runMessageLoopUntil;

TEST_F (MainComponentRig, TheSourceProcessingPageAndTheChannelEffectsOpenFromAChannel)
{
    ASSERT_TRUE (openConsoleChannel (48, "CON-EDIT", 2));
    auto& c = *component;
    auto& popup = c.getChannelConfigPopup();
    ASSERT_TRUE (popup.isVisible());
    auto& page = popup.getHalvexPage();
    ASSERT_EQ (popup.getCurrentPage(), &page);

    // The source setup and the source processing page sit in the shown page.
    ASSERT_NE (popup.getSourceSetup(), nullptr);
    EXPECT_EQ (popup.getSourceSetup()->getParentComponent(), &page.sourceSetupSlot);
    auto& editors = c.getChannelEditors();
    auto& processing = editors.getHalvexProcessing();
    EXPECT_EQ (processing.getParentComponent(), &page.processingSlot);
    EXPECT_TRUE (isShownWithin (c, processing));
    EXPECT_EQ (editors.getHalvexPageDots().getParentComponent(), &page.pageDotsSlot);
    EXPECT_TRUE (isShownWithin (c, editors.getHalvexPageDots()));

    auto& console = *consoles.back();
    waitUntilTheConsoleIsQuiet();

    // Effects tab, then the echo button: the effects panel shows the channel's echo.
    processing.getEffectsTab().triggerClick();
    deliverPostedMessages();
    auto& echoButton = processing.getEffectsControls().getButton (0);
    ASSERT_TRUE (isShownWithin (c, echoButton));
    echoButton.triggerClick();
    deliverPostedMessages();
    EXPECT_EQ (page.effectType.get(), echoEffect);
    auto& effects = editors.getEffects (page);
    EXPECT_EQ (effects.getParentComponent(), &page.getEffectsSlot());
    EXPECT_TRUE (isShownWithin (c, effects.getEcho()));
    EXPECT_TRUE (console.receivedChanges.empty()) << "opening an editor writes nothing";

    // Done closes the panel; nothing was written by opening or closing it.
    effects.getDoneButton().triggerClick();
    deliverPostedMessages();
    EXPECT_EQ (page.effectType.get(), noEffect);
    EXPECT_FALSE (isShownWithin (c, effects.getEcho()));
    pumpMessages (200);
    EXPECT_TRUE (console.receivedChanges.empty());
}

TEST_F (MainComponentRig, EditorsBuiltAtTheFirstOpeningShowTheChannelTheConsoleHadChosen)
{
    // The console had chosen channel 2 before the pop-up ever opened, so opening channel 2
    // changes no channel: the editors, made at that opening, must show it from the start.
    startEngine();
    const auto key = plugConsole (48, "CON-FIRST");
    auto& console = *consoles.back();
    auto channel2 = console.getRoot().getChild (0);
    for (int i = 0, channels = 0; i < console.getRoot().getNumChildren(); ++i)
        if (console.getRoot().getChild (i).hasType ("CHANNEL") && channels++ == 2)
            channel2 = console.getRoot().getChild (i);
    ASSERT_TRUE (channel2.hasType ("CHANNEL"));
    ASSERT_EQ ((int)console.getRoot().getChildWithName ("SYSTEM").getProperty ("systemChannelSelected"), 2);
    const int source = (int)channel2.getProperty ("channelInputSource");
    for (int i = 0, sources = 0; i < console.getRoot().getNumChildren(); ++i)
        if (console.getRoot().getChild (i).hasType ("INPUTSOURCE") && sources++ == source)
            console.getRoot().getChild (i).setProperty ("inputColour", "ff12ab34", nullptr);

    auto& c = makeComponent();
    c.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    engine->selectedDevice.set (key);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return session().getDeviceState (key).console.connected.get(); },
                                      10000));
    deliverPostedMessages();
    auto& popup = c.getChannelConfigPopup();
    ASSERT_EQ (popup.selectedChannel.get(), 2) << "the pages follow the console's channel";

    c.openChannelConfig (2);
    deliverPostedMessages();
    ASSERT_TRUE (popup.isVisible());
    auto& editors = c.getChannelEditors();
    EXPECT_TRUE (isShownWithin (c, editors.getHalvexPageDots()));
    EXPECT_EQ (editors.getHalvexPageDots().getDotColour(), juce::Colour (0xff12ab34u));
    EXPECT_TRUE (isShownWithin (c, editors.getHalvexProcessing()));
    EXPECT_EQ (editors.getHalvexProcessing().getParentComponent(), &popup.getHalvexPage().processingSlot);
}

TEST_F (MainComponentRig, TheProcessorChainOpensFromAChannelOnTheEnginesGroups)
{
    ASSERT_TRUE (openConsoleChannel (48, "CON-CHAIN", 2));
    auto& c = *component;
    auto& popup = c.getChannelConfigPopup();
    ASSERT_TRUE (popup.isVisible());
    auto& page = popup.getHalvexPage();
    ASSERT_EQ (popup.getCurrentPage(), &page);
    auto& chain = c.getChannelEditors().getProcessorChain (page);
    EXPECT_EQ (chain.getParentComponent(), &page.getProcessorSlot());
    EXPECT_FALSE (isShownWithin (c, chain));

    auto& console = *consoles.back();
    waitUntilTheConsoleIsQuiet();

    // The source processing page opens the processor view on a processor.
    page.processorType.set (deesserProcessor);
    deliverPostedMessages();
    EXPECT_TRUE (isShownWithin (c, chain));
    EXPECT_TRUE (isShownWithin (c, *chain.deEssControls));
    EXPECT_EQ (chain.selector->nameLabel.getText(), "DE-ESSER");
    EXPECT_TRUE (console.receivedChanges.empty()) << "opening the chain writes nothing";

    // Its rotaries edit the configured channel through the property engine.
    auto& gain = *chain.deEssControls->gainRotary;
    gain.value.set (4.5f);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return !console.receivedChanges.empty(); }));
    deliverPostedMessages();
    ASSERT_FALSE (console.receivedChanges.empty());
    EXPECT_TRUE (console.receivedChanges.back().contains ("deesserGain")) << console.receivedChanges.back();
}
