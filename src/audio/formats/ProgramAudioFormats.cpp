#include "audio/formats/ProgramAudioFormats.h"

#include "audio/formats/CheckedAiffAudioFormat.h"
#include "audio/formats/CheckedFlacAudioFormat.h"
#include "audio/formats/CheckedOggVorbisAudioFormat.h"
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/EGGEncoderAudioFormat.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/UGGEncoderAudioFormat.h"
#include "sync/RegularFile.h"

#include <cmath>
#include <functional>

namespace
{
/** What a format's reader may claim. The frames per byte are the most a byte of the format
    can carry: the length a file claims beyond its size times that is not in the file. */
struct ReaderBounds
{
    const char* formatName;
    double minRate, maxRate;
    unsigned int maxChannels;
    unsigned int minBits, maxBits;
    double maxFramesPerByte;
};

// An 8-bit mono WAV or AIFF frame takes a byte; a FLAC frame of 65535 samples takes at
// least 8 bytes; a Vorbis packet of 4096 samples at least a byte; an MP3 frame of 1152
// samples at least 24; a UGG page header without a body (27 bytes) stands for at most
// 65536 samples of silence; the peak file holds a byte per value. The devices' formats
// carry no bit depth of their own.
constexpr ReaderBounds readerBounds[] = {
    {"WAV file", minReadableSampleRate, maxReadableSampleRate, velk::maxWavChannels, 8, 32, 1.0},
    {"AIFF file", minReadableSampleRate, maxReadableSampleRate, velk::maxWavChannels, 8, 32, 1.0},
    {"FLAC file", minReadableSampleRate, maxReadableSampleRate, 8, 4, 32, 65535.0 / 8.0},
    {"Ogg-Vorbis file", minReadableSampleRate, maxReadableSampleRate, velk::maxWavChannels, 16, 16, 4096.0},
    {"MP3 file", 8000.0, 48000.0, 2, 16, 16, 1152.0 / 24.0},
    {"UGG file", minReadableSampleRate, maxReadableSampleRate, velk::maxWavChannels, 0, 0, 65536.0 / 27.0},
    {"EGG file", 15.625, 15.625, 1, 0, 0, 1.0},
};

/** For a format not in the table (none the program registers): the rate and channel bounds,
    any bit depth up to 64, no length bound. */
constexpr ReaderBounds otherFormatBounds{"", minReadableSampleRate, maxReadableSampleRate, velk::maxWavChannels, 0, 64, 0.0};

const ReaderBounds& boundsOf (const juce::String& formatName)
{
    for (const auto& bounds : readerBounds)
        if (formatName == bounds.formatName)
            return bounds;
    return otherFormatBounds;
}
} // namespace

void registerProgramAudioFormats (juce::AudioFormatManager& formats)
{
    // The program's own formats first; WAV after them is the default. In place of the
    // framework's basic formats, whose WAV, AIFF, FLAC and Ogg readers trust the files.
    formats.registerFormat (new velk::LAMEEncoderAudioFormat(), false);
    formats.registerFormat (new velk::UGGEncoderAudioFormat(), false);
    formats.registerFormat (new velk::EGGEncoderAudioFormat(), false);
    formats.registerFormat (new velk::CheckedWavAudioFormat(), true);
    formats.registerFormat (new velk::CheckedAiffAudioFormat(), false);
    formats.registerFormat (new velk::CheckedFlacAudioFormat(), false);
    formats.registerFormat (new velk::CheckedOggVorbisAudioFormat(), false);
}

juce::String checkReaderClaims (const juce::AudioFormatReader& reader, juce::int64 fileBytes)
{
    const auto& bounds = boundsOf (reader.getFormatName());
    const double rate = reader.sampleRate;
    if (!std::isfinite (rate) || rate < bounds.minRate || rate > bounds.maxRate)
        return "Unsupported sample rate " + juce::String (rate, 0) + " Hz";
    if (reader.numChannels == 0 || reader.numChannels > bounds.maxChannels)
        return "Unsupported channel count " + juce::String (reader.numChannels);
    if (reader.bitsPerSample < bounds.minBits || reader.bitsPerSample > bounds.maxBits)
        return "Unsupported bit depth " + juce::String (reader.bitsPerSample);
    if (reader.lengthInSamples < 0)
        return "Invalid length";
    if (bounds.maxFramesPerByte > 0.0 && (double)reader.lengthInSamples > (double)juce::jmax<juce::int64> (0, fileBytes) * bounds.maxFramesPerByte)
        return "The file claims more audio than it holds";
    return {};
}

namespace
{
/** Tries the formats that take the file's name, each on a stream `open` gives. */
std::unique_ptr<juce::AudioFormatReader> openReaderThrough (juce::AudioFormatManager& formats, const juce::File& file,
                                                            const std::function<std::unique_ptr<RegularFileInputStream>()>& open,
                                                            juce::String* whyRefused)
{
    const auto refuse = [whyRefused] (const juce::String& reason)
    {
        if (whyRefused != nullptr)
            *whyRefused = reason;
        return nullptr;
    };
    // As the framework's createReaderFor (file), but each try reads through a stream whose
    // descriptor was checked: a pipe swapped in after a listing never holds the open.
    std::unique_ptr<juce::AudioFormatReader> reader;
    for (int i = 0; i < formats.getNumKnownFormats() && reader == nullptr; ++i)
    {
        auto* format = formats.getKnownFormat (i);
        if (format == nullptr || !format->canHandleFile (file))
            continue;
        auto stream = open();
        if (stream == nullptr)
            return refuse ("Not a regular file");
        // The format takes the stream, and deletes it when it cannot read it. A WAV's values
        // (400,000 for 65536 cue points) are left unread: who reads them asks for its own.
        if (auto* wav = dynamic_cast<velk::CheckedWavAudioFormat*> (format))
            reader = wav->createReaderWithMetadata (stream.release(), velk::CheckedWavAudioFormat::Metadata::none);
        else
            reader.reset (format->createReaderFor (stream.release(), true));
    }
    if (reader == nullptr)
        return refuse ("Unsupported audio file");
    const auto fileBytes = reader->input != nullptr ? reader->input->getTotalLength() : 0;
    if (const auto reason = checkReaderClaims (*reader, fileBytes); reason.isNotEmpty())
        return refuse (reason);
    if (whyRefused != nullptr)
        whyRefused->clear();
    return reader;
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& formats, const juce::File& file, juce::String* whyRefused)
{
    return openReaderThrough (
        formats, file, [&file]
        { return openRegularFile (file); },
        whyRefused);
}

std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& formats, const CheckedFile& file, juce::String* whyRefused)
{
    if (file.changed())
    {
        if (whyRefused != nullptr)
            *whyRefused = "The file changed after it was checked";
        return nullptr;
    }
    return openReaderThrough (
        formats, file.getFile(), [&file]
        { return file.reopen(); },
        whyRefused);
}

std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& formats, const juce::File& file,
                                                              velk::CheckedWavAudioFormat::Metadata wavMetadata)
{
    auto* wav = dynamic_cast<velk::CheckedWavAudioFormat*> (formats.findFormatForFileExtension (file.getFileExtension()));
    if (wav == nullptr)
        return openAudioFileReader (formats, file);
    // Read through the descriptor whose type was checked, under the same bounds.
    auto stream = openRegularFile (file);
    if (stream == nullptr)
        return nullptr;
    auto reader = wav->createReaderWithMetadata (stream.release(), wavMetadata);
    // A file the WAV reader does not take is offered to the other formats, as there.
    if (reader == nullptr)
        return openAudioFileReader (formats, file);
    if (checkReaderClaims (*reader, reader->input != nullptr ? reader->input->getTotalLength() : 0).isNotEmpty())
        return nullptr;
    return reader;
}
