#pragma once

#include "sync/FirmwareVersion.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

/** Returns true when a device type is one of the listed ones. */
inline bool isOneOf (uint16_t id, std::initializer_list<uint16_t> ids)
{
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}

/** Returns the version of the firmware image the program carries for a device type
    (a model's normal and bootloader ids share one); 0.0.0 when it carries none. */
FirmwareVersion getEmbeddedFirmwareVersion (uint16_t deviceType);

/** Returns true for the wireless systems and their charging cases, whose stored images are
    archives served by one opener per family. */
bool hasStoredWirelessImage (uint16_t deviceType);

/** One firmware image the program stores: the file name it was made from and its length
    (0: a length the program does not fix, taken as the provider gives it). */
struct StoredFirmwareImage
{
    const char* name = nullptr;
    size_t size = 0;
};

/** Where the bytes of the stored images come from. The devices' firmware is not part of
    this source tree: a build that carries it installs a provider at start-up; without one
    every image look-up gives nothing and updates come from the online catalogue only. */
class FirmwareImageProvider
{
public:
    virtual ~FirmwareImageProvider() = default;
    /** Returns the bytes of the image with this name, nullptr when it has none. The block
        must outlive every stream handed out over it. */
    virtual const juce::MemoryBlock* findImage (const juce::String& name) const = 0;
};

/** Installs the provider of the stored images (nullptr for none; not owned). Message thread,
    before any update runs. */
void setFirmwareImageProvider (const FirmwareImageProvider* provider);

/** Returns which stored image serves a device type (the alternate one when asked), nothing
    when it has none. */
std::optional<StoredFirmwareImage> storedFirmwareImageFor (uint16_t deviceType, bool alternate);

/** Returns a stream over the stored image of a device type (the alternate one when asked),
    without copying it; nothing when there is none or the provider's block is not the
    image's length. For the wireless systems and charging cases the family's package
    opener answers, and an alternate request gives nothing. */
std::unique_ptr<juce::MemoryInputStream> getEmbeddedFirmwareImage (uint16_t deviceType, bool alternate);

/** Returns true when the normal stored image of a device type is here (the provider has
    it, whole): an update of that type can be written without the update service. */
bool hasEmbeddedFirmwareImage (uint16_t deviceType);

/** Returns the stored package of a wireless family or charging case (the openers behind
    getEmbeddedFirmwareImage), nothing for any other type. */
std::unique_ptr<juce::MemoryInputStream> openStoredWirelessPackage (uint16_t deviceType);

/** The TalvoPro's replacement bootloader (36,592 bytes, version word 1.0.1). */
inline constexpr StoredFirmwareImage talvoProBootloaderImage{"TALVO_PRO_bootloader v1.0.1.bin", 36592};

/** Returns a stream over the TalvoPro's replacement bootloader, nothing when not carried. */
std::unique_ptr<juce::MemoryInputStream> getTalvoProBootloaderImage();

/** The two RAM-loader images of the wireless units' main processor, in the order they are
    uploaded: the 76-byte image first, then the 9,872-byte one. */
inline constexpr StoredFirmwareImage wirelessRamLoaderImages[2] = {{"wireless_ramloader_1.bin", 76},
                                                                   {"wireless_ramloader_2.bin", 9872}};

/** Returns a stream over RAM-loader image 0 (76 bytes) or 1 (9,872 bytes). */
std::unique_ptr<juce::MemoryInputStream> getWirelessRamLoaderImage (int index);

/** The Pellan2 package of the intermediate firmware that units below 2.0.0 take first; always
    the stored one, never a download. */
inline constexpr StoredFirmwareImage pellan2IntermediatePackage{"Pellan2_intermediate.zip", 0};

/** Returns a stream over the Pellan2 intermediate package, nothing when not carried. */
std::unique_ptr<juce::MemoryInputStream> getPellan2IntermediatePackage();
