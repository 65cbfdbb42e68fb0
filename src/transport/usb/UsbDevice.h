#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace Usb
{
/** One present USB device. Two entries are the same device exactly when their hashes are
    equal; no other field is compared. */
struct Device
{
    int32_t hash = 0;         ///< hash of description, serial and the three id texts joined
    juce::String description; ///< the product text the device reports, empty when none
    juce::String serial;      ///< the device's serial number, empty when it has none
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t revision = 0;
};

/** Returns the entry for the texts one device reports; the id texts are read as
    hexadecimal (other characters skipped, empty gives 0, cut to 16 bits). */
Device makeDevice (const juce::String& description, const juce::String& serial, const juce::String& vendorText,
                   const juce::String& productText, const juce::String& revisionText);

/** Returns the identity hash of the texts joined without separator. */
int32_t hashOf (const juce::String& description, const juce::String& serial, const juce::String& vendorText,
                const juce::String& productText, const juce::String& revisionText);
} // namespace Usb
