#pragma once

#include "emulators/hid/VirtualHidBackend.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace emulators
{
/** A USB microphone of the maker with its HID bootloader, behind the virtual HID backend.
    In its normal firmware it shows its product id; the restart command 'R' (report 0 or 2)
    re-plugs it under its bootloader id with the same serial number. The bootloader speaks
    the page protocol, every command a 9-byte report 2 answered with [command, status]:

    | command | arguments         | effect                                        |
    |---------|-------------------|-----------------------------------------------|
    | 'I'     |                   | reply carries the page size in bytes 4 and 5  |
    | 'W'     | 16-bit length     | announces the length (direct write only)      |
    | 'E'     | 16-bit page index | selects the page the next 'P' writes          |
    | 'P'     | report 3, a page  | stores the page in the flash array            |
    | 'U'     |                   | prepares a bootloader upgrade ('A' restarts)  |
    | 'R'     |                   | restarts into the normal firmware             |

    A model without a bootloader id (direct write) speaks the same commands in its normal
    firmware and writes pages in order. Every command is logged; faults are injected through
    the public members before the update starts. */
class BootloaderEmulator
{
public:
    struct Options
    {
        uint16_t productId = 26;
        int bootloaderProductId = 27; ///< -1: none, written in place
        uint16_t applicationRelease = 0x0212;
        uint16_t bootloaderRelease = 0x0103;
        /** What the bootloader shows after its own upgrade. */
        uint16_t upgradedBootloaderRelease = 0x0103;
        juce::String serial = "BL-1";
        uint16_t pageSize = 64;
        bool startInBootloader = false;
    };

    /** One command the unit received. */
    struct Command
    {
        uint8_t reportId = 0;
        char character = 0;
        uint16_t argument = 0;
        bool inBootloader = false;
    };

    BootloaderEmulator (VirtualHidBackend& backend, Options options);
    ~BootloaderEmulator();

    /** Returns the registry id of the unit as it shows itself now. */
    int deviceId() const;
    /** Returns the registry id in the normal firmware and in the bootloader. */
    int applicationId() const;
    int bootloaderId() const;
    /** Returns true while it shows its bootloader id. */
    bool inBootloader() const;

    /** Returns the main flash: every written page in order (empty when none). */
    std::vector<uint8_t> flash() const;
    /** Returns the bootloader region written by an upgrade. */
    std::vector<uint8_t> bootloaderFlash() const;
    /** Returns every command received, oldest first. */
    std::vector<Command> commands() const;
    /** Returns the characters of the commands received, in order ("IEPEPR"). */
    std::string commandLetters() const;

    /** Faults and hooks, set before an update runs. */
    std::atomic<int> refusePage{-1};      ///< 'P' of this page is answered 'N'
    std::atomic<char> upgradeAnswer{'A'}; ///< the status of 'U'
    std::atomic<bool> neverReturn{false}; ///< after the final 'R' it stays away
    std::atomic<char> unplugOn{0};        ///< this command unplugs it, unanswered
    std::atomic<char> silentOn{0};        ///< this command gets no answer
    /** Called after every stored page (on the writing thread). */
    std::function<void()> onPage;

private:
    void plugAs (bool bootloader, uint16_t release);
    void handle (VirtualHidDevice& device, const std::vector<uint8_t>& report);
    void answer (VirtualHidDevice& device, char command, char status, std::vector<uint8_t> extra = {});

    VirtualHidBackend& backend;
    const Options options;
    mutable std::mutex lock;
    std::shared_ptr<VirtualHidDevice> device;
    juce::String path;
    int generation = 0;
    bool bootloaderMode = false;
    bool upgrading = false;
    uint16_t bootloaderRelease;
    int selectedPage = 0;
    int nextDirectPage = 0;
    std::vector<uint8_t> mainFlash, upgradeFlash;
    std::vector<Command> log;
};

/** The Rimbel (product 35) taking a streamed image: 'W' with a 32-bit length on report 2,
    1026-byte chunks on report 4 acknowledged by a 15-byte 'C' report carrying the bytes
    received so far (bytes 6 to 9), a final 'W' confirmation, and 'R' restarting it (it
    re-plugs with the same serial). */
class RimbelOtaEmulator
{
public:
    /** `sibling`: the unit's USB audio interface, as its HID interface names it (none when
        empty). */
    RimbelOtaEmulator (VirtualHidBackend& backend, juce::String serial = "RB-1", juce::String sibling = {});
    ~RimbelOtaEmulator();

    int deviceId() const;
    /** Returns the last image received whole. */
    std::vector<uint8_t> image() const;
    /** Returns the sizes of the chunks received, in order. */
    std::vector<int> chunkSizes() const;
    /** Returns how many 'C' acknowledgements were sent. */
    int acknowledgements() const;
    /** Returns how many times it restarted. */
    int restarts() const;

    /** The firmware release it shows when it plugs in. An image received whole and long
        enough carries its own (byte 33 major, byte 32 minor and patch), which the unit shows
        from its next restart on, as a unit booting new firmware does. */
    std::atomic<uint16_t> release{0x0105};
    std::atomic<int> failTransfers{0};           ///< the next transfers' 'W' is answered 'N'
    std::atomic<bool> lagAcknowledgement{false}; ///< a 'C' one byte short goes first
    std::atomic<bool> noAcknowledgement{false};  ///< no 'C' at all

private:
    void plug();
    void handle (VirtualHidDevice& device, const std::vector<uint8_t>& report);

    VirtualHidBackend& backend;
    const juce::String serial;
    const juce::String siblingInterface;
    mutable std::mutex lock;
    std::shared_ptr<VirtualHidDevice> device;
    juce::String path;
    int generation = 0;
    uint32_t expected = 0;
    std::vector<uint8_t> receiving, received;
    std::vector<int> chunks;
    int acks = 0;
    int restartCount = 0;
};
} // namespace emulators
