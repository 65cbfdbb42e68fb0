/*
 * Builds the console classes through the factory and checks that each object uses the client
 * handed over in the context and starts inactive, unsynced and without a target.
 */
#include "core/DeviceClasses.h"
#include "core/DeviceFactory.h"
#include "devices/CameraGainTable.h"
#include "devices/console/Halvex.h"
#include "devices/console/Quelby.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

TEST (DeviceFactory, BuildsTheConsolesIdleOnTheSessionsClient)
{
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    hid.stopTimer();
    SyncMultiClient client;
    const auto gains = loadCameraGainTable();
    // The consoles refer to this very client, as the address check below shows, so it has to
    // outlive them.
    const DeviceFactoryContext context{hid, client, gains};

    for (const auto deviceClass : {DeviceClass::halvex, DeviceClass::brisko, DeviceClass::quelby})
    {
        SCOPED_TRACE (deviceClass);
        auto object = constructDeviceObject (deviceClass, context);
        auto* console = dynamic_cast<SyncTreeDevice*> (object.get());
        ASSERT_NE (console, nullptr);
        // Comparing the two booleans tests both directions: the Quelby class must give a Quelby,
        // and the other two must not.
        EXPECT_EQ (deviceClass == DeviceClass::quelby, dynamic_cast<Quelby*> (console) != nullptr);
        EXPECT_EQ (&console->getClient(), &client);
        EXPECT_FALSE (console->active.get());
        EXPECT_FALSE (console->synced.get());
        EXPECT_EQ (console->commsTarget.get(), -1);
    }

    EXPECT_EQ (client.getNumConnections(), 0u) << "nothing is opened before the session names the device";
}
