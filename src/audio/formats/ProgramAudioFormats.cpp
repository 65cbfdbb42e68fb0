#include "audio/formats/ProgramAudioFormats.h"

#include "audio/formats/CheckedAiffAudioFormat.h"
#include "audio/formats/CheckedOggVorbisAudioFormat.h"
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/EGGEncoderAudioFormat.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/UGGEncoderAudioFormat.h"
#include "sync/RegularFile.h"

void registerProgramAudioFormats (juce::AudioFormatManager& formats)
{
    // The program's own formats first; WAV after them is the default. In place of the
    // framework's basic formats, whose WAV, AIFF and Ogg readers trust the files.
    formats.registerFormat (new velk::LAMEEncoderAudioFormat(), false);
    formats.registerFormat (new velk::UGGEncoderAudioFormat(), false);
    formats.registerFormat (new velk::EGGEncoderAudioFormat(), false);
    formats.registerFormat (new velk::CheckedWavAudioFormat(), true);
    formats.registerFormat (new velk::CheckedAiffAudioFormat(), false);
    formats.registerFormat (new juce::FlacAudioFormat(), false);
    formats.registerFormat (new velk::CheckedOggVorbisAudioFormat(), false);
}

std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& formats, const juce::File& file)
{
    // As the framework's createReaderFor (file), but each try reads through a stream whose
    // descriptor was checked: a pipe swapped in after a listing never holds the open.
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);
        if (format == nullptr || !format->canHandleFile (file))
            continue;
        auto stream = openRegularFile (file);
        if (stream == nullptr)
            return nullptr;
        // The format takes the stream, and deletes it when it cannot read it.
        if (auto* reader = format->createReaderFor (stream.release(), true))
            return std::unique_ptr<juce::AudioFormatReader> (reader);
    }
    return nullptr;
}
