/*
 * Paints each button in one shared routine that asks the subclass for a top colour, given the
 * pressed state, and derives the bottom colour from that result. A press therefore changes both
 * ends of the gradient although only topColour is told about it. Subclasses supply colours and
 * text; the one with an on state stores its face colour and repaints when it changes.
 */
#include "ui/console/source/SourceSetupButtons.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"

namespace source_setup
{
WideButton::WideButton()
    : juce::Button ({})
{
    setOpaque (false);
    label.setOpaque (false);
    label.setFont (AppFonts::getFontWithPointHeight (18.5f, 0));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    // The label fills the whole button, so without this it would take every click.
    label.setInterceptsMouseClicks (false, false);
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    addAndMakeVisible (label);
}

// Shows the text as given, so callers translate it first.
void WideButton::setText (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    setDescription (text);
}

juce::Colour WideButton::bottomColour (juce::Colour top) const
{
    return ColourShading::scaled (top, ColourShading::pressed);
}

void WideButton::resized()
{
    label.setBounds (getLocalBounds());
}

void WideButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // Only pressing changes the face; hovering does not.
    const auto top = topColour (down);
    // Both gradient points have x = 0, which makes it purely vertical over the full height.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottomColour (top), 0.0f, (float)getHeight(), false));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

juce::Colour PairDeviceButton::topColour (bool down) const
{
    const auto face = AppColours::get (111);
    return down ? ColourShading::scaled (face, ColourShading::slight) : face;
}

// Matches the off state of setOn: face 111 here, and text colour 64 from the base constructor.
GainwiseAndPadButton::GainwiseAndPadButton()
    : stateColour (AppColours::get (111))
{
}

void GainwiseAndPadButton::setOn (bool shouldBeOn)
{
    on = shouldBeOn;
    stateColour = AppColours::get (on ? 112 : 111);
    label.setColour (juce::Label::textColourId, AppColours::get (on ? 65 : 64));
    repaint();
}

juce::Colour GainwiseAndPadButton::topColour (bool down) const
{
    // Shades a copy, so releasing the button brings back the stored on or off colour.
    return down ? ColourShading::scaled (stateColour, ColourShading::slight) : stateColour;
}

OutputRoutButton::OutputRoutButton()
{
    setText (juce::translate ("Output Routing"));
}

juce::Colour OutputRoutButton::topColour (bool down) const
{
    const auto face = AppColours::get (111);
    return down ? ColourShading::scaled (face, ColourShading::pressed) : face;
}

ConfigurePadsButton::ConfigurePadsButton()
{
    setText (juce::translate ("Configure NIMBL Pads"));
}

juce::Colour ConfigurePadsButton::topColour (bool down) const
{
    return ColourShading::towardsWhite (AppColours::get (111), down ? 2.0f / 3.0f : ColourShading::pressed);
}

juce::Colour ConfigurePadsButton::bottomColour (juce::Colour top) const
{
    // Replaces the base class's factor; `top` already includes the pressed tint chosen in
    // topColour.
    return ColourShading::scaled (top, 2.0f / 3.0f);
}
} // namespace source_setup
