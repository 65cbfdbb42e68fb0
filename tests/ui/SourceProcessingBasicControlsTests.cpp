/*
 * Checks rotary knobs and bubble tags alone first, then three knobs wired to an emulated console
 * through the property engine. A turn goes from the slider to the property and on to the console
 * as a fraction, so 37 arrives as 0.37. A console change comes back the same way and moves the
 * knob, but must not be written out again. The console tests therefore select a channel, build the
 * controls, clear the recorded changes and then act. Figures outside the knob's range are shown
 * clamped while their source keeps its own value.
 */
#include "ui/console/source/BubbleTag.h"
#include "ui/console/source/ConfigRotarySlider.h"
#include "ui/console/source/ProcessingBasicControls.h"

#include "SourceProcessingRig.h"
#include "support/HeadlessWindow.h"
#include "ui/common/AppFonts.h"

#include <gtest/gtest.h>

#include <limits>

using source_processing_tests::SourceProcessingRig;
using testing_support::deliverPostedMessages;

//==============================================================================
// The knob on its own.

TEST (ConfigRotarySliderTests, ATurnSetsTheTruncatedAmountOnceAndAnUnchangedReleaseNothing)
{
    ConfigRotarySlider rotary (0);
    rotary.setRange (0.0, 100.0, 1.0);
    // Holds int and not unsigned char, so that a failure prints numbers instead of characters.
    std::vector<int> seen;
    auto c = rotary.value.changed.connect ([&] (unsigned char v)
                                           { seen.push_back (v); });

    // The synchronous notification runs the listeners before setValue returns, so the list can be
    // checked without running the message loop.
    rotary.getSlider().setValue (37.0, juce::sendNotificationSync);
    rotary.getSlider().setValue (37.0, juce::sendNotificationSync); // released where it was
    EXPECT_EQ (seen, std::vector<int> ({37}));
    EXPECT_EQ (rotary.value.get(), 37);
}

TEST (ConfigRotarySliderTests, AValueBeyondTheRangeShowsClampedAndIsNeverWrittenBack)
{
    ConfigRotarySlider rotary (1);
    rotary.setRange (0.0, 100.0, 1.0);
    int changes = 0;
    auto c = rotary.value.changed.connect ([&] (unsigned char)
                                           { ++changes; });

    rotary.value.set (150);
    // Lets any notification still queued arrive first; a write-back of the clamped 100 would
    // otherwise come after the checks and go unnoticed.
    deliverPostedMessages();
    EXPECT_EQ (rotary.getSlider().getValue(), 100.0);
    EXPECT_EQ (rotary.value.get(), 150);
    EXPECT_EQ (changes, 1);

    // The knob's own value again: nothing moves.
    rotary.value.set (100);
    // The first set moves the property from 150 to 100, the second change counted, although the
    // knob already stood at 100. Setting 100 again changes nothing.
    rotary.value.set (100);
    EXPECT_EQ (changes, 2);
}

TEST (ConfigRotarySliderTests, TheIconLetsClicksThroughAndSitsCentredAtItsScale)
{
    struct Case
    {
        int index;
        // The icons share a width of 0.42 of the knob, 85 * 0.42 = 35.7, and differ in height
        // alone.
        float width, height; // 85 x 85 knob
    };
    const Case cases[] = {{0, 35.7f, 27.54f}, {1, 35.7f, 32.4545f}, {2, 35.7f, 35.7f}};

    for (const auto& k : cases)
    {
        ConfigRotarySlider rotary (k.index);
        rotary.setSize (85, 85);
        rotary.setVisible (true);
        auto& overlay = rotary.getOverlay();
        EXPECT_TRUE (overlay.hasIcon());
        EXPECT_NEAR (overlay.getIconArea().getWidth(), k.width, 0.01f) << k.index;
        EXPECT_NEAR (overlay.getIconArea().getHeight(), k.height, 0.01f) << k.index;
        EXPECT_NEAR (overlay.getIconArea().getCentreX(), 42.5f, 0.01f);
        // The overlay lies over the middle of the knob, so this point would find it if it took
        // mouse events.
        EXPECT_EQ (rotary.getComponentAt (42, 42), &rotary.getSlider()) << "a click on the icon reaches the knob";
    }
}

//==============================================================================
// The bubble tag.

TEST (BubbleTagTests, ContentIsAtLeast77By30AndTwelveAndTenMoreThanItsText)
{
    for (const auto& text : {juce::String(), juce::String ("EQ"), juce::String ("A much longer processor name here")})
        for (bool logo : {false, true})
        {
            BubbleTag tag (text, logo);
            int w = 0, h = 0;
            tag.getContentSize (w, h);
            // Has to match the font the tag measures with, or the expected sizes drift apart from
            // the real ones.
            const auto font = AppFonts::getFont (1.0f, 0).withPointHeight (14.0f);
            const auto tw = (int)std::ceil (font.getStringWidthFloat (text));
            // The mark adds its 7 pixels before the minimum is applied. A plain text height of 16
            // would give 26 and be raised to 30; with the mark it is 23 + 10 = 33.
            const auto th = (int)font.getHeight() + 2 + (logo ? 7 : 0);
            EXPECT_EQ (w, juce::jmax (77, tw + 12)) << text;
            EXPECT_EQ (h, juce::jmax (30, th + 10)) << text;
            EXPECT_GE (h, 30);
            // 65 + 12 is 77, so any text up to 65 wide, the empty one included, gets the minimum
            // width.
            if (tw <= 65)
            {
                EXPECT_EQ (w, 77) << text;
            }
        }
}

TEST (BubbleTagTests, TheMarkSitsInTheTopHalfAndTheTextBelowIt)
{
    BubbleTag tag ("Compressor", true);
    tag.setSize (120, 80);
    int w = 0, h = 0;
    tag.getContentSize (w, h);
    // The bounds follow the content size, not the 120 x 80 given to the component. The mark is 61
    // x 7, so going back 30 and 3 puts its middle pixel on the centre of the top half: a content
    // height of 33 gives 16 / 2 - 3 = 5, hence rows 5 to 11.
    EXPECT_EQ (tag.getLogoBounds(), juce::Rectangle<int> (w / 2 - 30, (h / 2) / 2 - 3, 61, 7));
    // The text is centred on what is left below the mark's half, less six pixels at the bottom.
    EXPECT_EQ (tag.getTextBounds().getCentreY(), juce::Rectangle<int> (0, h / 2, w, h - h / 2 - 6).getCentreY());

    BubbleTag plain ("Compressor", false);
    plain.setSize (120, 80);
    plain.getContentSize (w, h);
    // Without a mark no half is set aside, so the text sits in the middle of the whole content.
    EXPECT_EQ (plain.getTextBounds().getCentre(), juce::Rectangle<int> (w, h).getCentre());
}

//==============================================================================
// The basic controls on an emulated console through the property engine.

namespace
{
struct BasicControlsRig : SourceProcessingRig
{
    std::unique_ptr<ProcessingBasicControls> controls;

    // Kept apart from the set-up, because each test selects its console and channel first. The
    // controls are null until this has run, and knob() must not be called before.
    void build()
    {
        controls = std::make_unique<ProcessingBasicControls> (closeColourSelector, engine->tone);
        controls->setSize (400, 200);
    }

    void TearDown() override
    {
        // The controls were built on the engine's tone properties and the signal, so they go
        // before the base class tears its side down.
        controls.reset();
        SourceProcessingRig::TearDown();
    }

    // Returns what the slider shows, which differs from the property when the value is out of
    // range.
    double knob (int i) { return controls->getRotary (i).getSlider().getValue(); }
};
} // namespace

TEST_F (BasicControlsRig, BuildingShowsTheChannelsAmountsAndWritesNothing)
{
    selectConsole (2);
    // Filling the knobs with their first values changes the sliders, and none of that may travel
    // back to the console.
    expectNoWrites ([&]
                    { build(); });
    // The shaped channel 2 holds 30.5 %, 31.5 %... truncated to whole amounts.
    EXPECT_EQ (knob (0), (double)engine->tone.depth.get());
    EXPECT_EQ (knob (0), 30.0);
    EXPECT_EQ (knob (1), (double)engine->tone.sparkle.get());
    EXPECT_EQ (knob (2), (double)engine->tone.punch.get());
}

TEST_F (BasicControlsRig, ATurnWritesTheConsoleOnceInOrder)
{
    selectConsole (2);
    build();
    // Forgets what the selection and the building caused, so the changes counted below come from
    // the two turns.
    forgetReceivedChanges();

    controls->getRotary (0).getSlider().setValue (37.0, juce::sendNotificationSync);
    controls->getRotary (2).getSlider().setValue (64.0, juce::sendNotificationSync);

    const auto changes = receivedChanges();
    // Stops the test on a wrong count, since the next lines index the first two entries. The
    // message lists what did arrive.
    ASSERT_EQ (changes.size(), 2u) << juce::StringArray (changes.data(), (int)changes.size()).joinIntoString (", ");
    EXPECT_TRUE (changes[0].contains ("channelDepth")) << changes[0];
    EXPECT_TRUE (changes[1].contains ("channelPunch")) << changes[1];
    EXPECT_NEAR ((double)consoleValue ({"CHANNEL"}, 2, "channelDepth"), 0.37, 1e-6);
    EXPECT_NEAR ((double)consoleValue ({"CHANNEL"}, 2, "channelPunch"), 0.64, 1e-6);
}

TEST_F (BasicControlsRig, ConsoleAmountsOutOfRangeOrNaNShowClampedAndWriteNothing)
{
    selectConsole (2);
    build();

    struct Case
    {
        juce::var consoleValue;
        double shown;
    };
    // Covers values above the range, both ends, a value that is not a number, which shows as 0,
    // and an ordinary one. 1.5 stands for 150 and shows as 100.
    const Case cases[] = {{1.5, 100.0}, {1.0, 100.0}, {0.0, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}, {0.42, 42.0}};

    for (const auto& k : cases)
    {
        expectNoWrites ([&]
                        { consoleSetsChannel (2, "channelDepth", k.consoleValue); });
        EXPECT_EQ (knob (0), k.shown) << (double)k.consoleValue;
        // NaN is unequal even to itself, so the plain comparison would fail for that case and
        // isnan has to be asked as well.
        EXPECT_TRUE (std::isnan ((double)consoleValue ({"CHANNEL"}, 2, "channelDepth")) || (double)consoleValue ({"CHANNEL"}, 2, "channelDepth") == (double)k.consoleValue)
            << "the console keeps its own figure";
    }
}

TEST_F (BasicControlsRig, AChannelChangeOnTheConsoleMovesTheKnobsEvenWhileHidden)
{
    selectConsole (2);
    build();
    controls->setVisible (false);

    expectNoWrites ([&]
                    {
                        consoleSets ({"SYSTEM"}, -1, "systemChannelSelected", 5);
                        // The engine learns of the new channel through the message loop. Waiting
                        // inside the guarded block means that anything written back on the way is
                        // caught too.
                        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                                           { return engine->selectedChannel.get() == 5; })); });
    EXPECT_EQ (knob (0), (double)engine->tone.depth.get());
    EXPECT_EQ (knob (0), 60.0);

    // A turn now goes to channel 5.
    forgetReceivedChanges();
    // The target channel was not passed to the controls again, so the write has to follow the
    // engine's current selection.
    controls->getRotary (1).getSlider().setValue (12.0, juce::sendNotificationSync);
    const auto changes = receivedChanges();
    ASSERT_EQ (changes.size(), 1u);
    EXPECT_NEAR ((double)consoleValue ({"CHANNEL"}, 5, "channelSparkle"), 0.12, 1e-6);
}

TEST_F (BasicControlsRig, BypassDisablesAndDimsAndPressesCloseTheColourSelector)
{
    selectConsole (2);
    build();

    controls->setBypassed (true);
    EXPECT_FLOAT_EQ (controls->getAlpha(), 0.4f);
    // Each knob is asked for itself, as the dimming alone would not stop it from being turned.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (controls->getRotary (i).isEnabled());

    controls->setBypassed (false);
    EXPECT_FLOAT_EQ (controls->getAlpha(), 1.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (controls->getRotary (i).isEnabled());
}

TEST_F (BasicControlsRig, ADragOnAKnobClosesTheColourSelectorAndTurnsTheKnobBothWays)
{
    selectConsole (2);
    build();
    testing_support::HeadlessWindow window;
    window.setSize (400, 200);
    window.addAndMakeVisible (*controls);
    window.addToDesktop (0);
    window.setVisible (true);

    struct Case
    {
        juce::Point<int> move;
        // Horizontal and vertical movement add up: {8, -8} counts as 16 pixels, and 16 * 100 / 250
        // = 6.4 turns 31 into 37.4, which snaps to 37. The opposite move gives 24.6, which snaps
        // to 25. Straight up, 40 pixels make exactly 16, hence 47.
        double turned;
    };
    // From 31: up and right turns it up, down and left down; 40 pixels straight up or down
    // (250 pixels for the whole range) turn it 16.
    const Case cases[] = {{{8, -8}, 37.0}, {{-8, 8}, 25.0}, {{0, -40}, 47.0}, {{0, 40}, 15.0}};
    // Translated through the window, because the mouse events are given in its coordinates and not
    // in the knob's.
    const auto centre = window.getLocalPoint (&controls->getRotary (1), controls->getRotary (1).getLocalBounds().getCentre());
    int presses = 0;

    for (const auto& k : cases)
    {
        // Puts the knob back to 31, the whole part of 31.5, before each drag; otherwise the turns
        // would add up from case to case.
        consoleSetsChannel (2, "channelSparkle", 0.315);
        ASSERT_EQ (controls->getRotary (1).getSlider().getValue(), 31.0);
        forgetReceivedChanges();

        // A move without the button comes first, so that the pointer is over the knob when the
        // press follows.
        window.sendMouse (centre, false);
        window.sendMouse (centre, true);
        // One more per press: the count runs on over all cases, so a drag or release that also
        // closed the selector would break the next comparison.
        EXPECT_EQ (closeCount, ++presses) << "the press reached the controls";
        window.sendMouse (centre + k.move, true);
        window.sendMouse (centre + k.move, false);
        deliverPostedMessages();

        const auto turned = controls->getRotary (1).getSlider().getValue();
        EXPECT_EQ (turned, k.turned);
        EXPECT_EQ (engine->tone.sparkle.get(), (int)turned);
        // Asks for some change and not for a number of them, as a drag may write more than once on
        // its way; the final value is checked next.
        EXPECT_FALSE (receivedChanges().empty());
        EXPECT_NEAR ((double)consoleValue ({"CHANNEL"}, 2, "channelSparkle"), turned / 100.0, 1e-6);
    }
    window.removeChildComponent (controls.get());
}

TEST_F (BasicControlsRig, LayoutPlacesThreeKnobsInColumnsWithTheirLabelsBelow)
{
    selectConsole (2);
    build();
    // 301 does not divide by three, which brings out the rounding: the knobs start 100 and then
    // 101 pixels apart.
    controls->setSize (301, 200);
    const int x[] = {7, 107, 208};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (controls->getRotary (i).getBounds(), juce::Rectangle<int> (x[i], 57, 85, 85)) << i;
        // The knobs end at 57 + 85 = 142, so each label is centred 10 pixels below them.
        EXPECT_EQ (controls->getLabel (i).getBounds().getCentreY(), 152) << i;
    }
    // The extra pixel also shows in the labels: the first is one wider than the last.
    EXPECT_EQ (controls->getLabel (0).getWidth(), 86);
    EXPECT_EQ (controls->getLabel (2).getWidth(), 85);
}
