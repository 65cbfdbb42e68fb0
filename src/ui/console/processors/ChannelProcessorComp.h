#pragma once

// The processor view of the channel configuration pop-up: the channel's voice-processing
// chain, one processor at a time, with the selector, the power column (the equaliser's four
// switches in its place), the processor's control panel and its response graph, or
// "Deactivated" while the processor is off. Every control works on the property groups
// handed in (the property engine keeps them on the configured channel); the view itself
// keeps only the mirror values that feed the graphs. Building the view writes nothing.
// A press anywhere on it fires `dismissSignal` once (the pop-up hides its colour picker).
//
// Message thread only.

#include "devices/MicProcessingParams.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncTree.h"
#include "ui/console/processors/CompressorControls.h"
#include "ui/console/processors/DeEssControls.h"
#include "ui/console/processors/EQControls.h"
#include "ui/console/processors/ExciterControls.h"
#include "ui/console/processors/HighPassControls.h"
#include "ui/console/processors/NoiseGateControls.h"
#include "ui/console/processors/PanningControls.h"
#include "ui/console/processors/ProcessorSelector.h"
#include "ui/console/processors/RackParts.h"
#include "ui/processing/CompressorGraph.h"
#include "ui/processing/DeesserGraph.h"
#include "ui/processing/EqGraph.h"
#include "ui/processing/HighPassGraph.h"
#include "ui/processing/NoiseGateGraph.h"
#include "ui/processing/PanningGraph.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class ChannelProcessorComp : public juce::Component
{
public:
    /** Every reference outlives the view. */
    ChannelProcessorComp (Property_Base<ChannelProcessorType>& selectedProcessor, SyncTree& syncTree, Property_Base<int>& channelIndex,
                          sigslot::signal<>& dismissSignal, DeEsserProperties& deEsser, HighPassProperties& highPass,
                          EqualiserProperties& equaliser, PanningProperties& panning, Property_Base<bool>& stereoSource,
                          MicProcessingParams& dynamics, EQControls::BandModes& eqBandModes, Property_Base<int>& hostedDeviceType,
                          Property_Base<bool>& channelOnUsb2);
    ~ChannelProcessorComp() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Shows the selected processor's panel, its power column and its graph or "Deactivated". */
    void updateVisibility();

    /** Returns the control panel of processor 0..6 (high-pass first). */
    juce::Component& getPanel (int processor) const;
    /** Returns the graph of processor 0..6 (the exciter's own curve at 5). */
    juce::Component& getGraph (int processor) const;

    std::unique_ptr<ChanProcSelector> selector;
    std::unique_ptr<ProcessorPower> processorPower;
    std::unique_ptr<EQPower> eqPower;
    std::unique_ptr<HighPassControls> highPassControls;
    std::unique_ptr<DeEssControls> deEssControls;
    std::unique_ptr<NoiseGateControls> noiseGateControls;
    std::unique_ptr<CompressorControls> compressorControls;
    std::unique_ptr<EQControls> eqControls;
    std::unique_ptr<ExciterControls> exciterControls;
    std::unique_ptr<PanningControls> panningControls;
    std::unique_ptr<HighPassGraph> highPassGraph;
    std::unique_ptr<DeesserGraph> deesserGraph;
    std::unique_ptr<NoiseGateGraph> noiseGateGraph;
    std::unique_ptr<CompressorGraph> compressorGraph;
    std::unique_ptr<EqGraph> eqGraph;
    std::unique_ptr<PanningGraph> panningGraph;
    std::unique_ptr<ExciterGraphNonAudio> exciterGraph;
    std::unique_ptr<juce::Label> deactivatedLabel;

    Property_Base<float> hpfCornerMirror{0.0f};
    Property_Base<float> gateThresholdMirror{-45.0f};
    Property_Base<float> gateHysteresisMirror{0.2f};
    Property_Base<float> compThresholdMirror{-20.0f};
    Property_Base<float> compRatioMirror{2.0f};
    Property_Base<float> compGainMirror{2.0f};

private:
    void chooseHighPassSource();
    void updatePanningGraph();
    void onNoiseGateChanged (const NoiseGateParams& p);
    void onCompressorChanged (const CompressorParams& p);
    /** Makes `target` follow `source` one way, for as long as the view lives. */
    template <typename T>
    void follow (Property_Base<T>& source, Property_Base<T>& target);

    Property_Base<ChannelProcessorType>& selectedProcessor;
    sigslot::signal<>& dismissSignal;
    DeEsserProperties& deEsser;
    HighPassProperties& highPass;
    EqualiserProperties& equaliser;
    PanningProperties& panning;
    MicProcessingParams& dynamics;
    Property_Base<int>& hostedDeviceType;
    Property_Base<bool>& channelOnUsb2;

    std::unique_ptr<juce::Drawable> brandLogo;
    RackGeometry rack;
    std::vector<sigslot::scoped_connection> connections;
    std::vector<sigslot::scoped_connection> highPassSourceConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelProcessorComp)
};
