/*
 * Draws the popup list's background and its items; both item helpers are static and depend on
 * their arguments alone, so colour and text area can be computed without drawing.
 */
#include "ui/switcher/panels/control/OutlinedPopupMenuLookAndFeel.h"

#include <algorithm>
#include <cmath>

void OutlinedPopupMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colour (0xff000000));
    juce::Path outline;
    // The half-pixel inset centres the one-pixel stroke on the outermost pixels, so it is neither
    // blurred nor cut off.
    outline.addRoundedRectangle (0.5f, 0.5f, static_cast<float> (width) - 1.0f, static_cast<float> (height) - 1.0f, 3.0f, 3.0f, false, false, true, true);
    g.setColour (juce::Colour (0xffb7b7b7));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

juce::Colour OutlinedPopupMenuLookAndFeel::itemTextColour (bool isActive, bool isTicked)
{
    const auto colour = juce::Colour (isTicked ? 0xff1fef81 : 0xffffffff);
    // Inactive halves the alpha: 255 * 0.5 = 127.5, which lround takes to 128.
    const auto alpha = std::min (255, static_cast<int> (std::lround (colour.getAlpha() * (isActive ? 1.0 : 0.5))));
    return colour.withAlpha (static_cast<juce::uint8> (alpha));
}

juce::Rectangle<int> OutlinedPopupMenuLookAndFeel::itemTextArea (juce::Rectangle<int> area)
{
    // An area narrower than 7 is trimmed to width 0, not below.
    return area.withTrimmedLeft (std::min (area.getWidth(), 7));
}

void OutlinedPopupMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool isActive, bool isHighlighted,
                                                      bool isTicked, bool, const juce::String& text, const juce::String&, const juce::Drawable*,
                                                      const juce::Colour*)
{
    if (isHighlighted && isActive)
    {
        g.setColour (juce::Colour (0xff575757));
        // One pixel stays free at either side, so the fill does not cover the outline.
        g.fillRect (area.getX() + 1, area.getY(), std::max (area.getWidth() - 2, 0), std::max (area.getHeight(), 0));
    }
    g.setColour (itemTextColour (isActive, isTicked));
    g.setFont (getZantorFontWithPointHeight (16.0f));
    g.drawText (text, itemTextArea (area), juce::Justification::centredLeft, true);
}
