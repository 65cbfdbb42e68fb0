#include "audio/formats/LAMEEncoderAudioFormat.h"

#include "audio/formats/Mp3FrameScan.h"
#include "audio/formats/Mp3SeekTables.h"
#include "audio/streams/CheckedFileOutputStream.h"
#include "sync/RegularFile.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velk
{
namespace
{
constexpr int bitRates[4] = {128, 192, 256, 320};
constexpr int maxChunk = 1024;
constexpr int outputBufferSize = 8480; // LAME's worst case for 1024 samples: 1.25 x 1024 + 7200

// Frames decoded before a sought position. LAME's decoder gives nothing for a frame whose
// bit reservoir (up to 511 bytes of earlier frames) it has not seen, and small frames of a
// low or average bit rate hold under 200 bytes each, so two frames early (as other MP3
// readers do) leaves the sought audio silent; ten covers the reservoir at any rate.
constexpr int warmUpFrames = 10;

lame_global_flags* encoderOf (void* p)
{
    return static_cast<lame_global_flags*> (p);
}

hip_t decoderOf (void* p)
{
    return static_cast<hip_t> (p);
}

void ignoreReport (const char*, va_list)
{
}

hip_t newDecoder()
{
    hip_t hip = hip_decode_init();
    if (hip != nullptr)
    {
        hip_set_errorf (hip, ignoreReport);
        hip_set_debugf (hip, ignoreReport);
        hip_set_msgf (hip, ignoreReport);
    }
    return hip;
}

bool isMp3OutputRate (int rate)
{
    for (int r : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000})
        if (r == rate)
            return true;
    return false;
}

/** Returns the bytes of the shortest frame a stream of this header's version and rate can
    have: one at the lowest bit rate (32 kbit/s for MPEG-1, 8 otherwise), at least 1. */
juce::int64 smallestFrameLength (const Mp3FrameHeader& header)
{
    const auto rate = juce::jmax (1, header.sampleRate());
    return juce::jmax<juce::int64> (1, header.isMpeg1() ? 144 * 32000 / rate : 72 * 8000 / rate);
}

/** Skips a leading ID3v2 tag and the four-byte signature 41 69 44 01 with its length. */
void skipLeadingTags (juce::InputStream& stream)
{
    stream.setPosition (0);
    uint8_t head[10] = {};
    if (stream.read (head, 10) == 10 && std::memcmp (head, "ID3", 3) == 0)
    {
        const juce::int64 size = ((head[6] & 0x7f) << 21) | ((head[7] & 0x7f) << 14) | ((head[8] & 0x7f) << 7) | (head[9] & 0x7f);
        const juce::int64 footer = (head[5] & 0x10) != 0 ? 10 : 0;
        stream.setPosition (10 + size + footer);
    }
    else
    {
        stream.setPosition (0);
    }

    const auto at = stream.getPosition();
    uint8_t signature[6] = {};
    if (stream.read (signature, 6) == 6 && signature[0] == 0x41 && signature[1] == 0x69 && signature[2] == 0x44 && signature[3] == 0x01)
        stream.setPosition (at + 6 + ((signature[4] << 8) | signature[5]));
    else
        stream.setPosition (at);
}
} // namespace

LAMEEncoderAudioFormat::LAMEEncoderAudioFormat()
    : juce::AudioFormat ("MP3 file", ".mp3")
{
}

juce::AudioFormatReader* LAMEEncoderAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;
    auto reader = std::make_unique<Reader> (sourceStream, useSeekTable);
    if (reader->sampleRate > 0.0)
        return reader.release();
    if (!deleteStreamIfOpeningFails)
        reader->input = nullptr;
    return nullptr;
}

juce::AudioFormatWriter* LAMEEncoderAudioFormat::createWriterFor (juce::OutputStream* stream, double rate, unsigned int channels,
                                                                  int bits, const juce::StringPairArray& metadata, int quality)
{
    if (stream == nullptr || channels < 1 || channels > 2 || quality < 0 || quality > 7)
        return nullptr;
    return new Writer (stream, rate, channels, bits, metadata, quality, useSeekTable);
}

//==============================================================================
LAMEEncoderAudioFormat::Writer::Writer (juce::OutputStream* stream, double rate, unsigned int channels, int bits,
                                        const juce::StringPairArray& metadata, int quality, bool useSeekTable)
    : juce::AudioFormatWriter (stream, "MP3 file", rate, channels, (unsigned int)bits)
    , outputBuffer (outputBufferSize)
    , left (maxChunk)
    , right (maxChunk)
{
    writeSeekTableOnClose = useSeekTable && !metadata.containsKey (ignoreSeekTableKey);

    auto* gf = lame_init();
    encoder = gf;
    if (gf == nullptr)
    {
        failed = true;
        return;
    }

    const int wholeRate = (int)rate;
    lame_set_in_samplerate (gf, wholeRate);
    if (isMp3OutputRate (wholeRate))
        lame_set_out_samplerate (gf, wholeRate);
    lame_set_quality (gf, 2);
    lame_set_num_channels (gf, (int)channels);
    lame_set_mode (gf, channels == 1 ? MONO : STEREO);
    if (quality < 4)
    {
        lame_set_VBR (gf, vbr_off);
        lame_set_brate (gf, bitRates[quality]);
    }
    else
    {
        lame_set_VBR (gf, vbr_abr);
        lame_set_VBR_mean_bitrate_kbps (gf, bitRates[quality - 4]);
    }
    // The tags are fetched and written here, so that the information frame can be
    // rewritten at its known place when the file is closed.
    lame_set_write_id3tag_automatic (gf, 0);
    id3tag_init (gf);
    id3tag_add_v2 (gf);
    if (lame_init_params (gf) < 0)
    {
        failed = true;
        return;
    }

    const auto tagSize = lame_get_id3v2_tag (gf, outputBuffer.data(), outputBuffer.size());
    if (tagSize > 0 && tagSize <= outputBuffer.size())
        output->write (outputBuffer.data(), tagSize);
    positionAfterTag = output->getPosition();
}

LAMEEncoderAudioFormat::Writer::~Writer()
{
    auto* gf = encoderOf (encoder);
    if (gf == nullptr)
        return;

    if (!failed)
    {
        int flushed = lame_encode_flush (gf, outputBuffer.data(), (int)outputBuffer.size());
        if (flushResult.has_value())
            flushed = *flushResult;
        if (flushFailed (flushed))
        {
            lame_close (gf);
            encoder = nullptr;
            return;
        }
        if (flushed > 0)
            output->write (outputBuffer.data(), (size_t)flushed);

        const auto v1Size = lame_get_id3v1_tag (gf, outputBuffer.data(), outputBuffer.size());
        if (v1Size > 0 && v1Size <= outputBuffer.size())
            output->write (outputBuffer.data(), v1Size);

        const auto end = output->getPosition();
        const auto frameSize = lame_get_lametag_frame (gf, outputBuffer.data(), outputBuffer.size());
        if (frameSize > 0 && frameSize <= outputBuffer.size() && output->setPosition (positionAfterTag))
        {
            output->write (outputBuffer.data(), frameSize);
            output->setPosition (end);
        }
    }
    lame_close (gf);
    encoder = nullptr;

    if (writeSeekTableOnClose && !failed)
    {
        if (auto* file = dynamic_cast<juce::FileOutputStream*> (output))
        {
            file->flush();
            const auto path = file->getFile().getFullPathName();
            const auto sideFile = getSeekTableFile (path);
            if (sideFile.isNotEmpty())
                writeSeekTable (buildFrameIndex (path), sideFile);
        }
    }
}

bool LAMEEncoderAudioFormat::Writer::flushFailed (int flushed)
{
    if (flushed >= 0)
        return false;
    // The file would lack its last frames while every byte given to it was written.
    noteEncoderFailure();
    return true;
}

void LAMEEncoderAudioFormat::Writer::noteEncoderFailure()
{
    // The threaded writer that calls this drops the result: the stream carries the failure
    // to whoever owns the file, so a short MP3 never reads as done.
    failed = true;
    if (auto* checked = dynamic_cast<CheckedFileOutputStream*> (output))
        checked->markEncoderFailed();
}

int LAMEEncoderAudioFormat::Writer::encodeChunk (const short* l, const short* r, int numSamples, unsigned char* out, int outSize)
{
    return lame_encode_buffer (encoderOf (encoder), l, r, numSamples, out, outSize);
}

bool LAMEEncoderAudioFormat::Writer::write (const int** samples, int numSamples)
{
    auto* gf = encoderOf (encoder);
    if (gf == nullptr || failed || samples == nullptr || samples[0] == nullptr)
        return false;

    const int* l = samples[0];
    const int* r = (numChannels > 1 && samples[1] != nullptr) ? samples[1] : l;
    for (int done = 0; done < numSamples;)
    {
        const int n = juce::jmin (maxChunk, numSamples - done);
        for (int i = 0; i < n; ++i)
        {
            left[(size_t)i] = (short)(l[done + i] >> 16);
            right[(size_t)i] = (short)(r[done + i] >> 16);
        }
        const int bytes = encodeChunk (left.data(), right.data(), n, outputBuffer.data(), (int)outputBuffer.size());
        if (bytes < 0)
        {
            noteEncoderFailure();
            return false;
        }
        if (bytes > 0 && !output->write (outputBuffer.data(), (size_t)bytes))
            return false;
        done += n;
    }
    return true;
}

//==============================================================================
LAMEEncoderAudioFormat::Reader::Reader (juce::InputStream* stream, bool useSeekTable)
    : juce::AudioFormatReader (stream, "MP3 file")
{
    sampleRate = 0.0;
    numChannels = 0;
    lengthInSamples = 0;
    bitsPerSample = 16;
    usesFloatingPointData = false;

    skipLeadingTags (*input);
    if (!findFirstMp3Frame (*input))
        return;

    const auto firstFrame = input->getPosition();
    uint8_t bytes[4] = {};
    Mp3FrameHeader header;
    if (input->read (bytes, 4) < 4 || !parseMp3FrameHeader (bytes, header))
        return;
    samplesPerFrame = header.samplesPerFrame();
    ringSize = header.isMpeg1() ? 294912 : 147456;

    // The decoder's view of the stream start: rate, channels and, from an information
    // frame, the number of samples.
    bool variableRate = false;
    {
        hip_t probe = newDecoder();
        if (probe == nullptr)
            return;
        mp3data_struct info{};
        std::vector<short> l (8192), r (8192);
        std::vector<uint8_t> chunk (header.frameLength() > 0 ? (size_t)header.frameLength() : 4096);
        input->setPosition (firstFrame);
        for (int frames = 0; frames < 8 && info.header_parsed == 0; ++frames)
        {
            const int got = input->read (chunk.data(), (int)chunk.size());
            if (got <= 0)
                break;
            hip_decode1_headers (probe, chunk.data(), (size_t)got, l.data(), r.data(), &info);
        }
        hip_decode_exit (probe);
        if (info.header_parsed == 0 || info.samplerate <= 0)
            return;
        numChannels = (unsigned int)juce::jmax (1, info.stereo);
        // The information frame's count is the encoder's word: one beyond the frames the
        // bytes can hold (each at least a frame of the lowest bit rate) is not taken.
        // A file shorter than the stream the information frame records was cut after it
        // was written: its count is not what the frames hold either.
        const auto framesHeld = (input->getTotalLength() - firstFrame) / smallestFrameLength (header) + 1;
        const auto recordedBytes = mp3InformationFrameBytes (*input, firstFrame);
        const bool cut = recordedBytes > 0 && input->getTotalLength() < recordedBytes;
        variableRate = isMp3VariableRateInformationFrame (*input, firstFrame);
        if (info.nsamp > 0 && !cut && (juce::int64)info.nsamp <= framesHeld * samplesPerFrame)
            lengthInSamples = (juce::int64)info.nsamp;
        sampleRate = info.samplerate;
    }

    seekTable = std::make_shared<const std::vector<uint32_t>>();
    if (useSeekTable)
    {
        framesBoundReads = true;
        sourceFile = fileOfStream (input);
        seekTablePending = true;

        if (lengthInSamples == 0)
        {
            // No count to take: the length is the frame count, from a side file or a shared
            // scan when there is one; else reckoned from the first frame's bit rate (exact
            // for a constant rate), so that making a reader of such a file never waits for
            // a scan. No rate tells the length of a stream whose rate varies (its information
            // frame's count not taken: the file was cut after it was written, or it claims
            // more than the bytes hold) or of the free format: their frames are walked now,
            // once (headers only; the table is kept for the reads and for other readers).
            loadSeekTable();
            const auto bytesPerFrame = (header.isMpeg1() ? 144000.0 : 72000.0) * header.bitRateKbps() / juce::jmax (1, header.sampleRate());
            if (seekTablePending && (variableRate || bytesPerFrame <= 0.0))
                ensureSeekTable();
            if (!seekTablePending)
                lengthInSamples = (juce::int64)seekTable->size() * samplesPerFrame;
            else if (bytesPerFrame > 0.0)
                lengthInSamples = (juce::int64)std::llround ((double)(input->getTotalLength() - firstFrame) / bytesPerFrame) * samplesPerFrame;
        }
    }

    decoder = newDecoder();
    leftRing.assign ((size_t)ringSize, 0);
    rightRing.assign ((size_t)ringSize, 0);
    pcmLeft.resize (8192);
    pcmRight.resize (8192);
}

bool LAMEEncoderAudioFormat::Reader::loadSeekTable()
{
    if (sourceFile == juce::File())
        return false;
    auto fromSideFile = std::make_shared<std::vector<uint32_t>>();
    // A side file left from another file of that name would send every seek astray.
    if (readSeekTable (*fromSideFile, getSeekTableFile (sourceFile.getFullPathName()), input->getTotalLength()) && seekTableMatchesStream (*input, *fromSideFile))
        seekTable = std::move (fromSideFile);
    else if (auto shared = mp3SeekTables::find (sourceFile))
        seekTable = std::move (shared);
    else
        return false;
    seekTablePending = false;
    return true;
}

void LAMEEncoderAudioFormat::Reader::ensureSeekTable()
{
    if (!seekTablePending || loadSeekTable())
        return;
    auto scanned = std::make_shared<std::vector<uint32_t>>();
    // A thread told to stop (a player or a transfer going away) is not held by the scan;
    // the table is made at the next read instead.
    const auto stopping = []
    { return juce::Thread::currentThreadShouldExit(); };
    if (!scanMp3Frames (*input, true, *scanned, stopping) && stopping())
        return;
    seekTablePending = false;
    if (sourceFile != juce::File())
        mp3SeekTables::keep (sourceFile, scanned);
    seekTable = std::move (scanned);
}

const std::vector<uint32_t>& LAMEEncoderAudioFormat::Reader::getSeekTable()
{
    ensureSeekTable();
    return *seekTable;
}

LAMEEncoderAudioFormat::Reader::~Reader()
{
    if (decoder != nullptr)
        hip_decode_exit (decoderOf (decoder));
}

void LAMEEncoderAudioFormat::Reader::restartAt (juce::int64 sample)
{
    if (decoder != nullptr)
        hip_decode_exit (decoderOf (decoder));
    decoder = newDecoder();
    ringOffset = ringWrite = 0;
    frameIndex = (int)juce::jmax<juce::int64> (0, sample / samplesPerFrame - warmUpFrames);
    decodedStart = decodedEnd = (juce::int64)frameIndex * samplesPerFrame;
}

bool LAMEEncoderAudioFormat::Reader::decodeNextFrame()
{
    int produced = 0;
    if (decoder != nullptr && frameIndex >= 0 && (size_t)frameIndex < seekTable->size() && input->setPosition ((*seekTable)[(size_t)frameIndex]))
    {
        uint8_t bytes[4] = {};
        Mp3FrameHeader header;
        if (input->read (bytes, 4) == 4 && parseMp3FrameHeader (bytes, header) && header.frameLength() > 4)
        {
            frameBytes.resize ((size_t)header.frameLength());
            std::memcpy (frameBytes.data(), bytes, 4);
            const int got = input->read (frameBytes.data() + 4, header.frameLength() - 4);
            if (got > 0)
            {
                const int n = hip_decode1 (decoderOf (decoder), frameBytes.data(), (size_t)got + 4, pcmLeft.data(), pcmRight.data());
                produced = juce::jlimit (0, samplesPerFrame, n);
            }
        }
    }
    ++frameIndex;

    // A frame that does not decode counts as one frame of silence.
    for (int i = 0; i < samplesPerFrame; ++i)
    {
        leftRing[(size_t)ringWrite] = i < produced ? pcmLeft[(size_t)i] : 0;
        rightRing[(size_t)ringWrite] = i < produced ? (numChannels > 1 ? pcmRight[(size_t)i] : pcmLeft[(size_t)i]) : 0;
        ringWrite = (ringWrite + 1) % ringSize;
    }
    decodedEnd += samplesPerFrame;
    const juce::int64 overflow = (decodedEnd - decodedStart) - ringSize;
    if (overflow > 0)
    {
        decodedStart += overflow;
        ringOffset = (int)((ringOffset + overflow) % ringSize);
    }
    return produced > 0;
}

bool LAMEEncoderAudioFormat::Reader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                                  juce::int64 startSampleInFile, int numSamples)
{
    if (sampleRate <= 0.0 || decoder == nullptr)
        return false;
    ensureSeekTable();

    // The frames found are the samples there are: a read past them delivers what is
    // there, silence after it, and says that it fell short.
    bool pastTheFrames = false;
    if (framesBoundReads && !seekTablePending)
    {
        const auto held = (juce::int64)seekTable->size() * samplesPerFrame;
        const auto end = startSampleInFile + numSamples;
        if (end > held)
        {
            const auto cut = (int)juce::jmin<juce::int64> (numSamples, end - juce::jmax (held, startSampleInFile));
            for (int c = 0; c < numDestChannels; ++c)
                if (destChannels[c] != nullptr)
                    std::fill_n (destChannels[c] + startOffsetInDestBuffer + (numSamples - cut), cut, 0);
            numSamples -= cut;
            pastTheFrames = true;
        }
    }

    // Chunks of half a ring, so that a chunk always fits in what the rings hold.
    const int chunkLimit = ringSize / 2;
    while (numSamples > 0)
    {
        const int n = juce::jmin (numSamples, chunkLimit);
        const juce::int64 a = startSampleInFile;
        const bool held = decodedEnd > decodedStart && a >= decodedStart && a <= decodedEnd;
        if (a != nextExpectedSample && !held)
        {
            restartAt (a);
            if ((size_t)frameIndex >= seekTable->size())
                return false;
        }

        while (decodedEnd < a + n)
            decodeNextFrame();

        for (int c = 0; c < numDestChannels; ++c)
        {
            if (destChannels[c] == nullptr)
                continue;
            const auto& ring = c == 0 ? leftRing : rightRing;
            int* out = destChannels[c] + startOffsetInDestBuffer;
            for (int i = 0; i < n; ++i)
            {
                const auto index = (size_t)((ringOffset + (a + i - decodedStart)) % ringSize);
                out[i] = (int)ring[index] * 65536;
            }
        }
        nextExpectedSample = a + n;
        startSampleInFile += n;
        startOffsetInDestBuffer += n;
        numSamples -= n;
    }
    return !pastTheFrames;
}
} // namespace velk
