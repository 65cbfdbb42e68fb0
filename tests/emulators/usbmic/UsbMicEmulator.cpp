/*
 * Acts as a USB microphone on a virtual HID backend, so that host code can talk to it without
 * hardware. Reports the host sends reach handle through the device's output handler, which logs
 * them, reads or changes the stored parameters, tone amounts, registers and block bodies, and
 * sends back an input report. The setters change that same state directly, as a test's way to
 * prepare answers, silences and refusals, without logging or sending anything. One mutex guards
 * the state and the log, and waiting tests are woken through a condition variable signalled at
 * each logged request.
 */
#include "emulators/usbmic/UsbMicEmulator.h"

#include "transport/hid/HidDevices.h"

#include <algorithm>
#include <chrono>

namespace emulators
{
namespace
{
// Second byte of a reply, after the key being answered; refused takes the same place.
constexpr uint8_t accepted = 0x41;
constexpr uint8_t refused = 0x45;
// Travels on the parameter report, but with a slot in data[2] and the amount in data[3], where
// other parameters have their value in data[2].
constexpr uint8_t toneKey = 0x0C;
constexpr uint8_t floatModeKey = 0x4E;
constexpr uint8_t floatModeReport = 2;
// Reply lengths without the report ID: shorter replies are filled with zeros up to them. The float
// mode answer uses the parameter length too.
constexpr size_t parameterLength = 27;
constexpr size_t blockLength = 28;
} // namespace

UsbMicEmulator::UsbMicEmulator (VirtualHidBackend& b, uint16_t pid, uint16_t releaseNumber, juce::String serial, juce::String sibling)
    : backend (b)
    , productId (pid)
{
    VirtualHidDeviceDescription deviceDescription;
    // Product 35 with serial "A" gets the path "usbmic-35-A"; the destructor unplugs by this path,
    // so emulators on one backend need different pairs.
    deviceDescription.path = "usbmic-" + juce::String (pid) + "-" + serial;
    deviceDescription.productId = pid;
    deviceDescription.serialNumber = serial;
    deviceDescription.releaseNumber = releaseNumber;
    deviceDescription.siblingInterface = sibling;
    path = deviceDescription.path;
    device = backend.plug (deviceDescription);
    device->setOutputHandler ([this] (VirtualHidDevice& d, const std::vector<uint8_t>& report)
                              { handle (d, report); });
}

UsbMicEmulator::~UsbMicEmulator()
{
    // The handler holds a bare this, so it is taken off before the members it uses go.
    device->setOutputHandler (nullptr);
    backend.unplug (path);
}

int UsbMicEmulator::deviceId() const
{
    return HidDevices::makeDeviceId (device->deviceDescription.vendorId, productId, device->deviceDescription.serialNumber);
}

uint8_t UsbMicEmulator::parameterReportId() const
{
    // Product 35 numbers its parameter and block reports differently from the others, so handle
    // and describe compare with these methods, not with constants.
    return productId == 35 ? 10 : 8;
}
uint8_t UsbMicEmulator::blockReportId() const
{
    return productId == 35 ? 6 : 4;
}

void UsbMicEmulator::setParameter (uint8_t id, uint8_t value)
{
    std::lock_guard<std::mutex> g (lock);
    parameters[id] = value;
}

uint8_t UsbMicEmulator::parameter (uint8_t id) const
{
    std::lock_guard<std::mutex> g (lock);
    return parameters[id];
}

void UsbMicEmulator::setToneAmount (uint8_t slot, uint8_t amount)
{
    std::lock_guard<std::mutex> g (lock);
    // Slots wrap round as in handle: slot 4 is slot 1.
    toneAmounts[slot % 3] = amount;
}

uint8_t UsbMicEmulator::toneAmount (uint8_t slot) const
{
    std::lock_guard<std::mutex> g (lock);
    return toneAmounts[slot % 3];
}

void UsbMicEmulator::setFloatMode (bool on)
{
    std::lock_guard<std::mutex> g (lock);
    floatMode = on;
}

void UsbMicEmulator::setRegister (uint8_t address, uint8_t index, std::vector<uint8_t> bytes)
{
    std::lock_guard<std::mutex> g (lock);
    registers[{address, index}] = std::move (bytes);
}

void UsbMicEmulator::setRegister32 (uint8_t address, uint8_t index, int32_t value)
{
    // Lowest byte first: -2 is stored as FE FF FF FF. No lock is taken here because setRegister
    // takes it, and the mutex is not recursive.
    const auto u = (uint32_t)value;
    setRegister (address, index, {(uint8_t)u, (uint8_t)(u >> 8), (uint8_t)(u >> 16), (uint8_t)(u >> 24)});
}

std::vector<uint8_t> UsbMicEmulator::registerBytes (uint8_t address, uint8_t index) const
{
    std::lock_guard<std::mutex> g (lock);
    const auto found = registers.find ({address, index});
    return found == registers.end() ? std::vector<uint8_t>{} : found->second;
}

int32_t UsbMicEmulator::register32 (uint8_t address, uint8_t index) const
{
    auto bytes = registerBytes (address, index);
    // A missing or short register is filled with zeros, and a longer one, such as the 25 bytes a
    // host write stores, counts by its first four.
    bytes.resize (4);
    return (int32_t)((uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24);
}

void UsbMicEmulator::setBlockBody (uint8_t address, std::vector<uint8_t> body)
{
    std::lock_guard<std::mutex> g (lock);
    bodies[address] = std::move (body);
}

std::vector<uint8_t> UsbMicEmulator::blockBody (uint8_t address) const
{
    std::lock_guard<std::mutex> g (lock);
    const auto found = bodies.find (address);
    return found == bodies.end() ? std::vector<uint8_t>{} : found->second;
}

void UsbMicEmulator::setSilent (bool s)
{
    std::lock_guard<std::mutex> g (lock);
    silent = s;
}

void UsbMicEmulator::setCrossedReplies (CrossedReplies crossed)
{
    std::lock_guard<std::mutex> g (lock);
    crossedReplies = crossed;
}

void UsbMicEmulator::silenceParameter (uint8_t id)
{
    std::lock_guard<std::mutex> g (lock);
    // Silence is checked before refusal and before the write, so a write to a silenced parameter
    // is logged but neither stored nor answered. The tone key is not affected.
    silentParameters.insert (id);
}

void UsbMicEmulator::refuseParameter (uint8_t id)
{
    std::lock_guard<std::mutex> g (lock);
    // A refused request gets the value 0 in its answer, and a refused write leaves the stored
    // value alone.
    refusedParameters.insert (id);
}

void UsbMicEmulator::silenceRegister (uint8_t address, uint8_t index)
{
    std::lock_guard<std::mutex> g (lock);
    // Silences reads only; a write to the register is still stored and acknowledged.
    silentRegisters.insert ({address, index});
}

std::vector<UsbMicEmulator::Request> UsbMicEmulator::requests() const
{
    std::lock_guard<std::mutex> g (lock);
    return log;
}

void UsbMicEmulator::clearRequests()
{
    std::lock_guard<std::mutex> g (lock);
    log.clear();
}

std::vector<std::string> UsbMicEmulator::describedRequests() const
{
    std::vector<std::string> words;
    for (const auto& r : requests())
        words.push_back (describe (r, parameterReportId(), blockReportId()));
    return words;
}

// Requests already in the log count, so a test that wants a new one clears the log first. Returns
// false on time-out.
bool UsbMicEmulator::waitForRequest (const std::string& word, int timeoutMs) const
{
    std::unique_lock<std::mutex> g (lock);
    // The predicate runs with the lock held, so it reads log directly: requests() would lock the
    // same mutex again.
    return heard.wait_for (g, std::chrono::milliseconds (timeoutMs), [&]
                           { return std::any_of (log.begin(), log.end(), [&] (const Request& r)
                                                 { return describe (r, parameterReportId(), blockReportId()) == word; }); });
}

int UsbMicEmulator::blockRequests() const
{
    int count = 0;
    for (const auto& r : requests())
        count += r.reportId == blockReportId() ? 1 : 0;
    return count;
}

// Turns a request into a short word for comparison: {5, 0, 9, 0} on the parameter report is
// "w5=9", and {5, 1, 0, 0} is "r5". Anything unrecognised or too short is "?".
std::string UsbMicEmulator::describe (const Request& r, uint8_t parameterReport, uint8_t blockReport)
{
    const auto& d = r.data;
    auto n = [] (int v)
    { return std::to_string (v); };

    if (r.reportId == parameterReport && d.size() >= 4)
    {
        // The slot is shown as sent, not wrapped: a write of 7 to slot 4 reads "tone-w4=7"
        // although it lands in slot 1.
        if (d[0] == toneKey)
            return d[1] == 0 ? "tone-w" + n (d[2]) + "=" + n (d[3]) : "tone-r" + n (d[2]);
        return d[1] == 0 ? "w" + n (d[0]) + "=" + n (d[2]) : "r" + n (d[0]);
    }
    if (r.reportId == floatModeReport && !d.empty() && d[0] == floatModeKey)
        return "float?";
    if (r.reportId == blockReport && d.size() >= 3)
    {
        switch (d[1])
        {
        case 0:
            return "fx-W" + n (d[0]);
        case 1:
            return "fx-R" + n (d[0]);
        case 2:
            return "fx-w" + n (d[0]) + "." + n (d[2]);
        case 3:
            return "fx-r" + n (d[0]) + "." + n (d[2]);
        default:
            break;
        }
    }
    return "?";
}

void UsbMicEmulator::handle (VirtualHidDevice& d, const std::vector<uint8_t>& report)
{
    if (report.empty())
        return;

    const uint8_t reportId = report[0];
    std::vector<uint8_t> data (report.begin() + 1, report.end());
    std::vector<uint8_t> reply;
    auto crossed = CrossedReplies::none;
    std::vector<uint8_t> crossedReply;

    {
        std::lock_guard<std::mutex> g (lock);
        // Logged before any check, so tests can also wait for requests that stay unanswered.
        log.push_back ({reportId, data});
        heard.notify_all();
        if (silent || data.size() < 4)
            return;

        const uint8_t key = data[0];
        // A crossed reply carries the same key but arrives on the other report, so a client that
        // matches answers by key alone would take the wrong one. Tone and float mode requests get
        // none.
        if (reportId == parameterReportId() && key != toneKey)
        {
            crossed = crossedReplies;
            crossedReply = {key, accepted};
            if (const auto body = bodies.find (key); body != bodies.end())
                crossedReply.insert (crossedReply.end(), body->second.begin(), body->second.end());
        }
        else if (reportId == blockReportId())
        {
            crossed = crossedReplies;
            crossedReply = {key, accepted, parameters[key]};
        }
        if (reportId == parameterReportId() && key == toneKey)
        {
            const auto slot = (uint8_t)(data[2] % 3);
            if (data[1] == 0)
                toneAmounts[slot] = data[3];
            reply = {toneKey, accepted, slot, toneAmounts[slot]};
        }
        else if (reportId == parameterReportId())
        {
            if (silentParameters.count (key) != 0)
                return;
            if (refusedParameters.count (key) != 0)
                reply = {key, refused, 0};
            else
            {
                // Stored before the reply is built, so a write is answered with its new value.
                if (data[1] == 0)
                    parameters[key] = data[2];
                reply = {key, accepted, parameters[key]};
            }
        }
        else if (reportId == floatModeReport && key == floatModeKey)
        {
            reply = {floatModeKey, accepted, (uint8_t)(floatMode ? 1 : 0)};
        }
        else if (reportId == blockReportId())
        {
            const uint8_t command = data[1];
            const uint8_t index = data[2];
            reply = {key, accepted};
            if (command == 0)
                bodies[key] = std::vector<uint8_t> (data.begin() + 2, data.begin() + (long)blockLength);
            else if (command == 1)
            {
                auto body = bodies[key];
                // A body the host wrote has 26 bytes, which with the key and status fill the 28 of
                // the reply exactly.
                reply.insert (reply.end(), body.begin(), body.end());
            }
            else if (command == 2)
                registers[{key, index}] = std::vector<uint8_t> (data.begin() + 3, data.begin() + (long)blockLength);
            else if (command == 3)
            {
                if (silentRegisters.count ({key, index}) != 0)
                    return;
                auto value = registers[{key, index}];
                reply.insert (reply.end(), value.begin(), value.end());
            }
            else
                reply[1] = refused;
        }
        else
            return;
    }

    // Sent after the lock is released, so a receiver may call this object's methods from within
    // the delivery.
    const bool fromBlock = reportId == blockReportId();
    // The crossed reply takes the length of the report it pretends to answer on: 27 bytes when the
    // request was a block one, otherwise 28.
    crossedReply.resize (fromBlock ? parameterLength : blockLength);
    const auto otherReport = fromBlock ? parameterReportId() : blockReportId();
    reply.resize (fromBlock ? blockLength : parameterLength);

    if (crossed == CrossedReplies::beforeTheReply)
        d.sendInputReport (otherReport, crossedReply);
    d.sendInputReport (reportId, reply);
    if (crossed == CrossedReplies::afterTheReply)
        d.sendInputReport (otherReport, crossedReply);
}
} // namespace emulators
