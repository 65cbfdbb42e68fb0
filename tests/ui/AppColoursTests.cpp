/*
 * Checks the colour tables and the gradients built from them. Lookups take a plain number and
 * answer an unknown one with transparent black or an empty list, so callers need no range check.
 * Gradient lists hold colour and position pairs, which makeGradient lays over a rectangle,
 * optionally mirrored; the tests read the stops back from the finished gradient.
 */
#include "ui/common/AppColours.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
const juce::Colour transparentBlack (0x00000000u);
const juce::Colour green (0xff24ff00u), yellow (0xffffe600u), red (0xffff0000u);

/** The stops of a gradient as the framework holds them, in position order. */
std::vector<std::pair<double, juce::uint32>> stopsOf (const juce::ColourGradient& gradient)
{
    // Positions come back as double and colours as plain ARGB numbers, so expected stops can be
    // written as literals.
    std::vector<std::pair<double, juce::uint32>> stops;
    for (int i = 0; i < gradient.getNumColours(); ++i)
        stops.emplace_back (gradient.getColourPosition (i), gradient.getColour (i).getARGB());
    return stops;
}
} // namespace

TEST (AppColoursPalette, IdsGiveTheirColourAndAnythingElseTransparentBlack)
{
    // Transparent black is both the value of id 2 and the answer for an id without a colour, so a
    // caller cannot tell the two apart by the result. The extreme ints guard against index
    // arithmetic that overflows.
    const struct
    {
        int id;
        juce::uint32 argb;
    } cases[] = {
        {0, 0xff000000u},
        {1, 0xffffffffu},
        {2, 0x00000000u},
        {258, 0xff818181u},
        {85, 0x0fff0000u},  // translucent although its neighbours are opaque
        {149, 0x004e4e4eu}, // fully transparent
        {158, 0x1900ffd1u},
        {140, 0x00000000u}, // ids without a colour
        {240, 0x00000000u},
        {259, 0x00000000u}, // outside the palette
        {-1, 0x00000000u},
        {INT_MAX, 0x00000000u},
        {INT_MIN, 0x00000000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ (AppColours::get (c.id).getARGB(), c.argb) << "id " << c.id;
}

TEST (AppColoursChoices, IndexedColoursNeverReadOutsideTheirList)
{
    EXPECT_EQ (AppColours::getIndexedColour (0).getARGB(), 0xffdd1919u);
    EXPECT_EQ (AppColours::getIndexedColour (11).getARGB(), 0xffff00e5u);
    // The list has twelve colours, 0 to 11, so 12 is the first index past the end.
    EXPECT_EQ (AppColours::getIndexedColour (12), transparentBlack);
    EXPECT_EQ (AppColours::getIndexedColour (-1), transparentBlack);

    const auto indexed = AppColours::getIndexedColours();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (indexed[(size_t)i], AppColours::getIndexedColour (i)) << i;

    const auto headphones = AppColours::getHeadphoneColours();
    EXPECT_EQ (headphones.front().getARGB(), 0xffd43580u);
    EXPECT_EQ (headphones.back().getARGB(), 0xfffdba0eu);
}

TEST (AppColoursGradients, EachListIsOneLastingObjectAndUnknownIdsAreEmpty)
{
    EXPECT_TRUE (AppColours::getGradientColours (26).empty());
    EXPECT_TRUE (AppColours::getGradientColours (-1).empty());

    const auto& meter = AppColours::getGradientColours (25);
    // Comparing addresses shows that the list is not rebuilt for each call, so a reference to it
    // can be kept.
    EXPECT_EQ (&meter, &AppColours::getGradientColours (25));
    ASSERT_EQ (meter.size(), 5u);
    EXPECT_EQ (meter[2].first, yellow);
    EXPECT_FLOAT_EQ (meter[2].second, 0.77f);

    // Lists 12 to 23 follow the indexed colours' hues: a bright first stop, a darker second.
    EXPECT_EQ (AppColours::getGradientColours (12).front().first, red);
    EXPECT_EQ (AppColours::getGradientColours (23).size(), 2u);
}

TEST (AppColoursGradients, SeveralStopsRunDownTheCentreLineAndReverseAsAMirror)
{
    // The area is ten wide and starts at 0, so its centre line is x = 5. Both end points below lie
    // on it, at the top and bottom edges.
    const juce::Rectangle<float> area (0.0f, 0.0f, 10.0f, 100.0f);
    const struct
    {
        bool reversed;
        std::vector<std::pair<double, juce::uint32>> stops;
    } cases[] = {
        {false, {{0.0, green.getARGB()}, {0.69, green.getARGB()}, {0.77, yellow.getARGB()}, {0.91, yellow.getARGB()}, {1.0, red.getARGB()}}},
        {true, {{0.0, red.getARGB()}, {0.09, yellow.getARGB()}, {0.23, yellow.getARGB()}, {0.31, green.getARGB()}, {1.0, green.getARGB()}}},
    };
    // Reversing keeps the end points and turns each position p into 1 - p: yellow at 0.77 moves to
    // 0.23 and green at 0.69 to 0.31. The order of the stops turns round as well.
    for (const auto& c : cases)
    {
        const auto gradient = AppColours::makeGradient (AppColours::getGradientColours (25), area, c.reversed);
        EXPECT_FALSE (gradient.isRadial);
        EXPECT_EQ (gradient.point1, juce::Point<float> (5.0f, 0.0f));
        EXPECT_EQ (gradient.point2, juce::Point<float> (5.0f, 100.0f));

        const auto stops = stopsOf (gradient);
        ASSERT_EQ (stops.size(), c.stops.size()) << "reversed " << c.reversed;
        for (size_t i = 0; i < stops.size(); ++i)
        {
            // The list holds its positions as float, so 1 - 0.77 is not exact and a small
            // tolerance is needed.
            EXPECT_NEAR (stops[i].first, c.stops[i].first, 1.0e-6) << "reversed " << c.reversed << ", stop " << i;
            EXPECT_EQ (stops[i].second, c.stops[i].second) << "reversed " << c.reversed << ", stop " << i;
        }
    }
}

TEST (AppColoursGradients, OneStopIsAFlatFillCornerToCorner)
{
    const auto gradient = AppColours::makeGradient (AppColours::getGradientColours (0), {3.0f, 4.0f, 10.0f, 20.0f}, true);
    EXPECT_EQ (gradient.point1, juce::Point<float> (3.0f, 4.0f));
    // The far corner is the origin plus the size: 3 + 10 = 13 and 4 + 20 = 24.
    EXPECT_EQ (gradient.point2, juce::Point<float> (13.0f, 24.0f));
    // The single colour is set at both ends, which makes the fill flat, and reversing it changes
    // nothing.
    ASSERT_EQ (gradient.getNumColours(), 2);
    EXPECT_EQ (gradient.getColour (0).getARGB(), 0xff000000u);
    EXPECT_EQ (gradient.getColour (1).getARGB(), 0xff000000u);

    // No caller passes an empty list; one that did gets nothing drawn.
    const auto empty = AppColours::makeGradient ({}, {0.0f, 0.0f, 10.0f, 10.0f}, false);
    EXPECT_EQ (empty.getColourAtPosition (0.5), transparentBlack);
}
