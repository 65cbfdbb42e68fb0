/*
 * Shows a gain in a black box between two step buttons and turns each click into a step of
 * `value`. A change of `value` or `range` runs updateButtons, which works out again which steps
 * are possible and repaints; a change of `offset` alters only the shown text and just repaints.
 * The clamping works on the raw `value`, not on the shown sum.
 */
#include "ui/switcher/audio/InputLevelPanel.h"

#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"

namespace
{
void setUpStepButton (ColouredDrawableButton& button, std::unique_ptr<juce::Drawable> icon, juce::Button::Listener* listener)
{
    button.autoRepeat.set (true);
    if (icon != nullptr)
        button.setImages (icon.get());
    button.setColours (juce::Colour (0xff404245), juce::Colour (0xff404245), juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    button.setOpaque (false);
    button.addListener (listener);
}
} // namespace

InputLevelPanel::InputLevelPanel (Property_Base<bool>& keepOpenFlag)
    : keepOpen (keepOpenFlag)
{
    setUpStepButton (minusButton, makeStepIcon (false), this);
    setUpStepButton (plusButton, makeStepIcon (true), this);
    addAndMakeVisible (minusButton);
    addAndMakeVisible (plusButton);

    connections.emplace_back (value.changed.connect ([this] (int)
                                                     { updateButtons(); }));
    connections.emplace_back (offset.changed.connect ([this] (int)
                                                      { repaint(); }));
    connections.emplace_back (range.changed.connect ([this] (const std::pair<int, int>&)
                                                     { updateButtons(); }));
    updateButtons();
}

InputLevelPanel::~InputLevelPanel()
{
    minusButton.removeListener (this);
    plusButton.removeListener (this);
}

void InputLevelPanel::updateButtons()
{
    // The flag brackets just the two setEnabled calls and ends as false, whatever it held before;
    // left true, it would go on holding the overlay open.
    keepOpen.set (true);
    minusButton.setEnabled (range.get().first < value.get());
    plusButton.setEnabled (value.get() < range.get().second);
    keepOpen.set (false);
    repaint();
}

void InputLevelPanel::buttonClicked (juce::Button* button)
{
    auto next = value.get();
    if (button == &minusButton)
        --next;
    else if (button == &plusButton)
        ++next;
    else
        return;

    // The clamp matters when `value` lies outside the range. With a range of 0 to 60 and a value
    // of 70, minus is enabled, a click makes 69 and the clamp sets 60.
    const auto [lowest, highest] = range.get();
    if (next > highest)
        next = highest;
    if (next < lowest)
        next = lowest;
    if (next != value.get())
        value.set (next);
}

void InputLevelPanel::paint (juce::Graphics& g)
{
    // Each removeFromTop eats into `area`: 20 for the title, 10 of gap, 45 for the box and 5 of
    // gap, so "dB" is centred in what remains below 80 pixels.
    auto area = getLocalBounds();
    g.setColour (juce::Colours::white);

    g.setFont (getZantorFontWithPointHeight (17.0f));
    g.drawText (juce::translate ("Gain").toUpperCase(), area.removeFromTop (juce::jmin (area.getHeight(), 20)), juce::Justification::centred, true);
    area.removeFromTop (10);

    const auto valueRow = area.removeFromTop (45);
    const juce::Rectangle<int> box ((getWidth() - 94) / 2, valueRow.getY(), 94, 45);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (box.toFloat(), 3.0f);
    g.setColour (juce::Colours::white);
    g.setFont (getZantorFontWithPointHeight (24.0f));
    g.drawText (getShownValue(), box, juce::Justification::centred, true);
    area.removeFromTop (5);

    g.setFont (getZantorFontWithPointHeight (16.0f));
    g.drawText ("dB", area, juce::Justification::centred, true);
}

void InputLevelPanel::resized()
{
    const auto y = (getHeight() - 27) / 2 + 8;
    // The inset is 0 from a width of 27 up. Below that it turns negative and both buttons sit
    // centred on each other: at a width of 21 both get x = -3.
    const auto columnInset = juce::jmin (0, (getWidth() - 27) / 2);
    minusButton.setBounds (columnInset, y, 27, 27);
    plusButton.setBounds (juce::jmax (getWidth() - 27, columnInset), y, 27, 27);
}
