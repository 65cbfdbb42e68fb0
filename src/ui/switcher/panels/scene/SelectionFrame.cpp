/*
 * Shrinks the caller's rectangle in place, then draws the outline and its four edge ticks from the
 * shrunk result.
 */
#include "ui/switcher/panels/scene/SelectionFrame.h"

void drawSelectionFrame (juce::Graphics& g, juce::Rectangle<int>& area)
{
    g.setColour (juce::Colour (0xFFFFDF37u));
    const auto dx = (int)((float)area.getWidth() * 0.05f);
    const auto dy = (int)((float)area.getHeight() * 0.05f);
    // The margins are cut to whole pixels: 1920 x 1080 at the origin gives 96 and 54, so the frame
    // is 1728 x 972 at (96, 54).
    area = {area.getX() + dx, area.getY() + dy, juce::jmax (0, area.getWidth() - 2 * dx), juce::jmax (0, area.getHeight() - 2 * dy)};
    g.drawRect (area, 6);

    const auto x = (float)area.getX(), y = (float)area.getY(), w = (float)area.getWidth(), h = (float)area.getHeight();
    const auto cx = (float)(area.getX() + area.getWidth() / 2), cy = (float)(area.getY() + area.getHeight() / 2);
    // A tick is 50 px long, 22 outside the frame's edge and 28 inside.
    g.drawLine (x - 22.0f, cy, x + 28.0f, cy, 6.0f);
    g.drawLine (x + w - 28.0f, cy, x + w + 22.0f, cy, 6.0f);
    g.drawLine (cx, y - 22.0f, cx, y + 28.0f, 6.0f);
    g.drawLine (cx, y + h - 28.0f, cx, y + h + 22.0f, 6.0f);
}
