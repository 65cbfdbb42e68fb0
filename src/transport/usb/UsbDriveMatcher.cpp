#include "transport/usb/UsbDriveMatcher.h"

namespace Usb
{
bool matchVolumeToDevicePath (Platform::Backend& backend, const juce::String& drive, const juce::String& expected, bool& matched)
{
    matched = false;
    const auto identity = backend.queryVolumeUsbIdentity (drive);
    switch (identity.status)
    {
    case VolumeIdentity::Status::notMounted:
        return true;
    case VolumeIdentity::Status::unreadable:
        return false;
    case VolumeIdentity::Status::examined:
        break;
    }

    if (expected.isEmpty())
        return true; // a device without a serial number claims no drive

    if (identity.serial == expected)
    {
        matched = true;
        return true;
    }

    // The reader chip reports its own serial number; it is the device's only when it hangs on
    // the device's own hub. Any other such reader stays the user's.
    if (identity.onUsb && identity.vendorId == cardReaderVendorId && identity.productId == cardReaderProductId &&
        identity.usbParent.isNotEmpty())
        matched = backend.findUsbParentOfSerial (expected) == identity.usbParent;
    return true;
}
} // namespace Usb

UsbDriveMatcher::UsbDriveMatcher (Usb::Platform::Backend& b)
    : backend (b)
{
}

bool UsbDriveMatcher::matchVolumeToDevicePath (const juce::String& drive, const juce::String& expectedSerial, bool& matched)
{
    return Usb::matchVolumeToDevicePath (backend, drive, expectedSerial, matched);
}

UsbDriveMatcher& UsbDriveMatcher::system()
{
    static UsbDriveMatcher matcher;
    return matcher;
}
