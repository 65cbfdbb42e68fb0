#pragma once

// A device of the maker as the firmware catalogue is asked about it.

#include "transport/hid/SupportedModels.h"

#include <juce_core/juce_core.h>

namespace firmware_testing
{
inline HidDeviceInfo deviceOfType (uint16_t type)
{
    HidDeviceInfo info;
    info.vendorId = makerUsbVendorId;
    info.productId = type;
    info.serialNumber = "D-" + juce::String (type);
    return info;
}
} // namespace firmware_testing
