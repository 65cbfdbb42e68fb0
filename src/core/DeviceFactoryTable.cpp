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

struct ClassConstruction
{
    uint32_t deviceClass;
    DeviceConstruction construction;
};

// The product ids of each class are the model table's (transport/hid/SupportedModels).
const std::vector<ClassConstruction>& constructions()
{
    using namespace DeviceClass;
    static const std::vector<ClassConstruction> table{
        {halvex, console ("Halvex")},
        {brisko, console ("Halvex")},
        {quelby, console ("Quelby")},
        {pellan2Rx, receiverWithPresets ("Pellan2Rx", std::nullopt)},
        {pellan2Tx, transmitter ("Pellan2Tx")},
        {ostrelRx, object ("OstrelRx")},
        {ostrelTx, transmitter ("OstrelTx")},
        {varnelRx, receiverWithPresets ("VarnelRx", false)},
        {varnelTx, object ("VarnelTx")},
        {pellan3Tx, object ("VarnelTx")},
        {pellan3Rx, receiverWithPresets ("VarnelRx", true)},
        {dolvar, object ("Dolvar")},
        {lumeoRx, object ("LumeoRx")},
        {lumeoTx, transmitter ("LumeoTx")},
        {galvoRx, object ("GalvoRx")},
        {galvoTx, transmitter ("GalvoTx")},
        {rimbel, microphone ("Rimbel", false, -1)},
        {talvoGo2, microphone ("TalvoGo2", false, -1)},
        {wendro3, microphone ("Wendro3", false, -1)},
        {marvenPlus, microphone ("MarvenPlus", true, -1, true)},
        {wendro2, microphone ("Wendro2", false, -1)},
        {wendro1, microphone ("Wendro1", false, -1)},
        {belvixUsb, microphone ("BelvixUsb", true, -1)},
        {arvolaFifthGen, microphone ("ArvolaFifthGen", true, std::nullopt)},
    };
    return table;
}
} // namespace

uint32_t deviceClassForProduct (uint16_t productId)
{
    return deviceClassOfProduct (productId);
}

BaseSessionInfo::UID makeDeviceKey (uint16_t productId, int deviceId)
{
    return {deviceId, deviceClassForProduct (productId)};
}

const DeviceConstruction& deviceConstructionFor (uint32_t deviceClass)
{
    for (const auto& row : constructions())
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
    const auto* model = findModel (productId);
    return model != nullptr ? model->postUpdateResetBelow : std::nullopt;
}

bool needsPostUpdateReset (uint16_t productId, FirmwareVersion version)
{
    auto below = postUpdateResetBelow (productId);
    return below.has_value() && version < *below;
}

int postUpdateResetLookupId (uint32_t deviceClass, int deviceId, const juce::String& serialNumber)
{
    if (deviceClass == DeviceClass::arvolaFifthGen)
        return HidDevices::makeDeviceId (makerUsbVendorId, productIdsOfClass (deviceClass).front(), serialNumber);
    return deviceId;
}
