#include "ui/common/CorvaneLookAndFeel.h"

#include <benchmark/benchmark.h>

#include <memory>

// A call-out box of the application look-and-feel: its first paint renders the radius-40
// shadow into the box's image; later paints draw that image and fill the outline.

namespace
{
/** A call-out box in a window-sized parent, pointing at a small area, around a
    content of the given size. */
struct CallOutBoxScene
{
    explicit CallOutBoxScene (CorvaneLookAndFeel& lookAndFeel, int contentWidth, int contentHeight)
    {
        parent.setLookAndFeel (&lookAndFeel);
        parent.setBounds (0, 0, 1280, 800);
        content.setSize (contentWidth, contentHeight);
        box = std::make_unique<juce::CallOutBox> (content, juce::Rectangle<int> (600, 100, 20, 20), &parent);
        image = juce::Image (juce::Image::ARGB, box->getWidth(), box->getHeight(), true);
    }

    ~CallOutBoxScene()
    {
        box.reset();
        parent.setLookAndFeel (nullptr);
    }

    void paint()
    {
        juce::Graphics g (image);
        box->paintEntireComponent (g, false);
    }

    juce::Component parent;
    juce::Component content;
    std::unique_ptr<juce::CallOutBox> box;
    juce::Image image;
};
} // namespace

// Each iteration paints a box that has not been painted yet.
static void BM_CallOutBoxFirstPaint (benchmark::State& state)
{
    CorvaneLookAndFeel lookAndFeel;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<CallOutBoxScene> (lookAndFeel, (int)state.range (0), (int)state.range (1));
        state.ResumeTiming();
        scene->paint();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_CallOutBoxFirstPaint)->Args ({160, 100})->Args ({400, 300})->Unit (benchmark::kMicrosecond);

// The same box painted again: its shadow image is reused.
static void BM_CallOutBoxLaterPaint (benchmark::State& state)
{
    CorvaneLookAndFeel lookAndFeel;
    CallOutBoxScene scene (lookAndFeel, (int)state.range (0), (int)state.range (1));
    scene.paint();
    for (auto _ : state)
        scene.paint();
}
BENCHMARK (BM_CallOutBoxLaterPaint)->Args ({160, 100})->Args ({400, 300})->Unit (benchmark::kMicrosecond);
