#include "transport/hid/HidDevices.h"

#include "transport/hid/LinuxHidrawBackend.h"
#include "transport/hid/SupportedModels.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <set>

namespace
{
/** The longest the registry's end waits for held work. With every device forgotten and
    every port closed such work fails at once, so this only bounds a fault. */
constexpr auto queuedWorkEndWait = std::chrono::milliseconds (3000);
} // namespace

struct HidDevices::QueuedWorkHold::State
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::pair<int, uint64_t>> held; // device id, serial
    uint64_t nextSerial = 1;
    bool closing = false;

    bool holdsBefore (int id, uint64_t mark) const
    {
        return std::any_of (held.begin(), held.end(), [id, mark] (const auto& h)
                            { return h.first == id && h.second < mark; });
    }
};

HidDevices::QueuedWorkHold::QueuedWorkHold (std::shared_ptr<State> stateToUse, int deviceId, uint64_t serialNumber)
    : state (std::move (stateToUse))
    , id (deviceId)
    , serial (serialNumber)
{
}

HidDevices::QueuedWorkHold::~QueuedWorkHold()
{
    const std::lock_guard<std::mutex> guard (state->lock);
    state->held.erase (std::remove (state->held.begin(), state->held.end(), std::make_pair (id, serial)), state->held.end());
    state->changed.notify_all();
}

HidDevices::HidDevices (HidBackend& backendToUse)
    : backend (backendToUse)
    , queuedWork (std::make_shared<QueuedWorkHold::State>())
{
    // Watching starts before the first listing, so that nothing plugged in between is missed.
    changeWatch = backend.watchInterfaces ([this]
                                           { triggerAsyncUpdate(); });
    scan();
    if (!isIdle())
        startTimer (scanIntervalMs);
}

HidDevices::~HidDevices()
{
    changeWatch.reset();
    cancelPendingUpdate();
    stopTimer();

    std::unordered_map<int, std::shared_ptr<HidPort>> ports;
    {
        const std::lock_guard<std::mutex> guard (mapLock);
        ports.swap (openPorts);
        devices.clear();
    }
    for (auto& [id, port] : ports)
        port->close();

    // Work queued by objects already gone may still be on its way: it now fails at once and
    // lets go of its holds, and must be done before the locks and maps below go.
    std::unique_lock<std::mutex> guard (queuedWork->lock);
    queuedWork->closing = true;
    queuedWork->changed.notify_all();
    queuedWork->changed.wait_for (guard, queuedWorkEndWait, [this]
                                  { return queuedWork->held.empty(); });
}

std::shared_ptr<HidDevices::QueuedWorkHold> HidDevices::holdForQueuedWork (int id)
{
    const std::lock_guard<std::mutex> guard (queuedWork->lock);
    const auto serial = queuedWork->nextSerial++;
    queuedWork->held.emplace_back (id, serial);
    return std::shared_ptr<QueuedWorkHold> (new QueuedWorkHold (queuedWork, id, serial));
}

uint64_t HidDevices::markQueuedWork (int id) const
{
    const std::lock_guard<std::mutex> guard (queuedWork->lock);
    return queuedWork->holdsBefore (id, queuedWork->nextSerial) ? queuedWork->nextSerial : 0;
}

void HidDevices::waitForQueuedWork (int id, uint64_t mark) const
{
    // Only the shared state from here on: the registry may go as soon as the wait ends.
    const auto state = queuedWork;
    std::unique_lock<std::mutex> guard (state->lock);
    state->changed.wait (guard, [&state, id, mark]
                         { return state->closing || !state->holdsBefore (id, mark); });
}

std::mutex& HidDevices::transactionLock (int id)
{
    const std::lock_guard<std::mutex> guard (transactionLocksLock);
    auto& lock = transactionLocks[id];
    if (lock == nullptr)
        lock = std::make_unique<std::mutex>();
    return *lock;
}

void HidDevices::timerCallback()
{
    scan();
    if (isIdle())
        stopTimer();
}

void HidDevices::handleAsyncUpdate()
{
    scan();
    if (isIdle())
        stopTimer();
    else if (!isTimerRunning())
        startTimer (scanIntervalMs);
}

bool HidDevices::isInBootloader (const HidDeviceInfo& info)
{
    return SupportedModels::containsAlternate (info.vendorId, info.productId);
}

uint8_t HidDevices::restartReportId (const std::optional<HidDeviceInfo>& info)
{
    if (!info.has_value() || isInBootloader (*info))
        return 2;
    if (info->vendorId != makerUsbVendorId)
        return 0;

    const auto* model = findModel (info->productId);
    if (model == nullptr || !model->restartReportFrom.has_value())
        return 0;
    const FirmwareVersion version{info->versionMajor, info->versionMinor, info->versionPatch};
    return version >= *model->restartReportFrom ? 2 : 0;
}

bool HidDevices::acceptsUsagePage (uint16_t productId, uint16_t usagePage)
{
    return usagePage == 0xFF00 || (usagePage == 0x00FF && modelHas (productId, ModelFeature::secondUsagePage));
}

int HidDevices::siblingInterfaceNumberForProduct (uint16_t productId)
{
    const auto* model = findModel (productId);
    return model != nullptr ? model->siblingInterface : 0;
}

juce::String HidDevices::interfaceNameForProduct (uint16_t productId)
{
    return "MI_" + juce::String (siblingInterfaceNumberForProduct (productId)).paddedLeft ('0', 2);
}

int HidDevices::makeDeviceId (uint16_t vendorId, uint16_t productId, const juce::String& serial)
{
    const auto text = juce::String (vendorId) + "#" + juce::String (productId) + "#" + serial;
    uint64_t hash = 0xcbf29ce484222325ull;
    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        hash ^= (uint8_t)*p;
        hash *= 0x100000001b3ull;
    }
    return (int)(uint32_t)(hash & 0xFFFFFFFFull);
}

void HidDevices::scan()
{
    // Accepted interfaces in enumeration order. The model test comes first so that nothing
    // is read from interfaces of other makers; a registered or ignored path was accepted
    // before and is not queried again.
    std::set<juce::String> registeredPaths;
    for (const auto& [id, info] : devices)
        registeredPaths.insert (info.path);

    std::vector<std::pair<HidInterfaceInfo, uint16_t>> accepted;
    std::set<juce::String> acceptedPaths;
    supportedInterfacePresent = false;
    for (const auto& iface : backend.enumerateInterfaces())
    {
        if (!SupportedModels::contains (iface.vendorId, iface.productId))
            continue;
        supportedInterfacePresent = true;

        uint16_t usagePage = 0xFFFF;
        if (registeredPaths.count (iface.path) == 0 && ignoredDuplicates.count (iface.path) == 0)
        {
            const auto refused = refusedInterfaces.find (iface.path);
            usagePage = refused != refusedInterfaces.end() ? refused->second.usagePage : backend.readUsagePage (iface.path);
            if (!acceptsUsagePage (iface.productId, usagePage))
                continue;
        }
        accepted.emplace_back (iface, usagePage);
        acceptedPaths.insert (iface.path);
    }

    std::vector<int> gone;
    for (const auto& [id, info] : devices)
        if (acceptedPaths.count (info.path) == 0)
            gone.push_back (id);
    std::sort (gone.begin(), gone.end());
    for (auto id : gone)
        eraseAndAnnounce (id);

    for (auto it = ignoredDuplicates.begin(); it != ignoredDuplicates.end();)
        it = acceptedPaths.count (it->first) == 0 ? ignoredDuplicates.erase (it) : std::next (it);
    for (auto it = refusedInterfaces.begin(); it != refusedInterfaces.end();)
        it = acceptedPaths.count (it->first) == 0 ? refusedInterfaces.erase (it) : std::next (it);

    registeredPaths.clear(); // again: receivers of deviceRemoved may have called back
    for (const auto& [id, info] : devices)
        registeredPaths.insert (info.path);

    for (const auto& [iface, usagePage] : accepted)
    {
        if (registeredPaths.count (iface.path) != 0)
            continue;

        const auto duplicate = ignoredDuplicates.find (iface.path);
        if (duplicate != ignoredDuplicates.end())
        {
            const auto twin = devices.find (duplicate->second);
            if (twin != devices.end() && twin->second.path != iface.path)
                continue;
            ignoredDuplicates.erase (duplicate); // its twin left: it may take the id now
        }

        const auto page = usagePage != 0xFFFF ? usagePage : backend.readUsagePage (iface.path);
        if (!mayOpen (iface, page))
            continue;
        addDevice (iface, page);
        registeredPaths.insert (iface.path);
    }
}

bool HidDevices::mayOpen (const HidInterfaceInfo& iface, uint16_t usagePage)
{
    // Only a refusal keeps an interface out: one that fails otherwise is registered as
    // before, and its opening fails later where it is used.
    if (backend.checkAccess (iface.path) != HidAccess::permissionDenied)
    {
        refusedInterfaces.erase (iface.path);
        return true;
    }

    auto& refused = refusedInterfaces[iface.path];
    refused.usagePage = usagePage;
    if (refused.reported || ++refused.scans < accessDeniedScansBeforeReport)
        return false;

    refused.reported = true;
    const auto name = SupportedModels::nameOf (iface.vendorId, iface.productId);
    juce::Logger::writeToLog ("HID: no permission to open the " + name + " (" + iface.path + "); the udev rule " + LinuxHidrawBackend::udevRuleFileName + " gives the logged-in user access");
    deviceAccessDenied (name);
    return false;
}

void HidDevices::addDevice (const HidInterfaceInfo& iface, uint16_t usagePage)
{
    HidDeviceInfo info;
    info.vendorId = iface.vendorId;
    info.productId = iface.productId;
    info.usagePage = usagePage;
    info.path = iface.path;
    info.name = SupportedModels::nameOf (iface.vendorId, iface.productId);
    info.serialNumber = backend.readSerialNumber (iface.path).value_or (juce::String());
    if (const auto release = backend.readReleaseNumber (iface.path))
        info.setVersionFromReleaseNumber (*release);
    info.siblingInstanceId = backend.findSiblingInterface (iface.path, siblingInterfaceNumberForProduct (iface.productId));

    const int id = makeDeviceId (info.vendorId, info.productId, info.serialNumber);

    const auto existing = devices.find (id);
    if (existing != devices.end() && existing->second.path != info.path)
    {
        // Another interface of the same device (or a twin with the same serial) is already
        // registered and still present: the first one stays, this one is left alone.
        ignoredDuplicates[info.path] = id;
        juce::Logger::writeToLog ("HID: ignoring " + info.path + ", which has the id of " + existing->second.path);
        return;
    }

    {
        const std::lock_guard<std::mutex> guard (mapLock);
        devices[id] = info;
        lostDevices.erase (id);
    }
    deviceAdded (id);
}

void HidDevices::eraseAndAnnounce (int id)
{
    std::shared_ptr<HidPort> port;
    bool wasRegistered = false;
    {
        const std::lock_guard<std::mutex> opening (openLock);
        const std::lock_guard<std::mutex> guard (mapLock);
        const auto known = devices.find (id);
        if (known != devices.end())
        {
            refusedOpensLogged.erase (known->second.path);
            devices.erase (known);
            wasRegistered = true;
        }
        lostDevices.erase (id);
        const auto it = openPorts.find (id);
        if (it != openPorts.end())
        {
            port = std::move (it->second);
            openPorts.erase (it);
        }
    }

    // Closing wakes a transfer in progress on another thread; that thread still owns the
    // port until its call returns.
    if (port != nullptr)
        port->close();
    port.reset();

    if (wasRegistered)
        deviceRemoved (id);
}

void HidDevices::removeDevice (int id)
{
    eraseAndAnnounce (id);
}

std::vector<int> HidDevices::getDeviceIds() const
{
    std::vector<int> ids;
    ids.reserve (devices.size());
    for (const auto& [id, info] : devices)
        ids.push_back (id);
    std::sort (ids.begin(), ids.end());
    return ids;
}

std::optional<HidDeviceInfo> HidDevices::getDeviceInfo (int id) const
{
    const std::lock_guard<std::mutex> guard (mapLock);
    const auto it = devices.find (id);
    if (it == devices.end())
        return std::nullopt;
    return it->second;
}

bool HidDevices::openDevice (int id)
{
    const std::lock_guard<std::mutex> opening (openLock);
    HidDeviceInfo info;
    {
        const std::lock_guard<std::mutex> guard (mapLock);
        const auto open = openPorts.find (id);
        if (open != openPorts.end())
        {
            ++open->second->openCount;
            return true;
        }
        const auto known = devices.find (id);
        if (known == devices.end())
            return false;
        info = known->second;
    }

    // Opening talks to the platform, so it happens outside the map lock; the open lock keeps
    // any other port of this device from being made meanwhile.
    auto port = std::make_shared<HidPort> (backend, info);
    if (!port->isOpen())
    {
        if (port->openAccess == HidAccess::gone)
        {
            const std::lock_guard<std::mutex> guard (mapLock);
            if (devices.count (id) != 0)
                lostDevices.insert (id);
        }
        // Access can be taken away after registration (udev drops the seat user's access
        // when another session takes the seat): say so once, not on every poll.
        if (port->openAccess == HidAccess::permissionDenied && refusedOpensLogged.insert (info.path).second)
            juce::Logger::writeToLog ("HID: no permission to open the " + info.name + " (" + info.path + ")");
        return false;
    }
    refusedOpensLogged.erase (info.path);

    std::shared_ptr<HidPort> unused;
    {
        const std::lock_guard<std::mutex> guard (mapLock);
        const auto open = openPorts.find (id);
        if (open != openPorts.end())
        {
            ++open->second->openCount; // another thread opened it meanwhile
            unused = std::move (port);
        }
        else if (devices.count (id) != 0)
        {
            port->openCount = 1;
            openPorts.emplace (id, std::move (port));
        }
        else
        {
            unused = std::move (port); // removed meanwhile
            return false;
        }
    }
    return true;
}

void HidDevices::closeDevice (int id)
{
    const std::lock_guard<std::mutex> opening (openLock);
    std::shared_ptr<HidPort> closing;
    {
        const std::lock_guard<std::mutex> guard (mapLock);
        const auto open = openPorts.find (id);
        if (open == openPorts.end())
            return;
        if (--open->second->openCount <= 0)
        {
            // The port's knowledge that the unit went outlives the port until the next scan.
            if (open->second->hasLostDevice() && devices.count (id) != 0)
                lostDevices.insert (id);
            closing = std::move (open->second);
            openPorts.erase (open);
        }
    }
    if (closing != nullptr)
        closing->close();
}

bool HidDevices::isOpen (int id) const
{
    return findOpenPort (id) != nullptr;
}

bool HidDevices::hasLostDevice (int id) const
{
    const std::lock_guard<std::mutex> guard (mapLock);
    if (lostDevices.count (id) != 0)
        return true;
    const auto it = openPorts.find (id);
    return it != openPorts.end() && it->second->hasLostDevice();
}

std::shared_ptr<HidPort> HidDevices::findOpenPort (int id) const
{
    const std::lock_guard<std::mutex> guard (mapLock);
    const auto it = openPorts.find (id);
    return it != openPorts.end() ? it->second : nullptr;
}

bool HidDevices::write (int id, uint8_t reportId, const uint8_t* data, uint16_t length, int timeoutMs)
{
    const auto port = findOpenPort (id);
    return port != nullptr && port->writeReport (reportId, data, length, timeoutMs);
}

bool HidDevices::read (int id, uint8_t* buffer, uint8_t length, int timeoutMs)
{
    const auto port = findOpenPort (id);
    return port != nullptr && port->readInputReport (buffer, length, timeoutMs);
}

uint8_t HidDevices::readReport (int id, uint8_t* buffer, int timeoutMs)
{
    const auto port = findOpenPort (id);
    return port != nullptr ? port->readNextReport (buffer, timeoutMs) : (uint8_t)0;
}
