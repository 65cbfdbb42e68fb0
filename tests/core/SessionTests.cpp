/*
 * Exercises the Session as a table of device slots: how plugged devices fill and free them, how
 * keys find them, and how update holds, pauses and ignored ids delay or block that. Tests drive it
 * through the fixture's plug and unplug, which act on the device registry, then read listChanges,
 * slotIndexOf and the slots themselves. A key, made of id and class, has to match a slot as a
 * whole; otherwise the look-ups answer with a shared static default record. Later tests cover the
 * blocks a slot makes for its own family and the default record's refusal of writes.
 */
#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "devices/HidRequests.h"
#include "devices/Rimbel.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/MarvenPlus.h"
#include "devices/usbmic/TalvoGo2.h"
#include "devices/usbmic/Wendro.h"
#include "switcher/ZantorDevices.h"
#include "transport/hid/HidDeviceLease.h"

#include <atomic>
#include <functional>
#include <thread>

using UID = BaseSessionInfo::UID;

namespace
{
/** Stands in for a device class whose object is not built yet: only the attach target. */
struct TestDevice : CommsTargeteable
{
    // The counter is raised by the destructor, so a test can tell that a slot really deleted the
    // object. It has to outlive the object; null means nobody counts.
    explicit TestDevice (int* destroyed = nullptr)
        : destroyedCount (destroyed)
    {
    }
    ~TestDevice() override
    {
        if (destroyedCount != nullptr)
            ++*destroyedCount;
    }
    int* destroyedCount;
};

/** One microphone family's slot record, reached through a slot (never making it) and
    through the session's look-up, with one switch of it to write and read. */
struct FamilyRecordProbe
{
    const char* name;
    uint16_t productId;
    uint32_t deviceClass;
    // Null while the slot has no record of this family. The pointers are untyped so that records
    // of different types fit one table and can be compared by address.
    std::function<const void*(Session::DeviceSlot&)> findIn;
    // Does not return null: a key that matches no slot of this family gives the address of the
    // default record.
    std::function<const void*(Session&, UID)> lookUp;
    std::function<void (Session&, UID)> write;
    std::function<bool (Session&, UID)> written;
};

// The record type lives on only inside the lambdas, which lets one vector hold all the families.
// switchOf is captured by value because the probes are kept in a static and outlast this call.
template <typename Record, typename Switch>
FamilyRecordProbe familyProbe (const char* name, uint16_t productId, Switch switchOf)
{
    return {name, productId, Record::deviceClass, [] (Session::DeviceSlot& slot) -> const void*
            { return slot.familyRecords.find<Record>(); },
            [] (Session& session, UID key) -> const void*
            { return &session.getFamilyRecord<Record> (key); },
            [switchOf] (Session& session, UID key)
            { switchOf (session.getFamilyRecord<Record> (key)).set (true); },
            [switchOf] (Session& session, UID key)
            { return switchOf (session.getFamilyRecord<Record> (key)).get(); }};
}

const std::vector<FamilyRecordProbe>& familyRecordProbes()
{
    // Built once and shared. Callers compare entries by address to tell a family from the others,
    // which works because each call returns the same vector.
    static const std::vector<FamilyRecordProbe> probes{
        familyProbe<TalvoGo2SlotRecord> ("TalvoGo2", 28, [] (TalvoGo2SlotRecord& r) -> Property_Base<bool>&
                                         { return r[0]; }),
        familyProbe<Wendro3SlotRecord> ("Wendro3", 51, [] (Wendro3SlotRecord& r) -> Property_Base<bool>&
                                        { return r.switches[0]; }),
        familyProbe<MarvenPlusSlotRecord> ("Marven+", 53, [] (MarvenPlusSlotRecord& r) -> Property_Base<bool>&
                                           { return r.parameter2; }),
        familyProbe<Wendro2SlotRecord> ("Wendro2", 58, [] (Wendro2SlotRecord& r) -> Property_Base<bool>&
                                        { return r.switches[1]; }),
        familyProbe<Wendro1SlotRecord> ("Wendro1", 62, [] (Wendro1SlotRecord& r) -> Property_Base<bool>&
                                        { return r.switches[0]; }),
        familyProbe<BelvixUsbSlotRecord> ("Belvix USB", 74, [] (BelvixUsbSlotRecord& r) -> Property_Base<bool>&
                                          { return r.inputMute; }),
        familyProbe<ArvolaFifthGenSlotRecord> ("Arvola 5th Gen", 76, [] (ArvolaFifthGenSlotRecord& r) -> Property_Base<bool>&
                                               { return r.floatMode; }),
    };
    return probes;
}

/** Attaches a test object to a slot the way the factory will: built, then targeted. */
TestDevice& attachTestDevice (Session::DeviceSlot& slot, int* destroyed = nullptr)
{
    // Any object already in the slot is destroyed by the assignment. The returned reference stays
    // good until the slot lets go of its object.
    auto object = std::make_unique<TestDevice> (destroyed);
    object->commsTarget.set (slot.uid.id);
    auto& ref = *object;
    slot.device = std::move (object);
    return ref;
}
} // namespace

//==============================================================================
TEST_F (SessionFixture, DevicesFillSlotsInIndexOrderWithTheirKeys)
{
    // The ids come from the registry. Nothing here relies on a later plug giving a higher id.
    const int a = plug (35, "A");
    const int b = plug (28, "B");
    const int c = plug (35, "C");

    const UID ka{a, DeviceClass::rimbel}, kb{b, DeviceClass::talvoGo2}, kc{c, DeviceClass::rimbel};
    EXPECT_EQ (listChanges, (std::vector<UID>{ka, kb, kc}));
    EXPECT_EQ (slotIndexOf (ka), 0);
    EXPECT_EQ (slotIndexOf (kb), 1);
    EXPECT_EQ (slotIndexOf (kc), 2);
    // The class fills the upper 32 bits, 21 for a Rimbel, and the id the lower 32. The id is cast
    // to unsigned first, since sign extension of a negative one would spill into the class half.
    EXPECT_EQ (ka.toUint64(), (uint64_t (21) << 32) | (uint32_t)a);

    auto& slot = session->getDeviceState (ka);
    EXPECT_EQ (slot.uid, ka);
    EXPECT_TRUE (slot.present.get());
    EXPECT_EQ (slot.name.get(), "Rimbel");
    EXPECT_EQ (slot.serialNumber, "A");
    EXPECT_EQ (slot.firmwareVersion, (FirmwareVersion{1, 0, 0}));
    EXPECT_EQ (slot.audioInputs[0]->commsTarget.get(), a);
    EXPECT_EQ (slot.audioInputs[0]->channel.get(), 1);
    EXPECT_EQ (slot.audioInputs[1]->commsTarget.get(), a); // the Rimbel's second input
    EXPECT_EQ (slot.audioInputs[1]->channel.get(), 2);

    auto& talvo = session->getDeviceState (kb);
    // A single-input microphone opens its first input on channel 0, where the Rimbel uses 1 and 2,
    // and its second input stays detached at -1.
    EXPECT_EQ (talvo.audioInputs[0]->channel.get(), 0);
    EXPECT_EQ (talvo.audioInputs[1]->commsTarget.get(), -1);

    // The list is sorted and does not follow slot order: kb sits in slot 1 but comes last, after
    // the two Rimbels by ascending id. min and max are needed because either Rimbel may have the
    // lower id.
    EXPECT_EQ (session->getConnectedDeviceKeys(), (std::vector<UID>{std::min (ka, kc, [] (UID x, UID y)
                                                                              { return x.id < y.id; }),
                                                                    std::max (ka, kc, [] (UID x, UID y)
                                                                              { return x.id < y.id; }),
                                                                    kb}));
}

TEST_F (SessionFixture, RemovalFreesTheSlotAndTheNextDeviceTakesTheLowestFree)
{
    const UID ka{plug (35, "A"), DeviceClass::rimbel};
    const UID kb{plug (53, "B"), DeviceClass::marvenPlus};
    const UID kc{plug (74, "C"), DeviceClass::belvixUsb};
    listChanges.clear();

    int destroyed = 0;
    attachTestDevice (session->getDeviceState (kb), &destroyed);
    // Taken while the key still matches. After the removal the key leads to the default record, so
    // this reference is the only way to look at the freed slot.
    auto& freed = session->getDeviceState (kb);
    unplug ("B");

    EXPECT_EQ (listChanges, (std::vector<UID>{kb}));
    EXPECT_EQ (destroyed, 1);
    EXPECT_EQ (freed.uid, emptySessionKey);
    EXPECT_FALSE (freed.present.get());
    EXPECT_EQ (freed.device, nullptr);
    EXPECT_EQ (freed.audioInputs[0]->commsTarget.get(), -1);
    EXPECT_EQ (slotIndexOf (kb), -1);
    EXPECT_EQ (&session->getDeviceState (kb), &session->getDeviceState ({12345, 99})); // the static default

    // Slots 0 and 2 are still taken, so the new device goes into the gap at 1 and not behind the
    // others at 3.
    const UID kd{plug (58, "D"), DeviceClass::wendro2};
    EXPECT_EQ (slotIndexOf (kd), 1);
    EXPECT_EQ (slotIndexOf (ka), 0);
    EXPECT_EQ (slotIndexOf (kc), 2);
}

TEST_F (SessionFixture, TwoInterfacesOfOneProductGetTwoKeysOfOneClass)
{
    const int a = plug (53, "A");
    const int b = plug (53, "B");
    // The class is the same for both units, so the id alone has to keep their keys apart.
    ASSERT_NE (a, b);
    EXPECT_EQ (slotIndexOf ({a, DeviceClass::marvenPlus}), 0);
    EXPECT_EQ (slotIndexOf ({b, DeviceClass::marvenPlus}), 1);
}

TEST_F (SessionFixture, ProductWithoutClassGetsAClassZeroSlotWithoutObject)
{
    const int id = plug (8, "E"); // a supported model the session has no class for
    const UID key{id, DeviceClass::none};
    // The device is announced like any other, with its real id and class 0.
    ASSERT_EQ (listChanges, (std::vector<UID>{key}));
    auto& slot = session->getDeviceState (key);
    EXPECT_TRUE (slot.present.get());
    EXPECT_EQ (slot.device, nullptr);
    EXPECT_EQ (slot.name.get(), "Ebrel");

    // The free-slot look-up must not mistake this slot (class 0) for a free one.
    EXPECT_EQ (slotIndexOf (emptySessionKey), 1);
}

TEST_F (SessionFixture, ThirtyThirdDeviceIsIgnoredUntilItArrivesAgain)
{
    for (int i = 0; i < Session::slotCount; ++i)
        plug (35, "S" + juce::String (i));
    ASSERT_EQ (listChanges.size(), 32u);
    // With all 32 slots taken there is no free one to find, yet the empty key still gets a valid
    // record from the look-up.
    EXPECT_EQ (session->getDeviceState (emptySessionKey).uid, emptySessionKey); // the static default
    EXPECT_EQ (slotIndexOf (emptySessionKey), -1);

    listChanges.clear();
    const int extra = plug (35, "extra");
    EXPECT_TRUE (listChanges.empty());
    EXPECT_EQ (slotIndexOf ({extra, DeviceClass::rimbel}), -1);

    // The devices came in order, so S5 sits in slot 5. Freeing it does not bring the extra one in
    // by itself; slot 5 stays free until the rescan.
    unplug ("S5");
    EXPECT_EQ (slotIndexOf (emptySessionKey), 5);
    session->addAllHidDevices(); // a rescan brings the 33rd in
    EXPECT_EQ (slotIndexOf ({extra, DeviceClass::rimbel}), 5);
}

//==============================================================================
TEST_F (SessionFixture, UnknownKeysReturnOneStaticDefaultPerLookUp)
{
    const UID ghost{42, DeviceClass::talvoGo2};
    auto& d1 = session->getDeviceState (ghost);
    auto& d2 = session->getDeviceState ({7, 3});
    // Two keys with nothing in common give the same address, so the default is one shared object
    // and not a fresh one per call.
    EXPECT_EQ (&d1, &d2);
    EXPECT_EQ (d1.uid, emptySessionKey);
    EXPECT_EQ (d1.device, nullptr);

    auto& w = session->getWirelessState (ghost);
    EXPECT_EQ (&session->getWirelessState ({1, 1}), &w);

    EXPECT_EQ (&session->getConsoleState (ghost), &session->getConsoleState ({1, 1}));
    EXPECT_EQ (&session->getZantorInfo (ghost), &session->getZantorInfo ({1, 1}));
    EXPECT_EQ (&session->getStorageDrivePath (ghost), &session->getStorageDrivePath ({1, 1}));
    EXPECT_EQ (&session->getFamilyRecord<TalvoGo2SlotRecord> (ghost), &session->getFamilyRecord<TalvoGo2SlotRecord> ({1, 1}));
    EXPECT_EQ (&session->getFamilyRecord<RimbelSlotRecord> (ghost).channelMode, &session->getFamilyRecord<RimbelSlotRecord> ({1, 1}).channelMode);
    EXPECT_EQ (&session->getHalvexState (ghost), &session->getHalvexState ({1, 1}));
    EXPECT_EQ (&session->getQuelbyState (ghost), &session->getQuelbyState ({1, 1}));
    // The default record has start values of its own, and not all of them are zero: -1 here and 4
    // for the version below.
    EXPECT_EQ (session->getQuelbyState (ghost).wirelessMicrophone.get(), -1);
    EXPECT_EQ (session->getZantorInfo (ghost).version, 4);

    // Same id, other class: no match.
    const int id = plug (28, "T");
    EXPECT_NE (&session->getFamilyRecord<TalvoGo2SlotRecord> ({id, DeviceClass::talvoGo2}), &session->getFamilyRecord<TalvoGo2SlotRecord> (ghost));
    // The id belongs to a plugged device, but as a TalvoGo2. Asked for with the Rimbel class it
    // gets the default, so an id used again by another product cannot reach the wrong record.
    EXPECT_EQ (&session->getFamilyRecord<TalvoGo2SlotRecord> ({id, DeviceClass::rimbel}), &session->getFamilyRecord<TalvoGo2SlotRecord> (ghost));
}

TEST_F (SessionFixture, EmptyKeyIndexesTheFirstFreeSlotButLooksUpTheDefaultRecord)
{
    EXPECT_EQ (slotIndexOf (emptySessionKey), 0);
    // A page following no device reads the default record, never a free slot's.
    EXPECT_EQ (&session->getDeviceState (emptySessionKey), &session->getDeviceState ({42, 1}));

    plug (35, "A");
    // The two answers part here: the index moves on to the next free slot, while the look-up below
    // stays with the default record.
    EXPECT_EQ (slotIndexOf (emptySessionKey), 1);
    EXPECT_EQ (session->getDeviceState (emptySessionKey).uid, emptySessionKey);
}

TEST_F (SessionFixture, KeysStayWithTheirSlotWhenLowerSlotsChange)
{
    const UID ka{plug (35, "A"), DeviceClass::rimbel};
    const UID kb{plug (35, "B"), DeviceClass::rimbel};
    // Compared by address later: a device is not moved down when a lower slot becomes free, so
    // references held by others stay good.
    auto* slotB = &session->getDeviceState (kb);
    unplug ("A");
    plug (28, "C"); // takes slot 0
    EXPECT_EQ (&session->getDeviceState (kb), slotB);
    EXPECT_EQ (slotIndexOf (kb), 1);
    EXPECT_EQ (slotIndexOf (ka), -1);
}

//==============================================================================
TEST_F (SessionFixture, HeldDeviceKeepsItsSlotWhileItDisappearsAndIsReattachedAfterwards)
{
    const int id = plug (58, "W", 0x0105); // Wendro2 1.0.5: reset after its update
    const UID key{id, DeviceClass::wendro2};
    auto& slot = session->getDeviceState (key);
    auto& object = attachTestDevice (slot);
    listChanges.clear();

    // Starting the update holds the device. The object and the audio inputs are detached, shown by
    // the target -1, while slot, key and object stay for the time it is away.
    session->onUpdateStarted (id);
    EXPECT_EQ (session->getHeldDeviceIds(), (std::vector<int>{id}));
    EXPECT_EQ (session->getPostUpdateResetIds(), (std::vector<int>{id}));
    EXPECT_EQ (object.commsTarget.get(), -1);
    EXPECT_EQ (slot.audioInputs[0]->commsTarget.get(), -1);

    unplug ("W"); // bootloader mode
    EXPECT_EQ (slotIndexOf (key), 0);
    EXPECT_TRUE (slot.present.get());
    EXPECT_EQ (slot.device.get(), &object);

    // The arrival of a held device is not acted on yet: no announcement and no new target until
    // the hold ends.
    plug (58, "W", 0x0106); // back with the new firmware
    EXPECT_TRUE (listChanges.empty());
    EXPECT_EQ (object.commsTarget.get(), -1);

    // Ending the hold does what the arrival left open: it aims the same object and the input at
    // the id again, reads the version anew and announces the key once.
    session->onUpdateFinished();
    EXPECT_TRUE (session->getHeldDeviceIds().empty());
    EXPECT_EQ (object.commsTarget.get(), id);
    EXPECT_EQ (slot.audioInputs[0]->commsTarget.get(), id);
    // The release number is read as the high byte, then one hex digit each: 0x0106 gives 1, 0 and
    // 6.
    EXPECT_EQ (slot.firmwareVersion, (FirmwareVersion{1, 0, 6}));
    EXPECT_EQ (listChanges, (std::vector<UID>{key}));
}

TEST_F (SessionFixture, HeldDeviceThatIsGoneWhenTheHoldEndsIsRemoved)
{
    const int id = plug (58, "W", 0x0106);
    const UID key{id, DeviceClass::wendro2};
    session->onUpdateStarted (id);
    // The reset is tied to the version the unit had when the update began: 1.0.5 above is listed,
    // 1.0.6 is not.
    EXPECT_TRUE (session->getPostUpdateResetIds().empty()); // 1.0.6 needs no reset
    unplug ("W");
    listChanges.clear();

    // The unplug during the hold left the slot in place, so ending the hold has to notice that the
    // device is missing and do the removal, with its announcement.
    session->onUpdateFinished();
    EXPECT_EQ (slotIndexOf (key), -1);
    EXPECT_EQ (listChanges, (std::vector<UID>{key}));
}

TEST_F (SessionFixture, PauseDetachesAndReattachesAndDefersArrivals)
{
    const int id = plug (53, "M");
    const UID key{id, DeviceClass::marvenPlus};
    auto& object = attachTestDevice (session->getDeviceState (key));

    suspended.set (true);
    EXPECT_FALSE (session->paused.get()); // the step runs on a later turn of the loop
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (session->paused.get());
    EXPECT_EQ (object.commsTarget.get(), -1);
    EXPECT_EQ (session->getDeviceState (key).audioInputs[0]->commsTarget.get(), -1);

    listChanges.clear();
    // While the session is paused a new device gets no slot and no announcement; it is picked up
    // when the pause ends.
    const int late = plug (74, "L");
    EXPECT_TRUE (listChanges.empty());

    suspended.set (false);
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (session->paused.get());
    EXPECT_EQ (object.commsTarget.get(), id);
    // Only the newcomer is announced. The device that was detached and attached again kept its
    // slot, so for the list nothing changed.
    EXPECT_EQ (listChanges, (std::vector<UID>{{late, DeviceClass::belvixUsb}}));
}

TEST_F (SessionFixture, EachPauseHolderGivesBackOnlyItsOwnHold)
{
    using Holder = Session::PauseHolder;
    // Takes effect at once, unlike the suspended property, whose step waits for the message loop.
    session->holdPause (Holder::factoryReset, true);
    EXPECT_TRUE (session->paused.get());

    // A suspend and resume while the window holds the session leaves it paused.
    suspended.set (true);
    testing_support::deliverPostedMessages();
    suspended.set (false);
    testing_support::deliverPostedMessages();
    // The suspension has come and gone, giving back its own hold alone. A single shared flag would
    // have ended the pause here.
    EXPECT_TRUE (session->paused.get());
    EXPECT_TRUE (session->isPauseHeldBy (Holder::factoryReset));
    EXPECT_FALSE (session->isPauseHeldBy (Holder::suspension));

    listChanges.clear();
    const int late = plug (53, "M");
    EXPECT_TRUE (listChanges.empty()) << "no slot while a holder holds";

    // The second holder comes in before the first leaves, so there is no moment without a hold in
    // which the waiting device could slip in.
    session->holdPause (Holder::wirelessDiagnostics, true);
    session->holdPause (Holder::factoryReset, false);
    EXPECT_TRUE (session->paused.get()) << "the wizard still holds it";
    EXPECT_TRUE (listChanges.empty());

    session->holdPause (Holder::wirelessDiagnostics, false);
    EXPECT_FALSE (session->paused.get());
    // Letting go of the last hold ends the pause and takes in the waiting device within the same
    // call, with no turn of the loop.
    EXPECT_EQ (listChanges, (std::vector<UID>{{late, DeviceClass::marvenPlus}}));
}

TEST_F (SessionFixture, DeviceBuiltWhileSuspendedStartsDetached)
{
    suspended.set (true);
    testing_support::deliverPostedMessages();
    suspended.set (false); // paused ends later; a rescan runs first
    const int id = plug (53, "M");
    // Runs while the session is still paused, because the resume has been asked for but not
    // delivered.
    session->addAllHidDevices();
    testing_support::deliverPostedMessages();
    // Whatever the rescan did during the pause, the input has to be aimed at the device once the
    // resume has been delivered.
    EXPECT_EQ (session->getDeviceState ({id, DeviceClass::marvenPlus}).audioInputs[0]->commsTarget.get(), id);
}

TEST_F (SessionFixture, IgnoredIdsLeaveTheListAndStayOut)
{
    const int id = plug (35, "A");
    const UID key{id, DeviceClass::rimbel};
    listChanges.clear();

    session->ignoredDeviceIds.set ({id});
    // Setting the ignored ids takes a listed device out at once and announces it, as if it had
    // been unplugged, although it is still connected.
    EXPECT_EQ (listChanges, (std::vector<UID>{key}));
    EXPECT_EQ (slotIndexOf (key), -1);

    session->addAllHidDevices();
    EXPECT_EQ (slotIndexOf (key), -1);

    session->ignoredDeviceIds.set ({});
    EXPECT_EQ (slotIndexOf (key), -1); // nothing comes back by itself
    session->addAllHidDevices();
    EXPECT_EQ (slotIndexOf (key), 0);
}

TEST_F (SessionFixture, FirstGenerationWirelessUnitsNeedAnUpdateAndGetNoSlot)
{
    const int id = plug (30, "P");
    // Product 30 is recognised, as the class in the notice shows, but it is reported through the
    // update notice alone and stays out of the list.
    EXPECT_EQ (updatesRequired, (std::vector<UID>{{id, DeviceClass::pellan2Tx}}));
    EXPECT_TRUE (listChanges.empty());
    EXPECT_EQ (slotIndexOf ({id, DeviceClass::pellan2Tx}), -1);
}

TEST_F (SessionFixture, UpdateAvailableWhenTheCatalogueIsNewer)
{
    // Goes in before the session is made, and the model table is reset after it so that the table
    // is built again from this list.
    setKnownFirmwareList ({KnownFirmware{53, FirmwareVersion{1, 0, 0}}, KnownFirmware{105, FirmwareVersion{0, 0, 0}}});
    SupportedModels::reset();
    makeSession ([] (uint16_t)
                 { return FirmwareVersion{2, 0, 0}; });

    std::vector<UID> available;
    // Connected to the session made just above. The fixture's earlier session is replaced, so a
    // listener put on that one would hear nothing.
    watches.emplace_back (session->updateAvailable.connect ([&] (UID k)
                                                            { available.push_back (k); }));

    const int m = plug (53, "M", 0x0100);
    const int oldLumeo = plug (105, "L1", 0x0029); // 0.2.9: too old to compare
    const int newLumeo = plug (105, "L2", 0x0030); // 0.3.0
    const int notListed = plug (74, "B");
    juce::ignoreUnused (oldLumeo, notListed);
    // Against 2.0.0 the microphone at 1.0.0 is older and announced. Of the two transmitters, 0.3.0
    // is announced and 0.2.9 is not, and product 74, which the list lacks, stays silent.
    EXPECT_EQ (available, (std::vector<UID>{{m, DeviceClass::marvenPlus}, {newLumeo, DeviceClass::lumeoTx}}));
    // The list and the model table are global, so both are put back for the tests that run after
    // this one.
    setKnownFirmwareList ({});
    SupportedModels::reset();
}

//==============================================================================
TEST_F (SessionFixture, Pellan2ButtonModeAndRecordingModeFollowEachOther)
{
    const int id = plug (41, "TX");
    auto& w = session->getWirelessState ({id, DeviceClass::pellan2Tx});

    int recordingChanges = 0;
    auto c = w.recordingMode.changed.connect ([&] (WirelessTxDevice::RecordingModeType)
                                              { ++recordingChanges; });

    // One write sets off a chain: button to Record, recording mode to Button, recording enabled.
    w.buttonMode.set (WirelessDevice::buttonRecord);
    EXPECT_EQ (w.recordingMode.get(), WirelessTxDevice::recordingButton);
    EXPECT_EQ (w.recordEnable.get(), 1);
    // The two properties follow each other, so an echo between them would show up here as a second
    // change.
    EXPECT_EQ (recordingChanges, 1);

    w.buttonMode.set (WirelessDevice::buttonMarker);
    // The coupling also works on leaving: with the button taken off Record, Button recording has
    // no trigger left and turns off.
    EXPECT_EQ (w.recordingMode.get(), WirelessTxDevice::recordingOff);

    w.recordingMode.set (WirelessTxDevice::recordingButton);
    EXPECT_EQ (w.buttonMode.get(), WirelessDevice::buttonRecord);
    w.recordingMode.set (WirelessTxDevice::recordingBackup);
    // Leaving "Button" recording takes "Record" from the button; which function it then
    // has, the transmitter object reads back from its unit.
    EXPECT_NE (w.buttonMode.get(), WirelessDevice::buttonRecord);

    w.buttonMode.set (WirelessDevice::buttonMute); // no recording mode 3: untouched
    EXPECT_EQ (w.recordingMode.get(), WirelessTxDevice::recordingBackup);
}

TEST_F (SessionFixture, OtherTransmittersKeepTheirRecordingModeButStillEnableRecording)
{
    const int id = plug (86, "VT"); // Varnel transmitter
    auto& w = session->getWirelessState ({id, DeviceClass::varnelTx});

    w.buttonMode.set (WirelessDevice::buttonRecord);
    // The button change that moves a Pellan2's recording mode leaves this class alone, so both
    // recording values keep their start values.
    EXPECT_EQ (w.recordingMode.get(), WirelessTxDevice::recordingOff);
    EXPECT_EQ (w.recordEnable.get(), 0);

    w.recordingMode.set (WirelessTxDevice::recordingAlways);
    EXPECT_EQ (w.recordEnable.get(), 1);
    // Still the value set by hand at the start: choosing a recording mode does not reach back to
    // the button for this class.
    EXPECT_EQ (w.buttonMode.get(), WirelessDevice::buttonRecord);
}

TEST_F (SessionFixture, CouplingEndsWithTheSlot)
{
    const int id = plug (45, "TX");
    const UID key{id, DeviceClass::pellan2Tx};
    auto& slot = session->getDeviceState (key);
    unplug ("TX");
    // The slot's record outlives the device, so its properties can still be written. With the
    // coupling left connected, this write would switch the recording mode to Button.
    slot.wireless.buttonMode.set (WirelessDevice::buttonRecord);
    EXPECT_EQ (slot.wireless.recordingMode.get(), WirelessTxDevice::recordingOff);
}

//==============================================================================
TEST_F (SessionFixture, DeviceThatLeavesWhileItsArrivalIsAnnouncedLeavesNothingBehind)
{
    int destroyed = 0;
    bool unplugged = false;
    watches.emplace_back (session->deviceListChanged.connect ([&] (UID k)
                                                              {
                                                                  // Runs inside the plug below. For the departure this
                                                                  // look-up no longer finds a present device, and
                                                                  // together with the flag that keeps the listener
                                                                  // from unplugging twice.
                                                                  auto& slot = session->getDeviceState (k);
                                                                  if (slot.present.get() && ! unplugged)
                                                                  {
                                                                      attachTestDevice (slot, &destroyed);
                                                                      unplugged = true;
                                                                      unplug ("GONE");
                                                                  } }));
    const UID key{plug (53, "GONE"), DeviceClass::marvenPlus};
    // The object was attached in the middle of the announcement. The removal has to destroy it
    // exactly once, and the arrival code that resumes afterwards must not fill the slot again.
    EXPECT_EQ (destroyed, 1);
    EXPECT_EQ (slotIndexOf (key), -1);
    EXPECT_EQ (slotIndexOf (emptySessionKey), 0);
}

TEST_F (SessionFixture, DeviceGoneBeforeItsObjectIsBuiltFreesItsSlot)
{
    const int id = plug (53, "M");
    session->removeDevice ({id, DeviceClass::marvenPlus});
    hid->removeDevice (id); // the registry forgets it; the device is not rescanned yet
    listChanges.clear();

    // The key names a device the registry no longer knows. The call has to end without a slot and
    // without an announcement.
    session->addDevice ({id, DeviceClass::marvenPlus});
    EXPECT_TRUE (listChanges.empty());
    EXPECT_EQ (slotIndexOf ({id, DeviceClass::marvenPlus}), -1);
    EXPECT_EQ (slotIndexOf (emptySessionKey), 0); // not left taken by a dead key
}

namespace
{
/** A device object that keeps asking its unit on a worker thread, as the wireless and
    microphone objects poll; its destructor ends the request before it goes. */
struct PollingTestDevice : CommsTargeteable
{
    // The thread starts in the initialiser list, so the object is already polling when the
    // constructor returns.
    PollingTestDevice (HidDevices& hid, int id)
        : worker ([this, &hid, id]
                  {
                      while (! stop)
                      {
                          uint8_t request[8] = { 0x11 };
                          uint8_t reply[32] {};
                          hidTransact (9, 0x11, request, sizeof (request), reply, sizeof (reply), id, hid, true, 5);
                          ++requests;
                      } })
    {
    }
    ~PollingTestDevice() override
    {
        // The flag has to be set before the join, or the loop would not end. The worker finishes
        // the request it is in, so the registry has to outlive this object.
        stop = true;
        worker.join();
    }
    // Members are initialised in the order they are declared. The flag and the counter stand
    // before the thread because it reads both as soon as it starts; with the thread first it could
    // see them uninitialised.
    std::atomic<bool> stop{false};
    std::atomic<int> requests{0};
    std::thread worker;
};
} // namespace

TEST_F (SessionFixture, DeviceRemovedWhileItsObjectWaitsForAReplyLeavesNoDanglingObject)
{
    const int id = plug (53, "P");
    const UID key{id, DeviceClass::marvenPlus};
    auto& slot = session->getDeviceState (key);
    HidDeviceLease lease (*hid, id);
    auto object = std::make_unique<PollingTestDevice> (*hid, id);
    // Good for the wait below alone: the unplug deletes the object it points to.
    auto* raw = object.get();
    slot.device = std::move (object);
    // Waiting for more than two requests makes sure the worker is well inside its loop when the
    // device goes. An unplug before the first request would not test the wait.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return raw->requests > 2; },
                                                       2000));

    unplug ("P");
    // The object is already gone when unplug returns, so its destructor has run and the worker was
    // joined on the way.
    EXPECT_EQ (slot.device, nullptr);
    EXPECT_EQ (slotIndexOf (key), -1);
}

TEST_F (SessionFixture, ResetPutsConsoleAndChargingCaseMembersBack)
{
    const UID halvex{plug (48, "H"), DeviceClass::halvex};
    const UID varnel{plug (88, "V"), DeviceClass::varnelRx};
    auto& h = session->getDeviceState (halvex);
    auto& v = session->getDeviceState (varnel);
    ASSERT_TRUE (h.present.get() && v.present.get());

    // Each value written here differs from its start value, so a reset that leaves one out shows.
    h.console.driveMode.set (true);
    h.console.drivePath.set ("/media/h");
    v.wireless.nestraPresent.set (true);
    v.wireless.nestraId.set ("0000ABCD");
    v.wireless.storageState.set (massStorageMounting);

    unplug ("H");
    EXPECT_FALSE (h.console.driveMode.get());
    // The start value depends on the class: 5 after a Halvex and 6 after a Quelby, while the
    // default record holds 0.
    EXPECT_EQ (h.console.transferMode.get(), 5);
    EXPECT_TRUE (h.console.drivePath.get().isEmpty());

    // One console at a time: the streaming console gets its slot once the first has left.
    const UID quelby{plug (56, "Q"), DeviceClass::quelby};
    // The freed slot 0 is the lowest, so q names the same slot as h. That is why the checks on h
    // come before this plug.
    auto& q = session->getDeviceState (quelby);
    ASSERT_TRUE (q.present.get());
    q.console.multitrackMode.set ((OutputMultiModeType)2);

    unplug ("Q");
    unplug ("V");
    EXPECT_EQ (q.console.transferMode.get(), 6);
    EXPECT_EQ (q.console.multitrackMode.get(), 0);
    EXPECT_FALSE (v.wireless.nestraPresent.get());
    EXPECT_TRUE (v.wireless.nestraId.get().isEmpty());
    EXPECT_EQ (v.wireless.storageState.get(), massStorageNone);
}

TEST_F (SessionFixture, ASlotMakesTheLargeBlocksOfItsOwnFamilyOnly)
{
    // The two flags at the end say which large block the slot must have after the plug. The
    // switcher's block must be missing in each row.
    struct Case
    {
        const char* name;
        uint16_t productId;
        uint32_t deviceClass;
        bool halvex;
        bool quelby;
    };
    const std::vector<Case> cases{
        {"USB microphone", 53, DeviceClass::marvenPlus, false, false},
        {"two-channel interface", 35, DeviceClass::rimbel, false, false},
        {"wireless receiver", 88, DeviceClass::varnelRx, false, false},
        {"four-channel console", 48, DeviceClass::halvex, true, false},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The counter gives every device its own serial number, F0, F1 and so on. The devices stay
        // plugged, so each row gets a slot of its own.
        const UID key{plug (c.productId, "F" + juce::String (n++)), c.deviceClass};
        ASSERT_GE (slotIndexOf (key), 0);
        const auto& slot = session->getDeviceState (key);
        // Asked through find(), since reaching into the block with the arrow would make it and so
        // spoil the result.
        EXPECT_EQ (slot.halvex.find() != nullptr, c.halvex);
        EXPECT_EQ (slot.quelby.find() != nullptr, c.quelby);
        EXPECT_EQ (slot.zantor.find(), nullptr);
    }

    auto reply = ZantorDevices::DiscoveryReply{"127.0.0.21", "<zantor name=\"Stage\" serial_no=\"Z1\" sw_version=\"1.0.04.100\"/>",
                                               ZantorDevices::wiredLinkLocal};
    // A switcher has no product id to plug. It comes in through discovery, so it is checked
    // outside the table.
    session->getZantorDevices().applyReplies ({reply});
    const UID switcher{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.21"), DeviceClass::zantor};
    ASSERT_GE (slotIndexOf (switcher), 0);
    const auto& switcherSlot = session->getDeviceState (switcher);
    EXPECT_NE (switcherSlot.zantor.find(), nullptr);
    EXPECT_EQ (switcherSlot.halvex.find(), nullptr);
    EXPECT_EQ (switcherSlot.quelby.find(), nullptr);
}

TEST_F (SessionFixture, AMicrophoneSlotHoldsTheRecordOfItsOwnFamilyOnly)
{
    // No device has this key, so a look-up with it gives a family's default record, the yardstick
    // for the comparisons below.
    const UID ghost{12345, 99};
    const auto& probes = familyRecordProbes();
    int n = 0;
    for (const auto& own : probes)
    {
        SCOPED_TRACE (own.name);
        const UID key{plug (own.productId, "M" + juce::String (n++)), own.deviceClass};
        ASSERT_GE (slotIndexOf (key), 0);
        auto& slot = session->getDeviceState (key);
        ASSERT_NE (slot.device, nullptr);

        for (const auto& other : probes)
        {
            SCOPED_TRACE (other.name);
            // Compares addresses, which works because both loops walk the one static table.
            if (&other == &own)
            {
                // Made when the slot was filled, and what the session hands the pages.
                ASSERT_NE (other.findIn (slot), nullptr);
                EXPECT_EQ (other.lookUp (*session, key), other.findIn (slot));
                // Being equal to the slot's record is not enough. The record must also differ from
                // the default, or two look-ups that both miss would agree with each other.
                EXPECT_NE (other.lookUp (*session, key), other.lookUp (*session, ghost));
                continue;
            }
            // Another family's look-up with this key answers the default record, makes
            // nothing in the slot, and a write through it reaches nobody.
            EXPECT_EQ (other.lookUp (*session, key), other.lookUp (*session, ghost));
            other.write (*session, key);
            // Read back through the same key that wrote it, so it would show a change to the
            // default record as well as one to the slot.
            EXPECT_FALSE (other.written (*session, key));
            EXPECT_EQ (other.findIn (slot), nullptr);
        }

        // The slot's own record takes the write.
        own.write (*session, key);
        EXPECT_TRUE (own.written (*session, key));
    }
}

TEST_F (SessionFixture, AFamilyBlockOutlivesItsDeviceForThePagesStillFollowingIt)
{
    const UID halvex{plug (48, "H"), DeviceClass::halvex};
    // Kept from before the unplug, since afterwards the key finds no slot. It later shows that the
    // second console took the same one.
    const int index = slotIndexOf (halvex);
    ASSERT_GE (index, 0);

    // A page holds the console's block and listens to it, as it does until it rebinds.
    auto& held = session->getHalvexState (halvex);
    std::vector<float> heard;
    sigslot::scoped_connection page = held.channels[0].hpfFrequency.changed.connect ([&] (float f)
                                                                                    { heard.push_back (f); });

    unplug ("H");
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return slotIndexOf (halvex) == -1; },
                                                       5000));

    // The streaming console takes the same slot: its own block is made beside the one held.
    const UID quelby{plug (56, "Q"), DeviceClass::quelby};
    ASSERT_EQ (slotIndexOf (quelby), index);
    auto& slot = session->getDeviceState (quelby);
    EXPECT_NE (slot.quelby.find(), nullptr);
    // Same address as before the unplug: using the slot for another family neither frees nor
    // rebuilds the block a page still refers to.
    EXPECT_EQ (slot.halvex.find(), &held);

    held.channels[0].hpfFrequency.set (120.0f);
    // Exactly one entry: the page's connection survived the unplug and the reuse of the slot, and
    // neither of them sent a change of its own to the page.
    EXPECT_EQ (heard, (std::vector<float>{120.0f}));
}

TEST_F (SessionFixture, ADeviceIsReadyOnceItsAudioInputsAreOpen)
{
    struct Case
    {
        const char* name;
        uint16_t productId;
        uint32_t deviceClass;
        bool endpoint;
        bool hardwareVolume;
        bool ready;
    };
    const std::vector<Case> cases{
        {"capture volume", 53, DeviceClass::marvenPlus, true, true, true},
        {"no capture endpoint", 53, DeviceClass::marvenPlus, false, true, false},
        {"no hardware volume", 53, DeviceClass::marvenPlus, true, false, false},
        {"two-channel interface", 35, DeviceClass::rimbel, true, true, true},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto serial = "R" + juce::String (n++);
        // The capture endpoint has to exist before the device is plugged, because the inputs are
        // opened on arrival. Its name is derived from the serial number, which ties the two
        // together. A row without an endpoint leaves this out, and its hardwareVolume then has no
        // effect.
        if (c.endpoint)
            captureBackend.plug (siblingOf (serial))->hardwareVolume = c.hardwareVolume;
        const UID key{plug (c.productId, serial), c.deviceClass};
        ASSERT_GE (slotIndexOf (key), 0);

        EXPECT_EQ (session->isDeviceReady (key), c.ready);
        const auto& input = session->getDeviceState (key).audioInput;
        EXPECT_EQ (input.volumeAvailable.get(), c.ready);
        // The upper limit comes from the opened input: 30 once the volume is there, and still 0
        // when the endpoint or its hardware volume is missing.
        EXPECT_EQ (input.volumeMax.get(), c.ready ? 30.0f : 0.0f);
        if (c.deviceClass == DeviceClass::rimbel)
        {
            // The single ready answer covers both inputs, so a two-channel interface has its
            // second one checked too.
            EXPECT_TRUE (session->getDeviceState (key).audioInput2.volumeAvailable.get());
        }

        // Suspending this one id ends readiness although the device is still plugged and keeps its
        // slot. The unplug must then leave it not ready.
        session->suspendDeviceId (key.id);
        EXPECT_FALSE (session->isDeviceReady (key));
        unplug (serial);
        EXPECT_FALSE (session->isDeviceReady (key));
    }
}

TEST_F (SessionFixture, ASecondConsoleIsRefusedAndAnnouncedUntilTheFirstLeaves)
{
    int announced = 0;
    watches.emplace_back (session->multipleConsolesDetected.connect ([&]
                                                                     { ++announced; }));
    const UID halvex{plug (48, "H1"), DeviceClass::halvex};
    // A different product and class from the first console, so the limit counts consoles of all
    // kinds together and not per class.
    const UID brisko{plug (79, "B1"), DeviceClass::brisko};
    const UID mic{plug (53, "M1"), DeviceClass::marvenPlus};

    EXPECT_GE (slotIndexOf (halvex), 0);
    EXPECT_EQ (slotIndexOf (brisko), -1) << "no slot for the second console";
    EXPECT_GE (slotIndexOf (mic), 0) << "other devices still come in";
    // One announcement: the accepted console and the microphone that came after the refusal raise
    // none.
    EXPECT_EQ (announced, 1);
    EXPECT_EQ (std::count (listChanges.begin(), listChanges.end(), brisko), 0);

    // The first console leaves: the waiting one is taken in without being announced again.
    listChanges.clear();
    unplug ("H1");
    EXPECT_EQ (slotIndexOf (halvex), -1);
    EXPECT_GE (slotIndexOf (brisko), 0);
    EXPECT_TRUE (session->getDeviceState (brisko).present.get());
    // The departure comes first and the waiting console follows, with no second plug and no rescan
    // asked for by the test.
    EXPECT_EQ (listChanges, (std::vector<UID>{halvex, brisko}));
    EXPECT_EQ (announced, 1);
}

TEST_F (SessionFixture, UnknownKeysShareOneDefaultRecordAcrossEveryFamily)
{
    const UID ka{plug (53, "A"), DeviceClass::marvenPlus};
    // With slot 0 taken by a real device, a look-up that wrongly fell back to the first slot would
    // differ from the default and be caught.
    ASSERT_EQ (slotIndexOf (ka), 0);

    // A stale key, a key never seen, and the no-device key (the key a free slot holds).
    for (const UID key : {UID{12345, 99}, UID{7, DeviceClass::zantor}, emptySessionKey})
    {
        SCOPED_TRACE (std::to_string (key.id) + "/" + std::to_string (key.deviceClass));
        auto& slot = session->getDeviceState (key);
        EXPECT_EQ (&slot, &session->getDeviceState (UID{54321, 1}));
        EXPECT_EQ (&slot.zantor->info, &session->getZantorInfo (key));
        EXPECT_EQ (&slot.console, &session->getConsoleState (key));
        // The star makes the block on its first use, so both sides compare the one block of the
        // default record whichever of them asks first.
        EXPECT_EQ (&*slot.halvex, &session->getHalvexState (key));
        EXPECT_EQ (&*slot.quelby, &session->getQuelbyState (key));
        EXPECT_EQ (&slot.wireless, &session->getWirelessState (key));
        EXPECT_EQ (&slot.storageDrivePath, &session->getStorageDrivePath (key));
        EXPECT_EQ (&slot.familyRecords.get<TalvoGo2SlotRecord>(), &session->getFamilyRecord<TalvoGo2SlotRecord> (key));
        EXPECT_EQ (&slot.familyRecords.get<RimbelSlotRecord>().channelMode, &session->getFamilyRecord<RimbelSlotRecord> (key).channelMode);
    }

    // The no-device key is not the free slot the next device gets: a page following no
    // device writes nothing into it.
    auto& free = session->getDeviceState (emptySessionKey);
    free.name.set ("written while no device was meant");
    const UID kb{plug (74, "B"), DeviceClass::belvixUsb};
    // Slot 1 was the first free one, the slot the empty key stands for as an index. The two checks
    // below show that the earlier write went elsewhere.
    ASSERT_EQ (slotIndexOf (kb), 1);
    EXPECT_NE (&session->getDeviceState (kb), &free);
    EXPECT_NE (session->getDeviceState (kb).name.get(), "written while no device was meant");
    // The default record is static and lives on into later tests, so the name is cleared again.
    free.name.set ({});
}

TEST_F (SessionFixture, WritesThroughAnUnknownOrStaleKeyChangeNothingAnyPageShows)
{
    // Valid for a moment and then stale, the kind of key a page still holds after its device has
    // left.
    const UID gone{plug (53, "A"), DeviceClass::marvenPlus};
    unplug ("A");
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return slotIndexOf (gone) == -1; },
                                                       5000));

    // A page bound to the default record hears of every change it would show.
    int heard = 0;
    // The connections have to end with the test. The default record is static, and a listener left
    // on it would go on writing to the local counter after that is gone.
    std::vector<sigslot::scoped_connection> page;
    auto& shown = session->getDeviceState (UID{54321, 1});
    // A generic lambda, because the watched properties hold texts, numbers and switches. The value
    // is ignored; just the fact of a change counts.
    const auto listen = [&] (auto& property)
    { page.push_back (property.changed.connect ([&] (const auto&)
                                                { ++heard; })); };
    listen (shown.name);
    listen (shown.wireless.batteryLevel);
    listen (shown.halvex->channels[2].hpfFrequency);
    listen (shown.console.transferMode);
    listen (shown.zantor->info.scenes[1].name);
    listen (shown.zantor->info.audioSources[3].enabled);
    listen (shown.zantor->info.masterComp.threshold);
    listen (shown.zantor->info.audioSettings.sceneAudioMasks[3]);
    listen (shown.zantor->info.audioSettings.inputAudioMasks[5]);
    listen (shown.familyRecords.get<TalvoGo2SlotRecord>()[0]);
    listen (session->findZantorMetersClient (gone).meteringEnabled);

    // Another page writes through a stale key, an unknown one and the no-device key, by
    // whole record and by family, as a page does before it is bound or after its device left.
    for (const UID key : {gone, UID{7, DeviceClass::zantor}, emptySessionKey})
    {
        SCOPED_TRACE (std::to_string (key.id) + "/" + std::to_string (key.deviceClass));
        session->getDeviceState (key).name.set ("written");
        session->getWirelessState (key).batteryLevel.set (50);
        // forceSet and, two lines on, plain assignment are other ways into a property than set().
        // The default record has to refuse them all.
        session->getHalvexState (key).channels[2].hpfFrequency.forceSet (300.0f);
        session->getConsoleState (key).transferMode.set (TransferModeType (1));
        session->getZantorInfo (key).scenes[1].name = juce::String ("Scene X");
        session->getZantorInfo (key).audioSources[3].enabled.set (true);
        // Goes in through the whole slot record where the lines around it use the family look-up.
        // Both paths have to end at the same refusing record.
        session->getDeviceState (key).zantor->info.masterComp.threshold.forceSet (-3.0f);
        session->getZantorInfo (key).audioSettings.sceneAudioMasks[3].set (0xff);
        session->getDeviceState (key).zantor->info.audioSettings.inputAudioMasks[5].set (0x3);
        session->getFamilyRecord<TalvoGo2SlotRecord> (key)[0].set (true);
        session->getFamilyRecord<RimbelSlotRecord> (key).channelMode.set (Rimbel::channelsSplit);
        session->getStorageDrivePath (key).set ("/media/x");
        session->findZantorMetersClient (key).meteringEnabled.set (true);
    }

    EXPECT_EQ (heard, 0);
    EXPECT_EQ (shown.name.get(), juce::String());
    EXPECT_EQ (shown.wireless.batteryLevel.get(), 0);
    // Refused writes leave the start values and not zeros: 70 here and -20 for the threshold
    // below.
    EXPECT_EQ (shown.halvex->channels[2].hpfFrequency.get(), 70.0f);
    EXPECT_EQ (shown.console.transferMode.get(), TransferModeType (0));
    EXPECT_EQ (shown.zantor->info.scenes[1].name.get(), juce::String());
    EXPECT_FALSE (shown.zantor->info.audioSources[3].enabled.get());
    EXPECT_EQ (shown.zantor->info.masterComp.threshold.get(), -20.0f);
    EXPECT_EQ (shown.zantor->info.audioSettings.sceneAudioMasks[3].get(), 0u);
    EXPECT_EQ (shown.zantor->info.audioSettings.inputAudioMasks[5].get(), 0u);
    EXPECT_FALSE (shown.familyRecords.get<TalvoGo2SlotRecord>()[0].get());
    EXPECT_EQ (shown.familyRecords.get<RimbelSlotRecord>().channelMode.get(), Rimbel::channelsMerged);
    EXPECT_EQ (shown.storageDrivePath.get(), juce::String());
    EXPECT_FALSE (session->findZantorMetersClient (gone).meteringEnabled.get());

    // Every microphone family's default record refuses writes alike.
    for (const auto& probe : familyRecordProbes())
    {
        SCOPED_TRACE (probe.name);
        // The middle key has the family's own class with an id nobody has, so a look-up that
        // checked the class alone would not pass for a miss.
        for (const UID key : {gone, UID{7, probe.deviceClass}, emptySessionKey})
            probe.write (*session, key);
        EXPECT_FALSE (probe.written (*session, emptySessionKey));
    }

    // A connected device's record still takes every write.
    const UID live{plug (74, "B"), DeviceClass::belvixUsb};
    // The counter-check: a session that dropped every write would satisfy all the expectations
    // above and fail here.
    session->getDeviceState (live).name.set ("mine");
    EXPECT_EQ (session->getDeviceState (live).name.get(), "mine");
}
