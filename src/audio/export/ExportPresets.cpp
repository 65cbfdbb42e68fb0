/*
 * Builds the preset table once, during static initialisation, passing each row through one helper
 * that fills its ExportSettings. Static initialisers in other source files must not read the
 * table, because the order of initialisation between source files is not fixed.
 */
#include "audio/export/ExportPresets.h"

namespace
{
ExportPreset makeExportPreset (const char* name, const char* extension, double sampleRate, int32_t bitRate, int32_t bitDepth, int32_t loudnessTarget)
{
    ExportPreset preset;
    preset.name = name;
    preset.settings.extension = extension;
    preset.settings.sampleRate = sampleRate;
    preset.settings.bitRate = bitRate;
    preset.settings.bitDepth = bitDepth;
    preset.settings.loudnessTarget = loudnessTarget;
    preset.settings.gainMode = 1;
    preset.settings.fixedGain = 0;
    return preset;
}
} // namespace

// The numbers in each row are the rate in Hz, MP3 kbit/s, bit depth and target in LUFS.
const std::vector<ExportPreset> exportPresets{
    makeExportPreset ("Spotify", ".wav", 48000, 0, 24, -14),
    makeExportPreset ("iTunes", ".mp3", 44100, 256, 0, -16),
    makeExportPreset ("Himalaya", ".mp3", 48000, 256, 0, -14),
    makeExportPreset ("SoundCloud", ".wav", 48000, 0, 24, -14),
    makeExportPreset ("Buzzsprout", ".mp3", 44100, 192, 0, -16),
    makeExportPreset ("Blubrry", ".mp3", 44100, 192, 0, -16),
    makeExportPreset ("Libsyn", ".mp3", 44100, 192, 0, -16),
};
