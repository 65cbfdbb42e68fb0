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
    if (!isRegularFile (file))
        return nullptr;
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
}
