/*
 * Checks the value rules of the settings records: which compressor fields count in a comparison,
 * that NaN equals NaN, what a moved block keeps, and the values new records start with. A property
 * compares a new record with the one it holds before it signals, so these rules decide whether a
 * repeated set stays silent and whether two linked properties settle. The linking helper sends
 * such records through a link from both ends and counts the signals on each side.
 */
#include "devices/DepthSparklePunchInfo.h"
#include "devices/MicProcessingParams.h"
#include "devices/WirelessGainPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (ProcessingRecords, CompressorComparesOnlyTheGroupItsKindSelects)
{
    CompressorParams a, b;
    a.kind = b.kind = 2;
    a.levorantThreshold = -10.0f; // not in force for kind 2
    EXPECT_EQ (a, b);
    a.threshold = -20.0f;
    EXPECT_NE (a, b);

    // Clears the levorantThreshold of -10 left in a, which would count as a difference under kind
    // 1.
    a = b = CompressorParams{};
    a.kind = b.kind = 1;
    a.threshold = -20.0f; // not in force for kind 1
    EXPECT_EQ (a, b);
    // The thresholds still differ and are still ignored; the flag belongs to the kind 1 group and
    // decides here.
    a.levorantFlag = true;
    EXPECT_NE (a, b);

    // Outside 0..2 the kind compares by its value and, with no known group, both groups count.
    a = b = CompressorParams{};
    a.kind = b.kind = 3;
    EXPECT_EQ (a, a);
    EXPECT_EQ (a, b);
    b.kind = 4;
    EXPECT_NE (a, b);
    // Brings b back to kind 3. A leftover kind 4 would keep the two unequal and hide whether
    // levorantRatio counts.
    b = a;
    b.levorantRatio = 2.0f;
    EXPECT_NE (a, b);
    b = a;
    b.gain = 2.0f;
    EXPECT_NE (a, b);

    a = b = CompressorParams{};
    // The on/off state lies outside both groups and counts here with the kind left at its default.
    a.enabled = true;
    EXPECT_NE (a, b);
}

TEST (ProcessingRecords, ANaNEqualsANaNSoARepeatedSetDoesNothing)
{
    Property_Base<NoiseGateParams> gate;
    int changes = 0;
    auto c = gate.changed.connect ([&] (const NoiseGateParams&)
                                   { ++changes; });

    NoiseGateParams nan;
    nan.threshold = std::nanf ("");
    gate.set (nan);
    gate.set (nan);
    EXPECT_EQ (changes, 1);

    gate.set (NoiseGateParams{});
    gate.set (NoiseGateParams{});
    // One signal for the NaN record and one for the way back to the default record; the two
    // repeats add none.
    EXPECT_EQ (changes, 2);
}

namespace
{
/** Links two properties of the record both ways and sets `value` on each side in turn: a
    record unequal to itself would bounce between them without end. */
template <typename Record>
void expectLinkedSetsSettle (const Record& value, const char* what)
{
    SCOPED_TRACE (what);
    // Has to hold before anything is linked, or the sets below would call each other without end.
    // A failed ASSERT leaves only this helper, so the caller goes on to its next record.
    ASSERT_TRUE (value == value);

    Property_Base<Record> source, mirror;
    std::vector<sigslot::scoped_connection> links;
    linkProperty (source, mirror, &links);
    int sourceChanges = 0, mirrorChanges = 0;
    auto s = source.changed.connect ([&] (const Record&)
                                     { ++sourceChanges; });
    auto m = mirror.changed.connect ([&] (const Record&)
                                     { ++mirrorChanges; });

    source.set (value); // the mirror takes it; its answer is not announced again
    EXPECT_EQ (sourceChanges, 1);
    EXPECT_EQ (mirrorChanges, 1);

    // The value passed in must differ from Record{}, or the sets would signal nothing. Both counts
    // go from 1 to 2 with the empty record and to 3 with the value.
    mirror.set (Record{});
    mirror.set (value);
    EXPECT_EQ (sourceChanges, 3);
    EXPECT_EQ (mirrorChanges, 3);

    // Both sides hold the value by now, so a set from either end must stop at the first
    // comparison.
    source.set (value);
    mirror.set (value);
    EXPECT_EQ (sourceChanges, 3);
    EXPECT_EQ (mirrorChanges, 3);
}
} // namespace

TEST (ProcessingRecords, LinkedRecordsHoldingNaNOrAnUnknownKindSettle)
{
    const float nan = std::nanf ("");

    CompressorParams levorant;
    levorant.kind = 1;
    levorant.levorantGain = nan;
    expectLinkedSetsSettle (levorant, "kind 1 with a NaN in force");

    CompressorParams compressor;
    compressor.kind = 2;
    compressor.gain = nan;
    expectLinkedSetsSettle (compressor, "kind 2 with a NaN in force");

    CompressorParams unknownKind;
    unknownKind.kind = 3;
    expectLinkedSetsSettle (unknownKind, "kind 3");

    // For a kind outside 0..2 both groups are compared, so the NaN in threshold takes part.
    unknownKind.kind = -1;
    unknownKind.threshold = nan;
    expectLinkedSetsSettle (unknownKind, "kind -1 with a NaN");

    NoiseGateParams gate;
    gate.hysteresis = nan;
    expectLinkedSetsSettle (gate, "noise gate");

    ShimraExciterParams exciter;
    exciter.tune = nan;
    expectLinkedSetsSettle (exciter, "exciter");

    GrundelParams bass;
    // Negating a NaN changes only its sign bit; it remains a NaN.
    bass.drive = -nan;
    expectLinkedSetsSettle (bass, "bass enhancer, NaN of the other sign");
}

TEST (ProcessingRecords, MovedBlockKeepsValuesAndRequestConnectionsButNotPropertySlots)
{
    MicProcessingParams source;
    ShimraExciterParams exciter;
    exciter.enabled = true;
    exciter.harmonics = 59.0f;
    source.exciter.set (exciter);

    int propertySlotCalls = 0, requestCalls = 0;
    // Connected after the exciter was set, so that first change is not counted.
    auto p = source.exciter.changed.connect ([&] (const ShimraExciterParams&)
                                             { ++propertySlotCalls; });
    source.request.connect ([&]
                            { ++requestCalls; });

    MicProcessingParams moved (std::move (source));
    EXPECT_EQ (moved.exciter.get(), exciter);
    EXPECT_EQ (moved.exciter.changed.num_slots(), 0u);
    EXPECT_EQ (moved.request.num_slots(), 1u);
    EXPECT_EQ (source.request.num_slots(), 0u);

    moved.request();
    source.request(); // the source is still usable, with nothing connected
    EXPECT_EQ (requestCalls, 1);

    moved.exciter.set (ShimraExciterParams{});
    // The set above is a real change, since the moved exciter was enabled with harmonics 59. A
    // slot that had come along with the property would have been called.
    EXPECT_EQ (propertySlotCalls, 0);
}

TEST (ProcessingRecords, ToneRecordDefaultsAndGainPresetEquality)
{
    DepthSparklePunchInfo tone;
    EXPECT_EQ (tone.version, 1);
    EXPECT_EQ (tone.depth.get(), 0);
    EXPECT_FALSE (tone.enabled.get());

    WirelessGainPresets::GainPresetArray a, b;
    EXPECT_FALSE (a[0].used);
    EXPECT_EQ (a[0].value, 10);
    EXPECT_TRUE (propertyValuesEqual (a, b));
    // A difference in the tenth entry's text alone must show, so the comparison has to go through
    // the array and include the descriptions.
    b[9].description = "Camera";
    EXPECT_FALSE (propertyValuesEqual (a, b));
}
