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
        Each number keeps its low eight bits; parts beyond the third are ignored. (Manifests
        and settings are read this way; parseVersion is the strict reading.) */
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
juce::String formatVersion (FirmwareVersion version);

/** Reads a text of exactly three dot-separated numbers (empty parts count); any other
    text gives 255.255.255, the unknown version. Each part is read as the C library's atol
    reads it (leading blanks, an optional sign, digits up to the first other character, 0
    without digits) and keeps its low eight bits: 1.256.3 gives 1.0.3, -1.0.0 gives 255.0.0. */
FirmwareVersion parseVersion (const juce::String& text);
