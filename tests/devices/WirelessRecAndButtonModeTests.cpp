/*
 * Checks how the recording mode and the button function are turned into unit parameters and back,
 * and how the two influence each other. Assigning a mode writes its parameters one after another
 * in a fixed order; a refresh reads them and decodes the mode again. When the button component is
 * given a pointer to the recording mode, a change on either side can move the other, and the tests
 * pin down both the resulting values and the order of the writes. Several modes share the same
 * parameter values, so what is read back can differ from what was chosen.
 */
#include "WirelessTestSupport.h"

#include "devices/wireless/WirelessButtonMode.h"
#include "devices/wireless/WirelessRecMode.h"

#include <gtest/gtest.h>

using wireless_testing::AttachedUnitOf;
using wireless_testing::WirelessBench;
using wireless_testing::writeHeads;
using Fault = emulators::WirelessUnitEmulator::Fault;
using Heads = std::vector<std::vector<int>>;
using Tx = WirelessTxDevice;
using D = WirelessDevice;

namespace
{
/** A transmitter with the recording and button components of the Pellan2 transmitter
    (recording 5, 13, 15; button 10, 4, variant 1, linked), or another layout. */
struct RecordingUnit : AttachedUnitOf<WirelessDevice>
{
    explicit RecordingUnit (bool writesRecordOn = true, uint8_t index = 0, bool swapped = false,
                            uint8_t a = 5, uint8_t b = 13, uint8_t c = 15)
        : AttachedUnitOf (30)
        , rec (device.get(), &device->applyingDeviceValues, a, b, c, index, swapped)
        , button (device.get(), &device->applyingDeviceValues, 1, &rec.recordingMode, 10, 4, index, swapped)
    {
        rec.readsButtonRecordParameter = true;
        rec.writesRecordOnParameter = writesRecordOn;
        button.recordButtonAllowed = true;
        for (uint8_t p : {a, b, c, uint8_t (10)})
            unit->setParameter (p, {0}, swapped ? 0 : index);
        // Marker 0 with mute 1 decodes as buttonNone, so the button starts without a function; a 0
        // here would read as mute.
        unit->setParameter (4, {1});
        attachQuietly();
    }

    // Must stay declared before button, whose constructor takes the address of rec.recordingMode.
    // Members are built in this order and destroyed in reverse, so the button never outlives the
    // mode it points to.
    WirelessRecMode rec;
    WirelessButtonMode button;
};
} // namespace

TEST (WirelessRecMode, EncodingTable)
{
    struct Row
    {
        Tx::RecordingModeType mode;
        bool writesRecordOn;
        Heads writes; // B, then A when written, then C
    };
    // B is 1 only for always, A is 1 for always and backup, and C is 1 only for button recording.
    // With writesRecordOn false the write of A is left out and the order of the others stays.
    const Row rows[] = {
        {Tx::recordingAlways, true, {{13, 0, 1}, {5, 0, 1}, {15, 0, 0}}},
        {Tx::recordingBackup, true, {{13, 0, 0}, {5, 0, 1}, {15, 0, 0}}},
        {Tx::recordingButton, true, {{13, 0, 0}, {5, 0, 0}, {15, 0, 1}}},
        {Tx::recordingBackup, false, {{13, 0, 0}, {15, 0, 0}}},
        {Tx::recordingAlways, false, {{13, 0, 1}, {15, 0, 0}}},
    };
    for (const auto& row : rows)
    {
        WirelessBench bench;
        auto unit = bench.plug (30);
        WirelessDevice device (*bench.devices);
        bench.prepare (device);
        device.commsTarget = unit->deviceId();
        WirelessRecMode rec (&device, &device.applyingDeviceValues, 5, 13, 15, 0, false);
        rec.writesRecordOnParameter = row.writesRecordOn;
        unit->clearLog();
        rec.recordingMode = row.mode;
        EXPECT_EQ (writeHeads (*unit, 3), row.writes) << row.mode << " " << row.writesRecordOn;
        EXPECT_TRUE (rec.recordingModePending.load());
    }
}

TEST (WirelessRecMode, DecodingTable)
{
    struct Row
    {
        uint8_t a, b, c;
        bool readsC;
        Tx::RecordingModeType expected;
    };
    // When C is read and set it wins, so 1 1 1 is button recording. Otherwise B gives always
    // whatever A holds, and A alone gives backup. With readsC false a set C is ignored, so 0 0 1
    // comes out as off.
    const Row rows[] = {
        {0, 0, 0, true, Tx::recordingOff},
        {1, 1, 0, true, Tx::recordingAlways},
        {1, 0, 0, true, Tx::recordingBackup},
        {0, 0, 1, true, Tx::recordingButton},
        {1, 1, 1, true, Tx::recordingButton},
        {0, 1, 0, true, Tx::recordingAlways},
        {0, 0, 1, false, Tx::recordingOff},
        {1, 0, 1, false, Tx::recordingBackup},
    };
    for (const auto& row : rows)
    {
        WirelessBench bench;
        auto unit = bench.plug (86);
        WirelessDevice device (*bench.devices);
        bench.prepare (device);
        device.commsTarget = unit->deviceId();
        // C is parameter 19 here and 15 in the encoding test: the layout comes entirely from the
        // constructor arguments.
        WirelessRecMode rec (&device, &device.applyingDeviceValues, 5, 13, 19, 0, false);
        rec.readsButtonRecordParameter = row.readsC;
        unit->setParameter (5, {row.a});
        unit->setParameter (13, {row.b});
        unit->setParameter (19, {row.c});
        unit->clearLog();
        ASSERT_TRUE (rec.refreshRecordingMode());
        EXPECT_EQ (rec.recordingMode.get(), row.expected) << (int)row.a << (int)row.b << (int)row.c << row.readsC;
        EXPECT_TRUE (unit->parameterWrites().empty());
        EXPECT_EQ (unit->parameterReads().size(), row.readsC ? 3u : 2u);
        EXPECT_EQ (unit->parameterReads()[0].id(), 13) << "B is read first";
    }
}

TEST (WirelessRecMode, BackupWithoutRecordOnReadsBackAsOffUnlessAWasSet)
{
    for (uint8_t a : {0, 1})
    {
        RecordingUnit u (false);
        u.unit->setParameter (5, {a});
        // Sends B = 0 and C = 0 but not A, so the unit keeps the A it had. Reading back finds 1 0
        // 0, backup, in one round and 0 0 0, off, in the other.
        u.rec.recordingMode = Tx::recordingBackup;
        ASSERT_TRUE (u.rec.refreshRecordingMode());
        EXPECT_EQ (u.rec.recordingMode.get(), a == 1 ? Tx::recordingBackup : Tx::recordingOff);
    }
}

TEST (WirelessRecMode, AFailedWriteStopsTheRest)
{
    RecordingUnit u;
    // The refused write is still logged by the unit, so B appears in the list while A and C were
    // never sent. The second half fails at A instead, by silence, and C is held back.
    u.unit->setFault (13, Fault::notAccepted);
    u.rec.recordingMode = Tx::recordingAlways;
    EXPECT_EQ (writeHeads (*u.unit, 3), (Heads{{13, 0, 1}}));

    RecordingUnit v;
    v.unit->setFault (5, Fault::silent);
    v.rec.recordingMode = Tx::recordingAlways;
    EXPECT_EQ (writeHeads (*v.unit, 3), (Heads{{13, 0, 1}, {5, 0, 1}}));
}

TEST (WirelessRecMode, ForwardedAddressing)
{
    // Relayed transmitter 1: parameters 4, 27, 33 forwarded through 13.
    RecordingUnit u (true, 13, true, 4, 27, 33);
    // With swapped set, the index 13 goes first and the real parameter second: B is {13, 27, 1}
    // where direct addressing would give {27, 13, 1}.
    u.rec.recordingMode = Tx::recordingAlways;
    EXPECT_EQ (writeHeads (*u.unit, 3), (Heads{{13, 27, 1}, {13, 4, 1}, {13, 33, 0}}));
}

TEST (WirelessButtonMode, EncodingTable)
{
    struct Row
    {
        int variant;
        D::ButtonModeType mode;
        Heads writes;
    };
    // The marker is written before the mute, and the mute parameter is inverted: 0 mutes, 1 does
    // not. Variant 0 writes 1 there even for buttonMute, so its mute choice sends the same values
    // as variant 1's none.
    const Row rows[] = {
        {1, D::buttonMarker, {{10, 0, 1}, {4, 0, 1}}},
        {1, D::buttonMute, {{10, 0, 0}, {4, 0, 0}}},
        {1, D::buttonNone, {{10, 0, 0}, {4, 0, 1}}},
        {0, D::buttonMarker, {{10, 0, 1}, {4, 0, 1}}},
        {0, D::buttonMute, {{10, 0, 0}, {4, 0, 1}}},
    };
    for (const auto& row : rows)
    {
        WirelessBench bench;
        auto unit = bench.plug (31);
        WirelessDevice device (*bench.devices);
        bench.prepare (device);
        device.commsTarget = unit->deviceId();
        WirelessButtonMode button (&device, &device.applyingDeviceValues, row.variant, nullptr, 10, 4, 0, false);
        // A new component already holds buttonNone, and assigning the same value would be no
        // change and send nothing. Going through the marker first makes it one; the log is cleared
        // afterwards.
        if (row.mode == D::buttonNone)
            button.buttonMode = D::buttonMarker;
        unit->clearLog();
        button.buttonMode = row.mode;
        EXPECT_EQ (writeHeads (*unit, 3), row.writes) << row.variant << " " << row.mode;
    }
}

TEST (WirelessButtonMode, DecodingTable)
{
    struct Row
    {
        int variant;
        uint8_t marker, mute;
        Tx::RecordingModeType recording;
        bool recordAllowed;
        D::ButtonModeType expected;
    };
    // For variant 1, button recording comes first if the record function is allowed, then the
    // marker, then a mute of 0. Variant 0 looks at the marker alone, so marker 0 and mute 0 give
    // none, not mute.
    const Row rows[] = {
        {1, 0, 1, Tx::recordingOff, true, D::buttonNone},
        {1, 1, 1, Tx::recordingOff, true, D::buttonMarker},
        {1, 0, 0, Tx::recordingOff, true, D::buttonMute},
        {1, 1, 0, Tx::recordingOff, true, D::buttonMarker},
        {1, 1, 0, Tx::recordingButton, true, D::buttonRecord},
        {1, 0, 0, Tx::recordingButton, false, D::buttonMute},
        {0, 1, 0, Tx::recordingButton, true, D::buttonMarker},
        {0, 0, 0, Tx::recordingOff, true, D::buttonNone},
    };
    // One bench serves all rows because decode works on its arguments and sends nothing to the
    // unit.
    WirelessBench bench;
    auto unit = bench.plug (31);
    WirelessDevice device (*bench.devices);
    for (const auto& row : rows)
    {
        WirelessButtonMode button (&device, &device.applyingDeviceValues, row.variant, nullptr, 10, 4, 0, false);
        button.recordButtonAllowed = row.recordAllowed;
        EXPECT_EQ (button.decode (row.marker, row.mute, row.recording), row.expected)
            << row.variant << (int)row.marker << (int)row.mute << row.recording << row.recordAllowed;
    }
}

TEST (WirelessButtonMode, MuteOnAOneParameterUnitReadsBackAsNone)
{
    WirelessBench bench;
    auto unit = bench.plug (31);
    WirelessDevice device (*bench.devices);
    bench.prepare (device);
    device.commsTarget = unit->deviceId();
    WirelessButtonMode button (&device, &device.applyingDeviceValues, 0, nullptr, 10, 4, 0, false);
    unit->setParameter (10, {1});
    unit->clearLog();
    // Clears the marker that was set to 1. The refresh then reads marker 0, which variant 0 can
    // only decode as none, so the user's mute choice does not survive it.
    button.buttonMode = D::buttonMute;
    EXPECT_EQ (writeHeads (*unit, 3), (Heads{{10, 0, 0}, {4, 0, 1}}));
    ASSERT_TRUE (button.refreshButtonMode());
    EXPECT_EQ (button.buttonMode.get(), D::buttonNone);
    EXPECT_EQ (unit->parameterReads().size(), 1u) << "variant 0 reads only the marker";
}

TEST (WirelessButtonMode, MarkerWhileRecordingByButtonTurnsRecordingOff)
{
    RecordingUnit u;
    u.rec.recordingMode = Tx::recordingButton;
    ASSERT_EQ (u.button.buttonMode.get(), D::buttonRecord);
    u.unit->clearLog();

    u.button.buttonMode = D::buttonMarker;
    EXPECT_EQ (u.rec.recordingMode.get(), Tx::recordingOff);
    const auto writes = writeHeads (*u.unit, 3);
    // Guards the indexing below and leaves room for further writes, whose content is not checked.
    ASSERT_GE (writes.size(), 5u);
    EXPECT_EQ ((Heads{writes[0], writes[1]}), (Heads{{10, 0, 1}, {4, 0, 1}})) << "the button first";
    EXPECT_EQ ((Heads{writes[2], writes[3], writes[4]}), (Heads{{13, 0, 0}, {5, 0, 0}, {15, 0, 0}})) << "then the recording mode";
    EXPECT_EQ (u.button.buttonMode.get(), D::buttonMarker);
}

TEST (WirelessButtonMode, ChoosingButtonRecordingMakesTheButtonRecord)
{
    RecordingUnit u;
    u.unit->setParameter (10, {1}); // the button places markers
    u.button.refreshButtonMode();
    ASSERT_EQ (u.button.buttonMode.get(), D::buttonMarker);
    u.unit->clearLog();

    // The three recording writes come first, then the link moves the button to record and writes
    // marker 0 and mute 1. Those values stay in the unit, which is why leaving button recording
    // later gives buttonNone and not the earlier marker.
    u.rec.recordingMode = Tx::recordingButton;
    EXPECT_EQ (u.button.buttonMode.get(), D::buttonRecord);
    const auto writes = writeHeads (*u.unit, 3);
    ASSERT_EQ (writes.size(), 5u);
    EXPECT_EQ ((Heads{writes[3], writes[4]}), (Heads{{10, 0, 0}, {4, 0, 1}})) << "marker off, mute off";

    // Leaving "Button" recording turns the button back into what its parameters say.
    u.rec.recordingMode = Tx::recordingAlways;
    EXPECT_EQ (u.button.buttonMode.get(), D::buttonNone);
}

TEST (WirelessButtonMode, RecordChoiceSetsTheLinkedRecordingMode)
{
    RecordingUnit u;
    u.button.buttonMode = D::buttonRecord;
    EXPECT_EQ (u.rec.recordingMode.get(), Tx::recordingButton);
    EXPECT_EQ (u.unit->parameter (15)[0], 1);

    RecordingUnit v;
    // Without the permission the choice must not reach the linked recording mode, which stays off.
    v.button.recordButtonAllowed = false;
    v.button.buttonMode = D::buttonRecord;
    EXPECT_EQ (v.rec.recordingMode.get(), Tx::recordingOff) << "the record function does not exist there";
}

TEST (WirelessButtonMode, ValuesFromTheUnitAreNotWrittenBack)
{
    RecordingUnit u;
    u.unit->setParameter (10, {1});
    ASSERT_TRUE (u.button.refreshButtonMode());
    // B alone is set, so the mode decodes as always although A is 0. Writing that back would set A
    // to 1 in the unit, which the empty write log rules out.
    u.unit->setParameter (13, {1});
    ASSERT_TRUE (u.rec.refreshRecordingMode());
    EXPECT_EQ (u.rec.recordingMode.get(), Tx::recordingAlways);
    EXPECT_TRUE (u.unit->parameterWrites().empty());
}
