#include "ui/common/TitleBarButtons.h"

#include "ui/common/AppColours.h"

namespace
{
constexpr float titleBarButtonCornerRadius = 10.0f;
constexpr float titleBarButtonStroke = 1.5f;
/** Half the cross's arm span, and the dash's offset and half length, for a 26-pixel button. */
constexpr float titleBarButtonMarkSize = 3.7f;
/** Alpha of a pressed or disabled button (0.7). */
constexpr juce::uint8 titleBarButtonDimAlpha = 178;

/** Returns a palette colour at the dimmed alpha when the button is pressed or disabled. */
juce::Colour titleBarButtonColour (const juce::Button& button, int paletteId, bool drawnDown)
{
    const auto colour = AppColours::get (paletteId);
    return (drawnDown || !button.isEnabled()) ? colour.withAlpha (titleBarButtonDimAlpha) : colour;
}

/** Fills the button's rounded square and leaves the mark's colour set. */
void paintTitleBarButtonFace (juce::Graphics& g, const juce::Button& button, bool drawnDown)
{
    g.setColour (titleBarButtonColour (button, 124, drawnDown));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), titleBarButtonCornerRadius);
    g.setColour (titleBarButtonColour (button, 125, drawnDown));
}
} // namespace

CloseButton::CloseButton (const juce::String& name)
    : juce::Button (name)
{
}

void CloseButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    paintTitleBarButtonFace (g, *this, shouldDrawButtonAsDown);

    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    const auto f = (w / 26.0f) * titleBarButtonMarkSize;
    const auto cx = w / 2.0f;
    const auto cy = h / 2.0f;

    juce::Path cross;
    cross.addLineSegment ({cx - f, cy - f, cx + f, cy + f}, titleBarButtonStroke);
    cross.addLineSegment ({cx - f, cy + f, cx + f, cy - f}, titleBarButtonStroke);
    g.fillPath (cross);
}

MinimiseButton::MinimiseButton (const juce::String& name)
    : juce::Button (name)
{
}

void MinimiseButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    paintTitleBarButtonFace (g, *this, shouldDrawButtonAsDown);

    const auto cx = (float)getWidth() / 2.0f;
    const auto y = (float)getHeight() / 2.0f + titleBarButtonMarkSize;

    juce::Path dash;
    dash.addLineSegment ({cx - titleBarButtonMarkSize, y, cx + titleBarButtonMarkSize, y}, titleBarButtonStroke);
    g.fillPath (dash);
}
