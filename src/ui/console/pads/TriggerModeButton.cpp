/*
 * Draws a choice button as a gradient face with a caption label covering it. The constructor's
 * mode only picks the caption and is not stored. setSelected() keeps the flag that paintButton()
 * passes to paintChoiceFace(), so text colour and face change together.
 */
#include "ui/console/pads/TriggerModeButton.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"

TriggerModeButton::TriggerModeButton (int mode)
    : juce::Button (juce::String())
{
    setOpaque (false);
    caption.setEditable (false, false, false);
    caption.setWantsKeyboardFocus (false);
    // The caption fills the whole button, so clicks have to pass through it to reach the button.
    caption.setInterceptsMouseClicks (false, false);
    caption.setJustificationType (juce::Justification::centred);
    caption.setFont (AppFonts::getFontWithPointHeight (15.0f, 0));
    caption.setColour (juce::Label::textColourId, AppColours::get (64));
    caption.setAccessible (false);
    caption.setText (captionFor (mode), juce::dontSendNotification);
    addAndMakeVisible (caption);
    setDescription (caption.getText());
}

TriggerModeButton::~TriggerModeButton() = default;

juce::String TriggerModeButton::captionFor (int mode)
{
    if (mode == 0)
        return juce::translate ("Momentary");
    if (mode == 1)
        return juce::translate ("Latching");
    // A mode such as 2 leaves both the caption and the button's description empty.
    return {};
}

void TriggerModeButton::setSelected (bool s)
{
    selected = s;
    caption.setColour (juce::Label::textColourId, AppColours::get (64 + (s ? 1 : 0)));
    repaint();
}

// Works from its arguments alone, so other code can paint the same face without having a
// TriggerModeButton.
void TriggerModeButton::paintChoiceFace (juce::Graphics& g, juce::Rectangle<int> area, bool isSelected)
{
    const auto base = AppColours::get (isSelected ? 112 : 111);
    const auto second = isSelected ? ColourShading::scaled (base, ColourShading::pressed)
                                   : ColourShading::towardsWhite (base, ColourShading::pressed);
    const auto bounds = area.toFloat();
    g.setGradientFill (juce::ColourGradient (base, 0.0f, bounds.getY(), second, 0.0f, bounds.getBottom(), false));
    g.fillRoundedRectangle (bounds, 5.0f);
}

void TriggerModeButton::paintButton (juce::Graphics& g, bool, bool)
{
    paintChoiceFace (g, getLocalBounds(), selected);
}

void TriggerModeButton::resized()
{
    caption.setBounds (getLocalBounds());
}
