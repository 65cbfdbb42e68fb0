#include "AllocationCounter.h"
#include "ui/common/FaderLookAndFeels.h"

#include <benchmark/benchmark.h>

// A routing page repaints a whole row of mix-strip faders whenever one level moves; this is
// the cost of one fader at its usual size, painted into an image as the window would.

namespace
{
struct MixStripBenchFader
{
    Property_Base<float> referenceLevel{0.75f};
    Property_Base<bool> showOffsetBar;
    MixStripLookAndFeel lnf{referenceLevel, showOffsetBar};
    juce::Slider slider;

    explicit MixStripBenchFader (bool offsetBar)
        : showOffsetBar (offsetBar)
    {
        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setLookAndFeel (&lnf);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.3, juce::dontSendNotification);
        slider.setSize (40, 200);
    }

    ~MixStripBenchFader() { slider.setLookAndFeel (nullptr); }
};
} // namespace

/** Argument: 1 with the offset bar shown, 0 without. */
static void BM_MixStripFaderPaint (benchmark::State& state)
{
    MixStripBenchFader fader (state.range (0) == 1);
    juce::Image image (juce::Image::ARGB, 40, 200, true);
    allocation_counter::Snapshot spent;

    for (auto _ : state)
    {
        image.clear (image.getBounds());
        const auto before = allocation_counter::now();
        {
            juce::Graphics g (image);
            fader.slider.paintEntireComponent (g, false);
        }
        spent.allocations += allocation_counter::since (before).allocations;
        benchmark::DoNotOptimize (image.getPixelAt (20, 100));
    }
    state.counters["allocs_per_paint"] = benchmark::Counter (static_cast<double> (spent.allocations) / static_cast<double> (state.iterations()));
}
BENCHMARK (BM_MixStripFaderPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
