#pragma once

// The emulated devices the desk plugs into its virtual computer: one row per device a user
// can ask for by name, each able to be unplugged and plugged again while the application
// runs. Message thread only (plugging builds and destroys emulators).

#include "emulators/ConsoleEmulator.h"
#include "emulators/HidConsoleEmulator.h"
#include "emulators/audio/VirtualCaptureBackend.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "emulators/wireless/EmulatedDrives.h"
#include "emulators/wireless/WirelessUnitEmulator.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace desk
{
/** What a device is plugged into: the virtual computer's HID bus, the drives it mounts of
    the transmitters' storage, and its USB volumes (a console's pad storage in Transfer Mode). */
struct DeskComputer
{
    emulators::VirtualHidBackend& hid;
    /** Null when the desk gives the transmitters no drive. */
    emulators::EmulatedDrives* drives = nullptr;
    /** The folder in which each device's storage gets a folder of its own. */
    juce::File driveFolder;
    /** Where a console mounts its pad storage; null when the desk gives no drives. */
    emulators::VirtualUsbBackend* usb = nullptr;
    /** The firmware a USB microphone being plugged reports, as its USB release number
        (major in the high byte, then minor and patch a nibble each); 0 gives 9.9.9, newer
        than any the program knows, so that its page opens. */
    uint16_t microphoneRelease = 0;
    /** What a console keeps while it is unplugged, by serial number: its pad records (the
        storage folder stays too). The desk removes the folders when it ends. */
    std::map<juce::String, juce::ValueTree> keptPadRecords;
    juce::Array<juce::File> consoleVolumes;
    /** Where a microphone plugs the capture endpoint of its USB audio, as a real one brings
        its sound card: the tile waits for that input before it can be used. */
    emulators::VirtualCaptureBackend* capture = nullptr;
};

/** One plugged-in device: its emulators, and what the application wrote to it. */
class PluggedDevice
{
public:
    virtual ~PluggedDevice() = default;

    /** The registry ids of its HID interfaces, for finding its sidebar tiles. */
    virtual std::vector<int> deviceIds() const = 0;

    /** Returns, as short words, every write the device received (reads and polls left
        out: they are the application following the device, not changing it). */
    virtual juce::StringArray writes() const = 0;

    /** Forgets the writes received so far. */
    virtual void clearWrites() = 0;

    /** The registry ids of its units that report sitting in a charging case: listed in
        their case's tile, once their first read has told the application so. */
    virtual std::vector<int> dockedIds() const { return {}; }

    /** The folder the computer mounts as the storage of the unit `id`; none when the unit
        was given no drive. */
    virtual juce::File driveOf (int /*id*/) const { return {}; }

    /** A console's pad storage (one folder per pad, numbered from 1) as the computer sees it
        while the console is in Transfer Mode for its pads; none for other devices. */
    virtual juce::File padStorage() const { return {}; }

    /** A console's record of pad `index` as the console holds it; invalid for other devices
        and for a pad the console does not have. */
    virtual juce::ValueTree padRecord (int /*index*/) const { return {}; }
};

/** A device the desk can plug in. */
struct DeskDevice
{
    const char* name;        ///< what `--device` takes
    const char* description; ///< what the terminal lists
    bool byDefault;          ///< plugged when no device is named
    std::function<std::unique_ptr<PluggedDevice> (DeskComputer&)> plug;
    /** The application takes one console at a time: a second waits, unlisted, until the
        first leaves. */
    bool console = false;
    /** Its firmware version can be chosen (`--firmware NAME=X.Y.Z`). */
    bool firmwareChosen = false;
};

/** Reads "X.Y.Z" (X 0 to 255, Y and Z 0 to 15) as a microphone's USB release number;
    nothing for any other text. */
std::optional<uint16_t> microphoneReleaseOf (const juce::String& version);

/** Every device the desk offers, in the order it plugs them. */
const std::vector<DeskDevice>& deskDevices();
} // namespace desk
