// The channel processor chain's selector and power switches: names and wrapping, the arrows
// hidden for a channel on the USB 2 port with a hosted device of its own processing, the
// lamp of each processor (the exciter and bass enhancer together), and the equaliser's
// switches, inert unless the equaliser is shown. The page dots of the channel pop-up: where
// they sit and which one takes the source's colour.

#include "VoiceEffectRig.h"

#include "sync/TdSyncInputSource.h"
#include "ui/console/processors/PageDots.h"
#include "ui/console/processors/ProcessorSelector.h"

// Names stay in this file's own namespace: the tests are compiled in unity batches.
namespace processor_selector_tests
{
using namespace voice_effect_tests;
using testing_support::deliverPostedMessages;
using PT = ChannelProcessorType;

namespace
{
// Fixture holding the two inputs a selector watches: the chosen processor, and the channel index,
// where -1 stands for no channel yet.
struct ProcessorSelectorRig : VoiceEffectRig
{
    Property_Base<PT> selected{highPassProcessor};
    Property_Base<int> channelIndex{-1};

    void startShaped()
    {
        // A failed ASSERT_TRUE returns from this helper only; the calling test carries on with its
        // next line.
        const auto key = plugConsole (48, DeviceClass::halvex);
        ASSERT_TRUE (switchOn (key));
    }

    // Changes a SYSTEM property on the console and returns once the tree given to the selectors
    // holds it. Messages still queued are then delivered, so that reactions posted by listeners
    // have run before the caller checks anything.
    void consoleSetsSystem (const juce::Identifier& id, const juce::var& value)
    {
        consoleSets ({"SYSTEM"}, -1, id, value);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return consoleTree().getRoot().getChildWithName ("SYSTEM").getProperty (id) == value; }));
        deliverPostedMessages();
    }
};

/** The channel's processing groups, as the property engine holds them. */
struct Groups
{
    // One group holds the noise gate, compressor, exciter and bass enhancer, each with its own
    // enabled flag; the other groups have a single property named on for the whole processor.
    MicProcessingParams dynamics;
    HighPassProperties highPass;
    DeEsserProperties deEsser;
    EqualiserProperties equaliser;
    PanningProperties panning;
};
} // namespace

// ---- names and wrapping --------------------------------------------------------------------

TEST (ChannelProcessorNames, NamesAndWrapping)
{
    // The array position is the enum value, so this also fixes the order of the chain, from 0 for
    // the high-pass filter to 6 for panning. The spaces around COMPRESSOR are part of the name.
    const char* names[] = {"HIGH-PASS FILTER", "DE-ESSER", "NOISE GATE", " COMPRESSOR ", "EQUALIZER", "EXCITER", "PANNING"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (getChannelProcessorName ((PT)i), names[i]);
    // Values outside 0 to 6 give an empty name instead of indexing past the names.
    EXPECT_TRUE (getChannelProcessorName (noProcessor).isEmpty());
    EXPECT_TRUE (getChannelProcessorName ((PT)9).isEmpty());

    EXPECT_EQ (getPreviousProcessor (highPassProcessor), panningProcessor);
    EXPECT_EQ (getNextProcessor (panningProcessor), highPassProcessor);
    // With no processor chosen, next enters the chain at its first entry and previous at its last,
    // so the arrows always lead back to a real processor.
    EXPECT_EQ (getNextProcessor (noProcessor), highPassProcessor);
    EXPECT_EQ (getPreviousProcessor (noProcessor), panningProcessor);
    EXPECT_EQ (getNextProcessor (compressorProcessor), equaliserProcessor);
}

TEST_F (ProcessorSelectorRig, ArrowsStepWithWrapAndTheNameFollows)
{
    startShaped();
    ChanProcSelector selector (selected, consoleTree(), channelIndex);
    selector.setSize (338, 44);
    show (selector);

    // The rig starts on the first processor, so a single step back already tests the wrap to the
    // last one, and the step forward tests the wrap the other way.
    click (*selector.previousButton);
    EXPECT_EQ (selected.get(), panningProcessor);
    EXPECT_EQ (selector.nameLabel.getText(), "PANNING");
    click (*selector.nextButton);
    EXPECT_EQ (selected.get(), highPassProcessor);
    // Set directly rather than through an arrow: the label has to follow the property, not the
    // click.
    selected.set (compressorProcessor);
    EXPECT_EQ (selector.nameLabel.getText(), " COMPRESSOR ");
    EXPECT_EQ (selector.getDescription(), " COMPRESSOR ");
    selected.set (noProcessor);
    EXPECT_EQ (selector.nameLabel.getText(), " COMPRESSOR ") << "an unknown value leaves the name";
    // The step starts from the property, not from the name still on screen: after COMPRESSOR the
    // next would be EQUALIZER, but from noProcessor it is the high-pass filter.
    click (*selector.nextButton);
    EXPECT_EQ (selected.get(), highPassProcessor);

    // At 338 wide, each 14 wide arrow keeps a margin of 10 from its edge and the label fills the
    // space between them, from 24 to 314.
    EXPECT_EQ (selector.previousButton->getBounds(), juce::Rectangle<int> (10, 10, 14, 24));
    EXPECT_EQ (selector.nextButton->getBounds(), juce::Rectangle<int> (314, 10, 14, 24));
    EXPECT_EQ (selector.nameLabel.getBounds(), juce::Rectangle<int> (24, 0, 290, 44));
}

TEST_F (ProcessorSelectorRig, ArrowsHideOnlyForAUsb2ChannelWithAHostedTypeOfItsOwn)
{
    startShaped();
    ChanProcSelector selector (selected, consoleTree(), channelIndex);
    const auto arrowsShown = [&]
    { return selector.previousButton->isVisible() && selector.nextButton->isVisible(); };
    const auto arrowsHidden = [&]
    { return !selector.previousButton->isVisible() && !selector.nextButton->isVisible(); };

    // The shaped console feeds channel c from source c: channel 9 is on USB 2.
    for (int hosted : {21, 26, 28, 51, 53, 62, 74})
    {
        // On the first pass the index is set before the hosted type, so the hiding has to come
        // from the console's change. The next set, to channel 2, checks that a change of index
        // alone brings the arrows back.
        channelIndex.set (9);
        consoleSetsSystem ("usbHostOnUsb2", hosted);
        EXPECT_TRUE (arrowsHidden()) << hosted;
        channelIndex.set (2);
        EXPECT_TRUE (arrowsShown()) << "another source, hosted " << hosted;
    }
    channelIndex.set (9);
    // 35 is not among the types listed above, so the arrows return even though channel 9 is still
    // on USB 2.
    consoleSetsSystem ("usbHostOnUsb2", 35);
    EXPECT_TRUE (arrowsShown());
    consoleSetsSystem ("usbHostOnUsb2", 74);
    EXPECT_TRUE (arrowsHidden());
    channelIndex.set (-1);
    EXPECT_TRUE (arrowsHidden()) << "a negative index keeps the channel's state";
}

TEST_F (ProcessorSelectorRig, BuildingTheSelectorWritesNothing)
{
    startShaped();
    expectNoWrites ([&]
                    {
        // The index is set before building, so the constructor works with a real channel rather
        // than -1.
        channelIndex.set (9);
        ChanProcSelector selector (selected, consoleTree(), channelIndex);
        // Delivered while the selector is alive and still inside the watched call, so a write that
        // was merely posted would count too.
        deliverPostedMessages(); });
}

// ---- power ---------------------------------------------------------------------------------

TEST (ProcessorPowerLamp, FollowsTheSelectedProcessorWithTheExciterRule)
{
    Groups g;
    Property_Base<PT> selected{highPassProcessor};
    // The equaliser group is not passed in, so its switch cannot reach this lamp; EQPower handles
    // it.
    ProcessorPower power (selected, g.dynamics, g.deEsser, g.highPass, g.panning);

    struct Step
    {
        const char* name;
        std::function<void()> action;
        bool lamp;
    };
    // The steps run in order and their changes add up. The high-pass filter is still on when the
    // de-esser is selected, so a dark lamp there shows that only the selected processor counts.
    // Panning, switched on in the fourth step, lights the lamp later merely by being selected.
    const Step steps[] = {
        {"high-pass off", [] {}, false},
        {"high-pass on", [&]
         { g.highPass.on.set (true); },
         true},
        {"de-esser off", [&]
         { selected.set (deesserProcessor); },
         false},
        {"the other processor's switch is ignored", [&]
         { g.panning.on.set (true); },
         false},
        {"noise gate", [&]
         { selected.set (noiseGateProcessor); setParamsEnabled (g.dynamics.noiseGate, true); },
         true},
        {"compressor off", [&]
         { selected.set (compressorProcessor); },
         false},
        {"equaliser never", [&]
         { g.equaliser.on.set (true); selected.set (equaliserProcessor); },
         false},
        {"exciter: bass enhancer alone lights it", [&]
         { selected.set (exciterProcessor); setParamsEnabled (g.dynamics.bassEnhancer, true); },
         true},
        {"panning", [&]
         { selected.set (panningProcessor); },
         true},
        {"out of range", [&]
         { selected.set ((PT)8); },
         false},
    };
    for (const auto& step : steps)
    {
        step.action();
        EXPECT_EQ (power.isLampOn(), step.lamp) << step.name;
    }
}

TEST (ProcessorPowerButton, TogglesOnlyTheSelectedProcessorAndBothExciterBlocksTogether)
{
    Groups g;
    Property_Base<PT> selected{exciterProcessor};
    ProcessorPower power (selected, g.dynamics, g.deEsser, g.highPass, g.panning);

    // Exciter off, bass enhancer on: a press switches the exciter on and keeps the enhancer on.
    setParamsEnabled (g.dynamics.bassEnhancer, true);
    // The exciter's own state decides and both blocks take the result. Flipping each block
    // separately would have turned the enhancer off here.
    power.togglePower();
    EXPECT_TRUE (g.dynamics.exciter.get().enabled);
    EXPECT_TRUE (g.dynamics.bassEnhancer.get().enabled);
    EXPECT_TRUE (power.isLampOn());

    // Exciter on, bass enhancer off: a press switches both off.
    setParamsEnabled (g.dynamics.bassEnhancer, false);
    // The mirror case: flipping each block separately would leave the enhancer on.
    power.togglePower();
    EXPECT_FALSE (g.dynamics.exciter.get().enabled);
    EXPECT_FALSE (g.dynamics.bassEnhancer.get().enabled);
    EXPECT_FALSE (power.isLampOn());

    selected.set (compressorProcessor);
    power.togglePower();
    EXPECT_TRUE (g.dynamics.compressor.get().enabled);
    // The noise gate lives in the same group as the compressor, so this checks that switching one
    // block leaves its neighbour as it was.
    EXPECT_FALSE (g.dynamics.noiseGate.get().enabled);
    EXPECT_FALSE (g.highPass.on.get());

    // Three presses, an odd number: if they still acted on the compressor selected before, it
    // would end up off, and the check below would fail.
    for (auto inert : {equaliserProcessor, noProcessor, (PT)7})
    {
        selected.set (inert);
        power.togglePower();
    }
    EXPECT_FALSE (g.equaliser.on.get());
    EXPECT_TRUE (g.dynamics.compressor.get().enabled);

    selected.set (deesserProcessor);
    power.togglePower();
    EXPECT_TRUE (g.deEsser.on.get());
    EXPECT_TRUE (power.isLampOn());
}

TEST (ProcessorPowerLayout, ColumnAndButtonWhereTheRackPutsThem)
{
    Groups g;
    Property_Base<PT> selected{highPassProcessor};
    ProcessorPower power (selected, g.dynamics, g.deEsser, g.highPass, g.panning);
    power.setSize (109, 295);
    // All four areas are centred on x 58, for example 45 + 13 and 27 + 31. The lamp lies 8 inside
    // its ring on each side: 34 + 8 = 42 and 48 - 16 = 32.
    EXPECT_EQ (power.iconArea, juce::Rectangle<int> (45, 70, 26, 26));
    EXPECT_EQ (power.button->getBounds(), juce::Rectangle<int> (27, 113, 62, 62));
    EXPECT_EQ (power.lampRingArea, juce::Rectangle<int> (34, 191, 48, 48));
    EXPECT_EQ (power.lampArea, juce::Rectangle<int> (42, 199, 32, 32));
}

TEST (EqualiserPower, ButtonsSitInFourRowsAndActOnlyWhileTheEqualiserIsShown)
{
    Groups g;
    Property_Base<PT> selected{equaliserProcessor};
    EQPower eq (selected, g.equaliser);
    eq.setSize (109, 295);
    int row = 0;
    // The rows are 68 apart, giving tops at 24, 92, 160 and 228; the order of this list is the
    // order from top to bottom.
    for (auto* b : {&eq.allButton, &eq.highButton, &eq.midButton, &eq.lowButton})
        EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (38, 24 + 68 * row++, 40, 40));

    // The handler is called directly, so its effect can be checked at once without delivering
    // messages.
    eq.buttonClicked (&eq.midButton);
    EXPECT_TRUE (g.equaliser.midOn.get());
    EXPECT_FALSE (g.equaliser.on.get());
    EXPECT_FALSE (g.equaliser.lowOn.get());
    EXPECT_TRUE (eq.midButton.isSelected());

    eq.buttonClicked (&eq.allButton);
    EXPECT_TRUE (g.equaliser.on.get());
    eq.buttonClicked (&eq.allButton);
    EXPECT_FALSE (g.equaliser.on.get());
    EXPECT_TRUE (g.equaliser.midOn.get()) << "the bands are independent of the whole switch";

    selected.set (compressorProcessor);
    // With the compressor shown, the press must leave the equaliser's switch alone.
    eq.buttonClicked (&eq.highButton);
    EXPECT_FALSE (g.equaliser.highOn.get());
    g.equaliser.lowOn.set (true);
    EXPECT_FALSE (eq.lowButton.isSelected()) << "does not follow while another processor is shown";
    // Selecting the equaliser again must re-read the switches, since the change to the low band
    // was not followed while it was hidden.
    selected.set (equaliserProcessor);
    EXPECT_TRUE (eq.lowButton.isSelected());
}

// ---- page dots -----------------------------------------------------------------------------

namespace
{
// Fixture with the three things that drive the dots: the channel index, a signal carrying a colour
// directly, and a signal carrying the number of a source whose colour is to be read again.
struct PageDotsRig : VoiceEffectRig
{
    Property_Base<int> channelIndex{-1};
    sigslot::signal<juce::Colour> pickedColour;
    sigslot::signal<int> sourceChanged;

    void startShaped()
    {
        const auto key = plugConsole (48, DeviceClass::halvex);
        ASSERT_TRUE (switchOn (key));
    }

    /** Returns the pixel at a dot's centre in a snapshot of the dots. */
    static juce::Colour centrePixel (juce::Component& dots, juce::Rectangle<float> dot)
    {
        // The snapshot is taken at scale 1, so the dot's coordinates can be used directly as pixel
        // positions.
        const auto image = dots.createComponentSnapshot (dots.getLocalBounds(), true, 1.0f);
        return image.getPixelAt ((int)dot.getCentreX(), (int)dot.getCentreY());
    }
};

// Compares red, green and blue separately and ignores alpha. The tolerance absorbs small
// differences from gradients and rounding.
bool near (juce::Colour a, juce::Colour b, int tolerance = 12)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

TEST_F (PageDotsRig, CentresAcrossTheWidthForBothConsoles)
{
    startShaped();
    PageDotsHalvex halvex (consoleTree(), channelIndex, pickedColour, sourceChanged);
    halvex.setSize (400, 20);
    for (size_t i = 0; i < 9; ++i)
    {
        // Dots 6 wide leave 400 - 6 = 394 for eight steps of 49.25, so the first centre is at 3
        // and the last at 397, and the outer dots touch the edges.
        EXPECT_FLOAT_EQ (halvex.dots[i].getCentreX(), 3.0f + (float)i * 49.25f) << i;
        EXPECT_FLOAT_EQ (halvex.dots[i].getCentreY(), 10.0f);
        EXPECT_FLOAT_EQ (halvex.dots[i].getWidth(), 6.0f);
    }

    PageDotsBrisko brisko (consoleTree(), channelIndex, pickedColour, sourceChanged);
    brisko.setSize (450, 20);
    // Positions 4 and 5 are left out. The seven listed centres are an even 57.5 apart, with
    // position 3 in the middle at 225 and position 6 directly after it.
    const std::pair<int, float> expected[] = {{0, 52.5f}, {1, 110.0f}, {2, 167.5f}, {3, 225.0f}, {6, 282.5f}, {7, 340.0f}, {8, 397.5f}};
    for (const auto& [position, centre] : expected)
        EXPECT_FLOAT_EQ (brisko.dots[(size_t)position].getCentreX(), centre) << position;
}

TEST_F (PageDotsRig, TheCurrentDotTakesTheSourceColourShadedAndOthersStayInTheGradient)
{
    startShaped();
    const auto red = juce::Colour (0xffe00000), blue = juce::Colour (0xff0000e0);
    {
        // Needed only long enough to store red on source 6; the dots later find the colour through
        // the tree.
        TdSyncTypes::InputSource source6 (consoleTree(), 6);
        source6.inputColour.setNow (red);
    }
    deliverPostedMessages();

    PageDotsBrisko dots (consoleTree(), channelIndex, pickedColour, sourceChanged);
    dots.setSize (450, 20);
    EXPECT_EQ (dots.getDotColour(), AppColours::get (2)) << "no colour before the first notification";
    // Sampled while the index is -1 and no dot is highlighted, so it serves below as the reference
    // for a plain dot.
    const auto other = centrePixel (dots, dots.dots[0]);

    // Highlights dot 3 first, so that moving on to 6 also shows the old highlight being removed.
    channelIndex.set (3);
    channelIndex.set (6); // the shaped console feeds channel 6 from source 6
    EXPECT_EQ (dots.getDotColour(), red);
    // The highlight shades from the full colour down to 5/7 of it, and the centre lies halfway:
    // red 224 falls to 160, so about 192 is expected there.
    const auto shadedMiddle = red.interpolatedWith (juce::Colour::fromFloatRGBA (red.getFloatRed() * 5.0f / 7.0f, 0, 0, 1), 0.5f);
    EXPECT_TRUE (near (centrePixel (dots, dots.dots[6]), shadedMiddle)) << centrePixel (dots, dots.dots[6]).toString();
    EXPECT_TRUE (near (centrePixel (dots, dots.dots[3]), other)) << "the fourth painted dot loses its highlight";

    // The index stays at 6, so the signal alone has to recolour the highlighted dot.
    pickedColour (blue);
    EXPECT_EQ (dots.getDotColour(), blue);
    EXPECT_TRUE (near (centrePixel (dots, dots.dots[6]), blue.interpolatedWith (juce::Colour::fromFloatRGBA (0, 0, blue.getFloatBlue() * 5.0f / 7.0f, 1), 0.5f)));

    channelIndex.set (-1);
    EXPECT_EQ (dots.getDotColour(), blue) << "-1 keeps the colour";
    EXPECT_TRUE (near (centrePixel (dots, dots.dots[6]), other)) << "and highlights no dot";
    // Channel 4 is one of the positions left out of the centres checked for this console; choosing
    // it must not light the dot of channel 6.
    channelIndex.set (4);
    EXPECT_TRUE (near (centrePixel (dots, dots.dots[6]), other));

    // The index is still 4, yet the colour is that of the source named by the signal. It is red
    // again because the picked blue was never stored on source 6.
    sourceChanged (6);
    EXPECT_EQ (dots.getDotColour(), red);
}
} // namespace processor_selector_tests
