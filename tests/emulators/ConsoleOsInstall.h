#pragma once

#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/usb/VirtualUsbBackend.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace emulators
{
/** A console taking a new operating system through its USB drive: its HID face answers the
    update's command reports (output report 1, 63 bytes: a letter, then zeros) with one
    63-byte input report, and its drive is a folder mounted on the virtual USB backend.

    | command | answer                                                                 |
    |---------|------------------------------------------------------------------------|
    | 'V'     | ['A', the volume serial text from byte 1]                              |
    | 'R'     | ['A']                                                                  |
    | 'M'     | ['A'] (or as set), then the drive appears with its volume serial       |
    | 'U'     | ['A'] (or as set); the files on the drive are kept as they are then;    |
    |         | the console leaves USB and comes back a little later, without its drive |
    |         | and (when set) under another product id                                |

    Every command is logged. The drive's mount and unmount run on the thread that asks for
    them (the host's writing thread for 'M'); the backend's tables are locked. */
class ConsoleOsInstall
{
public:
    struct Options
    {
        juce::String path = "virtual-console-os";
        uint16_t productId = 48;
        juce::String serialNumber = "HVX-OS-0001";
        uint16_t releaseNumber = 0x0123;
        /** What 'V' answers (the console's text, hyphen included). */
        juce::String volumeSerialText = "ABCD-1234";
        /** The volume serial number the drive itself shows. */
        uint32_t driveSerial = 0xABCD1234;
        /** The product id the console comes back with (0: its own). */
        uint16_t returnAs = 0;
        /** How long the console stays away while it installs, in real milliseconds. */
        int returnAfterMs = 700;
    };

    ConsoleOsInstall (VirtualHidBackend& hid, VirtualUsbBackend& usb, juce::File driveFolder, Options options);
    ~ConsoleOsInstall();

    /** The registry id the console has now. */
    int deviceId() const;
    /** The product id it shows now. */
    uint16_t productId() const;

    /** The first byte of the answer to 'M' and 'U' ('A' accepts, anything else refuses,
        0 gives no answer at all). */
    std::atomic<char> answerM{'A'}, answerU{'A'};
    /** Whether 'M' makes the drive appear. */
    std::atomic<bool> mountOnMassStorage{true};

    /** Mounts or unmounts the drive (as the console switching its mass-storage mode, or an
        eject). */
    void mountDrive();
    void unmountDrive();
    bool isDriveMounted() const;
    juce::String mountPoint() const { return drive.getFullPathName(); }

    /** The letters of the commands received, oldest first. */
    std::string letters() const;
    /** Whether 'U' came, and the drive's files (name, bytes) and mount at that moment. */
    bool sawInstall() const;
    std::map<juce::String, juce::MemoryBlock> filesAtInstall() const;
    bool driveMountedAtInstall() const;

private:
    void handleOutput (const std::vector<uint8_t>& report);
    void answer (uint8_t first, const juce::String& text = {});
    void leaveAndReturn();
    void unplugHid();
    void plug (uint16_t productId, const juce::String& path);

    VirtualHidBackend& hid;
    VirtualUsbBackend& usb;
    const juce::File drive;
    const Options options;

    mutable std::mutex lock;
    std::shared_ptr<VirtualHidDevice> device;
    juce::String currentPath;
    uint16_t currentProduct = 0;
    bool mounted = false;
    std::string log;
    bool installSeen = false;
    bool mountedAtInstall = false;
    std::map<juce::String, juce::MemoryBlock> installFiles;
    std::thread returning;
    std::atomic<bool> stopping{false};
};
} // namespace emulators
