/*
 * Keeps a parameter in its own units in step with a rotary slider whose position runs from 0 to 1.
 * A turn goes through valueChanged and proportionToValue into `value`; the changed signal comes
 * back through displayValue, which places the knob by valueToProportion and rewrites the text.
 * displayValue moves the slider without notification, and that ends the loop. Subclasses replace
 * the mappings, the text or the painting; a mapping and its inverse have to agree, or the knob
 * jumps after a turn. Their constructors finish with showOwnText, because virtual calls made by
 * the base constructor do not reach their overrides.
 */
#include "ui/processing/ParameterRotary.h"

#include "ui/common/AppFonts.h"
#include "ui/common/KnobLookAndFeels.h"

#include <cmath>

namespace
{
constexpr float rotaryPi = juce::MathConstants<float>::pi;

/** A proportion the slider can take: NaN and infinities (from values outside a mapping's
    domain) become 0; the slider clamps the rest. */
double rotarySafeProportion (float proportion) noexcept
{
    return std::isfinite (proportion) ? (double)proportion : 0.0;
}

/** (v - lo) / (hi - lo), never below 0, 0 for an empty range. */
float rotaryShareAbove (float v, float lo, float hi) noexcept
{
    // Written as two negated comparisons so that a NaN bound counts as an empty range, while a
    // descending range (hi below lo) still works.
    if (!(hi > lo) && !(hi < lo))
        return 0.0f;
    // Has no upper limit: a v beyond hi gives more than 1, which is left to the slider to clamp.
    // For 25 in 0..100 the share is 0.25.
    return juce::jmax (0.0f, (v - lo) / (hi - lo));
}

/** Rounds halves away from zero, to a whole number. */
float rotaryRoundWhole (float v) noexcept
{
    return std::round (v);
}
} // namespace

//==============================================================================
ParameterRotary::ParameterRotary (const juce::String& name, float minimumIn, float maximumIn, const juce::String& suffixIn, int layout)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
    , minimum (minimumIn)
    , maximum (maximumIn)
    , suffix (suffixIn)
    , labelLayout (layout)
{
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setFont (AppFonts::getFont (1.0f, 1).withPointHeight (16.0f));
    valueLabel.setFont (AppFonts::getFont (1.0f, 0).withPointHeight (16.0f));

    // The slider snaps to steps of 0.01 but `value` does not: 33.3 in 0..100 puts the knob at 0.33
    // while the text still reads 33.3.
    setRange (0.0, 1.0, 0.01);

    if (labelLayout == labelsRight)
    {
        nameLabel.setJustificationType (juce::Justification::topLeft);
        valueLabel.setJustificationType (juce::Justification::centredLeft);
    }
    else
    {
        nameLabel.setJustificationType (juce::Justification::centred);
        valueLabel.setJustificationType (juce::Justification::centred);
    }

    addAndMakeVisible (nameLabel);
    addAndMakeVisible (valueLabel);
    if (labelLayout == noLabels)
    {
        nameLabel.setVisible (false);
        valueLabel.setVisible (false);
    }

    // Connected before the first display, so later changes to `value` redraw the knob. The lambda
    // ends in virtual calls, which use the subclass's mapping and text once construction is over.
    valueConnection = value.changed.connect ([this] (float v)
                                             { displayValue (v); });
    displayValue (value.get());
}

ParameterRotary::~ParameterRotary() = default;

float ParameterRotary::valueToProportion (float v) const
{
    // For -20..20 a value of 10 gives 30 / 40 = 0.75. Equal bounds divide by zero; displayValue
    // turns the resulting NaN or infinity into position 0.
    return (v - minimum) / (maximum - minimum);
}

float ParameterRotary::proportionToValue (float proportion) const
{
    return minimum + (maximum - minimum) * proportion;
}

juce::String ParameterRotary::getValueText() const
{
    return baseValueText();
}

juce::String ParameterRotary::baseValueText() const
{
    return juce::String::formatted ("%3.1f", (double)value.get()) + suffix;
}

void ParameterRotary::displayValue (float v)
{
    // The position comes from `v` but the text is read from `value`, so callers pass the current
    // value to keep the two in agreement. Without dontSendNotification, valueChanged would run and
    // write the snapped position back over the exact value.
    setValue (rotarySafeProportion (valueToProportion (v)), juce::dontSendNotification);
    const auto text = getValueText();
    valueLabel.setText (text, juce::dontSendNotification);
    // Screen readers hear the caption and the value, as the label shows them.
    setTitle (nameLabel.getText());
    setDescription (nameLabel.getText() + " " + text);
}

void ParameterRotary::showOwnText()
{
    // The base constructor drew value 0 with the base mapping and text; a subclass redraws
    // it with its own, so a first value of 0 (a pan at the far left) is not left showing "0.0".
    displayValue (value.get());
}

void ParameterRotary::valueChanged()
{
    // The changed signal leads back to displayValue, so a mapping that rounds also moves the knob
    // to the place of the rounded value.
    value.set (proportionToValue ((float)getValue()));
}

void ParameterRotary::setIcon (std::unique_ptr<juce::Drawable> newIcon)
{
    icon = std::move (newIcon);
    repaint();
}

void ParameterRotary::setBackgroundColour (juce::Colour c)
{
    backgroundColour = c;
    repaint();
}

void ParameterRotary::setKnobColour (juce::Colour c)
{
    knobColour = c;
    repaint();
}

void ParameterRotary::setArcColour (juce::Colour c)
{
    arcColour = c;
    repaint();
}

void ParameterRotary::setTrackColour (juce::Colour c)
{
    trackColour = c;
    repaint();
}

void ParameterRotary::mouseDown (const juce::MouseEvent& e)
{
    juce::Slider::mouseDown (e);
    if (!isEnabled())
        return;
    // The pointer is hidden while it drags and can travel far from the knob, so its screen
    // position is kept for mouseUp to restore.
    setMouseCursor (juce::MouseCursor::NoCursor);
    mouseDownScreenPosition = e.getScreenPosition();
}

void ParameterRotary::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    if (!isEnabled())
        return;
    // The pointer reappears where the knob was grabbed.
    if (e.source.isMouse())
        juce::Desktop::setMousePosition (mouseDownScreenPosition);
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void ParameterRotary::enablementChanged()
{
    // The alpha applies to the whole component, so the labels, being children, fade together with
    // the knob.
    setAlpha (isEnabled() ? 1.0f : 0.5f);
}

juce::Rectangle<float> ParameterRotary::getKnobArea() const
{
    // With labels on the right, a 163 by 45 component gets a 45 by 45 knob area. resized() leaves
    // out the same square, so the two have to change together.
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    switch (labelLayout)
    {
    case labelsRight:
        return {0.0f, 0.0f, juce::jmin (w, h), h};
    case labelsBelow:
        return {0.0f, 0.0f, w, juce::jmin (w, h)};
    default:
        return {0.0f, 0.0f, w, h};
    }
}

void ParameterRotary::paintKnob (juce::Graphics& g, juce::Rectangle<float> area, float arcStart, float arcEnd)
{
    // Background and track fill the same ellipse: an opaque track hides the background, a
    // transparent one lets it show.
    g.setColour (backgroundColour);
    g.fillEllipse (area);
    g.setColour (trackColour);
    g.fillEllipse (area);

    // The ring is a sixth of the radius thick, but at least 3 px. A 45 px knob has r = 22.5, t =
    // 3.75 and the arc's centre line at 20.625.
    const float r = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
    const float t = juce::jmax (r / 6.0f, 3.0f);
    const float ra = r - t / 2.0f;
    if (ra > 0.0f && arcEnd != arcStart)
    {
        juce::Path arc;
        arc.addCentredArc (area.getCentreX(), area.getCentreY(), ra, ra, 0.0f, arcStart, arcEnd, true);
        g.setColour (arcColour);
        // The extra half pixel makes the stroke reach slightly under the disc painted next, so no
        // gap shows between arc and disc.
        g.strokePath (arc, juce::PathStrokeType (t + 0.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    // Each inset is limited to half the side, so a very small area shrinks to nothing instead of
    // getting a negative size.
    const auto knobArea = area.reduced (juce::jmin (t, area.getWidth() / 2.0f), juce::jmin (t, area.getHeight() / 2.0f));
    g.setColour (knobColour);
    g.fillEllipse (knobArea);

    if (icon != nullptr)
    {
        const auto iconArea = knobArea.reduced (juce::jmin (1.0f, knobArea.getWidth() / 2.0f), juce::jmin (1.0f, knobArea.getHeight() / 2.0f));
        juce::Graphics::ScopedSaveState state (g);
        // Full travel turns the icon by 3 pi, one and a half turns; at 0.5 it stands at 270
        // degrees. The saved state keeps the drawing's changes to the graphics context from
        // leaking out.
        drawRotatedKnobImage (g, icon.get(), 3.0f * rotaryPi * (float)getValue(), iconArea.getCentre(), iconArea);
    }
}

void ParameterRotary::paint (juce::Graphics& g)
{
    const float p = (float)getValue();
    // The arc starts at six o'clock and closes a full circle at 1. At 0.25 it ends at 1.5 pi,
    // which is nine o'clock.
    paintKnob (g, getKnobArea(), rotaryPi, rotaryPi + 2.0f * rotaryPi * p);
}

void ParameterRotary::resized()
{
    // Takes the knob's space off first, then stacks the name above the value. In a 163 by 45
    // component with labels on the right, the labels start at x = 50 and are 113 wide; 2 + 25 + 15
    // px fit into the height.
    auto area = getLocalBounds();
    const int w = area.getWidth();
    const int h = area.getHeight();
    if (labelLayout == labelsRight)
        area.removeFromLeft (juce::jmin (h + 5, w));
    else if (labelLayout == labelsBelow)
        area.removeFromTop (juce::jmin (w, h));
    area.removeFromTop (2);
    nameLabel.setBounds (area.removeFromTop (25));
    valueLabel.setBounds (area.removeFromTop (15));
}

//==============================================================================
ParameterRotaryWithHold::ParameterRotaryWithHold (const juce::String& name, float minimumIn, float maximumIn, const juce::String& suffixIn)
    : ParameterRotary (name, minimumIn, maximumIn, suffixIn, labelsRight)
    , holdTimer ([this]
                 { held(); })
{
}

// holdTimer is declared after `held` and is therefore destroyed first. Keep that order, as the
// timer's callback emits the signal.
ParameterRotaryWithHold::~ParameterRotaryWithHold() = default;

void ParameterRotaryWithHold::mouseDown (const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;
    ParameterRotary::mouseDown (e);
    // This is the one place that starts the timing, so a hold cancelled by movement stays
    // cancelled until the next press, even if the pointer returns.
    holdTimer.start();
}

void ParameterRotaryWithHold::mouseDrag (const juce::MouseEvent& e)
{
    if (!isVisible() || !isEnabled())
        return;
    ParameterRotary::mouseDrag (e);
    if (e.getDistanceFromDragStart() > 5)
        holdTimer.stop();
}

void ParameterRotaryWithHold::mouseUp (const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;
    ParameterRotary::mouseUp (e);
    // Releasing ends the timing, so a short click does not count as a hold.
    holdTimer.stop();
}

//==============================================================================
AttackRotary::AttackRotary (const juce::String& name, float minimumIn, float maximumIn, const juce::String& suffixIn)
    : ParameterRotary (name, minimumIn, maximumIn, suffixIn, labelsRight)
    , decades (minimumIn != 0.0f ? std::log10 (maximumIn / minimumIn) : 0.0f)
{
    // `decades` is initialised only after the base constructor has run, so the first drawing with
    // the logarithmic mapping has to happen here.
    showOwnText();
}

// The negated comparisons also send a NaN to the start. A `decades` of 0 is tested first, so a
// minimum of 0 is not divided by.
float AttackRotary::valueToProportion (float v) const
{
    // Values at or below the minimum (and ranges without a logarithm) sit at the start.
    if (!(decades != 0.0f) || !(v / minimum > 1.0f))
        return 0.0f;
    // Over 0.1..100 there are 3 decades, so a value of 10 sits at log10 (100) / 3 = 0.667.
    return std::log10 (v / minimum) / decades;
}

float AttackRotary::proportionToValue (float proportion) const
{
    // Equal turns multiply by equal factors: over 0.1..100 each third of the travel is a factor of
    // ten. With `decades` 0 the result is the minimum at any position.
    return minimum * std::pow (10.0f, proportion * decades);
}

juce::String AttackRotary::getValueText() const
{
    return juce::String::formatted ("%3.2f", (double)value.get()) + suffix;
}

//==============================================================================
RatioRotary::RatioRotary (const juce::String& name, float minimumIn, float maximumIn, const juce::String& suffixIn)
    : ParameterRotary (name, minimumIn, maximumIn, suffixIn, labelsRight)
{
    showOwnText();
}

float RatioRotary::valueToProportion (float v) const
{
    // Over 1..17 a value of 5 has the share 4 / 16 = 0.25 and sits at 0.5, so half the travel
    // covers the lowest quarter. The share's floor of 0 keeps the root defined below the minimum.
    return std::sqrt (rotaryShareAbove (v, minimum, maximum));
}

float RatioRotary::proportionToValue (float proportion) const
{
    return (maximum - minimum) * proportion * proportion + minimum;
}

//==============================================================================
FrequencyRotary::FrequencyRotary (const juce::String& name, float minimumIn, float maximumIn, const juce::String& suffixIn)
    : RatioRotary (name, minimumIn, maximumIn, suffixIn)
{
    // The RatioRotary constructor has already redrawn, but with its own text; this call brings in
    // the frequency format.
    showOwnText();
}

juce::String FrequencyRotary::getValueText() const
{
    // The span decides, not the current value, so the number of decimals stays the same while the
    // knob turns.
    const char* format = (maximum - minimum < 10.0f) ? "%.2f" : "%.1f";
    return juce::String::formatted (format, (double)value.get()) + suffix;
}

//==============================================================================
SlopeRotary::SlopeRotary (const juce::String& name, float minimumIn, float maximumIn, const juce::String& suffixIn)
    : ParameterRotary (name, minimumIn, maximumIn, suffixIn, labelsRight)
{
    // Replaces the base's 0.01 step with thirds, leaving stops near 0, 1/3, 2/3 and 1.
    setRange (0.0, 1.0, 0.333333);
    showOwnText();
}

std::unique_ptr<SlopeRotary> makeSlopeRotary (const juce::String& name, float minimumIn, float maximumIn, const char* suffixIn)
{
    // The constructor is private and only this friend may call it, which std::make_unique could
    // not do.
    return std::unique_ptr<SlopeRotary> (new SlopeRotary (name, minimumIn, maximumIn, juce::String (suffixIn)));
}

float SlopeRotary::proportionToValue (float proportion) const
{
    // Rounding makes up for the step being slightly under a third: over 12..48 the second stop
    // gives 23.999988, which becomes 24.
    return rotaryRoundWhole (minimum + (maximum - minimum) * proportion);
}

juce::String SlopeRotary::getValueText() const
{
    return (juce::String ((int)value.get()) + suffix).replace (",", ".");
}

//==============================================================================
GateRangeRotary::GateRangeRotary (const juce::String& name, float minimumIn, float maximumIn, const juce::String& suffixIn, bool initialDepthMode)
    : ParameterRotary (name, minimumIn, maximumIn, suffixIn, labelsRight)
    , depthMode (initialDepthMode)
{
    showOwnText();
}

float GateRangeRotary::valueToProportion (float v) const
{
    const float q = rotaryShareAbove (v, minimum, maximum);
    // In depth mode the direction is reversed, with the minimum at full turn: over 0..40 a value
    // of 10 has q = 0.25 and sits at 0.5. In the other mode 50 of 100 sits at 0.25.
    return depthMode ? 1.0f - std::sqrt (q) : q * q;
}

float GateRangeRotary::proportionToValue (float proportion) const
{
    // Outside 0..1 the root would be undefined below 0 and the square would rise again above 1, so
    // the position is limited first.
    const float p = juce::jlimit (0.0f, 1.0f, proportion);
    const float v = depthMode ? minimum + (maximum - minimum) * (1.0f - p) * (1.0f - p)
                              : minimum + (maximum - minimum) * std::sqrt (p);
    return rotaryRoundWhole (v);
}

juce::String GateRangeRotary::getValueText() const
{
    const float v = value.get();
    // The value meaning no attenuation depends on the mode. A depth of 9 and a plain value of 91
    // both read -9.0; the substituted 0.0f also keeps a negative zero from printing its own sign.
    const bool noAttenuation = depthMode ? v == 0.0f : v == 100.0f;
    const float attenuation = depthMode ? v : 100.0f - v;
    auto magnitude = juce::String::formatted ("%3.1f", (double)(noAttenuation ? 0.0f : attenuation));
    // An attenuation that rounds to nothing is shown without a sign.
    if (noAttenuation || magnitude.trim() == "0.0")
        return magnitude + suffix;
    return "-" + magnitude + suffix;
}

//==============================================================================
HysteresisRotary::HysteresisRotary (const juce::String& name, float minimumIn, float maximumIn, const juce::String& suffixIn)
    : ParameterRotary (name, minimumIn, maximumIn, suffixIn, labelsRight)
{
    showOwnText();
}

// The cast cuts decimals off instead of rounding, so 0.296 reads 29%.
juce::String HysteresisRotary::getValueText() const
{
    // The small nudge keeps a float such as 0.29f (28.9999...) from showing one percent less.
    return juce::String ((int)(value.get() * 100.0f + 0.0001f)) + "%";
}

//==============================================================================
PanRotary::PanRotary (const juce::String& name)
    : ParameterRotary (name, 0.0f, 100.0f, {}, labelsBelow)
{
    showOwnText();
}

std::unique_ptr<PanRotary> makePanRotary (const juce::String& name)
{
    return std::unique_ptr<PanRotary> (new PanRotary (name));
}

juce::String PanRotary::getValueText() const
{
    // std::round comes first because roundToInt alone takes halves to the even number: 12.5
    // becomes 13, not 12.
    const int x = juce::roundToInt (std::round (100.0f * valueToProportion (value.get())));
    if (x == 50)
        return "C";
    // Stretches the distance from the centre to 0..100: x = 30 gives -40 and "L: 40%", x = 75
    // gives "R: 50%". The centre has already returned, so d is not 0 here.
    const int d = 2 * x - 100;
    return d < 0 ? juce::String::formatted ("L: %d%%", -d) : juce::String::formatted ("R: %d%%", d);
}

juce::Rectangle<float> PanRotary::getKnobArea() const
{
    const int w = getWidth();
    const int h = getHeight();
    // The disc is at most 53 px wide and centred in the top part that resized() keeps free of
    // labels. At 80 by 100 it lies at x = y = 13.5.
    const int d = juce::jmin (53, w);
    const float x = (float)(w - d) / 2.0f;
    const float y = (float)(juce::jmin (w, h) - d) / 2.0f;
    return {x, y, (float)d, (float)d};
}

void PanRotary::paint (juce::Graphics& g)
{
    const float p = (float)getValue();
    // The arc grows both ways from twelve o'clock: 0.75 ends at three o'clock, 0.25 at nine. At
    // 0.5 start and end are equal and paintKnob leaves the arc out.
    paintKnob (g, getKnobArea(), 0.0f, 2.0f * rotaryPi * (p - 0.5f));
}
