#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <tuple>

/** The ten output-gain presets of a receiver. */
class WirelessGainPresets
{
public:
    /** One preset; an empty slot is {false, 10, "", ""}. */
    struct GainPreset
    {
        bool used = false;
        int32_t value = 10;
        juce::String name;
        juce::String description;

        /** The compared members, all four. */
        auto tie() const { return std::tie (used, value, name, description); }
        /** Equal when all four members are. */
        bool operator== (const GainPreset& other) const { return tie() == other.tie(); }
    };

    /** The ten presets in slot order. */
    using GainPresetArray = std::array<GainPreset, 10>;
};
