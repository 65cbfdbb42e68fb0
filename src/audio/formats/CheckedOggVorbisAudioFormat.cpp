#include "audio/formats/CheckedOggVorbisAudioFormat.h"

#include "audio/formats/CheckedWavAudioFormat.h"

// Only the functions: the header's own static callback tables are not used here.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace velk
{
namespace
{
size_t readOgg (void* into, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    const auto got = static_cast<juce::InputStream*> (source)->read (into, (int)juce::jmin<size_t> (size * count, 1 << 20));
    return got > 0 ? (size_t)got / size : 0;
}

int seekOgg (void* source, ogg_int64_t offset, int whence)
{
    auto* in = static_cast<juce::InputStream*> (source);
    if (whence == SEEK_CUR)
        offset += in->getPosition();
    else if (whence == SEEK_END)
        offset += in->getTotalLength();
    return in->setPosition (offset) ? 0 : -1;
}

int closeOgg (void*)
{
    return 0; // the stream stays with its owner
}

long tellOgg (void* source)
{
    return (long)static_cast<juce::InputStream*> (source)->getPosition();
}

/** Returns the samples the packets of the file's Vorbis streams decode to, worked out from
    each packet's block size (a packet gives a quarter of its block and of the one before),
    with nothing decoded; every page is read once. */
juce::int64 countPacketSamples (juce::InputStream& in)
{
    ogg_sync_state sync;
    ogg_sync_init (&sync);
    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    bool haveStream = false;
    long serial = 0;
    int headers = 0;
    long previousBlock = 0;
    juce::int64 samples = 0;

    const auto endStream = [&]
    {
        if (!haveStream)
            return;
        ogg_stream_clear (&stream);
        vorbis_comment_clear (&comment);
        vorbis_info_clear (&info);
        haveStream = false;
    };

    for (;;)
    {
        ogg_page page;
        const int got = ogg_sync_pageout (&sync, &page);
        if (got == 0)
        {
            constexpr int chunk = 1 << 16;
            char* buffer = ogg_sync_buffer (&sync, chunk);
            const int read = buffer != nullptr ? in.read (buffer, chunk) : 0;
            if (read <= 0)
                break;
            ogg_sync_wrote (&sync, read);
            continue;
        }
        if (got < 0)
            continue; // bytes skipped to the next page

        if (ogg_page_bos (&page) != 0)
        {
            // A chained stream starts afresh with its own headers.
            endStream();
            ogg_stream_init (&stream, ogg_page_serialno (&page));
            vorbis_info_init (&info);
            vorbis_comment_init (&comment);
            haveStream = true;
            serial = ogg_page_serialno (&page);
            headers = 0;
            previousBlock = 0;
        }
        if (!haveStream || ogg_page_serialno (&page) != serial || ogg_stream_pagein (&stream, &page) != 0)
            continue;

        ogg_packet packet;
        for (int out; (out = ogg_stream_packetout (&stream, &packet)) != 0;)
        {
            if (out < 0)
                continue; // a gap: the packets after it still count
            if (headers < 3)
            {
                if (vorbis_synthesis_headerin (&info, &comment, &packet) != 0)
                {
                    endStream();
                    break;
                }
                ++headers;
                continue;
            }
            const long block = vorbis_packet_blocksize (&info, &packet);
            if (block <= 0)
                continue;
            if (previousBlock > 0)
                samples += previousBlock / 4 + block / 4;
            previousBlock = block;
        }
    }
    endStream();
    ogg_sync_clear (&sync);
    return samples;
}

/** The samples the file holds: what its last granule says, but never more than its packets
    decode to; -1 unless every chained stream of the file has the first one's channel count. */
juce::int64 measureStreams (juce::InputStream& in)
{
    const auto start = in.getPosition();
    OggVorbis_File file{};
    const ov_callbacks callbacks{readOgg, seekOgg, closeOgg, tellOgg};
    if (ov_open_callbacks (&in, &file, nullptr, 0, callbacks) != 0)
    {
        // A failed open can leave a little of what it read behind; clearing frees it.
        ov_clear (&file);
        return -1;
    }
    const auto* first = ov_info (&file, 0);
    bool agree = first != nullptr && first->channels > 0 && (unsigned int)first->channels <= maxWavChannels;
    for (long link = 1; agree && link < ov_streams (&file); ++link)
    {
        const auto* info = ov_info (&file, (int)link);
        agree = info != nullptr && info->channels == first->channels;
    }
    const auto claimed = (juce::int64)ov_pcm_total (&file, -1);
    ov_clear (&file);
    if (!agree)
        return -1;
    in.setPosition (start);
    return juce::jmax<juce::int64> (0, juce::jmin (claimed, countPacketSamples (in)));
}
} // namespace

juce::AudioFormatReader* CheckedOggVorbisAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;
    const auto start = sourceStream->getPosition();
    const auto length = measureStreams (*sourceStream);
    sourceStream->setPosition (start);
    if (length < 0)
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }
    auto* reader = juce::OggVorbisAudioFormat::createReaderFor (sourceStream, deleteStreamIfOpeningFails);
    // The framework takes the last granule's word (cut to 32 bits); a raised one would be
    // read, played and exported as silence for as long as it says.
    if (reader == nullptr)
        return nullptr;
    if (reader->lengthInSamples <= 0 && length > 0)
    {
        // A granule the 32-bit cut takes to 0 leaves the framework's reader no buffer: every
        // read would be silence.
        if (!deleteStreamIfOpeningFails)
            reader->input = nullptr;
        delete reader;
        return nullptr;
    }
    reader->lengthInSamples = length;
    return reader;
}
} // namespace velk
