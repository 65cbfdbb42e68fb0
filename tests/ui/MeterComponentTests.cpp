/*
 * Checks the meter in four stages that build on each other: the free functions that turn linear
 * levels and peaks into positions from 0 to 1, the bar rectangles, the stored positions with the
 * repaints they request, and the rendered pixels. The mapping results explain most numbers further
 * down: on a range of -60 to 0 dB the level 0.1 sits at two thirds, so on a 100 pixel bar it
 * lights 66 pixels. Update tests count requests through a probe attached to the meter, while
 * painting tests render it to an image and read single pixels. Levels and peaks are fed through
 * separate calls and keep separate positions.
 */
#include "ui/common/MeterComponent.h"

#include "RepaintProbe.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testing_support::argbText;
using testing_support::attachRepaintProbe;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
// Colours expected while a meter keeps its default colours: the unlit track, the low end of the
// lit bar (also the peak marker at 0.1), and a pixel that nothing was painted on.
const juce::Colour meterTestTrack (0xff282828u), meterTestGreen (0xff24ff00u), meterTestClear (0x00000000u);
using MeterRect = juce::Rectangle<int>;

// A macro rather than a function, so a failure is reported at the line of the calling test. It
// ends without a semicolon so callers can stream more text after it. The image argument is
// evaluated again for the failure text, so a render call passed in directly runs a second time
// when the check fails.
#define EXPECT_METER_PIXEL(image, x, y, colour)                                      \
    EXPECT_TRUE (coloursClose (pixelAt (image, x, y), colour))                       \
        << "at (" << (x) << ", " << (y) << "): " << argbText (pixelAt (image, x, y)) \
        << ", wanted " << argbText (colour)

/** The linear level that sits `decibels` dB from 1.0. */
float meterTestLevel (float decibels)
{
    // Amplitude decibels: -20 gives 0.1, -100 gives 0.00001, and 0.3 gives a factor of about
    // 1.035.
    return std::pow (10.0f, decibels / 20.0f);
}

/** A sized meter with a repaint probe whose requests start empty. */
struct ProbedMeter
{
    MeterComponent meter;
    testing_support::RepaintRequestProbe* probe = nullptr;

    ProbedMeter (int orientation, int width, int height, bool stereo)
        : meter (orientation)
    {
        meter.stereo.set (stereo);
        meter.setSize (width, height);
        probe = attachRepaintProbe (meter);
        // Drops whatever was recorded while the probe was being attached, so a test can count its
        // requests from zero.
        probe->requests.clear();
    }
};
} // namespace

//==============================================================================
// Mapping levels and peaks onto the range.

TEST (MeterComponentMapping, LevelsClampToTheRange)
{
    // The range is 60 dB wide, so a level lands at (dB + 60) / 60; -20 dB gives 40 / 60.
    const std::pair<float, float> standard{-60.0f, 0.0f};
    const auto expectLevel = [] (float level, std::pair<float, float> range, bool reversed, float expected)
    {
        EXPECT_NEAR (meterLevelToPosition (level, range, reversed), expected, 1e-5f)
            << "level " << level << " on " << range.first << " to " << range.second << (reversed ? ", reversed" : "");
    };

    expectLevel (1.0f, standard, false, 1.0f);
    expectLevel (0.1f, standard, false, 2.0f / 3.0f); // -20 dB
    expectLevel (0.001f, standard, false, 0.0f);      // -60 dB
    expectLevel (0.0f, standard, false, 0.0f);
    expectLevel (0.01f, standard, false, 1.0f / 3.0f);
    expectLevel (4.0f, standard, false, 1.0f);    // above the top
    expectLevel (0.0001f, standard, false, 0.0f); // below the bottom
    expectLevel (-0.5f, standard, false, 0.0f);   // silence
    // Ordinary comparisons with NaN are false, so clamping alone would not catch it; it has to
    // come out as an empty bar.
    expectLevel (std::numeric_limits<float>::quiet_NaN(), standard, false, 0.0f);
    // The same -20 dB falls in the middle of a 40 dB range.
    expectLevel (0.1f, {-40.0f, 0.0f}, false, 0.5f);
    // With 6 dB of headroom the level 1.0 stops short of the end, 60 dB up a range of 66.
    expectLevel (1.0f, {-60.0f, 6.0f}, false, 60.0f / 66.0f);

    // Reversed meters shift the level by the range's top before clamping.
    expectLevel (0.1f, standard, true, 2.0f / 3.0f);
    // The shift gives -14 dB, which is 46 dB above the bottom of a 66 dB range.
    expectLevel (0.1f, {-60.0f, 6.0f}, true, 46.0f / 66.0f); // -20 + 6
    expectLevel (1.0f, {-60.0f, 6.0f}, true, 1.0f);          // 0 + 6 is the top

    // A range without extent shows its top or nothing.
    expectLevel (1.0f, {0.0f, 0.0f}, false, 1.0f);
    expectLevel (0.1f, {0.0f, 0.0f}, false, 1.0f); // clamped up to the single level
}

// Peaks differ from levels at the low end: a peak below the range keeps a negative position
// instead of stopping at 0. -80 dB gives (-80 + 60) / 60 = -1/3. Silence is taken as -100 dB,
// which keeps the result finite at -40 / 60. At the top, 4.0 is about +12 dB and still stops at 1.
TEST (MeterComponentMapping, PeaksAreLimitedOnlyFromAbove)
{
    const std::pair<float, float> standard{-60.0f, 0.0f};
    const struct
    {
        float peak, expected;
    } cases[] = {
        {1.0f, 1.0f},
        {4.0f, 1.0f},
        {0.1f, 2.0f / 3.0f},
        {0.001f, 0.0f},
        {0.0001f, -1.0f / 3.0f}, // -80 dB: under the range
        {0.0f, -2.0f / 3.0f},    // silence is -100 dB
        {meterTestLevel (-100.0f), -2.0f / 3.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (meterPeakToPosition (c.peak, standard), c.expected, 1e-4f) << "peak " << c.peak;
}

//==============================================================================
// Layout of the bars.

TEST (MeterComponentLayout, StereoSplitsAcrossTheBarsAroundTheGap)
{
    // The bar thickness is the size across the bars less the gap, halved and rounded down: (21 -
    // 5) / 2 = 8. The second bar is placed against the far edge, 21 - 8 = 13. With a gap of 2 the
    // halves are 9.5, so both bars get 9 and the spare pixel widens the gap, putting the second
    // bar at 12. A gap wider than the meter gives thickness 0, not a negative one.
    const struct
    {
        int orientation, width, height, gap;
        bool stereo;
        MeterRect first, second;
    } cases[] = {
        {MeterComponent::horizontalBars, 100, 21, 5, true, {0, 0, 100, 8}, {0, 13, 100, 8}},
        {MeterComponent::verticalBars, 21, 100, 5, true, {0, 0, 8, 100}, {13, 0, 8, 100}},
        {MeterComponent::horizontalBars, 100, 21, 2, true, {0, 0, 100, 9}, {0, 12, 100, 9}},
        {MeterComponent::horizontalBars, 100, 21, 5, false, {0, 0, 100, 21}, {}},
        {MeterComponent::verticalBars, 21, 100, 5, false, {0, 0, 21, 100}, {}},
        {MeterComponent::horizontalBars, 100, 3, 5, true, {0, 0, 100, 0}, {0, 3, 100, 0}}, // gap wider than the meter
    };

    for (const auto& c : cases)
    {
        MeterComponent meter (c.orientation);
        meter.stereo.set (c.stereo);
        meter.channelGap.set (c.gap);
        meter.setSize (c.width, c.height);
        EXPECT_EQ (meter.getChannelCount(), c.stereo ? 2 : 1);
        EXPECT_EQ (meter.getBarBounds (0), c.first) << c.width << " x " << c.height << " gap " << c.gap;
        // In mono the second bar is asked for as well and has to be an empty rectangle.
        EXPECT_EQ (meter.getBarBounds (1), c.second) << c.width << " x " << c.height << " gap " << c.gap;
    }
}

// The size is set once at the start, so each new rectangle must come from the property change
// itself and not from a later resize.
TEST (MeterComponentLayout, PropertiesLayOutAgainAtOnce)
{
    MeterComponent meter (MeterComponent::horizontalBars);
    meter.setSize (100, 21);
    meter.stereo.set (true);
    EXPECT_EQ (meter.getBarBounds (1), MeterRect (0, 13, 100, 8));
    // With a gap of 1 the bars grow to (21 - 1) / 2 = 10 pixels and the second starts at 11.
    meter.channelGap.set (1);
    EXPECT_EQ (meter.getBarBounds (0), MeterRect (0, 0, 100, 10));
    EXPECT_EQ (meter.getBarBounds (1), MeterRect (0, 11, 100, 10));
    meter.stereo.set (false);
    EXPECT_EQ (meter.getBarBounds (0), MeterRect (0, 0, 100, 21));
    EXPECT_TRUE (meter.getBarBounds (1).isEmpty());
}

//==============================================================================
// Storing positions and the repaints they cause.

TEST (MeterComponentUpdates, EqualLevelsRepaintOnceAndSubPixelChangesNotAtAll)
{
    // At 100 pixels for 60 dB, one pixel stands for 0.6 dB; the steps below are chosen around
    // that.
    ProbedMeter probed (MeterComponent::horizontalBars, 100, 10, false);
    auto& meter = probed.meter;
    auto& requests = probed.probe->requests;

    meter.levelsToPositionsWithOffset ({0.1f, 0.1f});
    meter.levelsToPositionsWithOffset ({0.1f, 0.1f});
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0], MeterRect (0, 0, 100, 10));

    // +0.3 dB moves the bar half a pixel: nothing repainted, nothing stored.
    meter.levelsToPositionsWithOffset ({0.1f * meterTestLevel (0.3f), 0.1f});
    EXPECT_EQ (requests.size(), 1u);
    // The stored position stays at the last one drawn. The next level is compared with that, so a
    // run of tiny steps adds up to a repaint instead of being lost.
    EXPECT_NEAR (meter.getLevelPositions().first, 2.0f / 3.0f, 1e-6f);

    // +1.2 dB moves it two pixels.
    meter.levelsToPositionsWithOffset ({0.1f * meterTestLevel (1.2f), 0.1f});
    EXPECT_EQ (requests.size(), 2u);
    // -20 + 1.2 = -18.8 dB, which is 41.2 dB above the bottom.
    EXPECT_NEAR (meter.getLevelPositions().first, 41.2f / 60.0f, 1e-5f);
}

TEST (MeterComponentUpdates, OnlyTheBarsThatMovedAreRepainted)
{
    ProbedMeter probed (MeterComponent::horizontalBars, 100, 21, true);
    auto& meter = probed.meter;
    auto& requests = probed.probe->requests;
    const MeterRect first (0, 0, 100, 8), second (0, 13, 100, 8);

    // Each step starts from the positions the step before it left, so the order matters: the
    // second changes just the second channel, the third just the first, and the fourth repeats the
    // third. When both bars move, a single request covers their union, gap included.
    const struct
    {
        std::pair<float, float> levels;
        MeterRect repainted; // empty: no request
    } steps[] = {
        {{0.1f, 0.1f}, first.getUnion (second)},
        {{0.1f, 0.5f}, second},
        {{1.0f, 0.5f}, first},
        {{1.0f, 0.5f}, {}},
        {{0.0f, 0.0f}, first.getUnion (second)},
    };

    for (const auto& step : steps)
    {
        requests.clear();
        meter.levelsToPositionsWithOffset (step.levels);
        if (step.repainted.isEmpty())
        {
            EXPECT_TRUE (requests.empty()) << step.levels.first << ", " << step.levels.second;
            continue;
        }
        ASSERT_EQ (requests.size(), 1u) << step.levels.first << ", " << step.levels.second;
        EXPECT_EQ (requests[0], step.repainted) << step.levels.first << ", " << step.levels.second;
    }

    // Peaks keep their own positions: the same values repaint again as peaks.
    requests.clear();
    meter.levelsToPositions ({0.1f, 0.5f});
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0], first.getUnion (second));
    EXPECT_NEAR (meter.getPeakPositions().second, meterPeakToPosition (0.5f, {-60.0f, 0.0f}), 1e-6f);
    // The last step left both levels at silence, and feeding peaks must not have moved them.
    EXPECT_NEAR (meter.getLevelPositions().second, 0.0f, 1e-6f);
}

TEST (MeterComponentUpdates, MonoIgnoresTheSecondChannelUnlessMerging)
{
    ProbedMeter probed (MeterComponent::horizontalBars, 100, 10, false);
    auto& meter = probed.meter;

    meter.levelsToPositionsWithOffset ({0.0f, 0.5f});
    EXPECT_TRUE (probed.probe->requests.empty()); // only the first channel counts in mono
    // The position was 0 before the call, and the louder second channel has not leaked into it.
    EXPECT_EQ (meter.getLevelPositions().first, 0.0f);

    meter.mergeChannels.set (true);
    meter.levelsToPositionsWithOffset ({0.1f, 0.5f});
    // Merging shows the louder channel on the single bar: 0.5 is about -6 dB and lands near 0.9,
    // where the first channel alone would give 0.667.
    EXPECT_NEAR (meter.getLevelPositions().first, meterLevelToPosition (0.5f, {-60.0f, 0.0f}, false), 1e-6f);
    EXPECT_EQ (probed.probe->requests.size(), 1u);
}

TEST (MeterComponentUpdates, APeakUnderTheRangeIsStoredButDrawsNoMarker)
{
    MeterComponent meter (MeterComponent::horizontalBars);
    meter.setSize (100, 10);
    meter.levelsToPositions ({0.0001f, 0.0001f});
    // The negative position is kept as it is, so leaving the marker out is decided when painting
    // and not when storing.
    EXPECT_NEAR (meter.getPeakPositions().first, -1.0f / 3.0f, 1e-5f);

    const auto image = renderComponent (meter);
    KeepRenderOnFailure keep (image);
    for (int x = 0; x < 100; x += 3)
        EXPECT_METER_PIXEL (image, x, 5, meterTestTrack);
}

TEST (MeterComponentUpdates, LevelsGivenBeforeTheFirstLayoutShowOnceSized)
{
    MeterComponent meter (MeterComponent::horizontalBars);
    // The bar has no pixels yet, so no movement can be measured in them; the position must be
    // stored all the same, since no further level arrives after the resize.
    meter.levelsToPositionsWithOffset ({0.1f, 0.1f});
    meter.setSize (100, 10);
    EXPECT_NEAR (meter.getLevelPositions().first, 2.0f / 3.0f, 1e-6f);

    const auto image = renderComponent (meter);
    KeepRenderOnFailure keep (image);
    EXPECT_METER_PIXEL (image, 30, 5, meterTestGreen);
}

//==============================================================================
// Drawing: background and tracks, the lit part of each bar and the peak markers.

TEST (MeterComponentPainting, LitPartFollowsOrientationAndDirection)
{
    // Two thirds of 100 pixels is 66.7, rounded down to 66. Horizontal bars grow from the left and
    // light columns 0 to 65; vertical ones grow from the bottom and light rows 34 to 99. Reversing
    // swaps the end they start from. The range's top is 0 dB here, so the shift for reversed
    // meters adds nothing and the length stays the same.
    const struct
    {
        const char* name;
        int orientation, width, height;
        bool reversed;
        juce::Point<int> lastLit, firstUnlit; // 0.1 lights 66 pixels
    } cases[] = {
        {"horizontal", MeterComponent::horizontalBars, 100, 10, false, {65, 5}, {66, 5}},
        {"horizontal reversed", MeterComponent::horizontalBars, 100, 10, true, {34, 5}, {33, 5}},
        {"vertical", MeterComponent::verticalBars, 10, 100, false, {5, 34}, {5, 33}},
        {"vertical reversed", MeterComponent::verticalBars, 10, 100, true, {5, 65}, {5, 66}},
    };

    for (const auto& c : cases)
    {
        MeterComponent meter (c.orientation);
        meter.reversed.set (c.reversed);
        meter.setSize (c.width, c.height);
        meter.levelsToPositionsWithOffset ({0.1f, 0.1f});

        const auto image = renderComponent (meter);
        KeepRenderOnFailure keep (image, c.name);
        const auto lit = pixelAt (image, c.lastLit.x, c.lastLit.y);
        // The lit pixel only has to be opaque and differ from the track, so the check does not
        // depend on where along the gradient it falls.
        EXPECT_EQ (lit.getAlpha(), 0xff) << c.name;
        EXPECT_FALSE (coloursClose (lit, meterTestTrack)) << c.name << ": " << argbText (lit);
        EXPECT_METER_PIXEL (image, c.firstUnlit.x, c.firstUnlit.y, meterTestTrack) << c.name;
    }
}

TEST (MeterComponentPainting, BarRunsFromTheLowToTheHighColour)
{
    MeterComponent meter (MeterComponent::horizontalBars);
    meter.setSize (100, 10);
    meter.levelsToPositionsWithOffset ({1.0f, 1.0f});

    auto image = renderComponent (meter);
    KeepRenderOnFailure keepDefault (image, "default");
    EXPECT_METER_PIXEL (image, 10, 5, meterTestGreen);
    EXPECT_METER_PIXEL (image, 82, 5, juce::Colour (0xffffe600u)); // between the yellow stops
    // The last column is close to the high colour but still on the gradient, hence limits instead
    // of an exact match.
    EXPECT_GT (pixelAt (image, 99, 5).getRed(), 0xf0);
    EXPECT_LT (pixelAt (image, 99, 5).getGreen(), 0x30);

    // A colour change rebuilds the cached bar at once.
    MeterComponent::ColoursInfo blue;
    blue.low = blue.high = juce::Colour (0xff0000ffu);
    // Setting low and high alone would leave the default stops colouring the middle of the bar.
    blue.stops.clear();
    // No new level follows, so the bar has to be redrawn in the new colours from the position it
    // already holds.
    meter.colours.set (blue);
    image = renderComponent (meter);
    KeepRenderOnFailure keepBlue (image, "blue");
    EXPECT_METER_PIXEL (image, 10, 5, juce::Colour (0xff0000ffu));
    EXPECT_METER_PIXEL (image, 95, 5, juce::Colour (0xff0000ffu));
}

TEST (MeterComponentPainting, PeakMarkersSitAtThePeakWithTheirSize)
{
    // The marker starts at pixel 66 of the bar and extends by its size, but not in the same sense
    // for both orientations. Horizontally it runs on towards the high end, columns 66 and 67.
    // Vertically row 34 is its upper edge and it runs back down, so size 4 covers rows 34 to 37.
    const struct
    {
        const char* name;
        int orientation, width, height, size;
        std::vector<juce::Point<int>> marked, unmarked;
    } cases[] = {
        {"horizontal", MeterComponent::horizontalBars, 100, 10, 2, {{66, 5}, {67, 5}}, {{65, 5}, {68, 5}}},
        {"vertical", MeterComponent::verticalBars, 10, 100, 2, {{5, 34}, {5, 35}}, {{5, 33}, {5, 36}}},
        {"vertical, size 4", MeterComponent::verticalBars, 10, 100, 4, {{5, 34}, {5, 37}}, {{5, 33}, {5, 38}}},
    };

    for (const auto& c : cases)
    {
        MeterComponent meter (c.orientation);
        meter.peakSize.set (c.size);
        meter.setSize (c.width, c.height);
        // Only peaks are given, so the bar stays unlit and the marker stands alone on the track.
        meter.levelsToPositions ({0.1f, 0.1f});

        const auto image = renderComponent (meter);
        KeepRenderOnFailure keep (image, c.name);
        for (auto p : c.marked)
            EXPECT_METER_PIXEL (image, p.x, p.y, meterTestGreen) << c.name;
        for (auto p : c.unmarked)
            EXPECT_METER_PIXEL (image, p.x, p.y, meterTestTrack) << c.name;
    }
}

TEST (MeterComponentPainting, BackgroundColourMakesTheMeterOpaque)
{
    MeterComponent meter (MeterComponent::horizontalBars);
    meter.stereo.set (true);
    meter.setSize (100, 21);

    auto image = renderComponent (meter);
    // JUCE does not paint what lies behind an opaque component, so the meter may claim to be
    // opaque only when it fills the gap as well.
    EXPECT_FALSE (meter.isOpaque());
    // Two bars of 8 pixels cover rows 0 to 7 and 13 to 20; row 10 lies in the gap between them.
    EXPECT_METER_PIXEL (image, 50, 10, meterTestClear); // the gap
    EXPECT_METER_PIXEL (image, 50, 2, meterTestTrack);
    EXPECT_METER_PIXEL (image, 50, 17, meterTestTrack);

    MeterComponent::ColoursInfo navy;
    // The other colours keep their defaults, so the tracks must look as before.
    navy.background = juce::Colour (0xff000080u);
    meter.colours.set (navy);
    image = renderComponent (meter);
    KeepRenderOnFailure keep (image);
    EXPECT_TRUE (meter.isOpaque());
    EXPECT_METER_PIXEL (image, 50, 10, navy.background);
    EXPECT_METER_PIXEL (image, 50, 2, meterTestTrack);
}

TEST (MeterComponentPainting, AnEmptyMeterHasNoImagesAndPaintsNothing)
{
    // Covers no area at all and each dimension being zero by itself. Full level and full peak are
    // given, so a meter that tried to draw would have something to show.
    for (auto [width, height] : {std::pair{0, 0}, {100, 0}, {0, 20}})
    {
        MeterComponent meter (MeterComponent::horizontalBars);
        meter.setSize (width, height);
        meter.levelsToPositionsWithOffset ({1.0f, 1.0f});
        meter.levelsToPositions ({1.0f, 1.0f});
        EXPECT_FALSE (meter.hasCachedImages()) << width << " x " << height;
        EXPECT_METER_PIXEL (renderComponent (meter), 0, 0, meterTestClear) << width << " x " << height;
    }
}
