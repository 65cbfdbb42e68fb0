#include "WirelessTestSupport.h"

#include "devices/wireless/WirelessSingleValueSettings.h"

#include <gtest/gtest.h>

using wireless_testing::AttachedUnitOf;
using wireless_testing::readHeads;
using wireless_testing::writeHeads;
using Fault = emulators::WirelessUnitEmulator::Fault;
using Heads = std::vector<std::vector<int>>;

namespace
{
struct Unit : AttachedUnitOf<WirelessDevice>
{
    Unit()
        : AttachedUnitOf (86)
    {
        attachQuietly();
    }
    bool* applying() { return &device->applyingDeviceValues; }
    WirelessDevice* d() { return device.get(); }
};
} // namespace

TEST (WirelessAddressing, WritesAndReadsSwapWhenAsked)
{
    struct Row
    {
        uint8_t p, i;
        bool swapped;
        uint8_t value;
        std::vector<int> write, read;
    };
    const Row rows[] = {
        {14, 0, false, 5, {14, 0, 5}, {14, 1, 0}},
        {26, 14, true, 254, {14, 26, 254}, {14, 1, 26}},
        {23, 14, true, 1, {14, 23, 1}, {14, 1, 23}},
        {8, 13, true, 3, {13, 8, 3}, {13, 1, 8}},
        {81, 2, false, 1, {81, 2, 1}, {81, 1, 2}},
    };
    for (const auto& row : rows)
    {
        Unit u;
        EXPECT_TRUE (writeAddressedParameter (*u.device, row.p, row.i, row.value, row.swapped));
        if (row.swapped)
            u.unit->setParameter (row.i, {9}, row.p);
        else
            u.unit->setParameter (row.p, {9}, row.i);
        uint8_t v = 0;
        EXPECT_TRUE (readAddressedParameter (*u.device, {row.p, row.i, row.swapped}, v));
        EXPECT_EQ (writeHeads (*u.unit, 3), Heads{row.write});
        EXPECT_EQ (readHeads (*u.unit), Heads{row.read});
    }
}

TEST (WirelessSettings, WriteFormOfEveryComponent)
{
    struct Row
    {
        const char* what;
        std::function<void (Unit&)> change;
        std::vector<int> expected;
    };
    const Row rows[] = {
        {"backlight", [] (Unit& u)
         { WirelessBackLight c (u.d(), u.applying()); c.backlight = 3; },
         {4, 0, 3}},
        {"safety channel", [] (Unit& u)
         { WirelessSafetyChannel c (u.d(), u.applying()); c.safetyChannel = 2; },
         {7, 0, 2}},
        {"lav gain", [] (Unit& u)
         { WirelessLavGain c (u.d(), u.applying(), 14, 0, false); c.lavGain = 9; },
         {14, 0, 9}},
        {"lav gain forwarded", [] (Unit& u)
         { WirelessLavGain c (u.d(), u.applying(), 8, 13, true); c.lavGain = 9; },
         {13, 8, 9}},
        {"LEDs", [] (Unit& u)
         { WirelessLEDsBrightness c (u.d(), u.applying(), 12, 0, false); c.ledsBrightness = WirelessDevice::ledsMid; },
         {12, 0, 254}},
        {"LEDs forwarded", [] (Unit& u)
         { WirelessLEDsBrightness c (u.d(), u.applying(), 26, 14, true); c.ledsBrightness = WirelessDevice::ledsMid; },
         {14, 26, 254}},
        {"LEDs shared, unit", [] (Unit& u)
         { WirelessLEDsBrightness c (u.d(), u.applying(), 12, 0, false); c.useLedParameter61 = true; c.ledsBrightness = WirelessDevice::ledsMid; },
         {61, 0, 0, 1}},
        {"LEDs shared, transmitter 1", [] (Unit& u)
         { WirelessLEDsBrightness c (u.d(), u.applying(), 26, 13, true); c.useLedParameter61 = true; c.ledsBrightness = WirelessDevice::ledsMid; },
         {61, 0, 1, 1}},
        {"LEDs shared, transmitter 2 bright", [] (Unit& u)
         {
             WirelessLEDsBrightness c (u.d(), u.applying(), 26, 14, true);
             c.useLedParameter61 = true;
             c.writeLedsBrightness (WirelessDevice::ledsBright);
         },
         {61, 0, 2, 0}},
        {"gainwise", [] (Unit& u)
         { WirelessGainwise c (u.d(), u.applying(), 21); c.gainwiseMode = WirelessDevice::GainwiseMode (22); },
         {21, 0, 22}},
        {"dropout", [] (Unit& u)
         { WirelessDropoutEnabled c (u.d(), u.applying()); c.dropoutEnabled = true; },
         {33, 0, 1}},
        {"high-pass at 0", [] (Unit& u)
         { WirelessHpf c (u.d(), u.applying(), 0); c.highPassFilter = highPass1; },
         {43, 0, 1}},
        {"high-pass at 1", [] (Unit& u)
         { WirelessHpf c (u.d(), u.applying(), 1); c.highPassFilter = highPass2; },
         {44, 0, 2}},
        {"time-out at 0", [] (Unit& u)
         { WirelessTimeoutEnabled c (u.d(), u.applying(), 0); c.timeoutEnabled = true; },
         {41, 0, 1}},
        {"time-out at 1", [] (Unit& u)
         { WirelessTimeoutEnabled c (u.d(), u.applying(), 1); c.timeoutEnabled = true; },
         {42, 0, 1}},
        {"lock/mute", [] (Unit& u)
         { WirelessDolvarLockMute c (u.d(), u.applying(), 14); c.lockMute = true; },
         {14, 23, 1}},
    };
    for (const auto& row : rows)
    {
        Unit u;
        row.change (u);
        EXPECT_EQ (writeHeads (*u.unit, row.expected.size()), Heads{row.expected}) << row.what;
    }
}

TEST (WirelessSettings, ReadFormsAndDecoding)
{
    struct Row
    {
        const char* what;
        uint8_t parameter;
        std::vector<uint8_t> stored;
        std::function<int (Unit&)> refresh;
        int expected;
    };
    const Row rows[] = {
        {"LEDs plain", 12, {254}, [] (Unit& u)
         { WirelessLEDsBrightness c (u.d(), u.applying(), 12, 0, false); c.refreshLedsBrightness(); return (int)c.ledsBrightness.get(); },
         254},
        {"LEDs shared 0 is bright", 61, {0}, [] (Unit& u)
         {
             WirelessLEDsBrightness c (u.d(), u.applying(), 12, 0, false);
             c.useLedParameter61 = true;
             {
                 const WirelessDevice::ScopedFlag applying (u.applying());
                 c.ledsBrightness = WirelessDevice::ledsMid;
             }
             c.refreshLedsBrightness();
             return (int)c.ledsBrightness.get();
         },
         223},
        {"LEDs shared other is dim", 61, {5}, [] (Unit& u)
         { WirelessLEDsBrightness c (u.d(), u.applying(), 12, 0, false); c.useLedParameter61 = true; c.refreshLedsBrightness(); return (int)c.ledsBrightness.get(); },
         254},
        {"dropout 1", 33, {1}, [] (Unit& u)
         { WirelessDropoutEnabled c (u.d(), u.applying()); c.refreshDropout(); return (int)c.dropoutEnabled.get(); },
         1},
        {"dropout 2 is off", 33, {2}, [] (Unit& u)
         { WirelessDropoutEnabled c (u.d(), u.applying()); c.refreshDropout(); return (int)c.dropoutEnabled.get(); },
         0},
        {"gainwise mode", 21, {7, 5}, [] (Unit& u)
         { WirelessGainwise c (u.d(), u.applying(), 21); c.refreshGainwise (true); return (int)c.gainwiseMode.get(); },
         7},
        {"gainwise level", 21, {7, 5}, [] (Unit& u)
         { WirelessGainwise c (u.d(), u.applying(), 21); c.refreshGainwise (true); return (int)c.gainwiseLevel.get(); },
         5},
        {"lav gain", 14, {11}, [] (Unit& u)
         { WirelessLavGain c (u.d(), u.applying(), 14, 0, false); c.refreshLavGain(); return (int)c.lavGain.get(); },
         11},
        {"safety channel", 7, {3}, [] (Unit& u)
         { WirelessSafetyChannel c (u.d(), u.applying()); c.refreshSafetyChannel(); return (int)c.safetyChannel.get(); },
         3},
        {"backlight", 4, {2}, [] (Unit& u)
         { WirelessBackLight c (u.d(), u.applying()); c.refreshBacklight (true); return (int)c.backlight.get(); },
         2},
    };
    for (const auto& row : rows)
    {
        Unit u;
        u.unit->setParameter (row.parameter, row.stored);
        EXPECT_EQ (row.refresh (u), row.expected) << row.what;
        EXPECT_TRUE (u.unit->parameterWrites().empty()) << row.what << ": a value read is not written back";
    }
}

TEST (WirelessSettings, GainwiseLevelFollowsTheModeLocally)
{
    Unit u;
    WirelessGainwise c (u.d(), u.applying(), 21);
    c.gainwiseLevel = 7;
    c.gainwiseMode = WirelessDevice::GainwiseMode (1);
    EXPECT_EQ (c.gainwiseLevel.get(), 7) << "mode 1 leaves the level";
    c.gainwiseMode = WirelessDevice::GainwiseMode (22);
    EXPECT_EQ (c.gainwiseLevel.get(), 20);
    c.gainwiseMode = WirelessDevice::GainwiseMode (33);
    EXPECT_EQ (c.gainwiseLevel.get(), 20) << "above 32 no level is implied";
    EXPECT_EQ (writeHeads (*u.unit, 3), (Heads{{21, 0, 1}, {21, 0, 22}, {21, 0, 33}})) << "the level is never written";
}

TEST (WirelessSettings, PendingWriteDropsTheNextPostedResultOnly)
{
    Unit u;
    WirelessBackLight c (u.d(), u.applying());
    u.unit->setParameter (4, {1});

    // A poll reads the old value, then the user writes before it is delivered.
    ASSERT_TRUE (c.refreshBacklight (false));
    c.backlight = 3;
    u.bench.deliver();
    EXPECT_EQ (c.backlight.get(), 3) << "the stale result is dropped";
    EXPECT_FALSE (c.backlightPending.load());

    // The next poll brings the unit's value (the write landed).
    ASSERT_TRUE (c.refreshBacklight (false));
    u.bench.deliver();
    EXPECT_EQ (c.backlight.get(), 3);

    // A unit-side change now comes through.
    u.unit->setParameter (4, {0});
    ASSERT_TRUE (c.refreshBacklight (false));
    u.bench.deliver();
    EXPECT_EQ (c.backlight.get(), 0);
    EXPECT_EQ (u.unit->parameterWrites().size(), 1u);
}

TEST (WirelessSettings, SynchronousSafetyRefreshIgnoresThePendingFlag)
{
    Unit u;
    WirelessSafetyChannel c (u.d(), u.applying());
    c.safetyChannel = 2;
    u.unit->setParameter (7, {5});
    ASSERT_TRUE (c.refreshSafetyChannel());
    EXPECT_EQ (c.safetyChannel.get(), 5);
    EXPECT_TRUE (c.safetyChannelPending.load()) << "left for the poll";

    ASSERT_TRUE (c.pollSafetyChannel (true));
    EXPECT_EQ (c.safetyChannel.get(), 5);
    EXPECT_FALSE (c.safetyChannelPending.load());
}

TEST (WirelessSettings, FailedReadsLeaveValuesAndWritesAreNotRetried)
{
    Unit u;
    WirelessLavGain lav (u.d(), u.applying(), 14, 0, false);
    WirelessGainwise gainwise (u.d(), u.applying(), 21);
    lav.lavGain = 4;
    u.unit->setFault (14, Fault::notAccepted);
    u.unit->setFault (21, Fault::wrongEcho);
    u.unit->setParameter (14, {9});
    u.unit->setParameter (21, {3, 1});
    EXPECT_FALSE (lav.refreshLavGain());
    EXPECT_FALSE (gainwise.refreshGainwise (true));
    EXPECT_EQ (lav.lavGain.get(), 4);
    EXPECT_EQ ((int)gainwise.gainwiseMode.get(), 2);
    EXPECT_EQ (u.unit->parameterWrites().size(), 1u);
}

TEST (WirelessSettings, NothingIsWrittenWhileApplyingUnlessForced)
{
    Unit u;
    WirelessDolvarLockMute lock (u.d(), u.applying(), 14);
    WirelessHpf hpf (u.d(), u.applying(), 0);
    {
        const WirelessDevice::ScopedFlag applying (u.applying());
        hpf.highPassFilter = highPass2;
        lock.lockMute = true;
        lock.forceWrite = true;
        lock.lockMute = false;
    }
    EXPECT_EQ (writeHeads (*u.unit, 3), (Heads{{14, 23, 0}}));
    EXPECT_FALSE (hpf.highPassFilterPending.load());
    EXPECT_TRUE (lock.lockMutePending.load());
}

TEST (WirelessSettings, GainwisePollAfterAWriteIsDroppedThenApplied)
{
    Unit u;
    WirelessGainwise c (u.d(), u.applying(), 21);
    u.unit->setParameter (21, {2, 0});
    ASSERT_TRUE (c.refreshGainwise (false)); // read before the user's write lands
    c.gainwiseMode = WirelessDevice::GainwiseMode (12);
    u.bench.deliver();
    EXPECT_EQ ((int)c.gainwiseMode.get(), 12);
    EXPECT_EQ (c.gainwiseLevel.get(), 10);

    u.unit->setParameter (21, {12, 9}); // the unit settled on its own level
    ASSERT_TRUE (c.refreshGainwise (false));
    u.bench.deliver();
    EXPECT_EQ (c.gainwiseLevel.get(), 9);
    EXPECT_EQ (u.unit->parameterWrites().size(), 1u);
}
