/*
 * Shows and edits two independent parameter records, the exciter's and the bass enhancer's, as a
 * panel of four rotaries and as a curve. Each component subscribes to both properties in its
 * constructor, brings itself up to date by hand once, and disconnects in its destructor. A turned
 * rotary writes one field of its record, and a change of that record refreshes the panel's
 * rotaries and rebuilds the graph's curve. The graph only displays: it writes to neither property.
 */
#include "ui/console/processors/ExciterControls.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <cmath>
#include <tuple>

using namespace ProcessorPanels;

// Sets only style and text; adding the label to a parent, its visibility and its bounds are left
// to the caller.
void setUpDeactivatedLabel (juce::Label& label)
{
    label.setOpaque (false);
    label.setEnabled (false);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (AppFonts::getFontWithPointHeight (46.0f, 0));
    label.setColour (juce::Label::textColourId, AppColours::get (70));
    label.setText (juce::translate ("Deactivated"), juce::dontSendNotification);
}

// ---- ExciterControls -----------------------------------------------------------------------

ExciterControls::ExciterControls (Property_Base<ShimraExciterParams>& x, Property_Base<GrundelParams>& b)
    : bassTitle (std::make_unique<juce::Label>())
    , exciterTitle (std::make_unique<juce::Label>())
    , exciterTuneRotary (std::make_unique<FrequencyRotary> (rotaryName ("TUNE"), 600.0f, 5000.0f, "Hz"))
    , harmonicsRotary (std::make_unique<ParameterRotary> (rotaryName ("HARMONICS"), 0.0f, 100.0f, "%", ParameterRotary::labelsRight))
    , driveRotary (std::make_unique<ParameterRotary> (rotaryName ("DRIVE"), 0.0f, 100.0f, "%", ParameterRotary::labelsRight))
    , bassTuneRotary (std::make_unique<FrequencyRotary> (rotaryName ("TUNE"), 60.0f, 312.0f, "Hz"))
    , exciter (x)
    , bassEnhancer (b)
{
    setOpaque (false);
    // The element type is spelled out because the list mixes FrequencyRotary and ParameterRotary
    // pointers, from which no common type could be deduced.
    for (ParameterRotary* r : std::initializer_list<ParameterRotary*>{exciterTuneRotary.get(), harmonicsRotary.get(), driveRotary.get(), bassTuneRotary.get()})
    {
        styleProcessorRotary (*r);
        addAndMakeVisible (*r);
    }

    // Each rotary is tied to a single field of its record. The same guard is used when
    // showExciter() and showBassEnhancer() set the rotaries.
    editFieldOnTurn (guard, *exciterTuneRotary, exciter, &ShimraExciterParams::tune);
    editFieldOnTurn (guard, *harmonicsRotary, exciter, &ShimraExciterParams::harmonics);
    editFieldOnTurn (guard, *driveRotary, bassEnhancer, &GrundelParams::drive);
    editFieldOnTurn (guard, *bassTuneRotary, bassEnhancer, &GrundelParams::tune);

    exciterConnection = exciter.changed.connect ([this] (const ShimraExciterParams& p)
                                                 { showExciter (p); });
    bassConnection = bassEnhancer.changed.connect ([this] (const GrundelParams& p)
                                                   { showBassEnhancer (p); });
    // The connections report later changes only, so the current records are shown once here.
    showExciter (exciter.get());
    showBassEnhancer (bassEnhancer.get());

    // The titles are brand names: shown as they stand.
    for (auto& [title, text] : {std::pair<juce::Label*, const char*>{bassTitle.get(), "GRUNDEL"}, {exciterTitle.get(), "SHIMRA EXCITER"}})
    {
        title->setOpaque (false);
        title->setEditable (false);
        title->setJustificationType (juce::Justification::centred);
        title->setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
        title->setText (text, juce::dontSendNotification);
        title->setColour (juce::Label::textColourId, AppColours::get (65));
        addAndMakeVisible (*title);
    }
}

ExciterControls::~ExciterControls()
{
    // The handlers capture this and use the rotaries, so they are cut off before any member is
    // destroyed.
    exciterConnection.disconnect();
    bassConnection.disconnect();
}

// Enabled state and values come from the same record, so switching the exciter off leaves the bass
// rotaries as they are.
void ExciterControls::showExciter (const ShimraExciterParams& p)
{
    exciterTuneRotary->setEnabled (p.enabled);
    guard.show (*exciterTuneRotary, p.tune);
    harmonicsRotary->setEnabled (p.enabled);
    guard.show (*harmonicsRotary, p.harmonics);
}

void ExciterControls::showBassEnhancer (const GrundelParams& p)
{
    bassTuneRotary->setEnabled (p.enabled);
    guard.show (*bassTuneRotary, p.tune);
    driveRotary->setEnabled (p.enabled);
    guard.show (*driveRotary, p.drive);
}

void ExciterControls::resized()
{
    const int W = getWidth(), H = getHeight();
    const int t = juce::jmin (H, 18);
    const int c = W / 2;
    // The right column takes W - c, which gives it the spare pixel of an odd width: 301 splits
    // into 150 and 151.
    const std::tuple<juce::Label*, ParameterRotary*, ParameterRotary*, int, int> columns[] = {
        {bassTitle.get(), bassTuneRotary.get(), driveRotary.get(), 0, c}, {exciterTitle.get(), exciterTuneRotary.get(), harmonicsRotary.get(), c, W - c}};
    for (const auto& [title, tune, amount, x, width] : columns)
    {
        const int textWidth = (int)std::ceil (title->getFont().getStringWidthFloat (title->getText()));
        // The text gets 10 px of room on either side, up to the column's width. As t never exceeds
        // H, the height cannot become negative.
        title->setBounds (x, t, juce::jmin (width, textWidth + 20), juce::jmin (H - t, 58));
        // Only the vertical extent of the grid cells is used; x and width come from the column.
        const auto row2 = gridCell (W, H, 0, 1), row3 = gridCell (W, H, 0, 2);
        tune->setBounds (x, row2.getY(), width, row2.getHeight());
        amount->setBounds (x, row3.getY(), width, row3.getHeight());
    }
}

// ---- ExciterGraphNonAudio ------------------------------------------------------------------

ExciterGraphNonAudio::ExciterGraphNonAudio (Property_Base<ShimraExciterParams>& x, Property_Base<GrundelParams>& b)
    : exciter (x)
    , bassEnhancer (b)
{
    exciterConnection = exciter.changed.connect ([this] (const ShimraExciterParams& p)
                                                 { onExciterChanged (p); });
    // The record passed in is not needed, because rebuildCurve() reads both properties itself.
    bassConnection = bassEnhancer.changed.connect ([this] (const GrundelParams&)
                                                   { rebuildCurve(); });
    setUpDeactivatedLabel (deactivatedLabel);
    // Added without being shown; its visibility is always the opposite of active, set below and in
    // onExciterChanged().
    addChildComponent (deactivatedLabel);
    active = exciter.get().enabled;
    deactivatedLabel.setVisible (!active);
    rebuildCurve();
}

ExciterGraphNonAudio::~ExciterGraphNonAudio()
{
    exciterConnection.disconnect();
    bassConnection.disconnect();
}

void ExciterGraphNonAudio::onExciterChanged (const ShimraExciterParams& p)
{
    active = p.enabled;
    deactivatedLabel.setVisible (!active);
    rebuildCurve();
}

// At 400 x 200, c is 100, d is 50 and l is 160. A drive of 50 lifts the left end to y = 75, and
// harmonics of 100 lift the right end to y = 50; at 0 an end lies on the centre line.
void ExciterGraphNonAudio::rebuildCurve()
{
    const int W = getWidth(), H = getHeight();
    const auto a = exciter.get().harmonics, f = exciter.get().tune;
    const auto b = bassEnhancer.get().drive, g = bassEnhancer.get().tune;
    const auto c = (float)(H / 2);
    const auto d = (float)(int)(H * 0.25);
    const auto l = (float)(int)(W * 0.4);

    const auto yL = c - (b / 100.0f) * d;
    const auto yR = c - (a / 100.0f) * d;
    // 252 and 4400 are the spans of the two TUNE rotaries, 60 to 312 and 600 to 5000, and must
    // change with them. At 400 px wide, xB runs from 10 to 170 and xT from 230 to 390; from 100 px
    // upwards the two cannot cross.
    const auto xB = ((g - 60.0f) / 252.0f) * l + 10.0f;
    const auto xT = ((float)W - 10.0f) - (1.0f - (f - 600.0f) / 4400.0f) * l;

    // Path calls append, so without this the previous curve would stay in the drawing.
    curve.clear();
    curve.startNewSubPath (0.0f, yL);
    // The control point lies halfway along at the end's own height, so the curve leaves the left
    // edge level and then drops to the centre line; the right side mirrors this.
    curve.quadraticTo (xB / 2.0f, yL, xB, c);
    curve.lineTo (xT, c);
    curve.quadraticTo (((float)W - xT) / 2.0f + xT, yR, (float)W, yR);
    repaint();
}

void ExciterGraphNonAudio::paint (juce::Graphics& g)
{
    // While inactive, the label takes the curve's place.
    if (!active)
        return;
    g.setColour (AppColours::get (250));
    g.strokePath (curve, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void ExciterGraphNonAudio::resized()
{
    deactivatedLabel.setBounds (getLocalBounds());
    // The curve is drawn for the graph's size.
    rebuildCurve();
}
