/*
 * Edits the master compressor-limiter's four parameters and draws its static transfer curve. Both
 * components work on the same record and do not know each other: a knob writes to its property,
 * and the property's notification refreshes the controls and, for threshold and gain, rebuilds the
 * curve. Texts and curve take their threshold and gain from the same LevorantTexts functions, so
 * the numbers and the drawing agree. The on state is not read here; it arrives through setActive
 * on each component.
 */
#include "ui/console/processors/MasterLevorant.h"

#include "ui/common/AppColours.h"
#include "ui/console/processors/MasterProcessorRotary.h"
#include "ui/console/processors/VoiceEffectEditor.h"

#include <cmath>
#include <cstdio>

namespace
{
const juce::Colour levorantCaptionColour{0xff121212};
const juce::Colour levorantValueColour{0xff6b6b6b};
const juce::Colour levorantCurveColour{0xffbdff00};

juce::String formatLevorant (const char* pattern, float value)
{
    // The printed decimal separator follows the C locale, so a comma is turned into a point to
    // give the same text everywhere.
    char buffer[32];
    std::snprintf (buffer, sizeof (buffer), pattern, (double)value);
    return juce::String (buffer).replaceCharacter (',', '.');
}

void setUpCaption (juce::Component& parent, juce::Label& label, const juce::String& text, juce::Colour colour)
{
    setUpEffectLabel (parent, label, text, 16.0f, 0, colour, false);
    // Set after the shared helper has run, so left alignment holds whatever the helper chose.
    label.setJustificationType (juce::Justification::centredLeft);
}
} // namespace

namespace LevorantTexts
{
// The threshold and gain texts follow the stored value linearly, not to the nearest hundredth.
float threshold (float stored) noexcept
{
    return TdSyncEffects::Curves::linearReal (-60.0f, 0.0f, TdSyncEffects::clampUnit (stored));
}
float gain (float stored) noexcept
{
    return TdSyncEffects::Curves::linearReal (0.0f, 9.0f, TdSyncEffects::clampUnit (stored));
}
juce::String thresholdText (float stored)
{
    return formatLevorant ("%3.2f", threshold (stored));
}
juce::String attackText (const TdSyncTypes::MasterChannel& record)
{
    // Attack and release texts ask the property for its real value, while threshold and gain are
    // computed from the stored one.
    return formatLevorant ("%3.2fms", record.masterLevorantAttack.getRealValue());
}
juce::String releaseText (const TdSyncTypes::MasterChannel& record)
{
    return formatLevorant ("%4.1fms", record.masterLevorantRelease.getRealValue());
}
juce::String gainText (float stored)
{
    return formatLevorant ("%3.2f", gain (stored));
}
} // namespace LevorantTexts

juce::Path makeLevorantCurve (float thresholdDb, float gainDb, float w, float h)
{
    // The display spans 66 dB, so -60 dB falls on 0 and +6 dB on w; y runs the other way, with -60
    // dB at the bottom.
    const auto x = [w] (float level)
    { return w / 66.0f * (level + 60.0f); };
    const auto y = [h] (float level)
    { return h - h / 66.0f * (level + 60.0f); };
    // Gain is added after compression. With a threshold of -20 and a gain of 2, an input of -30
    // gives -28, and an input of 4 gives -20 + 24 / 3 + 2 = -10.
    const auto output = [thresholdDb, gainDb] (float level)
    { return (level < thresholdDb ? level : thresholdDb + (level - thresholdDb) / 3.0f) + gainDb; };

    juce::Path path;
    const auto xT = x (thresholdDb);
    float kneeY = 0.0f;
    bool kneeDrawn = false;
    juce::Point<float> last;

    for (int level = -60; level <= 6; ++level)
    {
        const auto px = x ((float)level);
        const auto py = y (output ((float)level));
        const auto d = std::abs (px - xT);
        // Finds the curve's height at the knee from the sampled levels. At a width of 234 they lie
        // about 3.5 pixels apart, so at least one is within 2 pixels of a threshold in range; if
        // two are, the later one counts.
        if (d <= 2.0f)
            kneeY = py;
        last = {px, py};

        // The start point is placed before the distance test below, so the path begins at the left
        // edge even when the knee is close to it.
        if (level == -60)
        {
            path.startNewSubPath (px, py);
            continue;
        }
        // Leaves out the points near the knee to make room for the bend. At a width of 234, 40
        // pixels are about 11.3 dB, so a threshold of -20 skips the levels from -31 to -9.
        if (d < 40.0f)
            continue;

        // The first point beyond the gap ends the bend, which uses the knee as its control point;
        // straight segments follow.
        if (px > xT && !kneeDrawn)
        {
            path.quadraticTo (xT, kneeY, px, py);
            kneeDrawn = true;
        }
        path.lineTo (px, py);
    }

    // Close to the right edge no level lies beyond the gap, at a width of 234 for thresholds above
    // about -5.3 dB. The bend then ends at the +6 dB point. A zero width also ends up here.
    if (!kneeDrawn)
        path.quadraticTo (xT, kneeY, last.x, last.y);

    return path;
}

// ---- LevorantControls ----------------------------------------------------------------------

LevorantControls::LevorantControls (TdSyncTypes::MasterChannel& record)
    : levorant (record)
    , lookAndFeel (makeMasterProcessorLookAndFeel())
{
    setOpaque (false);
    setUpMasterRotary (*this, thresholdKnob, levorant.masterLevorantThreshold, *lookAndFeel, listeners, *this);
    setUpMasterRotary (*this, attackKnob, levorant.masterLevorantAttack, *lookAndFeel, listeners, *this);
    setUpMasterRotary (*this, releaseKnob, levorant.masterLevorantRelease, *lookAndFeel, listeners, *this);
    setUpMasterRotary (*this, gainKnob, levorant.masterLevorantGain, *lookAndFeel, listeners, *this);

    // The captions need their text before refresh runs, because it builds the knobs' descriptions
    // from them.
    setUpCaption (*this, thresholdLabel, juce::translate ("Threshold"), levorantCaptionColour);
    setUpCaption (*this, attackLabel, juce::translate ("Attack"), levorantCaptionColour);
    setUpCaption (*this, releaseLabel, juce::translate ("Release"), levorantCaptionColour);
    setUpCaption (*this, gainLabel, juce::translate ("Gain"), levorantCaptionColour);

    setUpCaption (*this, thresholdValue, {}, levorantValueColour);
    setUpCaption (*this, attackValue, {}, levorantValueColour);
    setUpCaption (*this, releaseValue, {}, levorantValueColour);
    setUpCaption (*this, gainValue, {}, levorantValueColour);
    thresholdValue.setDescription (juce::translate ("Threshold value"));
    attackValue.setDescription (juce::translate ("Attack value"));
    releaseValue.setDescription (juce::translate ("Release value"));
    gainValue.setDescription (juce::translate ("Gain value"));

    refresh();
}

LevorantControls::~LevorantControls()
{
    // Notifications stop first. The look-and-feel is declared after the knobs and so is destroyed
    // before them, which is why each knob has to let go of it here.
    listeners.clear();
    for (auto* knob : {&thresholdKnob, &attackKnob, &releaseKnob, &gainKnob})
        knob->setLookAndFeel (nullptr);
}

void LevorantControls::setActive (bool on)
{
    setEnabled (on);
    // Disabling the panel also disables its children, but their dimming is set one by one. Values
    // keep following the record while the panel is off.
    for (auto* child : getChildren())
        child->setAlpha (getActiveAlpha (on));
    repaint();
}

void LevorantControls::resized()
{
    const auto w = getWidth();
    const auto knob = juce::jmin (58, juce::jmax (0, getHeight()));
    // With the full knob size of 58 the rows start at 18 and 87.
    const auto rows = std::array<int, 2>{18, 18 + knob + 11};
    const auto columns = std::array<int, 2>{0, w / 2};
    const auto ends = std::array<int, 2>{w / 2, w};

    const auto place = [&] (juce::Slider& slider, juce::Label& caption, juce::Label& value, int row, int column)
    {
        const auto x = columns[(size_t)column], y = rows[(size_t)row];
        slider.setBounds (x, y, knob, knob);
        const auto labelX = x + knob + 7;
        // In a panel 300 wide, the left column's texts start at 65 and are 85 wide; a narrow
        // column gives them zero width, not a negative one.
        const auto labelWidth = juce::jmax (0, ends[(size_t)column] - labelX);
        caption.setBounds (labelX, y, labelWidth, knob / 2);
        // Subtracting the half gives the odd pixel to the value: a knob of 57 splits into 28 and
        // 29.
        value.setBounds (labelX, y + knob / 2, labelWidth, knob - knob / 2);
    };
    place (thresholdKnob, thresholdLabel, thresholdValue, 0, 0);
    place (attackKnob, attackLabel, attackValue, 0, 1);
    place (releaseKnob, releaseLabel, releaseValue, 1, 0);
    place (gainKnob, gainLabel, gainValue, 1, 1);
}

void LevorantControls::syncPropertyChanged (SyncPropertyBase<float>&)
{
    // Whichever property changed, all four are shown again. Showing a value does not notify, so a
    // knob's own write cannot loop through here.
    refresh();
}

void LevorantControls::refresh()
{
    showMasterRotary (thresholdKnob, levorant.masterLevorantThreshold);
    thresholdValue.setText (LevorantTexts::thresholdText (levorant.masterLevorantThreshold.get()), juce::dontSendNotification);
    showMasterRotary (attackKnob, levorant.masterLevorantAttack);
    attackValue.setText (LevorantTexts::attackText (levorant), juce::dontSendNotification);
    showMasterRotary (releaseKnob, levorant.masterLevorantRelease);
    releaseValue.setText (LevorantTexts::releaseText (levorant), juce::dontSendNotification);
    showMasterRotary (gainKnob, levorant.masterLevorantGain);
    gainValue.setText (LevorantTexts::gainText (levorant.masterLevorantGain.get()), juce::dontSendNotification);

    // Comes last because the descriptions read the label texts just set, for example "Threshold
    // -20.00".
    thresholdKnob.setDescription (thresholdLabel.getText() + " " + thresholdValue.getText());
    attackKnob.setDescription (attackLabel.getText() + " " + attackValue.getText());
    releaseKnob.setDescription (releaseLabel.getText() + " " + releaseValue.getText());
    gainKnob.setDescription (gainLabel.getText() + " " + gainValue.getText());
}

// ---- LevorantVisuals -----------------------------------------------------------------------

LevorantVisuals::LevorantVisuals (TdSyncTypes::MasterChannel& record)
    : levorant (record)
{
    setOpaque (false);
    setUpEffectLabel (*this, deactivatedLabel, juce::translate ("Deactivated"), 30.0f, 0, AppColours::get (70), false);
    // Until setActive is first called, neither the curve nor the notice is shown.
    deactivatedLabel.setVisible (false);
    // The static curve does not depend on attack or release, so those are not listened to.
    listeners.listen (levorant.masterLevorantThreshold, *this);
    listeners.listen (levorant.masterLevorantGain, *this);
    rebuild();
}

void LevorantVisuals::setActive (bool on)
{
    active = on;
    deactivatedLabel.setVisible (!on);
    resized();
    repaint();
}

void LevorantVisuals::paint (juce::Graphics& g)
{
    // The curve is still rebuilt while off, so it is current when the processor is switched on.
    if (!active)
        return;
    g.setColour (levorantCurveColour);
    g.strokePath (curve, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void LevorantVisuals::resized()
{
    deactivatedLabel.setBounds (getLocalBounds());
    // The path is in pixels of the present size, so every resize needs a new one.
    rebuild();
}

void LevorantVisuals::syncPropertyChanged (SyncPropertyBase<float>&)
{
    rebuild();
}

void LevorantVisuals::rebuild()
{
    curve = makeLevorantCurve (LevorantTexts::threshold (levorant.masterLevorantThreshold.get()),
                               LevorantTexts::gain (levorant.masterLevorantGain.get()), (float)getWidth(), (float)getHeight());
    repaint();
}
