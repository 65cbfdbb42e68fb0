/*
 * Checks how the program opens WAV, AIFF and Ogg files: crafted files with false sizes must give
 * the frames really present or no reader, and files written by the framework must read the same
 * through both readers. The fixture registers the program's formats and provides a temporary
 * directory, filled either with raw bytes or with audio from a framework writer. Tests open these
 * files through openAudioFileReader, where a null result means the file was refused, and then
 * compare lengths, samples and metadata. A named pipe and joined Ogg streams cover inputs that are
 * not ordinary single recordings.
 */
#include "audio/formats/CheckedAiffAudioFormat.h"
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/RecordingFileMetadata.h"

#include "TempDirectory.h"
#include "emulators/audio/HostileWavFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace hostile = emulators::hostile;

namespace
{
// Copies the pairs into a sorted map, so two readers compare equal even if they deliver the same
// values in a different order.
std::map<juce::String, juce::String> metadataOf (const juce::AudioFormatReader& reader)
{
    std::map<juce::String, juce::String> values;
    for (int i = 0; i < reader.metadataValues.size(); ++i)
        values[reader.metadataValues.getAllKeys()[i]] = reader.metadataValues.getAllValues()[i];
    return values;
}

/** Every sample of the reader as the integers it delivers (floats by their bits). */
std::vector<int> allSamples (juce::AudioFormatReader& reader)
{
    const auto channels = (int)reader.numChannels;
    const auto length = (int)reader.lengthInSamples;
    // One spare element per channel keeps the pointers non-null for a reader of zero length, since
    // the framework takes a null channel pointer as one to skip. The spare is not copied into the
    // result.
    std::vector<std::vector<int>> planes ((size_t)channels, std::vector<int> ((size_t)length + 1));
    std::vector<int*> pointers;
    for (auto& p : planes)
        pointers.push_back (p.data());
    reader.read (pointers.data(), channels, 0, length, false);
    // Channels follow one another instead of being interleaved: with 2 channels of 1000 frames,
    // index 1000 is the first frame of the second channel.
    std::vector<int> all;
    for (auto& p : planes)
        all.insert (all.end(), p.begin(), p.begin() + length);
    return all;
}

struct CheckedWavTest : ::testing::Test
{
    CheckedWavTest() { registerProgramAudioFormats (formats); }

    // Replaces a file of the same name, so loops can use one name for case after case.
    juce::File put (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = temp.dir.getChildFile (name);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    /** A file written by the framework's writer, as the program writes its exports. */
    juce::File written (const juce::String& name, juce::AudioFormat& format, int channels, int bits, const juce::StringPairArray& metadata, int frames)
    {
        const auto file = temp.dir.getChildFile (name);
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 48000.0, (unsigned int)channels, bits, metadata, 0));
        // An EXPECT with a manual return, because the ASSERT macros can only be used in functions
        // that return void.
        EXPECT_NE (writer, nullptr) << name;
        if (writer == nullptr)
            return {};
        // The writer owns the stream only once it has been created. Until then the unique_ptr
        // keeps it, so a failed creation still deletes it; after success, keeping it here as well
        // would delete it twice.
        stream.release();
        juce::AudioBuffer<float> buffer (channels, frames);
        // The seed depends only on the format, so each run writes the same samples: 16 bits and 2
        // channels give 16 * 31 + 2 = 498.
        juce::Random random (bits * 31 + channels);
        // The samples lie between -0.9 and 0.9, short of full scale, so no sample size has to clip
        // them.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, random.nextFloat() * 1.8f - 0.9f);
        // The writer is destroyed on return, which completes the header and flushes the data
        // before the caller opens the file.
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        return file;
    }

    testing_support::TempDirectory temp;
    juce::AudioFormatManager formats;
};
} // namespace

TEST_F (CheckedWavTest, TheProgramsWavAndAiffAreTheCheckedOnes)
{
    EXPECT_NE (dynamic_cast<velk::CheckedWavAudioFormat*> (formats.findFormatForFileExtension (".wav")), nullptr);
    EXPECT_NE (dynamic_cast<velk::CheckedWavAudioFormat*> (formats.findFormatForFileExtension (".bwf")), nullptr);
    EXPECT_NE (dynamic_cast<velk::CheckedWavAudioFormat*> (formats.getDefaultFormat()), nullptr);
    EXPECT_NE (dynamic_cast<velk::CheckedAiffAudioFormat*> (formats.findFormatForFileExtension (".aiff")), nullptr);
    // A look-up by extension shows one format only. Going through the whole list also finds a
    // plain framework format registered beside the checked one, which could otherwise still be
    // tried on a file.
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);
        // The checked classes derive from the framework's, so a format counts as plain when the
        // cast to the framework's class succeeds and the cast to the checked class fails.
        const bool plainFrameworkReader = (dynamic_cast<juce::WavAudioFormat*> (format) != nullptr && dynamic_cast<velk::CheckedWavAudioFormat*> (format) == nullptr) || (dynamic_cast<juce::AiffAudioFormat*> (format) != nullptr && dynamic_cast<velk::CheckedAiffAudioFormat*> (format) == nullptr);
        EXPECT_FALSE (plainFrameworkReader) << format->getFormatName();
    }
}

TEST_F (CheckedWavTest, HostileFilesOpenAtOnceWithTheFramesTheyHoldOrNotAtAll)
{
    for (const auto& c : hostile::cases())
    {
        const auto file = put (c.name, c.bytes);
        const auto reader = openAudioFileReader (formats, file, velk::CheckedWavAudioFormat::Metadata::all);
        // A negative frame count marks a case that must be refused; zero or more is the exact
        // length expected.
        if (c.frames < 0)
        {
            EXPECT_EQ (reader, nullptr) << c.name;
            continue;
        }
        ASSERT_NE (reader, nullptr) << c.name;
        EXPECT_EQ (reader->lengthInSamples, c.frames) << c.name;
        EXPECT_EQ (reader->numChannels, 1u) << c.name;
        // Only the recording cut short has a "data" chunk that claims more than is there.
        EXPECT_EQ (velk::claimsMoreThanItHolds (*reader), juce::String (c.name) == "Cut short.wav") << c.name;
        // Every sample the file holds reads back (frame i holds i * 64).
        const auto read = allSamples (*reader);
        // The reader delivers 16-bit samples in the upper half of a 32-bit integer: frame 3 holds
        // 192 and reads as 192 * 65536 = 12582912.
        for (size_t i = 0; i < read.size(); ++i)
            ASSERT_EQ (read[i], (int)(i * 64) << 16) << c.name << " frame " << i;

        // The scan's and the exporter's metadata reads end too.
        MarkerList markers;
        juce::int64 base = 0;
        readCueMarkers (*reader, markers, base, false, true);
        juce::StringPairArray values;
        readBroadcastWaveMetadata (file.getFullPathName(), values, formats);
    }
}

TEST_F (CheckedWavTest, TheIxmlDocumentIsDeliveredAsItIsAndOnlyWhenItIsText)
{
    const auto instruction = openAudioFileReader (formats, put ("a.wav", hostile::instructionInIxmlAndAxml()), velk::CheckedWavAudioFormat::Metadata::all);
    ASSERT_NE (instruction, nullptr);
    // The processing instruction is still in the text, so the document is passed on as stored and
    // not rebuilt from its parsed form.
    EXPECT_EQ (instruction->metadataValues.getValue ("IXML", {}), "<BWFXML><?x?>b</BWFXML>");

    const auto notText = openAudioFileReader (formats, put ("b.wav", hostile::invalidUtf8Ixml()), velk::CheckedWavAudioFormat::Metadata::all);
    // Text that is not valid UTF-8 costs the file only this one value; the audio still opens.
    ASSERT_NE (notText, nullptr);
    EXPECT_FALSE (notText->metadataValues.containsKey ("IXML"));

    // ASWG values come out of a well-formed document, as the framework's reader gave them.
    const auto aswg = hostile::riff (hostile::format() + hostile::samples (4) + hostile::chunk ("iXML", "<BWFXML><IXML_VERSION>3.01</IXML_VERSION><ASWG><project>Tour</project></ASWG></BWFXML>"));
    const auto withAswg = openAudioFileReader (formats, put ("c.wav", hostile::bytes (aswg)), velk::CheckedWavAudioFormat::Metadata::all);
    ASSERT_NE (withAswg, nullptr);
    // Elements inside ASWG become keys of their own, without the name of their parent.
    EXPECT_EQ (withAswg->metadataValues.getValue ("project", {}), "Tour");
    EXPECT_EQ (withAswg->metadataValues.getValue ("IXML_VERSION", {}), "3.01");
}

TEST_F (CheckedWavTest, ReadsWhatTheFrameworksReaderReadsFromTheProgramsOwnFiles)
{
    // Broadcast-wave values, two cue points (one a dropout, its identifier's top bit set) and
    // their labels, in every sample size the program writes.
    auto metadata = juce::WavAudioFormat::createBWAVMetadata ("take one", "Velk", "ref", juce::Time (2026, 0, 2, 3, 4), 123456789012LL, "A=PCM,F=48000");
    metadata.set ("NumCuePoints", "2");
    metadata.set ("Cue0Identifier", "0");
    metadata.set ("Cue0Offset", "100");
    // Identifiers are kept as signed decimal text: -2147483647 is the 32-bit pattern 0x80000001.
    // The label further down must carry the same text to belong to this cue point.
    metadata.set ("Cue1Identifier", "-2147483647");
    metadata.set ("Cue1Offset", "250");
    metadata.set ("NumCueLabels", "2");
    metadata.set ("CueLabel0Identifier", "0");
    metadata.set ("CueLabel0Text", "01");
    metadata.set ("CueLabel1Identifier", "-2147483647");
    metadata.set ("CueLabel1Text", "Dropout");

    juce::WavAudioFormat framework;
    struct Case
    {
        int channels, bits;
    };
    for (const auto c : {Case{1, 8}, Case{2, 16}, Case{2, 24}, Case{3, 32}})
    {
        const auto name = juce::String (c.channels) + "x" + juce::String (c.bits) + ".wav";
        const auto file = written (name, framework, c.channels, c.bits, metadata, 1000);
        // The framework's reader owns the stream; the true argument has it deleted even when no
        // reader can be made.
        std::unique_ptr<juce::AudioFormatReader> theirs (framework.createReaderFor (new juce::FileInputStream (file), true));
        const auto ours = openAudioFileReader (formats, file, velk::CheckedWavAudioFormat::Metadata::all);
        ASSERT_NE (theirs, nullptr) << name;
        ASSERT_NE (ours, nullptr) << name;
        EXPECT_EQ (ours->getFormatName(), "WAV file");
        EXPECT_EQ (ours->numChannels, theirs->numChannels) << name;
        EXPECT_EQ (ours->sampleRate, theirs->sampleRate) << name;
        EXPECT_EQ (ours->bitsPerSample, theirs->bitsPerSample) << name;
        EXPECT_EQ (ours->usesFloatingPointData, theirs->usesFloatingPointData) << name;
        // The fixed number is checked as well, because two readers that were wrong in the same way
        // would still agree with each other.
        EXPECT_EQ (ours->lengthInSamples, 1000) << name;
        EXPECT_EQ (ours->lengthInSamples, theirs->lengthInSamples) << name;
        EXPECT_EQ (metadataOf (*ours), metadataOf (*theirs)) << name;
        // Compared as a plain condition, so a failure prints one sentence and not thousands of
        // samples.
        EXPECT_TRUE (allSamples (*ours) == allSamples (*theirs)) << name << ": the samples differ";
    }
}

TEST_F (CheckedWavTest, FloatAndExtensibleFilesReadLikeTheFrameworksReaderReadsThem)
{
    juce::WavAudioFormat framework;
    // More than two channels make the framework's writer write WAVE_FORMAT_EXTENSIBLE with
    // a channel mask.
    juce::StringPairArray none;
    // One channel gives the plain format chunk and six the extensible one, so both header forms
    // are compared.
    for (const auto channels : {1, 6})
    {
        const auto pcm = written ("pcm" + juce::String (channels) + ".wav", framework, channels, 24, none, 500);
        std::unique_ptr<juce::AudioFormatReader> theirs (framework.createReaderFor (new juce::FileInputStream (pcm), true));
        const auto ours = openAudioFileReader (formats, pcm, velk::CheckedWavAudioFormat::Metadata::all);
        ASSERT_NE (ours, nullptr);
        EXPECT_EQ (metadataOf (*ours), metadataOf (*theirs));
        EXPECT_TRUE (allSamples (*ours) == allSamples (*theirs));
    }

    // A float file as a recorder writes it: format 3, 32 bits.
    std::string body;
    for (int i = 0; i < 16; ++i)
    {
        // Sixteenths are exact in binary floating point, so nothing is lost to rounding between
        // writing and reading.
        const float value = (float)i / 16.0f;
        uint32_t bits = 0;
        // Copies the bit pattern; a cast would convert the number, turning 0.5 into 0.
        std::memcpy (&bits, &value, 4);
        body += hostile::little (bits, 4);
    }
    const auto rate = hostile::little (48000, 4);
    // The fields in order: format, channels, sample rate, bytes per second (48000 * 4 = 192000),
    // bytes per frame and bits per sample. They must agree with each other, as one channel of 32
    // bits makes 4 bytes per frame.
    const auto fmt = hostile::chunk ("fmt ", hostile::little (3, 2) + hostile::little (1, 2) + rate + hostile::little (48000 * 4, 4) + hostile::little (4, 2) + hostile::little (32, 2));
    const auto file = put ("float.wav", hostile::bytes (hostile::riff (fmt + hostile::chunk ("data", body))));
    const auto ours = openAudioFileReader (formats, file, velk::CheckedWavAudioFormat::Metadata::all);
    ASSERT_NE (ours, nullptr);
    EXPECT_TRUE (ours->usesFloatingPointData);
    juce::AudioBuffer<float> read (1, 16);
    ours->read (&read, 0, 16, 0, true, true);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (read.getSample (0, i), (float)i / 16.0f);
}

TEST_F (CheckedWavTest, SixtyFourBitFilesTakeTheirSizesFromDs64AndStopAtTheFilesEnd)
{
    // Builds a recording whose real data size stands only in the ds64 chunk, independent of how
    // many frames follow. That lets a case claim more or less than it holds.
    auto rf64 = [] (const char* id, uint64_t dataSize, int frames)
    {
        std::string data;
        for (int i = 0; i < frames; ++i)
            data += hostile::little ((uint32_t)(i * 64), 2);
        // The 64-bit size is stored as two 32-bit halves, the low one first: 1 shifted left by 40
        // gives a low half of 0 and a high half of 256. The body is 8 + 8 + 12 = 28 bytes long.
        const std::string ds64Body = hostile::little (0, 4) + hostile::little (0, 4) + hostile::little ((uint32_t)dataSize, 4) + hostile::little ((uint32_t)(dataSize >> 32), 4) + std::string (12, '\0');
        // The data header is put together by hand, because its size field must be all ones, the
        // sign that ds64 holds the real size; a helper that fills in the true length would defeat
        // the case.
        const auto chunks = hostile::chunk ("ds64", ds64Body) + hostile::format() + "data" + hostile::little (0xFFFFFFFFu, 4) + data;
        return hostile::bytes (std::string (id) + hostile::little (0xFFFFFFFFu, 4) + "WAVE" + chunks);
    };
    struct Case
    {
        const char* id;
        uint64_t dataSize;
        int framesInFile;
        juce::int64 expected;
        bool claimsMore;
    };
    // The expected length is the smaller of claim and content, at 2 bytes per frame: a claim of
    // 120 bytes gives 60 frames although 100 are there, and a terabyte gives the 100 that exist.
    // The last claim would be -1 if taken as signed, and must still yield its 10 frames.
    const Case cases[] = {
        {"RF64", 200, 100, 100, false},
        {"BW64", 120, 100, 60, false},
        {"RF64", 1ULL << 40, 100, 100, true}, // a terabyte claimed, 200 bytes there
        {"BW64", ~0ULL, 10, 10, true},
    };
    for (const auto& c : cases)
    {
        const auto reader = openAudioFileReader (formats, put ("big.wav", rf64 (c.id, c.dataSize, c.framesInFile)), velk::CheckedWavAudioFormat::Metadata::all);
        ASSERT_NE (reader, nullptr) << c.id << " " << c.dataSize;
        EXPECT_EQ (reader->lengthInSamples, c.expected) << c.id << " " << c.dataSize;
        EXPECT_EQ (velk::claimsMoreThanItHolds (*reader), c.claimsMore) << c.id << " " << c.dataSize;
        const auto read = allSamples (*reader);
        for (size_t i = 0; i < read.size(); ++i)
            ASSERT_EQ (read[i], (int)(i * 64) << 16);
    }
}

TEST_F (CheckedWavTest, AiffFilesAreReadOnlyWhenTheirChunksFitTheFile)
{
    juce::AiffAudioFormat framework;
    juce::StringPairArray none;
    const auto good = written ("good.aiff", framework, 2, 16, none, 300);
    std::unique_ptr<juce::AudioFormatReader> theirs (framework.createReaderFor (new juce::FileInputStream (good), true));
    const auto ours = openAudioFileReader (formats, good, velk::CheckedWavAudioFormat::Metadata::all);
    ASSERT_NE (ours, nullptr);
    EXPECT_EQ (ours->lengthInSamples, 300);
    EXPECT_TRUE (allSamples (*ours) == allSamples (*theirs));

    // Cut short: the frames that are there.
    juce::MemoryBlock bytes;
    good.loadFileAsData (bytes);
    // A frame takes 2 channels * 2 bytes = 4 bytes, so 400 bytes off the end remove 100 of the 300
    // frames.
    const auto cut = put ("cut.aiff", juce::MemoryBlock (bytes.getData(), bytes.getSize() - 400));
    const auto shortReader = openAudioFileReader (formats, cut, velk::CheckedWavAudioFormat::Metadata::all);
    ASSERT_NE (shortReader, nullptr);
    EXPECT_EQ (shortReader->lengthInSamples, 200);

    // Writes the lowest n bytes with the most significant first, as AIFF stores its numbers: big
    // (300, 2) gives the bytes 1 and 44.
    auto big = [] (uint32_t value, int n)
    {
        std::string out;
        for (int i = n - 1; i >= 0; --i)
            out += (char)(value >> (8 * i));
        return out;
    };
    // The FORM size counts the four letters of the type as well as the chunks, hence the 4 added.
    auto aiff = [&] (const std::string& chunks)
    { return hostile::bytes ("FORM" + big ((uint32_t)chunks.size() + 4, 4) + "AIFF" + chunks); };
    // Channels, frames, bits and rate take 2 + 4 + 2 + 10 = 18 bytes, the size given. The explicit
    // length of 10 is needed because the literal contains zero bytes, and a string built without
    // it would end at the first one.
    const auto comm = "COMM" + big (18, 4) + big (1, 2) + big (32, 4) + big (16, 2) + std::string ("\x40\x0E\xBB\x80\0\0\0\0\0\0", 10);
    // 8 bytes of offset and block size come before the samples; the remaining 64 bytes are the 32
    // mono frames of 16 bits that the common chunk announces.
    const auto sound = "SSND" + big (8 + 64, 4) + std::string (8 + 64, '\0');
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
    // Each entry contradicts itself in one place. A marker chunk of 2 bytes, for example, has room
    // for the count 65535 but not for a single marker, and the frame count 0x80000000 is negative
    // as a signed 32-bit number.
    const Case refused[] = {
        {"instrument claiming 4 GiB", aiff (comm + "INST" + big (0xFFFFFFF0u, 4) + std::string (8, '\0'))},
        {"65535 markers in 2 bytes", aiff (comm + "MARK" + big (2, 4) + big (65535, 2) + sound)},
        {"65535 comments in 2 bytes", aiff (comm + "COMT" + big (2, 4) + big (65535, 2) + sound)},
        {"a category shorter than its header", aiff (comm + "cate" + big (2, 4) + "ab" + sound)},
        {"a negative frame count", aiff ("COMM" + big (18, 4) + big (1, 2) + big (0x80000000u, 4) + big (16, 2) + std::string ("\x40\x0E\xBB\x80\0\0\0\0\0\0", 10) + sound)},
        {"300 channels", aiff ("COMM" + big (18, 4) + big (300, 2) + big (32, 4) + big (16, 2) + std::string ("\x40\x0E\xBB\x80\0\0\0\0\0\0", 10) + sound)},
    };
    for (const auto& c : refused)
        EXPECT_EQ (openAudioFileReader (formats, put ("bad.aiff", c.bytes)), nullptr) << c.name;
    // The same common and sound chunks without an altered one are accepted, so the refusals above
    // come from the altered values and not from the way these files are built.
    const auto fine = openAudioFileReader (formats, put ("fine.aiff", aiff (comm + sound)));
    ASSERT_NE (fine, nullptr);
    EXPECT_EQ (fine->lengthInSamples, 32);
}

// Opening a pipe for reading normally blocks until something opens it for writing, which nothing
// does here. All three ways into a file must therefore turn it away beforehand, or the test would
// hang.
TEST_F (CheckedWavTest, ANamedPipeIsNeverOpened)
{
    const auto pipe = temp.dir.getChildFile ("Pipe.wav");
    ASSERT_TRUE (hostile::makePipe (pipe));
    EXPECT_EQ (openAudioFileReader (formats, pipe), nullptr);
    juce::StringPairArray values;
    EXPECT_EQ (readBroadcastWaveMetadata (pipe.getFullPathName(), values, formats), 0);
    MarkerList markers;
    markers.sampleRate = 48000.0;
    readRecordingMarkers ({pipe.getFullPathName()}, markers, formats, true);
    EXPECT_TRUE (markers.markers.empty());
}

TEST_F (CheckedWavTest, AChainedOggIsReadOnlyWhenItsStreamsHaveOneChannelCount)
{
    juce::OggVorbisAudioFormat framework;
    juce::StringPairArray none;
    const auto stereo = written ("stereo.ogg", framework, 2, 16, none, 4800);
    const auto mono = written ("mono.ogg", framework, 1, 16, none, 4800);
    const auto alsoStereo = written ("also stereo.ogg", framework, 2, 16, none, 4800);
    // Two complete Ogg files placed end to end form one valid chained file, so plain concatenation
    // is enough.
    auto chain = [&] (const juce::String& name, const juce::File& a, const juce::File& b)
    {
        juce::MemoryBlock first, second;
        a.loadFileAsData (first);
        b.loadFileAsData (second);
        first.append (second.getData(), second.getSize());
        return put (name, first);
    };

    const auto single = openAudioFileReader (formats, stereo);
    ASSERT_NE (single, nullptr);
    EXPECT_EQ (single->numChannels, 2u);
    // A later stream with fewer channels made the framework's reader read past the decoder's
    // channel table.
    EXPECT_EQ (openAudioFileReader (formats, chain ("fewer.ogg", stereo, mono)), nullptr);
    const auto agreeing = openAudioFileReader (formats, chain ("agreeing.ogg", stereo, alsoStereo));
    ASSERT_NE (agreeing, nullptr);
    juce::AudioBuffer<float> block (2, 2000);
    // Each part was written with 4800 frames, so reading 2000 from frame 4000 crosses the join:
    // 800 come from the first stream and 1200 from the second. The values are not compared; the
    // read has to get over the change of stream.
    agreeing->read (&block, 0, 2000, 4000, true, true);
}
