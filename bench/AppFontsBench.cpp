#include "core/ErrorAlert.h"
#include "ui/common/AppFonts.h"
#include "ui/common/TypefaceRegistry.h"
#include "ui/shell/TypefaceCheck.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

// The application's typefaces (two 16 MB CJK faces, two merged Latin and Devanagari faces)
// as start-up adds and checks them, and what drawing a label costs in each family.

namespace
{
struct ThrowingAlert final : ErrorAlert
{
    void show (const juce::String&, const juce::String& message, std::function<void()>) override
    {
        throw std::runtime_error (message.toStdString());
    }
};

juce::File bundledFolder()
{
    return TypefaceRegistry::getApplicationFontFolders()[0];
}

// 30 characters each: English, Devanagari and Chinese.
const char* const labels[] = {
    "Please connect a Velk device!!",
    "\xe0\xa4\x95\xe0\xa5\x83\xe0\xa4\xaa\xe0\xa4\xaf\xe0\xa4\xbe \xe0\xa4\x85\xe0\xa4\xaa\xe0\xa4\xa8\xe0\xa4\xbe \xe0\xa4\xa1\xe0\xa4\xbf\xe0\xa4\xb5\xe0\xa4\xbe\xe0\xa4\x87\xe0\xa4\xb8 \xe0\xa4\x9c\xe0\xa5\x8b\xe0\xa4\xa1\xe0\xa4\xbc\xe0\xa5\x87\xe0\xa4\x82 \xe0\xa4\xb8\xe0\xa5\x87\xe0\xa4\x9f\xe0\xa4\xbf\xe0\xa4\x82",
    "\xe8\xaf\xb7\xe8\xbf\x9e\xe6\x8e\xa5\xe4\xb8\x80\xe5\x8f\xb0\xe8\xae\xbe\xe5\xa4\x87\xe4\xbb\xa5\xe5\xbc\x80\xe5\xa7\x8b\xe4\xbd\xbf\xe7\x94\xa8\xe8\xae\xbe\xe7\xbd\xae\xe6\x9b\xb4\xe6\x96\xb0\xe5\x9b\xba\xe4\xbb\xb6\xe7\x89\x88\xe6\x9c\xac\xe5\xbd\x95\xe9\x9f\xb3\xe5\xaf\xbc\xe5\x87\xba\xe5\x88\xa0\xe9\x99\xa4\xe5\xae\x8c\xe6\x88\x90\xe8\xae\xbe\xe7\xbd\xae",
};

/** Draws one label in a family into an image, as a label's paint routine does. */
void drawLabel (juce::Graphics& g, const juce::Font& font, const juce::String& text)
{
    g.setFont (font);
    g.drawText (text, juce::Rectangle<int> (0, 0, 600, 40), juce::Justification::centredLeft, false);
}

/** Arguments: weight (0 or 1), language ("hi" when 1), script of the label (0 English,
    1 Devanagari, 2 Chinese). */
juce::Font fontFor (const benchmark::State& state)
{
    return juce::Font (AppFonts::getTypefaceName ((int)state.range (0), state.range (1) == 1 ? "hi" : "en"), "Regular", 16.0f);
}
} // namespace

// Start-up's step as it runs first in a process: the framework lists the system's typefaces,
// then the bundled folder is added and the four names are checked.
static void BM_TypefaceStartupStepFirst (benchmark::State& state)
{
    ThrowingAlert alert;
    for (auto _ : state)
        benchmark::DoNotOptimize (stopIfTypefacesMissing (TypefaceRegistry::system(), TypefaceRegistry::getApplicationFontFolders(), alert, "Corvane", [] {}));
}
BENCHMARK (BM_TypefaceStartupStepFirst)->Iterations (1)->Unit (benchmark::kMillisecond);

// Reading the four bundled files (their names and styles); each run adds them once more.
static void BM_TypefaceScanBundledFolder (benchmark::State& state)
{
    const auto folder = bundledFolder();
    if (!folder.isDirectory())
    {
        state.SkipWithError ("no typefaces beside the benchmark");
        return;
    }
    for (auto _ : state)
        juce::Typeface::scanFolderForFonts (folder);
}
BENCHMARK (BM_TypefaceScanBundledFolder)->Iterations (5)->Unit (benchmark::kMillisecond);

// The check on a restart: the folder is known, the names are listed and compared.
static void BM_TypefaceStartupStepAgain (benchmark::State& state)
{
    ThrowingAlert alert;
    for (auto _ : state)
        benchmark::DoNotOptimize (stopIfTypefacesMissing (TypefaceRegistry::system(), TypefaceRegistry::getApplicationFontFolders(), alert, "Corvane", [] {}));
}
BENCHMARK (BM_TypefaceStartupStepAgain)->Unit (benchmark::kMicrosecond);

// A label's first drawing in a family: the typeface is opened and each glyph loaded.
static void BM_LabelFirstDrawing (benchmark::State& state)
{
    TypefaceRegistry::system().addFontFolder (bundledFolder());
    juce::Image image (juce::Image::ARGB, 600, 40, true);
    juce::Graphics g (image);
    const auto text = juce::String::fromUTF8 (labels[state.range (2)]);
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::Typeface::clearTypefaceCache();
        const auto font = fontFor (state);
        state.ResumeTiming();
        drawLabel (g, font, text);
    }
    state.counters["chars"] = static_cast<double> (text.length());
}

// The same label drawn again: glyphs come from the caches.
static void BM_LabelWarmDrawing (benchmark::State& state)
{
    TypefaceRegistry::system().addFontFolder (bundledFolder());
    juce::Image image (juce::Image::ARGB, 600, 40, true);
    juce::Graphics g (image);
    const auto text = juce::String::fromUTF8 (labels[state.range (2)]);
    const auto font = fontFor (state);
    drawLabel (g, font, text);
    for (auto _ : state)
        drawLabel (g, font, text);
    state.counters["chars"] = static_cast<double> (text.length());
}

// Each family with English and with its own script: {bold, Hindi pair, script}.
static void labelCases (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({"bold", "hindi", "script"});
    for (int bold : {0, 1})
    {
        b->Args ({bold, 0, 0});
        b->Args ({bold, 0, 2});
        b->Args ({bold, 1, 0});
        b->Args ({bold, 1, 1});
    }
}
BENCHMARK (BM_LabelFirstDrawing)->Apply (labelCases)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LabelWarmDrawing)->Apply (labelCases)->Unit (benchmark::kMicrosecond);
