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

/** True when every chained stream of the file has the first one's channel count. */
bool streamsAgree (juce::InputStream& in)
{
    OggVorbis_File file{};
    const ov_callbacks callbacks{readOgg, seekOgg, closeOgg, tellOgg};
    if (ov_open_callbacks (&in, &file, nullptr, 0, callbacks) != 0)
    {
        // A failed open can leave a little of what it read behind; clearing frees it.
        ov_clear (&file);
        return false;
    }
    const auto* first = ov_info (&file, 0);
    bool agree = first != nullptr && first->channels > 0 && (unsigned int)first->channels <= maxWavChannels;
    for (long link = 1; agree && link < ov_streams (&file); ++link)
    {
        const auto* info = ov_info (&file, (int)link);
        agree = info != nullptr && info->channels == first->channels;
    }
    ov_clear (&file);
    return agree;
}
} // namespace

juce::AudioFormatReader* CheckedOggVorbisAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;
    const auto start = sourceStream->getPosition();
    const bool agree = streamsAgree (*sourceStream);
    sourceStream->setPosition (start);
    if (!agree)
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }
    return juce::OggVorbisAudioFormat::createReaderFor (sourceStream, deleteStreamIfOpeningFails);
}
} // namespace velk
