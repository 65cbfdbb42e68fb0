#pragma once

#include "core/UsbDetector.h"
#include "sync/Signals.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** Which USB devices a watch reports: a device passes when every non-empty list holds its
    value (serials compared exactly). An empty filter passes every device. */
struct UsbDeviceFilter
{
    std::vector<uint16_t> vendorIds;
    std::vector<uint16_t> productIds;
    juce::StringArray serials;

    /** Returns true when the device passes. */
    bool passes (const Usb::Device& device) const;
};

/** Reports the USB devices passing its filter as they are plugged in and unplugged. All
    watches share one detector, made with the first watch and deleted with the last; devices
    already present when a watch is made are not reported. Watches may be made and deleted
    on any thread, but not while the message thread is stepping the detector. */
class UsbDeviceWatch
{
public:
    /** Starts watching; backend is used only when this watch makes the shared detector. */
    explicit UsbDeviceWatch (UsbDeviceFilter filter, Usb::Platform::Backend& backend = Usb::Platform::Backend::system());
    ~UsbDeviceWatch();

    UsbDeviceWatch (const UsbDeviceWatch&) = delete;
    UsbDeviceWatch& operator= (const UsbDeviceWatch&) = delete;

    sigslot::signal_mt<const Usb::Device&> deviceAdded;
    sigslot::signal_mt<const Usb::Device&> deviceRemoved;

    /** Returns the devices the detector lists now that pass the filter, in its order.
        Message thread (the detector changes its list there). */
    std::vector<Usb::Device> getMatchingDevices() const;

    /** Returns the shared detector (for stepping it and for its current list). */
    Usb::Detector& getDetector() { return *detector; }

private:
    UsbDeviceFilter filter;
    Usb::Detector* detector = nullptr;
    sigslot::scoped_connection addedConnection;
    sigslot::scoped_connection removedConnection;
};
