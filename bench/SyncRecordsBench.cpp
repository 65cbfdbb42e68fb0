#include "sync/ProcessingParameters.h"
#include "sync/SyncTreeBridgeConverters.h"
#include "sync/TdSyncPads.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
/** A console-side tree that sends nowhere; load() installs a state as a full state would. */
struct BenchTree : SyncTreeServer
{
    void send (const void*, std::size_t) override {}
    void load (const juce::ValueTree& state) { replaceRoot (state); }
};

juce::ValueTree stateWithChannelsAndPads (int channels, int pads)
{
    juce::ValueTree root ("CONSOLE");

    for (int c = 0; c < channels; ++c)
        root.appendChild (juce::ValueTree ("CHANNEL"), nullptr);

    juce::ValueTree soundPads ("SOUNDPADS");

    for (int p = 0; p < pads; ++p)
    {
        juce::ValueTree pad ("PAD");
        pad.setProperty ("padIdx", p, nullptr);
        pad.setProperty ("padName", "Pad " + juce::String (p + 1), nullptr);
        soundPads.appendChild (pad, nullptr);
    }

    root.appendChild (soundPads, nullptr);
    return root;
}
} // namespace

// Binding one channel's 47 processing views to their node (defaults already present).
static void BM_SyncRecordsProcessingParametersBind (benchmark::State& state)
{
    BenchTree tree;
    tree.load (stateWithChannelsAndPads (1, 0));
    {
        TdSyncEffects::ProcessingParameters fill (tree, 0);
    }

    for (auto _ : state)
    {
        TdSyncEffects::ProcessingParameters channel (tree, 0);
        benchmark::DoNotOptimize (channel.panning.channelPanR.get());
    }

    state.SetItemsProcessed (state.iterations() * 47);
}
BENCHMARK (BM_SyncRecordsProcessingParametersBind)->Unit (benchmark::kMicrosecond);

// A console change through a parameter bridge: view, curve, model property.
static void BM_SyncRecordsBridgeTreeChange (benchmark::State& state)
{
    BenchTree tree;
    tree.load (stateWithChannelsAndPads (1, 0));
    TdSyncEffects::ProcessingParameters channel (tree, 0);
    Property_Base<float> threshold;
    SyncTreePropertyBridge<float, float> bridge (threshold, channel.compressor.compressorThreshold);
    SyncTreeBridgeConverters::useParameterCurve (bridge, channel.compressor.compressorThreshold);
    auto node = tree.getRoot().getChild (0);
    int i = 0;

    for (auto _ : state)
    {
        node.setProperty ("compressorThreshold", (i++ % 100) / 100.0, nullptr);
        benchmark::DoNotOptimize (threshold.get());
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_SyncRecordsBridgeTreeChange);

// A dragged control: each model change converts, compares and stores; the tree write is deferred.
static void BM_SyncRecordsBridgeModelChange (benchmark::State& state)
{
    BenchTree tree;
    tree.load (stateWithChannelsAndPads (1, 0));
    TdSyncEffects::ProcessingParameters channel (tree, 0);
    Property_Base<float> threshold;
    SyncTreePropertyBridge<float, float> bridge (threshold, channel.compressor.compressorThreshold);
    SyncTreeBridgeConverters::useParameterCurve (bridge, channel.compressor.compressorThreshold);
    int i = 0;

    for (auto _ : state)
        threshold = -60.0f + static_cast<float> (i++ % 600) / 10.0f;

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_SyncRecordsBridgeModelChange);

// A new root: the pad collection drops its records and builds one per pad (41 views each).
static void BM_SyncRecordsSoundPadsRebuild (benchmark::State& state)
{
    BenchTree tree;
    const auto pads = static_cast<int> (state.range (0));
    tree.load (stateWithChannelsAndPads (0, pads));
    TdSyncTypes::SoundPads soundPads (tree);

    for (auto _ : state)
    {
        soundPads.rebuild();
        benchmark::DoNotOptimize (soundPads.get (0));
    }

    state.SetItemsProcessed (state.iterations() * pads);
}
BENCHMARK (BM_SyncRecordsSoundPadsRebuild)->Arg (64)->Unit (benchmark::kMillisecond);

// The value label of a logarithmic parameter, as a page repaints it.
static void BM_SyncRecordsParameterText (benchmark::State& state)
{
    BenchTree tree;
    tree.load (stateWithChannelsAndPads (1, 0));
    TdSyncEffects::ProcessingParameters channel (tree, 0);

    for (auto _ : state)
        benchmark::DoNotOptimize (channel.deesser.deesserFrequency.getText (false));
}
BENCHMARK (BM_SyncRecordsParameterText);
