#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <optional>

/** Returns the volume serial number a FAT12, FAT16, FAT32 or exFAT boot sector holds;
    nothing for any other sector (too short, no boot signature, another file system). */
std::optional<uint32_t> volumeSerialFromBootSector (const uint8_t* sector, size_t size);

/** Returns the volume serial number of a FAT or exFAT file-system id as the system shows
    it ("1A2B-3C4D"); nothing for ids of other shapes (the long ids of other file systems). */
std::optional<uint32_t> volumeSerialFromUuid (const juce::String& uuid);
