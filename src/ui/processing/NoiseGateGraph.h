#pragma once

// A noise gate's last five seconds: the input level scrolls from right to left, drawn in the
// curve colour while the gate is open and white while it is closed, under dashed threshold
// and hysteresis lines. The gate opens when the trace rises above the threshold line and
// closes only when it falls below the hysteresis line. It scrolls only while `running`.
// Message thread only.

#include "sync/Property.h"
#include "ui/common/LevelScales.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <vector>

class NoiseGateGraph : public juce::Component, public juce::Timer
{
public:
    /** One sample of the trace: its height and whether the gate was open. */
    struct Sample
    {
        float y = 0.0f;
        bool open = false;
    };

    explicit NoiseGateGraph (juce::Colour curveColour);
    ~NoiseGateGraph() override;

    Property_Base<bool> running{false};
    Property_Base<float> threshold{0.0f};
    /** Fraction of 30 dB below the threshold where the gate closes again. */
    Property_Base<float> hysteresis{0.0f};
    /** The signal's linear amplitude, read at each tick. */
    Property_Base<float> level{0.0f};

    const juce::Colour curveColour;

    const std::deque<Sample>& getHistory() const noexcept { return history; }
    float getThresholdY() const noexcept { return thresholdY; }
    float getHysteresisY() const noexcept { return hysteresisY; }

    /** Moves the trace on by one sample. */
    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void setRunning (bool shouldRun);
    void updateLines();

    float thresholdY = 0.0f;
    float hysteresisY = 0.0f;
    bool lastOpen = false;
    std::deque<Sample> history;
    const std::vector<ScalePoint> scale;
    sigslot::scoped_connection runningConnection, thresholdConnection, hysteresisConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseGateGraph)
};
