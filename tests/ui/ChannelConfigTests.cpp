// The channel configuration pop-up and its three model pages on an emulated console through
// the session's tree: the content per model, the pop-up's geometry and interface flag, the
// channel the pages follow and write, stepping, the source icon, the colour selector and
// the views with their enabled editors.

#include "ConsoleContainerRig.h"

#include "ui/common/AppColours.h"
#include "ui/console/channel/ChanColourSelector.h"
#include "ui/console/channel/ChanConfigModelPages.h"
#include "ui/console/channel/ChanConfigPopup.h"

using namespace console_container_tests;

namespace
{
// Fixture that adds the pop-up to the console rig. The property and signals it declares are handed
// to the pop-up when it is built and stay shared with it: setting hostedDeviceType later, as
// ViewsAndEnabledEditors does, still reaches the page. popup is null until buildPopup has run, so
// the helpers that use it need startWith or buildPopup first.
struct ChannelConfig : ConsoleContainerRig
{
    Property_Base<int> hostedDeviceType{65535};
    sigslot::signal<> advancedOff, deletePreset, savePreset;
    std::unique_ptr<ChanConfigPopup> popup;

    void TearDown() override
    {
        // The pop-up goes first because it was built on the base rig's tree, HID object and
        // properties. Tests that loop over cases call this themselves; the later call by the
        // framework then resets an empty pointer, which does nothing.
        popup.reset();
        ConsoleContainerRig::TearDown();
    }

    /** Starts a console of the product with sources on channels, selects it and builds the pop-up. */
    void startWith (uint16_t productId, ChannelSources sources, std::function<void (juce::ValueTree&)> extra = {})
    {
        // The order matters: the pop-up exists before the device is selected, so it takes its page
        // from the change of selectedDevice. SelectingTheConsoleWritesNothing runs the same steps
        // apart to watch the selection alone.
        startConsoleWith (productId, consoleWith (std::move (sources), std::move (extra)));
        buildPopup();
        selectedDevice.set (consoleKey);
    }

    void buildPopup()
    {
        popup = std::make_unique<ChanConfigPopup> (consoleTree(), *hid, selectedDevice, interfaceEnabled, hostedDeviceType, advancedOff,
                                                   deletePreset, savePreset);
        // The expected page bounds depend on this size: a 780 x 421 page centred in 889 x 649
        // starts at x = (889 - 780) / 2 = 54, rounded down, and y = (649 - 421) / 2 = 114.
        popup->setSize (889, 649);
    }

    ChanConfigHalvexBriskoShared& mixingPage()
    {
        // Serves products 48 and 79, whose pages share this base. The result belongs to the pop-up
        // built last, so a test must fetch it again after each startWith.
        auto* page = dynamic_cast<ChanConfigHalvexBriskoShared*> (popup->getCurrentPage());
        EXPECT_NE (page, nullptr);
        return *page;
    }

    /** Opens the pop-up on a channel as the main component does. */
    void open (int channel)
    {
        // The channel is set before the pop-up is shown, so the page is asked to follow it while
        // still hidden. A channel that differs from the console's also causes a write of
        // systemChannelSelected.
        popup->selectedChannel.set (channel);
        popup->showRequest (true);
    }

    /** Returns the console's writes of the selected channel since the last look. */
    std::vector<juce::String> channelWrites()
    {
        std::vector<juce::String> writes;
        // Changes arrive as text such as "SYSTEM[0].systemChannelSelected=2". Everything else is
        // dropped, so an empty result proves only that the channel was not written; expectNoWrites
        // is the wider check.
        for (const auto& change : receivedChanges())
            if (change.contains ("systemChannelSelected"))
                writes.push_back (change);
        return writes;
    }
};
} // namespace

TEST_F (ChannelConfig, ThePopupCentresThePageOfTheSelectedModel)
{
    startWith (48, {{0, 0}});
    auto* halvex = &popup->getHalvexPage();
    auto* brisko = &popup->getBriskoPage();
    EXPECT_EQ (popup->getCurrentPage(), halvex);
    EXPECT_EQ (halvex->getBounds(), juce::Rectangle<int> (54, 114, 780, 421));
    // isVisible() reads the page's own flag and not whether it is on screen, so it can be checked
    // before the pop-up is opened.
    EXPECT_TRUE (halvex->isVisible());
    EXPECT_FALSE (brisko->isVisible());

    // Another model swaps the content, the pages stay the same objects; a device that is no
    // console keeps the content.
    const auto briskoKey = plugBare (79, "B-2", 0x0100);
    selectedDevice.set (briskoKey);
    EXPECT_EQ (popup->getCurrentPage(), brisko);
    EXPECT_EQ (&popup->getHalvexPage(), halvex);
    EXPECT_EQ (brisko->getBounds(), juce::Rectangle<int> (54, 114, 780, 421));

    // Opened here so that the next two selections can be told apart: the microphone leaves the
    // pop-up open, the unknown device closes it.
    open (0);
    const auto micKey = plugBare (21, "MIC-1", 0x0100);
    selectedDevice.set (micKey);
    EXPECT_EQ (popup->getCurrentPage(), brisko);
    EXPECT_TRUE (popup->isVisible());

    // A device without a HID record closes the pop-up.
    selectedDevice.set ({424242, 1});
    EXPECT_FALSE (popup->isVisible());
    // Closing does not clear the content; the last console's page stays current.
    EXPECT_EQ (popup->getCurrentPage(), brisko);
}

TEST_F (ChannelConfig, ThePopupHoldsTheInterfaceAndOnlyItsRequestClosesIt)
{
    startWith (48, {{0, 0}});
    open (0);
    EXPECT_TRUE (popup->isVisible());
    EXPECT_FALSE (interfaceEnabled.get());
    // A repeated request to show must leave the interface disabled; a flag that toggled would be
    // enabled again here.
    popup->showRequest (true);
    EXPECT_FALSE (interfaceEnabled.get());

    // Returning true marks the key as consumed, so JUCE does not offer Escape to parent
    // components. Neither this nor closeButtonPressed() may hide the pop-up.
    EXPECT_TRUE (static_cast<juce::Component&> (*popup).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    popup->closeButtonPressed();
    EXPECT_TRUE (popup->isVisible());

    popup->showRequest (false);
    EXPECT_FALSE (popup->isVisible());
    // The interface is handed back by the same request that hides the pop-up.
    EXPECT_TRUE (interfaceEnabled.get());
}

TEST_F (ChannelConfig, OpeningAChannelWritesItOnceAndFollowingTheConsoleWritesNothing)
{
    startWith (48, {{0, 0}, {2, 2}, {7, 7}});
    // Drops what start-up and selection caused, so the exact comparison below counts the writes of
    // open() alone; a second write of the same channel would fail it.
    forgetReceivedChanges();
    open (2);
    EXPECT_EQ (channelWrites(), std::vector<juce::String>{"SYSTEM[0].systemChannelSelected=2"});

    // The console is the source of this change, so sending the channel back would be an echo. The
    // property still has to move to 7.
    expectNoWrites ([this]
                    { consoleSets ({"SYSTEM"}, -1, "systemChannelSelected", 7); });
    EXPECT_EQ (popup->selectedChannel.get(), 7);
    EXPECT_EQ (mixingPage().getCurrentChannel() != nullptr, true);

    // Out-of-range channels from the console are followed without a write or a new binding.
    for (const int bad : {9, 42, -7})
    {
        SCOPED_TRACE (bad);
        expectNoWrites ([&]
                        { consoleSets ({"SYSTEM"}, -1, "systemChannelSelected", bad); });
        EXPECT_EQ (popup->selectedChannel.get(), bad);
    }
}

TEST_F (ChannelConfig, SelectingTheConsoleWritesNothing)
{
    // startWith is not used because it selects the console itself, before expectNoWrites could
    // watch.
    startConsoleWith (48, consoleWith ({{0, 0}}));
    buildPopup();
    expectNoWrites ([this]
                    { selectedDevice.set (consoleKey); });
    expectNoWrites ([this]
                    { selectedDevice.set ({consoleKey.id, 77}); }); // an unknown class: no page acts
}

TEST_F (ChannelConfig, ClosingKeepsTheChannelOnlyOnBoardTypeTwo)
{
    // On board type 2 closing leaves channel 3 selected and sends nothing. On 0 and 1 it sets the
    // channel to -1 and writes that to the console once.
    for (const int board : {2, 0, 1})
    {
        SCOPED_TRACE (board);
        startWith (48, {{0, 0}, {3, 3}}, [board] (juce::ValueTree& state)
                   { state.getChildWithName ("SYSTEM").setProperty ("boardType", board, nullptr); });
        open (3);
        // open(3) may itself write the channel, so that is forgotten before the close is measured.
        forgetReceivedChanges();
        popup->getHalvexPage().getCloseButton().triggerClick();
        // triggerClick() posts the click instead of running it, so the result shows only after the
        // messages are delivered.
        testing_support::deliverPostedMessages();
        EXPECT_FALSE (popup->isVisible());
        EXPECT_EQ (popup->selectedChannel.get(), board == 2 ? 3 : -1);
        EXPECT_EQ (channelWrites(), board == 2 ? std::vector<juce::String>{} : std::vector<juce::String>{"SYSTEM[0].systemChannelSelected=-1"});
        // Each case needs a console started from its own state, so the rig is taken down and set
        // up again by hand inside the one test.
        TearDown();
        SetUp();
    }
}

TEST_F (ChannelConfig, PreviousAndNextStepToChannelsWithASource)
{
    struct Step
    {
        bool next;
        int expected;
    };
    struct Case
    {
        uint16_t productId;
        ChannelSources sources;
        int start;
        std::vector<Step> steps;
    };
    // Pairs of channel and source that fill channels 0 to 8, so a channel that is skipped here is
    // skipped for a reason other than a missing source.
    const ChannelSources everywhere{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 7}, {5, 8}, {6, 9}, {7, 10}, {8, 11}};
    // In the first case next goes from 2 to 7, wraps to 0, and previous wraps back to 7. On
    // product 79 next goes from 3 to 6, passing 4 and 5 although both have a source, and previous
    // returns to 3. The last case starts at -1, no channel, and next still finds 5.
    const Case cases[] = {
        {48, {{0, 0}, {2, 2}, {7, 7}}, 2, {{true, 7}, {true, 0}, {false, 7}}},
        {79, everywhere, 3, {{true, 6}, {false, 3}, {false, 2}}},
        {48, {}, 4, {{true, 4}, {false, 4}}}, // no source anywhere: the search ends, the channel stays
        {48, {{5, 5}}, -1, {{true, 5}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        startWith (c.productId, c.sources);
        auto& page = mixingPage();
        open (c.start);
        // Leaves the main view, so the first step also proves that stepping closes an open editor.
        page.effectType.set (echoEffect);
        for (const auto& step : c.steps)
        {
            (step.next ? page.getNextButton() : page.getPreviousButton()).triggerClick();
            testing_support::deliverPostedMessages();
            EXPECT_EQ (popup->selectedChannel.get(), step.expected);
            EXPECT_TRUE (page.isMainView());
        }
        TearDown();
        SetUp();
    }
}

TEST_F (ChannelConfig, TheSourceIconFollowsSourceAndModel)
{
    struct Case
    {
        uint16_t productId;
        int source;
        bool icon, badge;
        juce::Rectangle<int> iconArea;
    };
    // All areas derive from whole: reduced by 7 on each side it gives (355, 9, 71, 46), by 12 it
    // gives (360, 14, 61, 36). Reduced by 5 it is 75 wide; less a gap of 10, the remaining 65
    // split into 32 for the badge and 33 for the icon.
    const juce::Rectangle<int> split (395, 7, 33, 50), by7 (355, 9, 71, 46), by12 (360, 14, 61, 36), whole (348, 2, 85, 60);
    // The model counts as well as the source: source 5 has icon and badge on 48 but nothing on 79.
    // Without an icon the area is the whole rectangle.
    const Case cases[] = {{48, 5, true, true, split}, {48, 7, true, false, by7}, {48, 13, true, false, by12}, {48, -1, false, false, whole}, {79, 5, false, false, whole}, {79, 2, true, false, by7}, {79, 4, true, true, split}, {79, 3, false, false, whole}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.productId) + " source " + juce::String (c.source));
        // A source of -1 stands for none: the channel is left out of the list.
        startWith (c.productId, c.source >= 0 ? ChannelSources{{1, c.source}} : ChannelSources{});
        open (1);
        auto& page = mixingPage();
        EXPECT_EQ (page.getSourceIcon() != nullptr, c.icon);
        EXPECT_EQ (page.getSourceBadge() != nullptr, c.badge);
        EXPECT_EQ (page.getIconArea(), c.iconArea);
        if (c.badge)
        {
            EXPECT_EQ (page.getBadgeArea(), juce::Rectangle<int> (353, 7, 32, 50));
        }
        TearDown();
        SetUp();
    }
}

TEST_F (ChannelConfig, TheIconFollowsTheConsolesSourceChange)
{
    startWith (48, {{1, 7}});
    open (1);
    auto& page = mixingPage();
    EXPECT_EQ (page.getSourceBadge(), nullptr);
    int sourceSignals = 0;
    watches.emplace_back (page.channelSourceChanged.connect ([&] (int channel)
                                                             {
        EXPECT_EQ (channel, 1);
        ++sourceSignals; }));
    // Source 7 has no badge on this model and source 2 has one, so the badge shows that the page
    // followed.
    expectNoWrites ([this]
                    { consoleSets ({"CHANNEL"}, 1, "channelInputSource", 2); });
    EXPECT_NE (page.getSourceBadge(), nullptr);
    // At least one signal is required; the number of repeats is left open, so listeners must cope
    // with more than one.
    EXPECT_GE (sourceSignals, 1);
}

TEST_F (ChannelConfig, ColourListsAndThumbFollowTheSource)
{
    struct Case
    {
        int source;
        juce::uint32 colour;
        int entries;
        juce::uint32 first;
        int thumb;
    };
    // The thumb is an index into the source's own list: 0xffdd1919 is entry 0 for source 7 but
    // entry 1 for source 0. In the last case the swatch keeps 0xff123456 while the thumb falls
    // back to 0.
    const Case cases[] = {{1, 0xff59dd20, 13, 0xff59dd20, 0},
                          {7, 0xffdd1919, 12, 0xffdd1919, 0},
                          {0, 0xffdd1919, 13, 0xffd43580, 1},
                          {7, 0xff123456, 12, 0xffdd1919, 0}}; // a colour outside the list: index 0
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        // startWith has no parameter for source colours, so its steps are repeated here with a
        // shaped state.
        startConsoleWith (48, shapeWith ({{1, c.source}}, {{c.source, c.colour}}, addStatusNodes));
        buildPopup();
        selectedDevice.set (consoleKey);
        open (1);
        auto& page = popup->getHalvexPage();
        auto& selector = page.getColourSelector();
        EXPECT_EQ (selector.getColours().getNumColours(), c.entries);
        EXPECT_EQ (selector.getColours().getColours().front().getARGB(), c.first);
        EXPECT_EQ (page.getColourButton().getSwatchColour().getARGB(), c.colour);

        page.getColourButton().triggerClick();
        testing_support::deliverPostedMessages();
        EXPECT_TRUE (selector.isVisible());
        // Read after the button has opened the selector. A second click on the same button hides
        // it again.
        EXPECT_EQ ((int)selector.getSlider().getValue(), c.thumb);
        page.getColourButton().triggerClick();
        testing_support::deliverPostedMessages();
        EXPECT_FALSE (selector.isVisible());
        TearDown();
        SetUp();
    }
}

TEST_F (ChannelConfig, AUserColourMoveWritesOnceAndRecoloursOnce)
{
    startWith (48, {{1, 1}});
    open (1);
    auto& page = popup->getHalvexPage();
    int colourSignals = 0;
    watches.emplace_back (page.channelColourChanged.connect ([&] (juce::Colour)
                                                             { ++colourSignals; }));
    // The page may have been recoloured while opening, so the test compares against this count and
    // not against zero.
    const int recoloursBefore = page.getRecolourCount();
    forgetReceivedChanges();

    // The synchronous notification runs the slider's listeners at once, as a user's move would.
    page.getColourSelector().getSlider().setValue (3.0, juce::sendNotificationSync);
    testing_support::deliverPostedMessages();
    const auto expected = page.getColourSelector().getColours().getColours()[3];
    std::vector<juce::String> colourWrites;
    for (const auto& change : receivedChanges())
        if (change.contains ("inputColour"))
            colourWrites.push_back (change);
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ (colourWrites.size(), 1u);
    // The colour is stored on the INPUTSOURCE node of the channel's source, not on the CHANNEL
    // node.
    EXPECT_TRUE (colourWrites[0].startsWith ("INPUTSOURCE[1].inputColour="));
    EXPECT_EQ (colourSignals, 1);
    EXPECT_EQ (page.getRecolourCount(), recoloursBefore + 1);
    EXPECT_EQ (page.getColourButton().getSwatchColour(), expected);

    // The colour it already has writes nothing; neither does placing the thumb.
    expectNoWrites ([&]
                    {
        // The slider already stands at 3, so JUCE sends no change. setColour() below does move the
        // thumb, but must not count as a user's choice.
        page.getColourSelector().getSlider().setValue (3.0, juce::sendNotificationSync);
        page.getColourSelector().setColour (sourceColourTable()[9]); });
    EXPECT_EQ (colourSignals, 1);
}

TEST_F (ChannelConfig, AChannelWithoutASourceIsNeverColoured)
{
    startWith (48, {{0, 0}});
    open (3); // no source on channel 3
    auto& page = popup->getHalvexPage();
    EXPECT_EQ (page.getColourButton().getSwatchColour(), AppColours::get (2));
    // With no source there is no INPUTSOURCE node to take the colour, so even a real move of the
    // slider sends nothing.
    expectNoWrites ([&]
                    { page.getColourSelector().getSlider().setValue (5.0, juce::sendNotificationSync); });
}

TEST_F (ChannelConfig, ViewsAndEnabledEditors)
{
    startWith (48, {{0, 0}, {1, 11}, {2, 9}, {3, 7}});
    open (0);
    auto& page = popup->getHalvexPage();
    EXPECT_TRUE (page.isMainView());
    EXPECT_TRUE (page.getCloseButton().isVisible());
    EXPECT_FALSE (page.getBackButton().isVisible());
    EXPECT_TRUE (page.sourceSetupSlot.isVisible());

    // An open editor swaps the close button for the back button; the way out then leads through
    // the main view.
    page.effectType.set (reverbEffect);
    EXPECT_TRUE (page.getEffectsSlot().isVisible());
    EXPECT_FALSE (page.getCloseButton().isVisible());
    EXPECT_TRUE (page.getBackButton().isVisible());
    page.processorType.set (compressorProcessor);
    // Effect and processor exclude each other: choosing a processor resets the effect, so one slot
    // shows at a time.
    EXPECT_EQ (page.effectType.get(), noEffect);
    EXPECT_TRUE (page.getProcessorSlot().isVisible());
    EXPECT_FALSE (page.getEffectsSlot().isVisible());
    page.getBackButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (page.isMainView());
    EXPECT_TRUE (page.processingSlot.isVisible());

    // An inactive page does not follow its own properties.
    auto& brisko = popup->getBriskoPage();
    brisko.effectType.set (echoEffect);
    brisko.processorType.set (equaliserProcessor);
    // On the active page the processor would have cleared the effect; here echo remains, which
    // shows that the page did not react.
    EXPECT_EQ (brisko.effectType.get(), echoEffect);

    struct Case
    {
        int channel;
        bool bypass, advanced;
        bool effects, processor;
    };
    // Bypass disables both editors. Without advanced processing channel 0 keeps its effects but
    // loses the processor. The source decides too: channel 1 with source 11 gets neither, and
    // channel 3 with source 7 gets the processor but no effects.
    const Case cases[] = {{0, false, true, true, true}, {0, true, true, false, false}, {0, false, false, true, false}, {1, false, true, false, false}, {3, false, true, false, true}, {3, true, true, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.channel);
        // The flags reach the session before the channel is selected. Where neighbouring cases
        // share a channel, the page must instead update while it is already showing it.
        consoleSetsAndArrives ({"CHANNEL"}, c.channel, "channelBypassProcessing", c.bypass);
        consoleSetsAndArrives ({"CHANNEL"}, c.channel, "channelAdvancedProcessing", c.advanced);
        popup->selectedChannel.set (c.channel);
        EXPECT_EQ (page.getEffectsSlot().isEnabled(), c.effects);
        EXPECT_EQ (page.getProcessorSlot().isEnabled(), c.processor);
        EXPECT_NEAR (page.getEffectsSlot().getAlpha(), c.effects ? 1.0f : 0.4f, 0.01f);
        EXPECT_NEAR (page.getProcessorSlot().getAlpha(), c.processor ? 1.0f : 0.4f, 0.01f);
    }

    // A hosted microphone with its own processing on USB 2: the processor editor whatever the flags.
    consoleSetsAndArrives ({"CHANNEL"}, 2, "channelBypassProcessing", true);
    popup->selectedChannel.set (2);
    // An editor has to be open before the device type changes; otherwise the return to the main
    // view at the end would prove nothing.
    page.processorType.set (highPassProcessor);
    hostedDeviceType.set (53);
    EXPECT_FALSE (page.getEffectsSlot().isEnabled());
    EXPECT_TRUE (page.getProcessorSlot().isEnabled());
    testing_support::deliverPostedMessages(); // the posted back click
    EXPECT_TRUE (page.isMainView());
}

TEST_F (ChannelConfig, StreamingPageEnablesItsProcessorByAdvanced)
{
    startWith (56, {{0, 0}});
    open (0);
    auto& page = popup->getQuelbyPage();
    EXPECT_EQ (popup->getCurrentPage(), &page);
    EXPECT_FALSE (page.getColourButton().isVisible());
    EXPECT_FALSE (page.getNextButton().isVisible());

    page.processorType.set (noiseGateProcessor);
    EXPECT_TRUE (page.getProcessorSlot().isVisible());
    EXPECT_TRUE (page.getBackButton().isVisible());
    EXPECT_FALSE (page.sourceSetupSlot.isVisible());
    // On this page the processor slot follows the advanced flag, and is dimmed to 0.4 when
    // disabled.
    consoleSetsAndArrives ({"CHANNEL"}, 0, "channelAdvancedProcessing", true);
    EXPECT_TRUE (page.getProcessorSlot().isEnabled());
    consoleSetsAndArrives ({"CHANNEL"}, 0, "channelAdvancedProcessing", false);
    EXPECT_FALSE (page.getProcessorSlot().isEnabled());
    EXPECT_NEAR (page.getProcessorSlot().getAlpha(), 0.4f, 0.01f);
    // Setting an effect on this page leaves its effects slot hidden, unlike on the mixing pages.
    page.effectType.set (echoEffect);
    EXPECT_FALSE (page.getEffectsSlot().isVisible());
}

TEST_F (ChannelConfig, TheOverwriteDialogRunsTheGivenActions)
{
    startWith (48, {{0, 0}});
    open (0);
    auto& page = popup->getHalvexPage();
    int overwrites = 0, cancels = 0;
    // The first action runs on overwriting and the second on cancelling; button 1 of the dialog
    // triggers the first, and the dialog then hides itself.
    page.overwriteRequest ({[&]
                            { ++overwrites; },
                            [&]
                            { ++cancels; }});
    EXPECT_TRUE (page.getOverwriteDialog().isVisible());
    page.getOverwriteDialog().content->getButton (1).triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (overwrites, 1);
    EXPECT_FALSE (page.getOverwriteDialog().isVisible());

    popup->getBriskoPage().overwriteRequest ({[&]
                                              { ++overwrites; },
                                              [&]
                                              { ++cancels; }});
    // The Brisko page is not the current one, so its request opens no dialog.
    EXPECT_FALSE (popup->getBriskoPage().getOverwriteDialog().isVisible());
}
