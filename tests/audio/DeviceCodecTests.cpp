/*
 * Tests two audio decoders: one that works on 49-byte units and has to find a block boundary
 * before it gives samples, and an ADPCM one that works on blocks with a header. Small hand-built
 * bodies check sample counts, refusals and state changes, with printed errors captured and
 * compared. Stored packets of an encoded sine are then decoded and compared sample by sample with
 * stored output, and with the sine itself by signal-to-error ratio. The ADPCM decoder draws on a
 * noise generator shared by the whole process, so tests that compare its samples set the generator
 * first.
 */
#include "audio/formats/RecordingCodec.h"
#include "audio/formats/RecordingCodecArithmetic.h"
#include "audio/formats/SheersndCodec.h"

#include "AudioTestPaths.h"
#include "emulators/audio/UggRecordingBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velk
{
namespace ugg = emulators::ugg;

namespace
{
// Owns the decoder's state as a plain block of bytes, zeroed before it is configured. The state
// pointer is worked out from the block on each call, so nothing points into another object's
// memory after a copy.
struct CodecUnderTest
{
    CodecUnderTest (CodecConfig config = {})
    {
        configured = recordingCodecConfigure (&config, state());
    }
    RecordingCodecState* state() { return reinterpret_cast<RecordingCodecState*> (block.data()); }
    int32_t decode (const ugg::Bytes& body)
    {
        // A unit gives at most 96 samples, so 245 bytes need 5 * 96 = 480. The extra 96 keep the
        // pointer valid for an empty or too short body, which the refusal tests pass in.
        out.assign (body.size() / 49 * 96 + 96, 0);
        return recordingCodecDecode (out.data(), body.data(), (int32_t)body.size(), state());
    }

    std::vector<uint8_t> block = std::vector<uint8_t> ((size_t)recordingCodecStateBytes, 0);
    int32_t configured = -1;
    // Holds the last call's samples only; beyond the count that decode returned it is zero.
    std::vector<int32_t> out;
};

/** Units of 49 bytes with the given control bytes and codes of 8 (the smallest step up). */
ugg::Bytes codecUnits (std::initializer_list<uint8_t> controls, uint8_t codes = 0x88)
{
    ugg::Bytes body;
    for (const auto control : controls)
    {
        body.push_back (control);
        // With the control byte this makes 49 bytes; at two codes a byte, the 48 carry 96 codes.
        body.insert (body.end(), 48, codes);
    }
    return body;
}

/** Runs `action` and returns what it printed on the standard output. */
template <typename Action>
std::string printedBy (Action&& action)
{
    // GoogleTest allows one capture of the standard output at a time, so the action must not start
    // another.
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

juce::File codecFixture (const char* name)
{
    return juce::File (CORVANE_AUDIO_FIXTURES).getChildFile (name);
}

// Only the exact value 1 turns this on; in a normal run the stored files are just read.
bool regeneratingFixtures()
{
    return juce::SystemStats::getEnvironmentVariable ("CORVANE_REGENERATE_CODEC_FIXTURES", {}) == "1";
}

/** Packets of a fixed size stored back to back. */
std::vector<ugg::Bytes> loadPackets (const juce::File& file, size_t packetSize)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    std::vector<ugg::Bytes> packets;
    const auto* bytes = static_cast<const uint8_t*> (data.getData());
    // An incomplete packet at the end is left out: 600 bytes at 245 each give two packets. A
    // missing file gives none, which the callers' size checks then catch.
    for (size_t at = 0; at + packetSize <= data.getSize(); at += packetSize)
        packets.emplace_back (bytes + at, bytes + at + packetSize);
    return packets;
}

void savePackets (const juce::File& file, const std::vector<ugg::Bytes>& packets)
{
    juce::MemoryOutputStream out;
    for (const auto& p : packets)
        out.write (p.data(), p.size());
    file.replaceWithData (out.getData(), out.getDataSize());
}

std::vector<int32_t> loadSamples (const juce::File& file)
{
    std::vector<int32_t> samples;
    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
        if (line.isNotEmpty())
            samples.push_back (line.getIntValue());
    return samples;
}

void saveSamples (const juce::File& file, const std::vector<int32_t>& samples)
{
    juce::String text;
    for (const auto v : samples)
        text << juce::String (v) << "\n";
    file.replaceWithText (text);
}

/** Signal-to-error ratio in dB. */
double snrDb (const std::vector<int32_t>& wanted, const std::vector<int32_t>& got, size_t from)
{
    double signal = 0, error = 0;
    // Only the common length is compared, so callers check the sizes first. Starting at a later
    // sample leaves out the stretch in which the decoder is still adapting.
    for (size_t i = from; i < std::min (wanted.size(), got.size()); ++i)
    {
        signal += (double)wanted[i] * wanted[i];
        error += ((double)got[i] - wanted[i]) * ((double)got[i] - wanted[i]);
    }
    // The floor of 1 avoids a division by zero when both signals are equal. A signal energy of 1e6
    // with an error energy of 100 gives 40 dB.
    return 10.0 * std::log10 (signal / std::max (error, 1.0));
}

std::vector<int32_t> decodeRecordingCodecPackets (const std::vector<ugg::Bytes>& packets)
{
    // One state serves all packets, since the predictor, step and block position carry over from
    // each packet to the next.
    CodecUnderTest codec;
    std::vector<int32_t> all;
    for (const auto& p : packets)
    {
        const auto n = codec.decode (p);
        // A refused packet returns -1 and adds nothing. The samples are copied out here because
        // the next decode overwrites them.
        all.insert (all.end(), codec.out.begin(), codec.out.begin() + std::max (0, n));
    }
    return all;
}

std::vector<int32_t> decodeSheersndPackets (const std::vector<ugg::Bytes>& packets)
{
    // The dither changes the samples, so the shared generator has to start from the same value for
    // the output to be repeatable.
    setSheersndNoiseValue (1);
    SheersndState state{};
    sheersndSetUp (state, 48000);
    std::vector<int32_t> all;
    // Room for one block, so each packet may hold no more than that.
    std::vector<int32_t> out (sheersndBlockSamples);
    for (const auto& p : packets)
    {
        const auto n = recordingCodecAdpcmLoop (out.data(), p.data(), (int32_t)p.size(), &state);
        all.insert (all.end(), out.begin(), out.begin() + std::max (0, n));
    }
    return all;
}
} // namespace

//==============================================================================
TEST (RecordingCodec, ConfigurationChecksInOrder)
{
    struct Case
    {
        const char* what;
        uint16_t version, subVersion;
        int32_t rate;
        uint8_t mode;
        int32_t result;
        const char* printed;
    };
    const Case cases[] = {
        {"the readers configuration", 1, 0, 48000, 4, 0, ""},
        {"44.1 kHz, three-bit codes", 1, 0, 44100, 3, 0, ""},
        {"another version without a sub-version", 2, 0, 48000, 4, 0, ""},
        {"another version with a sub-version", 2, 1, 48000, 4, -1, "error - unsupported codec version!\n"},
        {"32 kHz", 1, 0, 32000, 4, -1, "error - wrong config!\n"},
        {"five-bit codes", 1, 0, 48000, 5, -1, "error - wrong config!\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> block ((size_t)recordingCodecStateBytes, 0);
        const CodecConfig config{c.version, c.subVersion, c.rate, c.mode};
        // A value that no case expects, so a result that was never assigned would fail.
        int32_t result = 99;
        const auto printed = printedBy ([&]
                                        { result = recordingCodecConfigure (&config, reinterpret_cast<RecordingCodecState*> (block.data())); });
        EXPECT_EQ (result, c.result) << c.what;
        EXPECT_EQ (printed, c.printed) << c.what;
    }
    std::vector<uint8_t> block ((size_t)recordingCodecStateBytes, 0);
    EXPECT_EQ (printedBy ([&]
                          { recordingCodecConfigure (nullptr, reinterpret_cast<RecordingCodecState*> (block.data())); }),
               "error - no config!\n");

    CodecUnderTest threeBit ({1, 0, 48000, 3});
    EXPECT_EQ (threeBit.state()->parameters.bitsPerCode, 3);
    CodecUnderTest fourBit;
    EXPECT_EQ (fourBit.state()->stepIndex, 128);
    EXPECT_EQ (fourBit.state()->synchronised, 0);
}

TEST (RecordingCodec, RefusesBodiesThatAreNotWholeUnits)
{
    // 48 and 50 miss one unit by a byte and 244 misses five units (245) by a byte; an empty body
    // is refused as well.
    for (const int length : {48, 0, 50, 244})
    {
        CodecUnderTest codec;
        ugg::Bytes body ((size_t)length, 0x80);
        int32_t n = 0;
        EXPECT_EQ (printedBy ([&]
                              { n = codec.decode (body); }),
                   "error - unexpected nbytes!\n")
            << length;
        EXPECT_EQ (n, -1) << length;
    }
    std::vector<int32_t> out (96);
    // The body is a valid single unit, so the missing state is the only reason left to refuse it.
    const auto body = codecUnits ({0x80});
    EXPECT_EQ (printedBy ([&]
                          { EXPECT_EQ (recordingCodecDecode (out.data(), body.data(), 49, nullptr), -1); }),
               "error - no context pointer!\n");
}

TEST (RecordingCodec, SynchronisesAtTheFirstBlockBoundaryOfAResumeMarker)
{
    struct Case
    {
        const char* what;
        ugg::Bytes body;
        int32_t samples;
    };
    // A control byte with its top bit set is a marker, and its low seven bits times 16 give the
    // position in a block of 288 samples. 0x86 means 6 * 16 = 96, so 192 samples pass before the
    // boundary and 96 of the three units' 288 remain. 0x91 means 17 * 16 = 272, so 16 pass and 80
    // of 96 remain. Without the top bit the byte is a step index, which says nothing about the
    // position.
    const Case cases[] = {
        {"a packet of 245 bytes from the block start", codecUnits ({0x80, 0x86, 0x8c, 0x80, 0x86}), 480},
        {"a step index first: nothing decodes", codecUnits ({0x05}), 0},
        {"a step index, then a marker at position 0", codecUnits ({0x05, 0x80}), 96},
        {"a marker at 96 waits 12 groups for the boundary", codecUnits ({0x86, 0x05, 0x05}), 96},
        {"a marker at 272 waits one group", codecUnits ({0x91}), 80},
    };
    for (const auto& c : cases)
    {
        CodecUnderTest codec;
        EXPECT_EQ (codec.decode (c.body), c.samples) << c.what;
        EXPECT_EQ (codec.state()->synchronised, c.samples > 0 ? 1 : 0) << c.what;
    }

    // The marker is looked for afresh in each call, and once synchronised every unit decodes.
    CodecUnderTest codec;
    EXPECT_EQ (codec.decode (codecUnits ({0x05})), 0);
    EXPECT_EQ (codec.decode (codecUnits ({0x80})), 96);
    // Neither control byte is a marker, yet both units decode in full, because the state stayed
    // synchronised from the call before.
    EXPECT_EQ (codec.decode (codecUnits ({0x05, 0x12})), 192);
}

TEST (RecordingCodec, ASilentBlockRestoresTheSilentPredictor)
{
    // A completed block waits for the predictor update, which runs at the next group.
    const auto predictorAfterBlock = [] (const std::vector<int32_t>& block)
    {
        CodecUnderTest codec;
        // Synchronises at position 0 and decodes one unit, which leaves the block unfinished, so
        // the next unit completes none by itself.
        EXPECT_EQ (codec.decode (codecUnits ({0x80})), 96);
        auto* s = codec.state();
        // Both sets get a predictor unlike the silent one, so finding the silent one afterwards
        // proves that the update put it there.
        for (auto* set : {s->workingCoefficients, s->nextCoefficients})
        {
            std::fill (set, set + recordingCodecOrder, 0);
            set[0] = 0x0fffffff;
            set[1] = 0x08000000;
        }
        // Goes into the block that is not being filled, where a completed one would lie; the count
        // set next marks it as waiting.
        std::copy (block.begin(), block.end(), s->blocks[s->currentBlock ^ 1]);
        s->waitingBlocks = 1;
        // Any unit will do here: its first group triggers the pending update.
        codec.decode (codecUnits ({0x00}));
        EXPECT_EQ (s->waitingBlocks, 0);
        return std::vector<int32_t> (std::begin (s->nextCoefficients), std::end (s->nextCoefficients));
    };
    // 0x1fffffff stands for a factor of 1.0, so the silent predictor simply repeats the previous
    // sample.
    std::vector<int32_t> silent ((size_t)recordingCodecOrder, 0);
    silent[0] = 0x1fffffff;

    EXPECT_EQ (predictorAfterBlock (std::vector<int32_t> ((size_t)recordingCodecBlock, 0)), silent);
    // Small values of either sign have to count as silence, not just exact zeros.
    std::vector<int32_t> belowThreshold ((size_t)recordingCodecBlock, 2146);
    belowThreshold[7] = -2146;
    EXPECT_EQ (predictorAfterBlock (belowThreshold), silent);

    // A sine gives a predictor that predicts it: the residual is far below the signal.
    const auto tone = ugg::sine (2 * recordingCodecBlock, 0.25, 37.0);
    // The predictor is made from the first of the tone's two blocks; the second is kept for
    // judging it.
    const auto loud = predictorAfterBlock ({tone.begin(), tone.begin() + recordingCodecBlock});
    ASSERT_NE (loud, silent);
    double signal = 0, residual = 0;
    // Predicts samples the update has not seen. Starting one block in also leaves enough earlier
    // samples for every coefficient.
    for (size_t n = recordingCodecBlock; n < tone.size(); ++n)
    {
        double predicted = 0;
        for (size_t k = 0; k < (size_t)recordingCodecOrder; ++k)
            predicted += loud[k] / (double)0x1fffffff * tone[n - 1 - k];
        signal += (double)tone[n] * tone[n];
        residual += (tone[n] - predicted) * (tone[n] - predicted);
    }
    // 20 dB means that the residual has less than a hundredth of the signal's energy.
    EXPECT_GT (10 * std::log10 (signal / residual), 20.0);
}

TEST (RecordingCodec, ExtremeCodesSaturateWithoutTrapping)
{
    // The largest fixed step with the largest codes drives every sum to its bounds; under
    // the undefined-behaviour sanitizer a product of -1 by -1 would stop here.
    for (const uint8_t codes : {0xff, 0x00, 0xf0, 0x0f})
    {
        CodecUnderTest codec;
        ugg::Bytes body = codecUnits ({0x80, 0x7f, 0x7f, 0x7f, 0x7f}, codes);
        int32_t total = 0;
        for (int i = 0; i < 20; ++i)
            total += codec.decode (body);
        // Five units give 480 samples a call, so a refused or shortened call among the twenty
        // would lower the total.
        EXPECT_EQ (total, 20 * 480);
        for (const auto v : codec.out)
            EXPECT_TRUE (v >= codec::q31Min && v <= codec::q31Max);
    }
}

TEST (RecordingCodec, ReviewedFixtureDecodesToItsStoredOutput)
{
    const auto packetsFile = codecFixture ("recording-codec-sine.packets");
    const auto decodedFile = codecFixture ("recording-codec-sine.decoded");
    // Twelve packets of 245 bytes, each five units or 480 samples.
    const auto target = ugg::sine (12 * 480, 0.25, 100.0);
    if (regeneratingFixtures())
    {
        // The stored output is decoded from the packets as read back from disk, the same way as in
        // the check below. A regenerating run then compares the output with what it has just
        // written, so the ratio at the end is what judges new files.
        savePackets (packetsFile, ugg::encodeRecordingCodec (target));
        saveSamples (decodedFile, decodeRecordingCodecPackets (loadPackets (packetsFile, 245)));
    }
    const auto decoded = decodeRecordingCodecPackets (loadPackets (packetsFile, 245));
    const auto stored = loadSamples (decodedFile);
    ASSERT_EQ (decoded.size(), 12u * 480);
    ASSERT_EQ (stored.size(), decoded.size());
    // Stops at the first difference, since one wrong sample feeds the predictor and upsets those
    // after it.
    for (size_t i = 0; i < decoded.size(); ++i)
        ASSERT_EQ (decoded[i], stored[i]) << "sample " << i;
    // What was reviewed: the packets were chosen to follow a sine, and they decode to it.
    EXPECT_GT (snrDb (target, decoded, 480), 40.0);
}

//==============================================================================
TEST (SheersndCodec, SampleCountsFollowTheBlockLayout)
{
    struct Case
    {
        const char* what;
        size_t length;
        uint8_t flags;
        int32_t samples;
    };
    // A block is 105 bytes: a 4-byte header that yields 2 samples and 101 bytes of two codes each,
    // so 2 + 202 = 204. Flag value 2 takes one sample off the end. A second block cut to 10 bytes
    // still gives 2 + 6 * 2 = 14, while a header of fewer than 4 bytes gives none.
    const Case cases[] = {
        {"one block", 105, 0, 204},
        {"one block whose last byte holds one code", 105, 2, 203},
        {"a header alone", 4, 0, 2},
        {"a header alone, one code", 4, 2, 1},
        {"two blocks", 210, 0, 408},
        {"a block and a cut one", 105 + 10, 0, 204 + 2 + 12},
        {"a cut header", 3, 0, 0},
    };
    for (const auto& c : cases)
    {
        SheersndState state{};
        sheersndSetUp (state, 48000);
        ugg::Bytes body (c.length, 0x37);
        // Each block needs its own header, so the fields are set every 105 bytes; the check on the
        // length covers a header that is cut off.
        for (size_t at = 0; at < c.length; at += 105)
        {
            body[at] = c.flags;
            if (at + 2 < c.length)
                body[at + 2] = 0xdd;
        }
        std::vector<int32_t> out (500);
        EXPECT_EQ (recordingCodecAdpcmLoop (out.data(), body.data(), (int32_t)body.size(), &state), c.samples) << c.what;
    }
}

TEST (SheersndCodec, RefusesAStateThatIsNotSetUp)
{
    ugg::Bytes body (105, 0);
    std::vector<int32_t> out (204);
    SheersndState state{};
    EXPECT_EQ (recordingCodecAdpcmLoop (out.data(), body.data(), 105, &state), -1);
    EXPECT_EQ (recordingCodecAdpcmLoop (out.data(), body.data(), 105, nullptr), -1);
    // Setting up with a rate of 0 leaves the state as unusable as one that was never set up.
    sheersndSetUp (state, 0);
    EXPECT_EQ (recordingCodecAdpcmLoop (out.data(), body.data(), 105, &state), -1);
    sheersndSetUp (state, 48000);
    // A codebook length that is not supported differs from a missing set-up: the loop returns 0
    // samples here, not -1.
    state.codebookLength = 5;
    EXPECT_EQ (recordingCodecAdpcmLoop (out.data(), body.data(), 105, &state), 0);
    EXPECT_EQ (printedBy ([&]
                          { EXPECT_EQ (recordingCodecDecodeCodebook (3, 6, 0, state.stepRecord, state.coefficients), 0); }),
               "Codebook length not supported 6\n");
}

TEST (SheersndCodec, AHintWithinOneKeepsTheStepAndAFartherOneResetsIt)
{
    SheersndState state{};
    sheersndSetUp (state, 48000);
    // Gives the step a history, so that it differs from that of a fresh state. Multiplying by 5
    // modulo 16 runs through all sixteen codes: 0, 5, 10, 15, 4 and so on.
    for (uint32_t code = 0; code < 40; ++code)
        recordingCodecDecodeCodebook ((code * 5) & 15, 8, 0, state.stepRecord, state.coefficients);

    // Takes the state by value, so every probe starts from the same history and leaves the
    // original unchanged.
    const auto stepAfter = [&] (SheersndState from, uint32_t word)
    {
        recordingCodecDecodeCodebook (word, 8, 0, from.stepRecord, from.coefficients);
        return from.stepRecord.step;
    };
    const auto unhinted = stepAfter (state, 5);
    std::vector<int> kept;
    // Bit 9 tells the decoder that the word carries a hint, and bits 16 to 23 hold it, hence the
    // 256 values tried. A hint that is kept leaves the same step as the word without one.
    for (uint32_t hint = 0; hint < 256; ++hint)
        if (stepAfter (state, 5 | (1u << 9) | (hint << 16)) == unhinted)
            kept.push_back ((int)hint);
    ASSERT_EQ (kept.size(), 3u) << "the running step's own hint and its neighbours";
    EXPECT_EQ (kept[1] - kept[0], 1);
    EXPECT_EQ (kept[2] - kept[1], 1);

    // Two away resets the step to the hint, whatever the history.
    const auto far = (uint32_t)(kept[2] + 1);
    SheersndState other{};
    sheersndSetUp (other, 48000);
    const auto resetStep = stepAfter (state, 5 | (1u << 9) | (far << 16));
    EXPECT_NE (resetStep, unhinted);
    // A state with no history ends at the same step, so after a reset only the hint counts.
    EXPECT_EQ (stepAfter (other, 5 | (1u << 9) | (far << 16)), resetStep);
}

TEST (SheersndCodec, TheDitherFollowsTheSharedNoiseGenerator)
{
    ugg::Bytes body (105, 0x88);
    body[0] = 0;
    body[1] = 0x80;
    body[2] = 0xdd;
    std::vector<int32_t> first (204), again (204), shifted (204);
    const auto decodeFromNoise = [&] (uint32_t noise, std::vector<int32_t>& out)
    {
        // The generator lies outside the state, so a fresh state alone would not make two runs
        // equal.
        setSheersndNoiseValue (noise);
        SheersndState state{};
        sheersndSetUp (state, 48000);
        recordingCodecAdpcmLoop (out.data(), body.data(), 105, &state);
    };
    decodeFromNoise (1, first);
    // The generator's value after one block; an equal run must leave it at the same point as well
    // as give equal samples.
    const auto advanced = sheersndNoiseValue();
    EXPECT_NE (advanced, 1u);
    decodeFromNoise (1, again);
    EXPECT_EQ (first, again);
    EXPECT_EQ (sheersndNoiseValue(), advanced);
    decodeFromNoise (0x12345678, shifted);
    EXPECT_NE (first, shifted);
}

TEST (SheersndCodec, ReviewedFixtureDecodesToItsStoredOutput)
{
    const auto packetsFile = codecFixture ("sheersnd-sine.packets");
    const auto decodedFile = codecFixture ("sheersnd-sine.decoded");
    const auto target = ugg::sine (20 * sheersndBlockSamples, 0.25, 100.0);
    if (regeneratingFixtures())
    {
        // Encoding starts from the same generator value that decodeSheersndPackets sets before it
        // decodes.
        setSheersndNoiseValue (1);
        savePackets (packetsFile, ugg::encodeSheersnd (target, 0xdd));
        saveSamples (decodedFile, decodeSheersndPackets (loadPackets (packetsFile, sheersndBlockBytes)));
    }
    const auto decoded = decodeSheersndPackets (loadPackets (packetsFile, sheersndBlockBytes));
    const auto stored = loadSamples (decodedFile);
    ASSERT_EQ (decoded.size(), 20u * sheersndBlockSamples);
    ASSERT_EQ (stored.size(), decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i)
        ASSERT_EQ (decoded[i], stored[i]) << "sample " << i;
    // The first block is left out of the ratio, as the decoder starts there with no history.
    EXPECT_GT (snrDb (target, decoded, sheersndBlockSamples), 45.0);
}
} // namespace velk
