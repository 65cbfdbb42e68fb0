#pragma once

// The gain stepper of a channel's source set-up: a "Level" caption over a large value in dB
// between a minus and a plus button. It shows its gain property and reports the clicks; the
// page decides what a step means and writes the result back into `gain`.
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/PlusMinusButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class InputGainSetup : public juce::Component
{
public:
    /** While true the number shown is the gain plus 22; the page sets it. */
    Property_Base<bool> gainOffsetActive{false};
    /** The gain in dB. */
    Property_Base<int> gain{0};
    /** Emitted when the minus button is clicked. */
    sigslot::signal<> decreaseClicked;
    /** Emitted when the plus button is clicked. */
    sigslot::signal<> increaseClicked;

    /** Builds the caption, the buttons and the text of the current gain. */
    InputGainSetup();

    /** Rebuilds the shown number and unit for `value` and repaints; while on screen it also
        announces the value (without the offset) followed by "dB". */
    void setGainText (int value);

    /** Returns the text drawn between the buttons. */
    const juce::AttributedString& getValueText() const noexcept { return valueText; }
    /** Returns where the text is drawn, between the two buttons. */
    juce::Rectangle<float> getValueArea() const noexcept { return valueArea; }
    /** Returns the caption above the value. */
    juce::Label& getLevelLabel() noexcept { return levelLabel; }
    /** Returns the minus button. */
    PlusMinusButton& getDecreaseButton() noexcept { return decreaseButton; }
    /** Returns the plus button. */
    PlusMinusButton& getIncreaseButton() noexcept { return increaseButton; }

    /** Draws the value text. */
    void paint (juce::Graphics& g) override;
    /** Places the caption on top and the buttons at the sides of the value. */
    void resized() override;

private:
    juce::Label levelLabel;
    juce::AttributedString valueText;
    juce::Rectangle<float> valueArea;
    PlusMinusButton decreaseButton{PlusMinusButton::minusIcon};
    PlusMinusButton increaseButton{PlusMinusButton::plusIcon};
    float valueFontSize = 40.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputGainSetup)
};
