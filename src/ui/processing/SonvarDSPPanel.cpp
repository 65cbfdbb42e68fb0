/*
 * Draws three rotary knobs and keeps them in step with a voice processing record. Setting `active`
 * runs bind, which connects the record's signals to the knobs and then loads the current values;
 * clearing it drops those connections, and the knobs keep what they last showed. Values travel
 * from record to knob through the signals, and back when pullRotaryValues is called. The record's
 * `processing` flag decides whether the knobs are enabled and fully opaque.
 */
#include "ui/processing/SonvarDSPPanel.h"

#include "ui/processing/PanelLayout.h"
#include "ui/processing/ProcessingColours.h"

#include <cmath>
#include <cstring>

namespace
{
// The knobs' own artwork: low waves for depth, a four-pointed star for sparkle, a burst for punch.
const char* const dspDepthIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 76"><path d="M4 30 Q17 10 30 30 T56 30 T82 30 T96 30" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/><path d="M4 52 Q17 32 30 52 T56 52 T82 52 T96 52" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/></svg>)";
const char* const dspSparkleIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 59 53"><path d="M29.5 0 L35 21 L59 26.5 L35 32 L29.5 53 L24 32 L0 26.5 L24 21 Z" fill="#ffffff"/></svg>)";
const char* const dspPunchIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 45 45"><circle cx="22.5" cy="22.5" r="10" fill="#ffffff"/><path d="M22.5 0 V8 M22.5 37 V45 M0 22.5 H8 M37 22.5 H45 M6.6 6.6 L12 12 M33 33 L38.4 38.4 M38.4 6.6 L33 12 M12 33 L6.6 38.4" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/></svg>)";

std::unique_ptr<juce::Drawable> dspIcon (const char* svg)
{
    // The length leaves out the terminating zero. JUCE returns null for data it cannot read as an
    // image, and paint then skips the icon.
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

/** A knob's value from 0 to 100 as the record's byte. */
uint8_t dspKnobByte (const juce::Slider& knob)
{
    // The slider's range of 0 to 100 in steps of 1 fits a byte and leaves no fraction for the cast
    // to drop.
    return (uint8_t)(int)knob.getValue();
}
} // namespace

std::unique_ptr<juce::Drawable> makeToneAmountIcon (int which)
{
    // Values other than 0 and 1 give the punch icon.
    return dspIcon (which == 0 ? dspDepthIconSvg : which == 1 ? dspSparkleIconSvg
                                                              : dspPunchIconSvg);
}

//==============================================================================
SonvarDSPPanel::Rotary::Rotary (const juce::String& nameIn, std::unique_ptr<juce::Drawable> iconIn, const juce::Font& fontIn, int inset, juce::Point<int> offset)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
    , name (nameIn)
    , arcColour (ProcessingColours::accent())
    , icon (std::move (iconIn))
    , font (fontIn)
    , iconInset (inset)
    , iconOffset (offset)
{
    setRange (0.0, 100.0, 1.0);
}

void SonvarDSPPanel::Rotary::paint (juce::Graphics& g)
{
    const float w = (float)getWidth();
    const float h = (float)getHeight();
    const float m = juce::jmin (w, h);

    // At 68 by 92, the size resized gives when there is room, m is 68 and r is 32. The 4 px stroke
    // then covers radii 30 to 34, from the rim of the knob disc to the component's edge.
    const float r = w / 2.0f - 2.0f;
    if (r > 0.0f)
    {
        const float pi = juce::MathConstants<float>::pi;
        const float turn = (float)getValue() / 100.0f;
        if (turn > 0.0f)
        {
            juce::Path arc;
            // JUCE measures angles clockwise from the top, so the arc starts at the bottom and
            // grows clockwise. A value of 50 runs from pi to 2 pi: up the left side to the top.
            arc.addCentredArc (w / 2.0f, m / 2.0f, r, r, 0.0f, pi, pi + 2.0f * pi * turn, true);
            g.setColour (arcColour);
            g.strokePath (arc, juce::PathStrokeType (4.0f));
        }
    }

    g.setColour (ProcessingColours::knob());
    g.fillEllipse (4.0f, 4.0f, juce::jmax (w - 8.0f, 0.0f), juce::jmax (m - 8.0f, 0.0f));

    const float t = juce::jmax (w - 10.0f, 0.0f);
    const float o = juce::jmax (m - 10.0f, 0.0f);
    g.setGradientFill (juce::ColourGradient (ProcessingColours::dspFaceTop(), 0.0f, 5.0f, ProcessingColours::dspFaceBottom(), 0.0f, 5.0f + o, false));
    g.fillEllipse (5.0f, 5.0f, t, o);

    if (icon != nullptr)
    {
        // Side of the square that fits in a circle 4 px smaller than the ring: (32 - 4) * 1.414 is
        // about 39.6, or 29.6 after an inset of 5. On a tiny knob s goes negative and side stops
        // at 0.
        const float s = (r - 4.0f) * std::sqrt (2.0f);
        const float side = juce::jmax (s - 2.0f * (float)iconInset, 0.0f);
        const float x = (t - s) / 2.0f + 5.0f + (float)iconInset + (float)iconOffset.x;
        const float y = (o - s) / 2.0f + 5.0f + (float)iconInset + (float)iconOffset.y;
        icon->drawWithin (g, {x, y, side, side}, juce::RectanglePlacement::centred, 1.0f);
    }

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (name.substring (0, 1), font.withPointHeight (19.0f).boldened(), ProcessingColours::white());
    text.append (name.substring (1), font.withPointHeight (19.0f), ProcessingColours::white());
    text.draw (g, {0.0f, m, w, h - m});
}

//==============================================================================
SonvarDSPPanel::SonvarDSPPanel (const juce::Font& font)
{
    depth = std::make_unique<Rotary> (juce::translate ("Depth"), dspIcon (dspDepthIconSvg), font, 0, juce::Point<int> (0, -5));
    sparkle = std::make_unique<Rotary> (juce::translate ("Sparkle"), dspIcon (dspSparkleIconSvg), font, 5, juce::Point<int> (0, 0));
    punch = std::make_unique<Rotary> (juce::translate ("Punch"), dspIcon (dspPunchIconSvg), font, 5, juce::Point<int> (0, 0));
    for (auto* knob : {depth.get(), sparkle.get(), punch.get()})
        addAndMakeVisible (*knob);

    activeConnection = active.changed.connect ([this] (bool a)
                                               { bind (a); });
}

SonvarDSPPanel::~SonvarDSPPanel()
{
    // Disconnects the slots while the knobs they point to still exist.
    bindings.clear();
}

void SonvarDSPPanel::bind (bool shouldBind)
{
    // Clearing first keeps a second activation from connecting the slots twice.
    bindings.clear();
    if (!shouldBind)
        return;

    bindings.connect (settings.processing.changed, [this] (bool on)
                      { setEnabledLook (on); });
    const std::pair<Property_Base<uint8_t>*, Rotary*> knobs[] = {{&settings.depth, depth.get()}, {&settings.sparkle, sparkle.get()}, {&settings.punch, punch.get()}};
    // Captured by a copy of its own: clang 14 cannot capture a structured binding.
    for (auto [member, knob] : knobs)
        bindings.connect (member->changed, [knob = knob] (uint8_t v)
                          { knob->setValue ((double)v, juce::sendNotificationAsync); });

    // The signals report later changes, so the present state has to be loaded by hand.
    setEnabledLook (settings.processing.get());
    for (auto [member, knob] : knobs)
        knob->setValue ((double)member->get(), juce::sendNotificationAsync);
}

void SonvarDSPPanel::setEnabledLook (bool on)
{
    for (auto* knob : {depth.get(), sparkle.get(), punch.get()})
    {
        knob->setEnabled (on);
        knob->setAlpha (on ? 1.0f : 0.5f);
    }
}

void SonvarDSPPanel::pullRotaryValues()
{
    // Unbound knobs do not follow the record, so a pull while `active` is false would write their
    // last shown values over newer ones.
    settings.depth.set (dspKnobByte (*depth));
    settings.sparkle.set (dspKnobByte (*sparkle));
    settings.punch.set (dspKnobByte (*punch));
}

void SonvarDSPPanel::resized()
{
    const auto bounds = getLocalBounds();
    const int height = juce::jmin (getHeight(), 92);
    int x = 0;
    for (auto* knob : {depth.get(), sparkle.get(), punch.get()})
    {
        knob->setBounds (clipToArea ({x, 0, 68, height}, bounds));
        // Knobs start at 0, 141 and 282, so the row needs 350 px.
        x += 141;
    }
}
