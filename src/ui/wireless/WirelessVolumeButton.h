#pragma once

// The small square stepper of the wireless pages for whole-number levels: the value large in
// the middle, a caption under it, minus and plus in the bottom corners. A press on the left
// half steps down, on the right half up; holding repeats. The stepper never writes a device:
// its owning page connects `value` to the record, and only a user's step changes it here.
//
// Message thread only.

#include "sync/Property.h"
#include "ui/common/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class WirelessVolumeButton : public juce::Component,
                             public juce::Button::Listener
{
public:
    /** `minimum` and `maximum` are the inclusive limits of the buttons. */
    WirelessVolumeButton (const juce::String& caption, int minimum, int maximum);
    ~WirelessVolumeButton() override;

    /** The level; starts at 0 and is shown as set, even outside the limits. */
    Property_Base<int> value{0};

    void buttonClicked (juce::Button* b) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    ColouredDrawableButton& getMinusButton() noexcept { return *minus; }
    ColouredDrawableButton& getPlusButton() noexcept { return *plus; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    juce::Label& getCaptionLabel() noexcept { return captionLabel; }

private:
    void refresh();

    const int minimum, maximum;
    juce::Label captionLabel, valueLabel;
    std::unique_ptr<ColouredDrawableButton> minus, plus;
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessVolumeButton)
};
