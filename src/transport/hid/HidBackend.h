#pragma once

#include "transport/ChangeWatch.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

/** One HID interface present on the system, as cheap to list as the platform allows:
    nothing is opened and no descriptor is read to produce it. */
struct HidInterfaceInfo
{
    /** Stable identity of the interface while it stays plugged in. On Linux this is the
        sysfs name of the HID device ("0003:1234:0030.0007"), not the hidraw node, whose
        numbers are reused. */
    juce::String path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

/** How one report transfer ended. */
enum class HidIoResult
{
    ok,
    timedOut,
    cancelled, ///< cancel() was called; every later call ends like this too
    gone,      ///< the device is no longer attached: nothing will pass through again
    failed     ///< the platform reported another error
};

/** Whether this process may open an interface, as the platform answered. */
enum class HidAccess
{
    allowed,
    permissionDenied, ///< refused for this user (EACCES, EPERM): the node belongs to somebody else
    gone,             ///< the interface or its node is not there (any more): unplugged
    failed            ///< any other error
};

/** One opened HID interface. Reads and writes may run at the same time on different
    threads (one reader, one writer); cancel() may be called from any thread. */
class HidConnection
{
public:
    /** Closes the interface; the owner has stopped every call and cancelled first. */
    virtual ~HidConnection() = default;

    /** Returns the output report length as Windows counts it: the longest output report
        plus the report id byte; 0 when the interface has no output reports. */
    virtual uint32_t outputReportLength() const = 0;

    /** Returns the input report length counted the same way; 0 when there are none. */
    virtual uint32_t inputReportLength() const = 0;

    /** Writes one output report whose byte 0 is the report id (0 for interfaces without
        numbered reports). When it returns, the backend no longer uses the bytes, so a
        timed-out write leaves nothing pending. */
    virtual HidIoResult writeReport (const uint8_t* report, size_t length, int timeoutMs) = 0;

    /** Reads one input report into buffer, byte 0 being its report id (0 for interfaces
        without numbered reports); a negative time-out waits until a report arrives or
        cancel() is called. */
    virtual HidIoResult readReport (uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) = 0;

    /** Wakes every blocked call and makes every later call return cancelled. */
    virtual void cancel() = 0;
};

/** What the HID layer needs of the platform: listing the present interfaces, reading the
    few properties the registry keeps, and opening an interface for report I/O.
    Production uses the Linux hidraw backend; tests and device emulators a virtual one. */
class HidBackend
{
public:
    virtual ~HidBackend() = default;

    /** Returns the present interfaces in a stable order; empty when listing fails. */
    virtual std::vector<HidInterfaceInfo> enumerateInterfaces() = 0;

    /** Returns the top-level usage page of the interface, 0xFFFF when it cannot be read. */
    virtual uint16_t readUsagePage (const juce::String& path) = 0;

    /** Returns the device's serial number (empty when it has none), or nothing when it
        cannot be read. Does not open the interface. */
    virtual std::optional<juce::String> readSerialNumber (const juce::String& path) = 0;

    /** Returns the device's release number (bcdDevice), or nothing when it cannot be read. */
    virtual std::optional<uint16_t> readReleaseNumber (const juce::String& path) = 0;

    /** Returns the identity of the USB interface of the same composite device with the given
        interface number (the first interface when none has it), empty when the device tree
        cannot be walked. On Linux it is the sysfs path of that USB interface. */
    virtual juce::String findSiblingInterface (const juce::String& path, int interfaceNumber) = 0;

    /** Returns whether the interface could be opened for report I/O now, without opening it. */
    virtual HidAccess checkAccess (const juce::String& path) = 0;

    /** Opens the interface for report I/O; nullptr when it cannot be opened, `access` then
        saying why (allowed when it was opened). */
    virtual std::unique_ptr<HidConnection> open (const juce::String& path, HidAccess& access) = 0;

    /** Calls notice (on any thread) whenever the listing may have changed, until the watch is
        deleted; nullptr when the platform cannot tell, and the listing must be polled. */
    virtual std::unique_ptr<ChangeWatch> watchInterfaces (ChangeWatch::Notice) { return nullptr; }

    /** Returns the process-wide backend of this platform (hidraw under /sys and /dev). */
    static HidBackend& system();
};
