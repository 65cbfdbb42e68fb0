/*
 * Draws the selection frame into an in-memory image, then checks the rectangle handed back through
 * the area argument and single pixels on and around the outline, and repeats the rectangle check
 * for an area without width.
 */
#include "ui/switcher/panels/scene/SelectionFrame.h"

#include <gtest/gtest.h>

TEST (SelectionFrame, MarksTheInnerNinetyPercentWithTicks)
{
    juce::Image image (juce::Image::ARGB, 1920, 1080, true);
    juce::Rectangle<int> area (0, 0, 1920, 1080);
    {
        juce::Graphics g (image);
        drawSelectionFrame (g, area);
    }
    // A margin of 5% comes off each side: 1920 * 0.05 = 96 and 1080 * 0.05 = 54, which leaves 1728
    // by 972.
    EXPECT_EQ (area, juce::Rectangle<int> (96, 54, 1728, 972));

    const juce::Colour yellow (0xFFFFDF37u);
    struct Probe
    {
        const char* label;
        int x, y;
        bool drawn;
    };
    const Probe probes[] = {
        {"left side of the frame", 98, 300, true},
        {"outside the frame", 90, 300, false},
        {"inside the frame", 110, 300, false},
        {"left tick outside the frame", 80, 540, true},
        {"left tick inside the frame", 120, 540, true},
        {"top tick", 960, 40, true},
        {"bottom tick", 960, 1040, true},
        {"right tick", 1836, 540, true},
        {"beyond the tick", 60, 540, false},
    };
    // The colour match is exact, so a pixel blended with the background counts as not drawn.
    for (const auto& p : probes)
        EXPECT_EQ (image.getPixelAt (p.x, p.y) == yellow, p.drawn) << p.label;
}

TEST (SelectionFrame, ATinyAreaStaysNonNegative)
{
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    juce::Rectangle<int> area (10, 10, 0, 5);
    juce::Graphics g (image);
    drawSelectionFrame (g, area);
    EXPECT_EQ (area, juce::Rectangle<int> (10, 10, 0, 5));
}
