/*
 * Simulates two kinds of USB unit that take new firmware over HID, one page by page through a
 * bootloader, the other as a streamed image. The host's output reports arrive in handle(), which
 * updates the emulated state and answers with input reports. A restart is played by removing the
 * virtual device and plugging a fresh one under a new path. One non-recursive mutex per emulator
 * guards the state; it is released before a reply is sent or a unit is re-plugged, since
 * re-plugging locks it again.
 */
#include "emulators/firmware/BootloaderEmulator.h"

#include "transport/hid/HidDevices.h"

#include <algorithm>

namespace emulators
{
namespace
{
constexpr uint8_t bootloaderReplyReport = 1;
constexpr uint32_t firmwareReportLength = 1100; // a page or a 1026-byte chunk, plus the report id

/** Takes a unit off the bus; it stops answering first, so no report reaches its emulator later. */
void unplugFirmwareUnit (VirtualHidBackend& backend, const std::shared_ptr<VirtualHidDevice>& unit, const juce::String& unitPath)
{
    // Null on an emulator's first plug, when there is no earlier unit to remove.
    if (unit == nullptr)
        return;
    unit->setOutputHandler (nullptr);
    backend.unplug (unitPath);
}

/** Plugs a unit with the report lengths of the firmware transfers, answering through `handler`. */
std::shared_ptr<VirtualHidDevice> plugFirmwareUnit (VirtualHidBackend& backend, VirtualHidDeviceDescription identity,
                                                    VirtualHidDevice::OutputHandler handler)
{
    identity.outputReportLength = firmwareReportLength;
    identity.inputReportLength = 65;
    auto unit = backend.plug (std::move (identity));
    unit->setOutputHandler (std::move (handler));
    return unit;
}
} // namespace

BootloaderEmulator::BootloaderEmulator (VirtualHidBackend& b, Options o)
    : backend (b)
    , options (std::move (o))
    , bootloaderRelease (options.bootloaderRelease)
{
    // A bootloader id of -1 forces the normal mode, even with startInBootloader set.
    plugAs (options.startInBootloader && options.bootloaderProductId >= 0, options.startInBootloader ? options.bootloaderRelease : options.applicationRelease);
}

BootloaderEmulator::~BootloaderEmulator()
{
    // The handler captures a raw `this`, so it has to be detached before the members go away.
    std::shared_ptr<VirtualHidDevice> d;
    juce::String p;
    {
        std::lock_guard<std::mutex> g (lock);
        d = device;
        p = path;
    }
    unplugFirmwareUnit (backend, d, p);
}

void BootloaderEmulator::plugAs (bool bootloader, uint16_t release)
{
    std::shared_ptr<VirtualHidDevice> old;
    juce::String oldPath;
    VirtualHidDeviceDescription identity;
    {
        // Mode and path change in one locked step, before the old unit is removed, so
        // inBootloader() already reports the new mode during the swap.
        std::lock_guard<std::mutex> g (lock);
        old = device;
        oldPath = path;
        bootloaderMode = bootloader;
        ++generation;
        // A restarted unit enumerates afresh: a new path, the same serial number.
        identity.path = "bootloader-emulator-" + options.serial + "-" + juce::String (generation);
        identity.productId = bootloader ? (uint16_t)options.bootloaderProductId : options.productId;
        identity.serialNumber = options.serial;
        identity.releaseNumber = release;
        path = identity.path;
    }
    unplugFirmwareUnit (backend, old, oldPath);
    // The handler is passed the unit it serves, so a report that arrives before `device` is stored
    // below can still be answered.
    auto fresh = plugFirmwareUnit (backend, identity, [this] (VirtualHidDevice& d, const std::vector<uint8_t>& report)
                                   { handle (d, report); });
    std::lock_guard<std::mutex> g (lock);
    device = fresh;
}

int BootloaderEmulator::deviceId() const
{
    return inBootloader() ? bootloaderId() : applicationId();
}

int BootloaderEmulator::applicationId() const
{
    // The path is not part of the id, so the id stays the same however often the unit restarts.
    return HidDevices::makeDeviceId (makerUsbVendorId, options.productId, options.serial);
}

int BootloaderEmulator::bootloaderId() const
{
    return HidDevices::makeDeviceId (makerUsbVendorId, (uint16_t)options.bootloaderProductId, options.serial);
}

bool BootloaderEmulator::inBootloader() const
{
    std::lock_guard<std::mutex> g (lock);
    return bootloaderMode;
}

std::vector<uint8_t> BootloaderEmulator::flash() const
{
    std::lock_guard<std::mutex> g (lock);
    return mainFlash;
}

std::vector<uint8_t> BootloaderEmulator::bootloaderFlash() const
{
    std::lock_guard<std::mutex> g (lock);
    return upgradeFlash;
}

std::vector<BootloaderEmulator::Command> BootloaderEmulator::commands() const
{
    std::lock_guard<std::mutex> g (lock);
    return log;
}

std::string BootloaderEmulator::commandLetters() const
{
    std::string letters;
    for (const auto& c : commands())
        letters += c.character;
    return letters;
}

void BootloaderEmulator::answer (VirtualHidDevice& d, char command, char status, std::vector<uint8_t> extra)
{
    // A reply is always nine bytes: command, status, then as much of `extra` as fits.
    std::vector<uint8_t> data (9, 0);
    data[0] = (uint8_t)command;
    data[1] = (uint8_t)status;
    // Seven bytes are left for `extra`; longer data is cut and shorter data stays padded with
    // zeros.
    std::copy_n (extra.begin(), std::min<size_t> (extra.size(), data.size() - 2), data.begin() + 2);
    d.sendInputReport (bootloaderReplyReport, data);
}

void BootloaderEmulator::handle (VirtualHidDevice& d, const std::vector<uint8_t>& report)
{
    if (report.size() < 2)
        return;
    const auto reportId = report[0];
    const bool direct = options.bootloaderProductId < 0;
    // Report 3 is raw page data without a command letter, so it is logged and handled as 'P'.
    // Other reports carry a little-endian argument: bytes 0x05, 0x01 after the letter give 0x0105,
    // page 261 for an 'E'.
    const char command = reportId == 3 ? 'P' : (char)report[1];
    const uint16_t argument = reportId == 3 ? 0 : (uint16_t)(report[2] | (report[3] << 8));

    // The mode is read together with the log entry, so the command is judged by the mode it
    // arrived in. Logging comes before the faults below, so an unanswered command still shows in
    // commands().
    bool inLoader = false;
    {
        std::lock_guard<std::mutex> g (lock);
        inLoader = bootloaderMode;
        log.push_back ({reportId, command, argument, inLoader});
    }

    if (unplugOn.load() == command)
    {
        std::lock_guard<std::mutex> g (lock);
        backend.unplug (path);
        return;
    }
    // Returns before any state changes: a silenced 'E' selects no page and a silenced 'R' restarts
    // nothing.
    if (silentOn.load() == command)
        return;

    const bool speaksBootloader = inLoader || direct;
    if (!speaksBootloader)
    {
        // The normal firmware only knows the restart into the bootloader.
        if (command == 'R' && (reportId == 0 || reportId == 2))
            plugAs (true, bootloaderRelease);
        return;
    }

    switch (command)
    {
    case 'I':
        // The page size lands in reply bytes 4 and 5, low byte first: 64 becomes 0x40, 0x00.
        answer (d, 'I', 'A', {0x12, 0x01, (uint8_t)(options.pageSize & 0xFF), (uint8_t)(options.pageSize >> 8), 0, 0});
        break;
    case 'W':
        // The announced length is only acknowledged; it is kept in the log and limits no later
        // write.
        answer (d, 'W', 'A');
        break;
    case 'E':
    {
        std::lock_guard<std::mutex> g (lock);
        selectedPage = argument;
    }
        answer (d, 'E', 'A');
        break;
    case 'P':
    {
        // A selected page stays selected until the next 'E', so two 'P' in a row write the same
        // page twice. Direct models count up by themselves.
        int page = 0;
        {
            std::lock_guard<std::mutex> g (lock);
            page = direct ? nextDirectPage++ : selectedPage;
        }
        // Checked before the write, so a refused page leaves the flash array as it was and does
        // not call onPage.
        if (page == refusePage.load())
        {
            answer (d, 'P', 'N');
            break;
        }
        {
            std::lock_guard<std::mutex> g (lock);
            auto& target = upgrading ? upgradeFlash : mainFlash;
            // Page 3 of 64 bytes starts at 192 and grows the array to 256 if needed; pages skipped
            // on the way read 0xFF, like erased flash. The copy leaves out the report id and cuts
            // data beyond one page.
            const size_t start = (size_t)page * options.pageSize;
            if (target.size() < start + options.pageSize)
                target.resize (start + options.pageSize, 0xFF);
            std::copy_n (report.begin() + 1, std::min<size_t> (options.pageSize, report.size() - 1), target.begin() + (long)start);
        }
        // The lock is free again here, so the onPage hook may call flash() or commands() without
        // deadlocking.
        answer (d, 'P', 'A');
        if (onPage)
            onPage();
        break;
    }
    case 'U':
    {
        // Both 'A' and 'N' turn later pages towards the bootloader region, but only 'A' restarts
        // the unit. Any other status is just sent back.
        const char status = upgradeAnswer.load();
        if (status == 'A' || status == 'N')
        {
            std::lock_guard<std::mutex> g (lock);
            upgrading = true;
        }
        answer (d, 'U', status);
        if (status == 'A')
            plugAs (true, bootloaderRelease); // restarts into its upgrade mode
        break;
    }
    case 'R':
    {
        // The first 'R' after an upgrade clears the flag and comes back as the bootloader with its
        // upgraded release; it takes a second 'R' to reach the normal firmware.
        bool wasUpgrading = false;
        {
            std::lock_guard<std::mutex> g (lock);
            wasUpgrading = upgrading;
            upgrading = false;
            if (wasUpgrading)
                bootloaderRelease = options.upgradedBootloaderRelease;
        }
        // Answered before the restart, because plugAs() removes the unit this reply goes through.
        answer (d, 'R', 'A');
        if (wasUpgrading)
            plugAs (true, bootloaderRelease);
        else if (neverReturn.load())
        {
            std::lock_guard<std::mutex> g (lock);
            backend.unplug (path);
        }
        else if (!direct)
            plugAs (false, options.applicationRelease);
        break;
    }
    default:
        break;
    }
}

//==============================================================================
RimbelOtaEmulator::RimbelOtaEmulator (VirtualHidBackend& b, juce::String s, juce::String sibling)
    : backend (b)
    , serial (std::move (s))
    , siblingInterface (std::move (sibling))
{
    plug();
}

RimbelOtaEmulator::~RimbelOtaEmulator()
{
    std::shared_ptr<VirtualHidDevice> d;
    juce::String p;
    {
        std::lock_guard<std::mutex> g (lock);
        d = device;
        p = path;
    }
    unplugFirmwareUnit (backend, d, p);
}

void RimbelOtaEmulator::plug()
{
    std::shared_ptr<VirtualHidDevice> old;
    juce::String oldPath;
    VirtualHidDeviceDescription identity;
    {
        std::lock_guard<std::mutex> g (lock);
        old = device;
        oldPath = path;
        ++generation;
        identity.path = "rimbel-emulator-" + serial + "-" + juce::String (generation);
        identity.productId = 35;
        identity.serialNumber = serial;
        // Read at plug time, so a release taken from an image shows only after the next 'R' has
        // called plug().
        identity.releaseNumber = release.load();
        identity.siblingInterface = siblingInterface;
        path = identity.path;
    }
    unplugFirmwareUnit (backend, old, oldPath);
    auto fresh = plugFirmwareUnit (backend, identity, [this] (VirtualHidDevice& d, const std::vector<uint8_t>& report)
                                   { handle (d, report); });
    std::lock_guard<std::mutex> g (lock);
    device = fresh;
}

int RimbelOtaEmulator::deviceId() const
{
    return HidDevices::makeDeviceId (makerUsbVendorId, 35, serial);
}

std::vector<uint8_t> RimbelOtaEmulator::image() const
{
    std::lock_guard<std::mutex> g (lock);
    return received;
}

std::vector<int> RimbelOtaEmulator::chunkSizes() const
{
    std::lock_guard<std::mutex> g (lock);
    return chunks;
}

int RimbelOtaEmulator::acknowledgements() const
{
    std::lock_guard<std::mutex> g (lock);
    return acks;
}

int RimbelOtaEmulator::restarts() const
{
    std::lock_guard<std::mutex> g (lock);
    return restartCount;
}

void RimbelOtaEmulator::handle (VirtualHidDevice& d, const std::vector<uint8_t>& report)
{
    if (report.size() < 3)
        return;
    const auto reply = [&d] (char command, char status)
    {
        std::vector<uint8_t> data{(uint8_t)command, (uint8_t)status};
        data.resize (12, 0);
        d.sendInputReport (1, data);
    };
    const auto acknowledge = [&d] (uint32_t count)
    {
        // The count goes into bytes 6 to 9, low byte first: 1024 is sent as 0x00, 0x04, 0x00,
        // 0x00.
        std::vector<uint8_t> data (15, 0);
        data[0] = 'C';
        for (int i = 0; i < 4; ++i)
            data[(size_t)(6 + i)] = (uint8_t)(count >> (8 * i));
        d.sendInputReport (1, data);
    };

    if (report[0] == 2 && report[1] == 'W')
    {
        // Each refusal uses up one failure and leaves the expected length and the bytes gathered
        // so far alone.
        if (failTransfers.load() > 0)
        {
            --failTransfers;
            reply ('W', 'N');
            return;
        }
        {
            std::lock_guard<std::mutex> g (lock);
            // Little-endian length: 0x00, 0x10, 0x00, 0x00 means 4096 bytes. Only the gathering
            // buffer is cleared, so image() keeps returning the previous whole image until a new
            // one completes.
            expected = (uint32_t)report[2] | ((uint32_t)report[3] << 8) | ((uint32_t)report[4] << 16) | ((uint32_t)report[5] << 24);
            receiving.clear();
        }
        reply ('W', 'A');
        return;
    }
    if (report[0] == 2 && report[1] == 'R')
    {
        {
            // The lock must be released before plug(), which takes it again.
            std::lock_guard<std::mutex> g (lock);
            ++restartCount;
        }
        plug();
        return;
    }
    // A chunk report is the id, a two-byte length and 1024 data bytes, 1027 in all. A short last
    // chunk must be padded to that size too, which keeps the copy below within the report.
    if (report[0] != 4 || report.size() < 1027)
        return;

    const int n = report[1] | (report[2] << 8);
    uint32_t count = 0;
    bool whole = false;
    {
        std::lock_guard<std::mutex> g (lock);
        // Logs the length as announced, while the copy takes at most 1024 bytes.
        chunks.push_back (n);
        receiving.insert (receiving.end(), report.begin() + 3, report.begin() + 3 + std::min (n, 1024));
        count = (uint32_t)receiving.size();
        // With 2500 bytes expected, chunks of 1024, 1024 and 452 complete the image on the third.
        // Without the test for zero, a chunk sent before any 'W' would count as a whole image.
        whole = expected > 0 && count >= expected;
        if (whole)
            received = receiving;
    }
    // Byte 33 is the high half: 0x01 there and 0x20 in byte 32 give 0x0120. At least 34 bytes are
    // needed for both to exist.
    if (whole && received.size() >= 34)
        release = (uint16_t)((received[33] << 8) | received[32]);
    // The completing chunk gets the 'W' confirmation instead of a 'C', so an image of three chunks
    // adds two to acks. noAcknowledgement does not suppress this confirmation.
    if (whole)
    {
        reply ('W', 'A');
        return;
    }
    if (noAcknowledgement.load())
        return;
    // After 1024 bytes the host sees 1023 first and then 1024; the pair counts as one
    // acknowledgement.
    if (lagAcknowledgement.load())
        acknowledge (count - 1);
    acknowledge (count);
    std::lock_guard<std::mutex> g (lock);
    ++acks;
}
} // namespace emulators
