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
#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "core/wireless/Pellan2BackUp.h"
#include "core/wireless/Pellan2FactoryResetter.h"
#include "devices/CameraGainTable.h"
#include "devices/KnownFirmware.h"
#include "devices/Pellan2Tx.h"
#include "devices/VarnelRx.h"
#include "devices/WirelessDevice.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "switcher/ZantorSFTPClient.h"
#include "sync/RetiredThreads.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/switcher/panels/preview/RTSPComponent.h"
#include "ui/update/FirmwareUpdateRows.h"
#include "ui/update/FirmwareUpdateWindow.h"
#include "ui/wireless/WirelessDiagnosticsPanels.h"
#include "ui/wireless/WirelessDiagnosticsWindow.h"
#include "update/FirmwareDataOTA.h"
#include "update/GenericFirmwareUpdater.h"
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

// The rows below meet a unit that never answers. Argument 0 runs what the message thread
// did itself before (the same calls, with the same time-outs), argument 1 the gesture as
// it is now, its questions asked off the message thread.
namespace
{
void reportPathGap (benchmark::State& state, double gapMs)
{
    state.counters["longestGapMs"] = gapMs;
    state.SetLabel (state.range (0) == 0 ? "before: asked on the message thread" : "after: asked off it");
}

/** A silent unit that must say itself whether it waits for a firmware update. */
emulators::WirelessUnitEmulator& plugSilentAskedUnit (UnitsOnEmulator& rig, const juce::String& serial)
{
    auto& unit = rig.plug (serial);
    unit.setIntegrityAnswers (false, false);
    unit.setSilent (true);
    return unit;
}

/** The firmware window over a session that takes no arriving device in (as while the
    window or the diagnostics are up), so that only the window asks the units. */
struct FirmwareWindowOnEmulator
{
    explicit FirmwareWindowOnEmulator (bool open)
    {
        session.devicesPaused = true;
        window.isOpen.set (open); // the content builds its rows; no desktop window is needed
    }

    ~FirmwareWindowOnEmulator() { window.isOpen.set (false); }

    UnitsOnEmulator rig;
    Property_Base<bool> suspended{false};
    FirmwareDataOTA catalogue{false, "{}", {}, {}, false, false};
    GenericFirmwareUpdater updater{*rig.devices, catalogue};
    Session session{*rig.devices, updater, suspended, 2000};
    juce::TimeSliceThread jobThread{"Corvane Background"};
    Pellan2BackUp backUp{*rig.devices, jobThread};
    Pellan2FactoryResetter resetter{*rig.devices, jobThread};
    FirmwareUpdateWindow window{session, *rig.devices, updater, backUp, resetter, catalogue};
};
} // namespace

// A receiver is plugged in while the firmware window is open: its new row asks the unit
// whether it waits for an update (before: in the refresh, 500 ms a question) and, after its
// check delay, for its battery (before: in a timer turn, up to 2 s).
static void BM_LoopGapFirmwareWindowNewRow (benchmark::State& state)
{
    const bool before = state.range (0) == 0;
    double gap = 0;
    for (auto _ : state)
    {
        FirmwareWindowOnEmulator w (!before);
        auto& hid = *w.rig.devices;
        const auto id = plugSilentAskedUnit (w.rig, "WL-1").deviceId();
        bool batteryAsked = false;
        gap = longestGapDuring ([&]
                                {
                                    hid.scan();
                                    if (!before)
                                        return;
                                    checkDeviceNeedsFirmwareUpdate (id, hid, 500);
                                    juce::MessageManager::callAsync ([&]
                                                                     {
                                                                         bool low = false;
                                                                         queryWirelessDeviceStatus (hid, id, low);
                                                                         batteryAsked = true; }); },
                                [&]
                                {
                                    if (before)
                                        return batteryAsked;
                                    // Settled: the row has its battery, and the unit its answer.
                                    for (const auto& row : w.window.getContent().getRows())
                                        if (row->deviceKey.id == id)
                                            return row->getBatteryCheckState() == 2 && !w.session.isAskingArrivedUnits();
                                    return false;
                                },
                                20000);
    }
    reportPathGap (state, gap);
}
BENCHMARK (BM_LoopGapFirmwareWindowNewRow)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The diagnostics wait panel shows the one receiver plugged in and asks whether it waits for
// an update (before: 2 s a question).
static void BM_LoopGapDiagnosticsWaitPanel (benchmark::State& state)
{
    using Wizard = WirelessDiagnosticsComponent;
    const bool before = state.range (0) == 0;
    double gap = 0;
    for (auto _ : state)
    {
        UnitsOnEmulator rig;
        Property_Base<bool> suspended{false};
        Session session (*rig.devices, suspended, {}, 2000);
        session.devicesPaused = true;
        sigslot::signal<> firmwareRequest, exitRequest;
        Property_Base<Wizard::ModeType> step{Wizard::waitForDevice};
        Wizard::WaitForDevicePanel panel (*rig.devices, session, firmwareRequest, step, exitRequest);
        panel.active = !before;
        const auto id = plugSilentAskedUnit (rig, "WL-1").deviceId();
        bool asked = false;
        gap = longestGapDuring ([&]
                                {
                                    rig.devices->scan();
                                    if (before)
                                        checkDeviceNeedsFirmwareUpdate (id, *rig.devices);
                                    asked = before; },
                                [&]
                                { return asked || panel.beginButton.isVisible() || panel.updateNowButton.isVisible(); },
                                20000);
        panel.active = false;
    }
    reportPathGap (state, gap);
}
BENCHMARK (BM_LoopGapDiagnosticsWaitPanel)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

namespace
{
/** Every parameter a model's full read asks for answers, so the attach settles. */
void answerEveryParameter (emulators::WirelessUnitEmulator& unit)
{
    for (uint8_t id = 4; id < 64; ++id)
        unit.setParameter (id, {0});
    unit.setParameter (VarnelRx::timecodeRecordParameter, {0, 0, 0, 0, 0});
}

/** Waits, bounded, until the object has nothing queued and nothing on its way back. */
void settleUnitObject (WirelessDevice& device)
{
    for (int round = 0; round < 10; ++round)
    {
        testing_support::runMessageLoopUntil ([&]
                                              { return !device.hasQueuedRequests(); },
                                              20000);
        testing_support::deliverPostedMessages();
        if (!device.hasQueuedRequests())
            return;
    }
}

/** Holds once the unit heard a read of the parameter since its log was cleared. */
bool readSeen (const emulators::WirelessUnitEmulator& unit, uint8_t id)
{
    for (const auto& r : unit.parameterReads())
        if (r.id() == id)
            return true;
    return false;
}

/** Attaches a model object to the unit while it answers, then silences the unit. */
template <typename Model>
void attachThenSilence (Model& device, emulators::WirelessUnitEmulator& unit)
{
    device.setManualPollTimer (true);
    device.commsTarget = unit.deviceId();
    device.pollingEnabled = true;
    settleUnitObject (device);
    unit.setSilent (true);
    unit.clearLog();
}
} // namespace

// A user switches the timecode of a Varnel receiver on: its outputs are read first (before:
// the read waited 2 s on the message thread).
static void BM_LoopGapVarnelTimecodeSwitch (benchmark::State& state)
{
    UnitsOnEmulator rig;
    auto& unit = rig.plug ("WL-1");
    answerEveryParameter (unit);
    rig.devices->scan();
    const auto cameraTable = loadCameraGainTable();
    VarnelRx device (*rig.devices, cameraTable, false);
    attachThenSilence (device, unit);

    double gap = 0;
    for (auto _ : state)
    {
        gap = longestGapDuring ([&]
                                {
                                    if (state.range (0) == 0)
                                    {
                                        uint8_t outputs = 0;
                                        device.readParameter (VarnelRx::timecodeOutputsParameter, &outputs, 1);
                                    }
                                    else
                                        device.timecodeEnabled = true; },
                                [&]
                                { return readSeen (unit, VarnelRx::timecodeOutputsParameter) && !device.hasQueuedRequests(); },
                                20000);
        settleUnitObject (device);
    }
    reportPathGap (state, gap);
}
BENCHMARK (BM_LoopGapVarnelTimecodeSwitch)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// A user chooses "Button" recording on a Pellan2 transmitter: the button's parameters are
// read to write its new function back (before: the read waited 2 s on the message thread).
static void BM_LoopGapButtonRecordingChoice (benchmark::State& state)
{
    UnitsOnEmulator rig;
    emulators::WirelessUnitDescription d;
    d.productId = 30;
    d.serialNumber = "TX-1";
    rig.units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (rig.backend, d));
    auto& unit = *rig.units.back();
    unit.setParameter (WirelessDevice::batteryParameter, {80});
    unit.setParameter (WirelessDevice::clockParameter, {1, 2, 3, 4});
    unit.setParameter (WirelessDevice::nameParameter, std::vector<uint8_t> (WirelessDevice::nameLength, 0));
    answerEveryParameter (unit);
    rig.devices->scan();
    Pellan2Tx device (*rig.devices);
    attachThenSilence (device, unit);

    double gap = 0;
    for (auto _ : state)
    {
        gap = longestGapDuring ([&]
                                {
                                    if (state.range (0) == 0)
                                        device.refreshButtonMode();
                                    else
                                        device.recordingMode = WirelessTxDevice::recordingButton; },
                                [&]
                                { return readSeen (unit, 10) && !device.hasQueuedRequests(); },
                                20000);
        settleUnitObject (device);
    }
    reportPathGap (state, gap);
}
BENCHMARK (BM_LoopGapButtonRecordingChoice)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

namespace
{
/** The scene builder's preview of a switcher that takes the stream's connection and never
    answers: the run waits inside FFmpeg's read (the clock stands still, so no time limit
    ends it) until it is asked to end. */
struct PreviewOnSilentSwitcher
{
    PreviewOnSilentSwitcher()
    {
        session.getZantorDevices().applyReplies ({{"127.0.0.1", R"(<zantor name="Stage" serial_no="Z1" sw_version="1.0.04.100"/>)", ZantorDevices::wired}});
        deviceKey = {(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.1"), DeviceClass::zantor};
    }

    // Retired runs read this rig's clock until they end.
    ~PreviewOnSilentSwitcher() { RetiredThreads::shared().waitUntilEmpty (5000); }

    /** Opens a preview and waits until the switcher has taken its connection. */
    std::unique_ptr<RTSPComponent> openHeld()
    {
        const auto before = quiet.connectionsTaken();
        auto preview = std::make_unique<RTSPComponent> (session, deviceKey, PreviewStreamSettings{quiet.port(), "zpreview", "quenched"}, clock);
        preview->active = true;
        testing_support::runMessageLoopUntil ([&]
                                              { return quiet.connectionsTaken() > before; },
                                              5000);
        return preview;
    }

    UnitsOnEmulator rig;
    Property_Base<bool> suspended{false};
    Session session{*rig.devices, suspended, {}, 2000};
    emulators::QuietTcpPeer quiet;
    ManualClock clock{1000.0};
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};
};
} // namespace

// The scene builder closes (its preview goes) while the stream waits for a switcher that
// never answers; five closes, the longest gap. Before, the close asked the run to end and
// waited for it (the run sees the request at FFmpeg's next 100 ms poll); after, the stream
// is let go and freed once its run has ended, and the measure lasts until then.
static void BM_LoopGapPreviewCloseOnSilentSwitcher (benchmark::State& state)
{
    const bool before = state.range (0) == 0;
    PreviewOnSilentSwitcher rig;
    double gap = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 5; ++i)
        {
            auto preview = rig.openHeld();
            gap = std::max (gap, longestGapDuring ([&]
                                                   {
                                                       if (before)
                                                       {
                                                           auto& stream = preview->getStream();
                                                           stream.signalThreadShouldExit();
                                                           stream.waitForThreadToExit (-1);
                                                       }
                                                       preview.reset(); },
                                                   []
                                                   { return RetiredThreads::shared().heldCount() == 0; },
                                                   10000));
        }
    }
    state.counters["longestGapMs"] = gap;
    state.SetLabel (before ? "before: the close waits for the run" : "after: the run is let go");
}
BENCHMARK (BM_LoopGapPreviewCloseOnSilentSwitcher)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The waits that remain, measured: argument 0 a unit that answers, 1 one that has gone
// quiet. Each is bounded by the exchanges' own time-outs.
namespace
{
void reportUnitGap (benchmark::State& state, double gapMs)
{
    state.counters["longestGapMs"] = gapMs;
    state.SetLabel (state.range (0) == 0 ? "unit answers" : "unit silent");
}
} // namespace

// A wireless unit's object goes (the unit is ignored in the settings, or held for an
// update) right after the user renamed it five times: the writes still queued reach the
// unit after the object has gone.
static void BM_LoopGapUnitObjectGoesWithWritesQueued (benchmark::State& state)
{
    UnitsOnEmulator rig;
    auto& unit = rig.plug ("WL-1");
    rig.devices->scan();
    double gap = 0;
    for (auto _ : state)
    {
        auto device = rig.attach (unit, false);
        settleUnitObject (*device);
        unit.setSilent (state.range (0) != 0);
        for (int i = 0; i < 5; ++i)
            device->deviceName = "Name " + juce::String (i);
        gap = longestGapDuring ([&]
                                { device.reset(); },
                                []
                                { return true; },
                                20000);
        unit.setSilent (false);
    }
    reportUnitGap (state, gap);
}
BENCHMARK (BM_LoopGapUnitObjectGoesWithWritesQueued)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The same with the unit's poll on, its tick's read out when the object goes (argument 1:
// the unit has gone quiet, and the read waits for its reply).
static void BM_LoopGapUnitObjectGoesWhileItsPollWaits (benchmark::State& state)
{
    UnitsOnEmulator rig;
    auto& unit = rig.plug ("WL-1");
    rig.devices->scan();
    double gap = 0;
    for (auto _ : state)
    {
        auto device = rig.attach (unit, true);
        settleUnitObject (*device);
        unit.setSilent (state.range (0) != 0);
        unit.clearLog();
        testing_support::runMessageLoopUntil (requestsSeen (unit, 1), 5000);
        for (int i = 0; i < 5; ++i)
            device->deviceName = "Name " + juce::String (i);
        gap = longestGapDuring ([&]
                                { device.reset(); },
                                []
                                { return true; },
                                20000);
        // The writes left, wherever they run, are done before the unit answers again.
        RetiredThreads::shared().waitUntilEmpty (20000);
        unit.setSilent (false);
    }
    reportUnitGap (state, gap);
}
BENCHMARK (BM_LoopGapUnitObjectGoesWhileItsPollWaits)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The firmware window goes (only at exit: the main component keeps it for the app's life)
// while its battery question to a new receiver's row is out.
static void BM_LoopGapFirmwareWindowGoesWhileAsking (benchmark::State& state)
{
    double gap = 0;
    for (auto _ : state)
    {
        auto w = std::make_unique<FirmwareWindowOnEmulator> (true);
        auto& unit = w->rig.plug ("WL-1");
        unit.setIntegrityAnswers (false, false);
        unit.setSilent (state.range (0) != 0);
        w->rig.devices->scan();
        // The row asks its battery after its check delay: wait until that question is out
        // (or, from a unit that answers, already answered).
        testing_support::runMessageLoopUntil ([&]
                                              {
                                                  for (const auto& row : w->window.getContent().getRows())
                                                      if (row->deviceKey.id == unit.deviceId())
                                                          return w->window.getContent().isAskingUnits() || row->getBatteryCheckState() == 2;
                                                  return false; },
                                              20000);
        gap = longestGapDuring ([&]
                                { w.reset(); },
                                []
                                { return true; },
                                20000);
    }
    reportUnitGap (state, gap);
}
BENCHMARK (BM_LoopGapFirmwareWindowGoesWhileAsking)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);

// The session goes (only at exit) while its arrival question to a receiver just plugged in
// is out.
static void BM_LoopGapSessionGoesWhileAskingAnArrival (benchmark::State& state)
{
    double gap = 0;
    for (auto _ : state)
    {
        UnitsOnEmulator rig;
        Property_Base<bool> suspended{false};
        auto session = std::make_unique<Session> (*rig.devices, suspended, Session::AvailableFirmware{}, 2000);
        auto& unit = rig.plug ("WL-1");
        unit.setIntegrityAnswers (false, false);
        unit.setSilent (state.range (0) != 0);
        rig.devices->scan();
        testing_support::runMessageLoopUntil ([&]
                                              { return session->isAskingArrivedUnits(); },
                                              5000);
        gap = longestGapDuring ([&]
                                { session.reset(); },
                                []
                                { return true; },
                                20000);
    }
    reportUnitGap (state, gap);
}
BENCHMARK (BM_LoopGapSessionGoesWhileAskingAnArrival)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
