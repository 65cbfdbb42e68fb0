#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** Registers the formats the program reads and writes, in this order: MP3, the devices' UGG
    and EGG recordings, then WAV (the default) and AIFF through the program's checked
    readers, the framework's FLAC (decoded by libFLAC) and Ogg Vorbis (by libvorbisfile,
    behind a check of its chained streams).
    Every place that opens files from outside registers its formats here. */
void registerProgramAudioFormats (juce::AudioFormatManager& formats);

/** Opens a reader of the file through the formats (the one its extension names): nullptr
    when the path is not a regular file (a named pipe or a device would block the open) or
    no format reads it. */
std::unique_ptr<juce::AudioFormatReader> openAudioFileReader (juce::AudioFormatManager& formats, const juce::File& file);
