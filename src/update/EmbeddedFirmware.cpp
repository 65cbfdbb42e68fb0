#include "update/EmbeddedFirmware.h"

#include <algorithm>
#include <initializer_list>

namespace
{
struct StoredVersion
{
    std::initializer_list<uint16_t> deviceTypes;
    FirmwareVersion version;
};

// Versions of the normal stored image per model. 105 has a version but no image of its own.
const StoredVersion storedVersions[] = {
    {{8, 9}, {1, 1, 0}},           // Ebrel
    {{10, 11}, {1, 3, 1}},         // Trelmo
    {{21, 22}, {2, 3, 6}},         // Marven Mini
    {{26, 27}, {2, 1, 2}},         // TalvoPro
    {{28, 29}, {1, 1, 9}},         // TalvoGo2
    {{35}, {1, 2, 1}},             // Rimbel
    {{51, 52}, {1, 1, 0}},         // Wendro3
    {{53, 54}, {1, 0, 9}},         // Marven+
    {{58, 59}, {1, 0, 8}},         // Wendro2
    {{62, 63}, {1, 0, 9}},         // Wendro1
    {{74, 75}, {1, 1, 8}},         // Belvix USB
    {{76, 77, 84}, {1, 1, 4}},     // Arvola 5th Gen
    {{90, 91}, {1, 0, 2}},         // Varnel charging case
    {{101, 103}, {0, 0, 5}},       // Xandel
    {{122, 123}, {1, 0, 2}},       // Nestra+
    {{30, 31, 45, 46}, {2, 5, 0}}, // Pellan2
    {{41, 42}, {2, 5, 0}},         // Pellan2, later hardware
    {{68, 70}, {1, 4, 7}},         // Ostrel
    {{86, 88}, {1, 3, 1}},         // Varnel
    {{95, 97}, {1, 3, 1}},         // Pellan3
    {{99}, {1, 0, 6}},             // Dolvar
    {{105, 106}, {1, 0, 4}},       // Lumeo
    {{110, 112}, {0, 0, 5}},       // Galvo
};

} // namespace

FirmwareVersion getEmbeddedFirmwareVersion (uint16_t deviceType)
{
    for (const auto& row : storedVersions)
        if (isOneOf (deviceType, row.deviceTypes))
            return row.version;

    return {};
}

bool hasStoredWirelessImage (uint16_t deviceType)
{
    return isOneOf (deviceType, {30, 31, 41, 42, 45, 46, 68, 70, 86, 88, 90, 91, 95, 97, 99, 106, 110, 112, 122, 123});
}
