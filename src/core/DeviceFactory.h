#pragma once

// Construction of device objects by class, as each class's registration makes them
// (core/DeviceRegistry.h). A class without a registration gets no object and its slot
// shows the device with its name, serial number and version only.

#include "core/DeviceFactoryTable.h"
#include "devices/CommsTargeteable.h"

#include <memory>

class CameraGainTable;
class HidDevices;
class SyncMultiClient;

/** What the session hands the factory when it builds a device object. */
struct DeviceFactoryContext
{
    HidDevices& hidDevices;
    SyncMultiClient& syncClient;
    const CameraGainTable& cameraGainTable;
};

/** Returns a new device object for the class, built with the arguments of its
    registration; nullptr for a class that has no object. */
std::unique_ptr<CommsTargeteable> constructDeviceObject (uint32_t deviceClass, const DeviceFactoryContext& context);
