#include "core/DeviceFactory.h"

std::unique_ptr<CommsTargeteable> constructDeviceObject (uint32_t deviceClass, const DeviceFactoryContext& context)
{
    const auto& construction = deviceConstructionFor (deviceClass);
    juce::ignoreUnused (context);

    if (construction.objectClass == nullptr)
        return nullptr;

    // The device classes register here as they are built, e.g.
    //     case DeviceClass::rimbel: return std::make_unique<Rimbel> (context.hidDevices, ...);
    switch (deviceClass)
    {
    default:
        return nullptr;
    }
}
