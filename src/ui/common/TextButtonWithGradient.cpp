/*
 * Fills a rounded button face with one colour or a vertical blend of two, then centres the caption
 * on it, repainting whenever either colour changes.
 */
#include "ui/common/TextButtonWithGradient.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

TextButtonWithGradient::TextButtonWithGradient (const juce::String& name)
    : juce::TextButton (name)
    , topColour (AppColours::get (2))
    , bottomColour (AppColours::get (2))
{
    // The rounded corners leave pixels undrawn, so what lies behind the button must be painted
    // too.
    setOpaque (false);
    // The properties are members, so these connections end with the button.
    topColour.changed.connect ([this] (const juce::Colour&)
                               { repaint(); });
    bottomColour.changed.connect ([this] (const juce::Colour&)
                                  { repaint(); });
}

void TextButtonWithGradient::paintButton (juce::Graphics& g, bool, bool)
{
    const auto top = topColour.get(), bottom = bottomColour.get();
    // Equal ends, as after construction, take a plain fill instead of a gradient.
    if (top == bottom)
        g.setColour (top);
    else
        g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, (float)getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    g.setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    g.setColour (AppColours::get (64));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}
