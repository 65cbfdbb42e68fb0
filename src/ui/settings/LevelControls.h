#pragma once

// The level controls of the microphone and interface pages: square buttons that show a
// level as a filled wedge over a glyph and open a call-out with a slider. The input-level
// control edits a percentage; the direct-monitor control adds an on/off toggle to its
// call-out and shows its glyph in blue while on.
//
// The controls only hold their properties; the pages copy the call-out sliders into them on
// their timers (so a drag reaches the device at most one tick later) and bind them to the
// slot. Message thread only.

#include "sync/Property.h"
#include "ui/common/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

/** Returns the percentage a slot input level shows: (value - minimum) / (maximum - minimum)
    x 100 truncated, within 0 to 100; 0 when the range is empty. */
int percentFromInputLevel (float value, float minimum, float maximum);

/** Returns the input level a percentage writes: round (p / 100 x (maximum - minimum) +
    minimum); nothing when the range is empty. */
std::optional<float> inputLevelFromPercent (int percent, float minimum, float maximum);

/** The slider call-out of an input-level control. */
class InputLevelCallout : public juce::Component
{
public:
    /** Follows `level` (not owned, outlives the call-out). */
    explicit InputLevelCallout (Property_Base<uint8_t>& level);

    /** The slider sits in the middle, 30 high. */
    void resized() override;

    juce::Slider slider{juce::Slider::LinearHorizontal, juce::Slider::NoTextBox};

private:
    sigslot::scoped_connection levelConnection;
};

/** The input-level control: a percentage 0 to 100 drawn as a wedge over a microphone glyph. */
class InputLevelControl : public juce::Button
{
public:
    /** The glyphs: a microphone, a microphone with 1, a microphone with 2. */
    explicit InputLevelControl (int glyphStyle);

    /** The level in percent; a change repaints. */
    Property_Base<uint8_t> level{0};

    /** Opens the call-out, closing any box that holds it already. */
    void clicked() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    InputLevelCallout& getCallout() noexcept { return callout; }

private:
    std::unique_ptr<juce::Drawable> glyph;
    sigslot::scoped_connection repaintConnection;
    InputLevelCallout callout{level};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputLevelControl)
};

/** The call-out of a direct-monitor control: an on/off toggle and a level slider. */
class DirectMonitorCallout : public juce::Component,
                             private juce::Slider::Listener,
                             private juce::Button::Listener
{
public:
    /** Follows `enabled` and `level` (not owned, outlive the call-out). */
    DirectMonitorCallout (Property_Base<bool>& enabled, Property_Base<uint8_t>& level);
    ~DirectMonitorCallout() override;

    /** Writes the slider's value to the level while direct monitoring is on. */
    void applySliderValue();

    /** The toggle on the left, up to 40 wide; the slider beside it. */
    void resized() override;

    juce::Slider slider{juce::Slider::LinearHorizontal, juce::Slider::NoTextBox};
    ColouredDrawableButton toggle{ColouredDrawableButton::roundedShape};

    /** Returns true while the slider is dragged. */
    bool isDragging() const noexcept { return dragging; }

private:
    void showEnabled (bool on);
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    Property_Base<bool>& enabled;
    Property_Base<uint8_t>& level;
    bool dragging = false;
    sigslot::scoped_connection enabledConnection, levelConnection;
};

/** The direct-monitor control: on/off and a level 0 to 100. */
class DirectMonitorControl : public juce::Button
{
public:
    DirectMonitorControl();

    Property_Base<bool> enabled{false};
    /** The level in percent; a change repaints. */
    Property_Base<uint8_t> level{0};

    /** Opens the call-out, closing any box that holds it already. */
    void clicked() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    DirectMonitorCallout& getCallout() noexcept { return callout; }

private:
    void updateGlyph();

    std::unique_ptr<juce::Drawable> glyph;
    sigslot::scoped_connection enabledConnection, repaintConnection;
    DirectMonitorCallout callout{enabled, level};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectMonitorControl)
};
