#pragma once

// The floating-point members of the spinner family: `FloatSpinner` keeps its value within a
// range, steps by 1/200 per pixel of caption drag and shows two decimals; `EnvelopeSpinner`
// shows the value as a whole percentage and hands every new value to its owner's setter
// instead of setting the property itself (the media trim points move their neighbours), and
// copies its `editing` state into a flag of the owner's choosing.
//
// Message thread only.

#include "ui/switcher/panels/scene/Spinner.h"

#include <functional>

class FloatSpinner : public Spinner<float>
{
public:
    /** Shows `valueToShow` (kept alive by the caller) under `captionText`. */
    FloatSpinner (Property_Base<float>& valueToShow, const juce::String& captionText);

    float minimum = 0.0f;
    float maximum = 1.0f;

    /** Sets the property to the value limited to [minimum, maximum], when it differs. */
    void setValue (float newValue) override;
    /** One pixel of caption drag is 0.005. */
    void nudge (int delta) override;
    /** Shows the value with two decimals. */
    void updateText() override;
    /** A one-pixel grey frame around a black field. */
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatSpinner)
};

class EnvelopeSpinner : public FloatSpinner
{
public:
    /** Shows `valueToShow` as a percentage; `draggingFlag` follows `editing` from now on;
        `valueSetter` (which must be set) receives every new value, limited to the range. */
    EnvelopeSpinner (Property_Base<float>& valueToShow, Property_Base<bool>& draggingFlag, const juce::String& captionText,
                     std::function<void (float)> valueSetter);
    ~EnvelopeSpinner() override;

    /** The whole percentage a fraction is shown as: truncated, not rounded. */
    static int percentOf (float fraction);

    /** Hands the limited value to the setter; the property is the setter's to change. */
    void setValue (float newValue) override;
    /** Shows the value as a whole percentage (no sign: the caption carries it). */
    void updateText() override;
    /** Reads the typed whole percentage; an edit that changed nothing sets nothing. */
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

private:
    Property_Base<bool>& flag;
    const std::function<void (float)> setter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeSpinner)
};
