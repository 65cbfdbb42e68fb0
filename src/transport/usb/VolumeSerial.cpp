#include "transport/usb/VolumeSerial.h"

#include <cstring>

namespace
{
constexpr size_t sectorSize = 512;

uint16_t le16 (const uint8_t* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

uint32_t le32 (const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

bool textAt (const uint8_t* sector, size_t offset, const char* text)
{
    return std::memcmp (sector + offset, text, std::strlen (text)) == 0;
}

/** Whether the extended boot record at offset holds a volume id: signature 0x29 (followed
    by a label and the file-system name, checked) or 0x28 (the id alone). */
bool hasVolumeId (const uint8_t* sector, size_t signatureOffset, size_t nameOffset, const char* name)
{
    const auto signature = sector[signatureOffset];
    return signature == 0x28 || (signature == 0x29 && textAt (sector, nameOffset, name));
}
} // namespace

std::optional<uint32_t> volumeSerialFromBootSector (const uint8_t* sector, size_t size)
{
    if (sector == nullptr || size < sectorSize || sector[510] != 0x55 || sector[511] != 0xAA)
        return std::nullopt;

    // exFAT: its name in place of the OEM name, the serial in the main boot sector's fields.
    if (textAt (sector, 3, "EXFAT   "))
        return le32 (sector + 100);

    // FAT: a plausible BIOS parameter block first (bytes per sector a power of two, 512 to 4096).
    const auto bytesPerSector = le16 (sector + 11);
    if (bytesPerSector < 512 || bytesPerSector > 4096 || (bytesPerSector & (bytesPerSector - 1)) != 0 || sector[13] == 0)
        return std::nullopt;

    const bool fat32 = le16 (sector + 22) == 0; // FAT32 keeps its FAT size in the 32-bit field
    if (fat32)
    {
        if (hasVolumeId (sector, 66, 82, "FAT32"))
            return le32 (sector + 67);
        return std::nullopt;
    }
    if (hasVolumeId (sector, 38, 54, "FAT"))
        return le32 (sector + 39);
    return std::nullopt;
}

std::optional<uint32_t> volumeSerialFromUuid (const juce::String& uuid)
{
    // The name comes from the file system: read its bytes, never step through it as UTF-8
    // (a malformed sequence can take the framework's text functions past its end).
    const auto* bytes = uuid.toRawUTF8();
    if (std::strlen (bytes) != 9 || bytes[4] != '-')
        return std::nullopt;

    uint32_t serial = 0;
    for (int i = 0; i < 9; ++i)
    {
        if (i == 4)
            continue;
        const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar)(unsigned char)bytes[i]);
        if (digit < 0)
            return std::nullopt;
        serial = (serial << 4) | (uint32_t)digit;
    }
    return serial;
}
