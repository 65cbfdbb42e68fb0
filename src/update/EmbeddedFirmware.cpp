/*
 * Finds the stored firmware of a device type and hands it out as a stream. A type is turned into
 * its image key, the key selects a table row, and the row's file name is what the installed
 * provider is asked for. Types with the storedPackage feature use a table of their own, without
 * alternates. The provider pointer is the only state that changes; until it is set, versions and
 * table rows can be looked up but no image can be opened.
 */
#include "update/EmbeddedFirmware.h"

#include "transport/hid/SupportedModels.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <iterator>

namespace
{
struct StoredVersion
{
    const char* imageKey; ///< the model table's firmware image key
    FirmwareVersion version;
};

// Versions of the normal stored image per image key. The Lumeo transmitter has a version
// but no image of its own.
const StoredVersion storedVersions[] = {
    {"ebrel", {1, 1, 0}},
    {"trelmo", {1, 3, 1}},
    {"marvenmini", {2, 3, 6}},
    {"talvopro", {2, 1, 2}},
    {"talvogo2", {1, 1, 9}},
    {"rimbel", {1, 2, 1}},
    {"wendro3", {1, 1, 0}},
    {"marvenplus", {1, 0, 9}},
    {"wendro2", {1, 0, 8}},
    {"wendro1", {1, 0, 9}},
    {"belvix", {1, 1, 8}},
    {"arvola5", {1, 1, 4}},
    {"nestra", {1, 0, 2}},
    {"xandel", {0, 0, 5}},
    {"nestraplus", {1, 0, 2}},
    {"pellan2", {2, 5, 0}},
    {"pellan25", {2, 5, 0}},
    {"ostrel", {1, 4, 7}},
    {"varnel", {1, 3, 1}},
    {"pellan3", {1, 3, 1}},
    {"dolvar", {1, 0, 6}},
    {"lumeo", {1, 0, 4}},
    {"galvo", {0, 0, 5}},
};

} // namespace

FirmwareVersion getEmbeddedFirmwareVersion (uint16_t deviceType)
{
    // A type without an image key must not match a row, so it ends at the default version below.
    const auto key = firmwareImageKeyOf (deviceType);
    for (const auto& row : storedVersions)
        if (key.isNotEmpty() && key == row.imageKey)
            return row.version;

    return {};
}

bool hasStoredWirelessImage (uint16_t deviceType)
{
    // Bootloader ids are accepted too, so a unit gets the same answer in either mode.
    const auto* model = findModelOrBootloader (deviceType);
    return model != nullptr && model->has (ModelFeature::storedPackage);
}

namespace
{
struct StoredImageRow
{
    const char* imageKey; ///< the model table's firmware image key
    StoredFirmwareImage normal;
    StoredFirmwareImage alternate; // name nullptr: none; the same name: the same image
};

const StoredImageRow storedFirmwareImageRows[] = {
    {"ebrel", {"Ebrel v1.1.0.bin", 23552}, {"Ebrel v1.0.0.bin", 22528}},
    {"trelmo", {"Trelmo v1.3.1.bin", 18432}, {"Trelmo v1.3.0.bin", 18432}},
    {"marvenmini", {"Marven_Mini v2.3.6.bin", 39936}, {"Marven_Mini v2.3.6.bin", 39936}},
    {"talvopro", {"TALVO_PRO v2.1.2.bin", 51200}, {"TALVO_PRO v2.0.4.bin", 51200}},
    {"talvogo2", {"TALVOGO2 v1.1.9.bin", 46080}, {"TALVOGO2 v1.1.9.bin", 46080}},
    {"rimbel", {"Rimbel_v1.2.1.bin", 106496}, {"Rimbel_v1.0.5.bin", 90112}},
    {"wendro3", {"Wendro3_v1_1_0_bin", 37888}, {"Wendro3_v1_1_0_bin", 37888}},
    {"marvenplus", {"Marvenplus_v1.0.9.bin", 44032}, {"Marvenplus_v1.0.9.bin", 44032}},
    {"wendro2", {"Wendro2_v1.0.8.bin", 39936}, {"Wendro2_v1.0.8.bin", 39936}},
    {"wendro1", {"Wendro1_v1.0.9.bin", 39936}, {"Wendro1_v1.0.9.bin", 39936}},
    {"belvix", {"Application-Belvix_v1.1.8.bin", 43008}, {"Application-Belvix_v1.1.8.bin", 43008}},
    {"arvola5", {"Arvola_5th_Gen_v1.1.4.bin", 45056}, {"Arvola_5th_Gen_v1.1.4.bin", 45056}},
    {"xandel", {"Xandel_v0.0.5_60b096c_36.bin", 11264}, {"Xandel_v0.0.5_60b096c_36.bin", 11264}},
};

// The wireless families' packages and the charging cases' raw images: one opener per
// family, no alternate image.
const StoredImageRow storedFirmwarePackageRows[] = {
    {"pellan2", {"Pellan2_2.50_ee7582e.zip", 1509483}, {}},
    {"pellan25", {"Pellan25_2.50_ee7582e.zip", 1411207}, {}},
    {"ostrel", {"Ostrel_1.47_ee7582e.zip", 1058943}, {}},
    {"varnel", {"Varnel_1.31_e6ded5b.zip", 1916936}, {}},
    {"nestra", {"Application-VarnelNestra_v1.0.2.bin", 23552}, {}},
    {"pellan3", {"Pellan3_1.31_f9ee523.zip", 1892872}, {}},
    {"dolvar", {"Dolvar_1.06_6886230.zip", 709518}, {}},
    {"lumeo", {"lumeo_app_1.04_b3d9117.zip", 1476898}, {}},
    {"galvo", {"Galvo_0.05_6b5fb04d_3.zip", 1869740}, {}},
    {"nestraplus", {"Application-VelkNestraPlus_v1.0.2.bin", 23552}, {}},
};

// Being atomic covers only the exchange of the pointer. The provider is not owned, so it has to
// stay alive while look-ups may use it.
std::atomic<const FirmwareImageProvider*> firmwareImageProviderInstance{nullptr};

std::unique_ptr<juce::MemoryInputStream> openStoredFirmwareBytes (const StoredFirmwareImage& image)
{
    // The pointer is loaded once, so the null test and the call below concern the same provider
    // even if another is installed in between.
    const auto* provider = firmwareImageProviderInstance.load();
    if (provider == nullptr || image.name == nullptr)
        return nullptr;
    const auto* block = provider->findImage (image.name);
    // A block of another length is not the image the program was made with.
    if (block == nullptr || (image.size != 0 && block->getSize() != image.size))
        return nullptr;
    // The last argument makes the stream read the provider's memory in place instead of keeping a
    // copy.
    return std::make_unique<juce::MemoryInputStream> (block->getData(), block->getSize(), false);
}

// Returns a pointer into the table passed in, or nullptr when the type has no image key or no row
// carries it.
const StoredImageRow* storedImageRowFor (const StoredImageRow* begin, const StoredImageRow* end, uint16_t deviceType)
{
    const auto key = firmwareImageKeyOf (deviceType);
    for (auto* r = begin; r != end; ++r)
        if (key.isNotEmpty() && key == r->imageKey)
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
    // A type with a stored package is answered from the package table alone and never falls
    // through to the other one, even when its row is missing.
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
    // For talvopro the alternate is v2.0.4 and the normal image v2.1.2.
    const auto& image = alternate ? row->alternate : row->normal;
    if (image.name == nullptr)
        return std::nullopt;
    return image;
}

std::unique_ptr<juce::MemoryInputStream> getEmbeddedFirmwareImage (uint16_t deviceType, bool alternate)
{
    // Packages have no alternate, so such a request gives nothing rather than the normal package.
    if (hasStoredWirelessImage (deviceType))
        return alternate ? nullptr : openStoredWirelessPackage (deviceType);
    const auto image = storedFirmwareImageFor (deviceType, alternate);
    return image.has_value() ? openStoredFirmwareBytes (*image) : nullptr;
}

bool hasEmbeddedFirmwareImage (uint16_t deviceType)
{
    // The image is really opened and the stream dropped again, so a table row alone is not enough:
    // a provider must be installed and hold a block of the right length. Nothing is copied for
    // this.
    return getEmbeddedFirmwareImage (deviceType, false) != nullptr;
}

std::unique_ptr<juce::MemoryInputStream> openStoredWirelessPackage (uint16_t deviceType)
{
    // This test keeps types from the plain image table out, so a caller can pass any device type.
    if (!hasStoredWirelessImage (deviceType))
        return nullptr;
    const auto* row = storedImageRowFor (std::begin (storedFirmwarePackageRows), std::end (storedFirmwarePackageRows), deviceType);
    return row != nullptr ? openStoredFirmwareBytes (row->normal) : nullptr;
}

std::unique_ptr<juce::MemoryInputStream> getTalvoProBootloaderImage()
{
    // This image belongs to no table row, so it is opened directly from its constant, with the
    // same length check.
    return openStoredFirmwareBytes (talvoProBootloaderImage);
}

std::unique_ptr<juce::MemoryInputStream> getWirelessRamLoaderImage (int index)
{
    // Other indices are turned away before the array of two is read.
    if (index < 0 || index > 1)
        return nullptr;
    return openStoredFirmwareBytes (wirelessRamLoaderImages[index]);
}

std::unique_ptr<juce::MemoryInputStream> getPellan2IntermediatePackage()
{
    // The size in this constant is 0, which switches the length check off: a block of any length
    // under this name is accepted.
    return openStoredFirmwareBytes (pellan2IntermediatePackage);
}
