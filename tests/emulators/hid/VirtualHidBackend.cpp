/*
 * Simulates HID interfaces in memory. The backend keeps a list of plugged devices by path, and
 * opening one creates a connection whose own inbox is registered with the device. A write goes
 * from the connection into the device's log and then to its output handler on the writing thread;
 * an input report goes from the device into every registered inbox, where a read takes it out.
 * Backend, device and inbox have separate mutexes, and a device's mutex is never held together
 * with an inbox's.
 */
#include "emulators/hid/VirtualHidBackend.h"

#include "transport/hid/HidReportDescriptor.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace emulators
{
/** An open connection to a virtual device: its own queue of input reports. */
class VirtualHidConnection final : public HidConnection
{
public:
    // Connecting here registers the inbox, so input reports sent from now on are queued even
    // before the first read. The initialiser of inbox uses device, so device must stay declared
    // first.
    explicit VirtualHidConnection (std::shared_ptr<VirtualHidDevice> d)
        : device (std::move (d))
        , inbox (device->connect())
    {
    }

    ~VirtualHidConnection() override { device->disconnect (inbox); }

    uint32_t outputReportLength() const override { return device->deviceDescription.outputReportLength; }
    uint32_t inputReportLength() const override { return device->deviceDescription.inputReportLength; }

    // Takes the oldest queued report, waiting if there is none; a negative timeoutMs waits without
    // limit and 0 only checks. A report longer than capacity is cut and the rest is lost: a
    // 65-byte report read with capacity 8 gives received = 8, and the next read starts at the next
    // report.
    HidIoResult readReport (uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) override
    {
        received = 0;
        std::unique_lock<std::mutex> l (inbox->lock);
        const auto ready = [this]
        { return !inbox->reports.empty() || inbox->cancelled || inbox->gone; };
        // Counted under the inbox lock until the wait ends, which lets waitUntilDrained tell a
        // reader that is back waiting from one still handling its last report.
        ++inbox->readersWaiting;
        bool woken = true;
        if (timeoutMs < 0)
            inbox->changed.wait (l, ready);
        else
            woken = inbox->changed.wait_for (l, std::chrono::milliseconds (timeoutMs), ready);
        --inbox->readersWaiting;
        if (!woken)
            return HidIoResult::timedOut;

        // Cancellation wins over queued reports, and the flag is not reset, so later reads fail
        // too.
        if (inbox->cancelled)
            return HidIoResult::cancelled;
        // The queue is looked at before gone, so reports queued before an unplug are still
        // delivered. If it is empty here, gone is the only condition left that can have ended the
        // wait.
        if (inbox->reports.empty())
            return HidIoResult::gone; // unplugged

        const auto report = std::move (inbox->reports.front());
        inbox->reports.pop_front();
        received = std::min (capacity, report.size());
        std::memcpy (buffer, report.data(), received);
        return HidIoResult::ok;
    }

    HidIoResult writeReport (const uint8_t* report, size_t length, int timeoutMs) override
    {
        {
            const std::lock_guard<std::mutex> l (inbox->lock);
            if (inbox->cancelled)
                return HidIoResult::cancelled;
            if (inbox->gone)
                return HidIoResult::gone;
        }

        // A hanging write returns before the log and the handler, so its report reaches neither.
        if (device->faults().writeTimesOut)
            return hang (timeoutMs);

        std::vector<uint8_t> copy (report, report + length);
        VirtualHidDevice::OutputHandler handler;
        const auto self = std::this_thread::get_id();
        {
            // Logging, copying the handler and listing this thread happen under one lock. A
            // concurrent setOutputHandler therefore either swaps first, and this write gets the
            // new handler, or finds this thread listed and waits for it.
            const std::lock_guard<std::mutex> l (device->lock);
            device->written.push_back (copy);
            handler = device->outputHandler;
            if (handler)
                device->handlerThreads.push_back (self);
        }
        if (handler)
        {
            // No lock may be held here: a handler that answers through sendInputReport takes the
            // device lock and the inbox lock itself, and std::mutex is not recursive.
            handler (*device, copy);
            {
                const std::lock_guard<std::mutex> l (device->lock);
                auto& threads = device->handlerThreads;
                // Erases a single entry. A handler that writes again on the same thread has its id
                // in the list twice, and the outer call must stay listed.
                threads.erase (std::find (threads.begin(), threads.end(), self));
            }
            device->handlerLeft.notify_all();
        }
        return HidIoResult::ok;
    }

    void cancel() override
    {
        {
            const std::lock_guard<std::mutex> l (inbox->lock);
            inbox->cancelled = true;
        }
        inbox->changed.notify_all();
    }

private:
    // Holds a write until time-out, cancel, unplug or release. blockedWrites is raised before the
    // wait and lowered after it, each time with a notify for waitForBlockedWrites. The result
    // stays timedOut both when time runs out and when the write is released.
    HidIoResult hang (int timeoutMs)
    {
        {
            const std::lock_guard<std::mutex> l (device->lock);
            ++device->blockedWrites;
        }
        device->blockedChanged.notify_all();

        HidIoResult result = HidIoResult::timedOut;
        {
            std::unique_lock<std::mutex> l (inbox->lock);
            // Comparing a counter instead of testing a flag means a release needs no reset: a
            // write that reads 3 here ends when the counter reaches 4, and a later write reads 4
            // and hangs afresh.
            const int generation = inbox->releaseGeneration;
            const auto woken = [&]
            { return inbox->cancelled || inbox->gone || inbox->releaseGeneration != generation; };
            if (timeoutMs < 0)
                inbox->changed.wait (l, woken);
            else
                inbox->changed.wait_for (l, std::chrono::milliseconds (timeoutMs), woken);
            if (inbox->cancelled)
                result = HidIoResult::cancelled;
            else if (inbox->gone)
                result = HidIoResult::gone;
        }

        {
            const std::lock_guard<std::mutex> l (device->lock);
            --device->blockedWrites;
        }
        device->blockedChanged.notify_all();
        return result;
    }

    std::shared_ptr<VirtualHidDevice> device;
    std::shared_ptr<VirtualHidDevice::Inbox> inbox;
};

//==============================================================================
VirtualHidDeviceDescription& VirtualHidDeviceDescription::withReportDescriptor (const std::vector<uint8_t>& descriptor)
{
    const auto summary = parseHidReportDescriptor (descriptor.data(), descriptor.size());
    usagePage = summary.usagePage;
    outputReportLength = summary.outputReportLength;
    inputReportLength = summary.inputReportLength;
    return *this;
}

VirtualHidDevice::VirtualHidDevice (VirtualHidDeviceDescription s)
    : deviceDescription (std::move (s))
{
}

void VirtualHidDevice::sendInputReport (std::vector<uint8_t> report)
{
    // Working on a copy of the list avoids taking inbox locks under the device lock, and the
    // shared pointers keep an inbox alive if its connection closes meanwhile.
    std::vector<std::shared_ptr<Inbox>> targets;
    {
        const std::lock_guard<std::mutex> l (lock);
        if (!plugged)
            return;
        targets = inboxes;
    }
    for (const auto& inbox : targets)
    {
        {
            const std::lock_guard<std::mutex> l (inbox->lock);
            inbox->reports.push_back (report);
        }
        inbox->changed.notify_all();
    }
}

void VirtualHidDevice::sendInputReport (uint8_t reportId, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> report{reportId};
    report.insert (report.end(), data.begin(), data.end());
    sendInputReport (std::move (report));
}

void VirtualHidDevice::setOutputHandler (OutputHandler handler)
{
    std::unique_lock<std::mutex> l (lock);
    outputHandler = std::move (handler);
    // A handler that replaces itself from inside a call must not wait for that call.
    const auto self = std::this_thread::get_id();
    handlerLeft.wait (l, [&]
                      { return std::all_of (handlerThreads.begin(), handlerThreads.end(), [&] (auto id)
                                            { return id == self; }); });
}

std::vector<std::vector<uint8_t>> VirtualHidDevice::outputReports() const
{
    const std::lock_guard<std::mutex> l (lock);
    return written;
}

void VirtualHidDevice::setFaults (const VirtualHidFaults& faults)
{
    const std::lock_guard<std::mutex> l (lock);
    currentFaults = faults;
}

VirtualHidFaults VirtualHidDevice::faults() const
{
    const std::lock_guard<std::mutex> l (lock);
    return currentFaults;
}

int VirtualHidDevice::openConnections() const
{
    const std::lock_guard<std::mutex> l (lock);
    return (int)inboxes.size();
}

int VirtualHidDevice::timesOpened() const
{
    const std::lock_guard<std::mutex> l (lock);
    return opened;
}

bool VirtualHidDevice::waitForBlockedWrites (int count, int timeoutMs)
{
    std::unique_lock<std::mutex> l (lock);
    return blockedChanged.wait_for (l, std::chrono::milliseconds (timeoutMs), [&]
                                    { return blockedWrites >= count; });
}

int VirtualHidDevice::writesHanging() const
{
    const std::lock_guard<std::mutex> l (lock);
    return blockedWrites;
}

void VirtualHidDevice::releaseBlockedWrites()
{
    releaseAll (false);
}

// Polls every millisecond across all inboxes. An inbox that is empty but has no waiting reader
// does not count as drained, so an open connection nobody reads makes this fail at the deadline,
// while a device without connections is drained at once. The state is checked before the clock, so
// a timeoutMs of 0 still gets one look.
bool VirtualHidDevice::waitUntilDrained (int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        std::vector<std::shared_ptr<Inbox>> targets;
        {
            const std::lock_guard<std::mutex> l (lock);
            targets = inboxes;
        }
        bool drained = true;
        for (const auto& inbox : targets)
        {
            const std::lock_guard<std::mutex> l (inbox->lock);
            drained = drained && inbox->reports.empty() && inbox->readersWaiting > 0;
        }
        if (drained)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

bool VirtualHidDevice::isPlugged() const
{
    const std::lock_guard<std::mutex> l (lock);
    return plugged;
}

std::shared_ptr<VirtualHidDevice::Inbox> VirtualHidDevice::connect()
{
    auto inbox = std::make_shared<Inbox>();
    // Reading plugged and adding the inbox under one lock leaves no gap for an unplug: either
    // plugged is already false here, or the releaseAll that follows in setUnplugged finds this
    // inbox in the list.
    const std::lock_guard<std::mutex> l (lock);
    inbox->gone = !plugged;
    inboxes.push_back (inbox);
    ++opened;
    return inbox;
}

void VirtualHidDevice::disconnect (const std::shared_ptr<Inbox>& inbox)
{
    const std::lock_guard<std::mutex> l (lock);
    inboxes.erase (std::remove (inboxes.begin(), inboxes.end(), inbox), inboxes.end());
}

void VirtualHidDevice::setUnplugged()
{
    {
        const std::lock_guard<std::mutex> l (lock);
        plugged = false;
    }
    releaseAll (true);
}

// Ends hanging writes by raising each inbox's counter. Readers are woken too, but on a plain
// release their condition is unchanged and they wait on. gone is only ever raised, so releasing
// writes does not revive an unplugged connection.
void VirtualHidDevice::releaseAll (bool unplugged)
{
    std::vector<std::shared_ptr<Inbox>> targets;
    {
        const std::lock_guard<std::mutex> l (lock);
        targets = inboxes;
    }
    for (const auto& inbox : targets)
    {
        {
            const std::lock_guard<std::mutex> l (inbox->lock);
            ++inbox->releaseGeneration;
            inbox->gone = inbox->gone || unplugged;
        }
        inbox->changed.notify_all();
    }
}

//==============================================================================
std::shared_ptr<VirtualHidDevice> VirtualHidBackend::plug (VirtualHidDeviceDescription deviceDescription)
{
    auto device = std::make_shared<VirtualHidDevice> (std::move (deviceDescription));
    std::shared_ptr<VirtualHidDevice> replaced;
    {
        const std::lock_guard<std::mutex> l (lock);
        const auto same = std::find_if (devices.begin(), devices.end(), [&] (const auto& d)
                                        { return d->deviceDescription.path == device->deviceDescription.path; });
        if (same != devices.end())
        {
            replaced = *same;
            *same = device;
        }
        else
        {
            devices.push_back (device);
        }
    }
    // Runs after the backend lock is released and the list is updated. Connections to the old
    // device fail first, then the notice goes out, so whoever lists the interfaces in response
    // sees the new device.
    if (replaced != nullptr)
        replaced->setUnplugged();
    notices.notify();
    return device;
}

void VirtualHidBackend::unplug (const juce::String& path)
{
    std::shared_ptr<VirtualHidDevice> removed;
    {
        const std::lock_guard<std::mutex> l (lock);
        const auto it = std::find_if (devices.begin(), devices.end(), [&] (const auto& d)
                                      { return d->deviceDescription.path == path; });
        if (it == devices.end())
            return;
        removed = *it;
        devices.erase (it);
    }
    removed->setUnplugged();
    notices.notify();
}

void VirtualHidBackend::announceChanges (bool on)
{
    notices.announce (on);
}

int VirtualHidBackend::liveWatches() const
{
    return notices.liveWatches();
}

std::unique_ptr<ChangeWatch> VirtualHidBackend::watchInterfaces (ChangeWatch::Notice notice)
{
    return notices.watch (std::move (notice));
}

std::shared_ptr<VirtualHidDevice> VirtualHidBackend::device (const juce::String& path) const
{
    const std::lock_guard<std::mutex> l (lock);
    for (const auto& d : devices)
        if (d->deviceDescription.path == path)
            return d;
    return nullptr;
}

int VirtualHidBackend::enumerations() const
{
    const std::lock_guard<std::mutex> l (lock);
    return enumerationCount;
}

int VirtualHidBackend::propertyReads() const
{
    const std::lock_guard<std::mutex> l (lock);
    return propertyReadCount;
}

std::vector<HidInterfaceInfo> VirtualHidBackend::enumerateInterfaces()
{
    const std::lock_guard<std::mutex> l (lock);
    ++enumerationCount;
    std::vector<HidInterfaceInfo> result;
    for (const auto& d : devices)
        result.push_back ({d->deviceDescription.path, d->deviceDescription.vendorId, d->deviceDescription.productId});
    return result;
}

uint16_t VirtualHidBackend::readUsagePage (const juce::String& path)
{
    // device() takes the backend lock itself, so the count below needs its own scope after the
    // call. The read is counted even when the path is unknown.
    const auto d = device (path);
    {
        const std::lock_guard<std::mutex> l (lock);
        ++propertyReadCount;
    }
    return d == nullptr || d->faults().usagePageUnreadable ? (uint16_t)0xFFFF : d->deviceDescription.usagePage;
}

std::optional<juce::String> VirtualHidBackend::readSerialNumber (const juce::String& path)
{
    const auto d = device (path);
    {
        const std::lock_guard<std::mutex> l (lock);
        ++propertyReadCount;
    }
    if (d == nullptr || d->faults().serialUnreadable)
        return std::nullopt;
    return d->deviceDescription.serialNumber;
}

std::optional<uint16_t> VirtualHidBackend::readReleaseNumber (const juce::String& path)
{
    const auto d = device (path);
    {
        const std::lock_guard<std::mutex> l (lock);
        ++propertyReadCount;
    }
    if (d == nullptr || d->faults().releaseUnreadable)
        return std::nullopt;
    return d->deviceDescription.releaseNumber;
}

juce::String VirtualHidBackend::findSiblingInterface (const juce::String& path, int)
{
    const auto d = device (path);
    return d != nullptr ? d->deviceDescription.siblingInterface : juce::String();
}

HidAccess VirtualHidBackend::checkAccess (const juce::String& path)
{
    const auto d = device (path);
    if (d == nullptr)
        return HidAccess::gone;
    return d->faults().permissionDenied ? HidAccess::permissionDenied : HidAccess::allowed;
}

// access gets a fallback value first, so each early return leaves a reason: gone for an unknown
// path, failed for openFails. openFails is tested before permissionDenied, so with both set access
// is failed here, while checkAccess reports permissionDenied.
std::unique_ptr<HidConnection> VirtualHidBackend::open (const juce::String& path, HidAccess& access)
{
    const auto d = device (path);
    access = d == nullptr ? HidAccess::gone : HidAccess::failed;
    if (d == nullptr || d->faults().openFails)
        return nullptr;
    if (d->faults().permissionDenied)
    {
        access = HidAccess::permissionDenied;
        return nullptr;
    }
    access = HidAccess::allowed;
    return std::make_unique<VirtualHidConnection> (d);
}
} // namespace emulators
