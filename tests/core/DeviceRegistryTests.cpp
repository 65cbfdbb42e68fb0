#include "core/DeviceClasses.h"
#include "core/DeviceFactory.h"
#include "core/SessionBindings.h"
#include "devices/CameraGainTable.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <set>

// Each class's object is made by one function and bound by another: a slot of the class
// must take the object its factory builds, for every class, or the slot's pages would
// mirror nothing.
TEST (DeviceFactory, EveryClassWithAnObjectBuildsOneItsSlotBinds)
{
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    hid.stopTimer();
    SyncMultiClient client;
    const auto gains = loadCameraGainTable();
    const DeviceFactoryContext context{hid, client, gains};

    // No object: a free slot, console drives, charging cases, transmitters seen through a
    // receiver, the switcher (built on discovery) and the hub.
    const std::set<uint32_t> withoutObject{DeviceClass::none, DeviceClass::consoleDrive, DeviceClass::nestra, DeviceClass::relayedTx1,
                                           DeviceClass::relayedTx2, DeviceClass::zantor, DeviceClass::xandelHub};

    for (uint32_t c = 0; c <= 31; ++c)
    {
        SCOPED_TRACE (c);
        auto object = constructDeviceObject (c, context);
        const bool expected = c <= DeviceClass::xandelHub && withoutObject.count (c) == 0;
        ASSERT_EQ (object != nullptr, expected);
        if (object == nullptr)
            continue;

        EXPECT_EQ (object->commsTarget.get(), -1) << "built detached";
        Session::DeviceSlot slot;
        slot.uid = {1, c};
        slot.device = std::move (object);
        BindingLinks links;
        EXPECT_TRUE (bindDeviceToSlot (slot, links));
        unbindSlot (slot, links);
    }
}
