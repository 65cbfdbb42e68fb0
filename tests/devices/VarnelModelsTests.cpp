/*
 * Runs receiver, transmitter and microphone objects against an emulated unit and compares their
 * properties with the unit's parameter bytes in both directions. A test stores bytes in the unit,
 * attaches the object so that its update reads them, then changes properties and checks the logged
 * writes. Bytes must be stored before the attach to be seen by that update, and clearing the log
 * afterwards leaves only the writes that the property changes caused. In the expected lists a
 * write is its parameter id, a second number (0 throughout here) and then payload bytes, so the
 * lists also fix the order of the writes.
 */
#include "WirelessModelTestSupport.h"

#include "devices/Dolvar.h"
#include "devices/VarnelRx.h"
#include "devices/VarnelTx.h"

#include <gtest/gtest.h>

using wireless_testing::ModelUnit;
using wireless_testing::sharedCameraTable;
using wireless_testing::writeHeads;
using Fault = emulators::WirelessUnitEmulator::Fault;
using Heads = std::vector<std::vector<int>>;

namespace
{
/** A Varnel receiver (or Pellan3 receiver with timecodeOptional) whose every parameter
    answers 0 unless set otherwise before attach(). */
struct VarnelReceiver : ModelUnit<VarnelRx>
{
    // The flag picks the product id (97 or 88) and is also passed on to the base, so the emulated
    // unit and the object's timecode handling are chosen together.
    explicit VarnelReceiver (bool timecodeOptional = false)
        : ModelUnit (timecodeOptional ? 97 : 88, 0x0300, sharedCameraTable(), timecodeOptional)
    {
        store ({0, 1, 3, 4, 5, 6, 7, 10, 19, 21, 24, 25, 32, 36, 37, 39});
        // Parameter 40 is a five-byte record: one byte with the rate and its flags, then the ticks
        // in four bytes, lowest first. It is set apart from the ids above because of its length.
        unit->setParameter (40, {0, 0, 0, 0, 0});
    }

    /** Attaches (running the full update) and forgets the traffic. */
    void attachAndClear()
    {
        // Results posted by the attach are delivered before the log is cleared, so traffic from
        // that delivery cannot turn up in a test's expected writes.
        attach();
        bench.deliver();
        unit->clearLog();
    }
};

// The ids stored here include 4, 10, 35 and 37, which the transmitter's own settings are read
// from. An update applies none of those settings if one of the four reads fails, so all four need
// an answer even in a test about one of them.
struct Transmitter : ModelUnit<VarnelTx>
{
    Transmitter()
        : ModelUnit (86)
    {
        store ({0, 1, 3, 4, 5, 6, 10, 12, 13, 19, 21, 32, 33, 35, 37});
    }
};
} // namespace

//==============================================================================
TEST (VarnelTransmitter, ButtonModeFromAndToParameters10And4)
{
    struct Case
    {
        uint8_t p10, p4;
        WirelessDevice::ButtonModeType mode;
    };
    // Parameter 10 is looked at first: 1 means marker whatever parameter 4 holds. With 10 at 0,
    // parameter 4 decides, and 0 is mute while 1 is none.
    for (const auto& c : {Case{1, 0, WirelessDevice::buttonMarker}, Case{1, 1, WirelessDevice::buttonMarker},
                          Case{0, 0, WirelessDevice::buttonMute}, Case{0, 1, WirelessDevice::buttonNone}})
    {
        Transmitter t;
        t.unit->setParameter (10, {c.p10});
        t.unit->setParameter (4, {c.p4});
        t.attach();
        EXPECT_EQ (t.device->buttonMode.get(), c.mode) << (int)c.p10 << "," << (int)c.p4;
    }

    Transmitter t;
    // With 10 at 0 and 4 at 1 the object attaches as buttonNone, so each of the three assignments
    // below is a real change of value.
    t.unit->setParameter (4, {1});
    t.attach();
    t.unit->clearLog();
    t.device->buttonMode = WirelessDevice::buttonMute;
    t.device->buttonMode = WirelessDevice::buttonNone;
    t.device->buttonMode = WirelessDevice::buttonMarker;
    // A mode goes out as a pair, 10 and then 4, even if one of the two bytes stays the same: mute
    // is 0 and 0, none is 0 and 1, marker is 1 and 1. Reading accepts marker with either value of
    // 4; writing sends 1.
    EXPECT_EQ (writeHeads (*t.unit, 3), (Heads{{10, 0, 0}, {4, 0, 0}, {10, 0, 0}, {4, 0, 1}, {10, 0, 1}, {4, 0, 1}}));
}

TEST (VarnelTransmitter, UpdateAppliesOwnSettingsOnlyWhenAllFourWereRead)
{
    Transmitter t;
    t.unit->setParameter (10, {1});
    t.unit->setParameter (37, {2});
    t.unit->setParameter (35, {1});
    // The last argument limits the fault to one request: the update inside attach() fails on 35,
    // and the update() called later succeeds.
    t.unit->setFault (35, Fault::notAccepted, 1);
    t.attach();
    // Parameters 10 and 37 already held marker and the second filter step, but with 35 unread
    // neither is applied, so the object does not show a mix of old and new settings.
    EXPECT_EQ (t.device->buttonMode.get(), WirelessDevice::buttonNone);
    EXPECT_EQ (t.device->highPassFilter.get(), highPassOff);

    t.device->update();
    EXPECT_EQ (t.device->buttonMode.get(), WirelessDevice::buttonMarker);
    EXPECT_EQ (t.device->highPassFilter.get(), highPass2);
    EXPECT_TRUE (t.device->timeoutEnabled.get());
    EXPECT_TRUE (t.unit->parameterWrites().empty()); // nothing read is echoed
}

TEST (VarnelTransmitter, NoRestartWhileDockedInItsChargingCase)
{
    Transmitter t;
    t.attachQuietly();
    t.unit->setParameter (32, {1, 0x78, 0x56, 0x34, 0x12});
    // The object learns that it is docked only by reading parameter 32, which was set after the
    // attach. If this refresh did not take, the checks on restartDevice would be about an undocked
    // unit, hence the ASSERTs.
    ASSERT_TRUE (t.device->refreshNestra (true));
    ASSERT_TRUE (t.device->nestraConnected.get());
    // A restart held back by the case still returns true, just like one that was carried out
    // below. The return value cannot tell the two apart, so the emulator's restart count is
    // checked.
    EXPECT_TRUE (t.device->restartDevice (1));
    EXPECT_EQ (t.unit->restarts(), 0);
    EXPECT_TRUE (t.unit->commands().empty());

    Transmitter undocked;
    undocked.attachQuietly();
    EXPECT_TRUE (undocked.device->restartDevice (1));
    EXPECT_EQ (undocked.unit->restarts(), 1);
}

TEST (DolvarMicrophone, OwnSettingsReadAndWritten)
{
    ModelUnit<Dolvar> d (99);
    d.store ({0, 1, 3, 5, 6, 12, 13, 19, 21, 33});
    d.unit->setParameter (10, {1});
    d.unit->setParameter (37, {1});
    d.unit->setParameter (35, {2}); // only 1 is on
    // On this model parameter 4 is the mute lock. On the transmitter the same id is half of the
    // button mode.
    d.unit->setParameter (4, {1});
    d.attach();
    EXPECT_EQ (d.device->buttonMode.get(), WirelessDevice::buttonMarker);
    EXPECT_EQ (d.device->highPassFilter.get(), highPass1);
    EXPECT_FALSE (d.device->timeoutEnabled.get());
    EXPECT_TRUE (d.device->lockMute.get());

    d.unit->clearLog();
    d.device->buttonMode = WirelessDevice::buttonMute; // no mute function: written as "not marker"
    d.device->lockMute = false;
    d.device->timeoutEnabled = true;
    d.device->highPassFilter = highPass2;
    // The button mode is a single write here, {10, 0, 0}. The {4, 0, 0} after it comes from
    // lockMute = false and is not the second half of a pair as on the transmitter.
    EXPECT_EQ (writeHeads (*d.unit, 3), (Heads{{10, 0, 0}, {4, 0, 0}, {35, 0, 1}, {37, 0, 2}}));
}

//==============================================================================
TEST (VarnelReceiver, ButtonModeFromAndToParameters10And19)
{
    struct Case
    {
        uint8_t p10, p19;
        WirelessDevice::ButtonModeType mode;
    };
    // On the receiver parameter 19 is looked at first: 1 means record even when 10 is 1 too. Only
    // with 19 at 0 does 10 decide between marker and none.
    for (const auto& c : {Case{0, 1, WirelessDevice::buttonRecord}, Case{1, 1, WirelessDevice::buttonRecord},
                          Case{1, 0, WirelessDevice::buttonMarker}, Case{0, 0, WirelessDevice::buttonNone}})
    {
        VarnelReceiver r;
        r.unit->setParameter (10, {c.p10});
        r.unit->setParameter (19, {c.p19});
        r.attach();
        EXPECT_EQ (r.device->buttonMode.get(), c.mode) << (int)c.p10 << "," << (int)c.p19;
    }

    VarnelReceiver r;
    r.attachAndClear();
    r.device->buttonMode = WirelessDevice::buttonRecord;
    r.device->muteButton = true;
    r.device->highPassFilter = highPass1;
    // Choosing record writes both bytes, the marker byte 10 cleared before 19 is set. The mute
    // button and the filter add one write each.
    EXPECT_EQ (writeHeads (*r.unit, 3), (Heads{{10, 0, 0}, {19, 0, 1}, {36, 0, 1}, {37, 0, 1}}));
}

TEST (VarnelReceiver, RoutingFollowsSafetyChannelAndOutputMode)
{
    VarnelReceiver r;
    // Output mode 1 is shared by two routings: with parameter 7 at 0 it is merged, with 7 at 1 it
    // is the safety channel.
    r.unit->setParameter (6, {1});
    r.attachAndClear();
    EXPECT_EQ (r.device->routing.get(), VarnelRx::routingMerged);

    // The poll reports the safety channel on: routing shows it, and nothing is written.
    r.unit->setParameter (7, {1});
    // The tick is run by hand and only posts what it read. The routing changes in deliver(), so a
    // check between the two calls would see the old value.
    r.device->hiResTimerCallback();
    r.bench.deliver();
    EXPECT_EQ (r.device->routing.get(), VarnelRx::routingSafetyChannel);
    EXPECT_TRUE (r.unit->parameterWrites().empty());
}

TEST (VarnelReceiver, ChoosingATimecodeRoutingAddsItsOutput)
{
    VarnelReceiver r;
    // In parameter 39 bit 0x80 switches timecode on and the low bits select outputs, so 0x81 is on
    // with one output.
    r.unit->setParameter (39, {0x81});
    r.attachAndClear();
    ASSERT_EQ (r.device->timecodeOutputs.get(), 0x81);

    r.device->routing = (VarnelRx::RoutingType)4;
    EXPECT_EQ (r.device->timecodeOutputs.get(), 0x83);
    EXPECT_EQ (r.device->safetyChannel.get(), 0);
    EXPECT_EQ (r.device->outputMode.get(), 4);
    // Routing 4 adds output bit 0x02 to what was there: 0x81 | 0x02 = 0x83. The outputs go out
    // before the mode, and the mode is followed by a 0 to parameter 20. Parameter 7 is not
    // written, since the safety channel was already off.
    EXPECT_EQ (writeHeads (*r.unit, 3), (Heads{{39, 0, 0x83}, {6, 0, 4}, {20, 0, 0}}));
    EXPECT_EQ (r.device->routing.get(), 4);
}

TEST (VarnelReceiver, ChoosingTheSafetyChannelLeavesTheTimecodeOutputsAlone)
{
    VarnelReceiver r;
    r.unit->setParameter (39, {0x81});
    r.attachAndClear();

    r.device->routing = VarnelRx::routingSafetyChannel;
    EXPECT_EQ (r.device->safetyChannel.get(), 1);
    EXPECT_EQ (r.device->outputMode.get(), 1);
    EXPECT_EQ (r.device->timecodeOutputs.get(), 0x81);
    // The flag in 7 is written before mode 1 in 6. In the opposite order the unit would for a
    // moment hold mode 1 without the flag, which reads as merged.
    EXPECT_EQ (writeHeads (*r.unit, 3), (Heads{{7, 0, 1}, {6, 0, 1}, {20, 0, 0}}));
}

TEST (VarnelReceiver, ARoutingOutOfRangeChangesNothing)
{
    VarnelReceiver r;
    r.attachAndClear();
    // The cast lets a number through that is no routing. It has to be dropped before it is split
    // up, or part of it could reach the outputs, the mode or the safety channel, which are checked
    // one by one.
    r.device->routing = (VarnelRx::RoutingType)11;
    EXPECT_TRUE (r.unit->parameterWrites().empty());
    EXPECT_EQ (r.device->timecodeOutputs.get(), 0);
    EXPECT_EQ (r.device->outputMode.get(), 0);
    EXPECT_EQ (r.device->safetyChannel.get(), 0);
}

TEST (VarnelReceiver, SwitchingTimecodeOffFallsBackToMerged)
{
    VarnelReceiver r;
    r.unit->setParameter (6, {5});
    r.unit->setParameter (39, {0x84});
    r.attachAndClear();
    ASSERT_EQ (r.device->routing.get(), 5);
    ASSERT_TRUE (r.device->timecodeEnabled.get());

    // The whole of parameter 39 is cleared, not just the enable bit: 0x84 becomes 0, not 0x04.
    // Routing 5 depends on a timecode output, so the mode moves from 5 to 1 as well.
    r.device->timecodeEnabled = false;
    EXPECT_EQ (r.device->timecodeOutputs.get(), 0);
    EXPECT_EQ (r.device->routing.get(), VarnelRx::routingMerged);
    EXPECT_EQ (writeHeads (*r.unit, 3), (Heads{{39, 0, 0}, {6, 0, 1}, {20, 0, 0}}));
}

TEST (VarnelReceiver, SwitchingTimecodeOnWritesTheRecordAndTheEnableBit)
{
    VarnelReceiver r;
    r.unit->setParameter (40, {0x02, 0x10, 0, 0, 0});
    r.attachAndClear();
    ASSERT_EQ (r.device->frameRate.get(), VarnelRx::fps25);
    ASSERT_EQ (r.device->timecodeTicks.get(), 0x10u);

    r.device->timecodeEnabled = true;
    // Seven numbers are the id, the second number and the five record bytes; the one-byte write of
    // 39 is filled up with zeros. The record goes first, so the unit has its rate and ticks before
    // the enable bit arrives.
    EXPECT_EQ (writeHeads (*r.unit, 7), (Heads{{40, 0, 0x02, 0x10, 0, 0, 0}, {39, 0, 0x80, 0, 0, 0, 0}}));
    EXPECT_EQ (r.device->timecodeOutputs.get(), 0x80);
}

TEST (VarnelReceiver, TimecodeRecordBytes)
{
    // The last four bytes are the ticks, lowest first: 0x00017700 = 96000.
    const std::array<uint8_t, 5> dropFrame{0x8C, 0x00, 0x77, 0x01, 0x00};
    EXPECT_EQ (encodeTimecodeRecord (VarnelRx::fps2997Drop, true, 96000), dropFrame);
    // Rate 6 cannot be encoded, and the encoder answers with an empty optional instead of a
    // record.
    EXPECT_FALSE (encodeTimecodeRecord (6, false, 0).has_value());

    VarnelReceiver r;
    r.attachAndClear();
    r.device->frameRate = VarnelRx::fps2997Drop;
    r.device->timecodeRealTime = true;
    r.device->timecodeTicks = 96000;
    auto writes = writeHeads (*r.unit, 7);
    // Three assignments make three writes. The record is sent whole, so only the last one holds
    // the rate, the flag and the ticks together.
    ASSERT_EQ (writes.size(), 3u);
    EXPECT_EQ (writes.back(), (std::vector<int>{40, 0, 0x8C, 0x00, 0x77, 0x01, 0x00}));

    r.unit->clearLog();
    r.device->frameRate = VarnelRx::fps25;
    // Drops the write caused by the rate change, leaving the reset's own record: rate byte 0x02
    // for fps25 and the 96000 ticks back at 0.
    r.unit->clearLog();
    r.device->timecodeReset();
    EXPECT_EQ (writeHeads (*r.unit, 7), (Heads{{40, 0, 0x02, 0, 0, 0, 0}}));
}

TEST (VarnelReceiver, Pellan3WithoutTimecodeStillGetsItsOtherSettings)
{
    for (const bool optional : {true, false})
    {
        VarnelReceiver r (optional);
        r.unit->setParameter (10, {1});
        r.unit->setParameter (36, {1});
        r.unit->setParameter (37, {2});
        r.unit->setFault (39, Fault::notAccepted);
        r.unit->setFault (40, Fault::notAccepted);
        r.attach();
        const auto& d = *r.device;
        // The same two refused reads have opposite results. With timecode optional, the button,
        // mute and filter values are applied without it; otherwise the failure discards them too
        // and the defaults stay.
        if (optional)
        {
            EXPECT_EQ (d.buttonMode.get(), WirelessDevice::buttonMarker);
            EXPECT_TRUE (d.muteButton.get());
            EXPECT_EQ (d.highPassFilter.get(), highPass2);
        }
        else
        {
            EXPECT_EQ (d.buttonMode.get(), WirelessDevice::buttonNone);
            EXPECT_FALSE (d.muteButton.get());
            EXPECT_EQ (d.highPassFilter.get(), highPassOff);
        }
        EXPECT_FALSE (d.timecodeEnabled.get());
        EXPECT_EQ (d.timecodeOutputs.get(), 0);
    }
}

TEST (VarnelReceiver, UpdateReadsTheTimecodeRecordWithoutEchoingIt)
{
    VarnelReceiver r;
    r.unit->setParameter (40, {0x8C, 0x00, 0x77, 0x01, 0x00});
    r.unit->setParameter (39, {0x81});
    r.attach();
    const auto& d = *r.device;
    EXPECT_EQ (d.frameRate.get(), VarnelRx::fps2997Drop);
    EXPECT_TRUE (d.timecodeRealTime.get());
    EXPECT_EQ (d.timecodeTicks.get(), 96000u);
    EXPECT_TRUE (d.timecodeEnabled.get());
    EXPECT_EQ (d.timecodeOutputs.get(), 0x81);
    // The update assigns the same properties whose changes write parameters 39 and 40 in the tests
    // above, so an empty list shows that values coming from the unit do not set off those writes.
    EXPECT_TRUE (r.unit->parameterWrites().empty());
}
