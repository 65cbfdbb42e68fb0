#include "devices/KnownFirmware.h"

#include "devices/wireless/WirelessUnitQueries.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <mutex>

namespace
{
using KnownList = std::shared_ptr<const std::vector<KnownFirmware>>;

std::mutex& listLock()
{
    static std::mutex lock;
    return lock;
}

KnownList& currentList()
{
    static KnownList list = std::make_shared<const std::vector<KnownFirmware>>();
    return list;
}

/** The list as it is now; a later replacement leaves this one whole. */
KnownList theList()
{
    const std::lock_guard<std::mutex> guard (listLock());
    return currentList();
}

void replaceList (std::vector<KnownFirmware> list)
{
    auto replacement = std::make_shared<const std::vector<KnownFirmware>> (std::move (list));
    const std::lock_guard<std::mutex> guard (listLock());
    currentList() = std::move (replacement);
}

// The Lumeo units report versions below 0.3.0 before their first real firmware; those
// are left alone.
bool isEarlyLumeo (uint16_t productId, FirmwareVersion version)
{
    const auto* model = findModel (productId);
    return model != nullptr && model->firstComparableFirmware.has_value() && version < *model->firstComparableFirmware;
}

enum class LatestFrom
{
    catalogue,
    fixed,
    fourChannelConsole,
    twoChannelConsole,
    streamingConsole
};

struct DefaultRow
{
    std::initializer_list<uint16_t> productIds;
    LatestFrom latestFrom;
    FirmwareVersion fixedLatest;
    FirmwareVersion threshold;
    bool thresholdActive;
};
} // namespace

void setKnownFirmwareList (std::vector<KnownFirmware> list)
{
    std::vector<uint16_t> productIds;
    productIds.reserve (list.size());
    for (const auto& entry : list)
        productIds.push_back (entry.productId);

    replaceList (std::move (list));
    SupportedModels::restrictTo (productIds);
}

void updateKnownFirmwareList (std::vector<KnownFirmware> list)
{
    replaceList (std::move (list));
}

std::vector<KnownFirmware> knownFirmwareList()
{
    return *theList();
}

std::optional<KnownFirmware> findKnownFirmware (const HidDeviceInfo& info)
{
    const auto list = theList();
    for (const auto& entry : *list)
        if (entry.productId == info.productId)
            return entry;

    return std::nullopt;
}

FirmwareVersion firmwareVersionOf (const HidDeviceInfo& info)
{
    return {info.versionMajor, info.versionMinor, info.versionPatch};
}

std::optional<bool> firmwareNeedFromRecord (int deviceId, HidDevices& devices)
{
    const auto info = devices.getDeviceInfo (deviceId);
    if (!info.has_value())
        return false;

    if (SupportedModels::containsAlternate (info->vendorId, info->productId))
        return true;

    const auto p = info->productId;
    const auto v = firmwareVersionOf (*info);

    if (isEarlyLumeo (p, v))
        return false;

    const auto list = theList();
    for (const auto& entry : *list)
        if (entry.productId == p && v < entry.latestVersion)
            return true;

    if (modelHas (p, ModelFeature::alwaysOutOfDate))
        return true;

    if (!modelHas (p, ModelFeature::wirelessOtaUnit))
        return false;

    return std::nullopt;
}

bool askUnitWhetherItWaitsForFirmware (int deviceId, HidDevices& devices, uint32_t replyTimeoutMs)
{
    const auto info = devices.getDeviceInfo (deviceId);
    if (!info.has_value())
        return false;

    // A question that fails counts as "no" and the next one is asked.
    HidDeviceLease lease (devices, deviceId);

    bool flag = false;
    if (modelHas (info->productId, ModelFeature::reportsUpdateFlag) && queryFirmwareUpdateFlag (deviceId, flag, devices, replyTimeoutMs) && flag)
        return true;

    bool running = false;
    if (queryOtaRunning (deviceId, running, devices, replyTimeoutMs) && running)
        return true;

    checkBatteryProfile (deviceId, devices, replyTimeoutMs);
    return false;
}

bool checkDeviceNeedsFirmwareUpdate (int deviceId, HidDevices& devices, uint32_t replyTimeoutMs)
{
    if (const auto known = firmwareNeedFromRecord (deviceId, devices))
        return *known;
    // Units that can tell us themselves that they wait for an update or are updating.
    return askUnitWhetherItWaitsForFirmware (deviceId, devices, replyTimeoutMs);
}

bool isBelowFirmwareThreshold (int deviceId, HidDevices& devices)
{
    const auto info = devices.getDeviceInfo (deviceId);
    if (!info.has_value())
        return false;

    const auto p = info->productId;
    const auto v = firmwareVersionOf (*info);

    if (isEarlyLumeo (p, v))
        return false;

    const auto list = theList();
    return std::any_of (list->begin(), list->end(), [&] (const KnownFirmware& entry)
                        { return entry.productId == p && entry.thresholdActive && v < entry.thresholdVersion; });
}

std::vector<KnownFirmware> defaultKnownFirmwareList (const KnownFirmwareSources& sources)
{
    constexpr FirmwareVersion none{};
    const DefaultRow rows[] = {
        {{31, 30, 46, 42, 45, 41}, LatestFrom::catalogue, none, {2, 2, 4}, true},
        {{35, 28, 21}, LatestFrom::catalogue, none, none, false},
        {{8}, LatestFrom::fixed, {1, 1, 0}, none, false},
        {{26}, LatestFrom::fixed, {2, 1, 2}, none, false},
        {{10}, LatestFrom::catalogue, none, none, false},
        {{48, 55, 114, 120}, LatestFrom::fourChannelConsole, none, none, false},
        {{68, 70}, LatestFrom::catalogue, none, {1, 2, 8}, true},
        {{53, 58, 62, 51, 74, 76, 84, 99}, LatestFrom::catalogue, none, none, false},
        {{79, 80, 115, 121}, LatestFrom::twoChannelConsole, none, none, false},
        {{56, 85}, LatestFrom::streamingConsole, none, none, false},
        {{86, 88, 90, 101, 95, 97, 122, 106, 105}, LatestFrom::catalogue, none, none, false},
    };

    const auto latest = [&] (const DefaultRow& row, uint16_t productId) -> FirmwareVersion
    {
        switch (row.latestFrom)
        {
        case LatestFrom::catalogue:
            return sources.catalogueVersion != nullptr ? sources.catalogueVersion (productId) : none;
        case LatestFrom::fixed:
            return sources.imageObtainable == nullptr || sources.imageObtainable (productId) ? row.fixedLatest : none;
        case LatestFrom::fourChannelConsole:
            return sources.fourChannelConsole;
        case LatestFrom::twoChannelConsole:
            return sources.twoChannelConsole;
        case LatestFrom::streamingConsole:
            return sources.streamingConsole;
        }
        return none;
    };

    std::vector<KnownFirmware> list;
    for (const auto& row : rows)
        for (auto productId : row.productIds)
            list.push_back ({productId, latest (row, productId), {}, row.threshold, row.thresholdActive});

    return list;
}
