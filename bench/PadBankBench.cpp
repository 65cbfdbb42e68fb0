// The pads editor's bank panel on a console whose 56 pads are all active sound pads part
// way through their sound: one repaint of a full bank (eight tiles with their gradients,
// discs and pies), and one bank change, which rebuilds the eight tiles and their listeners.

#include "audio/formats/ProgramAudioFormats.h"
#include "core/Session.h"
#include "devices/console/TdSyncMiscSystem.h"
#include "transport/hid/HidDevices.h"
#include "ui/console/pads/PadBankPanel.h"

#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/hid/VirtualHidBackend.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int benchPadCount = 56;

struct PadBankBenchTree : SyncTreeServer
{
    void send (const void*, std::size_t) override { ++messages; }
    void load (const juce::ValueTree& state) { replaceRoot (state); }
    int64_t messages = 0;
};

juce::ValueTree padBankBenchState()
{
    auto state = emulators::consoleShapedState();
    auto soundPads = state.getChildWithName ("SOUNDPADS");
    for (int p = 0; p < benchPadCount; ++p)
    {
        juce::ValueTree pad ("PAD");
        pad.setProperty ("padIdx", p, nullptr);
        soundPads.appendChild (pad, nullptr);
    }
    emulators::ConsoleEmulator filler (state);
    for (int p = 0; p < benchPadCount; ++p)
    {
        TdSyncTypes::Pad pad (filler, {"SOUNDPADS", "PAD"}, p, p);
        pad.padType.setNow (TdSyncTypes::Pad::soundPad);
        pad.padActive.setNow (true);
        pad.padColourIndex.setNow (p % 12);
        pad.padName.setNow ("Sound_" + juce::String (p + 1));
        pad.padEnvStart.setNow (0.1);
        pad.padEnvStop.setNow (0.9);
        pad.padProgress.setNow (0.1 + 0.8 * (p % 7) / 7.0);
    }
    return filler.getRoot().createCopy();
}

/** The panel with everything it is handed; the session has no device. */
struct PadBankBenchRig
{
    PadBankBenchRig()
    {
        hid.stopTimer();
        tree.load (padBankBenchState());
        registerProgramAudioFormats (formats);
        panel = std::make_unique<PadBankPanelHalvex> (PadBankPanel::Links{pads, selectedPad, clearShown, currentBank, session, deviceKey, formats,
                                                                          padFileRequest, dropsEnabled, assignTarget, misc, overlayShown});
        panel->setSize (284, 700);
    }

    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    Property_Base<bool> suspended{false};
    Session session{hid, suspended, Session::AvailableFirmware{}, 1};
    PadBankBenchTree tree;
    TdSyncTypes::SoundPads pads{tree};
    TdSyncTypes::MiscSystem misc{tree};
    SyncProperty<int> currentBank{tree, SyncNodePath{"GUI"}, "selectedBank", 0};
    Property_Base<int> selectedPad{3};
    Property_Base<BaseSessionInfo::UID> deviceKey;
    Property_Base<bool> dropsEnabled{true};
    Property_Base<int> assignTarget{-1};
    sigslot::signal<bool> clearShown, overlayShown;
    sigslot::signal<std::pair<int, juce::String>> padFileRequest;
    juce::AudioFormatManager formats;
    std::unique_ptr<PadBankPanelHalvex> panel;
};
} // namespace

// One repaint of the whole panel with a full bank of active, playing sound pads.
static void BM_PadBankRepaintFullActiveBank (benchmark::State& state)
{
    PadBankBenchRig rig;
    juce::Image image (juce::Image::ARGB, rig.panel->getWidth(), rig.panel->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        rig.panel->paintEntireComponent (g, false);
    }
    state.counters["tiles"] = (double)rig.panel->getTiles().size();
}
BENCHMARK (BM_PadBankRepaintFullActiveBank)->Unit (benchmark::kMicrosecond);

// One bank change: the new bank is stored and the panel rebuilds its eight tiles for it
// (what its bank listener runs; the tree's notice itself arrives on a later message).
static void BM_PadBankChangeRebuildsTiles (benchmark::State& state)
{
    PadBankBenchRig rig;
    int bank = 1;
    for (auto _ : state)
    {
        rig.currentBank.setNow (bank);
        rig.panel->layoutPads();
        bank = (bank + 1) % 7;
    }
    state.counters["firstTile"] = (double)rig.panel->getTiles().front()->getPadIndex();
    state.counters["messagesSent"] = (double)rig.tree.messages;
}
BENCHMARK (BM_PadBankChangeRebuildsTiles)->Unit (benchmark::kMicrosecond);
