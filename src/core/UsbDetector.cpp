#include "core/UsbDetector.h"

#include <algorithm>

namespace Usb
{
namespace
{
std::vector<int32_t> sortedHashes (const std::vector<Device>& list)
{
    std::vector<int32_t> hashes;
    hashes.reserve (list.size());
    for (const auto& d : list)
        hashes.push_back (d.hash);
    std::sort (hashes.begin(), hashes.end());
    return hashes;
}

bool sameHashesInOrder (const std::vector<Device>& a, const std::vector<Device>& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const Device& x, const Device& y)
                       { return x.hash == y.hash; });
}

bool containsHash (const std::vector<int32_t>& sorted, int32_t hash)
{
    return std::binary_search (sorted.begin(), sorted.end(), hash);
}
} // namespace

Detector::Detector (Platform::Backend& b, int periodMs)
    : backend (b)
{
    // Watching starts before the first listing, so that nothing plugged in between is missed.
    changeWatch = backend.watchUsbDevices ([this]
                                           { triggerAsyncUpdate(); });
    devices = backend.enumerateUsbDevices();
    if (changeWatch == nullptr)
        startTimer (periodMs);
}

Detector::~Detector()
{
    changeWatch.reset();
    cancelPendingUpdate();
    stopTimer();
}

void Detector::timerCallback()
{
    auto old = std::exchange (devices, backend.enumerateUsbDevices());
    if (sameHashesInOrder (old, devices))
        return;

    // Handlers may look at getDevices() or even step again: work on copies.
    const auto current = devices;
    const auto oldHashes = sortedHashes (old);
    const auto newHashes = sortedHashes (current);

    // Entries with equal hashes are one device: each is reported once.
    std::vector<int32_t> reported;
    const auto firstReport = [&reported] (int32_t hash)
    {
        if (std::find (reported.begin(), reported.end(), hash) != reported.end())
            return false;
        reported.push_back (hash);
        return true;
    };

    for (const auto& d : old)
        if (!containsHash (newHashes, d.hash) && firstReport (d.hash))
            deviceRemoved (d);
    for (const auto& d : current)
        if (!containsHash (oldHashes, d.hash) && firstReport (d.hash))
            deviceAdded (d);
}
} // namespace Usb
