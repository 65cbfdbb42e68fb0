#pragma once

#include <juce_core/juce_core.h>

/** Tells whether a mounted drive is the storage of a given USB device. The platform layer
    implements it (on Linux from the block device's USB ancestors in sysfs); the console
    device object uses it to find its own drive. */
class DriveMatcher
{
public:
    virtual ~DriveMatcher() = default;

    /** Returns false when the drive cannot be examined; otherwise true, with matched set to
        whether the drive (a mount point on Linux) belongs to the USB device whose serial
        number is expectedSerial. */
    virtual bool matchVolumeToDevicePath (const juce::String& drive, const juce::String& expectedSerial, bool& matched) = 0;
};
