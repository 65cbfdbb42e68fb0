#include "ui/common/InputGainSetup.h"

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
// The console's gain offset: while it is active the stepper shows the gain 22 dB higher.
constexpr int inputGainDisplayOffset = 22;
constexpr int inputGainTextColourId = 64;
} // namespace

InputGainSetup::InputGainSetup()
{
    setOpaque (false);

    levelLabel.setText (juce::translate ("Level"), juce::dontSendNotification);
    levelLabel.setFont (AppFonts::getFontWithPointHeight (18.5f, 0));
    levelLabel.setColour (juce::Label::textColourId, AppColours::get (inputGainTextColourId));
    levelLabel.setJustificationType (juce::Justification::centred);
    levelLabel.setEditable (false);
    levelLabel.setOpaque (false);
    addAndMakeVisible (levelLabel);

    decreaseButton.setDescription (juce::translate ("Decrease gain"));
    decreaseButton.onClick = [this]
    { decreaseClicked(); };
    addAndMakeVisible (decreaseButton);

    increaseButton.setDescription (juce::translate ("Increase gain"));
    increaseButton.onClick = [this]
    { increaseClicked(); };
    addAndMakeVisible (increaseButton);

    // Both properties are members, so the connections end with the widget.
    gain.changed.connect (&InputGainSetup::setGainText, this);
    gainOffsetActive.changed.connect ([this] (bool)
                                      { setGainText (gain.get()); });

    // The properties only signal changes: a page whose gain stays at the initial 0 would
    // otherwise never see a number.
    setGainText (gain.get());
}

void InputGainSetup::setGainText (int value)
{
    valueText.clear();
    const auto shown = gainOffsetActive.get() ? value + inputGainDisplayOffset : value;
    valueText.append (juce::String (shown), AppFonts::getFontWithPointHeight (valueFontSize, 0));
    valueText.append (juce::translate ("dB"), AppFonts::getFontWithPointHeight (valueFontSize * 0.5f, 0));
    valueText.setJustification (juce::Justification::centred);
    valueText.setColour (AppColours::get (inputGainTextColourId));
    repaint();

    // Spoken as the device knows it: no offset, and the unit untranslated.
    if (isShowing())
        AccessibilityAnnouncer::announce (juce::String (value) + "dB");
}

void InputGainSetup::paint (juce::Graphics& g)
{
    valueText.draw (g, valueArea);
}

void InputGainSetup::resized()
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    const auto labelHeight = h * 0.28f;
    levelLabel.setBounds (juce::Rectangle<float> (0.0f, 0.0f, w, labelHeight).toNearestInt());

    auto rest = juce::Rectangle<float> (w * 0.18f, labelHeight, juce::jmax (0.0f, w * 0.64f), h - labelHeight);
    const auto buttonWidth = rest.getWidth() * 0.113f;
    decreaseButton.setBounds (rest.removeFromLeft (buttonWidth).toNearestInt());
    increaseButton.setBounds (rest.removeFromRight (buttonWidth).toNearestInt());
    valueArea = rest;
}
