/*
 * Defines how mix profiles are compared and read, and builds the built-in ones from rows of on/off
 * flags. Each row pair becomes one flat level array, stream half first, and the results are shared
 * as constants for the life of the program.
 */
#include "ui/console/quelby/MixProfile.h"

#include <utility>

MixProfile::MixProfile (juce::String profileName, const Levels& profileLevels)
    : name (std::move (profileName))
    , levels (profileLevels)
{
}

float MixProfile::getLevel (int index) const noexcept
{
    return index >= 0 && index < numLevels ? levels[(size_t)index] : defaultMixLevel;
}

bool MixProfile::operator== (const MixProfile& other) const noexcept
{
    // Exact comparison without tolerance; a NaN level makes a profile unequal even to itself.
    return name == other.name && levels == other.levels;
}

namespace
{
/** A profile from its stream and headphone rows; 1 stands for the default level, 0 for off. */
MixProfile presetOf (const char* name, std::array<int, mixProfileInputs> stream, std::array<int, mixProfileInputs> headphones)
{
    MixProfile::Levels levels{};
    for (size_t i = 0; i < (size_t)mixProfileInputs; ++i)
    {
        levels[i] = stream[i] != 0 ? defaultMixLevel : 0.0f;
        // Input 4 (USB 1) fills level 4 from the stream row and level 11 from the headphone row.
        levels[i + (size_t)mixProfileInputs] = headphones[i] != 0 ? defaultMixLevel : 0.0f;
    }
    return {name, levels};
}
} // namespace

// The array position is the preset number, so reordering the entries changes what a stored number
// selects.
const std::array<MixProfile, 4>& QuelbyMixPresets()
{
    // Inputs: mics, headset, wireless, pads, USB 1, HDMI, USB 2.
    static const std::array<MixProfile, 4> presets{
        presetOf ("Streaming", {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}),
        presetOf ("Presentation", {1, 1, 1, 0, 1, 1, 1}, {1, 1, 1, 0, 1, 1, 1}),
        presetOf ("Video Call", {1, 1, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 0}),
        presetOf ("Gaming", {1, 1, 1, 1, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 1}),
    };
    return presets;
}

const MixProfile& QuelbyCustomPreset()
{
    static const MixProfile custom = presetOf ("Custom", {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1});
    return custom;
}
