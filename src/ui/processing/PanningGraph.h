#pragma once

// One pan bar (mono) or two (stereo: left over right) grown from a centre mark: left of
// the centre for a left pan, right for a right pan. Inputs run 0..1 with 0.5 at the centre.
// Message thread only.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class PanningGraph : public juce::Component
{
public:
    explicit PanningGraph (juce::Colour curveColour);
    ~PanningGraph() override;

    Property_Base<bool> stereo{false};
    // The inputs start at the centre, where the percentages start: an input that starts
    // anywhere else would not be drawn until it changed, and a first value equal to it
    // (a hard-left 0) would never be.
    Property_Base<float> pan{0.5f};
    Property_Base<float> left{0.5f};
    Property_Base<float> right{0.5f};

    const juce::Colour curveColour;
    int barHeight = 35;

    /** Returns the percentages (-100..100) of pan, left and right. */
    int getPanPercentage() const noexcept { return panPercentage; }
    int getLeftPercentage() const noexcept { return leftPercentage; }
    int getRightPercentage() const noexcept { return rightPercentage; }

    void paint (juce::Graphics&) override;

private:
    void drawBar (juce::Graphics& g, int x, int y, int bw, int bh, int percentage) const;

    int panPercentage = 0, leftPercentage = 0, rightPercentage = 0;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanningGraph)
};
