/*
 * Plays the unit's side of the HID conversation: each output report from the host goes to
 * handleOutput, which offers it to a derived emulator first and otherwise picks an answer routine
 * by report id. That routine zero-pads the request, logs it, changes the emulated state and builds
 * a reply, which leaves through sendFromUnit. Tests reach the same state through the setters and
 * read it back from the logs. One non-recursive mutex, lock, guards that state and is released
 * before anything is sent, because sending takes it again. A second one, answering, is taken
 * before lock and keeps button presses from falling between an answer and its reply.
 */
#include "emulators/wireless/WirelessUnitEmulator.h"

#include "devices/wireless/WirelessNestra.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include <algorithm>

namespace emulators
{
namespace
{
constexpr uint8_t acceptedByte = 0x41;
constexpr uint8_t refusedByte = 0x4E;
constexpr uint8_t parameterReport = 9;
constexpr uint8_t commandReport = 1;
constexpr uint8_t rfidReport = 15;
// Lengths count the data bytes after the report id. Requests are padded or cut to them before
// being read, and replies are built to the same size.
constexpr size_t commandLength = 16;
constexpr size_t rfidLength = 62;

struct ReportLengthRow
{
    std::vector<uint16_t> productIds;
    uint32_t olderBelow; // version as major << 16 | minor << 8 | patch
};

// Units whose older firmware speaks 27-byte reports; everything else speaks 36.
const std::vector<ReportLengthRow>& olderFirmwareRows()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<ReportLengthRow> rows = {
        {{30, 31, 41, 42, 45, 46}, 0x020303}, // Pellan2, below 2.3.3
        {{68, 70}, 0x010101},                 // Ostrel, below 1.1.1
    };
    return rows;
}

/** What moves a unit's storage between the unit and the computer. */
enum class StorageEvent
{
    restartToStorage, ///< "Q" with byte 1 = 0
    restartToNormal,  ///< "Q" with byte 1 = 1
    docked,           ///< parameter 32 says it sits in its charging case
    undocked          ///< parameter 32 says it does not
};

struct StorageRule
{
    StorageEvent event;
    WirelessUnitEmulator::StorageMode mode;
};

// The host switches a unit on USB into mass-storage mode and back with its restart
// command; a unit in its charging case offers its storage by itself, so the host only
// waits for the drive.
constexpr StorageRule storageRules[] = {
    {StorageEvent::restartToStorage, WirelessUnitEmulator::StorageMode::drive},
    {StorageEvent::restartToNormal, WirelessUnitEmulator::StorageMode::unit},
    {StorageEvent::docked, WirelessUnitEmulator::StorageMode::drive},
    {StorageEvent::undocked, WirelessUnitEmulator::StorageMode::unit},
};

// Looks up the mode an event leads to. The current mode does not influence the result while the
// event has a rule, as all four do now; it is the fallback for an event added without one.
WirelessUnitEmulator::StorageMode storageModeAfter (StorageEvent event, WirelessUnitEmulator::StorageMode current)
{
    for (const auto& rule : storageRules)
        if (rule.event == event)
            return rule.mode;
    return current;
}

// Brings bytes to exactly length: shorter input gains zeros, longer input is cut. The answer
// routines rely on this to index fixed positions without checking the size of what the host sent.
std::vector<uint8_t> padded (std::vector<uint8_t> bytes, size_t length)
{
    bytes.resize (length, 0);
    return bytes;
}
} // namespace

// Packs the version into one number so that a plain comparison orders it by major, minor, then
// patch. Product 30 at 2.3.2 gives 0x020302, below 0x020303, hence 27; at 2.3.3 the two are equal,
// hence 36. The first row naming the product decides, and a product in no row gets 36.
uint8_t wirelessReportLengthFor (uint16_t productId, uint8_t major, uint8_t minor, uint8_t patch)
{
    const auto version = (uint32_t)major << 16 | (uint32_t)minor << 8 | patch;
    for (const auto& row : olderFirmwareRows())
        if (std::find (row.productIds.begin(), row.productIds.end(), productId) != row.productIds.end())
            return version < row.olderBelow ? 27 : 36;
    return 36;
}

// Asking for more bytes than were logged returns those there are, without padding.
std::vector<int> WirelessUnitEmulator::ParameterRequest::head (size_t count) const
{
    std::vector<int> out;
    for (size_t i = 0; i < std::min (count, bytes.size()); ++i)
        out.push_back (bytes[i]);
    return out;
}

WirelessUnitEmulator::WirelessUnitEmulator (VirtualHidBackend& backend_, WirelessUnitDescription deviceDescription_)
    : backend (backend_)
    , deviceDescription (std::move (deviceDescription_))
{
    // With the default description this gives "wireless-88-WL-0001". Two units with the same
    // product and serial number need explicit paths to be told apart.
    if (deviceDescription.path.isEmpty())
        deviceDescription.path = "wireless-" + juce::String (deviceDescription.productId) + "-" + deviceDescription.serialNumber;

    // The release number holds the major version in its high byte and minor and patch in one hex
    // digit each: 0x0232 is split into 2, 3 and 2.
    length = wirelessReportLengthFor (deviceDescription.productId, (uint8_t)(deviceDescription.releaseNumber >> 8),
                                      (uint8_t)((deviceDescription.releaseNumber >> 4) & 15), (uint8_t)(deviceDescription.releaseNumber & 15));

    // A fresh unit: full battery, clock at 0, a name that was never set.
    store[{0, 0}] = {100};
    store[{1, 0}] = {0, 0, 0, 0};
    store[{3, 0}] = std::vector<uint8_t> (21, 0x0F);

    VirtualHidDeviceDescription hid;
    hid.path = deviceDescription.path;
    hid.productId = deviceDescription.productId;
    hid.serialNumber = deviceDescription.serialNumber;
    hid.releaseNumber = deviceDescription.releaseNumber;
    hid.outputReportLength = deviceDescription.outputReportLength;
    hid.inputReportLength = 65;
    virtualDevice = backend.plug (hid);
    // The handler captures this, so it must be removed before the object goes; detach does that.
    // It is installed last because a report may use the store and the length set above.
    virtualDevice->setOutputHandler ([this] (VirtualHidDevice&, const std::vector<uint8_t>& report)
                                     { handleOutput (report); });
}

// A derived class that overrides handleOwnReport has to call detach in its own destructor: when
// this one runs, the derived members are already destroyed. Calling detach a second time here only
// clears the handler again. A unit left absent by replug has no device to unplug.
WirelessUnitEmulator::~WirelessUnitEmulator()
{
    detach();
    const std::lock_guard<std::mutex> l (lock);
    if (virtualDevice != nullptr)
        backend.unplug (deviceDescription.path);
}

// Copies the pointer under the lock and calls the device after releasing it, since the handler
// being removed takes the same lock when it runs.
void WirelessUnitEmulator::detach()
{
    std::shared_ptr<VirtualHidDevice> d;
    {
        const std::lock_guard<std::mutex> l (lock);
        d = virtualDevice;
    }
    if (d != nullptr)
        d->setOutputHandler (nullptr);
}

// Computed from the current product id, so the result can change after a replug under another one.
int WirelessUnitEmulator::deviceId() const
{
    const std::lock_guard<std::mutex> l (lock);
    return HidDevices::makeDeviceId (makerUsbVendorId, deviceDescription.productId, deviceDescription.serialNumber);
}

// The local shared pointer keeps the device alive during the send even if replug swaps it
// meanwhile. While the unit is absent the report is dropped silently. Callers must not hold lock.
void WirelessUnitEmulator::sendFromUnit (uint8_t reportId, const std::vector<uint8_t>& data)
{
    std::shared_ptr<VirtualHidDevice> d;
    {
        const std::lock_guard<std::mutex> l (lock);
        d = virtualDevice;
    }
    if (d != nullptr)
        d->sendInputReport (reportId, data);
}

// Changes the description under the lock, then does the unplugging and plugging without it,
// because a handler running for either device needs that lock. The caller must not hold it either.
void WirelessUnitEmulator::replug (uint16_t productId, uint16_t releaseNumber, bool present)
{
    std::shared_ptr<VirtualHidDevice> old;
    juce::String oldPath;
    VirtualHidDeviceDescription hid;
    {
        const std::lock_guard<std::mutex> l (lock);
        old = virtualDevice;
        oldPath = deviceDescription.path;
        deviceDescription.productId = productId;
        deviceDescription.releaseNumber = releaseNumber;
        // A restarted unit enumerates afresh: a new path, the same serial number.
        deviceDescription.path = "wireless-" + juce::String (productId) + "-" + deviceDescription.serialNumber + "-" + juce::String (++generation);
        hid.path = deviceDescription.path;
        hid.productId = productId;
        hid.serialNumber = deviceDescription.serialNumber;
        hid.releaseNumber = releaseNumber;
        hid.outputReportLength = deviceDescription.outputReportLength;
        hid.inputReportLength = 65;
        // Cleared before the old device is unplugged, so that sendFromUnit drops reports from here
        // on and the destructor does not unplug a second time.
        if (!present)
            virtualDevice = nullptr;
    }
    if (old != nullptr)
    {
        // The handler goes first, so the old device no longer leads into this object once it is
        // off the bus. The saved old path is needed because the description already holds the new
        // one.
        old->setOutputHandler (nullptr);
        backend.unplug (oldPath);
    }
    if (!present)
        return;
    auto fresh = backend.plug (hid);
    fresh->setOutputHandler ([this] (VirtualHidDevice&, const std::vector<uint8_t>& report)
                             { handleOutput (report); });
    const std::lock_guard<std::mutex> l (lock);
    virtualDevice = fresh;
}

uint8_t WirelessUnitEmulator::reportLength() const
{
    // Read without the lock because only the constructor writes it.
    return length;
}

// The flag is looked at after the answer has been worked out, so a silent unit still stores
// written parameters, switches power and counts restarts; just the reply is held back.
void WirelessUnitEmulator::setSilent (bool on)
{
    const std::lock_guard<std::mutex> l (lock);
    silent = on;
}

void WirelessUnitEmulator::setParameter (uint8_t id, std::vector<uint8_t> value, uint8_t subIndex)
{
    const std::lock_guard<std::mutex> l (lock);
    // Sub-index 0 of this parameter also moves the storage: {1} gives the drive, while {0} or an
    // empty value gives it back to the unit. The first byte has to be read before the value is
    // moved into the store below. A write arriving from the host goes through answerParameter and
    // does not run this rule.
    if (id == WirelessNestra::parameterId && subIndex == 0)
        storage = storageModeAfter (!value.empty() && value[0] == 1 ? StorageEvent::docked : StorageEvent::undocked, storage);
    store[{id, subIndex}] = std::move (value);
}

// An empty result can mean either that nothing was stored or that an empty value was.
std::vector<uint8_t> WirelessUnitEmulator::parameter (uint8_t id, uint8_t subIndex) const
{
    const std::lock_guard<std::mutex> l (lock);
    const auto it = store.find ({id, subIndex});
    return it == store.end() ? std::vector<uint8_t>{} : it->second;
}

void WirelessUnitEmulator::eraseParameter (uint8_t id, uint8_t subIndex)
{
    const std::lock_guard<std::mutex> l (lock);
    store.erase ({id, subIndex});
}

// Replaces an earlier rule for the same id. A count of 0 disables the fault, a positive count runs
// down by one per request, and a negative one never runs out.
void WirelessUnitEmulator::setFault (uint8_t id, Fault fault, int times)
{
    const std::lock_guard<std::mutex> l (lock);
    faults[id] = {fault, times};
}

std::vector<WirelessUnitEmulator::ParameterRequest> WirelessUnitEmulator::parameterRequests() const
{
    const std::lock_guard<std::mutex> l (lock);
    return requestLog;
}

// Filters a copy, leaving the log itself whole. The lock is taken inside parameterRequests, so
// taking it here as well would deadlock.
std::vector<WirelessUnitEmulator::ParameterRequest> WirelessUnitEmulator::parameterWrites() const
{
    auto all = parameterRequests();
    all.erase (std::remove_if (all.begin(), all.end(), [] (const ParameterRequest& r)
                               { return r.isRead(); }),
               all.end());
    return all;
}

std::vector<WirelessUnitEmulator::ParameterRequest> WirelessUnitEmulator::parameterReads() const
{
    auto all = parameterRequests();
    all.erase (std::remove_if (all.begin(), all.end(), [] (const ParameterRequest& r)
                               { return !r.isRead(); }),
               all.end());
    return all;
}

std::vector<std::vector<uint8_t>> WirelessUnitEmulator::commands() const
{
    const std::lock_guard<std::mutex> l (lock);
    return commandLog;
}

std::vector<std::vector<uint8_t>> WirelessUnitEmulator::rfidRequests() const
{
    const std::lock_guard<std::mutex> l (lock);
    return rfidLog;
}

void WirelessUnitEmulator::clearLog()
{
    const std::lock_guard<std::mutex> l (lock);
    requestLog.clear();
    commandLog.clear();
    rfidLog.clear();
}

bool WirelessUnitEmulator::powerToggle() const
{
    const std::lock_guard<std::mutex> l (lock);
    return power;
}

void WirelessUnitEmulator::setPowerToggle (bool on)
{
    const std::lock_guard<std::mutex> l (lock);
    power = on;
}

int WirelessUnitEmulator::restarts() const
{
    const std::lock_guard<std::mutex> l (lock);
    return restartCount;
}

// A reply set here is used before the built-in handling and replaces its effects too: with one set
// for 0x51, restarts are no longer counted and the storage mode stays put. silenceCommand takes
// precedence over it.
void WirelessUnitEmulator::setCommandReply (uint8_t command, std::vector<uint8_t> reply)
{
    const std::lock_guard<std::mutex> l (lock);
    commandReplies[command] = std::move (reply);
}

void WirelessUnitEmulator::silenceCommand (uint8_t command)
{
    const std::lock_guard<std::mutex> l (lock);
    silentCommands.push_back (command);
}

uint32_t WirelessUnitEmulator::rfid() const
{
    const std::lock_guard<std::mutex> l (lock);
    return rfidValue;
}

void WirelessUnitEmulator::setRfid (uint32_t value)
{
    const std::lock_guard<std::mutex> l (lock);
    rfidValue = value;
}

void WirelessUnitEmulator::setRfidAcceptance (uint8_t byte1)
{
    const std::lock_guard<std::mutex> l (lock);
    rfidAcceptance = byte1;
}

WirelessUnitEmulator::StorageMode WirelessUnitEmulator::storageMode() const
{
    const std::lock_guard<std::mutex> l (lock);
    return storage;
}

void WirelessUnitEmulator::setStorageFolder (const juce::File& folder)
{
    const std::lock_guard<std::mutex> l (lock);
    storageRoot = folder;
}

juce::File WirelessUnitEmulator::storageFolder() const
{
    const std::lock_guard<std::mutex> l (lock);
    return storageRoot;
}

int WirelessUnitEmulator::formats() const
{
    const std::lock_guard<std::mutex> l (lock);
    return formatCount;
}

// Lists direct children only, as deleteRecursively takes care of what lies below each folder.
void WirelessUnitEmulator::formatStorage()
{
    // The volume stays; everything on it goes.
    for (const auto& entry : storageRoot.findChildFiles (juce::File::findFilesAndDirectories, false))
        entry.deleteRecursively();
    ++formatCount;
}

void WirelessUnitEmulator::sendButtonReport (uint8_t state)
{
    sendFromUnit (parameterReport, {buttonReportKey, state});
}

void WirelessUnitEmulator::setButtonReportBeforeEachReply (bool on)
{
    const std::lock_guard<std::mutex> l (lock);
    buttonBeforeReplies = on;
}

void WirelessUnitEmulator::setIntegrityAnswers (bool updatePending, bool otaRunning)
{
    // The unit answers 0 for "an update is pending" and 1 for "none".
    setCommandReply (0x38, {0x38, acceptedByte, (uint8_t)(updatePending ? 0 : 1)});
    setCommandReply (0x36, {0x36, acceptedByte, (uint8_t)(otaRunning ? 1 : 0)});
}

// A host switches it on by writing [0x1D][0][1], which answerParameter stores at sub-index 0 with
// the 1 as first byte. Takes lock through parameter, so it must be called without it.
bool WirelessUnitEmulator::bridgeEnabled() const
{
    const auto value = parameter (bridgeParameter);
    return !value.empty() && value[0] == 1;
}

bool WirelessUnitEmulator::pressButton (uint8_t bit)
{
    // Held across the check and all three reports, so a reply to the host cannot land between
    // them.
    const std::lock_guard<std::mutex> afterTheReply (answering);
    if (!bridgeEnabled())
        return false;
    // Masking keeps the shift within one byte: bit 3 gives 8, and bit 9 wraps to bit 1, giving 2.
    const auto down = (uint8_t)(1u << (bit & 7));
    for (uint8_t state : {(uint8_t)0, down, (uint8_t)0})
        virtualDevice->sendInputReport (parameterReport, {bridgeReportKey, acceptedByte, state});
    return true;
}

void WirelessUnitEmulator::sendBridgeReport (std::vector<uint8_t> bytes)
{
    virtualDevice->sendInputReport (parameterReport, std::move (bytes));
}

void WirelessUnitEmulator::handleOutput (const std::vector<uint8_t>& report)
{
    // An empty report has no id to read, so it is ignored. The derived class gets its turn before
    // any mutex is taken, which lets it call sendFromUnit or replug from its override.
    if (report.empty() || handleOwnReport (report))
        return;

    const std::lock_guard<std::mutex> replying (answering);
    const std::vector<uint8_t> data (report.begin() + 1, report.end());
    bool send = true;
    std::vector<uint8_t> reply;
    uint8_t replyReport = report[0];

    switch (report[0])
    {
    case parameterReport:
        reply = answerParameter (data, send);
        break;
    case commandReport:
        reply = answerCommand (data, send);
        break;
    case rfidReport:
        reply = answerRfid (data);
        break;
    // Report ids without an answer routine are neither logged nor answered.
    default:
        send = false;
        break;
    }

    bool button = false;
    {
        // Copies the flags in a short scope of their own: sendButtonReport and sendFromUnit below
        // lock the same mutex.
        const std::lock_guard<std::mutex> l (lock);
        button = buttonBeforeReplies;
        send = send && !silent;
    }
    if (!send)
        return;

    if (button)
        sendButtonReport (1);

    sendFromUnit (replyReport, reply);
}

// Answers one report-9 request. Padding first guarantees that bytes 0 to 2 exist, and logging
// comes before the faults, so misanswered requests show up in the log too.
std::vector<uint8_t> WirelessUnitEmulator::answerParameter (const std::vector<uint8_t>& request, bool& send)
{
    const std::lock_guard<std::mutex> l (lock);
    const auto data = padded (request, length);
    requestLog.push_back ({data});

    const auto id = data[0];
    auto fault = Fault::none;
    // With a count of 2 the next two requests for this id are faulty and the third is normal. A
    // count of -1 is not decremented and so stays in force.
    if (auto it = faults.find (id); it != faults.end() && it->second.timesLeft != 0)
    {
        fault = it->second.fault;
        if (it->second.timesLeft > 0)
            --it->second.timesLeft;
    }

    if (fault == Fault::silent)
    {
        send = false;
        return {};
    }
    // send stays true here, so the empty data go out as a report holding nothing but its id.
    if (fault == Fault::idOnly)
        return {};

    std::vector<uint8_t> reply{id, acceptedByte};
    // Byte 1 tells the two forms apart: 1 means a read with the sub-index in byte 2, any other
    // value is itself the sub-index of a write. A write can therefore never address sub-index 1;
    // setParameter can.
    if (data[1] == 1)
    {
        const auto it = store.find ({id, data[2]});
        if (it == store.end())
            reply[1] = refusedByte;
        else
            reply.insert (reply.end(), it->second.begin(), it->second.end());
    }
    else if (fault != Fault::notAccepted)
    {
        // Stores everything after the two header bytes, zeros included: 34 bytes at length 36, 25
        // at length 27. A later read puts its own two header bytes in front and fills the reply
        // exactly.
        store[{id, data[1]}] = std::vector<uint8_t> (data.begin() + 2, data.end());
    }

    // Applied after the read or write: a refused read still carries the stored value behind the
    // 'N', and a write with a wrong echo has been stored all the same. The echo wraps, so id 255
    // comes back as 0.
    if (fault == Fault::notAccepted)
        reply[1] = refusedByte;
    if (fault == Fault::wrongEcho)
        reply[0] = (uint8_t)(id + 1);
    // A stored value longer than the report length minus 2 loses its end here.
    return padded (reply, length);
}

// Answers one report-1 command. The order matters: log, then silence, then a reply set by the
// test, then the built-in behaviour, so the first two overrides also suppress the state changes in
// the switch.
std::vector<uint8_t> WirelessUnitEmulator::answerCommand (const std::vector<uint8_t>& request, bool& send)
{
    const std::lock_guard<std::mutex> l (lock);
    const auto data = padded (request, commandLength);
    commandLog.push_back (data);
    const auto command = data[0];

    if (std::find (silentCommands.begin(), silentCommands.end(), command) != silentCommands.end())
    {
        send = false;
        return {};
    }
    if (auto it = commandReplies.find (command); it != commandReplies.end())
        return padded (it->second, commandLength);

    switch (command)
    {
    case 0x42: // "B": power toggle query
        return padded ({command, acceptedByte, (uint8_t)(power ? 1 : 0)}, commandLength);
    case 0x59: // "Y": on, not answered
        power = true;
        send = false;
        return {};
    case 0x4E: // "N": off
        power = false;
        return padded ({command, acceptedByte}, commandLength);
    case 0x51: // "Q": restart, not answered
        ++restartCount;
        // Because of the padding, a bare "Q" has 0 in byte 1 and switches to the drive. Any
        // nonzero byte 1 counts as normal mode.
        storage = storageModeAfter (data[1] == 0 ? StorageEvent::restartToStorage : StorageEvent::restartToNormal, storage);
        send = false;
        return {};
    case 0x4A: // "J": format the storage
        // A default-constructed File stands for a unit without storage.
        if (storageRoot == juce::File())
        {
            send = false;
            return {};
        }
        formatStorage();
        return padded ({command, acceptedByte}, commandLength);
    // setIntegrityAnswers replaces this answer for 0x36 and 0x38.
    case 0x4D: // "M": pairing
    case 0x36:
    case 0x38:
    case 0x76:
    case 0x77:
        return padded ({command, acceptedByte, 0}, commandLength);
    default:
        send = false;
        return {};
    }
}

// Reads or writes the RFID value, least significant byte first: 0x12345678 travels as 78 56 34 12
// in bytes 3 to 6. A read returns the value whatever the acceptance byte says, while a write takes
// effect only when that byte is 0x41. There is no send flag, so only a silent unit leaves it
// unanswered.
std::vector<uint8_t> WirelessUnitEmulator::answerRfid (const std::vector<uint8_t>& request)
{
    const std::lock_guard<std::mutex> l (lock);
    const auto data = padded (request, rfidLength);
    rfidLog.push_back (data);

    std::vector<uint8_t> reply (rfidLength, 0);
    reply[1] = rfidAcceptance;
    if (data[1] == 1)
    {
        for (int i = 0; i < 4; ++i)
            reply[3 + (size_t)i] = (uint8_t)(rfidValue >> (8 * i));
    }
    else if (rfidAcceptance == acceptedByte)
    {
        // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        rfidValue = (uint32_t)data[3] | (uint32_t)data[4] << 8 | (uint32_t)data[5] << 16 | (uint32_t)data[6] << 24;
    }
    return reply;
}
} // namespace emulators
