// Recordings and sounds come from consoles, transmitters, users' folders and drives. Each
// input is handed to the program as a file of every extension it reads (WAV, AIFF, FLAC,
// Ogg, MP3 and the devices' UGG and EGG), and goes the way the program takes it: opened
// through the one registration and its checks, its cue markers, its broadcast-wave values,
// the scan's arithmetic on them, then a file stream prepared at 48 kHz with the player's and
// the exporter's block sizes reading a few blocks, then its whole length read as the exporter
// and the conversions do. The same bytes are an MP3's ".rsk" side file too. None of it may
// crash, hang, read out of bounds, overflow, allocate by an unchecked size or open at a
// length beyond what its bytes can carry, whatever the bytes.
#include "audio/export/AudioExporter.h"
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/EGGEncoderAudioFormat.h"
#include "audio/formats/Mp3FrameScan.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/RecordingFileMetadata.h"
#include "audio/formats/UGGEncoderAudioFormat.h"
#include "audio/streams/FileInputAudioStream.h"
#include "media/RecordingEntry.h"

#include "FuzzScratch.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace
{
const char* const scratchPrefix = "corvane-fuzz-recording-";
const char* const extensions[] = {".wav", ".aiff", ".flac", ".ogg", ".mp3", ".UGG", ".EGG"};

/** This process's scratch folder: the input under one name, linked under each extension
    while an input runs, so that it is written once. Nothing of it outlives the input. */
struct Scratch
{
    Scratch()
        : folder (fuzz_scratch::temporaryFolder() + "/" + scratchPrefix + std::to_string ((long)::getpid()))
    {
    }

    /** Writes the input and links it under every extension; false when that fails. */
    bool hold (const uint8_t* data, size_t size)
    {
        if (::mkdir (folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        const auto input = folder + "/input";
        if (!fuzz_scratch::writeFile (input, data, size))
            return false;
        for (const auto* extension : extensions)
            if (::link (input.c_str(), pathFor (extension).c_str()) != 0 && errno != EEXIST)
                return false;
        // Beside "input.mp3", its side file.
        return ::link (input.c_str(), pathFor (".rsk").c_str()) == 0 || errno == EEXIST;
    }

    /** Removes the folder and its files. */
    void release() { fuzz_scratch::removeFolder (folder); }

    std::string pathFor (const char* extension) const { return folder + "/input" + extension; }

    std::string folder;
};

juce::AudioFormatManager& programFormats()
{
    static juce::AudioFormatManager formats;
    static const bool registered = []
    { registerProgramAudioFormats (formats); return true; }();
    (void)registered;
    return formats;
}

/** Random access as the waveform and a seek do. */
void readAround (juce::AudioFormatReader& reader, juce::int64 hint)
{
    if (reader.lengthInSamples <= 0)
        return;
    juce::AudioBuffer<float> block ((int)reader.numChannels, 300);
    const auto length = reader.lengthInSamples;
    for (auto start : {juce::int64{0}, length / 2, length - 1, hint % length})
        reader.read (&block, 0, 300, start, true, true);
}

/** The scan's arithmetic on what the file says: its length in seconds, its time reference in
    milliseconds, its chapters. */
void scanArithmetic (const juce::AudioFormatReader& reader, const juce::StringPairArray& broadcastWave, const MarkerList& markers)
{
    RecordingEntry entry;
    entry.totalFrames = reader.lengthInSamples;
    entry.sampleRate = reader.sampleRate;
    entry.length = (double)entry.totalFrames / entry.sampleRate;
    const auto reference = leadingDecimalNumber (broadcastWave.getValue ("bwav time reference", "0"));
    entry.timeReference = samplesToMilliseconds (reference, (int64_t)entry.sampleRate);
    entry.markers = markers;
    (void)buildChapters (entry, (uint64_t)entry.totalFrames);
}

/** A file stream as the player (an audio device's block) or the exporter uses it, at 48 kHz:
    a few slices read through its ring, then (as a seek does) from the middle. Each slice of
    a wide file at a far higher rate converts thousands of frames of every channel: slow
    under the sanitizers, so a few. */
void streamBlocks (juce::AudioFormatManager& formats, const juce::String& path, uint64_t block, int slices, bool seek)
{
    juce::TimeSliceThread thread ("not started");
    FileInputAudioStream stream (thread, formats, true);
    stream.sampleRate.set (48000.0);
    stream.blockSize.set (block);
    stream.files.set ({path});
    stream.useTimeSlice(); // opens the file, as the stream's thread does, and reads a block
    const int channels = stream.getNumChannels();
    if (channels <= 0)
        return;
    juce::AudioBuffer<float> out (channels, (int)block);
    for (int i = 0; i < slices && !stream.isEndReached() && !stream.hasError(); ++i)
    {
        stream.useTimeSlice();
        if (stream.getNumReady() >= (int64_t)block)
            stream.read (out);
    }
    if (seek)
    {
        stream.setPosition (stream.getLengthInOutputSamples() / 2, true);
        stream.useTimeSlice();
    }
}

/** The most frames a byte of the format can carry (as the program's open bounds them, stated
    again here): a length beyond the file's bytes times this is believed, not read. */
double framesPerByte (const juce::String& formatName)
{
    if (formatName == "FLAC file")
        return 65535.0 / 8.0; // a frame of 65535 samples takes at least 8 bytes
    if (formatName == "Ogg-Vorbis file")
        return 4096.0; // a packet of 4096 samples takes at least a byte
    if (formatName == "MP3 file")
        return 1152.0 / 24.0;
    if (formatName == "UGG file")
        return 65536.0 / 27.0; // a page header without a body stands for at most 65536
    return 1.0;                // an 8-bit mono frame of WAV or AIFF, a peak value
}

/** Reads the whole length as the exporter and the conversions do, a block at a time from
    the start, each block with every channel. A FLAC of constant frames holds hours in a few
    kilobytes, and its reads cost what they deliver: past a budget the start and the end
    are read. A read that runs dry ends it, as it ends the stream. */
void readWholeLength (juce::AudioFormatReader& reader)
{
    const auto length = reader.lengthInSamples;
    if (length <= 0 || reader.numChannels == 0)
        return;
    constexpr int block = 4096;
    constexpr juce::int64 budget = 1 << 17;
    const int channels = (int)juce::jmin<unsigned int> (reader.numChannels, 8);
    std::vector<std::vector<int>> buffers ((size_t)channels, std::vector<int> (block));
    std::vector<int*> pointers;
    for (auto& b : buffers)
        pointers.push_back (b.data());
    const auto readSpan = [&] (juce::int64 from, juce::int64 to)
    {
        for (auto at = from; at < to; at += block)
            if (!reader.read (pointers.data(), channels, at, (int)juce::jmin<juce::int64> (block, to - at), false))
                return;
    };
    if (length <= budget)
        readSpan (0, length);
    else
    {
        readSpan (0, budget / 2);
        readSpan (length - budget / 2, length);
    }
}

int64_t plusOne (int64_t value)
{
    return value < std::numeric_limits<int64_t>::max() ? value + 1 : value;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Crashes and time-outs run no exit handlers: what their processes left goes now.
    fuzz_scratch::removeScratchOfEndedProcesses (scratchPrefix);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Scratch scratch;
    if (!scratch.hold (data, size))
    {
        scratch.release();
        return 0;
    }
    const juce::int64 hint = size > 0 ? data[0] * 977 : 0;
    auto& formats = programFormats();

    for (const auto* extension : extensions)
    {
        const juce::String path (scratch.pathFor (extension));
        const juce::File file (path);
        juce::String whyRefused;
        const auto reader = openAudioFileReader (formats, file, &whyRefused);
        if (reader == nullptr)
            continue;
        readAround (*reader, hint);
        if ((double)reader->lengthInSamples > (double)size * framesPerByte (reader->getFormatName()))
            __builtin_trap(); // opened at a length its bytes cannot hold
        readWholeLength (*reader);
        if (const auto* ugg = dynamic_cast<const velk::UGGEncoderAudioFormat::Reader*> (reader.get()))
            (void)ugg->isPcmStream();
        if (const auto* egg = dynamic_cast<const velk::EGGEncoderAudioFormat::Reader*> (reader.get()))
            (void)egg->getFirstGranule();

        MarkerList markers;
        markers.sampleRate = reader->sampleRate;
        readRecordingMarkers ({path}, markers, formats, true);

        // The exporter's and the scan's path: the broadcast-wave values and the sample
        // counts of its iXML.
        juce::StringPairArray broadcastWave;
        if (readBroadcastWaveMetadata (path, broadcastWave, formats) > 0)
        {
            juce::int64 timestamp = 0, reference = 0;
            auto ixml = broadcastWave.getValue ("IXML", {});
            if (readIxmlSampleCounts (ixml, timestamp, reference))
                writeIxmlSampleCounts (ixml, plusOne (timestamp), plusOne (reference));
        }
        scanArithmetic (*reader, broadcastWave, markers);

        // The player and the exporter take recordings and sounds, never the peak files.
        if (std::strcmp (extension, ".EGG") != 0)
        {
            streamBlocks (formats, path, 512, 1, true);
            streamBlocks (formats, path, (uint64_t)AudioExporter::blockSamples, 1, false);
        }
    }
    // The side file as the MP3 reader reads it (it was offered beside "input.mp3" above).
    std::vector<uint32_t> table;
    (void)velk::readSeekTable (table, juce::String (scratch.pathFor (".rsk")), (juce::int64)size);
    scratch.release();
    return 0;
}
