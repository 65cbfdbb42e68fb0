#include "core/DeviceFactory.h"

#include "core/ApplicationFolders.h"
#include "core/DeviceClasses.h"
#include "devices/Dolvar.h"
#include "devices/GalvoRx.h"
#include "devices/GalvoTx.h"
#include "devices/LumeoRx.h"
#include "devices/LumeoTx.h"
#include "devices/OstrelRx.h"
#include "devices/OstrelTx.h"
#include "devices/Pellan2Rx.h"
#include "devices/Pellan2Tx.h"
#include "devices/VarnelRx.h"
#include "devices/VarnelTx.h"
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
    case DeviceClass::pellan2Rx:
        return std::make_unique<Pellan2Rx> (hid, context.cameraGainTable, WirelessGainPresets::Storage{getApplicationDataFolder()});
    case DeviceClass::pellan2Tx:
        return std::make_unique<Pellan2Tx> (hid);
    case DeviceClass::ostrelRx:
        return std::make_unique<OstrelRx> (hid);
    case DeviceClass::ostrelTx:
        return std::make_unique<OstrelTx> (hid);
    case DeviceClass::varnelRx:
    case DeviceClass::pellan3Rx:
        return std::make_unique<VarnelRx> (hid, context.cameraGainTable, construction.timecodeOptional.value_or (false),
                                           WirelessGainPresets::Storage{getApplicationDataFolder()});
    case DeviceClass::varnelTx:
    case DeviceClass::pellan3Tx:
        return std::make_unique<VarnelTx> (hid);
    case DeviceClass::dolvar:
        return std::make_unique<Dolvar> (hid);
    case DeviceClass::lumeoRx:
        return std::make_unique<LumeoRx> (hid);
    case DeviceClass::lumeoTx:
        return std::make_unique<LumeoTx> (hid);
    case DeviceClass::galvoRx:
        return std::make_unique<GalvoRx> (hid);
    case DeviceClass::galvoTx:
        return std::make_unique<GalvoTx> (hid);
    default:
        return nullptr;
    }
}
