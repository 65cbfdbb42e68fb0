/*
 * Checks the fixed-point arithmetic of a recording codec at three levels: its lookup tables, its
 * scalar helpers and its 128-value transforms. The tables are compared entry by entry with values
 * that a Python script prints, so that test needs python3 and the source tree. The others work
 * from constants and generated input alone. Helper results must match to the last bit, whereas the
 * cosine and round-trip checks allow for rounding.
 */
#include "audio/formats/RecordingCodecArithmetic.h"

#include "AudioTestPaths.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>
#include <random>

// Inside the codec's namespace rather than under a using-directive, which would reach the
// other test files of a unity batch.
namespace velk::codec
{
namespace
{
/** The tables as the generator script computes them in Python, by name. */
std::map<std::string, std::vector<int64_t>> regeneratedCodecTables()
{
    juce::ChildProcess python;
    const auto script = juce::File (CORVANE_SOURCE_DIR).getChildFile ("scripts/make-codec-tables.py");
    std::map<std::string, std::vector<int64_t>> tables;
    // A failed start gives an empty map, and so does a run that prints no usable line, so the
    // caller needs a single check for both.
    if (!python.start (juce::StringArray{"python3", script.getFullPathName(), "--plain"}))
        return tables;
    const auto text = python.readAllProcessOutput();
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        auto tokens = juce::StringArray::fromTokens (line, " ", "");
        // A line such as "LOG 5 6" stores 5 and 6 under LOG. Lines with fewer than two tokens,
        // empty ones among them, add no entry to the map.
        if (tokens.size() < 2)
            continue;
        auto& values = tables[tokens[0].toStdString()];
        for (int i = 1; i < tokens.size(); ++i)
            values.push_back (tokens[i].getLargeIntValue());
    }
    return tables;
}

template <size_t N>
void expectTableEquals (const int32_t (&table)[N], const std::vector<int64_t>& expected, const char* name)
{
    // The size check comes first because a fatal assertion leaves this function, so the loop
    // cannot index past the end of a shorter vector. The calling test carries on with its next
    // table.
    ASSERT_EQ (expected.size(), N) << name;
    for (size_t k = 0; k < N; ++k)
        ASSERT_EQ (table[k], expected[k]) << name << "[" << k << "]";
}
} // namespace

TEST (CodecTables, EveryEntryEqualsTheSinglePrecisionRegeneration)
{
    const auto tables = regeneratedCodecTables();
    ASSERT_FALSE (tables.empty()) << "python3 could not run the generator";
    expectTableEquals (logTable, tables.at ("LOG"), "LOG");
    expectTableEquals (invSqrtTable, tables.at ("ISQ"), "ISQ");
    expectTableEquals (reciprocalTable, tables.at ("REC"), "REC");
    expectTableEquals (cosTable, tables.at ("COS"), "COS");
    expectTableEquals (sinTable, tables.at ("SIN"), "SIN");
    expectTableEquals (levels4Bit, tables.at ("LEVELS4"), "LEVELS4");
}

TEST (CodecTables, EndPointsHoldTheirFixedValues)
{
    EXPECT_EQ (logTable[0], (int32_t)0x80000001);
    EXPECT_EQ (logTable[512], 0);
    EXPECT_EQ (invSqrtTable[0], q31Max);
    EXPECT_EQ (reciprocalTable[0], q31Max);
    EXPECT_EQ (cosTable[0], q31Max);
    EXPECT_EQ (cosTable[64], (int32_t)0x80000001);
    // With 180 entries to a quarter turn, one step is half a degree: entry 27 is the sine of 13.5
    // degrees, about 0.2334 of full scale, and entry 883 is 441.5 degrees, the same angle as 81.5.
    EXPECT_EQ (sinTable[27], 501320128); // one of the device's own entries
    EXPECT_EQ (sinTable[883], 2123895424);
    // The sine table runs a quarter turn on, so that entry h + 180 is the cosine.
    EXPECT_EQ (sinTable[180], q31Max);
    const int32_t fourBit[] = {9544372, 85899344, 238609296, 467674208, 773094144, 1154868992, 1612998784, 2147483647};
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ (levels4Bit[k], fourBit[k]) << k;
}

TEST (CodecHelpers, GiveTheProcessorsResults)
{
    struct Case
    {
        const char* what;
        int32_t got;
        int32_t expected;
    };
    // The second argument of log2 sets the scale of its result: 6 gives Q25 and 5 gives Q26. In
    // Q26 the smallest input still fits, as -31 x 2^26 is -2080374784. halving limits the 64-bit
    // sum to 32 bits before it halves: twice q31Max becomes q31Max, then 0x3fffffff.
    const Case cases[] = {
        {"log2 (0.5) in Q25", log2 (1 << 30, 6), -(1 << 25)},
        {"log2 (0)", log2 (0, 6), (int32_t)0x80000001},
        {"log2 (negative)", log2 (-5, 5), (int32_t)0x80000001},
        {"log2 (0.25) in Q26", log2 (1 << 29, 5), -(2 << 26)},
        {"log2 of the smallest value in Q26", log2 (1, 5), -31 * (1 << 26)},
        {"divide (1, 3)", divide (1, 3), 715827882},
        {"divide (1, -3)", divide (1, -3), -715827882},
        {"divide (-2^31, -2^31)", divide (q31Min, q31Min), q31Max},
        {"invSqrt (0)", invSqrt (0, 3), q31Max},
        {"invSqrt with too small a q", invSqrt (1 << 29, 0), q31Max},
        {"invSqrt (0.5) in Q28", invSqrt (1 << 30, 3), 379625062},
        {"invSqrt (1/1024) in Q24 (the first entry is held below 2)", invSqrt (1 << 21, 7), 0x1fffffff},
        {"(-1) x (-1)", mul (q31Min, q31Min), q31Max},
        {"saturating sum", add (q31Max, 1), q31Max},
        {"halving overflow", halving ((int64_t)q31Max + q31Max), 0x3fffffff},
        {"halving underflow", halving ((int64_t)q31Min + q31Min), -0x40000000},
        {"shift saturates", shiftLeft (0x40000000, 2), q31Max},
        {"norm of 1", normShift (1), 30},
        {"norm of -2^30", normShift (-(1 << 30)), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.got, c.expected) << c.what;
}

TEST (CodecTransforms, ForwardOfAConstantIsItsDcTerm)
{
    // Each value is a multiple of 128, so seven halvings divide it without remainder and the
    // comparison can be exact. Getting v back, not 128 v, shows that the forward transform scales
    // by 1/128.
    for (const int32_t v : {128 * 1000, -128 * 77777, 128 * 8000000})
    {
        std::array<int32_t, 128> x;
        x.fill (v);
        std::array<int32_t, 128> spectrum;
        forwardTransform (x.data(), spectrum.data());
        EXPECT_EQ (spectrum[0], v);
        for (size_t i = 1; i < 128; ++i)
            ASSERT_EQ (spectrum[i], 0) << "value " << i << " for " << v;
    }
}

TEST (CodecTransforms, ForwardOfACosineFindsItsBin)
{
    std::array<int32_t, 128> x;
    for (size_t n = 0; n < 128; ++n)
        x[n] = (int32_t)std::lround (0.5 * 2147483647.0 * std::cos (2 * juce::MathConstants<double>::pi * 5 * (double)n / 128));
    std::array<int32_t, 128> spectrum;
    forwardTransform (x.data(), spectrum.data());
    // Half the amplitude lands on bin 5 (the other half on its mirror, bin 123).
    EXPECT_NEAR (spectrum[10], 0.25 * 2147483647.0, 64.0);
    // Real and imaginary parts alternate, so bin 5 sits at indices 10 and 11; a cosine has no
    // imaginary part there.
    EXPECT_NEAR (spectrum[11], 0.0, 64.0);
    for (size_t k = 1; k < 64; ++k)
    {
        if (k == 5)
            continue;
        ASSERT_NEAR (std::abs ((double)spectrum[2 * k]) + std::abs ((double)spectrum[2 * k + 1]), 0.0, 128.0) << k;
    }
}

TEST (CodecTransforms, InverseOfForwardGivesTheSequenceBack)
{
    std::mt19937 random (7);
    for (const int amplitude : {1 << 16, 1 << 24, 1 << 28})
    {
        std::uniform_int_distribution<int32_t> value (-amplitude, amplitude);
        std::array<int32_t, 128> x;
        for (auto& v : x)
            v = value (random);
        std::array<int32_t, 128> work;
        forwardTransform (x.data(), work.data());
        // The inverse runs in place and must not scale again, since the forward transform has
        // already divided by 128.
        inverseTransform (work.data(), work.data());
        // Seven halvings and the truncated twiddles lose a few hundred units at most.
        for (size_t n = 0; n < 128; ++n)
            ASSERT_NEAR (work[n], x[n], 400) << "n " << n << " amplitude " << amplitude;
    }
}
} // namespace velk::codec
