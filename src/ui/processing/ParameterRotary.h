#pragma once

// The knob of every processing page: a disc with a coloured value arc, the parameter's name
// and its value text. The parameter lives in `value`, in its own units; the slider position
// (0 to 1, in steps of 1 %) is only the knob's place. Subclasses change the mapping between
// the two and the text. Setting `value` moves the knob and the text and never echoes back;
// a user's turn sets `value`, whose changed signal is what the owner hears.
//
// Message thread only: painting, pointer events, timers and `value`'s signals.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/processing/HoldTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ParameterRotary : public juce::Slider
{
public:
    /** Label layouts: labels right of the knob, below it, or none. */
    enum LabelLayout : int
    {
        labelsRight = 0,
        labelsBelow = 1,
        noLabels = 2
    };

    /** Builds a knob for `name` over minimum..maximum, showing value 0. */
    ParameterRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix, int labelLayout);
    ~ParameterRotary() override;

    /** The parameter in its own units; setting it is the input, its changed signal the output. */
    Property_Base<float> value{0.0f};

    const float minimum;
    const float maximum;
    const juce::String suffix;

    /** Returns the slider proportion of a parameter value. */
    virtual float valueToProportion (float v) const;
    /** Returns the parameter value of a slider proportion. */
    virtual float proportionToValue (float proportion) const;
    /** Returns the text for the current `value`. */
    virtual juce::String getValueText() const;

    /** Puts the knob at `v`'s proportion and rewrites the value text, notifying nobody. */
    void displayValue (float v);

    /** Takes the drawable drawn inside the knob (turned with the value); null removes it. */
    void setIcon (std::unique_ptr<juce::Drawable> newIcon);

    void setBackgroundColour (juce::Colour);
    void setKnobColour (juce::Colour);
    void setArcColour (juce::Colour);
    void setTrackColour (juce::Colour);

    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Colour getKnobColour() const noexcept { return knobColour; }
    juce::Colour getArcColour() const noexcept { return arcColour; }
    juce::Colour getTrackColour() const noexcept { return trackColour; }

    int getLabelLayout() const noexcept { return labelLayout; }

    juce::Label nameLabel;
    juce::Label valueLabel;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged() override;

protected:
    /** Returns the area the knob is drawn in for the label layout. */
    virtual juce::Rectangle<float> getKnobArea() const;

    /** Paints the five layers of a knob in `area`; the arc runs from `arcStart` to `arcEnd`
        (radians, clockwise from twelve o'clock). */
    void paintKnob (juce::Graphics& g, juce::Rectangle<float> area, float arcStart, float arcEnd);

    /** Redraws knob and text with the subclass's own mapping; each subclass calls it once
        constructed. */
    void showOwnText();

    /** The base value text: "%3.1f" of `value`, then the suffix. */
    juce::String baseValueText() const;

private:
    juce::Colour backgroundColour{0x00000000u};
    juce::Colour knobColour{0x00000000u};
    juce::Colour arcColour{0x00000000u};
    juce::Colour trackColour{0x00000000u};
    std::unique_ptr<juce::Drawable> icon;
    juce::Point<int> mouseDownScreenPosition;
    const int labelLayout;
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterRotary)
};

/** A linear knob with a press-and-hold gesture: held 500 ms without moving more than 5 px,
    it emits `held` once. What a hold means is the owner's choice. */
class ParameterRotaryWithHold : public ParameterRotary
{
public:
    /** A linear knob with labels to the right. */
    ParameterRotaryWithHold (const juce::String& name, float minimum, float maximum, const juce::String& suffix);
    ~ParameterRotaryWithHold() override;

    sigslot::signal<> held;

    /** Returns true while a press is being timed. */
    bool isTimingHold() const { return holdTimer.isTiming(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    HoldTimer holdTimer;
};

/** Logarithmic knob (attack and release times); "%3.2f" text. */
class AttackRotary : public ParameterRotary
{
public:
    AttackRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    float valueToProportion (float v) const override;
    float proportionToValue (float proportion) const override;
    juce::String getValueText() const override;

    /** log10 (maximum / minimum), 0 for a minimum of 0. */
    const float decades;
};

/** Square-law knob: more of its travel for the low end (ratios). */
class RatioRotary : public ParameterRotary
{
public:
    RatioRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    float valueToProportion (float v) const override;
    float proportionToValue (float proportion) const override;
};

/** Square-law frequency knob; two decimals over a range narrower than 10, else one. */
class FrequencyRotary : public RatioRotary
{
public:
    FrequencyRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    juce::String getValueText() const override;
};

/** Four-position knob (filter slopes): whole values only. Made with makeSlopeRotary. */
class SlopeRotary : public ParameterRotary
{
public:
    float proportionToValue (float proportion) const override;
    juce::String getValueText() const override;

private:
    friend std::unique_ptr<SlopeRotary> makeSlopeRotary (const juce::String&, float, float, const char*);
    SlopeRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);
};

/** Returns a four-position slope knob with labels to the right. */
std::unique_ptr<SlopeRotary> makeSlopeRotary (const juce::String& name, float minimum, float maximum, const char* suffix);

/** Gate range shown as attenuation ("-9.0dB"): in depth mode the value is the attenuation
    itself, otherwise 100 minus it. Whole values only. The owner may switch the mode at any
    time; the knob and the value stay where they are until the next value. */
class GateRangeRotary : public ParameterRotary
{
public:
    GateRangeRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix, bool initialDepthMode);

    float valueToProportion (float v) const override;
    float proportionToValue (float proportion) const override;
    juce::String getValueText() const override;

    bool depthMode;
};

/** A 0..1 value shown as a whole percentage. */
class HysteresisRotary : public ParameterRotary
{
public:
    HysteresisRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    juce::String getValueText() const override;
};

/** Centre-based pan knob over 0..100: "C", "L: n%" or "R: n%", its arc grown from twelve
    o'clock. Made with makePanRotary. */
class PanRotary : public ParameterRotary
{
public:
    juce::String getValueText() const override;
    void paint (juce::Graphics&) override;

protected:
    juce::Rectangle<float> getKnobArea() const override;

private:
    friend std::unique_ptr<PanRotary> makePanRotary (const juce::String&);
    explicit PanRotary (const juce::String& name);
};

/** Returns a pan knob over 0..100 with its labels below. */
std::unique_ptr<PanRotary> makePanRotary (const juce::String& name);
