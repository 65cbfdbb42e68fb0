/*
 * Declares four panels that override the same five SonvarBasePanel methods and differ in their
 * record, knobs and graph. The knobs and graphs belong to the panel through unique_ptr, while the
 * record and the level are plain members whose addresses and signals the constructors hand on.
 * Data therefore goes round within one object: from the record to the knobs and the graph, and
 * from the knobs back to the record on a pull.
 */
#pragma once

// The switcher's dynamics processors, each on the shared panel shape: the master
// output's compressor-limiter (fixed ratio), and per source a compressor, a de-esser and a
// noise gate. Each owns its record (`settings`) and, where its graph shows the signal, a
// `level` its host feeds. Message thread only.

#include "switcher/AudioInputSource.h"
#include "ui/processing/CompressorGraph.h"
#include "ui/processing/DeesserGraph.h"
#include "ui/processing/NoiseGateGraph.h"
#include "ui/processing/ParameterRotary.h"
#include "ui/processing/SonvarBasePanel.h"

#include <memory>

/** The master output's compressor-limiter: its graph always draws ratio 3. */
class SonvarLevorantPanel : public SonvarBasePanel
{
public:
    explicit SonvarLevorantPanel (const juce::Font& font);
    ~SonvarLevorantPanel() override;

    // Declared before the knobs and the graph, so it is destroyed after them.
    ZantorAudioRecords::CompressorBlock settings;
    // The constructor mirrors it into the graph's own level, so the host sets it here.
    Property_Base<float> level{0.0f};

    std::unique_ptr<ParameterRotary> threshold;
    std::unique_ptr<AttackRotary> attack;
    std::unique_ptr<AttackRotary> release;
    std::unique_ptr<ParameterRotary> gain;
    std::unique_ptr<CompressorGraph> graph;

    void pullRotaryValues() override;
    void layoutGraph (juce::Rectangle<int> area) override;
    void layoutControls (juce::Rectangle<int> area) override;
    // Knobs follow the record between setActive (true) and setActive (false). A further true call
    // renews the bindings rather than adding to them.
    void setActive (bool shouldBeActive) override;
    // Shows or hides the graph and enables or disables the knobs; it does not touch the bindings.
    void enabledChanged (bool on) override;
};

/** A source's compressor. */
class SonvarCompressorPanel : public SonvarBasePanel
{
public:
    explicit SonvarCompressorPanel (const juce::Font& font);
    ~SonvarCompressorPanel() override;

    ZantorAudioRecords::CompressorBlock settings;
    Property_Base<float> level{0.0f};

    std::unique_ptr<ParameterRotary> threshold;
    // Limited to 1.5 to 4.5 by the constructor.
    std::unique_ptr<RatioRotary> ratio;
    std::unique_ptr<AttackRotary> attack;
    std::unique_ptr<AttackRotary> release;
    std::unique_ptr<ParameterRotary> gain;
    std::unique_ptr<CompressorGraph> graph;

    void pullRotaryValues() override;
    void layoutGraph (juce::Rectangle<int> area) override;
    void layoutControls (juce::Rectangle<int> area) override;
    void setActive (bool shouldBeActive) override;
    void enabledChanged (bool on) override;
};

/** A source's de-esser. */
class SonvarDeesserPanel : public SonvarBasePanel
{
public:
    explicit SonvarDeesserPanel (const juce::Font& font);
    ~SonvarDeesserPanel() override;

    ZantorAudioRecords::DeesserBlock settings;

    std::unique_ptr<ParameterRotary> threshold;
    std::unique_ptr<RatioRotary> ratio;
    std::unique_ptr<AttackRotary> attack;
    std::unique_ptr<AttackRotary> release;
    std::unique_ptr<ParameterRotary> gain;
    // Spans 1000 to 8000 Hz and is mirrored to the graph as well as linked to the record's freq.
    std::unique_ptr<AttackRotary> frequency;
    std::unique_ptr<DeesserGraph> graph;

    void pullRotaryValues() override;
    void layoutGraph (juce::Rectangle<int> area) override;
    void layoutControls (juce::Rectangle<int> area) override;
    void setActive (bool shouldBeActive) override;
    void enabledChanged (bool on) override;
};

/** A source's noise gate. */
class SonvarNoiseGatePanel : public SonvarBasePanel
{
public:
    explicit SonvarNoiseGatePanel (const juce::Font& font);
    ~SonvarNoiseGatePanel() override;

    ZantorAudioRecords::GateBlock settings;
    Property_Base<float> level{0.0f};

    std::unique_ptr<ParameterRotary> threshold;
    std::unique_ptr<AttackRotary> attack;
    std::unique_ptr<AttackRotary> hold;
    std::unique_ptr<AttackRotary> release;
    std::unique_ptr<GateRangeRotary> range;
    std::unique_ptr<HysteresisRotary> hysteresis;
    // Has a running flag that enabledChanged sets, besides the visibility the other graphs get.
    std::unique_ptr<NoiseGateGraph> graph;

    void pullRotaryValues() override;
    void layoutGraph (juce::Rectangle<int> area) override;
    void layoutControls (juce::Rectangle<int> area) override;
    void setActive (bool shouldBeActive) override;
    void enabledChanged (bool on) override;
};
