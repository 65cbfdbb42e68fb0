#include "AllocationCounter.h"
#include "ui/common/MeterComponent.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

// The switcher's mixer feeds sixteen stereo meters at 30 Hz. One frame: new levels and
// peaks for every meter, then every meter painted into an image as the window would.

namespace
{
constexpr int levelMeterBenchCount = 16;

/** Sixteen stereo meters side by side (vertical strips) or stacked (horizontal bars). */
struct LevelMeterBenchPanel
{
    juce::Component panel;
    std::array<std::unique_ptr<MeterComponent>, levelMeterBenchCount> meters;

    explicit LevelMeterBenchPanel (int orientation)
    {
        const auto vertical = orientation == MeterComponent::verticalBars;
        panel.setSize (vertical ? levelMeterBenchCount * 25 : 100, vertical ? 200 : levelMeterBenchCount * 25);
        for (int i = 0; i < levelMeterBenchCount; ++i)
        {
            auto& meter = meters[(size_t)i];
            meter = std::make_unique<MeterComponent> (orientation);
            meter->stereo.set (true);
            if (vertical)
                meter->setBounds (i * 25, 0, 21, 200);
            else
                meter->setBounds (0, i * 25, 100, 21);
            panel.addAndMakeVisible (*meter);
        }
    }

    /** Feeds frame `frame`: a different, moving level on each meter and channel. */
    void feed (int frame)
    {
        for (int i = 0; i < levelMeterBenchCount; ++i)
        {
            const auto phase = 0.3f * (float)frame + 0.7f * (float)i;
            const auto left = 0.5f + 0.45f * std::sin (phase), right = 0.5f + 0.45f * std::cos (phase);
            meters[(size_t)i]->levelsToPositionsWithOffset ({left * 0.8f, right * 0.8f});
            meters[(size_t)i]->levelsToPositions ({left, right});
        }
    }
};
} // namespace

/** Argument: MeterComponent orientation (0 vertical strips, 1 horizontal bars). */
static void BM_LevelMeterFrame (benchmark::State& state)
{
    LevelMeterBenchPanel meters ((int)state.range (0));
    juce::Image image (juce::Image::ARGB, meters.panel.getWidth(), meters.panel.getHeight(), true);
    allocation_counter::Snapshot spent;
    int frame = 0;

    for (auto _ : state)
    {
        const auto before = allocation_counter::now();
        meters.feed (frame++);
        {
            juce::Graphics g (image);
            meters.panel.paintEntireComponent (g, false);
        }
        spent.allocations += allocation_counter::since (before).allocations;
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    state.counters["allocs_per_frame"] = benchmark::Counter (static_cast<double> (spent.allocations) / static_cast<double> (state.iterations()));
}
BENCHMARK (BM_LevelMeterFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

/** The setters alone: what feeding sixteen meters costs when no paint follows. */
static void BM_LevelMeterFeedOnly (benchmark::State& state)
{
    LevelMeterBenchPanel meters (MeterComponent::verticalBars);
    int frame = 0;
    for (auto _ : state)
        meters.feed (frame++);
}
BENCHMARK (BM_LevelMeterFeedOnly)->Unit (benchmark::kMicrosecond);
