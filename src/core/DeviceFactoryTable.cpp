/*
 * Answers questions about a product or class by reading the model table or the class's
 * registration and substituting a neutral value when the lookup finds nothing. Product ids are
 * turned into classes first, so a device key holds the class and not the product.
 */
#include "core/DeviceFactoryTable.h"

#include "core/DeviceRegistry.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"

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
    if (const auto* registration = findDeviceRegistration (deviceClass))
        return registration->construction;

    // Static, because the function returns a reference that must outlive the call.
    static const DeviceConstruction nothing;
    return nothing;
}

PostUpdateReset postUpdateResetFor (uint32_t deviceClass)
{
    const auto* registration = findDeviceRegistration (deviceClass);
    return registration != nullptr ? registration->postUpdateReset : PostUpdateReset::none;
}

std::optional<FirmwareVersion> postUpdateResetBelow (uint16_t productId)
{
    const auto* model = findModel (productId);
    return model != nullptr ? model->postUpdateResetBelow : std::nullopt;
}

bool needsPostUpdateReset (uint16_t productId, FirmwareVersion version)
{
    auto below = postUpdateResetBelow (productId);
    // Strictly below: a device already at the threshold version needs no reset, nor does a product
    // without a threshold.
    return below.has_value() && version < *below;
}

int postUpdateResetLookupId (uint32_t deviceClass, int deviceId, const juce::String& serialNumber)
{
    // The id is computed from the class's first product and this serial, so deviceId is ignored
    // here.
    if (const auto* registration = findDeviceRegistration (deviceClass); registration != nullptr && registration->resetListedUnderFirstProduct)
        return HidDevices::makeDeviceId (makerUsbVendorId, firstProductIdOfClass (deviceClass), serialNumber);
    return deviceId;
}
