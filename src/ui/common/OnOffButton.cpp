/*
 * Paints a rounded face for a bool owned elsewhere, under a label that fills the button. Text and
 * face both follow that property, not the base button's toggle state. Property changes and both
 * colour setters go through updateText, so the text colour always matches the current on-face.
 */
#include "ui/common/OnOffButton.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
// The gradient list and the colour whose light yellow needs dark text on it.
constexpr int onOffYellowGradientId = 15;
const juce::Colour onOffYellow (0xffffe600u);
// The off face.
constexpr int onOffOffGradientId = 2;
} // namespace

OnOffButton::OnOffButton (Property_Base<bool>* stateToMirror)
    : juce::Button ({})
    , state (stateToMirror)
{
    // Required: the constructor, the colour setters and painting all dereference it.
    jassert (state != nullptr);
    setOpaque (false);

    label.setFont (AppFonts::getFontWithPointHeight (fontSize, 0));
    label.setColour (juce::Label::textColourId, AppColours::get (1));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setOpaque (false);
    label.setInterceptsMouseClicks (false, false);

    setToggleState (false, juce::dontSendNotification);
    addAndMakeVisible (label);
    setGradient (gradientId);
    // The property outlives the button, so the button holds the connection: a change after
    // the button is gone must not reach it.
    stateConnection = state->changed.connect (&OnOffButton::updateText, this);
    updateText (state->get());
}

void OnOffButton::setGradient (int id)
{
    gradientId = id;
    onGradient = AppColours::makeGradient (AppColours::getGradientColours (id), getLocalBounds().toFloat(), false);
    // Recomputed with each choice, so leaving the yellow list brings the light text back.
    darkText = id == onOffYellowGradientId;
    updateText (state->get());
    repaint();
}

void OnOffButton::setColour (juce::Colour colour)
{
    onGradient = juce::ColourGradient::vertical (colour, 0.0f, colour.darker (0.4f), (float)getHeight());
    // An exact match, alpha included; a nearby yellow keeps the light text.
    darkText = colour == onOffYellow;
    updateText (state->get());
    repaint();
}

void OnOffButton::updateText (bool on)
{
    // The label covers the button and is not opaque, so the repaint caused by a changed text
    // redraws the face beneath it too.
    label.setText (juce::translate (on ? "ON" : "OFF"), juce::dontSendNotification);
    // Dark text applies only while on, since the off-face stays the same whatever the on-colour.
    label.setColour (juce::Label::textColourId, AppColours::get (on && darkText ? 65 : 64));
    resized();
}

void OnOffButton::resized()
{
    label.setBounds (getLocalBounds());
}

void OnOffButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = getLocalBounds().toFloat();
    if (state->get())
        g.setGradientFill (onGradient);
    else
        g.setGradientFill (AppColours::makeGradient (AppColours::getGradientColours (onOffOffGradientId), bounds, false));
    g.fillRoundedRectangle (bounds, cornerSize);

    if (shouldDrawButtonAsDown)
    {
        // 0x33 of 255 is a 20 % veil, drawn with the same corners so that it stays within the
        // face.
        g.setColour (AppColours::get (0).withAlpha ((juce::uint8)0x33));
        g.fillRoundedRectangle (bounds, cornerSize);
    }
}
