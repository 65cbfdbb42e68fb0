// The longest gap between two turns of the message loop while a user's gesture, or an
// arrival, meets a wireless unit. Each benchmark runs twice: argument 0 against a unit that
// answers (the anchor), 1 against one that has gone quiet. A gap is the time the window
// cannot answer; the counter "longestGapMs" is the figure to read.
#include "../tests/emulators/switcher/QuietTcpPeer.h"
#include "../tests/emulators/switcher/UnreachableTcpPeer.h"
#include "../tests/emulators/usbmic/UsbMicEmulator.h"
#include "../tests/emulators/wireless/WirelessUnitEmulator.h"
#include "LoopGapMeter.h"
#include "MessageLoop.h"
#include "core/Session.h"
#include "devices/KnownFirmware.h"
#include "devices/WirelessDevice.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "switcher/ZantorSFTPClient.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/ZantorFirmwareUpdater.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace
{
/** A registry on the virtual backend with wireless units plugged in. */
struct UnitsOnEmulator
{
    UnitsOnEmulator()
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
        devices = std::make_unique<HidDevices> (backend);
        devices->stopTimer();
    }

    emulators::WirelessUnitEmulator& plug (juce::String serial)
    {
        emulators::WirelessUnitDescription d;
        d.productId = 88;
        d.serialNumber = serial;
        units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (backend, d));
        auto& unit = *units.back();
        unit.setParameter (WirelessDevice::batteryParameter, {80});
        unit.setParameter (WirelessDevice::clockParameter, {1, 2, 3, 4});
        unit.setParameter (WirelessDevice::nameParameter, std::vector<uint8_t> (WirelessDevice::nameLength, 0));
        return unit;
    }

    /** A device object on a unit, its first full read done while the unit still answered. */
    std::unique_ptr<WirelessDevice> attach (emulators::WirelessUnitEmulator& unit, bool polling)
    {
        auto device = std::make_unique<WirelessDevice> (*devices);
        device->commsTarget = unit.deviceId();
        device->pollingEnabled = true;
        if (!polling)
            device->pollingEnabled = false;
        return device;
    }

    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> devices;
    std::vector<std::unique_ptr<emulators::WirelessUnitEmulator>> units;
};

void reportGap (benchmark::State& state, double gapMs)
{
    state.counters["longestGapMs"] = gapMs;
    state.SetLabel (state.range (0) == 0 ? "unit answers" : "unit silent");
}

/** Holds once count report-9 requests reached the unit since its log was cleared. */
std::function<bool()> requestsSeen (emulators::WirelessUnitEmulator& unit, size_t count)
{
    return [&unit, count]
    { return unit.parameterRequests().size() >= count; };
}
} // namespace

// A user renames one unit five times while another unit's poll waits for replies that do
// not come (argument 1): the registry-wide exchange lock made the page wait for the other
// unit's reads.
static void BM_LoopGapWriteWhileAnotherUnitIsSilent (benchmark::State& state)
{
    UnitsOnEmulator rig;
    auto& quiet = rig.plug ("WL-Q");
    auto& answering = rig.plug ("WL-A");
    rig.devices->scan();
    auto quietDevice = rig.attach (quiet, true);
    auto device = rig.attach (answering, false);
    quiet.setSilent (state.range (0) != 0);

    double gap = 0;
    for (auto _ : state)
    {
        // The gesture comes while the other unit's poll waits for its reply.
        quiet.clearLog();
        testing_support::runMessageLoopUntil (requestsSeen (quiet, 1), 5000);
        answering.clearLog();
        gap = longestGapDuring ([&]
                                {
                                    for (int i = 0; i < 5; ++i)
                                        device->deviceName = "Name " + juce::String (i); },
                                requestsSeen (answering, 5), 15000);
    }
    reportGap (state, gap);
    quietDevice->pollingEnabled = false;
}
BENCHMARK (BM_LoopGapWriteWhileAnotherUnitIsSilent)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// A user renames a unit that has gone quiet (argument 1): each write waited for its reply.
static void BM_LoopGapWriteToSilentUnit (benchmark::State& state)
{
    UnitsOnEmulator rig;
    auto& unit = rig.plug ("WL-1");
    rig.devices->scan();
    auto device = rig.attach (unit, false);
    unit.setSilent (state.range (0) != 0);

    double gap = 0;
    for (auto _ : state)
    {
        unit.clearLog();
        gap = longestGapDuring ([&]
                                {
                                    for (int i = 0; i < 5; ++i)
                                        device->deviceName = "Name " + juce::String (i); },
                                requestsSeen (unit, 5), 15000);
    }
    reportGap (state, gap);
}
BENCHMARK (BM_LoopGapWriteToSilentUnit)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// A page switches polling on for a freshly attached unit: the first full read (battery,
// clock, name, power toggle).
static void BM_LoopGapFullReadAtAttach (benchmark::State& state)
{
    UnitsOnEmulator rig;
    auto& unit = rig.plug ("WL-1");
    rig.devices->scan();
    unit.setSilent (state.range (0) != 0);

    double gap = 0;
    for (auto _ : state)
    {
        WirelessDevice device (*rig.devices);
        device.commsTarget = unit.deviceId();
        gap = longestGapDuring ([&]
                                { device.pollingEnabled = true; },
                                [&]
                                { return device.isInitialUpdateDone(); },
                                15000);
        device.pollingEnabled = false;
    }
    reportGap (state, gap);
}
BENCHMARK (BM_LoopGapFullReadAtAttach)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// A receiver is plugged in: the session asks whether it waits for a firmware update before
// it gives the unit a slot.
static void BM_LoopGapArrivalFirmwareQuestion (benchmark::State& state)
{
    UnitsOnEmulator rig;
    Property_Base<bool> suspended{false};
    Session session (*rig.devices, suspended, {}, 2000);
    const bool silent = state.range (0) != 0;

    double gap = 0;
    for (auto _ : state)
    {
        auto& unit = rig.plug ("WL-1");
        unit.setSilent (silent);
        const auto id = unit.deviceId();
        gap = longestGapDuring ([&]
                                { rig.devices->scan(); },
                                [&]
                                {
                                    // Settled: the unit has its slot (unanswered questions count as "no").
                                    for (const auto& key : session.getConnectedDeviceKeys())
                                        if (key.id == id)
                                            return true;
                                    return false;
                                },
                                15000);
    }
    reportGap (state, gap);
}
BENCHMARK (BM_LoopGapArrivalFirmwareQuestion)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// A unit comes back from its firmware update and its hold ends: the session asks it again
// whether it still waits for one before it attaches it.
static void BM_LoopGapResumeAfterUpdate (benchmark::State& state)
{
    UnitsOnEmulator rig;
    Property_Base<bool> suspended{false};
    Session session (*rig.devices, suspended, {}, 2000);
    auto& unit = rig.plug ("WL-1");
    rig.devices->scan();
    const auto id = unit.deviceId();
    testing_support::runMessageLoopUntil ([&]
                                          {
                                              for (const auto& key : session.getConnectedDeviceKeys())
                                                  if (key.id == id)
                                                      return true;
                                              return false; },
                                          15000);

    double gap = 0;
    for (auto _ : state)
    {
        session.onUpdateStarted (id);
        unit.setSilent (state.range (0) != 0);
        unit.clearLog();
        gap = longestGapDuring ([&]
                                { session.resumeDeviceId (id); },
                                [&]
                                {
                                    // Settled: the last question (the battery profile) was asked.
                                    for (const auto& c : unit.commands())
                                        if (!c.empty() && c[0] == 0x77)
                                            return true;
                                    return false;
                                },
                                15000);
    }
    reportGap (state, gap);
}
BENCHMARK (BM_LoopGapResumeAfterUpdate)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// A USB microphone is plugged in: its object reads the filter and the direct monitoring.
static void BM_LoopGapMicrophoneArrival (benchmark::State& state)
{
    UnitsOnEmulator rig;
    Property_Base<bool> suspended{false};
    Session session (*rig.devices, suspended, {}, 2000);

    double gap = 0;
    for (auto _ : state)
    {
        emulators::UsbMicEmulator mic (rig.backend, 53, 0x0100, "MIC-1");
        mic.setSilent (state.range (0) != 0);
        gap = longestGapDuring ([&]
                                { rig.devices->scan(); },
                                [&]
                                {
                                    // Settled: the first read went out (the rest wait on its answer).
                                    const auto heard = mic.describedRequests();
                                    return std::find (heard.begin(), heard.end(), "r1") != heard.end();
                                },
                                15000);
    }
    reportGap (state, gap);
}
BENCHMARK (BM_LoopGapMicrophoneArrival)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The switcher is lost while the SFTP thread is inside its handshake (argument 1: a peer that
// takes the connection and never answers; 0: nothing listens, the connect fails at once) and
// the client is switched off, as losing the connection does.
static void BM_LoopGapSftpOffWhileSwitcherIsQuiet (benchmark::State& state)
{
    emulators::QuietTcpPeer peer;
    const auto folder = juce::File::createTempFile ("corvane-bench-sftp");
    folder.createDirectory();
    SftpClientSettings settings;
    settings.port = state.range (0) != 0 ? peer.port() : 1;
    settings.privateKeyFile = folder.getChildFile ("no-key");
    settings.knownHostsFile = folder.getChildFile ("ZantorKnownHosts");
    ManualClock clock{5000};

    double gap = 0;
    for (auto _ : state)
    {
        ZantorSFTPClient client (settings, clock);
        client.host.set ("127.0.0.1");
        client.user.set ("show");
        const auto before = peer.connectionsTaken();
        client.enabled.set (true);
        if (state.range (0) != 0)
            testing_support::runMessageLoopUntil ([&]
                                                  { return peer.connectionsTaken() > before; },
                                                  5000);
        gap = longestGapDuring ([&]
                                { client.enabled.set (false); },
                                [&]
                                { return !client.isThreadRunning(); },
                                30000);
    }
    folder.deleteRecursively();
    state.counters["longestGapMs"] = gap;
    state.SetLabel (state.range (0) == 0 ? "nothing listens" : "switcher silent");
}
BENCHMARK (BM_LoopGapSftpOffWhileSwitcherIsQuiet)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

namespace
{
/** The switcher's port for the OSC rows: argument 0 a peer that takes the connection at
    once, 1 one whose connection requests go unanswered (the connect waits its 3 s). */
struct SwitcherPort
{
    explicit SwitcherPort (const benchmark::State& state)
        : reachable (state.range (0) == 0)
    {
    }

    int port() const { return reachable ? taking.port() : unreachable.port(); }

    /** Waits until the connect is under way: taken by the peer, or (for the unreachable
        one, which shows nothing) a tenth of its time-out gone. */
    void waitForConnectUnderWay (int takenBefore) const
    {
        if (reachable)
            testing_support::runMessageLoopUntil ([&]
                                                  { return taking.connectionsTaken() > takenBefore; },
                                                  5000);
        else
            testing_support::runMessageLoopUntil ([]
                                                  { return false; },
                                                  300);
    }

    void label (benchmark::State& state, double gapMs) const
    {
        state.counters["longestGapMs"] = gapMs;
        state.SetLabel (reachable ? "switcher takes it" : "switcher unreachable");
    }

    const bool reachable;
    emulators::QuietTcpPeer taking;
    emulators::UnreachableTcpPeer unreachable;
};
} // namespace

// The switcher page asks for the OSC connection; the connect itself waited up to its 3 s.
static void BM_LoopGapSwitcherConnect (benchmark::State& state)
{
    SwitcherPort peer (state);
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    hid.stopTimer();
    ZantorConnectionSettings settings;
    settings.remoteControl.port = peer.port();
    settings.meters.port = peer.port();

    double gap = 0;
    for (auto _ : state)
    {
        Zantor zantor (hid, nullptr, settings);
        zantor.ZantorOscRemoteControl::host = "127.0.0.1";
        bool failed = false;
        sigslot::scoped_connection c = zantor.connectionFailed.connect ([&failed] (const juce::String&)
                                                                        { failed = true; });
        gap = longestGapDuring ([&]
                                { zantor.connectRequested(); },
                                [&]
                                { return failed || zantor.ZantorOscRemoteControl::connection.isConnected(); },
                                15000);
    }
    peer.label (state, gap);
}
BENCHMARK (BM_LoopGapSwitcherConnect)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// Metering is switched off while the meters thread is inside its connect.
static void BM_LoopGapMeteringOffWhileConnecting (benchmark::State& state)
{
    SwitcherPort peer (state);
    Osc::TcpConnection::Settings settings;
    settings.port = peer.port();

    double gap = 0;
    for (auto _ : state)
    {
        ZantorOscMetersClient meters (settings);
        meters.host.set ("127.0.0.1");
        const auto before = peer.taking.connectionsTaken();
        meters.meteringEnabled.set (true);
        peer.waitForConnectUnderWay (before);
        gap = longestGapDuring ([&]
                                { meters.meteringEnabled.set (false); },
                                []
                                { return true; },
                                15000);
    }
    peer.label (state, gap);
}
BENCHMARK (BM_LoopGapMeteringOffWhileConnecting)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The switcher settings change (the session hands them to the firmware updater) while the
// updater's worker connects to the switcher selected in the update window.
static void BM_LoopGapUpdaterSettingsWhileConnecting (benchmark::State& state)
{
    SwitcherPort peer (state);
    ManualClock clock;
    ZantorDevices discovery (clock);
    discovery.applyReplies ({{"127.0.0.1", R"(<zantor name="Stage" serial_no="Z1" sw_version="1.0.04.100"/>)", ZantorDevices::wired}});
    ZantorUpdaterOptions options;
    options.connection.remoteControl.port = peer.port();

    double gap = 0;
    for (auto _ : state)
    {
        ZantorFirmwareUpdater updater (discovery, options);
        const auto before = peer.taking.connectionsTaken();
        updater.deviceId.set ((int64_t)ZantorDevices::parseIpv4Address ("127.0.0.1"));
        peer.waitForConnectUnderWay (before);
        gap = longestGapDuring ([&]
                                { updater.setConnectionSettings (options.connection); },
                                []
                                { return true; },
                                15000);
    }
    peer.label (state, gap);
}
BENCHMARK (BM_LoopGapUpdaterSettingsWhileConnecting)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
