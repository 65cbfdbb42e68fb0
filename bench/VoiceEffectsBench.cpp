// The effect chooser on a console with 64 effect pads: one change of the selected pad, with
// the six editors and the chooser rebinding through the one shared index of pad effect
// sets; beside it, what the same selection would cost if each of the seven made its own
// temporary index, as a look-up per selection would.

#include "ui/console/pads/EffectsPopup.h"
#include "ui/console/processors/VoiceEffectEditor.h"

#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int effectPadCount = 64;

/** A tree that counts what it would send to its peer. */
struct VoiceEffectsBenchTree : SyncTreeServer
{
    void send (const void*, std::size_t) override { ++messages; }
    void load (const juce::ValueTree& state) { replaceRoot (state); }

    int64_t messages = 0;
};

/** The shaped state with 64 effect pads, each with a complete effect set. */
juce::ValueTree voiceEffectsBenchState()
{
    auto state = emulators::consoleShapedState();
    auto soundPads = state.getChildWithName ("SOUNDPADS");
    auto padEffects = state.getOrCreateChildWithName ("PADEFFECTS", nullptr);

    for (int p = 0; p < effectPadCount; ++p)
    {
        juce::ValueTree pad ("PAD");
        pad.setProperty ("padIdx", p, nullptr);
        pad.setProperty ("padType", (int)TdSyncTypes::Pad::effectPad, nullptr);
        soundPads.appendChild (pad, nullptr);
        juce::ValueTree set ("EFFECTS_PARAMETERS");
        set.setProperty ("effectsIdx", p, nullptr);
        set.setProperty ("reverbMix", (p % 10) / 10.0, nullptr);
        padEffects.appendChild (set, nullptr);
    }

    emulators::ConsoleEmulator filler (state);
    for (int p = 0; p < effectPadCount; ++p)
    {
        TdSyncTypes::Pad pad (filler, {"SOUNDPADS", "PAD"}, p, p);
        TdSyncEffects::EffectsParameters<0> set (filler, {"PADEFFECTS", "EFFECTS_PARAMETERS"}, p, p);
    }
    return filler.getRoot().createCopy();
}
} // namespace

// One pad selection: the chooser and its six editors rebind to the newly selected pad.
static void BM_EffectChooserPadSelection (benchmark::State& state)
{
    VoiceEffectsBenchTree tree;
    tree.load (voiceEffectsBenchState());
    TdSyncTypes::SoundPads pads (tree);
    Property_Base<int> selectedPad{0};
    Property_Base<EffectType> effectType{EffectType::reverb};
    EffectsComponent chooser (selectedPad, effectType, tree, pads);
    chooser.setSize (EffectsPopup::contentWidth, EffectsPopup::contentHeight);
    const auto sentBefore = tree.messages;
    int next = 1;

    for (auto _ : state)
    {
        selectedPad.set (next);
        next = (next + 1) % effectPadCount;
    }

    state.counters["messagesSent"] = benchmark::Counter ((double)(tree.messages - sentBefore));
}
BENCHMARK (BM_EffectChooserPadSelection)->Unit (benchmark::kMicrosecond);

// What the seven look-ups of one selection cost with a temporary index each.
static void BM_EffectSetLookUpWithTemporaryIndexes (benchmark::State& state)
{
    VoiceEffectsBenchTree tree;
    tree.load (voiceEffectsBenchState());
    const auto sentBefore = tree.messages;
    int next = 1;

    for (auto _ : state)
    {
        for (int lookUp = 0; lookUp < 7; ++lookUp)
        {
            TdSyncTypes::PadEffects index (tree);
            benchmark::DoNotOptimize (index.get (next));
        }
        next = (next + 1) % effectPadCount;
    }

    state.counters["messagesSent"] = benchmark::Counter ((double)(tree.messages - sentBefore));
}
BENCHMARK (BM_EffectSetLookUpWithTemporaryIndexes)->Unit (benchmark::kMillisecond);
