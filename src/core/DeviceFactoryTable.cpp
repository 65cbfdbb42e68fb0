#include "core/DeviceFactoryTable.h"

#include "core/DeviceClasses.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

#include <algorithm>

namespace
{
DeviceConstruction object (const char* name)
{
    DeviceConstruction c;
    c.objectClass = name;
    return c;
}

DeviceConstruction console (const char* name)
{
    auto c = object (name);
    c.takesSyncClient = true;
    return c;
}

DeviceConstruction receiverWithPresets (const char* name, std::optional<bool> timecodeOptional)
{
    auto c = object (name);
    c.takesCameraGainTable = true;
    c.timecodeOptional = timecodeOptional;
    return c;
}

DeviceConstruction transmitter (const char* name)
{
    auto c = object (name);
    c.skipInitialUpdate = 0;
    return c;
}

DeviceConstruction microphone (const char* name, bool processingActive, std::optional<int> heartbeat, std::optional<bool> levelWritable = {})
{
    auto c = object (name);
    c.processingActive = processingActive;
    c.heartbeatValue = heartbeat;
    c.levelWritable = levelWritable;
    return c;
}

std::vector<DeviceFactoryRow> buildTable()
{
    using namespace DeviceClass;
    return {
        {{48, 55, 114, 120}, halvex, console ("Halvex")},
        {{79, 80, 115, 121}, brisko, console ("Halvex")},
        {{56, 85}, quelby, console ("Quelby")},
        {{31, 42, 46}, pellan2Rx, receiverWithPresets ("Pellan2Rx", std::nullopt)},
        {{30, 41, 45}, pellan2Tx, transmitter ("Pellan2Tx")},
        {{70}, ostrelRx, object ("OstrelRx")},
        {{68}, ostrelTx, transmitter ("OstrelTx")},
        {{90, 91, 122, 123}, nestra, {}},
        {{88}, varnelRx, receiverWithPresets ("VarnelRx", false)},
        {{86}, varnelTx, object ("VarnelTx")},
        {{95}, pellan3Tx, object ("VarnelTx")},
        {{97}, pellan3Rx, receiverWithPresets ("VarnelRx", true)},
        {{99}, dolvar, object ("Dolvar")},
        {{106}, lumeoRx, object ("LumeoRx")},
        {{105}, lumeoTx, transmitter ("LumeoTx")},
        {{112}, galvoRx, object ("GalvoRx")},
        {{110}, galvoTx, transmitter ("GalvoTx")},
        {{35}, rimbel, microphone ("Rimbel", false, -1)},
        {{28, 29}, talvoGo2, microphone ("TalvoGo2", false, -1)},
        {{51, 52}, wendro3, microphone ("Wendro3", false, -1)},
        {{53, 54}, marvenPlus, microphone ("MarvenPlus", true, -1, true)},
        {{58, 59}, wendro2, microphone ("Wendro2", false, -1)},
        {{62, 63}, wendro1, microphone ("Wendro1", false, -1)},
        {{74, 75}, belvixUsb, microphone ("BelvixUsb", true, -1)},
        {{76, 77, 84}, arvolaFifthGen, microphone ("ArvolaFifthGen", true, std::nullopt)},
        {{101, 103}, xandelHub, {}},
    };
}
} // namespace

const std::vector<DeviceFactoryRow>& deviceFactoryTable()
{
    static const auto table = buildTable();
    return table;
}

uint32_t deviceClassForProduct (uint16_t productId)
{
    for (const auto& row : deviceFactoryTable())
        if (std::find (row.productIds.begin(), row.productIds.end(), productId) != row.productIds.end())
            return row.deviceClass;
    return DeviceClass::none;
}

BaseSessionInfo::UID makeDeviceKey (uint16_t productId, int deviceId)
{
    return {deviceId, deviceClassForProduct (productId)};
}

const DeviceConstruction& deviceConstructionFor (uint32_t deviceClass)
{
    for (const auto& row : deviceFactoryTable())
        if (row.deviceClass == deviceClass)
            return row.construction;

    static const DeviceConstruction nothing;
    return nothing;
}

PostUpdateReset postUpdateResetFor (uint32_t deviceClass)
{
    switch (deviceClass)
    {
    case DeviceClass::wendro3:
    case DeviceClass::wendro2:
    case DeviceClass::wendro1:
        return PostUpdateReset::commandOnAttach;
    case DeviceClass::belvixUsb:
        return PostUpdateReset::belvixDefaults;
    case DeviceClass::arvolaFifthGen:
        return PostUpdateReset::arvolaDefaults;
    default:
        return PostUpdateReset::none;
    }
}

std::optional<FirmwareVersion> postUpdateResetBelow (uint16_t productId)
{
    switch (productId)
    {
    case 51:
    case 58:
        return FirmwareVersion{1, 0, 6};
    case 62:
        return FirmwareVersion{1, 0, 7};
    case 74:
        return FirmwareVersion{1, 1, 8};
    case 76:
    case 84:
        return FirmwareVersion{1, 1, 4};
    default:
        return std::nullopt;
    }
}

bool needsPostUpdateReset (uint16_t productId, FirmwareVersion version)
{
    auto below = postUpdateResetBelow (productId);
    return below.has_value() && version < *below;
}

int postUpdateResetLookupId (uint32_t deviceClass, int deviceId, const juce::String& serialNumber)
{
    if (deviceClass == DeviceClass::arvolaFifthGen)
        return HidDevices::makeDeviceId (makerUsbVendorId, 76, serialNumber);
    return deviceId;
}
