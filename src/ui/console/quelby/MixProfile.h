#pragma once

// The streaming console's mix profiles: a name and fourteen levels, the seven stream levels
// of its inputs followed by their seven headphone levels. The four built-in presets are
// numbered as the console's active preset property numbers them; the custom profile is the
// starting point of a user's own mix. Plain values, any thread.

#include <juce_core/juce_core.h>

#include <array>

/** A named set of the fourteen levels, in `MixSourceKeys` order. */
struct MixProfile
{
    static constexpr int numLevels = 14;
    using Levels = std::array<float, numLevels>;

    MixProfile() = default;
    /** Copies the name and the levels in order. */
    MixProfile (juce::String profileName, const Levels& profileLevels);

    /** Returns the level of index 0 to 13; any other index gives 0.71. */
    float getLevel (int index) const noexcept;

    /** Equal when the names match exactly and all fourteen levels are equal as floats. */
    bool operator== (const MixProfile& other) const noexcept;
    bool operator!= (const MixProfile& other) const noexcept { return !(*this == other); }

    juce::String name;
    Levels levels{};
};

/** The level a fresh or reset source takes (the console's unity mark). */
inline constexpr float defaultMixLevel = 0.71f;

/** The fourteen level names of the custom mixes file, by level index: the stream levels of
    combo input, headset, wireless mic, sound pads, USB 1, HDMI and USB 2, then their
    headphone levels in the same order. */
inline constexpr std::array<const char*, MixProfile::numLevels> MixSourceKeys{
    "micsStream", "hdstStream", "wifiStream", "padsStream", "usb1Stream", "hdmiStream", "usb2Stream",
    "micsHdphn", "hdstHdphn", "wifiHdphn", "padsHdphn", "usb1Hdphn", "hdmiHdphn", "usb2Hdphn"};

/** The number of inputs a profile covers; level i is input i's stream level, level i + 7 its
    headphone level. */
inline constexpr int mixProfileInputs = MixProfile::numLevels / 2;

/** Returns the four built-in presets, by preset number 0 to 3: "Streaming", "Presentation",
    "Video Call" and "Gaming". */
const std::array<MixProfile, 4>& QuelbyMixPresets();

/** Returns the built-in custom profile: "Custom" with every level 0.71. */
const MixProfile& QuelbyCustomPreset();
