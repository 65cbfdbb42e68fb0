/*
 * Checks the defaults a product id gives to the compressor, gate, exciter and bass records, the
 * equality of such records, and the links that keep a device property and a block property in
 * step. Equality ties these together: a checked set signals a change only if the new record is
 * unequal to the one held, so it decides whether a reset reaches listeners and whether a two-way
 * link comes to rest. A forced set signals even when the records are equal.
 */
#include "devices/ProcessingModelDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Sets the numbers of both groups to 1 and the flag to true. No default in the levorant and
// compressor columns is 1, and the defaults clear the flag, so a field left alone can be told from
// one that was set.
CompressorParams ofKind (int kind)
{
    CompressorParams c;
    c.kind = kind;
    c.threshold = 1, c.ratio = 1, c.attack = 1, c.release = 1, c.gain = 1;
    c.levorantThreshold = 1, c.levorantRatio = 1, c.levorantAttack = 1, c.levorantValue4 = 1;
    c.levorantRelease = 1, c.levorantGain = 1, c.levorantFlag = true;
    return c;
}

// One row per product group: the four tables of model defaults.
struct DefaultsRow
{
    uint16_t productId;
    std::array<float, 6> levorant;   // threshold, ratio, attack, value4, release, gain; NaN: unchanged
    std::array<float, 5> compressor; // threshold, ratio, attack, release, gain; NaN: unchanged
    std::array<float, 6> gate;       // threshold, attack, hold, release, range, hysteresis
    std::array<float, 2> exciter;    // harmonics, tune
    std::array<float, 3> bass;       // drive, tune, extra
};

// Marks a group for which a product has no defaults. {keep} fills only the first element and
// leaves the others 0, so the test looks for NaN in element 0 alone; a NaN further in would be
// compared as a number and fail.
constexpr float keep = std::numeric_limits<float>::quiet_NaN();

// Product ids with equal defaults still get a row of their own, such as 26 and 27. The two
// compressor groups do not share a scale for release: product 28 has 0.21 in one and 21 in the
// other, so values cannot be copied across.
const DefaultsRow defaultsTable[] = {
    {26, {-20, 3, 0.7f, 0.21f, 0.21f, 2}, {keep}, {-45, 6, 0.1f, 0.4f, -25, 0.2f}, {59, 3705}, {59, 158, 110}},
    {27, {-20, 3, 0.7f, 0.21f, 0.21f, 2}, {keep}, {-45, 6, 0.1f, 0.4f, -25, 0.2f}, {59, 3705}, {59, 158, 110}},
    {28, {-20, 3, 0.7f, 0.21f, 0.21f, 2}, {-20, 3, 0.7f, 21, 2}, {-42, 6, 0.1f, 0.4f, -9, 0.2f}, {59, 3705}, {59, 158, 110}},
    {35, {-18, 3, 0.7f, 0.21f, 0.21f, 2}, {keep}, {-42, 6, 0.1f, 0.4f, -25, 0.2f}, {59, 3360}, {59, 158, 110}},
    {51, {keep}, {-25, 2, 0.7f, 21, 3}, {-40, 30, 0.05f, 0.2f, -9, 0.2f}, {85, 3500}, {80, 90, 110}},
    {54, {keep}, {-25, 2, 0.7f, 21, 3}, {-40, 30, 0.05f, 0.2f, -9, 0.2f}, {85, 3500}, {80, 90, 110}},
    {58, {keep}, {-24, 3, 0.7f, 21, 3}, {-40, 30, 0.05f, 0.2f, -9, 0.2f}, {85, 3500}, {80, 90, 110}},
    {63, {keep}, {-24, 3, 0.7f, 21, 3}, {-40, 30, 0.05f, 0.2f, -9, 0.2f}, {85, 3500}, {80, 90, 110}},
    {60, {keep}, {-25, 2, 0.7f, 21, 2}, {-38, 30, 0.05f, 0.2f, -9, 0.2f}, {66.6f, 3500}, {63, 90, 110}},
    {84, {keep}, {-25, 2, 0.7f, 21, 2}, {-38, 30, 0.05f, 0.2f, -9, 0.2f}, {66.6f, 3500}, {63, 90, 110}},
    {74, {-25, 2, 0.7f, 0.21f, 0.21f, 2}, {-25, 2, 0.7f, 21, 2}, {-38, 0.3f, 0.05f, 0.2f, -9, 0.2f}, {70, 3500}, {65, 90, 110}},
    {75, {-25, 2, 0.7f, 0.21f, 0.21f, 2}, {-25, 2, 0.7f, 21, 2}, {-38, 0.3f, 0.05f, 0.2f, -9, 0.2f}, {70, 3500}, {65, 90, 110}},
    {99, {-18, 3, 0.3f, 0.2f, 0.2f, 2}, {-20, 3, 0.7f, 21, 2}, {-42, 0.8f, 0.08f, 0.21f, -9, 0.5f}, {49, 3516}, {62, 131, 220}},
};
} // namespace

TEST (ProcessingModelDefaults, EveryModelGetsItsTableValues)
{
    for (const auto& row : defaultsTable)
    {
        // Puts the product id into failure messages, since the checks below do not name it.
        SCOPED_TRACE (row.productId);

        // Kind 1 selects the levorant group. A product without defaults for it, such as 51, must
        // hand back the ones from ofKind().
        const auto k1 = withModelDefaults (ofKind (1), row.productId);
        const float levorant[] = {k1.levorantThreshold, k1.levorantRatio, k1.levorantAttack, k1.levorantValue4, k1.levorantRelease, k1.levorantGain};
        // The floats are compared exactly, which works because the defaults are taken over as they
        // stand and not calculated.
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ (levorant[i], std::isnan (row.levorant[0]) ? 1.0f : row.levorant[i]) << "levorant " << i;
        // The flag has no column: it turns false along with the levorant defaults and stays true
        // where there are none.
        EXPECT_EQ (k1.levorantFlag, !std::isnan (row.levorant[0]) ? false : true);
        EXPECT_EQ (k1.threshold, 1.0f) << "kind 1 leaves the compressor group alone";

        const auto k2 = withModelDefaults (ofKind (2), row.productId);
        const float comp[] = {k2.threshold, k2.ratio, k2.attack, k2.release, k2.gain};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ (comp[i], std::isnan (row.compressor[0]) ? 1.0f : row.compressor[i]) << "compressor " << i;
        EXPECT_EQ (k2.levorantThreshold, 1.0f);

        EXPECT_EQ (withModelDefaults (ofKind (0), row.productId).threshold, 1.0f) << "kind 0 never changes";

        NoiseGateParams gate;
        // Switched on beforehand to show that the defaults replace the gate's numbers but keep its
        // on/off state.
        gate.enabled = true;
        gate = withModelDefaults (gate, row.productId);
        const float g[] = {gate.threshold, gate.attack, gate.hold, gate.release, gate.range, gate.hysteresis};
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ (g[i], row.gate[i]) << "gate " << i;
        EXPECT_TRUE (gate.enabled);

        const auto ex = withModelDefaults (ShimraExciterParams{}, row.productId);
        EXPECT_EQ (ex.harmonics, row.exciter[0]);
        EXPECT_EQ (ex.tune, row.exciter[1]);
        // The same value for all products in the table, so it has no column there.
        EXPECT_EQ (ex.extra, 200.0f);
        EXPECT_FALSE (ex.enabled);

        const auto bass = withModelDefaults (GrundelParams{}, row.productId);
        EXPECT_EQ (bass.drive, row.bass[0]);
        EXPECT_EQ (bass.tune, row.bass[1]);
        EXPECT_EQ (bass.extra, row.bass[2]);
    }
}

TEST (ProcessingModelDefaults, ResetSignalsOnlyAChange)
{
    Property_Base<CompressorParams> compressor;
    int changes = 0;
    auto c = compressor.changed.connect ([&] (const CompressorParams&)
                                         { ++changes; });

    auto kind2 = ofKind (2);
    compressor.set (kind2);
    // The set above has already signalled, because kind2 differs from a default record. Counting
    // starts here.
    changes = 0;
    resetToModelDefaults (compressor, 26); // no kind-2 defaults for 26
    EXPECT_EQ (changes, 0);
    resetToModelDefaults (compressor, 28);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (compressor.get().threshold, -20.0f);
    EXPECT_EQ (compressor.get().release, 21.0f);

    Property_Base<NoiseGateParams> gate;
    // The gate holds the values for product 74 before the listener connects, so the reset below
    // finds nothing to change.
    gate.set (withModelDefaults (NoiseGateParams{}, 74));
    int gateChanges = 0;
    auto g = gate.changed.connect ([&] (const NoiseGateParams&)
                                   { ++gateChanges; });
    resetToModelDefaults (gate, 74);
    EXPECT_EQ (gateChanges, 0);
}

TEST (ProcessingModelDefaults, EqualityRules)
{
    // The group not in force is ignored; a kind outside 0..2 compares whole; NaN equals NaN.
    auto a = ofKind (2), b = ofKind (2);
    b.levorantGain = 7;
    EXPECT_TRUE (a == b);
    b.gain = 7;
    EXPECT_FALSE (a == b);
    a = ofKind (1), b = ofKind (1);
    b.gain = 7;
    EXPECT_TRUE (a == b);
    EXPECT_TRUE (ofKind (5) == ofKind (5));

    GrundelParams x, y;
    // A plain float comparison would call two NaNs unequal, and each repeated set of such a record
    // would then signal a change.
    x.drive = y.drive = std::nanf ("");
    EXPECT_TRUE (x == y);
    y.drive = 0;
    EXPECT_FALSE (x == y);
}

TEST (ProcessingBinding, TargetFollowsSourceAndDeviceValuesAlwaysReachTheSource)
{
    Property_Base<GrundelParams> device, block;
    // Owns the connections of the binding. Scoped connections disconnect when destroyed, so the
    // vector has to live as long as the link is needed.
    std::vector<sigslot::scoped_connection> links;
    GrundelParams start;
    start.drive = 10;
    device.set (start);
    bindGrundelProperty (device, block, &links);
    // Binding copies the device's value to the block at once, without waiting for a change.
    EXPECT_EQ (block.get().drive, 10.0f);

    int deviceChanges = 0, blockChanges = 0;
    auto c1 = device.changed.connect ([&] (const GrundelParams&)
                                      { ++deviceChanges; });
    auto c2 = block.changed.connect ([&] (const GrundelParams&)
                                     { ++blockChanges; });

    // A block read that equals what the device record holds is still forced through once.
    block.forceSet (start);
    // The block's signal forces the record onto the device although it is equal. The device's
    // signal then makes a checked set on the block, which finds no difference and ends the round.
    EXPECT_EQ (deviceChanges, 1);
    EXPECT_EQ (blockChanges, 1);

    GrundelParams next = start;
    next.drive = 20;
    device.set (next);
    EXPECT_EQ (block.get().drive, 20.0f);
    // Counting on from 1: the set itself makes 2, the block takes 20 and forces it back, which
    // makes 3, and the block then already holds 20.
    EXPECT_EQ (deviceChanges, 3) << "the block's change is forced back once, then the checked set ends it";
    EXPECT_EQ (blockChanges, 2);
}

TEST (ProcessingBinding, NonFiniteRecordsDoNotBounceThroughTheLink)
{
    Property_Base<NoiseGateParams> device, block;
    std::vector<sigslot::scoped_connection> links;
    bindNoiseGateProperty (device, block, &links);
    int deviceChanges = 0;
    auto c = device.changed.connect ([&] (const NoiseGateParams&)
                                     { ++deviceChanges; });

    NoiseGateParams bad;
    bad.threshold = std::nanf ("");
    device.set (bad); // would recurse forever if the link passed it on
    EXPECT_EQ (deviceChanges, 1);
    // The block keeps its default of 0, because the link does not pass on a record with a NaN.
    EXPECT_EQ (block.get().threshold, 0.0f);

    // With a finite threshold again, only the range is non-finite. This shows that the link holds
    // back infinity as well as NaN.
    bad.threshold = 0;
    bad.range = std::numeric_limits<float>::infinity();
    device.set (bad);
    EXPECT_EQ (block.get().range, 0.0f);

    block.set (bad); // from the block's side: forced onto the device record, no bounce
    // One signal each for the NaN set, the infinity set and the set forced by the block. The last
    // one counts although the device already held that same record.
    EXPECT_EQ (deviceChanges, 3);
}
