#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

/** The maker's USB vendor id, which every supported model carries. */
constexpr uint16_t makerUsbVendorId = 0x1234;

/** One USB model of the maker that the application talks to. */
struct SupportedModel
{
    uint16_t vendorId = makerUsbVendorId;
    /** Product id in normal operation; also the device-type id of the rest of the program. */
    uint16_t productId = 0;
    /** Product id of the same model in its bootloader; -1 when it has none. */
    int16_t alternateProductId = -1;
    /** 0, 1 or 2; carried with the row, not interpreted by the HID layer. */
    uint8_t category = 0;
    juce::String name;
};

/** Returns the constant table of every model, in its fixed order (46 rows). */
const std::vector<SupportedModel>& ModelTable();

/** Returns the release channels of the switcher's update manifest: number to manifest key
    (0 "master-version" to 4 "developmentTesting-version"). */
const std::unordered_map<int, juce::String>& releaseChannelKeys();

/** Returns the number of the channel whose key is `key`, nothing when no channel has it. */
std::optional<int> releaseChannelNumber (const juce::String& key);

/** The current supported-model list: a copy of ModelTable, narrowed at start-up to the
    products of the known-firmware list. Changed only on the message thread before the
    registry exists; read without a lock afterwards. */
namespace SupportedModels
{
/** Returns the current list. */
const std::vector<SupportedModel>& list();

/** Replaces the list by the first ModelTable row of each product id, in the given order
    (a repeated id adds its row again, an unknown one adds nothing). */
void restrictTo (const std::vector<uint16_t>& productIds);

/** Puts every row of ModelTable back into the list. */
void reset();

/** Returns the first row whose vendor id matches and whose product id or alternate id is
    productId, or nullptr. */
const SupportedModel* find (uint16_t vendorId, uint16_t productId);

/** Returns true when a row matches as find() does. */
bool contains (uint16_t vendorId, uint16_t productId);

/** Returns the name of the first matching row, empty when none. */
juce::String nameOf (uint16_t vendorId, uint16_t productId);

/** Returns the alternate id of the first row with this product id (0 when none). */
int alternatePid (uint16_t vendorId, uint16_t productId);

/** Returns true when a row has this vendor id and this value as its alternate product id,
    that is when a unit shows itself in its bootloader. */
bool containsAlternate (uint16_t vendorId, uint16_t productId);
} // namespace SupportedModels

/** Returns true for the product ids of the wireless receivers. */
bool isReceiverProductId (uint16_t productId);

/** Returns true for the product ids of the wireless transmitters. */
bool isTransmitterProductId (uint16_t productId);

/** How many fixed high-pass corners a USB microphone hosted on a console offers in place of
    the console's own filter: 1 (a single 60 Hz corner), 2 (75 Hz and 150 Hz) or 0 (none:
    the console's filter applies). */
int hostedHighPassCorners (uint16_t productId) noexcept;

/** The console family of a product id, valued as the session's device class of it. */
enum class ConsoleFamily : int
{
    none = 0,
    halvex = 1, ///< four-channel consoles
    brisko = 2, ///< two-channel consoles
    quelby = 3  ///< streaming consoles
};

/** Returns the console family of a product id: 48, 55, 114, 120 the four-channel consoles,
    79, 80, 115, 121 the two-channel ones, 56, 85 the streaming ones, none for any other. */
ConsoleFamily consoleFamilyOf (uint16_t productId) noexcept;
