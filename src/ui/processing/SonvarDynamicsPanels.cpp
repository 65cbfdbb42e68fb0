/*
 * Builds four processor panels that differ in their knobs, ranges and graph but run alike. Each
 * constructor creates the knobs, ties them to record members in rotaryLinks, styles and adds them,
 * then mirrors the properties the graph needs. From then on rotaryLinks drives the work: its order
 * is the one handed to the grid, and activating a panel calls bindRotaries. Record values reach
 * the graph through the mirrors, while a turned knob reaches the record through pullRotaryValues.
 * Switching the processor off disables the knobs and hides the graph.
 */
#include "ui/processing/SonvarDynamicsPanels.h"

#include "ui/processing/ProcessingColours.h"

namespace
{
/** Returns the knobs of a panel's links, in link order. */
template <typename Links>
std::vector<juce::Component*> dynamicsPanelRotaries (const Links& links)
{
    // The pointers are borrowed from the links; the panels keep ownership through their unique_ptr
    // members.
    std::vector<juce::Component*> rotaries;
    for (const auto& link : links)
        rotaries.push_back (link.rotary);
    return rotaries;
}
} // namespace

//==============================================================================
SonvarLevorantPanel::SonvarLevorantPanel (const juce::Font& f)
    : SonvarBasePanel (f, &settings.on)
{
    // The base class got the address of settings.on before settings was constructed, so its
    // constructor may store that pointer but must not read through it.
    threshold = std::make_unique<ParameterRotary> (rotaryName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight);
    attack = std::make_unique<AttackRotary> (rotaryName ("ATTACK"), 0.1f, 10.0f, "ms");
    release = std::make_unique<AttackRotary> (rotaryName ("RELEASE"), 5.0f, 200.0f, "ms");
    gain = std::make_unique<ParameterRotary> (rotaryName ("GAIN"), 0.0f, 9.0f, "dB", ParameterRotary::labelsRight);
    graph = std::make_unique<CompressorGraph> (ProcessingColours::accent());

    // A link holds a knob, the record member it stands for and an optional function, empty here. A
    // knob left out of this list would miss its styling, its place in the panel and its grid cell.
    rotaryLinks = {{threshold.get(), &settings.threshold, {}}, {attack.get(), &settings.attack, {}}, {release.get(), &settings.release, {}}, {gain.get(), &settings.gain, {}}};
    for (auto& link : rotaryLinks)
    {
        styleRotary (*link.rotary);
        addAndMakeVisible (*link.rotary);
    }

    // The limiter's ratio is fixed; the record's is neither shown nor used.
    graph->ratio.set (3.0f);
    // Attack and release are not mirrored: they change the record without changing the drawing.
    mirrorProperty (settings.threshold, graph->threshold);
    mirrorProperty (settings.gain, graph->gain);
    mirrorProperty (level, graph->level);
    addAndMakeVisible (*graph);
}

SonvarLevorantPanel::~SonvarLevorantPanel()
{
    // bindings is inherited, so it outlives the knobs and settings declared in this class.
    // Clearing it here drops the slots before their targets are destroyed.
    bindings.clear();
}

void SonvarLevorantPanel::pullRotaryValues()
{
    pullLinkedRotaries();
}

void SonvarLevorantPanel::layoutGraph (juce::Rectangle<int> area)
{
    graph->setBounds (area);
}

void SonvarLevorantPanel::layoutControls (juce::Rectangle<int> area)
{
    layoutRotaryGrid (dynamicsPanelRotaries (rotaryLinks), area);
}

void SonvarLevorantPanel::setActive (bool shouldBeActive)
{
    SonvarBasePanel::setActive (shouldBeActive);
    // Cleared in both directions: on activation this keeps the knobs from being bound twice, on
    // deactivation it stops them following the record.
    bindings.clear();
    if (shouldBeActive)
        bindRotaries();
}

void SonvarLevorantPanel::enabledChanged (bool on)
{
    // repaint just marks the panel as dirty. Painting comes later from the message loop, when the
    // state set below is in place.
    repaint();
    setRotariesEnabled (on);
    graph->setVisible (on);
}

//==============================================================================
SonvarCompressorPanel::SonvarCompressorPanel (const juce::Font& f)
    : SonvarBasePanel (f, &settings.on)
{
    threshold = std::make_unique<ParameterRotary> (rotaryName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight);
    // Here the ratio is adjustable, from 1.5 to 4.5, and is mirrored to the graph instead of being
    // set once.
    ratio = std::make_unique<RatioRotary> (rotaryName ("RATIO"), 1.5f, 4.5f, ":1");
    attack = std::make_unique<AttackRotary> (rotaryName ("ATTACK"), 0.1f, 10.0f, "ms");
    release = std::make_unique<AttackRotary> (rotaryName ("RELEASE"), 5.0f, 200.0f, "ms");
    gain = std::make_unique<ParameterRotary> (rotaryName ("GAIN"), 0.0f, 9.0f, "dB", ParameterRotary::labelsRight);
    graph = std::make_unique<CompressorGraph> (ProcessingColours::accent());

    // The ratio comes second, so it also takes the second place in the list handed to the grid.
    rotaryLinks = {{threshold.get(), &settings.threshold, {}}, {ratio.get(), &settings.ratio, {}}, {attack.get(), &settings.attack, {}}, {release.get(), &settings.release, {}}, {gain.get(), &settings.gain, {}}};
    for (auto& link : rotaryLinks)
    {
        styleRotary (*link.rotary);
        addAndMakeVisible (*link.rotary);
    }

    mirrorProperty (settings.threshold, graph->threshold);
    mirrorProperty (settings.ratio, graph->ratio);
    mirrorProperty (settings.gain, graph->gain);
    mirrorProperty (level, graph->level);
    addAndMakeVisible (*graph);
}

SonvarCompressorPanel::~SonvarCompressorPanel()
{
    // Same order as in the limiter panel: the slots go first, then the knobs they use.
    bindings.clear();
}

void SonvarCompressorPanel::pullRotaryValues()
{
    pullLinkedRotaries();
}

void SonvarCompressorPanel::layoutGraph (juce::Rectangle<int> area)
{
    graph->setBounds (area);
}

void SonvarCompressorPanel::layoutControls (juce::Rectangle<int> area)
{
    layoutRotaryGrid (dynamicsPanelRotaries (rotaryLinks), area);
}

void SonvarCompressorPanel::setActive (bool shouldBeActive)
{
    SonvarBasePanel::setActive (shouldBeActive);
    bindings.clear();
    if (shouldBeActive)
        bindRotaries();
}

void SonvarCompressorPanel::enabledChanged (bool on)
{
    repaint();
    setRotariesEnabled (on);
    graph->setVisible (on);
    repaint();
}

//==============================================================================
SonvarDeesserPanel::SonvarDeesserPanel (const juce::Font& f)
    : SonvarBasePanel (f, &settings.on)
{
    threshold = std::make_unique<ParameterRotary> (rotaryName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight);
    ratio = std::make_unique<RatioRotary> (rotaryName ("RATIO"), 1.0f, 10.0f, ":1");
    attack = std::make_unique<AttackRotary> (rotaryName ("ATTACK"), 0.1f, 10.0f, "ms");
    release = std::make_unique<AttackRotary> (rotaryName ("RELEASE"), 50.0f, 2000.0f, "ms");
    gain = std::make_unique<ParameterRotary> (rotaryName ("GAIN"), 0.0f, 9.0f, "dB", ParameterRotary::labelsRight);
    // AttackRotary is also the knob type for this frequency, from 1000 to 8000 Hz.
    frequency = std::make_unique<AttackRotary> (rotaryName ("FREQUENCY"), 1000.0f, 8000.0f, "Hz");
    graph = std::make_unique<DeesserGraph> (ProcessingColours::accent());

    rotaryLinks = {{threshold.get(), &settings.threshold, {}}, {ratio.get(), &settings.ratio, {}}, {attack.get(), &settings.attack, {}}, {release.get(), &settings.release, {}}, {gain.get(), &settings.gain, {}}, {frequency.get(), &settings.freq, {}}};
    for (auto& link : rotaryLinks)
    {
        styleRotary (*link.rotary);
        addAndMakeVisible (*link.rotary);
    }

    // This graph takes the on flag as well as the threshold, ratio and frequency. Gain, attack and
    // release have no part in the drawing, and no signal level is fed in.
    mirrorProperty (settings.on, graph->enabled);
    mirrorProperty (settings.threshold, graph->threshold);
    mirrorProperty (settings.ratio, graph->ratio);
    mirrorProperty (settings.freq, graph->frequency);
    // Added hidden: the graph appears when enabledChanged passes true.
    addChildComponent (*graph);
}

SonvarDeesserPanel::~SonvarDeesserPanel()
{
    bindings.clear();
}

void SonvarDeesserPanel::pullRotaryValues()
{
    pullLinkedRotaries();
}

void SonvarDeesserPanel::layoutGraph (juce::Rectangle<int> area)
{
    graph->setBounds (area);
}

void SonvarDeesserPanel::layoutControls (juce::Rectangle<int> area)
{
    layoutRotaryGrid (dynamicsPanelRotaries (rotaryLinks), area);
}

void SonvarDeesserPanel::setActive (bool shouldBeActive)
{
    SonvarBasePanel::setActive (shouldBeActive);
    bindings.clear();
    if (shouldBeActive)
        bindRotaries();
}

void SonvarDeesserPanel::enabledChanged (bool on)
{
    repaint();
    setRotariesEnabled (on);
    graph->setVisible (on);
    repaint();
}

//==============================================================================
SonvarNoiseGatePanel::SonvarNoiseGatePanel (const juce::Font& f)
    : SonvarBasePanel (f, &settings.on)
{
    threshold = std::make_unique<ParameterRotary> (rotaryName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight);
    attack = std::make_unique<AttackRotary> (rotaryName ("ATTACK"), 0.1f, 1000.0f, "ms");
    hold = std::make_unique<AttackRotary> (rotaryName ("HOLD"), 50.0f, 2000.0f, "ms");
    release = std::make_unique<AttackRotary> (rotaryName ("RELEASE"), 50.0f, 2000.0f, "ms");
    range = std::make_unique<GateRangeRotary> (rotaryName ("RANGE"), 0.0f, 100.0f, "dB", false);
    // Hysteresis is a plain number from 0 to 1, hence the empty unit text.
    hysteresis = std::make_unique<HysteresisRotary> (rotaryName ("HYSTERESIS"), 0.0f, 1.0f, "");
    graph = std::make_unique<NoiseGateGraph> (ProcessingColours::accent());

    rotaryLinks = {{threshold.get(), &settings.threshold, {}}, {attack.get(), &settings.attack, {}}, {hold.get(), &settings.hold, {}}, {release.get(), &settings.release, {}}, {range.get(), &settings.range, {}}, {hysteresis.get(), &settings.hysteresis, {}}};
    for (auto& link : rotaryLinks)
    {
        styleRotary (*link.rotary);
        addAndMakeVisible (*link.rotary);
    }

    // The graph needs threshold, hysteresis and level; the three times and the range stay between
    // knob and record.
    mirrorProperty (settings.threshold, graph->threshold);
    mirrorProperty (settings.hysteresis, graph->hysteresis);
    mirrorProperty (level, graph->level);
    addAndMakeVisible (*graph);
}

SonvarNoiseGatePanel::~SonvarNoiseGatePanel()
{
    bindings.clear();
}

void SonvarNoiseGatePanel::pullRotaryValues()
{
    pullLinkedRotaries();
}

void SonvarNoiseGatePanel::layoutGraph (juce::Rectangle<int> area)
{
    graph->setBounds (area);
}

void SonvarNoiseGatePanel::layoutControls (juce::Rectangle<int> area)
{
    layoutRotaryGrid (dynamicsPanelRotaries (rotaryLinks), area);
}

void SonvarNoiseGatePanel::setActive (bool shouldBeActive)
{
    SonvarBasePanel::setActive (shouldBeActive);
    bindings.clear();
    if (shouldBeActive)
        bindRotaries();
}

void SonvarNoiseGatePanel::enabledChanged (bool on)
{
    // The graph's running flag follows the processor, so it goes to false in the same call that
    // hides the graph.
    graph->running.set (on);
    repaint();
    setRotariesEnabled (on);
    graph->setVisible (on);
    repaint();
}
