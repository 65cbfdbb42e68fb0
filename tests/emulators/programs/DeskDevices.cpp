#include "DeskDevices.h"

#include "devices/WirelessDevice.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxThruDevice.h"
#include "devices/wireless/WirelessGainMode.h"
#include "devices/wireless/WirelessNestra.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "emulators/ConsoleShapedState.h"
#include "emulators/PadStorageEmulator.h"
#include "emulators/audio/RecordingFolderBuilder.h"
#include "emulators/firmware/BootloaderEmulator.h"

#include <iostream>
#include <iterator>

namespace desk
{
namespace
{
/** A console, with its pad storage: a folder under the desk's HOME that the computer mounts
    as a USB volume under the console's serial number while the console is in Transfer Mode
    for its pads (SYSTEM/transferModeType 2), and whose remount requests it answers. Like a
    real console it keeps its pad storage and its pad records while it is unplugged. */
class PluggedConsole final : public PluggedDevice,
                             private juce::ValueTree::Listener
{
public:
    PluggedConsole (DeskComputer& c, uint16_t productId, const juce::String& serial)
        : computer (c)
        , serialNumber (serial)
        , console (withKeptPads (emulators::consoleShapedState(), c, serial))
        , hid (c.hid, console, emulators::HidConsoleEmulator::Options{"desk-" + serial, productId, serial, 0x0210, 125, 32})
        , usb (c.usb)
        , identity (emulators::VirtualUsbBackend::examinedUsb (serial, makerUsbVendorId, productId))
    {
        if (usb == nullptr)
            return;
        volume = c.driveFolder.getChildFile (serial);
        c.consoleVolumes.addIfNotAlreadyThere (volume);
        if (const auto made = volume.getChildFile ("pads").createDirectory(); made.failed())
            std::cerr << "desk: no pad storage for " << serial << " in " << volume.getFullPathName() << " (" << made.getErrorMessage() << ")" << std::endl;
        storage = std::make_unique<emulators::PadStorageEmulator> (console, volume.getChildFile ("pads"));
        system = console.getRoot().getChildWithName ("SYSTEM");
        system.addListener (this);
        followTransferMode();
    }

    ~PluggedConsole() override
    {
        if (usb == nullptr)
            return;
        system.removeListener (this);
        if (mounted)
            usb->unmount (volume.getFullPathName());
        storage.reset();
        // The storage stays as it is, whatever was being written to it.
        if (const auto pads = console.getRoot().getChildWithName ("SOUNDPADS"); pads.isValid())
            computer.keptPadRecords[serialNumber] = pads.createCopy();
    }

    std::vector<int> deviceIds() const override { return {hid.deviceId()}; }

    juce::File padStorage() const override { return mounted ? volume.getChildFile ("pads") : juce::File(); }

    juce::ValueTree padRecord (int index) const override
    {
        // Records sit in the order they were made; each names its pad.
        const auto pads = console.getRoot().getChildWithName ("SOUNDPADS");
        for (const auto& pad : pads)
            if (pad.hasType ("PAD") && (int)pad.getProperty ("padIdx", -1) == index)
                return pad;
        return {};
    }

    juce::StringArray writes() const override
    {
        juce::StringArray words;
        for (const auto& change : console.receivedChanges)
            words.add (change);
        return words;
    }

    void clearWrites() override { console.receivedChanges.clear(); }

private:
    /** The console's state with the pad records it had when it was last unplugged. */
    static juce::ValueTree withKeptPads (juce::ValueTree state, const DeskComputer& c, const juce::String& serial)
    {
        const auto kept = c.keptPadRecords.find (serial);
        if (kept == c.keptPadRecords.end())
            return state;
        const auto old = state.getChildWithName ("SOUNDPADS");
        const int at = state.indexOf (old);
        state.removeChild (old, nullptr);
        state.addChild (kept->second.createCopy(), at, nullptr);
        return state;
    }

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
    {
        if (node == system && property == juce::Identifier ("transferModeType"))
            followTransferMode();
    }

    void followTransferMode()
    {
        const bool padsMode = (int)system.getProperty ("transferModeType", 0) == 2;
        if (padsMode && !mounted)
            usb->mount (volume.getFullPathName(), identity);
        else if (!padsMode && mounted)
            usb->unmount (volume.getFullPathName());
        mounted = padsMode;
    }

    DeskComputer& computer;
    const juce::String serialNumber;
    emulators::ConsoleEmulator console;
    emulators::HidConsoleEmulator hid;
    emulators::VirtualUsbBackend* usb;
    const Usb::VolumeIdentity identity;
    juce::File volume;
    std::unique_ptr<emulators::PadStorageEmulator> storage;
    juce::ValueTree system;
    bool mounted = false;
};

/** The capture endpoint of a microphone's USB audio, plugged while it lives. */
class PluggedCaptureEndpoint
{
public:
    PluggedCaptureEndpoint (emulators::VirtualCaptureBackend* b, juce::String sibling)
        : backend (b)
        , siblingInterface (std::move (sibling))
    {
        if (backend != nullptr)
            backend->plug (siblingInterface);
    }

    ~PluggedCaptureEndpoint()
    {
        if (backend != nullptr)
            backend->unplug (siblingInterface);
    }

    const juce::String& sibling() const noexcept { return siblingInterface; }

private:
    emulators::VirtualCaptureBackend* backend;
    const juce::String siblingInterface;

    JUCE_DECLARE_NON_COPYABLE (PluggedCaptureEndpoint)
};

class PluggedMicrophone final : public PluggedDevice
{
public:
    PluggedMicrophone (DeskComputer& c, uint16_t productId, const juce::String& serial, uint16_t release)
        // Its sound card is there by the time the registry finds the unit, as with a real one.
        : capture (c.capture, "usb-" + serial + ":1." + juce::String (HidDevices::siblingInterfaceNumberForProduct (productId)))
        // Unless chosen, newer than any firmware the program knows.
        , mic (c.hid, productId, release != 0 ? release : 0x0999, serial, capture.sibling())
    {
    }

    std::vector<int> deviceIds() const override { return {mic.deviceId()}; }

    juce::StringArray writes() const override
    {
        juce::StringArray words;
        for (const auto& word : mic.describedRequests())
            // Writes read "w6=0", "tone-w0=50", "fx-w1.2" or "fx-W0"; "?" is a request of no known kind.
            if (word.find ("w") != std::string::npos || word.find ("W") != std::string::npos || word == "?")
                words.add (word);
        return words;
    }

    void clearWrites() override { mic.clearRequests(); }

private:
    // Declared first: the unit leaves before its sound card.
    PluggedCaptureEndpoint capture;
    emulators::UsbMicEmulator mic;
};

/** A Rimbel that takes a firmware image streamed to it and restarts with it: the unit
    `--update-service` offers newer firmware for. Its sound card stays while it restarts,
    as the tile waits for the unit's audio input each time it comes back. */
class PluggedRimbelOta final : public PluggedDevice
{
public:
    PluggedRimbelOta (DeskComputer& c, const juce::String& serial)
        : capture (c.capture, "usb-" + serial + ":1." + juce::String (HidDevices::siblingInterfaceNumberForProduct (35)))
        , unit (c.hid, serial, capture.sibling())
    {
    }

    std::vector<int> deviceIds() const override { return {unit.deviceId()}; }

    juce::StringArray writes() const override
    {
        juce::StringArray words;
        if (const auto chunks = unit.chunkSizes().size(); chunks > seenChunks)
            words.add ("image-chunks=" + juce::String ((int)(chunks - seenChunks)));
        if (const auto restarts = unit.restarts(); restarts > seenRestarts)
            words.add ("restarts=" + juce::String (restarts - seenRestarts));
        return words;
    }

    void clearWrites() override
    {
        seenChunks = unit.chunkSizes().size();
        seenRestarts = unit.restarts();
    }

private:
    // Declared first: the unit leaves before its sound card.
    PluggedCaptureEndpoint capture;
    emulators::RimbelOtaEmulator unit;
    size_t seenChunks = 0;
    int seenRestarts = 0;
};

/** Wireless units as they answer once plugged: a full battery, a running clock and no
    update pending. */
std::unique_ptr<emulators::WirelessUnitEmulator> makeUnit (emulators::VirtualHidBackend& backend, uint16_t productId, const juce::String& serial)
{
    emulators::WirelessUnitDescription d;
    d.productId = productId;
    d.serialNumber = serial;
    auto unit = std::make_unique<emulators::WirelessUnitEmulator> (backend, d);
    unit->setIntegrityAnswers (false, false);
    unit->setCommandReply (0x38, {0x38, 0x41, 1});
    unit->setParameter (WirelessDevice::batteryParameter, {80});
    unit->setParameter (WirelessDevice::clockParameter, {0, 0, 0, 0x60});
    unit->setParameter (WirelessDevice::nameParameter, {'D', 'e', 's', 'k', 0});
    return unit;
}

/** The status a receiver gives for a transmitter it reaches: present, of `type`, 2.1.3. */
std::vector<uint8_t> transmitterStatus (uint16_t type, uint8_t serial)
{
    std::vector<uint8_t> status (34, 0);
    status[0] = serial;
    status[8] = 0x13, status[9] = 0x02;
    status[23] = (uint8_t)(type & 0xff), status[24] = (uint8_t)(type >> 8);
    return status;
}

/** The recordings a transmitter's storage holds when it is plugged: short sines, named and
    laid out as the transmitters record (".WAV" files at the storage's top). */
struct StoredRecording
{
    const char* name;
    double seconds;
    double frequency;
};

constexpr StoredRecording storedRecordings[] = {
    {"REC00001.WAV", 3.0, 440.0},
    {"REC00002.WAV", 1.5, 660.0},
    {"REC00003.WAV", 4.5, 330.0},
};

class PluggedWireless final : public PluggedDevice
{
public:
    explicit PluggedWireless (DeskComputer& c)
        : drives (c.drives)
        , driveFolder (c.driveFolder)
    {
    }

    ~PluggedWireless() override
    {
        // The drives stop listing a unit before it goes, and its storage goes with it.
        for (auto& u : units)
            if (const auto folder = u->storageFolder(); folder != juce::File())
            {
                drives->detach (*u);
                folder.deleteRecursively();
            }
    }

    /** Gives `unit` storage holding the recordings, which the computer mounts while the unit
        offers it as a drive; nothing when the desk gives no drives. */
    void giveStorage (emulators::WirelessUnitEmulator& unit, const juce::String& serial)
    {
        if (drives == nullptr)
            return;
        const auto folder = driveFolder.getChildFile (serial);
        folder.deleteRecursively();
        const auto made = folder.createDirectory();
        // 32-bit samples at 48 kHz, as the transmitters record them.
        constexpr double rate = 48000.0;
        int written = 0;
        for (const auto& r : storedRecordings)
            if (const auto f = emulators::recordings::sineWav (folder.getChildFile (r.name), rate, (int)(r.seconds * rate), r.frequency, 32);
                f.existsAsFile() && f.getSize() > 0)
                ++written;
        // A drive the desk could not fill (a full disk) is the desk's failing, said here, so
        // that the tour's finding of a missing or empty drive is not taken for the application's.
        if (made.failed() || written != (int)std::size (storedRecordings))
            std::cerr << "desk: the storage of " << serial << " in " << folder.getFullPathName() << " holds " << written << " of its "
                      << std::size (storedRecordings) << " recordings (" << made.getErrorMessage() << ")" << std::endl;
        unit.setStorageFolder (folder);
        drives->attach (unit);
    }

    std::vector<int> deviceIds() const override
    {
        std::vector<int> ids;
        for (const auto& u : units)
            ids.push_back (u->deviceId());
        return ids;
    }

    juce::StringArray writes() const override
    {
        juce::StringArray words;
        for (const auto& u : units)
        {
            for (const auto& w : u->parameterWrites())
            {
                juce::String word = "p" + juce::String (w.id()) + "=";
                for (size_t i = 2; i < w.bytes.size() && i < 8; ++i)
                    word << juce::String::toHexString (w.bytes[i]).paddedLeft ('0', 2);
                words.add (word);
            }
            // The format command erases every recording: never sent unasked.
            for (const auto& c : u->commands())
                if (!c.empty() && c[0] == 0x4A)
                    words.add ("format");
        }
        return words;
    }

    void clearWrites() override
    {
        for (auto& u : units)
            u->clearLog();
    }

    std::vector<int> dockedIds() const override { return docked; }

    juce::File driveOf (int id) const override
    {
        for (const auto& u : units)
            if (u->deviceId() == id)
                return u->storageFolder();
        return {};
    }

    std::vector<std::unique_ptr<emulators::WirelessUnitEmulator>> units;
    std::vector<int> docked;

private:
    emulators::EmulatedDrives* drives;
    juce::File driveFolder;
};

using Plug = std::function<std::unique_ptr<PluggedDevice> (DeskComputer&)>;

Plug console (uint16_t productId, const char* serial)
{
    return [=] (DeskComputer& c)
    { return std::make_unique<PluggedConsole> (c, productId, serial); };
}

Plug rimbelTakingUpdates (const char* serial)
{
    return [=] (DeskComputer& c)
    { return std::make_unique<PluggedRimbelOta> (c, serial); };
}

Plug microphone (uint16_t productId, const char* serial)
{
    return [=] (DeskComputer& c)
    { return std::make_unique<PluggedMicrophone> (c, productId, serial, c.microphoneRelease); };
}

/** A receiver reaching two transmitters of `txType`. */
Plug receiver (uint16_t productId, uint16_t txType, const char* serial)
{
    return [=] (DeskComputer& c)
    {
        auto d = std::make_unique<PluggedWireless> (c);
        auto rx = makeUnit (c.hid, productId, serial);
        rx->setParameter (WirelessTxThruDevice::statusParameterBase, transmitterStatus (txType, 7));
        rx->setParameter (WirelessTxThruDevice::statusParameterBase + 1, transmitterStatus (txType, 8));
        rx->setParameter (15, {'T', 'X', '1', 0});
        rx->setParameter (WirelessRxDevice::outputModeParameter, {0});
        // A receiver always has an output gain mode; with none stored its tile would be blank.
        rx->setParameter (WirelessGainMode::parameterId, {WirelessDevice::outputGainManual, 0});
        d->units.push_back (std::move (rx));
        return d;
    };
}

/** A transmitter plugged in over USB, with its recordings. */
Plug transmitter (uint16_t productId, const char* serial)
{
    return [=] (DeskComputer& c)
    {
        auto d = std::make_unique<PluggedWireless> (c);
        d->units.push_back (makeUnit (c.hid, productId, serial));
        d->giveStorage (*d->units.back(), serial);
        return d;
    };
}

/** A charging case with a transmitter in it. The case is known by its serial number, which
    the transmitter reports (little-endian) as the case it sits in. */
Plug chargingCase (uint16_t caseId, uint16_t transmitterId, const char* transmitterSerial)
{
    return [=] (DeskComputer& c)
    {
        auto d = std::make_unique<PluggedWireless> (c);
        d->units.push_back (makeUnit (c.hid, caseId, "07654321"));
        auto tx = makeUnit (c.hid, transmitterId, transmitterSerial);
        tx->setParameter (WirelessNestra::parameterId, {1, 0x21, 0x43, 0x65, 0x07});
        d->docked.push_back (tx->deviceId());
        d->giveStorage (*tx, transmitterSerial);
        d->units.push_back (std::move (tx));
        return d;
    };
}
} // namespace

std::optional<uint16_t> microphoneReleaseOf (const juce::String& version)
{
    const auto parts = juce::StringArray::fromTokens (version, ".", "");
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3]{};
    const int limits[3] = {255, 15, 15};
    for (int i = 0; i < 3; ++i)
    {
        if (parts[i].isEmpty() || parts[i].length() > 3 || !parts[i].containsOnly ("0123456789"))
            return std::nullopt;
        numbers[i] = parts[i].getIntValue();
        if (numbers[i] > limits[i])
            return std::nullopt;
    }
    return (uint16_t)((numbers[0] << 8) | (numbers[1] << 4) | numbers[2]);
}

const std::vector<DeskDevice>& deskDevices()
{
    static const std::vector<DeskDevice> devices{
        {"halvex", "Halvex, the four-channel console", true, console (48, "HVX-DESK-1"), true},
        {"brisko", "Brisko, the two-channel console", true, console (79, "BRK-DESK-1"), true},
        {"quelby", "Quelby, the streaming console", true, console (56, "QLB-DESK-1"), true},
        {"varnel", "Varnel receiver with its two transmitters", true, receiver (88, 86, "VRX-DESK-1")},
        {"varnel-case", "Nestra charging case with a Varnel transmitter in it", true, chargingCase (90, 86, "VTX-DESK-1")},
        {"marven", "Marven+, a USB microphone with processing", true, microphone (53, "MVN-DESK-1"), false, true},
        {"arvola", "Arvola 5th Gen, an interface", true, microphone (76, "ARV-DESK-1"), false, true},
        {"pellan2", "Pellan2 receiver", false, receiver (46, 45, "P2RX-DESK-1")},
        {"pellan2-tx", "Pellan2 transmitter", false, transmitter (45, "P2TX-DESK-1")},
        {"pellan3", "Pellan3 receiver", false, receiver (97, 95, "P3RX-DESK-1")},
        {"ostrel", "Ostrel receiver", false, receiver (70, 68, "ORX-DESK-1")},
        {"ostrel-tx", "Ostrel transmitter", false, transmitter (68, "OTX-DESK-1")},
        {"lumeo", "Lumeo receiver", false, receiver (106, 105, "LRX-DESK-1")},
        {"galvo", "Galvo receiver", false, receiver (112, 110, "GRX-DESK-1")},
        {"dolvar", "Dolvar", false, transmitter (99, "DLV-DESK-1")},
        {"belvix", "Belvix USB", false, microphone (74, "BLV-DESK-1"), false, true},
        {"wendro3", "Wendro 3", false, microphone (51, "WD3-DESK-1"), false, true},
        {"wendro2", "Wendro 2", false, microphone (58, "WD2-DESK-1"), false, true},
        {"wendro1", "Wendro 1", false, microphone (62, "WD1-DESK-1"), false, true},
        {"rimbel", "Rimbel", false, microphone (35, "RMB-DESK-1"), false, true},
        {"talvogo2", "TalvoGo2", false, microphone (28, "TG2-DESK-1"), false, true},
        {"rimbel-update", "Rimbel at firmware 1.0.5 that takes an update (--update-service offers 1.3.0)", false, rimbelTakingUpdates ("RMB-UPD-1")},
    };
    return devices;
}
} // namespace desk
