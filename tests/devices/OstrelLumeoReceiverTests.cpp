/*
 * Runs two receiver models against an emulated unit and checks both directions: values held by the
 * unit must show up on the device object, and changes made on the device must go out as parameter
 * writes, or must not where the receiver keeps them to itself. A test seeds the unit, attaches,
 * usually calls bench.deliver(), and then compares the device's properties with the unit's log of
 * requests, writes and commands. Exact lists of traffic need a log without the traffic of
 * attaching, so clearLog() or attachQuietly() comes first.
 */
#include "WirelessModelTestSupport.h"

#include "devices/LumeoRx.h"
#include "devices/OstrelRx.h"

#include <gtest/gtest.h>

#include <algorithm>

using wireless_testing::ModelUnit;
using wireless_testing::writeHeads;
using Fault = emulators::WirelessUnitEmulator::Fault;
using Heads = std::vector<std::vector<int>>;

namespace
{
// Emulated unit 70 with its start state: parameters 24 and 25 hold the pairing state of the two
// transmitter positions, 18 the built-in microphone. They are set before attach(), so the first
// full update already finds them.
struct Ostrel : ModelUnit<OstrelRx>
{
    Ostrel (uint8_t position1, uint8_t position2, uint8_t builtInMic)
        : ModelUnit (70)
    {
        store ({0, 1, 3, 5, 6, 17, 21});
        unit->setParameter (24, {position1});
        unit->setParameter (25, {position2});
        unit->setParameter (18, {builtInMic});
    }
};

// Emulated unit 106. Parameter 62 starts at 10, the byte that reads as coarse gain 0, so tests
// that write a gain begin from a known value.
struct Lumeo : ModelUnit<LumeoRx>
{
    Lumeo()
        : ModelUnit (106)
    {
        store ({20, 61});
        unit->setParameter (62, {10});
    }
};
} // namespace

//==============================================================================
TEST (OstrelReceiver, OneTransmitterAndTheBuiltInMicrophoneAreTwoSources)
{
    Ostrel r (WirelessDevice::paired, WirelessDevice::notPaired, 1);
    r.attach();
    r.bench.deliver();
    EXPECT_TRUE (r.device->twoSources.get());
    EXPECT_EQ (r.device->builtInMic.get(), 1);
    r.unit->clearLog();

    r.device->builtInMic = 0;
    EXPECT_FALSE (r.device->twoSources.get());
    EXPECT_EQ (r.device->outputMode.get(), 1);
    // Each head is parameter, 0, first value. One change sends three writes in this order: the
    // microphone itself (18 to 0), then the output mode that follows from having one source left
    // (6 to 1), then 20 to 0.
    EXPECT_EQ (writeHeads (*r.unit, 3), (Heads{{18, 0, 0}, {6, 0, 1}, {20, 0, 0}}));
}

TEST (OstrelReceiver, WithoutTransmittersThereAreNeverTwoSources)
{
    // The microphone adds one source to the paired transmitters. With none paired the count is 0
    // or 1, so the output is merged (mode 1) either way.
    for (const uint8_t mic : {uint8_t (0), uint8_t (1)})
    {
        Ostrel r (WirelessDevice::notPaired, WirelessDevice::notPaired, mic);
        r.attach();
        r.bench.deliver();
        EXPECT_FALSE (r.device->twoSources.get()) << (int)mic;
        EXPECT_EQ (r.device->outputMode.get(), 1) << (int)mic;
    }
}

// Merged output forced while the unit's own values are applied (its full update, or a poll
// that finds a transmitter gone) is shown but not sent: the unit stays split, and the next
// poll shows its mode again.
TEST (OstrelReceiver, MergedOutputForcedByTheUnitsValuesIsNotSent)
{
    struct Case
    {
        const char* what;
        uint8_t position2;
        bool lostByPoll;
    };
    const Case cases[] = {
        {"no transmitter at the full update", WirelessDevice::notPaired, false},
        {"a poll loses a transmitter", WirelessDevice::paired, true},
    };
    for (const auto& c : cases)
    {
        Ostrel r (WirelessDevice::paired, c.position2, 0);
        // Counts writes to 6 and 20, the two parameters an output mode change sends. The log is
        // not cleared in this test, so the count includes the full update.
        const auto outputModeWrites = [&r]
        {
            const auto writes = r.unit->parameterWrites();
            return std::count_if (writes.begin(), writes.end(), [] (const auto& w)
                                  { return w.id() == 6 || w.id() == 20; });
        };
        r.attach();
        r.bench.deliver();
        if (c.lostByPoll)
        {
            // The microphone is off, so both sources are transmitters here and losing one leaves a
            // single source.
            ASSERT_TRUE (r.device->twoSources.get()) << c.what;
            r.unit->setParameter (25, {WirelessDevice::notPaired});
            ASSERT_TRUE (r.device->refreshFromDevice (false)) << c.what;
            r.bench.deliver();
        }
        EXPECT_FALSE (r.device->twoSources.get()) << c.what;
        EXPECT_EQ (r.device->outputMode.get(), 1) << c.what;
        EXPECT_EQ (outputModeWrites(), 0) << c.what;
        // Device and unit differ at this point: the device shows 1 while the unit still holds 0.
        EXPECT_EQ (r.unit->parameter (6).at (0), 0) << c.what;

        // The forced value lasts only until this poll. The sources have not changed since, so the
        // 0 read from the unit stands.
        ASSERT_TRUE (r.device->refreshFromDevice (false)) << c.what;
        r.bench.deliver();
        EXPECT_EQ (r.device->outputMode.get(), 0) << c.what;
        EXPECT_EQ (outputModeWrites(), 0) << c.what;
    }
}

TEST (OstrelReceiver, WithoutATargetTwoSourcesStaysTrueAndNothingIsRecomputed)
{
    Ostrel r (WirelessDevice::paired, WirelessDevice::notPaired, 1);
    r.attach();
    r.bench.deliver();
    r.device->commsTarget = -1;
    EXPECT_TRUE (r.device->twoSources.get());

    // With a target, switching the microphone off would by itself end the two sources and set
    // output mode 1, as in the first test. Here even losing the last transmitter as well changes
    // neither.
    r.device->builtInMic = 0;
    r.device->pairingState1 = WirelessDevice::notPaired;
    EXPECT_TRUE (r.device->twoSources.get());
    EXPECT_EQ (r.device->outputMode.get(), 0);
}

//==============================================================================
TEST (LumeoReceiver, LedSettingsShareParameter61)
{
    Lumeo r;
    r.attachQuietly();
    r.device->ledsBrightness = WirelessDevice::ledsMid;
    r.relayed (1).ledsBrightness = WirelessDevice::ledsMid;
    r.relayed (1).ledsBrightness = WirelessDevice::ledsBright;
    // The third number selects whose LEDs are meant, 0 for the receiver and 2 for relayed (1). The
    // fourth is the level, 1 for mid and 0 for bright.
    EXPECT_EQ (writeHeads (*r.unit, 4), (Heads{{61, 0, 0, 1}, {61, 0, 2, 1}, {61, 0, 2, 0}}));

    // A value read back is not coded like a written one: 3 reads as mid, while the write for mid
    // carried 1.
    r.unit->setParameter (61, {3});
    r.device->refreshLedsBrightness();
    EXPECT_EQ (r.device->ledsBrightness.get(), WirelessDevice::ledsMid);
    r.unit->setParameter (61, {0});
    r.device->refreshLedsBrightness();
    EXPECT_EQ (r.device->ledsBrightness.get(), WirelessDevice::ledsBright);
}

TEST (LumeoReceiver, CoarseGainOfParameter62)
{
    struct Case
    {
        uint8_t byte;
        int expected;
    };
    for (const auto& c : {Case{10, 0}, Case{14, 1}, Case{16, 2}, Case{12, 1}})
    {
        Lumeo r;
        // Attaching reads 14, which is gain 1, so cases 10 and 16 pass only if update() takes over
        // the new byte. Byte 12, between those for 0 and 1, reads as 1.
        r.unit->setParameter (62, {14});
        r.attach();
        r.unit->setParameter (62, {c.byte});
        r.device->update();
        EXPECT_EQ ((int)r.device->lumeoCoarseGain.get(), c.expected) << (int)c.byte;
    }

    Lumeo r;
    r.attachQuietly();
    r.device->lumeoCoarseGain = WirelessDevice::CoarseGain (2);
    r.device->lumeoCoarseGain = WirelessDevice::CoarseGain (5);
    // Gain 2 goes out as 16, the byte that also reads back as 2. The value 5 matches none of the
    // gains above and goes out as 0.
    EXPECT_EQ (writeHeads (*r.unit, 3), (Heads{{62, 0, 16}, {62, 0, 0}}));
}

TEST (LumeoReceiver, PollFollowsRoutingAndTransmittersAndWritesNoGain)
{
    Lumeo r;
    r.attachQuietly();
    r.unit->setParameter (20, {1});
    // This reply makes both positions paired, and its last byte, 50, becomes the battery level of
    // relayed (0).
    r.unit->setCommandReply (0x55, {0x55, 0x41, 0x10, 0x01, 0, 0, 0, 0, 0, 50});
    ASSERT_TRUE (r.device->refreshFromDevice (false));
    r.bench.deliver();
    EXPECT_EQ (r.device->routing.get(), VarnelRx::routingMerged);
    EXPECT_EQ (r.device->pairingState1.get(), WirelessDevice::paired);
    EXPECT_EQ (r.device->pairingState2.get(), WirelessDevice::paired);
    EXPECT_EQ (r.relayed (0).batteryLevel.get(), 50);

    // Changing the output gain reaches nothing: the receiver keeps it itself.
    r.unit->clearLog();
    r.device->outputGainMode = WirelessDevice::outputGainManual;
    r.device->fineGain = WirelessDevice::OutputFineGain (3);
    EXPECT_TRUE (r.unit->parameterWrites().empty());

    // A missing answer to 0x55 does not fail the poll: it still returns true, and both positions
    // become notPaired.
    r.unit->silenceCommand (0x55);
    ASSERT_TRUE (r.device->refreshFromDevice (false));
    r.bench.deliver();
    EXPECT_EQ (r.device->pairingState1.get(), WirelessDevice::notPaired);
    EXPECT_EQ (r.device->pairingState2.get(), WirelessDevice::notPaired);
    // The log was last cleared before the gain changes, so this covers them and the second poll
    // together.
    EXPECT_TRUE (r.unit->parameterWrites().empty());
    for (const auto& c : r.unit->commands())
        EXPECT_EQ (c[0], 0x55) << "no pairing command";
}

TEST (LumeoReceiver, AFailedRoutingReadFailsThePollBeforeAnythingElse)
{
    Lumeo r;
    r.attachQuietly();
    // Parameter 20 is the first thing a poll reads. When that fails the poll stops, which leaves a
    // single request in the log and no 0x55 command.
    r.unit->setFault (20, Fault::notAccepted);
    EXPECT_FALSE (r.device->refreshFromDevice (false));
    EXPECT_EQ (r.unit->parameterRequests().size(), 1u);
    EXPECT_TRUE (r.unit->commands().empty());
}
