// The channel processor chain view and its seven control panels against an emulated
// console, through the property engine and the channel bridge: turned rotaries reach the
// channel's properties and console changes move knob and text; the high-pass filter's
// corner switches for hosted microphones; which controls dim when a processor is off; the
// noise gate's units and range law; the equaliser's gain/Q swap; the exciter curve; the
// view's visibility rules, its graph feeds, its dismiss signal and its clean destruction.

#include "ChainViewRig.h"

#include <cmath>
#include <limits>

// Names stay in this file's own namespace: the tests are compiled in unity batches.
namespace chain_view_tests
{
using testing_support::deliverPostedMessages;

namespace
{
/** Returns the property names the console received, in order. */
std::vector<juce::String> namesIn (const std::vector<Write>& w)
{
    return VoiceEffectRig::namesOf (w);
}

bool contains (const std::vector<juce::String>& names, const juce::String& name)
{
    return std::find (names.begin(), names.end(), name) != names.end();
}
} // namespace

// ---- rotaries and the channel's properties -------------------------------------------------

TEST_F (ChainViewRig, EveryRotaryWritesItsChannelPropertyAndFollowsTheConsole)
{
    // Each processor starts switched on because a rotary of a switched-off processor is disabled,
    // and the loop below asserts that every rotary is enabled before turning it.
    selectConsole (allProcessorsOn (channel));
    auto& v = buildView();

    // One row per rotary. consoleStored is the console's own 0 to 1 value, shownValue the same
    // setting in the knob's unit. The mapping need not be linear: hpfFrequency stored as 0.5 shows
    // 65 Hz, a quarter of the way from 20 to 200. The rotary is fetched through a function, so the
    // table holds no reference to it.
    struct Case
    {
        ChannelProcessorType processor;
        std::function<ParameterRotary&()> rotary;
        const char* id;
        double consoleStored;
        float shownValue;
        const char* shownText;
    };
    const Case cases[] = {
        {highPassProcessor, [&]() -> ParameterRotary&
         { return *v.highPassControls->frequencyRotary; },
         "hpfFrequency", 0.5, 65.0f, "65.0Hz"},
        {highPassProcessor, [&]() -> ParameterRotary&
         { return *v.highPassControls->slopeRotary; },
         "hpfSlope", 1.0, 24.0f, "24dB/Oct"},
        {deesserProcessor, [&]() -> ParameterRotary&
         { return *v.deEssControls->thresholdRotary; },
         "deesserThreshold", 0.5, -30.0f, "-30.0dB"},
        {deesserProcessor, [&]() -> ParameterRotary&
         { return *v.deEssControls->ratioRotary; },
         "deesserRatio", 1.0, 10.0f, "10.0:1"},
        {deesserProcessor, [&]() -> ParameterRotary&
         { return *v.deEssControls->attackRotary; },
         "deesserAttack", 1.0, 10.0f, "10.00ms"},
        {deesserProcessor, [&]() -> ParameterRotary&
         { return *v.deEssControls->releaseRotary; },
         "deesserRelease", 0.0, 50.0f, "50.00ms"},
        {deesserProcessor, [&]() -> ParameterRotary&
         { return *v.deEssControls->gainRotary; },
         "deesserGain", 1.0, 9.0f, "9.0dB"},
        {deesserProcessor, [&]() -> ParameterRotary&
         { return *v.deEssControls->frequencyRotary; },
         "deesserFrequency", 1.0, 8000.0f, "8000.00Hz"},
        {noiseGateProcessor, [&]() -> ParameterRotary&
         { return *v.noiseGateControls->thresholdRotary; },
         "noiseGateThreshold", 0.5, -30.0f, "-30.0dB"},
        {noiseGateProcessor, [&]() -> ParameterRotary&
         { return *v.noiseGateControls->attackRotary; },
         "noiseGateAttack", 1.0, 1000.0f, "1000.00ms"},
        {noiseGateProcessor, [&]() -> ParameterRotary&
         { return *v.noiseGateControls->holdRotary; },
         "noiseGateHold", 1.0, 2000.0f, "2000.00ms"},
        {noiseGateProcessor, [&]() -> ParameterRotary&
         { return *v.noiseGateControls->releaseRotary; },
         "noiseGateRelease", 0.0, 50.0f, "50.00ms"},
        {noiseGateProcessor, [&]() -> ParameterRotary&
         { return *v.noiseGateControls->hysteresisRotary; },
         "noiseGateHysteresis", 0.5, 0.5f, "50%"},
        {compressorProcessor, [&]() -> ParameterRotary&
         { return *v.compressorControls->thresholdRotary; },
         "compressorThreshold", 0.5, -30.0f, "-30.0dB"},
        {compressorProcessor, [&]() -> ParameterRotary&
         { return *v.compressorControls->ratioRotary; },
         "compressorRatio", 1.0, 4.5f, "4.5:1"},
        {compressorProcessor, [&]() -> ParameterRotary&
         { return *v.compressorControls->attackRotary; },
         "compressorAttack", 0.0, 0.1f, "0.10ms"},
        {compressorProcessor, [&]() -> ParameterRotary&
         { return *v.compressorControls->releaseRotary; },
         "compressorRelease", 1.0, 200.0f, "200.00ms"},
        {compressorProcessor, [&]() -> ParameterRotary&
         { return *v.compressorControls->gainRotary; },
         "compressorGain", 1.0, 9.0f, "9.0dB"},
        {equaliserProcessor, [&]() -> ParameterRotary&
         { return *v.eqControls->lowBellRotary; },
         "eqLowShelf", 1.0, 200.0f, "200.0Hz"},
        {equaliserProcessor, [&]() -> ParameterRotary&
         { return *v.eqControls->midBellRotary; },
         "eqMidBell", 0.5, 650.0f, "650.0Hz"},
        {equaliserProcessor, [&]() -> ParameterRotary&
         { return *v.eqControls->highBellRotary; },
         "eqHighBell", 0.0, 2000.0f, "2000.0Hz"},
        {equaliserProcessor, [&]() -> ParameterRotary&
         { return *v.eqControls->midGainRotary; },
         "eqMidGain", 0.75, 6.0f, "6.0dB"},
        {exciterProcessor, [&]() -> ParameterRotary&
         { return *v.exciterControls->exciterTuneRotary; },
         "sonvarShimraTune", 1.0, 5000.0f, "5000.0Hz"},
        {exciterProcessor, [&]() -> ParameterRotary&
         { return *v.exciterControls->harmonicsRotary; },
         "sonvarShimraMix", 0.25, 25.0f, "25.0%"},
        {exciterProcessor, [&]() -> ParameterRotary&
         { return *v.exciterControls->driveRotary; },
         "sonvarGrundelDrive", 0.75, 75.0f, "75.0%"},
        {exciterProcessor, [&]() -> ParameterRotary&
         { return *v.exciterControls->bassTuneRotary; },
         "sonvarGrundelTune", 1.0, 312.0f, "312.0Hz"},
        {panningProcessor, [&]() -> ParameterRotary&
         { return *v.panningControls->panRotary; },
         "channelPan", 0.25, 25.0f, "L: 50%"},
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.id);
        // The panel has to be the selected one before its rotary can be showing. The posted
        // messages are run so that the change has reached the view by the time the asserts look at
        // it.
        processor.set (k.processor);
        deliverPostedMessages();
        auto& r = k.rotary();
        ASSERT_TRUE (r.isShowing());
        ASSERT_TRUE (r.isEnabled());

        // The console holds the middle first, so the knob can move up.
        consoleSetsChannel (k.id, 0.5);
        // Called for its effect, not its result: changes seen up to here must not count as the
        // result of the turn that follows.
        juce::ignoreUnused (receivedChanges());
        const auto before = r.value.get();
        turnUp (r);
        EXPECT_GT (r.value.get(), before) << "the drag turned the knob";
        // The names are read once and kept. The empty check at the end of the loop relies on
        // writes() handing out just what came in since the previous call.
        const auto names = namesIn (writes());
        ASSERT_FALSE (names.empty());
        // Membership is tested instead of equality, since one drag may write the property several
        // times as the knob moves.
        EXPECT_TRUE (contains (names, k.id));

        consoleSetsChannel (k.id, k.consoleStored);
        // The tolerance grows with the value: about 0.8 for 8000 Hz, but 0.00011 for the 0.1 ms
        // attack. The absolute part keeps it above zero for small values, and std::abs keeps it
        // positive for thresholds such as -30 dB.
        EXPECT_NEAR (r.value.get(), k.shownValue, std::abs (k.shownValue) * 1.0e-4f + 1.0e-4f);
        EXPECT_EQ (r.valueLabel.getText(), k.shownText);
        EXPECT_TRUE (writes().empty()) << "showing a console value writes nothing";
    }
}

TEST_F (ChainViewRig, PanIsPercentAndTheCentreRoundTrips)
{
    selectConsole (allProcessorsOn (channel));
    processor.set (panningProcessor);
    auto& v = buildView();
    auto& pan = *v.panningControls->panRotary;

    // The text gives the distance from the centre, with half the travel as 100 %. Stored 0.25 lies
    // 0.25 left of 0.5, which is half of that side, so it reads "L: 50%" although the knob's own
    // value is 25.
    const std::pair<double, const char*> shown[] = {{0.5, "C"}, {0.25, "L: 50%"}, {1.0, "R: 100%"}, {0.0, "L: 100%"}};
    for (const auto& [stored, text] : shown)
    {
        consoleSetsChannel ("channelPan", stored);
        EXPECT_EQ (pan.valueLabel.getText(), text) << stored;
    }

    // The centre read from the console and written back is the centre.
    consoleSetsChannel ("channelPan", 0.5);
    juce::ignoreUnused (receivedChanges());
    // The value first leaves 50 so that returning to it is a real change. Setting 50 on a knob
    // already at 50 would not exercise the way back to the console.
    pan.value.set (60.0f);
    pan.value.set (50.0f);
    deliverPostedMessages();
    // The comparison is exact on purpose: 50 percent must come back as 0.5 with no drift from the
    // conversion, or the text would no longer read "C".
    EXPECT_DOUBLE_EQ (consoleChannel ("channelPan"), 0.5);
    EXPECT_FLOAT_EQ (engine->pan.pan.get(), 50.0f);

    // Turned fully left and right: 0 and 1 on the console.
    pan.setValue (0.0, juce::sendNotificationSync);
    deliverPostedMessages();
    EXPECT_DOUBLE_EQ (consoleChannel ("channelPan"), 0.0);
    pan.setValue (1.0, juce::sendNotificationSync);
    deliverPostedMessages();
    EXPECT_DOUBLE_EQ (consoleChannel ("channelPan"), 1.0);
}

// The same panel holds three rotaries and shows either the single pan or the left and right pair,
// depending on the source. The source is switched there and back, so both directions of the change
// are covered.
TEST_F (ChainViewRig, AStereoPairGetsLeftAndRightAndAMonoSourceOnePan)
{
    selectConsole (allProcessorsOn (channel));
    processor.set (panningProcessor);
    auto& v = buildView();
    auto& p = *v.panningControls;
    EXPECT_TRUE (p.panRotary->isVisible());
    EXPECT_FALSE (p.leftRotary->isVisible());
    // Centred in the panel's 363 px width with whole-number division: (363 - 76) / 2 gives x =
    // 143.
    EXPECT_EQ (p.panRotary->getBounds(), juce::Rectangle<int> ((363 - 76) / 2, 25, 76, 211));

    // A linked pair of combo inputs is a stereo source.
    consoleSetsChannel ("channelInputSource", (int)COMBO5);
    deliverPostedMessages();
    // The visibility and layout checks below mean nothing unless the engine already sees a stereo
    // source, so a failure here ends the test.
    ASSERT_TRUE (engine->stereoSource.get());
    EXPECT_FALSE (p.panRotary->isVisible());
    EXPECT_TRUE (p.leftRotary->isVisible());
    EXPECT_TRUE (p.rightRotary->isVisible());
    EXPECT_EQ (p.leftRotary->getBounds(), juce::Rectangle<int> ((181 - 58) / 2, 25, 58, 211));
    // Each half centres its own rotary. The left half is 181 px wide and gives x = (181 - 58) / 2
    // = 61; the right half takes the remaining 182 px and gives x = 181 + 62 = 243.
    EXPECT_EQ (p.rightRotary->getBounds(), juce::Rectangle<int> (181 + (363 - 181 - 58) / 2, 25, 58, 211));
    EXPECT_TRUE (v.panningGraph->stereo.get());

    consoleSetsChannel ("channelPanL", 0.25);
    EXPECT_EQ (p.leftRotary->valueLabel.getText(), "L: 50%");
    // The graph takes the pan as a 0 to 1 fraction, while the label beside it states the distance
    // from the centre; 0.25 and "L: 50%" are the same position.
    EXPECT_FLOAT_EQ (v.panningGraph->left.get(), 0.25f);

    consoleSetsChannel ("channelInputSource", (int)COMBO2);
    deliverPostedMessages();
    EXPECT_FALSE (engine->stereoSource.get());
    EXPECT_TRUE (p.panRotary->isVisible());
    EXPECT_FALSE (v.panningGraph->stereo.get());
}

// Out-of-range values end at the nearest limit: 1.5 shows as fully right and -3.0 as the lowest
// frequency, 20 Hz. Not-a-number has no nearest limit and shows as the bottom of the range. The
// console's own value must stay untouched, so the test ends by checking that nothing was written.
TEST_F (ChainViewRig, BadConsoleValuesAreShownClampedAndNeverWritten)
{
    selectConsole (allProcessorsOn (channel));
    processor.set (panningProcessor);
    auto& v = buildView();
    juce::ignoreUnused (receivedChanges());

    consoleSetsChannel ("channelPan", 1.5);
    EXPECT_EQ (v.panningControls->panRotary->valueLabel.getText(), "R: 100%");
    consoleSetsChannel ("hpfFrequency", -3.0);
    EXPECT_FLOAT_EQ (v.highPassControls->frequencyRotary->value.get(), 20.0f);
    consoleSets ({"CHANNEL"}, channel, "noiseGateThreshold", std::numeric_limits<double>::quiet_NaN());
    // Not-a-number is unequal even to itself, so its arrival cannot be detected by comparing with
    // the value sent; std::isnan is polled on the console's tree instead.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return std::isnan ((double)getChildOfTypeAt (consoleTree().getRoot(), "CHANNEL", channel).getProperty ("noiseGateThreshold")); }));
    deliverPostedMessages();
    EXPECT_FLOAT_EQ (v.noiseGateControls->thresholdRotary->value.get(), -60.0f);
    // Messages are run once more before the check, because a write that was still queued would
    // otherwise go unnoticed.
    deliverPostedMessages();
    EXPECT_TRUE (writes().empty());
}

TEST_F (ChainViewRig, BuildingTheViewAndReplacingTheRootWriteNothing)
{
    // A console always has a firmware version (a missing property is filled in by its first view).
    selectConsole (allProcessorsOn (channel, [] (juce::ValueTree& state)
                                    { state.getChildWithName ("SYSTEM").setProperty ("systemFirmwareVersion", "1.1.4", nullptr); }));
    // The view is built and then taken through all seven processors inside the watched call, so a
    // panel that writes when it is first shown fails the test as well as one that writes while
    // being built.
    expectNoWrites ([&]
                    {
                        buildView();
                        for (int k = 0; k < 7; ++k)
                        {
                            processor.set ((ChannelProcessorType)k);
                            deliverPostedMessages();
                        } });
}

// ---- high-pass filter ----------------------------------------------------------------------

TEST_F (ChainViewRig, HighPassShowsTheHostedMicrophonesCornerSwitches)
{
    // The three flags are the expected visibility of the frequency and slope rotaries, the single
    // 60 Hz switch and the 75/150 Hz pair. In each row exactly one of them is true.
    struct Case
    {
        bool onUsb2;
        int hosted;
        bool rotaries, single, pair;
    };
    // The second half repeats the same device numbers with the channel on another source: the
    // hosted device then has no say and the rotaries show. 0x1004A has the same low sixteen bits
    // as 74 (0x4A) and gives the same single corner, so the bits above them must not spoil the
    // match.
    const Case cases[] = {
        {true, 74, false, true, false},
        {true, 51, false, false, true},
        {true, 35, true, false, false},
        {true, 0x1004A, false, true, false},
        {false, 74, true, false, false},
        {false, 51, true, false, false},
        {false, 35, true, false, false},
        {false, 0x1004A, true, false, false},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String ("USB 2 ") + (k.onUsb2 ? "yes" : "no") + ", hosted " + juce::String (k.hosted));
        selectConsole ([&] (juce::ValueTree& state)
                       {
                           // Source 9 puts the channel on the USB 2 input and source 2 takes it
                           // off. Both properties are set in the state before the console is
                           // selected, so the panel has to be right from its first layout, without
                           // a later change to prompt it.
                           getChildOfTypeAt (state, "CHANNEL", channel).setProperty ("channelInputSource", k.onUsb2 ? 9 : 2, nullptr);
                           state.getChildWithName ("SYSTEM").setProperty ("usbHostOnUsb2", k.hosted, nullptr); });
        auto& hp = *buildView().highPassControls;
        EXPECT_EQ (hp.frequencyRotary->isVisible(), k.rotaries);
        EXPECT_EQ (hp.slopeRotary->isVisible(), k.rotaries);
        EXPECT_EQ (hp.corner60Button->isVisible(), k.single);
        EXPECT_EQ (hp.corner60Label->isVisible(), k.single);
        // The element type is written out because the list mixes buttons and labels, from which no
        // common pointer type would be deduced.
        for (juce::Component* c : std::initializer_list<juce::Component*>{hp.corner75Button.get(), hp.corner150Button.get(), hp.corner75Label.get(), hp.corner150Label.get()})
            EXPECT_EQ (c->isVisible(), k.pair);

        // A channel index of -1 leaves the controls as they are.
        popupChannel.set (-1);
        EXPECT_EQ (hp.frequencyRotary->isVisible(), k.rotaries);
        // Each row needs a fresh fixture. Tearing down first and setting up afterwards leaves the
        // fixture ready for the framework's own final teardown. References into the old view, such
        // as hp, must not be used past this point.
        TearDown();
        SetUp();
    }
}

TEST_F (ChainViewRig, CornerSwitchesOnlySwitchOnAndTheSingleCornerIsNeverDimmed)
{
    // A microphone with processing of its own: the engine's groups are that channel's.
    const auto shape = [&] (int hosted)
    {
        // hosted is captured by value because the returned function outlives the call to shape,
        // and a reference to the parameter would dangle.
        return [hosted, this] (juce::ValueTree& state)
        {
            getChildOfTypeAt (state, "CHANNEL", channel).setProperty ("channelInputSource", 9, nullptr);
            // The source is set on the channel itself but the filter's switches on the hosted
            // microphone's channel, which is where the engine reads and writes them in this setup.
            auto node = getChildOfTypeAt (state, "CHANNEL", hostedChannel);
            node.setProperty ("hpfOn", false, nullptr);
            node.setProperty ("hpfLowerOn", false, nullptr);
            // The higher corner starts on and the lower one off, so that one switch can show a
            // state taken from the console and the other is free to be clicked on.
            node.setProperty ("hpfHigherOn", true, nullptr);
            state.getChildWithName ("SYSTEM").setProperty ("usbHostOnUsb2", hosted, nullptr);
        };
    };

    selectConsole (shape (51));
    // A pointer and not a reference, because it is pointed at the new panel after the view is
    // rebuilt further down.
    auto* hp = buildView().highPassControls.get();
    juce::ignoreUnused (receivedChanges());

    // Off: the pair is dimmed and disabled.
    EXPECT_FALSE (hp->corner75Button->isEnabled());
    EXPECT_FLOAT_EQ (hp->corner75Button->getAlpha(), 0.4f);
    EXPECT_FLOAT_EQ (hp->corner150Label->getAlpha(), 0.4f);
    consoleSetsChannel ("hpfOn", true, hostedChannel);
    EXPECT_TRUE (hp->corner75Button->isEnabled());
    EXPECT_FLOAT_EQ (hp->corner75Button->getAlpha(), 1.0f);
    EXPECT_TRUE (hp->corner150Button->isSelected()) << "the switches show the console's corners";

    click (*hp->corner75Button);
    // The whole list is compared: switching 75 Hz on writes that one property and does not switch
    // 150 Hz off. Both corners can be on together.
    EXPECT_EQ (namesIn (writes()), std::vector<juce::String>{"hpfLowerOn"});
    EXPECT_TRUE ((bool)consoleValue ({"CHANNEL"}, hostedChannel, "hpfLowerOn"));
    // By now both switches are on, the lower from the click above and the higher from the prepared
    // state, so neither click may reach the console.
    click (*hp->corner75Button);
    click (*hp->corner150Button);
    EXPECT_TRUE (writes().empty()) << "a switch that is on stays on";

    // The single corner: its switch is the filter's own, shown fully while off.
    TearDown();
    SetUp();
    selectConsole (shape (74));
    hp = buildView().highPassControls.get();
    juce::ignoreUnused (receivedChanges());
    ASSERT_TRUE (hp->corner60Button->isVisible());
    // This switch turns on the filter itself. If it were disabled while the filter is off, as the
    // pair is, the click below could not switch the filter on.
    EXPECT_TRUE (hp->corner60Button->isEnabled());
    EXPECT_FLOAT_EQ (hp->corner60Button->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (hp->corner60Label->getAlpha(), 1.0f);
    click (*hp->corner60Button);
    EXPECT_EQ (namesIn (writes()), std::vector<juce::String>{"hpfOn"});
    EXPECT_TRUE ((bool)consoleValue ({"CHANNEL"}, hostedChannel, "hpfOn"));
    click (*hp->corner60Button);
    EXPECT_TRUE (writes().empty());
}

// The graph's corner has three sources: the 75/150 Hz switches, the fixed 60 Hz of the
// single-corner device, and the frequency property when the channel is not on the USB 2 input. The
// test moves through them in that order and checks that a source not in charge has no effect.
TEST_F (ChainViewRig, TheHighPassGraphsCornerFollowsTheHostedMicrophone)
{
    selectConsole ([&] (juce::ValueTree& state)
                   {
                       getChildOfTypeAt (state, "CHANNEL", channel).setProperty ("channelInputSource", 9, nullptr);
                       auto node = getChildOfTypeAt (state, "CHANNEL", hostedChannel);
                       node.setProperty ("hpfOn", true, nullptr);
                       node.setProperty ("hpfLowerOn", true, nullptr);
                       node.setProperty ("hpfHigherOn", false, nullptr);
                       state.getChildWithName ("SYSTEM").setProperty ("usbHostOnUsb2", 51, nullptr); });
    auto& v = buildView();
    auto& corner = v.highPassGraph->frequency;
    EXPECT_FLOAT_EQ (corner.get(), 75.0f);
    consoleSetsChannel ("hpfLowerOn", false, hostedChannel);
    EXPECT_FLOAT_EQ (corner.get(), 75.0f) << "both corners off keeps the last corner";
    consoleSetsChannel ("hpfHigherOn", true, hostedChannel);
    EXPECT_FLOAT_EQ (corner.get(), 150.0f);

    consoleSetsSystem ("usbHostOnUsb2", 74);
    EXPECT_FLOAT_EQ (corner.get(), 60.0f);
    // Set on the engine directly, so the graph is tested against a change that certainly happened
    // on the property it must ignore here.
    engine->hpf.frequency.set (180.0f);
    EXPECT_FLOAT_EQ (corner.get(), 60.0f) << "the frequency does not move the single corner";

    // Off the USB 2 port, the frequency at once.
    consoleSetsChannel ("hpfFrequency", 0.5);
    // The frequency was stored on the channel's own node while the engine still followed the
    // hosted channel. Changing the source moves the engine back to that node, and the waiting 0.5
    // must arrive as 65 Hz without another console change.
    consoleSetsChannel ("channelInputSource", 2);
    deliverPostedMessages();
    EXPECT_FALSE (engine->sourceIsUsb2Main.get());
    EXPECT_FLOAT_EQ (engine->hpf.frequency.get(), 65.0f);
    EXPECT_FLOAT_EQ (corner.get(), 65.0f);
    consoleSetsChannel ("hpfFrequency", 1.0);
    EXPECT_FLOAT_EQ (corner.get(), 200.0f);
}

// ---- dimming -------------------------------------------------------------------------------

TEST_F (ChainViewRig, SwitchedOffProcessorsDimTheirOwnParts)
{
    selectConsole (allProcessorsOn (channel));
    auto& v = buildView();
    // Opacity is kept in 8 bits.
    const auto expectState = [] (juce::Component& c, bool enabled, float alpha)
    {
        EXPECT_EQ (c.isEnabled(), enabled) << c.getTitle();
        // With 8 bits, 0.4 is exact (102 of 255) but 0.5 is not: 127 of 255 is 0.498 and 128 is
        // 0.502. The tolerance accepts either.
        EXPECT_NEAR (c.getAlpha(), alpha, 0.005f) << c.getTitle();
    };

    // The de-esser dims the whole panel.
    consoleSetsChannel ("deesserOn", false);
    // The panel is faded but stays enabled itself, while its rotaries are disabled. A rotary
    // inside keeps its full opacity, because opacities multiply when drawn: 0.4 on both would
    // leave 0.16.
    expectState (*v.deEssControls, true, 0.4f);
    EXPECT_FALSE (v.deEssControls->gainRotary->isEnabled());
    consoleSetsChannel ("deesserOn", true);
    expectState (*v.deEssControls, true, 1.0f);
    expectState (*v.deEssControls->gainRotary, true, 1.0f);

    // The gate and the compressor dim each rotary, not the panel.
    consoleSetsChannel ("noiseGateOn", false);
    // The reverse of the de-esser: here the rotaries carry the 0.4, so the panel has to stay at
    // 1.0 to avoid fading them twice.
    expectState (*v.noiseGateControls, true, 1.0f);
    for (ParameterRotary* r : std::initializer_list<ParameterRotary*>{v.noiseGateControls->thresholdRotary.get(), v.noiseGateControls->rangeRotary.get(), v.noiseGateControls->hysteresisRotary.get()})
        expectState (*r, false, 0.4f);
    consoleSetsChannel ("compressorOn", false);
    expectState (*v.compressorControls, true, 1.0f);
    expectState (*v.compressorControls->ratioRotary, false, 0.4f);
    consoleSetsChannel ("compressorOn", true);
    expectState (*v.compressorControls->ratioRotary, true, 1.0f);

    // Panning: all three, shown or not.
    consoleSetsChannel ("channelPanOn", false);
    // The left and right rotaries are hidden for this source, yet must follow the switch too;
    // otherwise they would look active if the source became stereo while panning is off.
    for (auto* r : {v.panningControls->panRotary.get(), v.panningControls->leftRotary.get(), v.panningControls->rightRotary.get()})
        expectState (*r, false, 0.4f);

    // The equaliser: a band dims with its switch, everything with the whole switch.
    consoleSetsChannel ("eqMidOn", false);
    expectState (*v.eqControls->midBellRotary, false, 0.4f);
    expectState (*v.eqControls->midQRotary, false, 0.4f);
    expectState (*v.eqControls->lowBellRotary, true, 1.0f);
    // The mid band's own switch is still off at this point, which sets up the check after the
    // whole equaliser is switched on again.
    consoleSetsChannel ("eqOn", false);
    expectState (*v.eqControls->lowBellRotary, false, 0.4f);
    expectState (*v.eqControls->highGainRotary, false, 0.4f);
    consoleSetsChannel ("eqOn", true);
    expectState (*v.eqControls->highGainRotary, true, 1.0f);
    // A band is active when both its own switch and the whole switch are on. The high band returns
    // with eqOn, but the mid band stays dimmed because eqMidOn is still false.
    expectState (*v.eqControls->midGainRotary, false, 0.4f);

    // The exciter only disables: the rotaries keep their own dimmed look.
    consoleSetsChannel ("sonvarOn", false);
    expectState (*v.exciterControls->harmonicsRotary, false, 0.5f);
    expectState (*v.exciterControls->driveRotary, false, 0.5f);
}

// ---- noise gate ----------------------------------------------------------------------------

TEST_F (ChainViewRig, NoiseGateHoldIsMillisecondsOnTheKnobAndSecondsInTheRecord)
{
    selectConsole (allProcessorsOn (channel));
    auto& gate = *buildView().noiseGateControls;
    auto& record = engine->processing.noiseGate;

    // The knob's milliseconds are divided by 1000 on the way into the record: 150 becomes 0.15 s.
    // The opposite direction is checked below, where 0.2 s shows as 200.00 ms.
    gate.holdRotary->value.set (150.0f);
    EXPECT_FLOAT_EQ (record.get().hold, 0.15f);
    gate.releaseRotary->value.set (400.0f);
    EXPECT_FLOAT_EQ (record.get().release, 0.4f);

    // The parameters are stored as one record, so a copy is taken, one field changed and the whole
    // set again. Building a new record would reset the other fields.
    auto p = record.get();
    p.hold = 0.2f;
    record.set (p);
    EXPECT_EQ (gate.holdRotary->valueLabel.getText(), "200.00ms");
    EXPECT_FLOAT_EQ (record.get().hold, 0.2f) << "showing the value never sets it back";
}

// In depth mode the knob's value is the attenuation itself: 60 shows as -60.0dB and is recorded as
// -60. In the other mode a value of 40 gives the same text but is recorded as -40. Board type and
// firmware version together choose the mode.
TEST_F (ChainViewRig, TheGateRangeLawFollowsTheBoardAndFirmware)
{
    struct Case
    {
        int board;
        const char* firmware;
        float written;
    };
    // The knob shows 60 dB of attenuation in every case.
    const Case cases[] = {{2, "1.1.4", -60.0f}, {1, "1.1.4", -40.0f}, {2, "1.10.0", -40.0f}, {0, "", -40.0f}};
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.board) + " " + k.firmware);
        selectConsole (allProcessorsOn (channel, [&] (juce::ValueTree& state)
                                        {
                                            state.getChildWithName ("SYSTEM").setProperty ("boardType", k.board, nullptr);
                                            state.getChildWithName ("SYSTEM").setProperty ("systemFirmwareVersion", k.firmware, nullptr); }));
        auto& range = *buildView().noiseGateControls->rangeRotary;
        // The trailing dot in "1.1." matters: "1.1.4" contains it, but "1.10.0" does not, since
        // its second dot comes after "1.10". An empty version never matches.
        EXPECT_EQ (range.depthMode, k.board == 2 && juce::String (k.firmware).contains ("1.1."));
        // The value that shows 60 dB of attenuation in the panel's mode, as a turn sets it.
        range.value.set (range.depthMode ? 60.0f : 40.0f);
        EXPECT_EQ (range.valueLabel.getText(), "-60.0dB");
        EXPECT_FLOAT_EQ (engine->processing.noiseGate.get().range, k.written);
        TearDown();
        SetUp();
    }
}

// The mode is worked out again when the board type changes, using the firmware version held at
// that time. A new version on its own leaves the mode as it was, so the range stays in depth mode
// under 1.2.0 until the board type moves.
TEST_F (ChainViewRig, TheBoardTypeReRunsTheRangeRuleButTheFirmwareAloneDoesNot)
{
    selectConsole (allProcessorsOn (channel, [] (juce::ValueTree& state)
                                    { state.getChildWithName ("SYSTEM").setProperty ("systemFirmwareVersion", "1.1.4", nullptr); }));
    auto& range = *buildView().noiseGateControls->rangeRotary;
    EXPECT_FALSE (range.depthMode);
    consoleSetsSystem ("boardType", 2);
    EXPECT_TRUE (range.depthMode);
    consoleSetsSystem ("systemFirmwareVersion", "1.2.0");
    EXPECT_TRUE (range.depthMode);
    consoleSetsSystem ("boardType", 1);
    EXPECT_FALSE (range.depthMode);
}

// ---- equaliser -----------------------------------------------------------------------------

TEST_F (ChainViewRig, DoubleClickAndHoldSwapGainAndQ)
{
    selectConsole (allProcessorsOn (channel, [] (juce::ValueTree& state)
                                    {
                                        // All three bands start in mode 0, which shows the gain
                                        // rotary; mode 1 shows Q. Without this the first
                                        // visibility checks would depend on the console's stored
                                        // modes.
                                        auto gui = state.getChildWithName ("GUI");
                                        for (const char* id : {"eqParamModeHigh", "eqParamModeMid", "eqParamModeLow"})
                                            gui.setProperty (id, 0, nullptr); }));
    processor.set (equaliserProcessor);
    auto& eq = *buildView().eqControls;
    // The mode array runs from high to low: index 0 is the high band, 1 the mid and 2 the low.
    auto& lowMode = engine->eqModes[2];
    auto& midMode = engine->eqModes[1];
    ASSERT_TRUE (eq.lowGainRotary->isVisible());
    EXPECT_FALSE (eq.lowQRotary->isVisible());
    juce::ignoreUnused (receivedChanges());

    // A click on the view's frame ends any run of clicks, so the next press counts alone.
    const auto clickElsewhere = [&]
    {
        window.sendMouse ({2, 2}, true);
        window.sendMouse ({2, 2}, false);
    };
    // A double-click on LOW GAIN shows LOW Q; one on LOW Q brings LOW GAIN back.
    const auto doubleClick = [&] (juce::Component& c)
    {
        clickElsewhere();
        // The mouse is sent to the window, so the target's centre is converted from its own
        // coordinates into the window's.
        const auto at = window.getLocalPoint (&c, c.getLocalBounds().getCentre());
        for (int i = 0; i < 2; ++i)
        {
            window.sendMouse (at, true);
            window.sendMouse (at, false);
        }
        deliverPostedMessages();
    };
    // The clicks land on the rotary's name label, a nested component, so the panel has to notice
    // double-clicks on its children as well as on itself.
    doubleClick (eq.lowGainRotary->nameLabel);
    EXPECT_EQ ((int)lowMode.get(), 1);
    EXPECT_TRUE (eq.lowQRotary->isVisible());
    EXPECT_FALSE (eq.lowGainRotary->isVisible());
    // One write and no more: the swap stores the mode on the console, and the clicks must not
    // nudge the gain.
    EXPECT_EQ (namesIn (writes()), std::vector<juce::String>{"eqParamModeLow"});
    doubleClick (eq.lowQRotary->nameLabel);
    EXPECT_EQ ((int)lowMode.get(), 0);
    EXPECT_TRUE (eq.lowGainRotary->isVisible());

    // Held still on MID GAIN for a second (the 30 ms ticks stepped here): swapped once.
    const auto press = window.getLocalPoint (eq.midGainRotary.get(), ChainViewRig::knobCentre (*eq.midGainRotary));
    clickElsewhere();
    window.sendMouse (press, true);
    ASSERT_TRUE (eq.isHoldArmed());
    // The callback is called by hand, so the test needs no real second of waiting. At 30 ms a
    // tick, 34 ticks bring the count to 1020 ms, but the tick that passes the second does not swap
    // yet; the one after it does.
    for (int tick = 0; tick < 34; ++tick)
        eq.timerCallback();
    EXPECT_EQ ((int)midMode.get(), 0) << "1020 ms counted is not yet more than a second";
    eq.timerCallback();
    EXPECT_EQ ((int)midMode.get(), 1);
    // The hold is disarmed by the swap although the button is still down. Left armed, it could
    // swap back while the user keeps holding.
    EXPECT_FALSE (eq.isHoldArmed());
    window.sendMouse (press, false);
    deliverPostedMessages();
    EXPECT_TRUE (eq.midQRotary->isVisible());

    // Moved 6 px before the second is up, or released: nothing switches.
    const auto qPress = window.getLocalPoint (eq.midQRotary.get(), ChainViewRig::knobCentre (*eq.midQRotary));
    clickElsewhere();
    window.sendMouse (qPress, true);
    // A second event with the button still down, at another position, is a drag. Moving 6 px is
    // enough to turn the hold into a knob movement and cancel it.
    window.sendMouse (qPress + juce::Point<int> (6, 0), true);
    EXPECT_FALSE (eq.isHoldArmed());
    // 40 ticks stand for 1200 ms, well beyond the second, so a hold that was still armed would
    // have swapped by now.
    for (int tick = 0; tick < 40; ++tick)
        eq.timerCallback();
    window.sendMouse (qPress + juce::Point<int> (6, 0), false);
    EXPECT_EQ ((int)midMode.get(), 1);
    clickElsewhere();
    window.sendMouse (qPress, true);
    window.sendMouse (qPress, false);
    EXPECT_FALSE (eq.isHoldArmed());
    // The count must be back at zero after a release; a remainder would make the next hold swap
    // too early.
    EXPECT_EQ (eq.getHoldElapsed(), 0);
    EXPECT_EQ ((int)midMode.get(), 1);
}

// The mode also changes from the console's side, with no click involved. Mode 0 is gain and 1 is
// Q; a value that is neither, such as 3, must show neither rotary instead of falling back to one
// of them.
TEST_F (ChainViewRig, TheBandModesComeFromTheConsoleAndAnUnknownModeHidesBoth)
{
    selectConsole (allProcessorsOn (channel));
    processor.set (equaliserProcessor);
    auto& eq = *buildView().eqControls;

    // The console's modes are one for all channels.
    consoleSets ({"GUI"}, -1, "eqParamModeHigh", 1);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return (int)engine->eqModes[0].get() == 1; }));
    EXPECT_TRUE (eq.highQRotary->isVisible());
    EXPECT_FALSE (eq.highGainRotary->isVisible());
    consoleSets ({"GUI"}, -1, "eqParamModeHigh", 3);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return (int)engine->eqModes[0].get() == 3; }));
    EXPECT_FALSE (eq.highQRotary->isVisible());
    EXPECT_FALSE (eq.highGainRotary->isVisible());

    consoleSetsChannel ("eqMidQ", 0.06);
    EXPECT_EQ (eq.midQRotary->valueLabel.getText(), "0.7") << "Q has no unit";
}

// ---- exciter -------------------------------------------------------------------------------

TEST (ExciterCurve, ControlPointsFollowDriveHarmonicsAndTunes)
{
    Property_Base<ShimraExciterParams> exciter;
    Property_Base<GrundelParams> bass;
    ExciterGraphNonAudio graph (exciter, bass);
    graph.setSize (234, 237);
    // c is the height of the flat middle, d the rise of an end at full strength and l the distance
    // each bend can travel. Heights count downwards, so a raised end is c - d = 59.
    const float W = 234.0f, c = 118.0f, d = 59.0f, l = 93.0f;

    struct Case
    {
        float drive, bassTune, harmonics, exciterTune;
        float yL, xB, xT, yR;
    };
    // The bends stay clear of each other at their extremes: the left one reaches at most 10 + 93 =
    // 103 and the right one starts no lower than 234 - 10 - 93 = 131, so the flat middle is always
    // at least 28 px wide.
    const Case cases[] = {
        {0.0f, 60.0f, 0.0f, 600.0f, c, 10.0f, W - 10.0f - l, c},       // flat, bends at their innermost
        {100.0f, 60.0f, 0.0f, 600.0f, c - d, 10.0f, W - 10.0f - l, c}, // full drive raises the left end
        {0.0f, 60.0f, 100.0f, 600.0f, c, 10.0f, W - 10.0f - l, c - d}, // full harmonics the right end
        {0.0f, 312.0f, 0.0f, 5000.0f, c, 10.0f + l, W - 10.0f, c},     // the tunes move both bends
        {50.0f, 186.0f, 50.0f, 2800.0f, c - d / 2, 10.0f + l / 2, W - 10.0f - l / 2, c - d / 2},
    };
    for (const auto& k : cases)
    {
        // The fields are filled by position: the switch, then the amount, then the tune. Drive and
        // bass tune belong to one record, harmonics and exciter tune to the other.
        bass.set ({true, k.drive, k.bassTune, 0.0f});
        exciter.set ({true, k.harmonics, k.exciterTune, 0.0f});
        juce::Path::Iterator it (graph.getCurve());
        std::vector<juce::Point<float>> points;
        while (it.next())
        {
            // For a curved segment the first pair is the control point and the second the end
            // point; for the start and for a straight line the first pair is the point itself. One
            // start, two curves and one line therefore give 1 + 4 + 1 = 6 points.
            points.push_back ({it.x1, it.y1});
            if (it.elementType == juce::Path::Iterator::quadraticTo)
                points.push_back ({it.x2, it.y2});
        }
        // An assert, because the loop below indexes six points and would read past the end of a
        // shorter list.
        ASSERT_EQ (points.size(), 6u);
        // The last row traced: 186 is halfway from 60 to 312 and 2800 halfway from 600 to 5000, so
        // xB = 10 + 46.5 = 56.5 and xT = 224 - 46.5 = 177.5. Each control point lies midway
        // between its bend and the edge, at x = 28.25 and 205.75, at the height of the raised end,
        // 88.5.
        const juce::Point<float> expected[] = {{0.0f, k.yL}, {k.xB / 2.0f, k.yL}, {k.xB, c}, {k.xT, c}, {(W - k.xT) / 2.0f + k.xT, k.yR}, {W, k.yR}};
        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_NEAR (points[i].x, expected[i].x, 1.0e-3f) << "point " << i << " drive " << k.drive;
            EXPECT_NEAR (points[i].y, expected[i].y, 1.0e-3f) << "point " << i << " drive " << k.drive;
        }
    }
}

// The graph draws two effects but its label listens to one flag. The bass record starts on while
// the exciter record is left at its defaults, and the label is visible; switching the bass record
// either way afterwards changes nothing.
TEST (ExciterCurve, DeactivatedFollowsTheExciterFlagOnly)
{
    Property_Base<ShimraExciterParams> exciter;
    Property_Base<GrundelParams> bass{GrundelParams{true, 50.0f, 100.0f, 0.0f}};
    ExciterGraphNonAudio graph (exciter, bass);
    EXPECT_TRUE (graph.deactivatedLabel.isVisible());
    EXPECT_EQ (graph.deactivatedLabel.getText(), "Deactivated");
    bass.set ({false, 50.0f, 100.0f, 0.0f});
    EXPECT_TRUE (graph.deactivatedLabel.isVisible());
    exciter.set ({true, 0.0f, 600.0f, 0.0f});
    EXPECT_FALSE (graph.deactivatedLabel.isVisible());
    EXPECT_TRUE (graph.isActive());
    bass.set ({true, 50.0f, 100.0f, 0.0f});
    EXPECT_FALSE (graph.deactivatedLabel.isVisible());
}

// ---- the chain view ------------------------------------------------------------------------

TEST_F (ChainViewRig, VisibilityFollowsTheProcessorAndItsSwitch)
{
    selectConsole (allProcessorsOn (channel));
    auto& v = buildView();
    const char* switches[] = {"hpfOn", "deesserOn", "noiseGateOn", "compressorOn", "eqOn", "sonvarOn", "channelPanOn"};

    // The range goes one step beyond the seven processors at each end. For -1 and 7 no panel or
    // graph may show, and the view's own deactivated label must appear.
    for (int shown = -1; shown < 8; ++shown)
        for (bool on : {true, false})
        {
            SCOPED_TRACE (juce::String ("processor ") + juce::String (shown) + (on ? " on" : " off"));
            // The switches change while the previous selection still stands. In each "off" pass
            // the selected processor is the same as in the "on" pass before it, so the switch
            // alone has to update the view.
            for (const char* id : switches)
                consoleSetsChannel (id, on);
            processor.set ((ChannelProcessorType)shown);
            deliverPostedMessages();

            bool anyGraph = false;
            for (int k = 0; k < 7; ++k)
            {
                EXPECT_EQ (v.getPanel (k).isVisible(), k == shown) << "panel " << k;
                // The exciter's graph stays visible while switched off because it carries a
                // deactivated label of its own, checked at the end of the loop.
                const bool graphShown = k == shown && (on || k == exciterProcessor);
                EXPECT_EQ (v.getGraph (k).isVisible(), graphShown) << "graph " << k;
                anyGraph = anyGraph || graphShown;
            }
            EXPECT_EQ (v.processorPower->isVisible(), shown != equaliserProcessor);
            EXPECT_EQ (v.eqPower->isVisible(), shown == equaliserProcessor);
            // The view's label stands in for a missing graph, so it stays hidden for a
            // switched-off exciter; otherwise two such labels would show at once.
            EXPECT_EQ (v.deactivatedLabel->isVisible(), !anyGraph);
            // The gate's graph may run while it is on screen and at no other time, so hiding it
            // has to stop it as well.
            EXPECT_EQ (v.noiseGateGraph->running.get(), shown == noiseGateProcessor && on);
            if (shown == exciterProcessor)
            {
                EXPECT_EQ (v.exciterGraph->deactivatedLabel.isVisible(), !on);
            }
        }
}

TEST_F (ChainViewRig, TheGraphsTakeTheCurrentValues)
{
    selectConsole (allProcessorsOn (channel));
    processor.set (compressorProcessor);
    auto& v = buildView();

    consoleSetsChannel ("compressorOn", false);
    EXPECT_FALSE (v.compressorGraph->isVisible());
    EXPECT_TRUE (v.deactivatedLabel->isVisible());
    // The threshold changes while the graph is hidden. When the compressor is switched on again
    // the graph must already hold -30 dB and not the value it had when it disappeared.
    consoleSetsChannel ("compressorThreshold", 0.5);
    consoleSetsChannel ("compressorOn", true);
    EXPECT_TRUE (v.compressorGraph->isVisible());
    EXPECT_FLOAT_EQ (v.compressorGraph->threshold.get(), -30.0f);
    EXPECT_FLOAT_EQ (v.compressorGraph->ratio.get(), engine->processing.compressor.get().ratio);
    EXPECT_FALSE (v.compressorGraph->showLevel);

    // The compressor is still the selected processor here, so the other graphs have to keep
    // receiving values while they are not shown.
    consoleSetsChannel ("noiseGateHysteresis", 0.5);
    EXPECT_FLOAT_EQ (v.noiseGateGraph->hysteresis.get(), 0.5f);
    consoleSetsChannel ("eqMidBell", 0.5);
    EXPECT_FLOAT_EQ (v.eqGraph->midFrequency.get(), 650.0f);

    // Pan percent reaches the graph as a fraction; beyond 100 it does not.
    consoleSetsChannel ("channelPan", 0.25);
    EXPECT_FLOAT_EQ (v.panningGraph->pan.get(), 0.25f);
    // 150 percent would be 1.5, outside the graph's 0 to 1. It is dropped and the last good
    // position kept, unlike a console value beyond the range, which the knob shows at its limit.
    engine->pan.pan.set (150.0f);
    EXPECT_FLOAT_EQ (v.panningGraph->pan.get(), 0.25f);
    // Every ordered comparison with not-a-number is false, so a range check written as "reject if
    // below 0 or above 100" would let it through. It has to be written as "accept if within".
    engine->pan.pan.set (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (v.panningGraph->pan.get(), 0.25f);
    // The upper limit itself is valid, and good values are taken again after rejected ones.
    engine->pan.pan.set (100.0f);
    EXPECT_FLOAT_EQ (v.panningGraph->pan.get(), 1.0f);
}

TEST_F (ChainViewRig, APressAnywhereFiresTheDismissSignalOnce)
{
    selectConsole (allProcessorsOn (channel));
    processor.set (deesserProcessor);
    auto& v = buildView();

    // Returns how many times the signal fired for one press and release. The counter is reset on
    // each call, and the messages are run first so that a late second signal is counted too.
    const auto pressOn = [&] (juce::Component& c)
    {
        dismissCount = 0;
        const auto at = window.getLocalPoint (&c, c.getLocalBounds().getCentre());
        window.sendMouse (at, true);
        window.sendMouse (at, false);
        deliverPostedMessages();
        return dismissCount;
    };
    // The label sits several levels deep, and the press must be reported once in total, not once
    // for each parent it passes through.
    EXPECT_EQ (pressOn (v.deEssControls->ratioRotary->nameLabel), 1) << "a nested rotary label";
    EXPECT_EQ (pressOn (*v.deEssControls), 1);
    EXPECT_EQ (pressOn (*v.deesserGraph), 1);
    EXPECT_EQ (pressOn (v.selector->nameLabel), 1);
    EXPECT_EQ (pressOn (*v.processorPower), 1);
    EXPECT_EQ (pressOn (v), 1);
}

// Counts the listeners on the properties before the view exists and after it is gone. A connection
// left behind would call into a deleted view the next time its property changed. A property newly
// used by the view has to be added to the count to be covered.
TEST_F (ChainViewRig, DestructionLeavesNoConnectionOnTheEnginesProperties)
{
    selectConsole (allProcessorsOn (channel));
    auto& e = *engine;
    const auto count = [&]
    {
        size_t n = 0;
        // The lists are split by property type, because a loop over a braced list needs all its
        // pointers to have one type.
        for (auto* p : {&e.hpf.on, &e.hpf.lowerOn, &e.hpf.higherOn, &e.deesser.on, &e.eq.on, &e.eq.lowOn, &e.eq.midOn, &e.eq.highOn, &e.pan.on, &e.sourceIsUsb2Main, &e.stereoSource})
            n += p->changed.num_slots();
        for (auto* p : {&e.hpf.frequency, &e.hpf.slope, &e.deesser.threshold, &e.deesser.frequency, &e.eq.lowFrequency, &e.eq.midGain, &e.eq.highQ, &e.pan.pan, &e.pan.left, &e.pan.right})
            n += p->changed.num_slots();
        n += e.hostedDeviceType.changed.num_slots() + popupChannel.changed.num_slots() + processor.changed.num_slots();
        n += e.processing.compressor.changed.num_slots() + e.processing.noiseGate.changed.num_slots();
        n += e.processing.exciter.changed.num_slots() + e.processing.bassEnhancer.changed.num_slots();
        for (auto& m : e.eqModes)
            n += m.changed.num_slots();
        return n;
    };
    // Taken after the console is selected, so connections that belong to the engine itself are
    // part of the baseline.
    const auto before = count();
    buildView();
    // Every processor is selected once, so that connections made when a panel or graph is first
    // shown are included as well.
    for (int k = 0; k < 7; ++k)
        processor.set ((ChannelProcessorType)k);
    // Without this check the final comparison would also pass for a view that had never connected
    // to anything.
    EXPECT_GT (count(), before);
    // Removing the children detaches the view from the window without deleting it; the reset on
    // the next line destroys it.
    window.removeAllChildren();
    view.reset();
    EXPECT_EQ (count(), before);
}
} // namespace chain_view_tests
