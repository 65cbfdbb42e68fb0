/*
 * Draws a tile in three layers: the background for its state, the caption in a strip near the
 * bottom, and the icon, which DrawableButton fits into the box from getImageBounds().
 */
#include "ui/switcher/panels/media/ToggleWithLabel.h"

#include "ui/switcher/ZantorLookAndFeel.h"

ToggleWithLabel::ToggleWithLabel (int captionOffset)
    : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
    , textOffset (captionOffset)
{
    setEdgeIndent (3);
}

juce::Colour ToggleWithLabel::backgroundFor (bool on, bool down)
{
    const auto base = on ? juce::Colour (0xffffffffu) : juce::Colour (0xff375266u);
    return down ? base.darker (0.4f) : base;
}

// At height 70 and offset 3 the box is 15 high at y 70 - 10 - 15 + 3 = 48. A tile of 10 px or less
// gives an empty box, and paintButton() then skips the caption.
juce::Rectangle<int> ToggleWithLabel::captionBox (int width, int height) const
{
    const int margin = juce::jmin (height, 10);
    const int boxHeight = juce::jmin (height - margin, 15);
    return {0, height - margin - boxHeight + textOffset, width, boxHeight};
}

void ToggleWithLabel::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const bool on = getToggleState();
    g.setColour (backgroundFor (on, down));
    g.fillRoundedRectangle (0.0f, 0.0f, (float)w, (float)h, 2.0f);

    // isEnabled() is false also while a parent is disabled.
    auto caption = findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    if (!isEnabled())
        caption = caption.withAlpha (0.5f);
    g.setColour (caption);
    g.setFont (getZantorFontWithPointHeight (13.0f));
    const auto box = captionBox (w, h);
    if (!box.isEmpty())
        g.drawText (getButtonText().toUpperCase(), box, juce::Justification::centred, true);
}

juce::Rectangle<float> ToggleWithLabel::getImageBounds() const
{
    // The indent is the total for two opposite sides: 20 in a 68 by 70 tile gives a 48 by 30 box
    // at (10, 10), with 20 px kept for the caption.
    const int indent = getEdgeIndent();
    const int w = getWidth();
    const int h = getHeight();
    return juce::Rectangle<int> (indent / 2, indent / 2, juce::jmax (w - indent, 0), juce::jmax (h - juce::jmin (h, 20) - indent, 0)).toFloat();
}
