/*
 * Edits one stored shift with two knobs and shows it on both and in the display. A turned knob or
 * a click writes to the selected pad's set; the display and the switch take their state from the
 * property callbacks, so a change made elsewhere is shown the same way. Each handler asks
 * getParameters() for the set and does nothing without one. resized() computes the boxes that
 * paint() fills behind the labels.
 */
#include "ui/console/processors/PitchShiftInterface.h"

#include "ui/common/AppColours.h"
#include "ui/console/processors/EffectArtwork.h"

#include <cmath>

namespace
{
constexpr float pitchPi = juce::MathConstants<float>::pi;
const juce::Colour pitchCyan (0xff00d1ff);
} // namespace

juce::String formatSemitones (float semitones)
{
    // Negative zero compares equal to zero, so this replaces it by the positive one; the sign test
    // below lets both pass and would put a plus before the minus.
    if (semitones == 0.0f)
        semitones = 0.0f; // no "-0.0"

    const auto text = juce::String (semitones, 1);
    return semitones >= 0.0f ? "+" + text : text;
}

// ---- PowerSwitch ---------------------------------------------------------------------------

PitchShiftInterface::PowerSwitch::PowerSwitch()
{
    for (auto* label : {&onLabel, &offLabel})
    {
        setUpEffectLabel (*this, *label, juce::translate (label == &onLabel ? "ON" : "OFF"), 17.5f, 0, AppColours::get (64), false);
        label->setJustificationType (juce::Justification::centredLeft);
    }
}

void PitchShiftInterface::PowerSwitch::stateShown()
{
    // The thumb's position depends on the state and is computed only in resized(), so that has to
    // run before the repaint.
    resized();
    repaint();
}

void PitchShiftInterface::PowerSwitch::resized()
{
    const auto w = (float)getWidth(), h = (float)getHeight();
    track = {juce::jmin (w, 41.0f), (h - 74.0f) / 2.0f, juce::jmin (w - 41.0f, 32.0f), 74.0f};
    // A quarter of the 74 high track is 18.5: the thumb's centre lies that far above the middle
    // when on and below it when off, about level with the centre of the matching 30 high label.
    const float offset = track.getHeight() / 4.0f;
    thumb = juce::Rectangle<float> (28.0f, 32.0f).withCentre ({track.getCentreX(), track.getCentreY() + (isOn() ? -offset : offset)});
    const int labelWidth = juce::jmax (0, getWidth() - 77);
    onLabel.setBounds (77, (int)std::lround (h / 2.0f - 18.5f - 15.0f), labelWidth, 30);
    offLabel.setBounds (77, (int)std::lround (h / 2.0f + 18.5f - 15.0f), labelWidth, 30);
}

void PitchShiftInterface::PowerSwitch::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (AppColours::get (0));
    g.fillRoundedRectangle (track, 2.5f);
    g.setColour (juce::Colour (0xffb0b0b0));
    g.fillRoundedRectangle (thumb, 2.5f);
}

// ---- PitchShiftInterface -------------------------------------------------------------------

PitchShiftInterface::PitchShiftInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads)
    : VoiceEffectEditor (tree, selectedPad, pads)
    , titleArt (EffectArtwork::make (EffectArtwork::pitchTitle))
{
    setUpEffectLabel (*this, coarseLabel, juce::translate ("Coarse"), 18.5f, 0, pitchCyan, false);
    setUpEffectLabel (*this, fineLabel, juce::translate ("Fine"), 18.5f, 0, pitchCyan, false);
    setUpEffectLabel (*this, semitonesLabel, "Semitones", 18.5f, 0, pitchCyan, false);
    setUpEffectLabel (*this, display, {}, 37.0f, 0, pitchCyan, true);
    display.setDescription (juce::translate ("Semitones"));

    // The framework's default arc.
    setUpEffectRotary (*this, coarse, look, 1.2f * pitchPi, 2.8f * pitchPi, lowest, highest, 1.0, juce::translate ("Coarse grain"), *this);
    setUpEffectRotary (*this, fine, look, 1.2f * pitchPi, 2.8f * pitchPi, lowest, highest, 0.1, juce::translate ("Fine grain"), *this);

    powerSwitch.addListener (this);
    addAndMakeVisible (powerSwitch);
    startFollowing();
}

PitchShiftInterface::~PitchShiftInterface()
{
    // `look` is declared after the knobs and so is destroyed before them; they must let go of it
    // first.
    coarse.setLookAndFeel (nullptr);
    fine.setLookAndFeel (nullptr);
}

void PitchShiftInterface::attachSet (PadSet& set)
{
    listenTo ({&set.pitchShift.pitchShiftOn}, {&set.pitchShift.pitchShiftSemitones});
}

void PitchShiftInterface::buttonClicked (juce::Button* button)
{
    // Only the stored state is changed here; the switch moves when the property callback reports
    // it.
    if (auto* set = getParameters(); set != nullptr && button == &powerSwitch)
        toggleVoiceEffect (*set, EffectType::pitch);
}

void PitchShiftInterface::sliderValueChanged (juce::Slider* slider)
{
    auto* set = getParameters();

    if (set == nullptr || (slider != &coarse && slider != &fine))
        return;

    const auto value = (float)slider->getValue();
    auto& semitones = set->pitchShift.pitchShiftSemitones;

    // An equal value causes no write. Either knob stores its whole position, not a part to be
    // added to the other's: turning Coarse to 3 stores 3.0, even from 3.4.
    if (semitones.get() != value)
        semitones.setAsync (value);
}

void PitchShiftInterface::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (auto* set = getParameters(); set != nullptr && &property == &set->pitchShift.pitchShiftOn)
        powerSwitch.setOn (property.get());
}

void PitchShiftInterface::syncPropertyChanged (SyncPropertyBase<float>& property)
{
    auto* set = getParameters();

    // The address tells which property changed, so a report from a set that is no longer the
    // current one is ignored.
    if (set == nullptr || &property != &set->pitchShift.pitchShiftSemitones)
        return;

    const auto v = property.get();
    showOnRotary (coarse, v);
    showOnRotary (fine, v);
    display.setText (formatSemitones ((float)getShownValue (v, lowest, highest)), juce::dontSendNotification);
}

void PitchShiftInterface::resized()
{
    const int W = getWidth(), H = getHeight();
    const int t = juce::jmin (H, 14);
    const int b = juce::jmin (H - t, 47);
    band = {0, t, W, b};
    titleBox = {(W - 230) / 2, t + (b - 41) / 2, 230, 41};

    const int R = H - t - b;
    // The 116 high control block is centred under the band, an odd pixel going to c: at H = 240, R
    // is 179, m 31, y0 92 and c 117.
    const int m = (R - 116) / 2;
    const int y0 = t + b + m;
    const int c = R - 2 * m;

    juce::Rectangle<int> row (0, y0, W, c);
    // The columns are cut from the right, so the switch gets whatever is left: at W = 800 the fine
    // column starts at 645, the centre at 315 and the coarse one at 186.
    row.removeFromRight (46);
    const auto fineColumn = row.removeFromRight (109);
    row.removeFromRight (20);
    const auto centreColumn = row.removeFromRight (310);
    row.removeFromRight (20);
    const auto coarseColumn = row.removeFromRight (109);

    const int knobHeight = juce::jmin (c - 28, 79);
    fine.setBounds (fineColumn.getX(), y0, fineColumn.getWidth(), knobHeight);
    fineBox = {fineColumn.getX(), y0 + c - 28, fineColumn.getWidth(), 28};
    fineLabel.setBounds (fineBox);

    centreBox = centreColumn;
    display.setBounds (centreColumn.getX(), y0, centreColumn.getWidth(), c - 50);
    semitonesLabel.setBounds (centreColumn.getX(), y0 + c - 50, centreColumn.getWidth(), 27);

    coarse.setBounds (coarseColumn.getX(), y0, coarseColumn.getWidth(), knobHeight);
    coarseBox = {coarseColumn.getX(), y0 + c - 28, coarseColumn.getWidth(), 28};
    coarseLabel.setBounds (coarseBox);

    powerSwitch.setBounds (0, y0, coarseColumn.getX(), c);
}

void PitchShiftInterface::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff494949));
    g.setColour (juce::Colour (0xff1e1e1e));
    g.fillRect (band);

    if (titleArt != nullptr)
        titleArt->drawWithin (g, titleBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (AppColours::get (0));
    for (const auto& box : {fineBox, centreBox, coarseBox})
        g.fillRoundedRectangle (box.toFloat(), 2.5f);
}
