#include "ui/common/KnobLookAndFeels.h"

#include <benchmark/benchmark.h>

// What one paint of a knob costs, as a page repaints it while the user turns it: the slider
// painted into an image at its usual size, half way through its range.

namespace
{
/** A 0 to 100 rotary slider of `side` pixels at 50, drawn by `lookAndFeel`. */
void knobBenchPaintLoop (benchmark::State& state, juce::LookAndFeel& lookAndFeel, int side)
{
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (0.0, 100.0);
    slider.setValue (50.0, juce::dontSendNotification);
    slider.setBounds (0, 0, side, side);
    slider.setLookAndFeel (&lookAndFeel);

    juce::Image image (juce::Image::ARGB, side, side, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        slider.paintEntireComponent (g, false);
    }
    slider.setLookAndFeel (nullptr);
    state.SetItemsProcessed (state.iterations());
}
} // namespace

// The master processor's knobs at their 61 pixels: disc, ring and the turned vector face.
static void BM_KnobPaintMasterProcessor (benchmark::State& state)
{
    const auto lookAndFeel = makeMasterProcessorLookAndFeel();
    knobBenchPaintLoop (state, *lookAndFeel, 61);
}
BENCHMARK (BM_KnobPaintMasterProcessor)->Unit (benchmark::kMicrosecond);

// The Depth, Sparkle and Punch knobs at 100 pixels, ring shown (1) or hidden (0): the two
// blurred shadows are most of the cost.
static void BM_KnobPaintAS (benchmark::State& state)
{
    ASLookAndFeel lookAndFeel;
    lookAndFeel.setArcVisible (state.range (0) == 1);
    knobBenchPaintLoop (state, lookAndFeel, 100);
}
BENCHMARK (BM_KnobPaintAS)->ArgName ("arc")->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);

// The same knob while the user turns it: a new value at every paint, so the ring's glow is
// blurred afresh each time (the body's shadow is kept).
static void BM_KnobPaintASTurning (benchmark::State& state)
{
    ASLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (0.0, 100.0);
    slider.setBounds (0, 0, 100, 100);
    slider.setLookAndFeel (&lookAndFeel);
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    double value = 0.0;
    for (auto _ : state)
    {
        value = value >= 100.0 ? 0.0 : value + 0.37;
        slider.setValue (value, juce::dontSendNotification);
        juce::Graphics g (image);
        slider.paintEntireComponent (g, false);
    }
    slider.setLookAndFeel (nullptr);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_KnobPaintASTurning)->Unit (benchmark::kMicrosecond);
