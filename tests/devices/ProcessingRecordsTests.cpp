#include "devices/DepthSparklePunchInfo.h"
#include "devices/MicProcessingParams.h"
#include "devices/WirelessGainPresets.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (ProcessingRecords, CompressorComparesOnlyTheGroupItsKindSelects)
{
    CompressorParams a, b;
    a.kind = b.kind = 2;
    a.levorantThreshold = -10.0f; // not in force for kind 2
    EXPECT_EQ (a, b);
    a.threshold = -20.0f;
    EXPECT_NE (a, b);

    a = b = CompressorParams{};
    a.kind = b.kind = 1;
    a.threshold = -20.0f; // not in force for kind 1
    EXPECT_EQ (a, b);
    a.levorantFlag = true;
    EXPECT_NE (a, b);

    a = b = CompressorParams{};
    a.kind = b.kind = 3; // outside 0..2: never equal, even to itself
    EXPECT_NE (a, a);
    EXPECT_NE (a, b);

    a = b = CompressorParams{};
    a.enabled = true;
    EXPECT_NE (a, b);
}

TEST (ProcessingRecords, NaNNeverEqualsSoASetAlwaysGetsThrough)
{
    Property_Base<NoiseGateParams> gate;
    int changes = 0;
    auto c = gate.changed.connect ([&] (const NoiseGateParams&)
                                   { ++changes; });

    NoiseGateParams nan;
    nan.threshold = std::nanf ("");
    gate.set (nan);
    gate.set (nan);
    EXPECT_EQ (changes, 2);

    gate.set (NoiseGateParams{});
    gate.set (NoiseGateParams{});
    EXPECT_EQ (changes, 3);
}

TEST (ProcessingRecords, MovedBlockKeepsValuesAndRequestConnectionsButNotPropertySlots)
{
    MicProcessingParams source;
    ShimraExciterParams exciter;
    exciter.enabled = true;
    exciter.harmonics = 59.0f;
    source.exciter.set (exciter);

    int propertySlotCalls = 0, requestCalls = 0;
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
    b[9].description = "Camera";
    EXPECT_FALSE (propertyValuesEqual (a, b));
}
