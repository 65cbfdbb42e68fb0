#include "audio/CommsInputDevice.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

TEST (CommsInputDevice, EveryTargetChangeClosesTheInputAndClearsItsRange)
{
    emulators::VirtualHidBackend backend;
    HidDevices hid (backend);
    CommsInputDevice input (hid);
    EXPECT_EQ (input.commsTarget.get(), -1);
    EXPECT_EQ (input.stepDb.get(), 1.0f);

    input.available.set (true);
    input.minDb.set (-40.0f);
    input.maxDb.set (12.0f);
    input.commsTarget.set (1234);
    EXPECT_FALSE (input.available.get());
    EXPECT_EQ (input.minDb.get(), 0.0f);
    EXPECT_EQ (input.maxDb.get(), 0.0f);
    EXPECT_FALSE (input.isOpen()); // no capture endpoint is known for the device

    input.available.set (true);
    input.commsTarget.set (-1);
    EXPECT_FALSE (input.available.get());
    EXPECT_FALSE (input.isTimerRunning());
}
