// The streaming console's audio setup: loading a custom mixes file of 200 profiles, and what
// seven shown input strips cost the message thread per tick while nothing moves (they must
// write nothing to the tree then).

#include "ui/console/quelby/CustomMixesStore.h"
#include "ui/console/quelby/QuelbyChanStrip.h"

#include "emulators/ConsoleShapedState.h"

#include "CountingSyncTree.h"
#include "support/TempDirectory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

static void BM_CustomMixesLoad200Profiles (benchmark::State& state)
{
    testing_support::TempDirectory folder{"corvane-bench-mixes"};
    std::vector<MixProfile> profiles;
    for (int p = 0; p < 200; ++p)
    {
        MixProfile::Levels levels;
        // The remainder is taken on integers, so levels run from 0.00 to 1.00 in steps of a
        // hundredth. Profile 3 at index 5 gives 47, so 0.47; profile 8 at index 0 gives 112, which
        // wraps to 11, so 0.11.
        for (size_t i = 0; i < levels.size(); ++i)
            levels[i] = (float)((p * 14 + (int)i) % 101) / 100.0f;
        profiles.emplace_back ("Mix " + juce::String (p), levels);
    }
    const auto text = customMixesText (profiles);
    folder.dir.getChildFile (CustomMixesStore::fileName()).replaceWithData (text.data(), text.size());

    for (auto _ : state)
    {
        // The store is built anew in each iteration, so its construction and destruction are both
        // timed, while writing the file is not.
        CustomMixesStore store (folder.dir);
        benchmark::DoNotOptimize (store.getNumProfiles());
    }
    state.counters["fileBytes"] = (double)text.size();
}
BENCHMARK (BM_CustomMixesLoad200Profiles)->Unit (benchmark::kMicrosecond);

static void BM_QuelbySevenStripsTickAtRest (benchmark::State& state)
{
    auto root = emulators::consoleShapedState();
    for (int i = 0; i < 16; ++i)
    {
        juce::ValueTree level ("QUELBYSTREAMMIX");
        level.setProperty ("streammixmixLevel", 0.5f, nullptr);
        root.appendChild (level, nullptr);
    }
    // Links mixes 0, 20, 40 and so on up to 140, eight of the 160; the others are explicitly set
    // to false.
    for (int m = 0; m < 160; ++m)
        getChildOfTypeAt (root, "MIX", m).setProperty ("mixLink", m % 20 == 0, nullptr);

    CountingSyncTree tree;
    tree.load (root);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // Declared before the strips, as the tree is, so that they outlive the strips that were handed
    // them.
    sigslot::signal<int> channelConfig;
    sigslot::signal<> manualChange;
    std::vector<std::unique_ptr<QuelbyChanStrip>> strips;
    for (int i = 0; i < quelbyStripCount; ++i)
    {
        strips.push_back (std::make_unique<QuelbyChanStrip> (tree, i, channelConfig, manualChange));
        strips.back()->setSize (109, 375);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // The loop above lets messages from building the strips arrive first; zeroing the count
    // earlier would charge them to the ticks.
    tree.messages = 0;
    int64_t ticks = 0;

    for (auto _ : state)
    {
        for (auto& strip : strips)
            strip->timerCallback();
        ++ticks;
    }

    // Gives messages posted by the last ticks time to arrive before the count is read, outside the
    // timed loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // One tick covers the whole row of strips, so 14 messages over 7 ticks would report 2.
    state.counters["treeMessagesPerTick"] = benchmark::Counter ((double)tree.messages / (double)ticks);
}
BENCHMARK (BM_QuelbySevenStripsTickAtRest)->Unit (benchmark::kMicrosecond);
