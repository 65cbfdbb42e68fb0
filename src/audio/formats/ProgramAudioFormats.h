#pragma once

#include "audio/formats/CheckedWavAudioFormat.h"
#include "sync/CheckedFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** Registers the formats the program reads and writes, in this order: MP3, the devices' UGG
    and EGG recordings, then WAV (the default) and AIFF through the program's checked
    readers, FLAC (decoded by libFLAC, its length checked against its frames) and Ogg Vorbis
    (by libvorbisfile, behind a check of its chained streams).
    Every place that opens files from outside registers its formats here. */
void registerProgramAudioFormats (juce::AudioFormatManager& formats);

/** The lowest sample rate of a recording the program reads; the devices' peak files
    (EGG) have their own fixed rate. */
inline constexpr double minReadableSampleRate = 1000.0;
/** The highest sample rate of a recording the program reads. */
inline constexpr double maxReadableSampleRate = 768000.0;

/** Returns why the program does not read what the reader claims (its channels, rate, bit
    depth, or a length beyond what `fileBytes` of its format can hold), or an empty text
    when the claims are in bounds. */
juce::String checkReaderClaims (const juce::AudioFormatReader& reader, juce::int64 fileBytes);

/** Opens a reader of the file through the formats (the one its extension names), and
    checks its claims: nullptr when the path is not a regular file (a named pipe or a device
    would block the open), no format reads it, or the claims are out of bounds; then
    `whyRefused`, when given, says why. Every place that reads a file's audio opens it here.
    A WAV's reader holds no metadata values (the overload below asks for them). */
std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& formats, const juce::File& file,
                                                              juce::String* whyRefused = nullptr);

/** As openAudioFileReader, reading the file as it was opened for a check (the format is
    the one its path's extension names); nullptr also when it changed since. */
std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& formats, const CheckedFile& file,
                                                              juce::String* whyRefused = nullptr);

/** As openAudioFileReader, but a WAV's reader holds only the metadata asked for (a file of
    65536 cue points brings 400,000 values that a caller of a few need not pay for); other
    formats open as there. */
std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& formats, const juce::File& file,
                                                              velk::CheckedWavAudioFormat::Metadata wavMetadata);
