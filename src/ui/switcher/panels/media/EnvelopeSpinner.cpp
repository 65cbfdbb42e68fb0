#include "ui/switcher/panels/media/EnvelopeSpinner.h"

#include <cmath>

FloatSpinner::FloatSpinner (Property_Base<float>& valueToShow, const juce::String& captionText)
    : Spinner<float> (valueToShow, captionText, 1)
{
    caption.setColour (juce::Label::textColourId, juce::Colours::white);
    FloatSpinner::updateText();
}

void FloatSpinner::setValue (float newValue)
{
    const auto limited = juce::jlimit (minimum, maximum, newValue);
    if (limited != value.get())
        value.set (limited);
}

void FloatSpinner::nudge (int delta)
{
    setValue (value.get() + (float)delta / 200.0f);
}

void FloatSpinner::updateText()
{
    valueLabel.setText (juce::String::formatted ("%.2f", (double)value.get()), juce::dontSendNotification);
}

void FloatSpinner::paint (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    g.setColour (juce::Colour (0xff6c6c6cu));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 3.0f);
}

EnvelopeSpinner::EnvelopeSpinner (Property_Base<float>& valueToShow, Property_Base<bool>& draggingFlag, const juce::String& captionText,
                                  std::function<void (float)> valueSetter)
    : FloatSpinner (valueToShow, captionText)
    , flag (draggingFlag)
    , setter (std::move (valueSetter))
{
    jassert (setter != nullptr); // the spinner never sets its property itself
    EnvelopeSpinner::updateText();
    mirrorProperty (editing, flag);
}

EnvelopeSpinner::~EnvelopeSpinner()
{
    editing.changed.disconnect (&Property_Base<bool>::set, &flag);
}

int EnvelopeSpinner::percentOf (float fraction)
{
    // A typed 53 is stored as 0.53f, which is a hair below 0.53: the tolerance keeps it 53
    // while 0.999 still shows 99.
    return (int)std::floor ((double)fraction * 100.0 + 1.0e-4);
}

void EnvelopeSpinner::setValue (float newValue)
{
    setter (juce::jlimit (minimum, maximum, newValue)); // an empty setter throws
}

void EnvelopeSpinner::updateText()
{
    valueLabel.setText (juce::String::formatted ("%d", percentOf (value.get())), juce::dontSendNotification);
}

void EnvelopeSpinner::editorHidden (juce::Label*, juce::TextEditor&)
{
    // Escape and a lost focus leave the shown percentage in the label; setting it again
    // would move a point that lies between two whole percentages.
    const auto text = valueLabel.getText();
    if (text != juce::String (percentOf (value.get())))
        setValue ((float)text.getIntValue() / 100.0f);
    updateText();
    repaint();
}
