// The source setup pages: rebinding the three models' pages when the pop-up shows another
// channel, and one transmitter battery report reaching the page of a wireless input.

#if CORVANE_BENCH_HAS_EMULATORS

#include "core/CorvanePropertyEngine.h"
#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/EmulatedSyncLink.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDevices.h"
#include "ui/console/source/SourceSetupPage.h"

#include <benchmark/benchmark.h>

namespace
{
juce::ValueTree sourceSetupBenchState()
{
    auto state = emulators::consoleShapedState();
    // Channel 2 is fed by a wireless input linked to the first transmitter.
    getChildOfTypeAt (state, "INPUTSOURCE", 2).setProperty ("inputMicrophoneType", 11, nullptr);
    getChildOfTypeAt (state, "INPUTSOURCE", 2).setProperty ("inputWirelessSN", "TX-1", nullptr);
    return state;
}

struct SourceSetupBench
{
    SourceSetupBench()
    {
        hid.stopTimer();
        client.addConnection (link);
        link->connect();
        link->deliverPending();
        client.dispatchPendingMessages();
        engine = std::make_unique<CorvanePropertyEngine> (client, session, selectedDevice);
        selectedDevice.set ({1, DeviceClass::halvex});
        // No console object sits behind this mirror, so the engine's type is set as its link
        // to the console's records would set it.
        engine->sourceMicrophoneType.set (11);
        selectedChannel.set (2);

        const SourceSetupConsoleContext console{engine->hostedMic.padOn, pads, selectedBank, network, showRequest,
                                                uiMode, configTab, configButton, mixType};

        for (uint32_t deviceClass = DeviceClass::halvex; deviceClass <= DeviceClass::quelby; ++deviceClass)
        {
            const SourceSetupContext context{client, radio, closeColourSelector, selectedChannel, channelColourChanged, *engine};
            pages.push_back (makeSourceSetupPage (deviceClass, context, console));
            pages.back()->setSize (700, 420);
        }
    }

    ~SourceSetupBench()
    {
        pages.clear();
        engine.reset();
    }

    emulators::ConsoleEmulator console{sourceSetupBenchState()};
    emulators::VirtualHidBackend backend;
    HidDevices hid{backend};
    Property_Base<bool> suspended{false};
    Session session{hid, suspended};
    SyncMultiClient& client = session.getSyncClient();
    std::shared_ptr<emulators::EmulatedSyncLink> link = console.openLink();
    Property_Base<BaseSessionInfo::UID> selectedDevice{BaseSessionInfo::UID{}};
    TdSyncTypes::Radio radio{client};
    TdSyncTypes::Network network{client};
    TdSyncTypes::SoundPads pads{client};
    SyncProperty<int> selectedBank{client, SyncNodePath{"GUI"}, "selectedBank", 0};
    sigslot::signal<> closeColourSelector;
    sigslot::signal<juce::Colour> channelColourChanged;
    Property_Base<int> selectedChannel{-1};
    sigslot::signal<bool> showRequest;
    Property_Base<HalvexUIMode> uiMode{HalvexUIMode::Home};
    Property_Base<int> configTab{1}, configButton{7}, mixType{0};
    std::unique_ptr<CorvanePropertyEngine> engine;
    std::vector<std::unique_ptr<SourceSetupBase>> pages;
};
} // namespace

// The pop-up shows another channel: each of the three pages builds its channel and input
// records, its microphone selector and source icon rebind, and the rows are recomputed.
static void BM_SourceSetup_RebindThreePagesOnChannelChange (benchmark::State& state)
{
    SourceSetupBench bench;
    int channel = 2;

    for (auto _ : state)
    {
        channel = channel == 2 ? 3 : 2;
        bench.selectedChannel.set (channel);
    }

    if (bench.console.receivedChanges.size() != 0)
        state.SkipWithError ("rebinding wrote to the console");
}
BENCHMARK (BM_SourceSetup_RebindThreePagesOnChannelChange)->Unit (benchmark::kMillisecond);

// One battery report of the linked transmitter arriving in the mirror: the pages' listeners
// recompute the pairing state and the rows, the selector's wireless tile its marks.
static void BM_SourceSetup_TransmitterBatteryReport (benchmark::State& state)
{
    SourceSetupBench bench;
    auto transmitter = getChildOfTypeAt (bench.client.getRoot().getChildWithName ("RADIO"), "RADIOTX", 0);
    int level = 10;

    for (auto _ : state)
    {
        level = level == 10 ? 90 : 10;
        transmitter.setProperty ("txBatteryLevel", level, nullptr);
    }

    if (bench.pages.front()->gainwiseButton.getText().isEmpty())
        state.SkipWithError ("the wireless input is not linked");
}
BENCHMARK (BM_SourceSetup_TransmitterBatteryReport)->Unit (benchmark::kMicrosecond);

#endif
