// The channel editors in the running main component: opening a channel of the selected
// console shows its source processing page and its page dots in the pop-up's page; the
// Effects tab and the echo button there open the channel effects panel with the channel's
// echo, whose Done closes it again; opening and closing write nothing. The processor chain
// and the effects panel are built when first shown, with what the console holds then.

#include "MainComponentRig.h"

#include "ui/console/channel/ChanConfigModelPages.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "ui/console/channel/ChannelEditorsHost.h"

using testing_support::deliverPostedMessages;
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
    EXPECT_TRUE (takeConsoleChanges().empty()) << "opening an editor writes nothing";

    // Done closes the panel; nothing was written by opening or closing it.
    effects.getDoneButton().triggerClick();
    deliverPostedMessages();
    EXPECT_EQ (page.effectType.get(), noEffect);
    EXPECT_FALSE (isShownWithin (c, effects.getEcho()));
    EXPECT_TRUE (takeConsoleChanges().empty());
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

// ---- the views built when first shown -------------------------------------------------------

// The processor chain and the effects panel are built when their place in the model page is
// first shown, not at the pop-up's opening: each must then show what the console holds, also
// what it changed while the view did not exist yet, and its building sends the console nothing.
namespace late_channel_views
{
struct LateViewCase
{
    const char* name;
    uint16_t productId;
    /** What opens the view: a processor (the chain) or, with `noProcessor`, an effect. */
    ChannelProcessorType processor;
    ChannelFXTypes effect;
    /** What the console changes while the view does not exist yet. */
    const char* nodeType;
    const char* property;
    double value;
    /** What the view shows of it, once built. */
    std::function<juce::String (ChannelEditorsHost&, ChanConfigCompBase&)> shown;
    juce::String expected;
};

void PrintTo (const LateViewCase& c, std::ostream* os)
{
    *os << c.name;
}

juce::String compressorThresholdText (ChannelEditorsHost& editors, ChanConfigCompBase& page)
{
    return editors.getProcessorChain (page).compressorControls->thresholdRotary->valueLabel.getText();
}

/** The shown effect editor's level knob, or what is wrong. */
juce::String effectLevel (ChannelEditorsHost& editors, ChanConfigCompBase& page)
{
    auto& effects = editors.getEffects (page);
    const bool echo = page.effectType.get() == echoEffect;
    juce::Component* echoEditor = &effects.getEcho();
    juce::Component* reverbEditor = &effects.getReverb();
    if (!(echo ? echoEditor : reverbEditor)->isVisible() || (echo ? reverbEditor : echoEditor)->isVisible())
        return "not the chosen effect's editor";
    const auto level = echo ? effects.getEcho().getRotary (EchoEditor::level).getValue() : effects.getReverb().getRotary (ReverbEditor::level).getValue();
    return juce::String (level, 2);
}

const LateViewCase lateViewCases[] = {
    {"HalvexChain", 48, compressorProcessor, noEffect, "CHANNEL", "compressorThreshold", 0.5, compressorThresholdText, "-30.0dB"},
    {"HalvexEcho", 48, noProcessor, echoEffect, "EFFECTS_PARAMETERS", "echoMix", 0.8, effectLevel, "0.80"},
    {"BriskoChain", 79, compressorProcessor, noEffect, "CHANNEL", "compressorThreshold", 0.5, compressorThresholdText, "-30.0dB"},
    {"BriskoReverb", 79, noProcessor, reverbEffect, "EFFECTS_PARAMETERS", "reverbMix", 0.3, effectLevel, "0.30"},
    {"QuelbyChain", 56, compressorProcessor, noEffect, "CHANNEL", "compressorThreshold", 0.5, compressorThresholdText, "-30.0dB"},
};

class LateChannelViews : public MainComponentRig, public ::testing::WithParamInterface<LateViewCase>
{
protected:
    /** Returns the session's node of a type at an index, as the console's link fills it. */
    juce::ValueTree sessionNode (const char* type, int index)
    {
        const auto root = engine->getConsoleRecords().getTree().getRoot();
        for (int i = 0, seen = 0; i < root.getNumChildren(); ++i)
            if (root.getChild (i).hasType (type) && seen++ == index)
                return root.getChild (i);
        return {};
    }
};

TEST_P (LateChannelViews, AreBuiltWhenFirstShownAndShowWhatTheConsoleHolds)
{
    const auto& k = GetParam();
    // Channel 2 is the console's own choice (the shaped state's), so opening it changes nothing.
    constexpr int channel = 2;
    ASSERT_TRUE (openConsoleChannel (k.productId, "CON-LATE", channel));
    deliverPostedMessages();
    auto& c = *component;
    auto& popup = c.getChannelConfigPopup();
    ASSERT_TRUE (popup.isVisible());
    auto* page = popup.getCurrentPage();
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (page->isMainView());
    EXPECT_EQ (page->getProcessorSlot().getContent(), nullptr) << "no processor opened: no chain built";
    EXPECT_EQ (page->getEffectsSlot().getContent(), nullptr) << "no effect opened: no effects panel built";

    // The console changes the channel's value while the view does not exist.
    auto& console = *consoles.back();
    console.findNode ({k.nodeType}, channel).setProperty (k.property, k.value, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return (double)sessionNode (k.nodeType, channel).getProperty (k.property) == k.value; }));
    deliverPostedMessages();
    waitUntilTheConsoleIsQuiet();

    // The source processing page's unit or effect button opens the view.
    if (k.processor != noProcessor)
        page->processorType.set (k.processor);
    else
        page->effectType.set (k.effect);
    deliverPostedMessages();

    auto& place = k.processor != noProcessor ? page->getProcessorSlot() : page->getEffectsSlot();
    auto& otherPlace = k.processor != noProcessor ? page->getEffectsSlot() : page->getProcessorSlot();
    auto* built = place.getContent();
    ASSERT_NE (built, nullptr) << "the view is built when its place is shown";
    EXPECT_EQ (otherPlace.getContent(), nullptr) << "the other view is not shown, so not built";
    auto& editors = c.getChannelEditors();
    if (k.processor != noProcessor)
        EXPECT_EQ (built, &editors.getProcessorChain (*page));
    else
        EXPECT_EQ (built, &editors.getEffects (*page));
    EXPECT_TRUE (isShownWithin (c, *built));
    EXPECT_EQ (k.shown (editors, *page), k.expected);
    EXPECT_TRUE (takeConsoleChanges().empty()) << "building a view writes nothing";

    // Built once: back on the main view and opened again, the same view shows.
    page->onBackClicked();
    deliverPostedMessages();
    if (k.processor != noProcessor)
        page->processorType.set (k.processor);
    else
        page->effectType.set (k.effect);
    deliverPostedMessages();
    EXPECT_EQ (place.getContent(), built);
    EXPECT_TRUE (isShownWithin (c, *built));
}

INSTANTIATE_TEST_SUITE_P (
    ChannelEditors, LateChannelViews, ::testing::ValuesIn (lateViewCases),
    [] (const ::testing::TestParamInfo<LateViewCase>& info)
    { return std::string (info.param.name); });
} // namespace late_channel_views
