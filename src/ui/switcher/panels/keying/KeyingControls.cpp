/*
 * Builds the keying panel's slider rows, its GREEN / BLUE choice and its numeric rows. Parameter
 * and ColourSelector work alike: a user's action writes the control's own property, and the
 * property's change signal redraws the control, so a value from the user and one from the model
 * take the same path to the screen. That redraw sends no notifications, which keeps the two
 * directions from chasing each other. The numeric rows have no class here; the panel that owns
 * them listens to their editors itself.
 */
#include "ui/switcher/panels/keying/KeyingControls.h"

#include "ui/switcher/ZantorLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace keyingControls
{
constexpr juce::uint32 dimText = 0xFF6C6C6C;
constexpr juce::uint32 greenOn = 0xFF46D614;
constexpr juce::uint32 blueOn = 0xFF143FD6;
constexpr juce::uint32 greyedOn = 0xFFB7B7B7;

// Sets what the two buttons share in either state; the colours of a pressed button depend on
// enablement and come from refreshEnablement.
void setUpColourButton (juce::TextButton& button)
{
    button.getProperties().set (zantorFontSizeKey, 16.0);
    button.getProperties().set (zantorCornerSizeKey, 3.0);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (dimText));
}
} // namespace keyingControls
} // namespace

//==============================================================================
KeyingPanel::Parameter::Parameter (const juce::String& name, float min, float max, uint64_t steps)
    : minimum (min)
    , maximum (max)
{
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setBorderSize ({});
    nameLabel.setFont (getZantorFontWithPointHeight (16.0f));
    addAndMakeVisible (nameLabel);

    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The interval is the range divided by the steps: 0.25 to 5 in 200 steps moves by 0.02375.
    // With 0 steps the interval is 0, which makes the slider continuous.
    slider.setRange (minimum, maximum, steps > 0 ? ((double)maximum - (double)minimum) / (double)steps : 0.0);
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xFFFFFFFF));
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xFF2C2C2C));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0xFF1FEF81));
    slider.setScrollWheelEnabled (false);
    slider.addListener (this);
    addAndMakeVisible (slider);

    valueLabel.setBorderSize ({});
    valueLabel.setFont (getZantorFontWithPointHeight (16.0f));
    valueLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (valueLabel);

    valueConnection = value.changed.connect ([this] (float v)
                                             { showValue (v); });
    // The signal reports later changes; the value present now has to be shown by hand.
    showValue (value.get());
}

KeyingPanel::Parameter::~Parameter()
{
    valueConnection.disconnect();
    slider.removeListener (this);
}

void KeyingPanel::Parameter::showValue (float v)
{
    // Silent, or each value from the model would come back through sliderValueChanged.
    slider.setValue (v, juce::dontSendNotification);
    const auto span = (double)maximum - (double)minimum;
    // On a range of 0.25 to 5, 2.625 gives 50 and 1.0 gives 15.78, cut to 15 below. A range
    // without width reads 0 instead of dividing by zero. The percentage is not clamped, so a value
    // of 6 there reads 121.
    auto percent = span != 0.0 ? ((double)v - (double)minimum) / span * 100.0 : 0.0;
    // A value the switcher sent as NaN or infinity has no percentage; show 0 rather than
    // whatever the conversion makes of it.
    if (!std::isfinite (percent))
        percent = 0.0;
    valueLabel.setText (juce::String ((long long)std::trunc (percent)), juce::dontSendNotification);
}

void KeyingPanel::Parameter::sliderValueChanged (juce::Slider*)
{
    // The slider works in double and the property in float; compared as floats, a mere difference
    // in precision does not count as a move.
    const auto v = (float)slider.getValue();
    // An unordered comparison (a NaN on either side) counts as a change.
    if (!(v == value.get()))
        value.forceSet (v);
}

void KeyingPanel::Parameter::resized()
{
    const auto w = getWidth();
    const auto rowHeight = std::min (18, getHeight());
    nameLabel.setBounds (0, 0, w, rowHeight);
    // At the 42 pixels the panel gives a row, the lower line gets its full 18; at 30 it gets 6,
    // and at 24 or less nothing.
    const auto lowerHeight = std::clamp (getHeight() - 24, 0, 18);
    valueLabel.setBounds (w - 29, 24, 29, lowerHeight);
    // In a row 200 wide the slider runs from -7 to 178 and the read-out from 171 to 200.
    slider.setBounds (-7, 24, std::max (0, w - 15), lowerHeight);
}

//==============================================================================
bool KeyingPanel::ColourSelector::isBlue (uint32_t colour) noexcept
{
    // Red plays no part: 0x204060 has green 0x40 below blue 0x60 and is blue, while 0xFF0000 has
    // both at 0 and is green.
    return ((colour >> 8) & 0xFFu) < (colour & 0xFFu);
}

KeyingPanel::ColourSelector::ColourSelector (ZantorInfo::VideoInputInfo& editedInput)
    : input (editedInput)
{
    greenButton.setButtonText (juce::translate ("GREEN"));
    blueButton.setButtonText (juce::translate ("BLUE"));
    keyingControls::setUpColourButton (greenButton);
    keyingControls::setUpColourButton (blueButton);
    blueButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (keyingControls::blueOn));
    greenButton.addListener (this);
    blueButton.addListener (this);
    addAndMakeVisible (greenButton);
    addAndMakeVisible (blueButton);

    colourConnection = keyColour.changed.connect ([this] (uint32_t c)
                                                  { showColour (c); });
    showColour (keyColour.get());
}

KeyingPanel::ColourSelector::~ColourSelector()
{
    colourConnection.disconnect();
    greenButton.removeListener (this);
    blueButton.removeListener (this);
}

void KeyingPanel::ColourSelector::showColour (uint32_t colour)
{
    const bool blue = isBlue (colour);
    // The buttons do not toggle themselves; their state comes from the colour alone, so exactly
    // one of them is on.
    greenButton.setToggleState (!blue, juce::dontSendNotification);
    blueButton.setToggleState (blue, juce::dontSendNotification);
    refreshEnablement();
}

void KeyingPanel::ColourSelector::refreshEnablement()
{
    // isEnabled also takes the parents into account, so disabling the whole panel greys the choice
    // too.
    const bool en = isEnabled();
    greenButton.setEnabled (en);
    blueButton.setEnabled (en);
    greenButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (en ? keyingControls::greenOn : keyingControls::greyedOn));
    blueButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (en ? keyingControls::blueOn : keyingControls::greyedOn));
    const auto onText = juce::Colour (en ? 0xFF000000 : keyingControls::dimText);
    greenButton.setColour (juce::TextButton::textColourOnId, onText);
    blueButton.setColour (juce::TextButton::textColourOnId, onText);
}

void KeyingPanel::ColourSelector::enablementChanged()
{
    refreshEnablement();
}

void KeyingPanel::ColourSelector::buttonClicked (juce::Button* button)
{
    // The colour is written before the key mode is sent again, so those who look again find the
    // new colour.
    if (button == &greenButton)
        keyColour.set (green);
    else if (button == &blueButton)
        keyColour.set (blue);
    else
        return;
    // Whoever follows the key mode (the panel's CHROMA switch among them) looks again.
    input.keyMode.forceSet (input.keyMode.get());
}

void KeyingPanel::ColourSelector::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (keyingControls::greyedOn));
    g.drawRoundedRectangle (0.5f, 0.5f, (float)getWidth() - 1.0f, (float)getHeight() - 1.0f, 3.0f, 1.0f);
}

void KeyingPanel::ColourSelector::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The two buttons share the width inside a 3-pixel margin. At 200 wide, 194 remain: green
    // covers 3 to 100 and blue 100 to 197. At 201 the odd pixel stays free at the right. Below 7
    // both have no width.
    const auto a = w < 7 ? 0 : w - 6;
    const auto half = a / 2;
    const auto buttonHeight = std::clamp (h - 6, 0, 29);
    const auto greenWidth = std::min (a, half);
    greenButton.setBounds (3, 3, greenWidth, buttonHeight);
    blueButton.setBounds (3 + greenWidth, 3, std::min (a - greenWidth, half), buttonHeight);
}

//==============================================================================
void configureKeyingLabel (juce::Component& panel, juce::Label& label, const juce::String& text)
{
    if (!label.getBorderSize().isEmpty())
        label.setBorderSize ({});
    label.setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
    label.setFont (getZantorFontWithPointHeight (16.0f));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setText (text, juce::dontSendNotification);
    panel.addChildComponent (label);
}

void configureNumericEditor (KeyingPanel& panel, juce::TextEditor& editor)
{
    // The filter works on characters, not on the number: "1.2.3" can be typed, and the range is
    // applied when the entry is taken over. A minus sign cannot be entered.
    editor.setInputRestrictions (10, "0123456789.");
    editor.setFont (getZantorFontWithPointHeight (16.0f));
    // setFont applies to text inserted later; this call covers text already in the editor.
    editor.applyFontToAllText (getZantorFontWithPointHeight (16.0f));
    // The editor keeps a plain pointer to the panel, which must remove itself before it goes; the
    // panel's destructor does.
    editor.addListener (&panel);
    panel.addChildComponent (editor);
}
