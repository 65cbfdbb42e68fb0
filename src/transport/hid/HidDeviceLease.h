#pragma once

class HidDevices;

/** Keeps one device of the registry open for as long as it lives: making it opens the
    device (counted), releasing or destroying it closes it once. */
class HidDeviceLease
{
public:
    /** Opens the device id of the registry. */
    HidDeviceLease (HidDevices& registry, int deviceId);

    /** Releases the lease if release() was not called. */
    ~HidDeviceLease();

    HidDeviceLease (const HidDeviceLease&) = delete;
    HidDeviceLease& operator= (const HidDeviceLease&) = delete;

    /** Closes the device; later calls do nothing. */
    void release();

    /** Returns true when the device was opened for this lease. */
    bool isOpen() const { return counted && !released; }

    /** Returns the device id the lease was made for. */
    int getDeviceId() const { return deviceId; }

private:
    HidDevices& registry;
    const int deviceId;
    bool released = false;
    bool counted = false; // a device that could not be opened counted nobody
};
