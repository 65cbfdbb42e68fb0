#pragma once

// The gain of a switcher audio source in dB with a minus and a plus button: shows
// value + offset, steps `value` by one within `range` (a click clamps into it), and enables
// each button only while a step that way is possible. `keepOpen` is the processing overlay's
// flag: it is held while the buttons' enablement changes, so a focused button that gets
// disabled does not close the overlay.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

class InputLevelPanel : public juce::Component, public juce::Button::Listener
{
public:
    explicit InputLevelPanel (Property_Base<bool>& keepOpen);
    ~InputLevelPanel() override;

    Property_Base<int> value{0};
    /** Added to value for display only. */
    Property_Base<int> offset{0};
    /** The lowest and highest value. */
    Property_Base<std::pair<int, int>> range{std::pair<int, int> (0, 0)};

    ColouredDrawableButton& getMinusButton() { return minusButton; }
    ColouredDrawableButton& getPlusButton() { return plusButton; }

    /** The text the value box shows. */
    juce::String getShownValue() const { return juce::String (value.get() + offset.get()); }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateButtons();

    Property_Base<bool>& keepOpen;
    ColouredDrawableButton minusButton{ColouredDrawableButton::roundedShape};
    ColouredDrawableButton plusButton{ColouredDrawableButton::roundedShape};
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputLevelPanel)
};
