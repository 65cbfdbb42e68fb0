#include "WirelessTestSupport.h"

#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxDevice.h"
#include "devices/wireless/VolumeSerialProvider.h"

#include <gtest/gtest.h>

using wireless_testing::AttachedUnitOf;
using wireless_testing::readHeads;
using wireless_testing::WirelessBench;
using wireless_testing::writeHeads;
using Fault = emulators::WirelessUnitEmulator::Fault;
using Heads = std::vector<std::vector<int>>;

namespace
{
/** Stands in for the relayed transmitter class: scripted poll answers, a real transmitter
    object behind it. */
struct ScriptedRelay : RelayedTransmitter
{
    explicit ScriptedRelay (HidDevices& devices)
        : tx (devices, 1)
    {
    }
    WirelessTxDevice& transmitter() override { return tx; }
    bool refreshStatus (bool) override
    {
        ++statusPolls;
        return statusAnswers;
    }
    bool readTransmitterName() override
    {
        ++nameReads;
        return nameAnswers;
    }
    bool refreshLumeoStatus() override
    {
        ++lumeoPolls;
        return lumeoAnswers;
    }

    WirelessTxDevice tx;
    bool statusAnswers = true, nameAnswers = true, lumeoAnswers = true;
    int statusPolls = 0, nameReads = 0, lumeoPolls = 0;
};

WirelessRxDevice::TransmitterFactory scriptedRelays()
{
    return [] (HidDevices& devices, int)
    { return std::make_unique<ScriptedRelay> (devices); };
}

struct RelayingReceiver : AttachedUnitOf<WirelessRxDevice>
{
    explicit RelayingReceiver (uint16_t pid = 88, uint16_t release = 0x0300)
        : AttachedUnitOf (pid, release, scriptedRelays())
    {
    }
    ScriptedRelay& relay (size_t i) { return static_cast<ScriptedRelay&> (*device->transmitters[i]); }
};

struct Transmitter : AttachedUnitOf<WirelessTxDevice>
{
    Transmitter()
        : AttachedUnitOf (86)
    {
    }
};
} // namespace

TEST (WirelessReceiver, OutputModeWritesModeThenFlag)
{
    RelayingReceiver r;
    r.attachQuietly();
    r.device->outputMode = 1;
    r.device->outputMode = 0;
    EXPECT_EQ (writeHeads (*r.unit, 3), (Heads{{6, 0, 1}, {20, 0, 0}, {6, 0, 0}, {20, 0, 1}}));
}

TEST (WirelessReceiver, PollReadsItsOwnPartAndCarriesItsTransmitters)
{
    RelayingReceiver r;
    r.attachQuietly();
    r.unit->setParameter (5, {2, 4});
    r.unit->setParameter (6, {1});
    r.relay (1).nameAnswers = false;

    ASSERT_TRUE (r.device->refreshFromDevice (false));
    EXPECT_EQ (readHeads (*r.unit), (Heads{{0, 1, 0}, {1, 1, 0}, {5, 1, 0}, {6, 1, 0}}));
    EXPECT_EQ (r.relay (0).statusPolls, 1);
    EXPECT_EQ (r.relay (1).nameReads, 1);

    r.bench.deliver();
    EXPECT_EQ (r.device->outputMode.get(), 1);
    EXPECT_EQ ((int)r.device->outputGainMode.get(), 2);
    EXPECT_EQ ((int)r.device->presetGain.get(), 4);
    EXPECT_TRUE (r.device->transmitters[0]->connected.get());
    EXPECT_FALSE (r.device->transmitters[1]->connected.get()) << "its name read failed";
    EXPECT_TRUE (r.unit->parameterWrites().empty());
}

TEST (WirelessReceiver, AFailedOutputModeReadDeliversNothing)
{
    RelayingReceiver r;
    r.attachQuietly();
    r.unit->setFault (6, Fault::notAccepted);
    EXPECT_FALSE (r.device->refreshFromDevice (false));
    r.bench.deliver();
    EXPECT_FALSE (r.device->transmitters[0]->connected.get());
}

TEST (WirelessReceiver, APollAfterTheUsersOutputModeDoesNotOverwriteIt)
{
    RelayingReceiver r;
    r.attachQuietly();
    r.unit->setParameter (6, {0});
    ASSERT_TRUE (r.device->refreshFromDevice (false)); // reads 0 ...
    r.device->outputMode = 1;                          // ... the user sets 1 before it lands
    r.bench.deliver();
    EXPECT_EQ (r.device->outputMode.get(), 1);

    r.unit->setParameter (6, {0}); // the unit changed it itself afterwards
    ASSERT_TRUE (r.device->refreshFromDevice (true));
    EXPECT_EQ (r.device->outputMode.get(), 0) << "the following poll applies";
}

TEST (WirelessReceiver, TransmittersOnlyPollsStatusAndNoOutputParameters)
{
    RelayingReceiver r (106);
    r.device->transmittersOnly = true;
    r.attachQuietly();
    r.relay (0).lumeoAnswers = false;
    ASSERT_TRUE (r.device->refreshFromDevice (true));
    EXPECT_TRUE (readHeads (*r.unit).empty()) << "the receiver itself answers nothing here";
    EXPECT_EQ (r.relay (1).lumeoPolls, 1);
    EXPECT_EQ (r.relay (1).statusPolls, 0);
    EXPECT_FALSE (r.device->transmitters[0]->connected.get());
    EXPECT_TRUE (r.device->transmitters[1]->connected.get());
}

TEST (WirelessReceiver, TransmittersFollowTheReceiversTargetAndReportLength)
{
    struct OldReceiver : WirelessRxDevice
    {
        using WirelessRxDevice::WirelessRxDevice;
        bool isFirmwareBelow (uint8_t, uint8_t, uint8_t) override { return true; }
    };
    WirelessBench bench;
    auto unit = bench.plug (31, 0x0232);
    OldReceiver rx (*bench.devices, scriptedRelays());
    bench.prepare (rx);
    rx.commsTarget = unit->deviceId();
    for (auto& t : rx.transmitters)
    {
        EXPECT_EQ (t->transmitter().commsTarget.get(), unit->deviceId());
        EXPECT_EQ (t->transmitter().getReportLength(), 27);
    }
    rx.commsTarget = -1;
    EXPECT_EQ (rx.transmitters[1]->transmitter().commsTarget.get(), -1);
}

TEST (WirelessReceiver, ClockGoesToConnectedTransmittersWithoutBeingSent)
{
    RelayingReceiver r;
    r.unit->setParameter (1, {100, 0, 0, 0});
    r.unit->setParameter (6, {0});
    r.attachQuietly();
    r.relay (1).statusAnswers = false;
    ASSERT_TRUE (r.device->refreshFromDevice (false)); // battery and clock are posted first
    r.bench.deliver();
    EXPECT_EQ (r.device->deviceClock.get(), 100u);
    EXPECT_EQ (r.relay (0).tx.deviceClock.get(), 100u);
    EXPECT_EQ (r.relay (1).tx.deviceClock.get(), 0u);
    EXPECT_TRUE (r.unit->parameterWrites().empty());
}

TEST (WirelessTransmitter, UpdateReadsFormatAndRfidAsReported)
{
    for (uint32_t rfid : {0x12345678u, 0u, 0xFFFF0000u, 0xFFFFFFFFu})
    {
        Transmitter t;
        t.unit->setParameter (6, {1});
        t.unit->setRfid (rfid);
        t.device->storageVolumeSerial = 77;
        t.attach();
        EXPECT_EQ (t.device->recordingFormat.get(), 1);
        EXPECT_EQ (t.device->storageVolumeSerial.get(), rfid);
        EXPECT_TRUE (t.unit->parameterWrites().empty());
        ASSERT_EQ (t.unit->rfidRequests().size(), 1u);
        EXPECT_EQ (t.unit->rfidRequests()[0][1], 1);
    }
}

TEST (WirelessTransmitter, RfidWithoutAcceptanceLeavesTheSerial)
{
    Transmitter t;
    t.unit->setRfidAcceptance (0x4E);
    t.device->storageVolumeSerial = 77;
    t.attach();
    EXPECT_EQ (t.device->storageVolumeSerial.get(), 77u);

    EXPECT_FALSE (writeRfid (t.unit->deviceId(), *t.bench.devices, 5, 150));
    t.unit->setRfidAcceptance (0x41);
    EXPECT_TRUE (writeRfid (t.unit->deviceId(), *t.bench.devices, 0xA1B2C3D4, 150));
    EXPECT_EQ (t.unit->rfid(), 0xA1B2C3D4u);
    const auto last = t.unit->rfidRequests().back();
    EXPECT_EQ ((std::vector<int>{last[0], last[1], last[2], last[3], last[6]}), (std::vector<int>{0, 0, 0, 0xD4, 0xA1}));
}

TEST (WirelessTransmitter, SettingsAreWrittenAndRestartStopsThePoll)
{
    Transmitter t;
    t.attach();
    t.unit->clearLog();
    t.device->recordingFormat = 1;
    t.device->parameter7Setting = true;
    {
        const WirelessDevice::ScopedFlag applying (&t.device->applyingDeviceValues);
        t.device->recordingFormat = 0;
    }
    EXPECT_EQ (writeHeads (*t.unit, 3), (Heads{{6, 0, 1}, {7, 0, 1}}));

    EXPECT_TRUE (t.device->isPolling());
    EXPECT_TRUE (t.device->restartDevice (1));
    EXPECT_FALSE (t.device->isPolling());
    EXPECT_EQ (t.unit->restarts(), 1);
}

TEST (WirelessTransmitter, FindsItsStorageByVolumeSerial)
{
    struct Drives : VolumeSerialProvider
    {
        std::vector<DriveVolume> listDriveVolumes() override { return {{"/media/a", 0x11}, {"/media/tx", 0x1A2B3C4D}}; }
    } drives;

    struct Row
    {
        const char* text;
        const char* root;
    };
    const Row rows[] = {{"1A2B3C4D", "/media/tx"}, {"1a2b3c4d", "/media/tx"}, {"11", "/media/a"}, {"0", ""}, {"", ""}, {"xyz", ""}, {"1A2B3C4D0", ""}, {"-11", ""}};
    for (const auto& row : rows)
        EXPECT_EQ (findDeviceStringById (row.text, drives), juce::String (row.root)) << row.text;

    // The look-up without a provider asks the installed one.
    VolumeSerialProvider::setSystem (&drives);
    EXPECT_EQ (findDeviceStringById ("1A2B3C4D"), "/media/tx");
    VolumeSerialProvider::setSystem (nullptr);
}

TEST (WirelessTransmitter, DetachedUpdateSendsNothing)
{
    Transmitter t;
    t.device->update();
    EXPECT_TRUE (t.unit->parameterRequests().empty());
    EXPECT_TRUE (t.unit->rfidRequests().empty());
}
