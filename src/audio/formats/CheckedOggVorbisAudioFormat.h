#pragma once

// Ogg Vorbis files a user drops on a pad are outside input. libvorbisfile decodes them; the
// framework's reader around it copies as many channels from every decoded block as the
// file's first stream has, so a chained file whose later stream has fewer channels makes it
// read past the decoder's channel table. Only files whose streams agree reach that reader.
// Its length is the last granule's word, which the pages can contradict: the length here is
// never more than the packets decode to.

#include <juce_audio_formats/juce_audio_formats.h>

namespace velk
{
/** The framework's Ogg Vorbis format ("Ogg-Vorbis file", ".ogg") behind a check of the
    file's chained streams: a file is read only when every stream has the first one's
    channel count (at most maxWavChannels), and its length is at most what its packets'
    block sizes add up to. */
class CheckedOggVorbisAudioFormat : public juce::OggVorbisAudioFormat
{
public:
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
};
} // namespace velk
