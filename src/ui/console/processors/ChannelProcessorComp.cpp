/*
 * Wires a channel's processor properties to one control panel and one response graph per
 * processor, and lays them out on a drawn rack. Changes travel one way to the graphs: follow()
 * copies single properties straight across, while the noise gate and compressor records are first
 * split into mirror properties that the graphs follow. The high-pass corner has a mirror as well,
 * because its source depends on the hosted device and is picked again in chooseHighPassSource().
 * Selection and on/off changes end in updateVisibility(). resized() stores the rack geometry that
 * paint() later draws.
 */
#include "ui/console/processors/ChannelProcessorComp.h"

#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"

#include <cmath>

namespace
{
const juce::Colour curveColour{0xffbdff00};
// The columns sum to 277 + 109 + 11 = 397, where the selector and panels start on a wide enough
// view; the strip and footer sum to the 40 that resized() takes off the height.
constexpr int leftColumnWidth = 277, powerColumnWidth = 109, columnGap = 11, topStripHeight = 8, footerHeight = 32;

const RackLook& chainRackLook()
{
    static const RackLook look{
        {{juce::Colour (0xff2d2d2d), 0.0f}, {juce::Colour (0xff424242), 1.0f}},
        {{juce::Colour (0xfff5f5f5), 0.0f}, {juce::Colour (0xffd4d7d6), 1.0f}},
        {{juce::Colour (0xffd4d7d6), 0.0f}, {juce::Colour (0xffd9dcdc), 0.66f}, {juce::Colour (0xffb8bbba), 1.0f}},
        {{juce::Colour (0xffd4d7d6), 0.0f}, {juce::Colour (0xffcfd2d1), 0.33f}, {juce::Colour (0xffcdd0cf), 0.42f}, {juce::Colour (0xff8f9291), 0.8f}, {juce::Colour (0xff8f9291), 1.0f}},
        {{juce::Colour (0xff8f9291), 0.0f}, {juce::Colour (0xffcdd0cf), 0.5f}, {juce::Colour (0xffcfd2d1), 0.6f}, {juce::Colour (0xffd4d7d6), 0.8f}, {juce::Colour (0xffd4d7d6), 1.0f}},
        juce::Colour (0xffd4d7d6),
        juce::Colour (0xff262813),
        AppColours::get (0),
    };
    return look;
}

/** Returns true for a pan position the graph can show: 0 to 100 percent. */
bool isShowablePan (float v) noexcept
{
    // NaN fails both comparisons, so it is refused like -1 or 101; 0 and 100 themselves pass.
    return v >= 0.0f && v <= 100.0f;
}
} // namespace

template <typename T>
void ChannelProcessorComp::follow (Property_Base<T>& source, Property_Base<T>& target)
{
    // The signal reports later changes only, so the current value is copied first. The connection
    // holds a plain pointer to `target`, which is why the destructor drops `connections` before it
    // resets the graphs.
    target.set (source.get());
    connections.emplace_back (source.changed.connect (&Property_Base<T>::set, &target));
}

// The child components are built from the parameters rather than the reference members, which are
// declared after them and so are not bound yet at that point. The body then works in order:
// children, connections to the graphs, first values for the mirrors, and visibility last, when the
// states it reads are in place.
ChannelProcessorComp::ChannelProcessorComp (Property_Base<ChannelProcessorType>& selected, SyncTree& syncTree, Property_Base<int>& channelIndex,
                                            sigslot::signal<>& dismiss, DeEsserProperties& de, HighPassProperties& hp, EqualiserProperties& eq,
                                            PanningProperties& pan, Property_Base<bool>& stereoSource, MicProcessingParams& dyn,
                                            EQControls::BandModes& eqBandModes, Property_Base<int>& hosted, Property_Base<bool>& onUsb2)
    : selector (std::make_unique<ChanProcSelector> (selected, syncTree, channelIndex))
    , processorPower (std::make_unique<ProcessorPower> (selected, dyn, de, hp, pan))
    , eqPower (std::make_unique<EQPower> (selected, eq))
    , highPassControls (std::make_unique<HighPassControls> (channelIndex, hp, hosted, onUsb2))
    , deEssControls (std::make_unique<DeEssControls> (de))
    , noiseGateControls (std::make_unique<NoiseGateControls> (dyn.noiseGate, syncTree))
    , compressorControls (std::make_unique<CompressorControls> (dyn.compressor))
    , eqControls (std::make_unique<EQControls> (eq, eqBandModes))
    , exciterControls (std::make_unique<ExciterControls> (dyn.exciter, dyn.bassEnhancer))
    , panningControls (std::make_unique<PanningControls> (pan, stereoSource))
    , highPassGraph (std::make_unique<HighPassGraph> (curveColour))
    , deesserGraph (std::make_unique<DeesserGraph> (curveColour))
    , noiseGateGraph (std::make_unique<NoiseGateGraph> (curveColour))
    , compressorGraph (std::make_unique<CompressorGraph> (curveColour))
    , eqGraph (std::make_unique<EqGraph> (curveColour))
    , panningGraph (std::make_unique<PanningGraph> (curveColour))
    , exciterGraph (std::make_unique<ExciterGraphNonAudio> (dyn.exciter, dyn.bassEnhancer))
    , deactivatedLabel (std::make_unique<juce::Label>())
    , selectedProcessor (selected)
    , dismissSignal (dismiss)
    , deEsser (de)
    , highPass (hp)
    , equaliser (eq)
    , panning (pan)
    , dynamics (dyn)
    , hostedDeviceType (hosted)
    , channelOnUsb2 (onUsb2)
    , brandLogo (makeRackWordmark())
{
    setOpaque (false);
    setDescription ("Sonvar");
    addAndMakeVisible (*selector);
    for (juce::Component* c : std::initializer_list<juce::Component*>{processorPower.get(), eqPower.get(), highPassControls.get(), deEssControls.get(),
                                                                      noiseGateControls.get(), compressorControls.get(), eqControls.get(), exciterControls.get(),
                                                                      panningControls.get(), highPassGraph.get(), deesserGraph.get(), noiseGateGraph.get(),
                                                                      compressorGraph.get(), eqGraph.get(), panningGraph.get(), exciterGraph.get()})
        addChildComponent (*c);
    // `true` also delivers presses on components nested inside a child, such as a rotary in a
    // panel, to mouseDown() here.
    for (auto* c : getChildren())
        c->addMouseListener (this, true);

    connections.emplace_back (hostedDeviceType.changed.connect ([this] (int)
                                                                { chooseHighPassSource(); }));
    connections.emplace_back (channelOnUsb2.changed.connect ([this] (bool)
                                                             { chooseHighPassSource(); }));
    const auto panChanged = [this] (float)
    { updatePanningGraph(); };
    connections.emplace_back (panning.pan.changed.connect (panChanged));
    connections.emplace_back (panning.left.changed.connect (panChanged));
    connections.emplace_back (panning.right.changed.connect (panChanged));

    // The graph follows the mirror, so chooseHighPassSource() can swap what feeds the mirror
    // without touching this connection.
    follow (hpfCornerMirror, highPassGraph->frequency);
    follow (highPass.slope, highPassGraph->slope);
    follow (deEsser.on, deesserGraph->enabled);
    follow (deEsser.threshold, deesserGraph->threshold);
    follow (deEsser.ratio, deesserGraph->ratio);
    follow (deEsser.frequency, deesserGraph->frequency);
    follow (gateThresholdMirror, noiseGateGraph->threshold);
    follow (gateHysteresisMirror, noiseGateGraph->hysteresis);
    compressorGraph->showLevel = false;
    follow (compThresholdMirror, compressorGraph->threshold);
    follow (compRatioMirror, compressorGraph->ratio);
    follow (compGainMirror, compressorGraph->gain);
    follow (equaliser.lowOn, eqGraph->lowEnabled);
    follow (equaliser.lowFrequency, eqGraph->lowFrequency);
    follow (equaliser.lowQ, eqGraph->lowQ);
    follow (equaliser.lowGain, eqGraph->lowGain);
    follow (equaliser.midOn, eqGraph->midEnabled);
    follow (equaliser.midFrequency, eqGraph->midFrequency);
    follow (equaliser.midQ, eqGraph->midQ);
    follow (equaliser.midGain, eqGraph->midGain);
    follow (equaliser.highOn, eqGraph->highEnabled);
    follow (equaliser.highFrequency, eqGraph->highFrequency);
    follow (equaliser.highQ, eqGraph->highQ);
    follow (equaliser.highGain, eqGraph->highGain);
    updatePanningGraph();
    follow (stereoSource, panningGraph->stereo);

    setUpDeactivatedLabel (*deactivatedLabel);
    addChildComponent (*deactivatedLabel);

    // The mirrors are fed before visibility is recomputed for the same change.
    connections.emplace_back (dynamics.noiseGate.changed.connect ([this] (const NoiseGateParams& p)
                                                                  { onNoiseGateChanged (p); }));
    connections.emplace_back (dynamics.compressor.changed.connect ([this] (const CompressorParams& p)
                                                                   { onCompressorChanged (p); }));
    // The connections above report changes only; these calls bring in the values the records and
    // the device already have.
    onNoiseGateChanged (dynamics.noiseGate.get());
    onCompressorChanged (dynamics.compressor.get());
    chooseHighPassSource();

    connections.emplace_back (selectedProcessor.changed.connect ([this] (ChannelProcessorType)
                                                                 { updateVisibility(); }));
    const auto switched = [this] (bool)
    { updateVisibility(); };
    connections.emplace_back (highPass.on.changed.connect (switched));
    connections.emplace_back (deEsser.on.changed.connect (switched));
    connections.emplace_back (equaliser.on.changed.connect (switched));
    connections.emplace_back (panning.on.changed.connect (switched));
    const auto blockChanged = [this] (const auto&)
    { updateVisibility(); };
    connections.emplace_back (dynamics.compressor.changed.connect (blockChanged));
    connections.emplace_back (dynamics.noiseGate.changed.connect (blockChanged));
    connections.emplace_back (dynamics.exciter.changed.connect (blockChanged));
    connections.emplace_back (dynamics.bassEnhancer.changed.connect (blockChanged));
    updateVisibility();
}

ChannelProcessorComp::~ChannelProcessorComp()
{
    // Every connection into the handed-in properties goes before the children they feed.
    highPassSourceConnections.clear();
    connections.clear();
    // Done while the children still exist, since the resets below destroy them one by one, and a
    // juce::Component takes itself out of its parent when destroyed.
    for (auto* c : getChildren())
        c->removeMouseListener (this);
    deactivatedLabel.reset();
    exciterGraph.reset();
    panningGraph.reset();
    eqGraph.reset();
    compressorGraph.reset();
    noiseGateGraph.reset();
    deesserGraph.reset();
    highPassGraph.reset();
    panningControls.reset();
    exciterControls.reset();
    eqControls.reset();
    compressorControls.reset();
    noiseGateControls.reset();
    deEssControls.reset();
    highPassControls.reset();
    eqPower.reset();
    processorPower.reset();
    selector.reset();
}

// The array order must match the numeric values of ChannelProcessorType, because
// updateVisibility() compares the selected value with this index. Out-of-range numbers are
// clamped: -1 gives the high-pass panel and 9 the panning panel.
juce::Component& ChannelProcessorComp::getPanel (int processor) const
{
    juce::Component* panels[] = {highPassControls.get(), deEssControls.get(), noiseGateControls.get(), compressorControls.get(),
                                 eqControls.get(), exciterControls.get(), panningControls.get()};
    return *panels[juce::jlimit (0, 6, processor)];
}

// Uses the same order and clamping as getPanel(); the exciter comes before panning here although
// the graphs are declared the other way round.
juce::Component& ChannelProcessorComp::getGraph (int processor) const
{
    juce::Component* graphs[] = {highPassGraph.get(), deesserGraph.get(), noiseGateGraph.get(), compressorGraph.get(),
                                 eqGraph.get(), exciterGraph.get(), panningGraph.get()};
    return *graphs[juce::jlimit (0, 6, processor)];
}

// Recomputes each visibility from the current property values and keeps no state of its own, so it
// may be called after any change and any number of times. With the compressor selected but
// disabled, its panel and the processor power column show, no graph does, and the label appears.
void ChannelProcessorComp::updateVisibility()
{
    const int c = (int)selectedProcessor.get();
    for (int k = 0; k < 7; ++k)
        getPanel (k).setVisible (c == k);
    processorPower->setVisible (c != equaliserProcessor);
    eqPower->setVisible (c == equaliserProcessor);

    const auto gateOn = c == noiseGateProcessor && dynamics.noiseGate.get().enabled;
    // Off as soon as another processor is selected, even if the gate itself stays enabled.
    noiseGateGraph->running.set (gateOn);
    // Entries stand in getGraph() order. The exciter has no on/off test, so its graph shows
    // whenever it is selected.
    const bool shown[] = {c == highPassProcessor && highPass.on.get(),
                          c == deesserProcessor && deEsser.on.get(),
                          gateOn,
                          c == compressorProcessor && dynamics.compressor.get().enabled,
                          c == equaliserProcessor && equaliser.on.get(),
                          c == exciterProcessor,
                          c == panningProcessor && panning.on.get()};
    bool any = false;
    for (int k = 0; k < 7; ++k)
    {
        getGraph (k).setVisible (shown[k]);
        any = any || shown[k];
    }
    deactivatedLabel->setVisible (!any);
}

// Decides what drives the high-pass graph's corner. With `channelOnUsb2` set, the hosted device's
// corner count chooses: two corners follow the switches, one gives a fixed 60. Any other count, or
// the flag being off, follows the frequency property.
void ChannelProcessorComp::chooseHighPassSource()
{
    // Dropping the scoped connections disconnects the previous source; otherwise it would go on
    // writing to the mirror next to the new one.
    highPassSourceConnections.clear();
    const auto corners = channelOnUsb2.get() ? hostedHighPassCorners ((uint16_t)hostedDeviceType.get()) : 0;
    if (corners == 2)
    {
        // The lower corner wins when both are on: lower and higher together give 75, higher alone
        // 150. The argument is ignored, so the same lambda serves both switches and the first call
        // below.
        const auto applyCornerSwitches = [this] (bool)
        {
            // Both corners off leaves the graph where it was.
            if (highPass.lowerOn.get())
                hpfCornerMirror.set (75.0f);
            else if (highPass.higherOn.get())
                hpfCornerMirror.set (150.0f);
        };
        highPassSourceConnections.emplace_back (highPass.lowerOn.changed.connect (applyCornerSwitches));
        highPassSourceConnections.emplace_back (highPass.higherOn.changed.connect (applyCornerSwitches));
        applyCornerSwitches (true);
    }
    else if (corners == 1)
    {
        hpfCornerMirror.set (60.0f);
    }
    else
    {
        // follow() is not used here because its connections last as long as the view, whereas this
        // one has to go at the next choice.
        highPassSourceConnections.emplace_back (highPass.frequency.changed.connect (&Property_Base<float>::set, &hpfCornerMirror));
        hpfCornerMirror.set (highPass.frequency.get());
    }
}

// Pan 25 reaches the graph as 0.25, and a left position of -1 is skipped while the other two still
// update.
void ChannelProcessorComp::updatePanningGraph()
{
    // The graph takes fractions; a position it cannot show leaves its value as it is.
    const std::pair<Property_Base<float>*, Property_Base<float>*> positions[] = {
        {&panning.pan, &panningGraph->pan}, {&panning.left, &panningGraph->left}, {&panning.right, &panningGraph->right}};
    for (auto& [source, target] : positions)
        if (const auto v = source->get(); isShowablePan (v))
            target->set (v / 100.0f);
}

void ChannelProcessorComp::onNoiseGateChanged (const NoiseGateParams& p)
{
    gateThresholdMirror.set (p.threshold);
    gateHysteresisMirror.set (p.hysteresis);
}

void ChannelProcessorComp::onCompressorChanged (const CompressorParams& p)
{
    compThresholdMirror.set (p.threshold);
    compRatioMirror.set (p.ratio);
    compGainMirror.set (p.gain);
}

// Receives presses on the bare view and, through the listeners added in the constructor, those on
// the children.
void ChannelProcessorComp::mouseDown (const juce::MouseEvent&)
{
    dismissSignal();
}

// Lays out three columns from the left, each taking what the earlier ones leave, so that a narrow
// view shrinks the right one first and column widths do not turn negative. At 757 wide: 277 + 109
// + 11, then 360 for the selector and panels.
void ChannelProcessorComp::resized()
{
    const int W = getWidth(), H = getHeight();
    const int bodyHeight = juce::jmax (0, H - 40);
    const int leftWidth = juce::jmin (W, leftColumnWidth);
    int rest = juce::jmax (0, W - leftWidth);
    const int middleWidth = juce::jmin (rest, powerColumnWidth);
    rest -= middleWidth;
    const int gap = juce::jmin (rest, columnGap);
    const int xR = leftWidth + middleWidth + gap;
    const int wR = juce::jmax (0, W - xR);

    rack.page = getLocalBounds();
    rack.plateEdgeArea = {0, 0, W, topStripHeight};
    rack.plateArea = {0, topStripHeight, W, bodyHeight};
    rack.badgeArea = {leftWidth / 2 - 79, topStripHeight, 158, 33};
    const int graphHeight = juce::jmax (0, juce::jmin (bodyHeight - 15, 237));
    const int graphX = (leftWidth - 234) / 2;
    // The graph's bottom edge stays 15 above the plate's. At height 314 the body is 274 and the
    // graph 237 high, from y 8 + 274 - 15 - 237 = 30; graphX is 21, so the width is 277 - 42 =
    // 235.
    rack.screenArea = {graphX, topStripHeight + bodyHeight - 15 - graphHeight, juce::jmax (0, leftWidth - 2 * graphX), graphHeight};
    for (int k = 0; k < 7; ++k)
        getGraph (k).setBounds (rack.screenArea);
    deactivatedLabel->setBounds (rack.screenArea);

    processorPower->setBounds (leftWidth, topStripHeight, middleWidth, bodyHeight);
    eqPower->setBounds (leftWidth, topStripHeight, middleWidth, bodyHeight);

    const int selectorInset = (wR - 338) / 2;
    selector->setBounds (xR + selectorInset, topStripHeight + 15, juce::jmax (0, wR - 2 * selectorInset), 44);
    // 67 is the selector's bottom, 8 + 15 + 44, and 59 is the 15 + 44 of it inside the plate, so
    // the panels end at the plate's bottom edge.
    for (int k = 0; k < 7; ++k)
        getPanel (k).setBounds (xR, 67, wR, juce::jmax (0, bodyHeight - 59));

    // The decorations keep the full column widths even when the view is narrower.
    const auto barA = (float)leftColumnWidth, barB = (float)(leftColumnWidth + powerColumnWidth);
    rack.leftRail = makeRackRail (barA, 0.0f, 314.0f);
    rack.rightRail = makeRackRail (barB, 0.0f, 314.0f);
    // resized() runs again for each new size and addRackStud() adds to what is there, so the old
    // studs go first.
    rack.topStudA.clear();
    rack.topStudB.clear();
    rack.bottomStuds.clear();
    const auto studA = 483.0f, studB = 671.0f;
    addRackStud (rack.topStudA, studA, 0.0f, (float)topStripHeight);
    addRackStud (rack.topStudB, studB, 0.0f, (float)topStripHeight);
    addRackStud (rack.bottomStuds, studA, (float)(H - 24), (float)(H - footerHeight));
    addRackStud (rack.bottomStuds, studB, (float)(H - 24), (float)(H - footerHeight));
}

void ChannelProcessorComp::paint (juce::Graphics& g)
{
    paintRack (g, chainRackLook(), rack, brandLogo.get());
}
