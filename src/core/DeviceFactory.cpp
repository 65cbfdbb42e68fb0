/*
 * Resolves a class to its registration and has that registration's make build the object with its
 * stored construction.
 */
#include "core/DeviceFactory.h"

#include "core/DeviceRegistry.h"

std::unique_ptr<CommsTargeteable> constructDeviceObject (uint32_t deviceClass, const DeviceFactoryContext& context)
{
    const auto* registration = findDeviceRegistration (deviceClass);
    // Calling an empty std::function would throw, so a registration without make also yields
    // nullptr.
    if (registration == nullptr || !registration->make)
        return nullptr;
    return registration->make (context, registration->construction);
}
