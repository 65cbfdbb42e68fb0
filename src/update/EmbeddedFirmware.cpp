#include "update/EmbeddedFirmware.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <iterator>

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

namespace
{
struct StoredImageRow
{
    std::initializer_list<uint16_t> deviceTypes;
    StoredFirmwareImage normal;
    StoredFirmwareImage alternate; // name nullptr: none; the same name: the same image
};

const StoredImageRow storedFirmwareImageRows[] = {
    {{8, 9}, {"Ebrel v1.1.0.bin", 23552}, {"Ebrel v1.0.0.bin", 22528}},
    {{10, 11}, {"Trelmo v1.3.1.bin", 18432}, {"Trelmo v1.3.0.bin", 18432}},
    {{21, 22}, {"Marven_Mini v2.3.6.bin", 39936}, {"Marven_Mini v2.3.6.bin", 39936}},
    {{26, 27}, {"TALVO_PRO v2.1.2.bin", 51200}, {"TALVO_PRO v2.0.4.bin", 51200}},
    {{28, 29}, {"TALVOGO2 v1.1.9.bin", 46080}, {"TALVOGO2 v1.1.9.bin", 46080}},
    {{35}, {"Rimbel_v1.2.1.bin", 106496}, {"Rimbel_v1.0.5.bin", 90112}},
    {{51, 52}, {"Wendro3_v1_1_0_bin", 37888}, {"Wendro3_v1_1_0_bin", 37888}},
    {{53, 54}, {"Marvenplus_v1.0.9.bin", 44032}, {"Marvenplus_v1.0.9.bin", 44032}},
    {{58, 59}, {"Wendro2_v1.0.8.bin", 39936}, {"Wendro2_v1.0.8.bin", 39936}},
    {{62, 63}, {"Wendro1_v1.0.9.bin", 39936}, {"Wendro1_v1.0.9.bin", 39936}},
    {{74, 75}, {"Application-Belvix_v1.1.8.bin", 43008}, {"Application-Belvix_v1.1.8.bin", 43008}},
    {{76, 77, 84}, {"Arvola_5th_Gen_v1.1.4.bin", 45056}, {"Arvola_5th_Gen_v1.1.4.bin", 45056}},
    {{101, 103}, {"Xandel_v0.0.5_60b096c_36.bin", 11264}, {"Xandel_v0.0.5_60b096c_36.bin", 11264}},
};

// The wireless families' packages and the charging cases' raw images: one opener per
// family, no alternate image.
const StoredImageRow storedFirmwarePackageRows[] = {
    {{30, 31, 45, 46}, {"Pellan2_2.50_ee7582e.zip", 1509483}, {}},
    {{41, 42}, {"Pellan25_2.50_ee7582e.zip", 1411207}, {}},
    {{68, 70}, {"Ostrel_1.47_ee7582e.zip", 1058943}, {}},
    {{86, 88}, {"Varnel_1.31_e6ded5b.zip", 1916936}, {}},
    {{90, 91}, {"Application-VarnelNestra_v1.0.2.bin", 23552}, {}},
    {{95, 97}, {"Pellan3_1.31_f9ee523.zip", 1892872}, {}},
    {{99}, {"Dolvar_1.06_6886230.zip", 709518}, {}},
    {{106}, {"lumeo_app_1.04_b3d9117.zip", 1476898}, {}},
    {{110, 112}, {"Galvo_0.05_6b5fb04d_3.zip", 1869740}, {}},
    {{122, 123}, {"Application-VelkNestraPlus_v1.0.2.bin", 23552}, {}},
};

std::atomic<const FirmwareImageProvider*> firmwareImageProviderInstance{nullptr};

std::unique_ptr<juce::MemoryInputStream> openStoredFirmwareBytes (const StoredFirmwareImage& image)
{
    const auto* provider = firmwareImageProviderInstance.load();
    if (provider == nullptr || image.name == nullptr)
        return nullptr;
    const auto* block = provider->findImage (image.name);
    // A block of another length is not the image the program was made with.
    if (block == nullptr || (image.size != 0 && block->getSize() != image.size))
        return nullptr;
    return std::make_unique<juce::MemoryInputStream> (block->getData(), block->getSize(), false);
}

const StoredImageRow* storedImageRowFor (const StoredImageRow* begin, const StoredImageRow* end, uint16_t deviceType)
{
    for (auto* r = begin; r != end; ++r)
        if (isOneOf (deviceType, r->deviceTypes))
            return r;
    return nullptr;
}
} // namespace

void setFirmwareImageProvider (const FirmwareImageProvider* provider)
{
    firmwareImageProviderInstance.store (provider);
}

std::optional<StoredFirmwareImage> storedFirmwareImageFor (uint16_t deviceType, bool alternate)
{
    if (hasStoredWirelessImage (deviceType))
    {
        const auto* row = storedImageRowFor (std::begin (storedFirmwarePackageRows), std::end (storedFirmwarePackageRows), deviceType);
        if (alternate || row == nullptr)
            return std::nullopt;
        return row->normal;
    }
    const auto* row = storedImageRowFor (std::begin (storedFirmwareImageRows), std::end (storedFirmwareImageRows), deviceType);
    if (row == nullptr)
        return std::nullopt;
    const auto& image = alternate ? row->alternate : row->normal;
    if (image.name == nullptr)
        return std::nullopt;
    return image;
}

std::unique_ptr<juce::MemoryInputStream> getEmbeddedFirmwareImage (uint16_t deviceType, bool alternate)
{
    if (hasStoredWirelessImage (deviceType))
        return alternate ? nullptr : openStoredWirelessPackage (deviceType);
    const auto image = storedFirmwareImageFor (deviceType, alternate);
    return image.has_value() ? openStoredFirmwareBytes (*image) : nullptr;
}

std::unique_ptr<juce::MemoryInputStream> openStoredWirelessPackage (uint16_t deviceType)
{
    const auto* row = storedImageRowFor (std::begin (storedFirmwarePackageRows), std::end (storedFirmwarePackageRows), deviceType);
    return row != nullptr ? openStoredFirmwareBytes (row->normal) : nullptr;
}

std::unique_ptr<juce::MemoryInputStream> getTalvoProBootloaderImage()
{
    return openStoredFirmwareBytes (talvoProBootloaderImage);
}

std::unique_ptr<juce::MemoryInputStream> getWirelessRamLoaderImage (int index)
{
    if (index < 0 || index > 1)
        return nullptr;
    return openStoredFirmwareBytes (wirelessRamLoaderImages[index]);
}

std::unique_ptr<juce::MemoryInputStream> getPellan2IntermediatePackage()
{
    return openStoredFirmwareBytes (pellan2IntermediatePackage);
}
