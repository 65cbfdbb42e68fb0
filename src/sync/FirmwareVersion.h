#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** The version of a device firmware, a stored firmware image, a manifest entry or the
    application: three bytes, ordered as the 24-bit number major.minor.patch. */
struct FirmwareVersion
{
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t patch = 0;

    /** Returns the ordering key (major << 16) | (minor << 8) | patch. */
    constexpr uint32_t key() const noexcept { return ((uint32_t)major << 16) | ((uint32_t)minor << 8) | (uint32_t)patch; }

    /** Reads a text of at least three dot-separated decimal numbers; anything else gives 0.0.0.
        Each number keeps its low eight bits; parts beyond the third are ignored. */
    static FirmwareVersion fromString (const juce::String& text);

    /** Returns true when this version is the same as or newer than the other. */
    constexpr bool operator>= (const FirmwareVersion& other) const noexcept { return key() >= other.key(); }

    /** Returns true when this version is older than the other. */
    constexpr bool operator<(const FirmwareVersion& other) const noexcept { return key() < other.key(); }

    /** Returns true when this version is newer than the other. */
    constexpr bool operator> (const FirmwareVersion& other) const noexcept { return key() > other.key(); }

    /** Returns true when this version is the same as or older than the other. */
    constexpr bool operator<= (const FirmwareVersion& other) const noexcept { return key() <= other.key(); }

    /** Returns true when all three numbers are equal. */
    constexpr bool operator== (const FirmwareVersion& other) const noexcept = default;
};

/** Returns the version as shown to users: "major.minor.patch" in plain decimal (1.10.3). */
juce::String toString (FirmwareVersion version);
