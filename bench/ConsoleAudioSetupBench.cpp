// The audio set-up page: what a swap of two whole channels sends to the console, and how
// long the page takes to build on a console's full state.

#include "ui/console/home/AudioSetupPanel.h"
#include "ui/console/home/InputSourceAssignment.h"

#include "core/DeviceClasses.h"

#include "emulators/ConsoleShapedState.h"

#include "CountingSyncTree.h"

#include <benchmark/benchmark.h>

namespace
{
/** The shaped state with every channel and effect property of channel c set to a value of its own. */
juce::ValueTree audioSetupBenchState (bool channelsEqual)
{
    auto state = emulators::consoleShapedState();

    for (const juce::Identifier type : {"CHANNEL", "EFFECTS_PARAMETERS"})
    {
        for (int c = 0; c < audioSetupChannels; ++c)
        {
            auto node = getChildOfTypeAt (state, type, c);
            const int seed = channelsEqual ? 1 : c + 1;

            for (int i = 0; i < node.getNumProperties(); ++i)
            {
                const auto name = node.getPropertyName (i);
                const auto value = node.getProperty (name);

                if (name == juce::Identifier ("effectsIdx") || name == juce::Identifier ("channelInputSource"))
                    continue;

                if (value.isBool())
                    node.setProperty (name, (seed + i) % 2 == 0, nullptr);
                else if (value.isDouble())
                    node.setProperty (name, (double)(float)((seed * 7 + i) % 100 / 100.0), nullptr);
                else if (value.isInt())
                    node.setProperty (name, seed + i, nullptr);
            }

            if (type == juce::Identifier ("CHANNEL"))
                node.setProperty ("channelInputSource", channelsEqual ? USB1Main : 7 + c, nullptr);
        }
    }

    return state;
}

void runAudioSetupSwapBench (benchmark::State& state, bool channelsEqual)
{
    CountingSyncTree tree;
    tree.load (audioSetupBenchState (channelsEqual));
    // One round trip first leaves every value as the views hold it (quantised parameters
    // snap to their steps), as on a console whose values came from the program.
    swapChannels (tree, 1, 7);
    swapChannels (tree, 1, 7);
    tree.messages = tree.bytes = 0;
    int64_t swaps = 0;

    for (auto _ : state)
    {
        swapChannels (tree, 1, 7);
        ++swaps;
    }

    state.counters["messagesPerSwap"] = benchmark::Counter ((double)tree.messages / (double)swaps);
    state.counters["bytesPerSwap"] = benchmark::Counter ((double)tree.bytes / (double)swaps);
}
} // namespace

// Two channels whose every value differs: everything of both travels.
static void BM_AudioSetupSwapFullChannels (benchmark::State& state)
{
    runAudioSetupSwapBench (state, false);
}
BENCHMARK (BM_AudioSetupSwapFullChannels)->Unit (benchmark::kMicrosecond);

// Two channels holding equal values: nothing travels.
static void BM_AudioSetupSwapEqualChannels (benchmark::State& state)
{
    runAudioSetupSwapBench (state, true);
}
BENCHMARK (BM_AudioSetupSwapEqualChannels)->Unit (benchmark::kMicrosecond);

// Building the four-channel page (records, strips, tiles, dialog) on a full state.
static void BM_AudioSetupPageBuild (benchmark::State& state)
{
    CountingSyncTree tree;
    tree.load (audioSetupBenchState (false));
    TdSyncTypes::Output output (tree);
    Property_Base<bool> interfaceEnabled{true};
    sigslot::signal<int> openChannelConfig;
    const auto sentBefore = tree.messages;

    for (auto _ : state)
    {
        auto page = makeAudioSetupPanel (DeviceClass::halvex, tree, interfaceEnabled, output, openChannelConfig);
        page->setSize (1000, 700);
        benchmark::DoNotOptimize (page.get());
    }

    state.counters["messagesSent"] = benchmark::Counter ((double)(tree.messages - sentBefore));
}
BENCHMARK (BM_AudioSetupPageBuild)->Unit (benchmark::kMillisecond);
