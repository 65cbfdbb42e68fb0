/*
 * Puts a virtual USB HID device in front of an emulated console. Output reports from the host are
 * joined into messages under the inbound lock and passed to the console by an async update.
 * Messages from the console are cut into reports, queued under the send lock and sent by a
 * separate thread. The two directions share no lock.
 */
#include "emulators/HidConsoleEmulator.h"

#include "transport/hid/HidDevices.h"

#include <algorithm>
#include <chrono>

namespace emulators
{
namespace
{
constexpr size_t reportBytes = 255;
constexpr size_t lengthBytes = 4;
constexpr uint8_t fromHostReportId = 3;
constexpr uint8_t toHostReportId = 4;
} // namespace

HidConsoleEmulator::HidConsoleEmulator (VirtualHidBackend& backendToUse, ConsoleEmulator& consoleToServe)
    : HidConsoleEmulator (backendToUse, consoleToServe, Options{})
{
}

HidConsoleEmulator::HidConsoleEmulator (VirtualHidBackend& backendToUse, ConsoleEmulator& consoleToServe, Options o)
    : backend (backendToUse)
    , options (std::move (o))
    , console (consoleToServe)
    , inbound (std::make_shared<Inbound>())
{
    inbound->owner = this;

    VirtualHidDeviceDescription deviceDescription;
    deviceDescription.path = options.path;
    deviceDescription.productId = options.productId;
    deviceDescription.serialNumber = options.serialNumber;
    deviceDescription.releaseNumber = options.releaseNumber;
    // One byte more than the data, for the report id in front.
    deviceDescription.outputReportLength = reportBytes + 1;
    deviceDescription.inputReportLength = reportBytes + 1;

    virtualDevice = backend.plug (deviceDescription);

    // The handler holds the shared inbound state and not the emulator, so a report that arrives
    // during destruction still finds a valid lock and sees a null owner.
    auto shared = inbound;
    virtualDevice->setOutputHandler ([shared] (VirtualHidDevice&, const std::vector<uint8_t>& report)
                                     { takeOutputReport (*shared, report); });

    peerId = console.addPeer ([this] (const juce::MemoryBlock& message)
                              { queueReports (cutIntoReports (message)); });

    sender = std::thread ([this]
                          { runSender(); });
}

HidConsoleEmulator::~HidConsoleEmulator()
{
    // Both sources of new work are cut off first. The pending update is cancelled after the owner
    // is cleared, since until then the host's thread could trigger another one.
    console.removePeer (peerId);
    virtualDevice->setOutputHandler (nullptr);
    {
        const std::lock_guard<std::mutex> l (inbound->lock);
        inbound->owner = nullptr;
    }
    cancelPendingUpdate();

    {
        const std::lock_guard<std::mutex> l (sendLock);
        stopping = true;
    }
    sendWake.notify_all();
    sender.join();

    backend.unplug (options.path);
}

int HidConsoleEmulator::deviceId() const
{
    return HidDevices::makeDeviceId (virtualDevice->deviceDescription.vendorId, options.productId, options.serialNumber);
}

void HidConsoleEmulator::unplug()
{
    backend.unplug (options.path);
}

// Only the first report carries the length, so it holds 251 message bytes and later ones 255. A
// 600-byte message takes three reports with 251, 255 and 94 bytes, the last filled up with 161
// zeros. An empty message gives no report.
std::vector<std::vector<uint8_t>> HidConsoleEmulator::cutIntoReports (const juce::MemoryBlock& message)
{
    std::vector<std::vector<uint8_t>> reports;
    const auto* bytes = static_cast<const uint8_t*> (message.getData());
    const size_t size = message.getSize();

    for (size_t offset = 0; offset < size;)
    {
        std::vector<uint8_t> report;
        report.reserve (reportBytes);

        if (offset == 0)
            for (size_t i = 0; i < lengthBytes; ++i)
                report.push_back ((uint8_t)(size >> (8 * i)));

        const size_t take = std::min (reportBytes - report.size(), size - offset);
        report.insert (report.end(), bytes + offset, bytes + offset + take);
        offset += take;

        report.resize (reportBytes, 0);
        reports.push_back (std::move (report));
    }

    return reports;
}

void HidConsoleEmulator::sendRawReport (std::vector<uint8_t> data)
{
    data.resize (reportBytes, 0);
    queueReports ({std::move (data)});
}

int HidConsoleEmulator::messagesFromHost() const
{
    const std::lock_guard<std::mutex> l (inbound->lock);
    return inbound->messages;
}

bool HidConsoleEmulator::waitUntilSent (int timeoutMs)
{
    {
        std::unique_lock<std::mutex> l (sendLock);
        // A report being sent has already left the queue, so an empty queue alone does not mean
        // that all were sent.
        if (!sendWake.wait_for (l, std::chrono::milliseconds (timeoutMs), [this]
                                { return toSend.empty() && !sending; }))
            return false;
    }
    return virtualDevice->waitUntilDrained (timeoutMs);
}

void HidConsoleEmulator::takeOutputReport (Inbound& in, const std::vector<uint8_t>& report)
{
    // report[0] is the report id; the console reads only its sync report.
    if (report.size() < 1 + reportBytes || report[0] != fromHostReportId)
        return;

    const uint8_t* data = report.data() + 1;
    const std::lock_guard<std::mutex> l (in.lock);

    size_t from = 0;
    if (!in.inMessage)
    {
        in.expected = (size_t)data[0] | ((size_t)data[1] << 8) | ((size_t)data[2] << 16) | ((size_t)data[3] << 24);
        in.message.clear();
        in.inMessage = true;
        from = lengthBytes;
    }

    // Taking no more than is still missing leaves the zero padding out. With length 300 (bytes 2C
    // 01 00 00) the first report gives 251 bytes and the second 49; its other 206 are ignored.
    const size_t take = std::min (in.expected - in.message.size(), reportBytes - from);
    in.message.insert (in.message.end(), data + from, data + from + take);

    if (in.message.size() == in.expected)
    {
        in.complete.emplace_back (in.message.data(), in.message.size());
        in.inMessage = false;
        ++in.messages;
        if (in.owner != nullptr)
            in.owner->triggerAsyncUpdate();
    }
}

void HidConsoleEmulator::handleAsyncUpdate()
{
    for (;;)
    {
        juce::MemoryBlock message;
        {
            // The lock covers just the removal, so the host's thread can go on adding reports
            // while the console handles the message.
            const std::lock_guard<std::mutex> l (inbound->lock);
            if (inbound->complete.empty())
                return;
            message = std::move (inbound->complete.front());
            inbound->complete.pop_front();
        }
        console.receive (message);
    }
}

void HidConsoleEmulator::queueReports (std::vector<std::vector<uint8_t>> reports)
{
    {
        // All reports of a message are added under one lock, so a raw report cannot land between
        // them.
        const std::lock_guard<std::mutex> l (sendLock);
        for (auto& r : reports)
            toSend.push_back (std::move (r));
    }
    sendWake.notify_all();
}

void HidConsoleEmulator::runSender()
{
    int sinceDrain = 0;
    std::unique_lock<std::mutex> l (sendLock);

    for (;;)
    {
        sendWake.wait (l, [this]
                       { return stopping || !toSend.empty(); });
        if (stopping)
            return;

        auto report = std::move (toSend.front());
        toSend.pop_front();
        sending = true;
        l.unlock();

        // A device cannot run ahead of the host without limit: the host's buffer is small.
        if (options.reportsAheadOfHost > 0 && ++sinceDrain >= options.reportsAheadOfHost)
        {
            virtualDevice->waitUntilDrained (1000);
            sinceDrain = 0;
        }

        virtualDevice->sendInputReport (toHostReportId, report);
        sentReports.fetch_add (1);

        if (options.reportIntervalUs > 0)
            std::this_thread::sleep_for (std::chrono::microseconds (options.reportIntervalUs));

        l.lock();
        sending = false;
        sendWake.notify_all();
    }
}
} // namespace emulators
