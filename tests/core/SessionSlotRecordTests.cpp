/*
 * Checks a Session::DeviceSlot by itself, with no Session around it: what a fresh slot holds,
 * which blocks come into being on first use, and what a move carries over. The first three tests
 * build their own slot. The later ones use the SlotMove fixture, whose SetUp fills a source slot
 * and hooks counters to its signals; they move that slot first and then look at both ends, because
 * the source must stay usable after the move.
 */
#include "core/Session.h"
#include "devices/Rimbel.h"
#include "devices/usbmic/MarvenPlus.h"
#include "devices/usbmic/TalvoGo2.h"

#include <gtest/gtest.h>

TEST (SessionSlotRecord, FreshSlotIsFreeWithNoObjects)
{
    Session::DeviceSlot slot;
    EXPECT_EQ (slot.uid, emptySessionKey);
    // The id is what marks a slot as free. A class of 0 alone does not, since a plugged device the
    // session has no class for also sits in a slot with class 0.
    EXPECT_EQ (slot.uid.id, -1);
    EXPECT_EQ (slot.uid.deviceClass, 0u);
    EXPECT_FALSE (slot.present.get());
    EXPECT_EQ (slot.firmwareVersion, (FirmwareVersion{255, 255, 255}));
    EXPECT_EQ (slot.device, nullptr);
    EXPECT_EQ (slot.audioInputs[0], nullptr);
    EXPECT_EQ (slot.audioInputs[1], nullptr);
}

TEST (SessionSlotRecord, LargeFamilyBlocksAreMadeOnFirstUseAndOnlyThen)
{
    Session::DeviceSlot slot;
    // find() looks without making, so it can be asked here without spoiling the check. The arrow
    // and star operators make the block.
    EXPECT_EQ (slot.halvex.find(), nullptr);
    EXPECT_EQ (slot.quelby.find(), nullptr);
    EXPECT_EQ (slot.zantor.find(), nullptr);

    // A reader through a const slot and a later writer get the one record.
    const auto& reader = slot;
    // The arrow makes the block even through a const slot. Were the reader given a shared default
    // here, its address would differ from the one the writer gets in the next line.
    const auto* read = &reader.zantor->info;
    slot.zantor->info.device.fan.set (40);
    EXPECT_EQ (read, &slot.zantor->info);
    EXPECT_EQ (reader.zantor->info.device.fan.get(), 40);
    EXPECT_EQ (slot.halvex.find(), nullptr) << "one family's use makes no other's";

    // Moving a slot moves only what was made.
    Session::DeviceSlot moved (std::move (slot));
    EXPECT_EQ (moved.zantor->info.device.fan.get(), 40);
    EXPECT_EQ (moved.halvex.find(), nullptr);
    EXPECT_EQ (moved.quelby.find(), nullptr);
}

TEST (SessionSlotRecord, FamilyRecordsAreMadeOnFirstUseAndMovedOnlyWhenMade)
{
    Session::DeviceSlot slot;
    EXPECT_EQ (slot.familyRecords.find<TalvoGo2SlotRecord>(), nullptr);
    EXPECT_EQ (slot.familyRecords.find<RimbelSlotRecord>(), nullptr);

    auto& talvo = slot.familyRecords.get<TalvoGo2SlotRecord>();
    EXPECT_EQ (slot.familyRecords.find<TalvoGo2SlotRecord>(), &talvo);
    EXPECT_EQ (&slot.familyRecords.get<TalvoGo2SlotRecord>(), &talvo) << "one record per type";
    EXPECT_EQ (slot.familyRecords.find<RimbelSlotRecord>(), nullptr) << "one family's use makes no other's";
    talvo[1].set (true);

    // The record moves by the record move rule: the value goes over, the listener stays behind.
    int heard = 0;
    // Connected after the set above, so a count of 0 at the end speaks for the move and for the
    // write to the moved record.
    sigslot::scoped_connection page = talvo[1].changed.connect ([&] (bool)
                                                                { ++heard; });
    Session::DeviceSlot moved (std::move (slot));
    auto* movedTalvo = moved.familyRecords.find<TalvoGo2SlotRecord>();
    ASSERT_NE (movedTalvo, nullptr);
    // The target builds its own record and takes the values over. A reference such as talvo
    // therefore goes on naming the source's record, not the moved one.
    EXPECT_NE (movedTalvo, &talvo);
    EXPECT_TRUE ((*movedTalvo)[1].get());
    EXPECT_FALSE ((*movedTalvo)[0].get());
    EXPECT_EQ (moved.familyRecords.find<RimbelSlotRecord>(), nullptr);
    (*movedTalvo)[1].set (false);
    EXPECT_EQ (heard, 0);
    EXPECT_EQ (slot.familyRecords.find<TalvoGo2SlotRecord>(), &talvo) << "the source keeps its record, moved from";
}

// What a move does to a record: the values go over, texts leave the source empty,
// properties lose their connections, bare signals and scoped connections travel.
struct SlotMove : ::testing::Test
{
    // get() makes the record on its first call, so the first use in SetUp is what gives the source
    // something to move. Asked of the source after a move, it finds the record that stayed there.
    static MarvenPlusSlotRecord& marvenOf (Session::DeviceSlot& slot) { return slot.familyRecords.get<MarvenPlusSlotRecord>(); }

    Session::DeviceSlot source;
    int propertyCalls = 0;
    int saveCalls = 0;
    int timecodeCalls = 0;
    int forwardedCalls = 0;
    RecordSignal<> forwardTarget;

    void SetUp() override
    {
        source.uid = {1234, 24};
        source.name.set ("Marven+");
        source.serialNumber = "SN-1";
        source.firmwareVersion = {1, 2, 3};
        source.console.drivePath.set ("/media/console");
        source.wireless.nestraId.set ("0000ABCD");
        source.wireless.storageActive = true;
        source.halvex->channels[3].deesserGain.set (4.0f);
        source.depthSparklePunch.depth.set (70);
        source.device = std::make_unique<CommsTargeteable>();
        source.audioInputs[0] = nullptr;

        // The listeners are added after the values are set, so the counters start the tests at 0.
        // They capture the fixture, which outlives the moved slots because those are locals of the
        // test bodies.
        source.name.changed.connect ([this] (const juce::String&)
                                     { ++propertyCalls; });
        source.halvex->channels[3].deesserGain.changed.connect ([this] (float)
                                                               { ++propertyCalls; });
        marvenOf (source).saveToMicrophone.connect ([this]
                                                    { ++saveCalls; });
        source.wireless.timecodeReset.connect ([this]
                                               { ++timecodeCalls; });
        forwardTarget.connect ([this]
                               { ++forwardedCalls; });
        // A second listener on the same signal: one saveToMicrophone() raises both saveCalls and
        // forwardedCalls. The scoped connection lives in the same record as its signal, so the two
        // have to travel together.
        marvenOf (source).saveToMicrophoneConnection = marvenOf (source).saveToMicrophone.connect ([this]
                                                                                                   { forwardTarget(); });
    }
};

TEST_F (SlotMove, ValuesGoOverAndTextsLeaveTheSourceEmpty)
{
    Session::DeviceSlot moved (std::move (source));

    EXPECT_EQ (moved.uid, (BaseSessionInfo::UID{1234, 24}));
    EXPECT_EQ (moved.name.get(), "Marven+");
    EXPECT_EQ (moved.serialNumber, "SN-1");
    EXPECT_EQ (moved.firmwareVersion, (FirmwareVersion{1, 2, 3}));
    EXPECT_EQ (moved.console.drivePath.get(), "/media/console");
    EXPECT_EQ (moved.wireless.nestraId.get(), "0000ABCD");
    EXPECT_TRUE (moved.wireless.storageActive);
    EXPECT_EQ (moved.halvex->channels[3].deesserGain.get(), 4.0f);
    EXPECT_EQ (moved.depthSparklePunch.depth.get(), 70);
    EXPECT_NE (moved.device, nullptr);

    EXPECT_TRUE (source.name.get().isEmpty());
    EXPECT_TRUE (source.serialNumber.isEmpty());
    EXPECT_TRUE (source.console.drivePath.get().isEmpty());
    EXPECT_TRUE (source.wireless.nestraId.get().isEmpty());
    EXPECT_EQ (source.device, nullptr);
    // If the source still held the connection, destroying or reusing the source would cut the
    // forwarding that now belongs to the moved record.
    EXPECT_FALSE (marvenOf (source).saveToMicrophoneConnection.connected());
}

TEST_F (SlotMove, PropertiesLoseTheirConnectionsAndBareSignalsKeepTheirs)
{
    Session::DeviceSlot moved (std::move (source));

    // Both writes change the value, "Marven+" to "Other" and 4.0 to 0.0, so a listener that had
    // come along would be counted.
    moved.name.set ("Other");
    moved.halvex->channels[3].deesserGain.set (0.0f);
    EXPECT_EQ (propertyCalls, 0);

    marvenOf (moved).saveToMicrophone();
    moved.wireless.timecodeReset();
    EXPECT_EQ (saveCalls, 1);
    EXPECT_EQ (timecodeCalls, 1);
    EXPECT_EQ (forwardedCalls, 1); // the moved scoped connection still forwards

    marvenOf (source).saveToMicrophone(); // the source's signals are empty but usable
    source.wireless.timecodeReset();
    EXPECT_EQ (saveCalls, 1);
    EXPECT_EQ (timecodeCalls, 1);

    marvenOf (moved).saveToMicrophoneConnection.disconnect();
    // The signal fires a second time, but with its scoped connection cut the forwarded count stays
    // at the 1 from before.
    marvenOf (moved).saveToMicrophone();
    EXPECT_EQ (forwardedCalls, 1);
}
