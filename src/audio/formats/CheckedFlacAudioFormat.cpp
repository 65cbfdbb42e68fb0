#include "audio/formats/CheckedFlacAudioFormat.h"

#include <FLAC/stream_decoder.h>

#include <memory>

namespace velk
{
namespace
{
/** A libFLAC decoder over a stream, counting what it decodes. */
struct FlacProbe
{
    juce::InputStream& in;
    juce::int64 start = 0;
    juce::uint64 claimed = 0;
    bool haveInfo = false;
    juce::uint64 decoded = 0;

    static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* data)
    {
        auto& probe = *static_cast<FlacProbe*> (data);
        const auto got = probe.in.read (buffer, (int)juce::jmin<size_t> (*bytes, 1 << 20));
        *bytes = got > 0 ? (size_t)got : 0;
        return got > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }

    static FLAC__StreamDecoderSeekStatus seek (const FLAC__StreamDecoder*, FLAC__uint64 offset, void* data)
    {
        auto& probe = *static_cast<FlacProbe*> (data);
        return probe.in.setPosition (probe.start + (juce::int64)offset) ? FLAC__STREAM_DECODER_SEEK_STATUS_OK : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    }

    static FLAC__StreamDecoderTellStatus tell (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* data)
    {
        auto& probe = *static_cast<FlacProbe*> (data);
        *offset = (FLAC__uint64)juce::jmax<juce::int64> (0, probe.in.getPosition() - probe.start);
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    }

    static FLAC__StreamDecoderLengthStatus length (const FLAC__StreamDecoder*, FLAC__uint64* bytes, void* data)
    {
        auto& probe = *static_cast<FlacProbe*> (data);
        *bytes = (FLAC__uint64)juce::jmax<juce::int64> (0, probe.in.getTotalLength() - probe.start);
        return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
    }

    static FLAC__bool eof (const FLAC__StreamDecoder*, void* data)
    {
        return static_cast<FlacProbe*> (data)->in.isExhausted();
    }

    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const[], void* data)
    {
        static_cast<FlacProbe*> (data)->decoded += frame->header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* data)
    {
        auto& probe = *static_cast<FlacProbe*> (data);
        if (block->type == FLAC__METADATA_TYPE_STREAMINFO)
        {
            probe.claimed = block->data.stream_info.total_samples;
            probe.haveInfo = true;
        }
    }

    static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}
};

struct DecoderDeleter
{
    void operator() (FLAC__StreamDecoder* d) const noexcept { FLAC__stream_decoder_delete (d); }
};
using Decoder = std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter>;

/** A decoder at the end of the probe's metadata; null when the stream is not FLAC. */
Decoder openProbe (FlacProbe& probe)
{
    probe.in.setPosition (probe.start);
    Decoder decoder (FLAC__stream_decoder_new());
    if (decoder == nullptr || FLAC__stream_decoder_init_stream (decoder.get(), FlacProbe::read, FlacProbe::seek, FlacProbe::tell, FlacProbe::length, FlacProbe::eof, FlacProbe::write, FlacProbe::metadata, FlacProbe::error, &probe) != FLAC__STREAM_DECODER_INIT_STATUS_OK || !FLAC__stream_decoder_process_until_end_of_metadata (decoder.get()) || !probe.haveInfo)
        return nullptr;
    return decoder;
}
} // namespace

juce::int64 measureFlacLength (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    juce::int64 result = -1;
    {
        FlacProbe probe{stream, start};
        if (auto decoder = openProbe (probe))
        {
            // Seeking decodes the frame that holds the sample: a claim whose last sample is
            // there holds, found in a few frame reads.
            if (probe.claimed > 0 && FLAC__stream_decoder_seek_absolute (decoder.get(), probe.claimed - 1))
                result = (juce::int64)probe.claimed;
            else
            {
                // Counted from the frames, once: only a file whose claim is wrong pays for it.
                FlacProbe counting{stream, start};
                if (auto again = openProbe (counting))
                {
                    while (FLAC__stream_decoder_get_state (again.get()) != FLAC__STREAM_DECODER_END_OF_STREAM && FLAC__stream_decoder_process_single (again.get()))
                    {
                    }
                    result = (juce::int64)counting.decoded;
                    if (counting.claimed > 0)
                        result = juce::jmin (result, (juce::int64)counting.claimed);
                }
            }
        }
    }
    stream.setPosition (start);
    return result;
}

juce::AudioFormatReader* CheckedFlacAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;
    const auto length = measureFlacLength (*sourceStream);
    if (length < 0)
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }
    auto* reader = juce::FlacAudioFormat::createReaderFor (sourceStream, deleteStreamIfOpeningFails);
    if (reader != nullptr)
        reader->lengthInSamples = length;
    return reader;
}
} // namespace velk
