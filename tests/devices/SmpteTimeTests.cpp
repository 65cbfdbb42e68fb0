/*
 * Checks how frame counts, and ticks at 48000 a second, become hours, minutes, seconds and frames
 * for six rate codes. Fixed labels cover the edges, such as skipped labels and the wrap at 24
 * hours, and a separate calculation is compared with the product's over two hours of frames. Tick
 * counts are split into whole frames and a remainder, and the frames are then labelled by the same
 * rules.
 */
#include "devices/SmpteTime.h"
#include "devices/VarnelRx.h"

#include <gtest/gtest.h>

namespace
{
struct Expected
{
    int hours, minutes, seconds, frames;
};

/** The textbook frame-number-to-label conversion, written independently of the product:
    drop-frame adds back the skipped labels (18 per ten minutes, 2 per later minute). */
Expected referenceTimecode (uint8_t code, int64_t frameNumber)
{
    // Code 12 passes this test and 14 does not, although both count 30 labels a second.
    const bool dropFrame = (code & 6) == 4;
    // Codes 6, 12 and 14 give 30; otherwise code 0 or 8 gives 24 and code 2 gives 25. The bit
    // worth 8 does not matter for labels, only for how many ticks a frame lasts.
    const int fps = (code & 4) != 0 ? 30 : 24 + ((code >> 1) & 3);
    int64_t n = frameNumber;
    if (dropFrame)
    {
        // Ten minutes hold 10 * 1800 - 18 = 17982 frames. The first minute has 1800 of them and
        // the other nine 1798, hence the 2 taken off before dividing. Frame 1800 gives 1798 / 1798
        // = 1, so n becomes 1802, which is 00:01:00;02.
        const int64_t tens = n / 17982;
        const int64_t rest = n % 17982;
        n += 18 * tens + (rest >= 2 ? 2 * ((rest - 2) / 1798) : 0);
    }
    // Hours wrap after 24, so 25 hours of frames read as 01.
    return {(int)((n / (fps * 3600LL)) % 24), (int)((n / (fps * 60LL)) % 60), (int)((n / fps) % 60), (int)(n % fps)};
}

// Both overloads use the same format, with a semicolon before the frames for drop-frame, so their
// results can be compared as strings.
juce::String text (const SmpteTime& t, bool dropFrame)
{
    return juce::String::formatted (dropFrame ? "%02d:%02d:%02d;%02d" : "%02d:%02d:%02d:%02d", (int)t.hours,
                                    (int)t.minutes, (int)t.seconds, (int)t.frames);
}

juce::String text (const Expected& e, bool dropFrame)
{
    return juce::String::formatted (dropFrame ? "%02d:%02d:%02d;%02d" : "%02d:%02d:%02d:%02d", e.hours, e.minutes,
                                    e.seconds, e.frames);
}
} // namespace

TEST (SmpteTime, FrameCountsGiveTheLabelsOfTheRate)
{
    struct Case
    {
        uint8_t code;
        int32_t frames;
        const char* label;
    };
    const Case cases[] = {
        // 29.97 drop-frame: labels 0 and 1 skipped in minutes not divisible by ten.
        {12, 1799, "00:00:59;29"},
        {12, 1800, "00:01:00;02"},
        {12, 3597, "00:01:59;29"},
        {12, 3598, "00:02:00;02"},
        {12, 17981, "00:09:59;29"},
        {12, 17982, "00:10:00;00"},
        {12, 17983, "00:10:00;01"},
        {12, 107892, "01:00:00;00"},
        {12, 24 * 107892, "00:00:00;00"},
        // 29.97 non-drop: 30 labels a second, none skipped.
        {14, 1800, "00:01:00:00"},
        {14, 17982, "00:09:59:12"},
        {0, 24 * 3600 + 23, "01:00:00:23"},
        {2, 25 * 61, "00:01:01:00"},
        {6, 30 * 3600 * 25 + 7, "01:00:00:07"},
        {8, 24 * 59, "00:00:59:00"},
    };
    for (const auto& c : cases)
    {
        SmpteTime t;
        smpteFromFrames (t, c.code, c.frames);
        const bool df = isDropFrameCode (c.code);
        EXPECT_EQ (text (t, df), juce::String (c.label)) << "code " << (int)c.code << " frames " << c.frames;
        EXPECT_EQ (text (t, df), text (referenceTimecode (c.code, c.frames), df)) << "code " << (int)c.code << " frames " << c.frames;
        EXPECT_EQ (t.rateCode, c.code);
    }
}

TEST (SmpteTime, AgreesWithTheReferenceOverWholeHours)
{
    for (const uint8_t code : {uint8_t (0), uint8_t (2), uint8_t (6), uint8_t (8), uint8_t (12), uint8_t (14)})
    {
        // Two hours of frames: an hour of drop-frame is 6 * 17982 = 107892. The step of 7 shares
        // no factor with 24, 25 or 30, so the samples still reach each value of n % fps.
        const int32_t span = (code & 6) == 4 ? 107892 * 2 : framesPerSecondOfCode (code) * 7200;
        for (int32_t n = 0; n < span; n += 7)
        {
            SmpteTime t;
            smpteFromFrames (t, code, n);
            const auto e = referenceTimecode (code, n);
            // Ends the test at the first mismatch, which would otherwise be repeated for thousands
            // of frames.
            ASSERT_EQ (text (t, false), text (e, false)) << "code " << (int)code << " frame " << n;
        }
    }
}

TEST (SmpteTime, TicksSplitIntoFramesAndARemainder)
{
    struct Case
    {
        uint8_t code;
        uint64_t ticks;
        const char* label;
        // Counted in fifths of a tick, because a 29.97 frame lasts 48048 / 30 = 1601.6 ticks, or
        // 8008 fifths. At code 0 a frame is 10000 fifths, so 1999 ticks leave 9995. At code 8 it
        // is 10010, so 48000 ticks make 23 frames and leave 9770.
        uint32_t remainder;
    };
    const Case cases[] = {
        {0, 48000, "00:00:01:00", 0},
        {0, 1999, "00:00:00:00", 9995},
        {8, 48048, "00:00:01:00", 0},
        {8, 48000, "00:00:00:23", 48000 * 5 % 10010},
        {2, 48000 * 60, "00:01:00:00", 0},
        {12, 48048 * 60, "00:01:00;02", 0},
    };
    for (const auto& c : cases)
    {
        SmpteTime t;
        EXPECT_EQ (smpteFromTicks (t, c.code, c.ticks), c.remainder) << c.label;
        EXPECT_EQ (text (t, isDropFrameCode (c.code)), juce::String (c.label));
    }
}

TEST (SmpteTime, AFrameCountBeyond31BitsKeepsItsLow32Bits)
{
    // 24 fps: one frame is 2000 ticks. 2^32 + 5 frames count as frame 5.
    SmpteTime t;
    // The cast makes the shift and the product 64 bits wide; shifting a 32-bit int by 32 places
    // would be undefined.
    smpteFromTicks (t, 0, ((uint64_t (1) << 32) + 5) * 2000);
    EXPECT_EQ (text (t, false), "00:00:00:05");
}

TEST (SmpteTime, RateCodesAndFormatting)
{
    EXPECT_EQ (framesPerSecondOfCode (8), 24);
    EXPECT_EQ (framesPerSecondOfCode (2), 25);
    EXPECT_EQ (framesPerSecondOfCode (12), 30);
    EXPECT_TRUE (isDropFrameCode (12));
    EXPECT_FALSE (isDropFrameCode (14));

    // The two functions must undo each other for rates 0 to 5.
    for (int32_t rate = 0; rate < 6; ++rate)
        EXPECT_EQ (frameRateOfCode (*timecodeRateCode (rate)), rate);
    EXPECT_FALSE (timecodeRateCode (6).has_value());
    // Code 4 would be drop-frame by its bits but lacks the 8 that code 12 has, and no frame rate
    // belongs to it.
    EXPECT_FALSE (frameRateOfCode (4).has_value());

    EXPECT_EQ (formatTimecode (VarnelRx::fps2997Drop, 48048 * 60), "00:01:00;02");
    // At 25 fps a frame is 48000 / 25 = 1920 ticks, so this is one hour and three frames.
    EXPECT_EQ (formatTimecode (VarnelRx::fps25, 48000 * 3600 + 1920 * 3), "01:00:00:03");
    EXPECT_EQ (formatTimecode (42, 48000), "00:00:01:00"); // an unknown rate counts as 30 fps
}
