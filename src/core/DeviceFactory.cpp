#include "core/DeviceFactory.h"

#include "core/DeviceClasses.h"
#include "devices/Rimbel.h"
#include "devices/console/Halvex.h"
#include "devices/console/Quelby.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/MarvenPlus.h"
#include "devices/usbmic/TalvoGo2.h"
#include "devices/usbmic/Wendro.h"

std::unique_ptr<CommsTargeteable> constructDeviceObject (uint32_t deviceClass, const DeviceFactoryContext& context)
{
    const auto& construction = deviceConstructionFor (deviceClass);

    if (construction.objectClass == nullptr)
        return nullptr;

    auto& hid = context.hidDevices;
    const bool processingActive = construction.processingActive.value_or (false);
    const int heartbeat = construction.heartbeatValue.value_or (-1);

    // The device classes register here as they are built.
    switch (deviceClass)
    {
    case DeviceClass::halvex:
    case DeviceClass::brisko:
        return std::make_unique<Halvex> (context.syncClient, hid);
    case DeviceClass::quelby:
        return std::make_unique<Quelby> (context.syncClient, hid);
    case DeviceClass::rimbel:
        return std::make_unique<Rimbel> (hid, processingActive, heartbeat);
    case DeviceClass::talvoGo2:
        return std::make_unique<TalvoGo2> (hid, processingActive, heartbeat);
    case DeviceClass::wendro3:
        return std::make_unique<Wendro3> (hid, processingActive, heartbeat);
    case DeviceClass::marvenPlus:
        return std::make_unique<MarvenPlus> (hid, processingActive, heartbeat, construction.levelWritable.value_or (false));
    case DeviceClass::wendro2:
        return std::make_unique<Wendro2> (hid, processingActive, heartbeat);
    case DeviceClass::wendro1:
        return std::make_unique<Wendro1> (hid, processingActive, heartbeat);
    case DeviceClass::belvixUsb:
        return std::make_unique<BelvixUsb> (hid, processingActive, heartbeat);
    case DeviceClass::arvolaFifthGen:
        return std::make_unique<ArvolaFifthGen> (hid, processingActive);
    default:
        return nullptr;
    }
}
