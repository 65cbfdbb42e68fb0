// The console's processing preset list: building it with 100 presets, its rebuild after one
// more arrives, and what applying a preset sends to the console.

#include "ui/console/source/PresetSelector.h"

#include "emulators/ConsoleShapedState.h"

#include "CountingSyncTree.h"

#include <benchmark/benchmark.h>

namespace
{
juce::ValueTree presetBenchState (int presets)
{
    auto state = emulators::consoleShapedState();
    auto list = state.getChildWithName ("FXPRESETS");

    for (int i = 0; i < presets; ++i)
    {
        TdSyncEffects::ChannelProcessingPreset p;
        p.name = "Preset " + juce::String (i);
        // Every value differs from the next preset's, so an apply changes them all.
        for (size_t s = 0; s < p.slots.size(); ++s)
        {
            if (std::holds_alternative<float> (p.slots[s]))
                p.slots[s] = (float)((i + (int)s) % 10) / 10.0f;
            else if (s != 6)
                p.slots[s] = (i + (int)s) % 2 == 0;
        }
        juce::ValueTree node ("FXPRESET");
        node.setProperty ("fxPresetIdx", i, nullptr);
        node.setProperty ("fxPresetContents", p.toText(), nullptr);
        list.appendChild (node, nullptr);
    }

    return state;
}

/** The list and what it is built on. */
struct PresetBenchRig
{
    explicit PresetBenchRig (int presets)
    {
        tree.load (presetBenchState (presets));
        store = std::make_unique<TdSyncTypes::FxPresets> (tree);
    }

    CountingSyncTree tree;
    std::unique_ptr<TdSyncTypes::FxPresets> store;
    Property_Base<int> channel{2};
    sigslot::signal<bool> deleteRequest, overwriteShow;
    sigslot::signal<> deleteConfirmed;
    PresetSelector::OverwriteRequest overwrite;

    std::unique_ptr<PresetSelector> make()
    {
        auto list = std::make_unique<PresetSelector> (tree, channel, deleteRequest, deleteConfirmed, overwriteShow, overwrite, *store);
        list->setSize (390, 284);
        return list;
    }
};
} // namespace

static void BM_PresetListBuiltWith100Presets (benchmark::State& state)
{
    PresetBenchRig rig (100);

    for (auto _ : state)
    {
        auto list = rig.make();
        benchmark::DoNotOptimize (list.get());
    }
}
BENCHMARK (BM_PresetListBuiltWith100Presets)->Unit (benchmark::kMillisecond);

static void BM_PresetRowsRebuiltAfterAddingTo100 (benchmark::State& state)
{
    PresetBenchRig rig (100);
    auto list = rig.make();

    for (auto _ : state)
    {
        // One preset arrives (the list rebuilds its rows), and goes again outside the timing.
        rig.store->getOrCreate (100);
        state.PauseTiming();
        rig.store->remove (100);
        state.ResumeTiming();
    }
}
BENCHMARK (BM_PresetRowsRebuiltAfterAddingTo100)->Unit (benchmark::kMillisecond);

static void BM_PresetApplyMessages (benchmark::State& state)
{
    PresetBenchRig rig (10);
    auto list = rig.make();
    // The loaded state's own notices first, then one apply of each preset, so the figures
    // are those of an apply alone.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    for (int warm : {3, 4})
    {
        list->findRow (warm)->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    int64_t applies = 0;
    rig.tree.messages = rig.tree.bytes = 0;
    int next = 3;

    for (auto _ : state)
    {
        // Alternate two presets, so every apply changes the channel's values.
        next = next == 3 ? 4 : 3;
        auto* row = list->findRow (next);
        if (row == nullptr)
        {
            state.SkipWithError ("no preset row");
            break;
        }
        row->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        ++applies;
    }

    state.counters["messages_per_apply"] = (double)rig.tree.messages / (double)juce::jmax<int64_t> (1, applies);
    state.counters["bytes_per_apply"] = (double)rig.tree.bytes / (double)juce::jmax<int64_t> (1, applies);
}
BENCHMARK (BM_PresetApplyMessages)->Unit (benchmark::kMillisecond);

#if CORVANE_BENCH_HAS_EMULATORS

#include "ui/console/source/SrcProcessingPages.h"

#include "PropertyEngineBenchRig.h"

namespace
{
/** The three models' pages on a mirrored console-sized state, as the pop-up holds them. */
struct SourceProcessingPagesBench : PropertyEngineBenchRig
{
    SourceProcessingPagesBench()
    {
        inputs.reset (new SrcProcessingInputs{client, popupChannel, showRequest, close, processorType, effectType, deleteRequest,
                                              deleteConfirmed, advancedOff, reset, save, overwriteShow, overwrite, records->fxPresets,
                                              selectedDevice, uiMode, *engine});
        halvex = std::make_unique<SrcProcessingHalvex> (*inputs);
        brisko = std::make_unique<SrcProcessingBrisko> (*inputs);
        quelby = std::make_unique<SrcProcessingQuelby> (*inputs);
    }

    ~SourceProcessingPagesBench()
    {
        quelby.reset();
        brisko.reset();
        halvex.reset();
    }

    Property_Base<int> popupChannel{-1};
    sigslot::signal<bool> showRequest, deleteRequest, advancedOff, overwriteShow;
    sigslot::signal<> close, deleteConfirmed, reset, save;
    Property_Base<ChannelProcessorType> processorType{noProcessor};
    Property_Base<ChannelFXTypes> effectType{noEffect};
    PresetSelector::OverwriteRequest overwrite;
    Property_Base<HalvexUIMode> uiMode{HalvexUIMode::Home};
    std::unique_ptr<SrcProcessingInputs> inputs;
    std::unique_ptr<SrcProcessingHalvex> halvex;
    std::unique_ptr<SrcProcessingBrisko> brisko;
    std::unique_ptr<SrcProcessingQuelby> quelby;
};
} // namespace

// The pop-up shows another channel: all three pages rebind (the Halvex page acts).
static void BM_SourceProcessingPagesRebindOnChannelChange (benchmark::State& state)
{
    SourceProcessingPagesBench bench;
    int channel = 1;

    for (auto _ : state)
    {
        channel = channel == 1 ? 2 : 1;
        bench.popupChannel.set (channel);
        benchmark::DoNotOptimize (bench.halvex->getCore().channel.get());
    }
}
BENCHMARK (BM_SourceProcessingPagesRebindOnChannelChange)->Unit (benchmark::kMicrosecond);

#endif
