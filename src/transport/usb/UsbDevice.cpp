/*
 * Builds the entry for one USB device from the texts it reports, taking its identity from the
 * texts themselves and the numeric ids from their hexadecimal reading.
 */
#include "transport/usb/UsbDevice.h"

namespace Usb
{
int32_t hashOf (const juce::String& description, const juce::String& serial, const juce::String& vendorText,
                const juce::String& productText, const juce::String& revisionText)
{
    return (int32_t)(description + serial + vendorText + productText + revisionText).hashCode();
}

Device makeDevice (const juce::String& description, const juce::String& serial, const juce::String& vendorText,
                   const juce::String& productText, const juce::String& revisionText)
{
    Device d;
    // The hash uses the unparsed texts, so "05e3" and "05E3" give the same vendorId, 1507, but
    // count as different devices.
    d.hash = hashOf (description, serial, vendorText, productText, revisionText);
    d.description = description;
    d.serial = serial;
    d.vendorId = (uint16_t)vendorText.getHexValue32();
    d.productId = (uint16_t)productText.getHexValue32();
    d.revision = (uint16_t)revisionText.getHexValue32();
    return d;
}
} // namespace Usb
