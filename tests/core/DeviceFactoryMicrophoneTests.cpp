/*
 * Builds the microphone classes through the factory and checks the concrete type of each object
 * and that it starts without a target. Two more objects then show that a construction argument
 * chosen by class reaches the effects inside them.
 */
#include "core/DeviceClasses.h"
#include "core/DeviceFactory.h"
#include "devices/CameraGainTable.h"
#include "devices/Rimbel.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/MarvenPlus.h"
#include "devices/usbmic/TalvoGo2.h"
#include "devices/usbmic/Wendro.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "sync/SyncMultiClient.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <functional>

TEST (DeviceFactory, BuildsEveryMicrophoneClassDetached)
{
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    hid.stopTimer();
    SyncMultiClient client;
    const auto gains = loadCameraGainTable();
    const DeviceFactoryContext context{hid, client, gains};

    struct Case
    {
        uint32_t deviceClass;
        // A type cannot be stored as data, so each row carries its own cast. A dynamic cast also
        // accepts derived classes, so a row proves that the object is at least the named type.
        std::function<bool (CommsTargeteable*)> isExpectedClass;
    };
    const Case cases[] = {
        {DeviceClass::rimbel, [] (auto* o)
         { return dynamic_cast<Rimbel*> (o) != nullptr; }},
        {DeviceClass::talvoGo2, [] (auto* o)
         { return dynamic_cast<TalvoGo2*> (o) != nullptr; }},
        {DeviceClass::wendro3, [] (auto* o)
         { return dynamic_cast<Wendro3*> (o) != nullptr; }},
        {DeviceClass::marvenPlus, [] (auto* o)
         { return dynamic_cast<MarvenPlus*> (o) != nullptr; }},
        {DeviceClass::wendro2, [] (auto* o)
         { return dynamic_cast<Wendro2*> (o) != nullptr; }},
        {DeviceClass::wendro1, [] (auto* o)
         { return dynamic_cast<Wendro1*> (o) != nullptr; }},
        {DeviceClass::belvixUsb, [] (auto* o)
         { return dynamic_cast<BelvixUsb*> (o) != nullptr; }},
        {DeviceClass::arvolaFifthGen, [] (auto* o)
         { return dynamic_cast<ArvolaFifthGen*> (o) != nullptr; }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.deviceClass);
        auto object = constructDeviceObject (c.deviceClass, context);
        // This check is fatal because the target is read through the pointer two lines further
        // down.
        ASSERT_NE (object, nullptr);
        EXPECT_TRUE (c.isExpectedClass (object.get()));
        EXPECT_EQ (object->commsTarget.get(), -1);
    }

    // The construction arguments of the product table reach the objects.
    auto belvix = constructDeviceObject (DeviceClass::belvixUsb, context);
    // One class is expected with its processing on and the next with it off, so a fixed default in
    // the constructors could not satisfy both.
    EXPECT_TRUE (dynamic_cast<BelvixUsb*> (belvix.get())->fx.active.get());
    auto rimbel = constructDeviceObject (DeviceClass::rimbel, context);
    EXPECT_FALSE (dynamic_cast<Rimbel*> (rimbel.get())->fx1.active.get());
}
