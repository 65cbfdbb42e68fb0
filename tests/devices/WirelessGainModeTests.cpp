/*
 * Checks how changes to a receiver's gain mode and values become writes of parameter 5, and how
 * reports of that parameter come back into the properties. A test assigns properties on an
 * attached device and compares the heads of the writes that the emulated unit logged, so the log
 * is cleared once the starting state is set. Writes are checked straight after the assignment,
 * whereas a polled report takes effect only when the bench delivers it. That gap lets a user's
 * change overtake a report already read.
 */
#include "WirelessTestSupport.h"

#include "devices/WirelessRxDevice.h"

#include <gtest/gtest.h>

using wireless_testing::AttachedUnitOf;
using wireless_testing::writeHeads;
using Heads = std::vector<std::vector<int>>;
using D = WirelessDevice;

namespace
{
struct Receiver : AttachedUnitOf<WirelessRxDevice>
{
    Receiver()
        : AttachedUnitOf (88)
    {
        attachQuietly();
    }
    // Each expected head reads {5, 0, mode, value}, so {5, 0, 1, 10} is manual mode with fine gain
    // 10.
    Heads gainWrites() { return writeHeads (*unit, 4); }
};
} // namespace

TEST (WirelessGainMode, CoarseAndFineMaps)
{
    // Fine 0 to 2 gives coarse 0, 3 to 6 gives 1 and 7 to 10 gives 2; values outside 0 to 10 fall
    // back to 0.
    const int coarseOfFine[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0};
    for (int fine = 0; fine <= 12; ++fine)
        EXPECT_EQ ((int)WirelessGainMode::coarseFromFine (fine), coarseOfFine[fine]) << fine;
    EXPECT_EQ ((int)WirelessGainMode::coarseFromFine (-1), 0);

    // Each coarse step maps to the top of its fine band, so coarse to fine and back is stable,
    // while a fine value can move: 8 becomes coarse 2, which returns as 10.
    const int fineOfCoarse[] = {2, 6, 10, 0, 0};
    for (int coarse = 0; coarse <= 4; ++coarse)
        EXPECT_EQ ((int)WirelessGainMode::fineFromCoarse (coarse), fineOfCoarse[coarse]) << coarse;
}

TEST (WirelessGainMode, SwitchingBetweenCoarseAndFineMapsTheValue)
{
    Receiver r;
    auto& d = *r.device;
    d.outputGainMode = D::outputGainManual;
    d.fineGain = D::OutputFineGain (8);
    r.unit->clearLog();

    d.outputGainMode = D::outputGainCoarse;
    EXPECT_EQ ((int)d.coarseGain.get(), 2);
    d.outputGainMode = D::outputGainManual;
    EXPECT_EQ ((int)d.fineGain.get(), 10);
    EXPECT_EQ (r.gainWrites(), (Heads{{5, 0, 0, 2}, {5, 0, 1, 10}}));
}

TEST (WirelessGainMode, ModeChangesWriteTheNewModeWithItsValueOnce)
{
    // With mapping on, the mode being entered decides the conversion: entering manual from mode 9
    // still turns coarse 1 into fine 6, and with mapping off the stored 4 is sent. Both coarse
    // rows expect 1 because fine 4 also maps to coarse 1.
    struct Row
    {
        D::OutputGainMode mode;
        bool map;
        std::vector<int> write;
    };
    // Stored values: coarse 1, fine 4, preset 7, levels 5.
    const Row rows[] = {
        {D::outputGainCoarse, true, {5, 0, 0, 1}},
        {D::outputGainManual, true, {5, 0, 1, 6}},
        {D::outputGainCoarse, false, {5, 0, 0, 1}},
        {D::outputGainManual, false, {5, 0, 1, 4}},
        {D::outputGainPreset, true, {5, 0, 2, 7}},
        {D::outputGainHeadphone, true, {5, 0, 3, 5}},
        {D::outputGainHeadset, true, {5, 0, 4, 5}},
    };
    for (const auto& row : rows)
    {
        Receiver r;
        auto& d = *r.device;
        d.outputGainMode = D::OutputGainMode (9); // a mode that writes nothing
        // Mapping stays off until the values are stored, so coarse 1 and fine 4 are held
        // independently of each other.
        d.mapCoarseAndFine = false;
        d.coarseGain = D::CoarseGain (1);
        d.fineGain = D::OutputFineGain (4);
        d.presetGain = D::OutputPresetGain (7);
        // Also supplies the headset row's 5, since the two levels follow each other.
        d.headphoneLevel = 5;
        d.mapCoarseAndFine = row.map;
        r.unit->clearLog();

        d.outputGainMode = row.mode;
        EXPECT_EQ (r.gainWrites(), Heads{row.write}) << row.mode << " map " << row.map;
    }
}

TEST (WirelessGainMode, OnlyTheCurrentModesValueIsWritten)
{
    Receiver r;
    auto& d = *r.device;
    d.outputGainMode = D::outputGainPreset;
    r.unit->clearLog();

    d.fineGain = D::OutputFineGain (3);
    d.coarseGain = D::CoarseGain (2);
    d.headphoneLevel = 8;
    EXPECT_TRUE (r.gainWrites().empty());
    d.presetGain = D::OutputPresetGain (4);
    EXPECT_EQ (r.gainWrites(), (Heads{{5, 0, 2, 4}}));
}

TEST (WirelessGainMode, HeadphoneAndHeadsetLevelsFollowEachOtherWithOneWrite)
{
    Receiver r;
    auto& d = *r.device;
    d.outputGainMode = D::outputGainHeadset;
    r.unit->clearLog();

    // The headset level changes as a consequence here, and that must not cause a second write.
    d.headphoneLevel = 6;
    EXPECT_EQ (d.headsetLevel.get(), 6);
    d.headsetLevel = 2;
    EXPECT_EQ (d.headphoneLevel.get(), 2);
    EXPECT_EQ (r.gainWrites(), (Heads{{5, 0, 4, 6}, {5, 0, 4, 2}}));
}

TEST (WirelessGainMode, ReportsAreAppliedWithoutEcho)
{
    struct Row
    {
        uint8_t mode, value;
    };
    // Fine 7 must survive the switch to manual, where mapping from coarse 0 would give 2.
    for (const auto& row : {Row{0, 2}, Row{1, 7}, Row{2, 9}, Row{3, 4}, Row{4, 3}})
    {
        Receiver r;
        auto& d = *r.device;
        d.applyOutputGain (row.mode, row.value);
        EXPECT_EQ ((int)d.outputGainMode.get(), row.mode);
        switch (row.mode)
        {
        case 0:
            EXPECT_EQ ((int)d.coarseGain.get(), row.value);
            break;
        case 1:
            EXPECT_EQ ((int)d.fineGain.get(), row.value);
            break;
        case 2:
            EXPECT_EQ ((int)d.presetGain.get(), row.value);
            break;
        default:
            EXPECT_EQ (d.headphoneLevel.get(), row.value);
            EXPECT_EQ (d.headsetLevel.get(), row.value);
        }
        EXPECT_TRUE (r.unit->parameterWrites().empty()) << (int)row.mode;
    }
}

TEST (WirelessGainMode, TheReportAfterAWriteIsDroppedAndTheNextApplied)
{
    Receiver r;
    auto& d = *r.device;
    r.unit->setParameter (5, {1, 3});
    r.unit->setParameter (6, {0});

    // The poll reads {1, 3} and posts it; the user sets fine gain meanwhile.
    ASSERT_TRUE (d.refreshOutputGain());
    // This writes {1, 2} after the unit was read, so applying the waiting report would put fine
    // gain back to 3.
    d.outputGainMode = D::outputGainManual;
    r.bench.deliver();
    EXPECT_EQ ((int)d.fineGain.get(), 2) << "the stale report is dropped (fine 2 comes from coarse 0)";

    // Only the report overtaken by the write is discarded; this read is applied and agrees with
    // the property.
    ASSERT_TRUE (d.refreshOutputGain());
    r.bench.deliver();
    EXPECT_EQ ((int)d.fineGain.get(), 2) << "the unit now holds what was written";
    EXPECT_EQ (r.unit->parameter (5)[0], 1);
    EXPECT_EQ (r.unit->parameter (5)[1], 2);
}

TEST (WirelessGainMode, NotWritableNeverWritesButStillApplies)
{
    Receiver r;
    auto& d = *r.device;
    d.outputGainWritable = false;
    d.outputGainMode = D::outputGainPreset;
    d.presetGain = D::OutputPresetGain (3);
    d.headphoneLevel = 4;
    // A direct call is refused too and reports it by returning false, while the report applied
    // below still changes the property.
    EXPECT_FALSE (d.writeOutputGain (1, 1));
    EXPECT_TRUE (r.unit->parameterWrites().empty());
    d.applyOutputGain (0, 2);
    EXPECT_EQ ((int)d.coarseGain.get(), 2);
}

TEST (WirelessGainMode, AFailedWriteKeepsTheUsersValueUntilThePollAfterNext)
{
    Receiver r;
    auto& d = *r.device;
    r.unit->setParameter (5, {0, 1});
    r.unit->setFault (5, emulators::WirelessUnitEmulator::Fault::notAccepted, 1);
    d.coarseGain = D::CoarseGain (2);
    // The pending flag stays set after the refused write, and the next report, still carrying 1,
    // does not replace the user's 2.
    EXPECT_TRUE (d.outputGainPending.load());

    ASSERT_TRUE (d.refreshOutputGain());
    r.bench.deliver();
    EXPECT_EQ ((int)d.coarseGain.get(), 2);
    // The second report is applied, so the property returns to the 1 that the unit kept
    // throughout.
    ASSERT_TRUE (d.refreshOutputGain());
    r.bench.deliver();
    EXPECT_EQ ((int)d.coarseGain.get(), 1) << "the receiver's real state";
}
