#include "sync/FileWriter.h"

#include <benchmark/benchmark.h>

// The settings file is written atomically by every setter: what one save costs.
static void BM_AtomicSettingsWrite (benchmark::State& state)
{
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("corvane-bench.settings");
    const juce::String text = juce::String::repeatedString ("<VALUE name=\"k\" val=\"v\"/>\n", 40);
    for (auto _ : state)
        benchmark::DoNotOptimize (FileWriter::system().writeTextAtomically (file, text));
    file.deleteFile();
}
BENCHMARK (BM_AtomicSettingsWrite);
