/*
 * Runs the two pairing components and the Nestra component against an emulated unit and compares
 * the requests it logged with the values shown. A user's change is a property assignment and goes
 * out at once. Polled values come back through a refresh call and, when it is passed false, a
 * separate deliver step. The device's applyingDeviceValues flag marks values that come from the
 * unit, so that they are not sent back to it.
 */
#include "WirelessTestSupport.h"

#include "devices/wireless/WirelessNestra.h"
#include "devices/wireless/WirelessPairing.h"

#include <gtest/gtest.h>

using wireless_testing::AttachedUnitOf;
using wireless_testing::readHeads;
using wireless_testing::writeHeads;
using Fault = emulators::WirelessUnitEmulator::Fault;
using Heads = std::vector<std::vector<int>>;
using D = WirelessDevice;

namespace
{
struct PairingReceiver : AttachedUnitOf<WirelessDevice>
{
    PairingReceiver()
        : AttachedUnitOf (70)
        , pairing (device.get(), &device->applyingDeviceValues)
    {
        // Parameter 24 holds position 1 and 25 holds position 2: 0 reads as not paired, 1 as
        // pairing and 2 as paired.
        unit->setParameter (24, {0});
        unit->setParameter (25, {0});
        attachQuietly();
    }
    WirelessPairing pairing;
};
} // namespace

TEST (WirelessPairing, PairAndUnpairWriteTheirPositionsParameter)
{
    PairingReceiver r;
    r.pairing.pairingState1 = D::pairing;
    r.pairing.pairingState2 = D::pairing;
    r.pairing.pairingState2 = D::notPaired;
    EXPECT_EQ (writeHeads (*r.unit, 3), (Heads{{24, 0, 1}, {25, 0, 1}, {25, 0, 0}}));
}

TEST (WirelessPairing, PairedIsNeverSentButStillDropsTheNextPoll)
{
    PairingReceiver r;
    // This change has no write of its own but still marks the value pending, which discards one
    // poll result. That poll reads 0, so without the drop notPaired would show one round early.
    r.pairing.pairingState1 = D::paired;
    EXPECT_TRUE (r.unit->parameterWrites().empty());
    EXPECT_TRUE (r.pairing.pairingPending.load());

    ASSERT_TRUE (r.pairing.refreshPairing (false));
    r.bench.deliver();
    EXPECT_EQ (r.pairing.pairingState1.get(), D::paired) << "dropped";
    ASSERT_TRUE (r.pairing.refreshPairing (false));
    r.bench.deliver();
    EXPECT_EQ (r.pairing.pairingState1.get(), D::notPaired) << "the receiver's state";
}

TEST (WirelessPairing, PairSequenceAsTheReceiverProgresses)
{
    PairingReceiver r;
    r.pairing.pairingState2 = D::pairing; // the user presses "Pair"
    // The press left the value pending, so round 0 discards its stale 0. Rounds 1 and 2 read 1 and
    // change nothing; round 3 reads 2 and shows paired.
    const uint8_t receiverStates[] = {0 /* read before the write */, 1, 1, 2};
    const D::PairingState shown[] = {D::pairing, D::pairing, D::pairing, D::paired};
    for (size_t i = 0; i < 4; ++i)
    {
        r.unit->setParameter (25, {receiverStates[i]});
        ASSERT_TRUE (r.pairing.refreshPairing (false));
        r.bench.deliver();
        EXPECT_EQ (r.pairing.pairingState2.get(), shown[i]) << i;
    }
    EXPECT_EQ (r.unit->parameterWrites().size(), 1u) << "states from the receiver are not echoed";
    EXPECT_EQ (readHeads (*r.unit)[0], (std::vector<int>{24, 1, 0}));
    EXPECT_EQ (readHeads (*r.unit)[1], (std::vector<int>{25, 1, 0}));
}

TEST (WirelessPairing, AFailedReadDeliversNothing)
{
    PairingReceiver r;
    r.unit->setParameter (24, {2});
    // Parameter 24 is read first and gives 2, paired, but the read of 25 fails. Position 1 must
    // not take the value already read.
    r.unit->setFault (25, Fault::idOnly);
    EXPECT_FALSE (r.pairing.refreshPairing (true));
    EXPECT_EQ (r.pairing.pairingState1.get(), D::notPaired);
}

TEST (LumeoPairing, StartsWithTwoCommandsOnEveryChangeToPairing)
{
    AttachedUnitOf<WirelessDevice> r (106);
    r.attachQuietly();
    LumeoPairing pairing (r.device.get(), &r.device->applyingDeviceValues);
    pairing.pairingState1 = D::pairing;
    pairing.pairingState1 = D::paired;
    pairing.pairingState2 = D::pairing;
    {
        // Changes in this scope count as the device's and send nothing. Without the flag the last
        // assignment would add a third pair of commands, six instead of four.
        const WirelessDevice::ScopedFlag applying (&r.device->applyingDeviceValues);
        pairing.pairingState2 = D::notPaired;
        pairing.pairingState2 = D::pairing;
    }
    std::vector<std::vector<int>> sent;
    for (const auto& c : r.unit->commands())
        sent.push_back ({c[0], c[1], c[2]});
    EXPECT_EQ (sent, (Heads{{0x4D, 5, 0}, {0x4D, 3, 0}, {0x4D, 5, 0}, {0x4D, 3, 0}}));
}

TEST (LumeoPairing, AnUnansweredCommandDoesNotStopTheSecond)
{
    AttachedUnitOf<WirelessDevice> r (106);
    r.attachQuietly();
    r.unit->silenceCommand (0x4D);
    LumeoPairing pairing (r.device.get(), &r.device->applyingDeviceValues);
    pairing.startLumeoPairing (1);
    EXPECT_EQ (r.unit->commands().size(), 2u);
}

TEST (WirelessNestra, ReplyDecodingTable)
{
    // Only a first byte of 1 means connected; 0 and 2 also blank the serial. The other four bytes
    // are the serial, lowest first, as eight hex digits: AB 00 00 00 gives 000000AB, while all
    // zeros give an empty text.
    struct Row
    {
        std::vector<uint8_t> reply;
        bool connected;
        const char* serial;
    };
    const Row rows[] = {
        {{1, 0x78, 0x56, 0x34, 0x12}, true, "12345678"},
        {{1, 0, 0, 0, 0}, true, ""},
        {{1, 0xAB, 0, 0, 0}, true, "000000AB"},
        {{2, 0x78, 0x56, 0x34, 0x12}, false, ""},
        {{0, 1, 0, 0, 0}, false, ""},
        {{1, 0xFF, 0xFF, 0xFF, 0xFF}, true, "FFFFFFFF"},
    };
    for (const auto& row : rows)
    {
        AttachedUnitOf<WirelessDevice> u (86);
        u.attachQuietly();
        u.unit->setParameter (32, row.reply);
        WirelessNestra nestra (u.device.get());
        ASSERT_TRUE (nestra.refreshNestra (false));
        EXPECT_FALSE (nestra.nestraConnected.get());
        u.bench.deliver();
        EXPECT_EQ (nestra.nestraConnected.get(), row.connected);
        EXPECT_EQ (nestra.nestraSerial.get(), juce::String (row.serial));
    }
}

TEST (WirelessNestra, AsksOnlyDuringTheFirstTenSuccessfulReads)
{
    AttachedUnitOf<WirelessDevice> u (88);
    u.attachQuietly();
    WirelessNestra nestra (u.device.get());
    // The fault covers three reads. Failed reads do not use up the allowance of ten, so the unit
    // logs 3 + 10 = 13.
    u.unit->setFault (32, Fault::notAccepted, 3);
    u.unit->setParameter (32, {0, 0, 0, 0, 0});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (nestra.refreshNestra (true));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE (nestra.refreshNestra (true));
    EXPECT_EQ (u.unit->parameterReads().size(), 13u);

    u.unit->setParameter (32, {1, 1, 0, 0, 0}); // put into a case later
    // Reports success without asking the unit, so the new 1 goes unseen.
    EXPECT_TRUE (nestra.refreshNestra (true));
    EXPECT_EQ (u.unit->parameterReads().size(), 13u);
    EXPECT_FALSE (nestra.nestraConnected.get());
}
