/*
 * Exercises a transmitter object that reaches its unit through a receiver, from raw status bytes
 * up to the properties a user sees. Nearly every test builds a Thru, stores a status block or a
 * command reply in the emulated receiver, runs one refresh, and then delivers the queued calls
 * that apply the result. Keeping the read and the delivery apart lets a test slip a write in
 * between and check that the older status is dropped. Battery level serves as the usual witness:
 * it reads 0 until a status has been applied. Time moves only through the manual clock, which the
 * tests of the pause after a failure step by hand.
 */
#include "WirelessModelTestSupport.h"

#include "devices/Pellan2Rx.h"
#include "devices/VarnelRx.h"
#include "devices/WirelessTxThruDevice.h"

#include <gtest/gtest.h>

#include <map>

using wireless_testing::AttachedUnitOf;
using wireless_testing::ModelUnit;
using wireless_testing::sharedCameraTable;
using wireless_testing::writeHeads;
using Fault = emulators::WirelessUnitEmulator::Fault;
using Heads = std::vector<std::vector<int>>;

namespace
{
/** A status block of 34 data bytes: the given type, serial and firmware word, and any
    other bytes by offset. */
std::vector<uint8_t> statusBlock (uint16_t type, uint32_t serial = 1234567, uint16_t firmware = 0x0213,
                                  std::map<size_t, uint8_t> bytes = {})
{
    // The block is 34 zeroed data bytes, so offsets passed in bytes must stay below 34; the
    // indexing below is unchecked.
    std::vector<uint8_t> s (34, 0);
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12 at offsets 0 to 3.
    for (size_t i = 0; i < 4; ++i)
        s[i] = (uint8_t)(serial >> (8 * i));
    s[8] = (uint8_t)firmware;
    s[9] = (uint8_t)(firmware >> 8);
    // The type straddles offsets 23 and 24, low byte first, so 0x0156 gives 0x56 then 0x01. Offset
    // 24 is also the last byte a 25-byte block holds, which is why the type survives in short
    // reports.
    s[23] = (uint8_t)type;
    s[24] = (uint8_t)(type >> 8);
    // Applied last, so an entry here replaces whatever the serial, firmware or type put at the
    // same offset.
    for (auto [offset, value] : bytes)
        s[offset] = value;
    return s;
}

// Holds the clock in a base class of its own. Bases are built in the order they are listed, so
// with this one first in Thru the clock exists before the AttachedUnitOf constructor hands it to
// the device, and it outlives the device on the way down. As a plain member of Thru it would be
// built too late.
struct ClockHolder
{
    ManualClock clock;
};

/** A relayed transmitter on its own, attached to an emulated Varnel receiver (36-byte
    reports), with a clock moved by hand. */
struct Thru : ClockHolder, AttachedUnitOf<WirelessTxThruDevice>
{
    // Index 0 is the receiver's first transmitter and index 1 its second; the index decides which
    // parameter numbers the object uses.
    explicit Thru (int index = 0)
        : AttachedUnitOf (88, 0x0300, index, clock)
    {
        // Keeps the tests in which the command goes unanswered short, as the object waits this
        // long for a reply.
        device->lumeoReplyTimeoutMs = 30;
        // Attaches without polling and empties the log, so tests can compare the complete list of
        // writes with what they caused themselves.
        attachQuietly();
    }

    // Each transmitter has its own status parameter: 11 for index 0, 12 for index 1.
    uint8_t statusId() const { return (uint8_t)(11 + device->transmitterIndex()); }

    /** Stores a status and polls it through; returns the poll's result. */
    bool poll (const std::vector<uint8_t>& status)
    {
        unit->setParameter (statusId(), status);
        // With false the values are not applied here but posted to the bench queue, so properties
        // change only in deliver(). The result is known before that, and true does not mean the
        // values were applied: a status can still be discarded on delivery.
        const bool ok = device->refreshFromDevice (false);
        bench.deliver();
        return ok;
    }
};
} // namespace

//==============================================================================
TEST (RelayedTransmitterStatus, BlocksOf36And27BytesParse)
{
    const auto block = statusBlock (0x0156, 0x12345678, 0x0A53,
                                    {{14, 1}, {15, 2}, {16, 3}, {17, 4}, {18, 254}, {20, 5}, {21, 6}, {22, 77}, {25, 9}, {26, 1}, {27, 11}, {28, 0x05}});
    const auto full = parseRelayedTransmitterStatus (block.data(), 34);
    EXPECT_EQ (full.serialNumber, 0x12345678u);
    EXPECT_EQ (full.firmwareWord, 0x0A53);
    // The high byte is the major number and the two halves of the low byte are the others: 0x0A53
    // gives 10, 5 and 3.
    EXPECT_EQ (firmwareVersionOfStatusWord (full.firmwareWord), (FirmwareVersion{10, 5, 3}));
    EXPECT_EQ (full.muteValue, 1);
    EXPECT_EQ (full.recordOn, 2);
    EXPECT_EQ (full.recordingFormat, 3);
    EXPECT_EQ (full.recordAlways, 4);
    EXPECT_EQ (full.ledsBrightness, 254);
    EXPECT_EQ (full.marker, 5);
    EXPECT_EQ (full.lavGain, 6);
    EXPECT_EQ (full.battery, 77);
    EXPECT_EQ (full.transmitterType, 0x0156);
    EXPECT_EQ (full.gainwiseMode, 9);
    EXPECT_EQ (full.recordButton, 1);
    EXPECT_EQ (full.gainwiseLevel, 11);
    EXPECT_EQ (full.filterAndTimeout, 0x05);

    // 27-byte reports carry 25 data bytes: the four later fields are absent.
    const auto shortBlock = parseRelayedTransmitterStatus (block.data(), 25);
    EXPECT_EQ (shortBlock.transmitterType, 0x0156);
    EXPECT_EQ (shortBlock.battery, 77);
    EXPECT_EQ (shortBlock.gainwiseMode, 0);
    EXPECT_EQ (shortBlock.recordButton, 0);
    EXPECT_EQ (shortBlock.gainwiseLevel, 0);
    EXPECT_EQ (shortBlock.filterAndTimeout, 0);
}

TEST (RelayedTransmitterStatus, AVarnelFamilyStatusAppliesEverything)
{
    Thru t;
    // The serial is above 2147483647, so it would show as negative if it passed through a signed
    // 32-bit value on its way to the text.
    ASSERT_TRUE (t.poll (statusBlock (86, 4000000000u, 0x0312,
                                      {{14, 1}, {15, 1}, {16, 1}, {17, 0}, {18, 254}, {20, 0}, {21, 7}, {22, 55}, {25, 22}, {26, 0}, {27, 20}, {28, 0x05}})));
    const auto& d = *t.device;
    EXPECT_EQ (d.serialText.get(), "4000000000");
    EXPECT_EQ (d.firmwareVersion.get(), (FirmwareVersion{3, 1, 2}));
    EXPECT_EQ (d.transmitterType.get(), 86);
    EXPECT_EQ (d.batteryLevel.get(), 55);
    EXPECT_EQ (d.recordingFormat.get(), 1);
    EXPECT_EQ (d.ledsBrightness.get(), WirelessDevice::ledsMid);
    EXPECT_EQ (d.lavGain.get(), 7);
    EXPECT_EQ (d.gainwiseMode.get(), 22);
    EXPECT_EQ (d.gainwiseLevel.get(), 20);
    EXPECT_EQ (d.recordingMode.get(), WirelessTxDevice::recordingBackup);
    EXPECT_EQ (d.buttonMode.get(), WirelessDevice::buttonNone);
    EXPECT_TRUE (d.lockMute.get());
    EXPECT_EQ (d.highPassFilter.get(), highPass2);
    EXPECT_TRUE (d.timeoutEnabled.get());
    EXPECT_TRUE (t.unit->parameterWrites().empty()); // nothing reported is echoed
}

TEST (RelayedTransmitterStatus, FilterByteCountsOnlyForTheVarnelFamily)
{
    Thru t;
    // The same 0x05 at offset 28 sets both the filter and the time-out for type 86; for type 30 it
    // must leave both at their off values.
    ASSERT_TRUE (t.poll (statusBlock (30, 1, 1, {{28, 0x05}})));
    EXPECT_EQ (t.device->highPassFilter.get(), highPassOff);
    EXPECT_FALSE (t.device->timeoutEnabled.get());
}

TEST (RelayedTransmitterStatus, RecordingAndButtonModesByTransmitterType)
{
    // One status and the two modes it must produce. The bytes at offsets 14, 17, 20 and 26 are not
    // enough alone, because the transmitter type decides which of them count.
    struct Case
    {
        const char* what;
        uint16_t type;
        std::map<size_t, uint8_t> bytes;
        WirelessTxDevice::RecordingModeType recording;
        WirelessDevice::ButtonModeType button;
    };
    // Offset 14 at 0 selects the mute button on types that have one, so the rows about other
    // functions set it to 1 to keep mute out of the result. Type 68 shows the precedence: its
    // button byte at 26 is ignored and the record-always byte at 17 decides.
    const Case cases[] = {
        {"Pellan2 records by button", 30, {{26, 1}, {14, 1}}, WirelessTxDevice::recordingButton, WirelessDevice::buttonRecord},
        {"Varnel cannot record by its button", 86, {{26, 1}, {14, 1}}, WirelessTxDevice::recordingButton, WirelessDevice::buttonNone},
        {"other types ignore the button parameter", 68, {{26, 1}, {17, 1}, {14, 1}}, WirelessTxDevice::recordingAlways, WirelessDevice::buttonNone},
        {"marker", 86, {{20, 1}, {14, 1}}, WirelessTxDevice::recordingOff, WirelessDevice::buttonMarker},
        {"mute", 86, {{14, 0}}, WirelessTxDevice::recordingOff, WirelessDevice::buttonMute},
        {"Dolvar has no mute function", 99, {{14, 0}}, WirelessTxDevice::recordingOff, WirelessDevice::buttonNone},
    };
    for (const auto& c : cases)
    {
        // A new object for each row, so no mode carries over from the row before.
        Thru t;
        ASSERT_TRUE (t.poll (statusBlock (c.type, 1, 1, c.bytes))) << c.what;
        EXPECT_EQ (t.device->recordingMode.get(), c.recording) << c.what;
        EXPECT_EQ (t.device->buttonMode.get(), c.button) << c.what;
    }
}

//==============================================================================
TEST (RelayedTransmitterWrites, SecondTransmitterIsAddressedThroughItsReceiver)
{
    using D = WirelessTxThruDevice;
    struct Case
    {
        const char* what;
        std::function<void (D&)> act;
        std::vector<int> request;
    };
    // Index 1 shifts some parameter numbers: settings go to 14 where index 0 uses 13, and the name
    // to 16 instead of 15. Noise reduction keeps parameter 81 for both and names the transmitter
    // in the second byte, counted from 1, hence 2. The clock row ends in 4 because 0x01020304 is
    // sent lowest byte first.
    const Case cases[] = {
        {"LED brightness", [] (D& d)
         { d.ledsBrightness = WirelessDevice::ledsMid; },
         {14, 26, 254}},
        {"LED brightness read", [] (D& d)
         { d.refreshLedsBrightness(); },
         {14, 1, 26}},
        {"lavalier gain", [] (D& d)
         { d.lavGain = 3; },
         {14, 8, 3}},
        {"lock/mute", [] (D& d)
         { d.lockMute = true; },
         {14, 23, 1}},
        {"noise reduction", [] (D& d)
         { d.noiseReduction = WirelessDevice::NoiseReductionMode (1); },
         {81, 2, 1}},
        {"recording format", [] (D& d)
         { d.recordingFormat = 1; },
         {14, 24, 1}},
        {"Gainwise", [] (D& d)
         { d.gainwiseMode = WirelessDevice::GainwiseMode (5); },
         {23, 0, 5}},
        {"high-pass filter", [] (D& d)
         { d.highPassFilter = highPass1; },
         {44, 0, 1}},
        {"time-out", [] (D& d)
         { d.timeoutEnabled = true; },
         {42, 0, 1}},
        {"recording mode (record always first)", [] (D& d)
         { d.recordingMode = WirelessTxDevice::recordingAlways; },
         {14, 27, 1}},
        {"button marker", [] (D& d)
         { d.buttonMode = WirelessDevice::buttonMarker; },
         {14, 29, 1}},
        {"clock", [] (D& d)
         { d.deviceClock = 0x01020304; },
         {14, 7, 4}},
        {"name", [] (D& d)
         { d.deviceName = "Tx"; },
         {16, 0, 'T'}},
        {"name read", [] (D& d)
         { d.readTransmitterName(); },
         {16, 1, 0}},
        {"applying", [] (D& d)
         { d.applying = true; },
         {14, 30, 1}},
    };
    for (const auto& c : cases)
    {
        Thru t (1);
        c.act (*t.device);
        // Exchanges run inline on this bench, so the requests are already logged when act returns
        // and nothing needs delivering.
        const auto requests = t.unit->parameterRequests();
        ASSERT_FALSE (requests.empty()) << c.what;
        // Only the first request is compared, since one setting may send several; for the
        // recording mode this also pins which goes first.
        EXPECT_EQ (requests.front().head (3), c.request) << c.what;
    }
}

TEST (RelayedTransmitterWrites, AStatusReadBeforeAWriteLandedIsDiscarded)
{
    using D = WirelessTxThruDevice;
    // Each of these settings must invalidate a status already read but not yet applied. Otherwise
    // the old values in that status would overwrite what the user has just chosen.
    const std::pair<const char*, std::function<void (D&)>> writes[] = {
        {"LED", [] (D& d)
         { d.ledsBrightness = WirelessDevice::ledsMid; }},
        {"lavalier gain", [] (D& d)
         { d.lavGain = 9; }},
        {"lock/mute", [] (D& d)
         { d.lockMute = true; }},
        {"Gainwise", [] (D& d)
         { d.gainwiseMode = WirelessDevice::GainwiseMode (7); }},
        {"high-pass filter", [] (D& d)
         { d.highPassFilter = highPass1; }},
        {"time-out", [] (D& d)
         { d.timeoutEnabled = true; }},
        {"recording mode", [] (D& d)
         { d.recordingMode = WirelessTxDevice::recordingAlways; }},
        {"button mode", [] (D& d)
         { d.buttonMode = WirelessDevice::buttonMarker; }},
        {"noise reduction", [] (D& d)
         { d.noiseReduction = WirelessDevice::NoiseReductionMode (2); }},
        {"recording format", [] (D& d)
         { d.recordingFormat = 1; }},
    };
    for (const auto& [what, write] : writes)
    {
        Thru t;
        t.unit->setParameter (t.statusId(), statusBlock (86, 1, 1, {{22, 40}}));
        ASSERT_TRUE (t.device->refreshFromDevice (false)); // read, not yet delivered
        write (*t.device);
        t.bench.deliver();
        EXPECT_EQ (t.device->batteryLevel.get(), 0) << what << ": stale status applied";

        // A different battery value, 41 after 40, proves that this status was applied and not the
        // discarded one late. One write must not block the statuses that follow it.
        ASSERT_TRUE (t.poll (statusBlock (86, 1, 1, {{22, 41}})));
        EXPECT_EQ (t.device->batteryLevel.get(), 41) << what << ": the next status is applied";
    }
}

TEST (RelayedTransmitterWrites, ApplyingStopsThePollAndDiscardsStatuses)
{
    Thru t;
    t.device->setManualPollTimer (true);
    t.device->pollingEnabled = true;
    ASSERT_TRUE (t.device->isPolling());

    t.device->applying = true;
    EXPECT_FALSE (t.device->isPolling());
    t.device->applying = false;
    t.device->applying = true;
    // Two writes for three assignments: switching applying on is sent each time, switching it off
    // sends nothing.
    EXPECT_EQ (writeHeads (*t.unit, 3), (Heads{{13, 30, 1}, {13, 30, 1}}));

    t.unit->clearLog();
    // The poll itself succeeds, as the read went through; the status is dropped because applying
    // is still on, so the battery stays 0.
    ASSERT_TRUE (t.poll (statusBlock (86, 1, 1, {{22, 40}})));
    EXPECT_EQ (t.device->batteryLevel.get(), 0);
}

//==============================================================================
TEST (RelayedTransmitterPoll, AnEmptySlotIsClearedOncePerLoss)
{
    Thru t (1);
    // Type 0 means no transmitter in the slot, which counts as a failed poll. The first such poll
    // sends the clearing write and the second does not repeat it.
    EXPECT_FALSE (t.poll (statusBlock (0)));
    EXPECT_FALSE (t.poll (statusBlock (0)));
    EXPECT_EQ (writeHeads (*t.unit, 3), (Heads{{27, 0, 0}}));

    // Going from connected to not connected counts as a new loss and allows one more clearing
    // write.
    t.device->connected = true;
    t.device->connected = false;
    EXPECT_FALSE (t.poll (statusBlock (0)));
    EXPECT_EQ (writeHeads (*t.unit, 3), (Heads{{27, 0, 0}, {27, 0, 0}}));
}

TEST (RelayedTransmitterPoll, AStatusSoonAfterAFailureIsIgnored)
{
    Thru t;
    // The fault hits one request only, so the later polls read a good status and fail purely
    // because of the time elapsed.
    t.unit->setFault (t.statusId(), Fault::notAccepted, 1);
    EXPECT_FALSE (t.poll (statusBlock (86, 1, 1, {{22, 30}})));

    t.clock.advanceMs (500);
    EXPECT_FALSE (t.poll (statusBlock (86, 1, 1, {{22, 30}})));
    EXPECT_EQ (t.device->batteryLevel.get(), 0);

    // Now 750 ms after the failure but only 250 ms after the ignored poll. Success here shows that
    // the pause runs from the real failure and that an ignored status does not restart it.
    t.clock.advanceMs (250);
    EXPECT_TRUE (t.poll (statusBlock (86, 1, 1, {{22, 30}})));
    EXPECT_EQ (t.device->batteryLevel.get(), 30);
}

TEST (RelayedTransmitterPoll, AnIncompleteStatusSkipsTheNameRead)
{
    Thru t;
    t.unit->setParameter (15, {'A', 'b', 0});
    // Serial number 0 marks the status as incomplete. The name read then reports success without
    // asking the unit anything.
    ASSERT_TRUE (t.poll (statusBlock (86, 0)));
    EXPECT_TRUE (t.device->statusIncomplete.load());
    t.unit->clearLog();
    EXPECT_TRUE (t.device->readTransmitterName());
    EXPECT_TRUE (t.unit->parameterRequests().empty());

    ASSERT_TRUE (t.poll (statusBlock (86, 99)));
    EXPECT_TRUE (t.device->readTransmitterName());
    t.bench.deliver();
    EXPECT_EQ (t.device->deviceName.get(), "Ab");
    // Storing the name that was read must not send it back as a rename.
    EXPECT_TRUE (t.unit->parameterWrites().empty());
}

TEST (RelayedTransmitterPoll, AReceiverPollMarksItsTransmittersConnected)
{
    ModelUnit<VarnelRx> r (88, 0x0300, sharedCameraTable(), false);
    r.store ({0, 1, 4, 5, 6, 7, 21, 24, 25, 32});
    // Only the first slot gets a status (11) and a name (15). One poll of the receiver must fill
    // in that transmitter and leave the second unconnected.
    r.unit->setParameter (11, statusBlock (86, 5, 0x0100, {{22, 64}}));
    r.unit->setParameter (15, {'O', 'n', 'e', 0});
    r.attachQuietly();

    ASSERT_TRUE (r.device->refreshFromDevice (false));
    r.bench.deliver();
    EXPECT_TRUE (r.relayed (0).connected.get());
    EXPECT_FALSE (r.relayed (1).connected.get());
    EXPECT_EQ (r.relayed (0).batteryLevel.get(), 64);
    EXPECT_EQ (r.relayed (0).deviceName.get(), "One");
}

TEST (RelayedTransmitterPoll, AnOldReceiverRelaysShortStatuses)
{
    ModelUnit<Pellan2Rx> r (31, 0x0232, sharedCameraTable());
    r.attachQuietly();
    auto status = statusBlock (30, 5, 0x0100, {{22, 12}, {25, 9}, {27, 9}});
    r.unit->setParameter (11, status);
    auto& t = r.relayed (0);
    // With true the values are applied within the call, so the checks follow without delivering
    // anything.
    ASSERT_TRUE (t.refreshFromDevice (true));
    EXPECT_EQ (t.batteryLevel.get(), 12);
    EXPECT_EQ (t.gainwiseMode.get(), 0); // beyond the 25 data bytes of a 27-byte report
    EXPECT_EQ (r.unit->parameterReads().back().bytes.size(), 27u);
}

//==============================================================================
TEST (RelayedLumeoTransmitter, StatusQuestionAndItsAnswer)
{
    Thru t (1);
    // Version word 0x0000_0231, battery 80, LED mid, noise reduction 2.
    t.unit->setCommandReply (0x55, {0x55, 0x41, 0x31, 0x02, 0, 0, 0, 0, 0, 80, 1, 2});
    ASSERT_TRUE (t.device->refreshLumeoStatus());
    EXPECT_EQ (t.unit->commands().back()[0], 0x55);
    // The command names the transmitter counted from 1, so index 1 sends 2.
    EXPECT_EQ (t.unit->commands().back()[1], 2);
    // Noise reduction is switched off on the receiver for this transmitter.
    EXPECT_EQ (t.unit->parameterRequests().back().head (3), (std::vector<int>{81, 2, 0}));
    // Checked before delivery: the flag is set by the refresh itself, not by the posted call.
    EXPECT_TRUE (t.device->statusIncomplete.load());

    t.bench.deliver();
    const auto& d = *t.device;
    // The reply contains neither this type nor the serial below; the object fills in both for a
    // transmitter that answers this way.
    EXPECT_EQ (d.transmitterType.get(), 105);
    EXPECT_EQ (d.serialText.get(), "FFFFFFFF");
    EXPECT_EQ (d.batteryLevel.get(), 80);
    EXPECT_EQ (d.ledsBrightness.get(), WirelessDevice::ledsMid);
    // The transmitter's own value from the reply, 2, is shown, although 0 was just sent to the
    // receiver for the same setting.
    EXPECT_EQ (d.noiseReduction.get(), 2);
    EXPECT_EQ (d.firmwareVersion.get(), (FirmwareVersion{2, 3, 1}));

    // Its LED setting now goes to the receiver's shared parameter 61.
    t.unit->clearLog();
    t.device->ledsBrightness = WirelessDevice::ledsBright;
    EXPECT_EQ (writeHeads (*t.unit, 4), (Heads{{61, 0, 2, 0}}));
}

TEST (RelayedLumeoTransmitter, NoTransmitterOrNoAnswerFailsThePoll)
{
    Thru t;
    // A well-formed answer whose version bytes are zero means no transmitter is there, and its
    // battery value of 80 must not be applied.
    t.unit->setCommandReply (0x55, {0x55, 0x41, 0, 0, 0, 0, 0, 0, 0, 80});
    EXPECT_FALSE (t.device->refreshLumeoStatus());

    t.unit->silenceCommand (0x55);
    EXPECT_FALSE (t.device->refreshLumeoStatus());
    t.bench.deliver();
    EXPECT_EQ (t.device->batteryLevel.get(), 0);
}

TEST (RelayedLumeoTransmitter, AStatusSoonAfterAFailureIsIgnored)
{
    Thru t;
    t.unit->setCommandReply (0x55, {0x54}); // answers something else: no reply
    EXPECT_FALSE (t.device->refreshLumeoStatus());

    t.unit->setCommandReply (0x55, {0x55, 0x41, 0x31, 0x02, 0, 0, 0, 0, 0, 80});
    t.clock.advanceMs (500);
    EXPECT_FALSE (t.device->refreshLumeoStatus());
    t.bench.deliver();
    EXPECT_EQ (t.device->batteryLevel.get(), 0);

    // The same pause as for ordinary statuses: still ignored at 500 ms, accepted at 750 ms.
    t.clock.advanceMs (250);
    EXPECT_TRUE (t.device->refreshLumeoStatus());
    t.bench.deliver();
    EXPECT_EQ (t.device->batteryLevel.get(), 80);
}

TEST (RelayedLumeoTransmitter, AStatusReadBeforeAWriteLandedIsDiscarded)
{
    using D = WirelessTxThruDevice;
    const std::pair<const char*, std::function<void (D&)>> writes[] = {
        {"LED", [] (D& d)
         { d.ledsBrightness = WirelessDevice::ledsMid; }},
        {"Gainwise", [] (D& d)
         { d.gainwiseMode = WirelessDevice::GainwiseMode (7); }},
        {"noise reduction", [] (D& d)
         { d.noiseReduction = WirelessDevice::NoiseReductionMode (2); }},
    };
    for (const auto& [what, write] : writes)
    {
        Thru t;
        t.unit->setCommandReply (0x55, {0x55, 0x41, 0x31, 0x02, 0, 0, 0, 0, 0, 40});
        // The answer to the command obeys the same rule as a polled status: a setting written
        // before delivery makes it stale, and the next answer is applied normally.
        ASSERT_TRUE (t.device->refreshLumeoStatus()) << what; // read, not yet delivered
        write (*t.device);
        t.bench.deliver();
        EXPECT_EQ (t.device->batteryLevel.get(), 0) << what << ": stale status applied";

        t.unit->setCommandReply (0x55, {0x55, 0x41, 0x31, 0x02, 0, 0, 0, 0, 0, 41});
        ASSERT_TRUE (t.device->refreshLumeoStatus()) << what;
        t.bench.deliver();
        EXPECT_EQ (t.device->batteryLevel.get(), 41) << what << ": the next status is applied";
    }
}
