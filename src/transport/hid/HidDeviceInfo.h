#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** The record of one registered HID interface, copied by value. */
struct HidDeviceInfo
{
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    /** Top-level usage page; 0xFFFF when the interface could not be queried. */
    uint16_t usagePage = 0xFFFF;
    /** Identity of the interface given by the backend (on Linux the sysfs HID device name). */
    juce::String path;
    /** Model name of the matching supported model, empty when none. */
    juce::String name;
    /** Serial number of the device, empty when it has none or it could not be read. */
    juce::String serialNumber;
    uint8_t versionMajor = 255; ///< high byte of the release number; 255 until read
    uint8_t versionMinor = 255; ///< bits 4 to 7 of the release number; 255 until read
    uint8_t versionPatch = 255; ///< bits 0 to 3 of the release number; 255 until read
    /** The USB interface of the same composite device that holds the device's other
        function (for a console, its mass-storage drive). On Windows a device instance id;
        on Linux the sysfs path of that USB interface, e.g.
        "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.3". Empty when the device
        tree could not be walked. */
    juce::String siblingInstanceId;

    /** Sets the three version bytes from a USB release number (0x0123 gives 1.2.3). */
    void setVersionFromReleaseNumber (uint16_t releaseNumber)
    {
        versionMajor = (uint8_t)(releaseNumber >> 8);
        versionMinor = (uint8_t)((releaseNumber >> 4) & 15);
        versionPatch = (uint8_t)(releaseNumber & 15);
    }
};
