#pragma once

// The two gain tiles of a receiver page: the fine-gain stepper, which shows the fine output
// gain in dB between a minus and a plus half (a held half repeats its step), and the preset
// button, which shows the active gain preset's name over a small triangle that hints at the
// list it opens.
//
// Message thread only; the repeat runs on the buttons' message-thread timers.

#include "devices/WirelessDevice.h"
#include "sync/Property.h"
#include "ui/common/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class WirelessFineGainButton : public juce::Component,
                               public juce::Button::Listener
{
public:
    WirelessFineGainButton();
    ~WirelessFineGainButton() override;

    /** The gain index 0 to 10 (i means (i - 10) x 3 dB); 10 at first. */
    Property_Base<WirelessDevice::OutputFineGain> value{WirelessDevice::OutputFineGain (10)};

    /** Hands the press to the plus half right of the middle, else to the minus half. */
    void mouseDown (const juce::MouseEvent& e) override;
    /** Releases both halves. */
    void mouseUp (const juce::MouseEvent& e) override;
    /** Steps `value` by one, clamped to 0..10. */
    void buttonClicked (juce::Button* b) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows v: the number without its sign, the sign unless 0 dB, the halves' enabling. */
    void showValue (WirelessDevice::OutputFineGain v);

    ColouredDrawableButton& getMinusButton() noexcept { return *minusButton; }
    ColouredDrawableButton& getPlusButton() noexcept { return *plusButton; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    juce::Label& getSignLabel() noexcept { return signLabel; }

private:
    juce::Label valueLabel, signLabel, unitLabel;
    std::unique_ptr<ColouredDrawableButton> minusButton, plusButton;
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessFineGainButton)
};

class WirelessPresetGainButton : public ColouredDrawableButton
{
public:
    WirelessPresetGainButton();

    /** The face, then the text in the regular 10-point face at y 15. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    /** A 10 x 10 box 33 pixels from the top, just left of the centre. */
    juce::Rectangle<float> getImageBounds() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessPresetGainButton)
};
