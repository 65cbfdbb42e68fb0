/*
 * Gives each watch a filtered view of one process-wide USB detector. The watch that finds the
 * count at zero creates the detector, later ones share it, and the last to go deletes it. Detector
 * signals pass through each watch's filter before its own signals fire. One spin lock covers the
 * count, the pointer and the connecting; reading the device list does not take it.
 */
#include "core/UsbDeviceWatch.h"

#include <algorithm>

namespace
{
// One detector for the whole process, shared by every watch.
Usb::Detector* sharedDetector = nullptr;
int watchCount = 0;
juce::SpinLock sharedDetectorLock;

template <typename T>
bool holdsOrEmpty (const std::vector<T>& values, T value)
{
    // An empty list sets no limit: with no vendor ids and the single product id 5, a device of
    // product 5 passes whatever its vendor.
    return values.empty() || std::find (values.begin(), values.end(), value) != values.end();
}
} // namespace

bool UsbDeviceFilter::passes (const Usb::Device& device) const
{
    return holdsOrEmpty (vendorIds, device.vendorId) && holdsOrEmpty (productIds, device.productId) &&
           (serials.isEmpty() || serials.contains (device.serial, false));
}

UsbDeviceWatch::UsbDeviceWatch (UsbDeviceFilter f, Usb::Platform::Backend& backend)
    : filter (std::move (f))
{
    // The detector's signals take no lock of their own: watches made on several threads
    // connect to them one at a time, under the same lock.
    const juce::SpinLock::ScopedLockType lock (sharedDetectorLock);
    if (watchCount == 0)
    {
        delete sharedDetector;
        sharedDetector = new Usb::Detector (backend);
    }
    ++watchCount;
    detector = sharedDetector;

    addedConnection = detector->deviceAdded.connect ([this] (const Usb::Device& d)
                                                     {
                                                         if (filter.passes (d))
                                                             deviceAdded (d); });
    removedConnection = detector->deviceRemoved.connect ([this] (const Usb::Device& d)
                                                         {
                                                             if (filter.passes (d))
                                                                 deviceRemoved (d); });
}

UsbDeviceWatch::~UsbDeviceWatch()
{
    const juce::SpinLock::ScopedLockType lock (sharedDetectorLock);
    // Both connections must end before the detector is deleted: left to member destruction, they
    // would disconnect only after this body, when the signals they refer to could be gone.
    addedConnection.disconnect();
    removedConnection.disconnect();
    if (--watchCount == 0)
    {
        delete sharedDetector;
        sharedDetector = nullptr;
    }
}

std::vector<Usb::Device> UsbDeviceWatch::getMatchingDevices() const
{
    std::vector<Usb::Device> matching;
    for (const auto& device : detector->getDevices())
        if (filter.passes (device))
            matching.push_back (device);
    return matching;
}
