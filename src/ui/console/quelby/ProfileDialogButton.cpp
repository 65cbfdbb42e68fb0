/*
 * Draws a dialog button whose text is a child label laid over its whole area, and places a pair of
 * such buttons around the middle of a panel.
 */
#include "ui/console/quelby/ProfileDialogButton.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"

ProfileDialogButton::ProfileDialogButton (const juce::String& text, juce::Colour fill)
    : juce::Button (text)
    , fillColour (fill)
{
    label.setFont (AppFonts::getFontWithPointHeight (12.0f, 0));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centred);
    // The label covers the button and would otherwise take the clicks meant for it.
    label.setInterceptsMouseClicks (false, false);
    // Assistive technology then meets one element, the button, described by the same text.
    label.setAccessible (false);
    label.setText (text, juce::dontSendNotification);
    addAndMakeVisible (label);
    setDescription (text);
}

void ProfileDialogButton::resized()
{
    label.setBounds (getLocalBounds());
}

void ProfileDialogButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setColour (down ? ColourShading::scaled (fillColour, ColourShading::pressed) : fillColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

void placeProfileDialogButtons (juce::Component& left, juce::Component& right, int width, int y, int h)
{
    // A width of 400 gives x 90 to 187 and 213 to 310; at 26 or less both button widths clamp to 0
    // instead of going negative.
    const int half = juce::jmin (width, (int)(width * 0.5));
    const int leftWidth = juce::jmax (0, juce::jmin (half - 13, 97));
    left.setBounds ((half - 13) - leftWidth, y, leftWidth, h);
    right.setBounds (half + juce::jmin (width - half, 13), y, juce::jmax (0, juce::jmin (width - half - 13, 97)), h);
}
