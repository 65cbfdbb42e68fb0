#pragma once

// The emulated desk's computer: the virtual HID, USB and capture backends the application is
// given, the drives it mounts of the transmitters' storage, and the devices plugged into them.
// Message thread only, but for the backends and the drives, which the engine's threads use
// as they would the computer's.

#include "DeskDevices.h"

#include "emulators/usb/VirtualUsbBackend.h"
#include "transport/usb/UsbDriveMatcher.h"

#include <memory>
#include <vector>

namespace desk
{
class Desk
{
public:
    /** One device the desk was asked for: plugged in or not. */
    struct Slot
    {
        const DeskDevice* device = nullptr;
        std::unique_ptr<PluggedDevice> plugged;
        /** The firmware it reports when plugged (DeskComputer::microphoneRelease). */
        uint16_t microphoneRelease = 0;
    };

    /** Takes the devices to offer (none plugged yet). With `giveDrives` false the
        transmitters get no storage the computer can mount, so their switch to mass storage
        ends in the mounting error, and the consoles no pad storage. Each transmitter's storage is a folder under the desk's
        HOME, made when it is plugged and removed when it is unplugged; a console's pad
        storage and pad records stay while it is unplugged and go when the desk ends. */
    explicit Desk (std::vector<const DeskDevice*> chosen, bool giveDrives = true);
    ~Desk();

    emulators::VirtualHidBackend hid;
    emulators::VirtualUsbBackend usb;
    /** Tells whose drive a USB volume is, over `usb` (the program gives it the session). */
    UsbDriveMatcher consoleDrives{usb};
    /** The volumes the application's storage look-up lists (the program installs it). */
    emulators::EmulatedDrives drives;
    /** The capture endpoints of the microphones' USB audio (the program gives it the session
        before anything is plugged). */
    emulators::VirtualCaptureBackend capture;

    std::vector<Slot>& getSlots() noexcept { return slots; }

    /** Whether the devices have storage the computer mounts (not with `--no-drive`). */
    bool givesDrives() const noexcept { return computer.usb != nullptr; }

    /** Plugs in slot `index` unless it is plugged; the registry finds it on its next scan. */
    void plug (size_t index);
    /** Unplugs slot `index` when it is plugged. */
    void unplug (size_t index);
    void plugAll();
    void unplugAll();
    /** Plugs slot `index` in when it is out, else unplugs it. */
    void toggle (size_t index);

    /** Prints the slots and the keys that work them (or that they are off). */
    void printSlots() const;

    /** Whether the terminal's keys work the slots (the desk's input is a terminal). */
    bool keysWork = true;

    /** The emulated switcher's traffic while `--switcher` runs it (set by the program; not
        owned), else null. The switcher is found on the network, not plugged. */
    PluggedDevice* switcher = nullptr;
    /** The emulated switcher's file store as the computer sees it (its card's root) while
        `--switcher` runs it; none otherwise. */
    juce::File switcherFiles;

private:
    DeskComputer computer;
    std::vector<Slot> slots;
};
} // namespace desk
