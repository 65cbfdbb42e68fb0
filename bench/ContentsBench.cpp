// The recordings library: one scan pass of a flat folder of 1000 ".UGG" recordings with
// their ".EGG" companions, one of a show storage of 300 recording folders (with shows and
// Meta.xml), scan passes of a folder holding one WAV heavy with metadata (cue points, "INFO"
// values), and one save of the names store holding 10,000 names.

#if CORVANE_BENCH_HAS_EMULATORS
#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/audio/HostileWavFiles.h"
#include "emulators/audio/RecordingFolderBuilder.h"
#include "media/CorvaneContents.h"
#include "media/RecordingNamesStore.h"
#include "sync/FileWriter.h"

#include <benchmark/benchmark.h>

namespace
{
namespace rec = emulators::recordings;

/** Runs scan passes of a folder in a fresh model; reports the entries listed. */
void scanRepeatedly (benchmark::State& state, const juce::File& folder, testing_support::TempDirectory& store)
{
    std::shared_ptr<juce::AudioFormatManager> sharedFormats = std::make_shared<juce::AudioFormatManager>();
    juce::AudioFormatManager& formats = *sharedFormats;
    rec::registerEngineFormats (formats);
    CorvaneContents contents (sharedFormats);
    contents.setRecordingNamesFile (store.dir.getChildFile ("names.settings"));
    int lists = 0;
    int32_t listed = 0;
    contents.listChanged.connect ([&] (int32_t n)
                                  {
                                      if (n >= 0)
                                      {
                                          ++lists;
                                          listed = n;
                                      } });
    for (auto _ : state)
    {
        const int before = lists;
        contents.location.forceSet (folder.getFullPathName());
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return lists > before; },
                                                   600000))
        {
            state.SkipWithError ("the scan did not finish");
            return;
        }
    }
    state.counters["entries"] = listed;
}
} // namespace

/** A flat folder of 1000 one-minute PCM ".UGG" recordings, each with its ".EGG" twin. */
static void BM_ScanThousandUggPairs (benchmark::State& state)
{
    testing_support::TempDirectory folder ("corvane-bench-scan");
    testing_support::TempDirectory store ("corvane-bench-store");
    const auto ugg = rec::pcmUgg (60 * 48000);
    for (int i = 1; i <= 1000; ++i)
    {
        const auto number = juce::String (i).paddedLeft ('0', 5);
        rec::put (folder.dir.getChildFile ("REC" + number + ".UGG"), ugg);
        rec::put (folder.dir.getChildFile ("PEA" + number + ".EGG"), rec::egg (i * 10, i * 10 + 5, 60, {10, 30}));
    }
    scanRepeatedly (state, folder.dir, store);
}
BENCHMARK (BM_ScanThousandUggPairs)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();

/** A show storage of 300 recording folders (a one-second WAV mix and Meta.xml each) in 10 shows. */
static void BM_ScanThreeHundredShowFolders (benchmark::State& state)
{
    testing_support::TempDirectory parent ("corvane-bench-shows");
    testing_support::TempDirectory store ("corvane-bench-store");
    const auto storage = parent.dir.getChildFile ("Tandrel");
    for (int s = 0; s < 10; ++s)
        rec::show (storage, "Show " + juce::String (s), "uuid-" + juce::String (s), s);
    const auto mix = rec::wav (parent.dir.getChildFile ("mix.wav"), 48000.0, 48000);
    for (int i = 0; i < 300; ++i)
    {
        const auto folder = storage.getChildFile ("Recording " + juce::String (i).paddedLeft ('0', 3));
        folder.createDirectory();
        mix.copyFileTo (folder.getChildFile ("Stereo Mix.wav"));
        rec::meta (folder, "Take " + juce::String (i), i % 8, i % 2 == 0, "uuid-" + juce::String (i % 10));
    }
    scanRepeatedly (state, storage, store);
}
BENCHMARK (BM_ScanThreeHundredShowFolders)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();

/** A folder of one WAV of 64 frames with `range(0)` cue points (24 bytes each; 65536 make
    1.6 MB), scanned as the page scans it: its reader, its broadcast-wave values, its markers. */
static void BM_ScanWavWithManyCuePoints (benchmark::State& state)
{
    testing_support::TempDirectory folder ("corvane-bench-cues");
    testing_support::TempDirectory store ("corvane-bench-store");
    const auto file = folder.dir.getChildFile ("Cues.wav");
    rec::put (file, emulators::hostile::manyCuePoints ((int)state.range (0)));
    state.counters["MB"] = (double)file.getSize() / 1.0e6;
    scanRepeatedly (state, folder.dir, store);
}
BENCHMARK (BM_ScanWavWithManyCuePoints)->Arg (2000)->Arg (4000)->Arg (65536)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();

/** A folder of one WAV of 64 frames with `range(0)` MB of "LIST" "INFO" values (16 bytes
    each, every key its own), scanned as the page scans it. */
static void BM_ScanWavWithManyInfoValues (benchmark::State& state)
{
    testing_support::TempDirectory folder ("corvane-bench-info");
    testing_support::TempDirectory store ("corvane-bench-store");
    const auto file = folder.dir.getChildFile ("Info.wav");
    rec::put (file, emulators::hostile::manyInfoValues ((size_t)state.range (0) * 1000 * 1000 / 10));
    state.counters["MB"] = (double)file.getSize() / 1.0e6;
    scanRepeatedly (state, folder.dir, store);
}
// Its argument is tenths of a MB: 2 (0.2 MB), 10 (1 MB) and 200 (20 MB).
BENCHMARK (BM_ScanWavWithManyInfoValues)->Arg (2)->Arg (10)->Arg (200)->Unit (benchmark::kMillisecond)->Iterations (1)->UseRealTime();

/** One save of a names store with 10,000 names, colours and exported keys (atomic write). */
static void BM_SaveNamesStoreTenThousandKeys (benchmark::State& state)
{
    testing_support::TempDirectory folder ("corvane-bench-names");
    std::map<std::string, std::string> names;
    std::map<std::string, int32_t> colours;
    std::vector<std::string> exported;
    for (int i = 0; i < 10000; ++i)
    {
        const auto key = "REC" + std::to_string (i) + " : 19/12/2026, 05:30 : 01:00 : Compressed : TotalFrames: 2880000 12type3";
        names[key] = "Recording " + std::to_string (i);
        colours[key] = i % 8;
        exported.push_back (key);
    }
    const RecordingNames store{names, colours, exported};
    const auto file = folder.dir.getChildFile ("names.settings");
    for (auto _ : state)
        if (!saveRecordingNamesFile (file, store, FileWriter::system(), false))
            state.SkipWithError ("the save failed");
    state.counters["bytes"] = (double)file.getSize();
}
BENCHMARK (BM_SaveNamesStoreTenThousandKeys)->Unit (benchmark::kMillisecond)->UseRealTime();
#endif
