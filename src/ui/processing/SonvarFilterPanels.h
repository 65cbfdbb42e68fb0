#pragma once

// The switcher's filter, tone and panning processors on the shared panel shape: a
// three-band equaliser with a switch per band and a gain knob that a hold swaps for the
// band's Q, the exciter with bass enhancer, the high-pass filter, and panning with one knob
// for a mono source and two for a stereo one. Message thread only.

#include "switcher/AudioInputSource.h"
#include "ui/processing/EqGraph.h"
#include "ui/processing/HighPassGraph.h"
#include "ui/processing/PanningGraph.h"
#include "ui/processing/ParameterRotary.h"
#include "ui/processing/SonvarBasePanel.h"
#include "ui/processing/SonvarExciterGraph.h"
#include "ui/processing/ToggleWithHold.h"

#include <array>
#include <memory>

class SonvarEQPanel : public SonvarBasePanel
{
public:
    /** The strip under the graph that holds the band switches and letters. */
    class BandTogglesContainer : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
    };

    /** One band's controls. */
    struct Band
    {
        std::unique_ptr<ToggleWithHold> toggle;
        juce::Label letter;
        std::unique_ptr<FrequencyRotary> frequency;
        std::unique_ptr<ParameterRotaryWithHold> gain;
        std::unique_ptr<ParameterRotaryWithHold> q;
        Property_Base<bool>* flag = nullptr;
    };

    explicit SonvarEQPanel (const juce::Font& font);
    ~SonvarEQPanel() override;

    ZantorAudioRecords::EqBlock settings;

    /** The bands in the order low, mid, high. */
    std::array<Band, 3> bands;
    BandTogglesContainer togglesContainer;
    std::unique_ptr<EqGraph> graph;

    /** Shows the graph and enables the switches and knobs for the processor's and the
        bands' on flags. */
    void updateBandStates();

    void pullRotaryValues() override;
    void layoutGraph (juce::Rectangle<int> area) override;
    void layoutControls (juce::Rectangle<int> area) override;
    void setActive (bool shouldBeActive) override;
    void enabledChanged (bool on) override;
};

class SonvarExciterPanel : public SonvarBasePanel
{
public:
    explicit SonvarExciterPanel (const juce::Font& font);
    ~SonvarExciterPanel() override;

    ZantorAudioRecords::ExciterBlock settings;
    Property_Base<float> level{0.0f};

    juce::Label exciterLabel;
    juce::Label bassLabel;
    std::unique_ptr<FrequencyRotary> exciterTune;
    std::unique_ptr<ParameterRotary> harmonics;
    std::unique_ptr<ParameterRotary> drive;
    std::unique_ptr<FrequencyRotary> bassTune;
    std::unique_ptr<SonvarExciterGraph> graph;

    void pullRotaryValues() override;
    void layoutGraph (juce::Rectangle<int> area) override;
    void layoutControls (juce::Rectangle<int> area) override;
    void setActive (bool shouldBeActive) override;
    void enabledChanged (bool on) override;
};

class SonvarHPFPanel : public SonvarBasePanel
{
public:
    explicit SonvarHPFPanel (const juce::Font& font);
    ~SonvarHPFPanel() override;

    ZantorAudioRecords::HighPassBlock settings;

    std::unique_ptr<FrequencyRotary> frequency;
    std::unique_ptr<SlopeRotary> slope;
    std::unique_ptr<HighPassGraph> graph;

    void pullRotaryValues() override;
    void layoutGraph (juce::Rectangle<int> area) override;
    void layoutControls (juce::Rectangle<int> area) override;
    void setActive (bool shouldBeActive) override;
    void enabledChanged (bool on) override;
};

class SonvarPanningPanel : public SonvarBasePanel
{
public:
    explicit SonvarPanningPanel (const juce::Font& font);
    ~SonvarPanningPanel() override;

    /** Set by the host for a stereo source: "LEFT" and "RIGHT" instead of "PAN". */
    Property_Base<bool> isStereo{false};
    ZantorAudioRecords::PanBlock settings;

    std::unique_ptr<PanRotary> pan;
    std::unique_ptr<PanRotary> left;
    std::unique_ptr<PanRotary> right;
    std::unique_ptr<PanningGraph> graph;

    void pullRotaryValues() override;
    void layoutGraph (juce::Rectangle<int> area) override;
    void layoutControls (juce::Rectangle<int> area) override;
    void setActive (bool shouldBeActive) override;
    void enabledChanged (bool on) override;

private:
    void showRotariesFor (bool stereo);

    sigslot::scoped_connection stereoConnection;
};
