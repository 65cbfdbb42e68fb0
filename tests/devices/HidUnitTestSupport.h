#pragma once

#include "emulators/hid/ScriptedHidDevice.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include <memory>

namespace hid_unit_testing
{
/** The description of an emulated unit with 64-byte reports. */
inline emulators::VirtualHidDeviceDescription unitDescription (uint16_t productId, uint16_t releaseNumber = 0x0100, juce::String serial = "UNIT-1")
{
    emulators::VirtualHidDeviceDescription deviceDescription;
    deviceDescription.path = "unit-" + juce::String (productId) + "-" + serial;
    deviceDescription.productId = productId;
    deviceDescription.serialNumber = serial;
    deviceDescription.releaseNumber = releaseNumber;
    return deviceDescription;
}

/** A registry over the virtual backend whose scans are stepped by hand. */
struct Bench
{
    Bench()
    {
        devices = std::make_unique<HidDevices> (backend);
        devices->stopTimer();
    }

    /** Plugs a scripted unit and registers it. */
    std::unique_ptr<emulators::ScriptedHidDevice> plug (emulators::VirtualHidDeviceDescription deviceDescription)
    {
        auto unit = std::make_unique<emulators::ScriptedHidDevice> (backend, std::move (deviceDescription));
        devices->scan();
        return unit;
    }

    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> devices;
};

/** Returns the first data bytes of every request the unit received. */
inline std::vector<int> requestKeys (const emulators::ScriptedHidDevice& unit)
{
    std::vector<int> keys;
    for (const auto& r : unit.requests())
        keys.push_back (r.data.empty() ? -1 : r.data[0]);
    return keys;
}
} // namespace hid_unit_testing
