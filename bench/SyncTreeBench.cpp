/*
 * Times a sync client on a synthetic console state, once for single property changes and once for
 * whole-state replacement, each with 0 and with 300 bound views. A table of node kinds is expanded
 * into a tree, serialised, and fed to the client as a full state during set-up. The change
 * benchmark then edits a copy of that tree under a recorder and replays the recorded messages. The
 * full-state benchmark sends the same serialised block again on each iteration.
 */
#include "sync/SyncMultiClient.h"
#include "sync/SyncProperty.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
/** A connection that is always up and drops what it is given. */
struct DiscardingConnection : SyncMultiClient::Connection
{
    void send (const juce::MemoryBlock&) override {}
};

/** Node kinds of a console-sized state: count of nodes and properties of each value kind. */
struct NodeKind
{
    const char* type;
    int count, integers, decimals, switches, texts;
};

// Row order and counts matter elsewhere: one SYSTEM and one OUTPUT node put the ten CHANNEL nodes
// at root children 2 to 11, and their 30 integers bound the property indexes used below. The rows
// add up to 288 nodes and 5774 properties.
constexpr NodeKind consoleNodes[] = {
    {"SYSTEM", 1, 20, 5, 10, 5},
    {"OUTPUT", 1, 15, 5, 8, 2},
    {"CHANNEL", 10, 30, 35, 12, 3},
    {"INPUTSOURCE", 16, 12, 14, 8, 6},
    {"MIX", 160, 1, 1, 3, 1},
    {"HEADPHONE", 4, 4, 3, 2, 1},
    {"PAD", 64, 16, 10, 10, 5},
    {"FXPRESET", 32, 4, 14, 1, 1},
};

juce::ValueTree consoleState (int& numProperties)
{
    juce::ValueTree root ("CONSOLE");
    numProperties = 0;

    for (const auto& kind : consoleNodes)
    {
        for (int n = 0; n < kind.count; ++n)
        {
            juce::ValueTree node (kind.type);
            // The lower-case prefix yields names such as "channelInt5", which the views and the
            // recorded edits spell out by hand. On the CHANNEL node with n = 7 that property
            // starts as 12.
            const juce::String p = juce::String (kind.type).toLowerCase();

            for (int i = 0; i < kind.integers; ++i)
                node.setProperty (p + "Int" + juce::String (i), (n + i) % 100, nullptr);
            for (int i = 0; i < kind.decimals; ++i)
                node.setProperty (p + "Level" + juce::String (i), (double)((n + i) % 10) / 10.0, nullptr);
            for (int i = 0; i < kind.switches; ++i)
                node.setProperty (p + "On" + juce::String (i), (n + i) % 2 == 0, nullptr);
            for (int i = 0; i < kind.texts; ++i)
                node.setProperty (p + "Name" + juce::String (i), juce::String (kind.type) + " " + juce::String (n + 1), nullptr);

            numProperties += kind.integers + kind.decimals + kind.switches + kind.texts;
            root.appendChild (node, nullptr);
        }
    }

    return root;
}

juce::MemoryBlock fullStateOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    // The type byte precedes the tree, the layout juce::ValueTreeSynchroniser uses for a full
    // sync.
    out.writeByte (2);
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

struct Recorder : juce::ValueTreeSynchroniser
{
    explicit Recorder (const juce::ValueTree& t)
        : juce::ValueTreeSynchroniser (t)
    {
    }
    // The block copies the bytes, since the pointer is only good during the callback.
    void stateChanged (const void* d, size_t n) override { messages.emplace_back (d, n); }
    std::vector<juce::MemoryBlock> messages;
};

/** A synced client holding the console state, optionally with integer views on the CHANNEL nodes. */
struct SyncedClient
{
    explicit SyncedClient (int numViews)
    {
        state = consoleState (numProperties);
        fullState = fullStateOf (state);
        client.addConnection (connection);
        connection->connected();
        client.handleMessage (fullState.getData(), fullState.getSize());
        client.dispatchPendingMessages();

        // The channel varies fastest, so 300 views cover each of the 10 x 30 pairs once: v = 137
        // binds channelInt13 of channel 7.
        for (int v = 0; v < numViews; ++v)
            views.push_back (std::make_unique<SyncProperty<int>> (client, v % 10, SyncNodePath{"CHANNEL"}, "channelInt" + juce::String ((v / 10) % 30), 0));
    }

    juce::ValueTree state;
    juce::MemoryBlock fullState;
    int numProperties = 0;
    SyncMultiClient client;
    std::shared_ptr<DiscardingConnection> connection = std::make_shared<DiscardingConnection>();
    // Declared after the client, so the views are destroyed before it.
    std::vector<std::unique_ptr<SyncProperty<int>>> views;
};
} // namespace

// Console changes as they arrive: check, apply, notify the views, suppress the echo.
static void BM_SyncApplyChangeMessages (benchmark::State& state)
{
    SyncedClient s ((int)state.range (0));

    // Two rounds over the channel properties with different values, so every apply is a change.
    auto consoleSide = s.state.createCopy();
    // Must exist before the edits below, as it records changes only while listening; they give 2 x
    // 10 x 30 = 600 messages.
    Recorder recorder (consoleSide);

    for (int round = 1; round <= 2; ++round)
        for (int c = 0; c < 10; ++c)
            for (int i = 0; i < 30; ++i)
                consoleSide.getChild (2 + c).setProperty ("channelInt" + juce::String (i), 1000 * round + i, nullptr);

    const auto& messages = recorder.messages;
    size_t next = 0;

    for (auto _ : state)
    {
        const auto& m = messages[next];
        s.client.handleMessage (m.getData(), m.getSize());
        // On wrapping, properties left at 2000 + i go back to 1000 + i, so replay keeps changing
        // values.
        next = (next + 1) % messages.size();
    }

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_SyncApplyChangeMessages)->Arg (0)->Arg (300);

// A whole console state replacing the mirror, then (with views) every view rebinding to it.
static void BM_SyncTakeFullState (benchmark::State& state)
{
    SyncedClient s ((int)state.range (0));

    for (auto _ : state)
    {
        s.client.handleMessage (s.fullState.getData(), s.fullState.getSize());
        s.client.dispatchPendingMessages();
    }

    state.counters["properties"] = s.numProperties;
    state.counters["messageBytes"] = (double)s.fullState.getSize();
    state.SetBytesProcessed (state.iterations() * (int64_t)s.fullState.getSize());
}
BENCHMARK (BM_SyncTakeFullState)->Arg (0)->Arg (300)->Unit (benchmark::kMillisecond);
