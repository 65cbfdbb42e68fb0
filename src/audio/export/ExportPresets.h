#pragma once

#include "audio/export/AudioExporter.h"

#include <vector>

/** The export settings of one podcast or music platform. A 0 in bitRate or bitDepth means
    that the field does not apply to the format. */
struct ExportPreset
{
    juce::String name;
    AudioExporter::ExportSettings settings;
};

/** The platform presets in the order the export panel lists them; never changed. */
extern const std::vector<ExportPreset> exportPresets;
