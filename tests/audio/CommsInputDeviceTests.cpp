/*
 * Drives an input gain control against virtual HID and capture backends, with no real hardware. A
 * target id leads to a HID device, the device to its sibling USB interface, and that to a capture
 * endpoint whose level, range and step the input mirrors. Polling is stepped by calling the timer
 * callback directly, so each test decides when a retry or a refresh happens. The virtual endpoint
 * counts its live controls and records its writes, which lets the tests check releases and echoes
 * as well as values.
 */
#include "audio/CommsInputDevice.h"
#include "emulators/audio/VirtualCaptureBackend.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

namespace
{
/** A registry with one device whose USB device has a capture endpoint, and an input that
    opens it through the virtual backend. */
struct CommsInputFixture : ::testing::Test
{
    static constexpr uint16_t productId = 53;

    emulators::VirtualHidBackend hidBackend;
    emulators::VirtualCaptureBackend captureBackend;
    std::unique_ptr<HidDevices> hid;
    // Shared ownership keeps the endpoint readable after it is unplugged, so a test can still
    // check its counters and writes.
    std::shared_ptr<emulators::VirtualCaptureEndpoint> endpoint;
    int deviceId = -1;

    void SetUp() override
    {
        deviceId = plugDevice ("A");
        // Plugged under the same interface name that plugDevice gives the HID unit; this match is
        // what ties the endpoint to the device.
        endpoint = captureBackend.plug (siblingOf ("A"));
        endpoint->levels = {6.0f, 6.0f, 6.0f};
    }

    static juce::String siblingOf (const juce::String& serial) { return "usb-" + serial + ":1.1"; }

    /** Plugs a HID device and registers it; returns its id. */
    int plugDevice (const juce::String& serial)
    {
        emulators::VirtualHidDeviceDescription unit;
        unit.path = "hid-" + serial;
        unit.productId = productId;
        unit.serialNumber = serial;
        unit.siblingInterface = siblingOf (serial);
        hidBackend.plug (unit);
        // The registry is made on the first plug and kept, so a later call adds to it or rescans
        // it.
        if (hid == nullptr)
            hid = std::make_unique<HidDevices> (hidBackend);
        // With the registry's own timer stopped, devices change only at the explicit scan.
        hid->stopTimer();
        hid->scan();
        return HidDevices::makeDeviceId (makerUsbVendorId, productId, serial);
    }

    // The step is a parameter because it depends on how the input closed: it is 0 when a target is
    // set but not open, and keeps its last value when the target is cleared.
    void expectClosed (const CommsInputDevice& input, float step)
    {
        EXPECT_FALSE (input.isOpen());
        EXPECT_FALSE (input.available.get());
        EXPECT_EQ (input.minDb.get(), 0.0f);
        EXPECT_EQ (input.maxDb.get(), 0.0f);
        EXPECT_EQ (input.stepDb.get(), step);
    }
};
} // namespace

//==============================================================================
// Opening and closing

TEST_F (CommsInputFixture, ATargetWithACaptureEndpointOpensAtOnceWithItsRangeAndLevel)
{
    CommsInputDevice input (*hid, captureBackend);
    EXPECT_FALSE (input.isOpen());
    EXPECT_FALSE (input.isTimerRunning());

    // Setting the target opens the input within the call; no tick is needed.
    input.commsTarget.set (deviceId);
    EXPECT_TRUE (input.isOpen());
    EXPECT_TRUE (input.available.get());
    EXPECT_EQ (input.minDb.get(), -12.0f);
    EXPECT_EQ (input.maxDb.get(), 30.0f);
    EXPECT_EQ (input.stepDb.get(), 0.5f);
    EXPECT_EQ (input.levelDb.get(), 6.0f);
    EXPECT_TRUE (input.isTimerRunning());
    EXPECT_EQ (input.getTimerInterval(), CommsInputDevice::pollIntervalMs);
    EXPECT_TRUE (endpoint->writes.empty()); // the level read is the endpoint's own: nothing written
}

TEST_F (CommsInputFixture, EveryTargetChangeClosesTheInputAndClearsItsRange)
{
    CommsInputDevice input (*hid, captureBackend);
    input.commsTarget.set (deviceId);
    ASSERT_TRUE (input.available.get());
    EXPECT_EQ (endpoint->liveControls, 1);

    input.commsTarget.set (1234); // no device has this id
    expectClosed (input, 0.0f);
    EXPECT_EQ (endpoint->liveControls, 0);
    // An unknown id still counts as a target, so polling goes on in case the device turns up.
    EXPECT_TRUE (input.isTimerRunning());

    input.commsTarget.set (deviceId);
    EXPECT_TRUE (input.isOpen());
    // -1 means no target: the control is released and, unlike with the unknown id, the timer stops
    // too.
    input.commsTarget.set (-1);
    expectClosed (input, 0.5f); // the step is left as it was
    EXPECT_EQ (endpoint->liveControls, 0);
    EXPECT_FALSE (input.isTimerRunning());
}

TEST_F (CommsInputFixture, AnInputThatCannotOpenKeepsTryingAndOpensOnceTheEndpointCan)
{
    struct Case
    {
        const char* name;
        std::function<void (CommsInputFixture&)> block;
        std::function<void (CommsInputFixture&)> unblock;
        int controlsWhileBlocked; // how many controls the retries opened meanwhile
    };
    const std::vector<Case> cases{
        {"no endpoint yet", [] (CommsInputFixture& f)
         { f.captureBackend.unplug (siblingOf ("A")); },
         [] (CommsInputFixture& f)
         { f.endpoint = f.captureBackend.plug (siblingOf ("A")); },
         0},
        {"mixer still opening", [] (CommsInputFixture& f)
         { f.endpoint->opening = true; },
         [] (CommsInputFixture& f)
         { f.endpoint->opening = false; },
         1},
        {"no hardware volume", [] (CommsInputFixture& f)
         { f.endpoint->hardwareVolume = false; },
         [] (CommsInputFixture& f)
         { f.endpoint->hardwareVolume = true; },
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // GoogleTest has already run this once; running it again for each case gives the endpoint
        // its default levels back before the next block is applied.
        SetUp();
        // Reset here, so that the count covers this case alone.
        captureBackend.controlsOpened = 0;
        c.block (*this);

        CommsInputDevice input (*hid, captureBackend);
        // Setting the target makes the first attempt and the two ticks make two more. An expected
        // count of 1 therefore means that a control which is not yet usable is kept and asked
        // again, not opened anew on each attempt.
        input.commsTarget.set (deviceId);
        input.timerCallback();
        input.timerCallback();
        expectClosed (input, 0.0f);
        EXPECT_TRUE (input.isTimerRunning());
        EXPECT_EQ (captureBackend.controlsOpened, c.controlsWhileBlocked);

        c.unblock (*this);
        // A single tick after the obstacle is gone has to be enough, with the target left
        // untouched.
        input.timerCallback();
        EXPECT_TRUE (input.isOpen());
        EXPECT_TRUE (input.available.get());
        EXPECT_EQ (input.maxDb.get(), 30.0f);
    }
}

//==============================================================================
// The level, both ways

TEST_F (CommsInputFixture, ALevelSetWhileOpenReachesTheEndpointAtOnceAndItsRoundingComesBack)
{
    CommsInputDevice input (*hid, captureBackend);
    input.commsTarget.set (deviceId);

    input.levelDb.set (3.3f);
    ASSERT_EQ (endpoint->writes.size(), 1u);
    // The pair is the channel and the level as requested. The endpoint records 3.3 but holds 3.5,
    // the nearest multiple of its 0.5 step.
    EXPECT_EQ (endpoint->writes[0], std::make_pair (0, 3.3f));
    EXPECT_EQ (endpoint->levels[0], 3.5f);

    input.timerCallback();
    EXPECT_EQ (input.levelDb.get(), 3.5f);   // the endpoint's step wins
    EXPECT_EQ (endpoint->writes.size(), 1u); // its write-back is the level the endpoint has
    // A second tick with nothing changed must not write either, or the input and the endpoint
    // would keep answering each other.
    input.timerCallback();
    EXPECT_EQ (endpoint->writes.size(), 1u);
}

TEST_F (CommsInputFixture, AChangeMadeElsewhereIsFollowedOnTheNextTick)
{
    CommsInputDevice input (*hid, captureBackend);
    input.commsTarget.set (deviceId);

    endpoint->levels.fill (-4.0f);
    // The input learns of outside changes by polling, so the old level stands until the tick.
    EXPECT_EQ (input.levelDb.get(), 6.0f);
    input.timerCallback();
    EXPECT_EQ (input.levelDb.get(), -4.0f);
}

TEST_F (CommsInputFixture, EachInputOfATwoChannelDeviceFollowsItsOwnChannel)
{
    // A different level in each slot shows which one an input reads: channel 1 takes the second
    // entry and channel 2 the third.
    endpoint->levels = {0.0f, 1.0f, 2.0f};
    CommsInputDevice first (*hid, captureBackend), second (*hid, captureBackend);
    first.channel.set (1);
    second.channel.set (2);
    first.commsTarget.set (deviceId);
    second.commsTarget.set (deviceId);
    EXPECT_EQ (first.levelDb.get(), 1.0f);
    EXPECT_EQ (second.levelDb.get(), 2.0f);

    second.levelDb.set (10.0f);
    EXPECT_EQ (endpoint->levels[1], 1.0f);
    EXPECT_EQ (endpoint->levels[2], 10.0f);
    // The tick makes the first input read again; it must still see 1.0 and not the 10.0 just
    // written to the other channel.
    first.timerCallback();
    EXPECT_EQ (first.levelDb.get(), 1.0f);
}

TEST_F (CommsInputFixture, ALevelSetWhileClosedIsKeptButWrittenNowhere)
{
    CommsInputDevice input (*hid, captureBackend);
    input.levelDb.set (2.0f); // no target
    // Without a hardware volume the endpoint is found but the input stays closed, which is the
    // second way for a level to have nowhere to go.
    endpoint->hardwareVolume = false;
    input.commsTarget.set (deviceId);
    input.levelDb.set (4.0f); // target, but not open
    EXPECT_TRUE (endpoint->writes.empty());
    EXPECT_EQ (input.levelDb.get(), 4.0f);
}

//==============================================================================
// The device going away

TEST_F (CommsInputFixture, AnEndpointThatGoesAwayClosesTheInputAndLeavesTheLevel)
{
    CommsInputDevice input (*hid, captureBackend);
    input.commsTarget.set (deviceId);
    ASSERT_TRUE (input.isOpen());

    // The input is not told of the unplugging; it finds out on the next tick.
    captureBackend.unplug (siblingOf ("A"));
    input.timerCallback();
    expectClosed (input, 0.0f);
    EXPECT_EQ (input.levelDb.get(), 6.0f);
    EXPECT_EQ (endpoint->liveControls, 0);
    // The test still holds the old endpoint, so a write that slipped through to it would show up
    // here.
    input.levelDb.set (1.0f);
    EXPECT_TRUE (endpoint->writes.empty());

    // The same device back with its endpoint (a sound driver reloaded): opened again.
    endpoint = captureBackend.plug (siblingOf ("A"));
    input.timerCallback();
    EXPECT_TRUE (input.isOpen());
}

TEST_F (CommsInputFixture, AnotherBackendReopensTheTargetThroughIt)
{
    // Declared before the input and so destroyed after it, because the input ends the test with a
    // control opened through this backend.
    emulators::VirtualCaptureBackend other;
    auto otherEndpoint = other.plug (siblingOf ("A"));
    otherEndpoint->range = {-20.0f, 10.0f, 1.0f};

    CommsInputDevice input (*hid, captureBackend);
    input.commsTarget.set (deviceId);
    // Changing the backend is enough to release the old control and open the new one, with no tick
    // and no new target.
    input.setBackend (other);
    EXPECT_EQ (endpoint->liveControls, 0);
    EXPECT_EQ (otherEndpoint->liveControls, 1);
    EXPECT_EQ (input.minDb.get(), -20.0f);
}
