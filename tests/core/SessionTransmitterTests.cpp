// The session's transmitter handling: entries a receiver reports for its transmitters,
// the apply of their edited settings with its confirmation wait, and the switch of a USB
// transmitter into mass-storage mode. Time is stepped on a manual clock and the timers'
// steps are called directly.

#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "core/SessionWirelessBindings.h"
#include "devices/VarnelRx.h"
#include "devices/WirelessTxThruDevice.h"
#include "devices/wireless/VolumeSerialProvider.h"
#include "emulators/wireless/WirelessUnitEmulator.h"

#include <algorithm>
#include <thread>

using UID = BaseSessionInfo::UID;

namespace
{
// Stands in for the system's list of mounted drives. A test sets volumes directly to mount a
// drive; while the list is empty, no drive can be found.
struct FixtureVolumes : VolumeSerialProvider
{
    std::vector<DriveVolume> listDriveVolumes() override { return volumes; }
    std::vector<DriveVolume> volumes;
};

/** The restart command's data bytes: flag true asks for mass-storage mode, false for normal. */
std::vector<uint8_t> restartCommand (bool toStorage)
{
    // The second byte is inverted against the flag: restartCommand (true) gives 0x51, 0 and
    // restartCommand (false) gives 0x51, 1. The other six bytes stay 0 either way.
    return {0x51, (uint8_t)(toStorage ? 0 : 1), 0, 0, 0, 0, 0, 0};
}

// Counts the logged commands that begin with the given bytes, so a logged command may carry
// further bytes and still match. The size test comes first because std::equal would otherwise read
// past the end of a shorter command.
int countCommands (const emulators::WirelessUnitEmulator& unit, const std::vector<uint8_t>& command)
{
    int n = 0;
    for (auto& c : unit.commands())
        if (c.size() >= command.size() && std::equal (command.begin(), command.end(), c.begin()))
            ++n;
    return n;
}
} // namespace

// Common ground for the receiver and USB transmitter tests: a session on a manual clock, a
// controllable drive list, and the keys from transmitterAdded and transmitterRemoved recorded in
// the order they were signalled. Device timing moves only through tick(), so tests can stop just
// before a limit and then step onto it.
struct TransmitterSessionTest : SessionFixture
{
    ManualClock clock{100000.0};
    FixtureVolumes volumes;
    std::vector<UID> added, removed;

    void SetUp() override
    {
        SessionFixture::SetUp();
        session->setClock (clock);
        // The system provider is a plain pointer to a member of this fixture, so TearDown has to
        // reset it before the fixture is destroyed.
        VolumeSerialProvider::setSystem (&volumes);
        watches.emplace_back (session->transmitterAdded.connect ([this] (UID k)
                                                                 { added.push_back (k); }));
        watches.emplace_back (session->transmitterRemoved.connect ([this] (UID k)
                                                                   { removed.push_back (k); }));
    }

    void TearDown() override
    {
        VolumeSerialProvider::setSystem (nullptr);
        SessionFixture::TearDown();
    }

    // Plugs in a unit and lets the session take it up. The caller owns the result, and resetting
    // it and then calling scanAndSettle() is how the tests unplug it. The command reply is set
    // before the scan because the session asks for it while the unit arrives.
    std::unique_ptr<emulators::WirelessUnitEmulator> plugUnit (uint16_t productId, const juce::String& serial)
    {
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = productId;
        unitDescription.serialNumber = serial;
        auto unit = std::make_unique<emulators::WirelessUnitEmulator> (backend, unitDescription);
        unit->setCommandReply (0x38, {0x38, 0x41, 1}); // no firmware update waiting
        scanAndSettle();
        return unit;
    }

    /** Steps the clock by ms, then runs the timer's step (as its 500 ms tick would). */
    void tick (int timerId, double ms = 500.0)
    {
        // The clock moves before the step runs, so the step sees the new time. The callback is
        // called whether or not the timer is running, which lets tests deliver a late step after a
        // timer has stopped.
        clock.advanceMs (ms);
        session->timerCallback (timerId);
        // A hold that ends asks the unit again whether it waits for an update.
        settleArrivals();
    }
};

//==============================================================================
// Entries of the transmitters a receiver reports

struct ReceiverTest : TransmitterSessionTest
{
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    int receiverId = 0;
    // Borrowed from the session's device entry, so it must not be used once the receiver has been
    // unplugged or ignored.
    VarnelRx* receiver = nullptr;

    void SetUp() override
    {
        TransmitterSessionTest::SetUp();
        unit = plugUnit (88, "RX-1");
        receiverId = unit->deviceId();
        receiver = dynamic_cast<VarnelRx*> (session->getDeviceState ({receiverId, DeviceClass::varnelRx}).device.get());
        ASSERT_NE (receiver, nullptr);
        // The tests say what the receiver reports; its own poll stays out of the way.
        receiver->pollingEnabled.set (false);
        // Tests compare these lists as a whole, so what the receiver's own arrival left in them
        // has to go first.
        listChanges.clear();
        removed.clear(); // the receiver's build reported both transmitters absent
    }

    // The cast to a reference throws std::bad_cast if the object has another type, so a wrong
    // setup fails the test instead of yielding null. The index is 0 or 1 and is not checked.
    WirelessTxThruDevice& transmitter (int index)
    {
        return dynamic_cast<WirelessTxThruDevice&> (receiver->transmitters[(size_t)index]->transmitter());
    }

    // Changes the receiver's own property, and the session reacts within the call: the tests look
    // at the slots and signals right after it without running the message loop.
    void report (int index, bool present) { receiver->transmitters[(size_t)index]->connected.set (present); }

    // Both entries carry the receiver's device id and differ only in their device class, so the id
    // alone does not tell a transmitter from its receiver.
    UID entryKey (int index) const { return {receiverId, index == 0 ? DeviceClass::relayedTx1 : DeviceClass::relayedTx2}; }
};

TEST_F (ReceiverTest, EntriesComeAndGoAsTheReceiverReportsItsTransmitters)
{
    report (1, true);

    EXPECT_TRUE (session->getDeviceState (entryKey (1)).present.get());
    EXPECT_LT (slotIndexOf (entryKey (0)), 0) << "transmitter 1 is not reported";
    EXPECT_EQ (added, (std::vector<UID>{entryKey (1)}));
    EXPECT_EQ (listChanges, (std::vector<UID>{entryKey (1)}));

    report (1, false);
    EXPECT_LT (slotIndexOf (entryKey (1)), 0);
    EXPECT_EQ (removed, (std::vector<UID>{entryKey (1)}));

    // A report of a transmitter already listed adds no second entry.
    report (0, true);
    // Calls the session's handler directly to repeat the report while the transmitter is already
    // connected. The loop below then counts equal keys, which a simple lookup could not do, since
    // it would also succeed with a duplicate.
    session->updateRxTransmitterEntry (true, receiverId, 0);
    int entries = 0;
    for (auto k : session->getConnectedDeviceKeys())
        entries += k == entryKey (0) ? 1 : 0;
    EXPECT_EQ (entries, 1);
}

TEST_F (ReceiverTest, EntriesLeaveWithTheirReceiver)
{
    report (0, true);
    report (1, true);
    ASSERT_GE (slotIndexOf (entryKey (0)), 0);

    unit.reset();
    scanAndSettle();
    EXPECT_LT (slotIndexOf (entryKey (0)), 0);
    EXPECT_LT (slotIndexOf (entryKey (1)), 0);
    EXPECT_EQ (removed, (std::vector<UID>{entryKey (0), entryKey (1)}));
    // Only the receiver is announced; its entries go quietly with it.
    EXPECT_EQ (listChanges, (std::vector<UID>{entryKey (0), entryKey (1), {receiverId, DeviceClass::varnelRx}}));
}

/** A receiver plugged in with a 2.1.3 transmitter paired. The transmitter's status reaches
    the object only after the receiver has reported it present, so the entry cannot be
    refused at once for a version not read yet; once the version is known, an outdated
    transmitter leaves again. */
struct ReceiverWithTransmitterTest : TransmitterSessionTest
{
    // The two arguments have to agree: the transmitter reports 2.1.3, so a listed 2.0.0 lets the
    // entry stay and a listed 3.0.0 makes it leave. The emulated unit is local, so it goes away
    // when this helper returns and callers can't use it afterwards.
    void plugReceiverWithTransmitter (FirmwareVersion knownTransmitterVersion, bool entryStays)
    {
        // The receiver reads transmitter 1 when it attaches; transmitter 2's slot is empty.
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = 88;
        unitDescription.serialNumber = "RX-Q";
        emulators::WirelessUnitEmulator unit (backend, unitDescription);
        unit.setCommandReply (0x38, {0x38, 0x41, 1});
        std::vector<uint8_t> status (34, 0);
        status[0] = 7;                      // serial
        // The version is stored low byte first, with one digit in each half of the low byte: 0x13
        // holds the 1 and the 3, and 0x02 holds the 2, giving 2.1.3.
        status[8] = 0x13, status[9] = 0x02; // firmware 2.1.3
        status[23] = 86;                    // a Varnel transmitter
        unit.setParameter (11, status);
        unit.setParameter (12, std::vector<uint8_t> (34, 0));
        unit.setParameter (15, {'L', 'a', 'v', 0});
        unit.setParameter (WirelessRxDevice::outputModeParameter, {0}); // the receiver's own poll part
        // The list must be in place before the scan, because the entry is judged as soon as the
        // receiver reports it. Product 45 is listed too, as the one that unknown types are looked
        // up under, so a transmitter whose type is still unread has a listed version to be
        // measured against and must still not be refused.
        setKnownFirmwareList ({{88, {3, 0, 0}}, {86, knownTransmitterVersion}, {45, {2, 0, 0}}});
        scanAndSettle();

        const UID receiverKey{unit.deviceId(), DeviceClass::varnelRx};
        const UID entryKey{unit.deviceId(), DeviceClass::relayedTx1};
        if (auto* receiver = dynamic_cast<WirelessRxDevice*> (session->getDeviceState (receiverKey).device.get()))
            receiver->pollingEnabled.set (false);

        EXPECT_LT (slotIndexOf ({unit.deviceId(), DeviceClass::relayedTx2}), 0);
        EXPECT_EQ (added, (std::vector<UID>{entryKey}));
        // Has to be fatal, since front() on an empty vector is undefined.
        ASSERT_FALSE (listChanges.empty());
        EXPECT_EQ (listChanges.front(), receiverKey) << "the receiver first, then the entry its first read brought";
        if (entryStays)
        {
            EXPECT_TRUE (session->getDeviceState (entryKey).present.get());
            EXPECT_EQ (listChanges, (std::vector<UID>{receiverKey, entryKey}));
        }

        // The status follows on the message thread.
        const auto removedBefore = removed.size();
        // Fetched from the session by receiver id and transmitter index instead of through the
        // entry, because in the outdated case the entry may already be gone while the status is
        // awaited.
        auto* transmitter = findRelayedTransmitter (*session, unit.deviceId(), 0);
        ASSERT_NE (transmitter, nullptr);
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return transmitter->firmwareVersion.get() == FirmwareVersion{2, 1, 3}; },
                                                           2000));
        if (entryStays)
        {
            EXPECT_EQ (session->getWirelessState (entryKey).transmitterTypeId.get(), 86);
            EXPECT_GE (slotIndexOf (entryKey), 0);
            EXPECT_TRUE (updatesRequired.empty());
            EXPECT_EQ (removed.size(), removedBefore);
        }
        else
        {
            EXPECT_LT (slotIndexOf (entryKey), 0);
            EXPECT_EQ (updatesRequired, (std::vector<UID>{entryKey}));
            // The arrival waits for the receiver's answer, by when the status may be in already.
            EXPECT_EQ (std::count (removed.begin(), removed.end(), entryKey), 1);
        }
    }
};

TEST_F (ReceiverWithTransmitterTest, ACurrentTransmitterKeepsTheEntryItCameWith)
{
    plugReceiverWithTransmitter ({2, 0, 0}, true);
}

TEST_F (ReceiverWithTransmitterTest, AnOutdatedTransmitterLeavesOnceItsVersionIsRead)
{
    plugReceiverWithTransmitter ({3, 0, 0}, false);
}

TEST_F (ReceiverTest, RemovingTheReceiverDuringAnApplyLeavesNoEntryOnItsDeletedObject)
{
    report (0, true);
    // The reference is used again after the entry has left the list, to show that a later edit no
    // longer reaches a transmitter object.
    auto& entry = session->getDeviceState (entryKey (0));
    entry.wireless.recordingMode.set (WirelessTxDevice::recordingBackup);
    session->syncTransmitterSettings();
    ASSERT_EQ (session->getApplyingTransmitterKeys(), (std::vector<UID>{entryKey (0)}));

    // The user ignores the receiver while the apply runs: its record still exists, yet
    // the entry must go with the receiver's objects.
    session->ignoredDeviceIds.set ({receiverId});
    EXPECT_LT (slotIndexOf (entryKey (0)), 0);
    EXPECT_TRUE (session->getApplyingTransmitterKeys().empty());
    EXPECT_FALSE (session->isTimerRunning (Session::transmitterCheckTimerId));

    entry.wireless.buttonMode.set (WirelessDevice::buttonMarker); // no object behind it any more
    // Calls the step of a timer that has already stopped, 3000 ms on and so past the two-second
    // wait. An apply left behind would now touch the receiver's deleted objects; the test passes
    // by getting through this without a crash.
    tick (Session::transmitterCheckTimerId, 3000);
}

TEST_F (ReceiverTest, ATransmitterWithOlderFirmwareGetsNoEntryButAnUpdateRequired)
{
    struct Case
    {
        uint16_t transmitterType;
        uint16_t listedProduct; ///< the product id the list must hold for this transmitter
        FirmwareVersion transmitterVersion;
        bool refused;
    };
    // An entry is refused only if its version is older than the listed one. Type 77 with 1.0.0
    // shows the lookup: with 45 listed at 2.0.0 it is refused, but with only 86 listed there is
    // nothing to compare with and it is accepted.
    const Case cases[] = {
        {86, 86, {1, 0, 0}, true},
        {86, 86, {2, 0, 0}, false}, // as new as the list
        {99, 99, {1, 9, 9}, true},
        {0, 45, {1, 0, 0}, true}, // unknown types are looked up as 45
        {77, 45, {1, 0, 0}, true},
        {77, 86, {1, 0, 0}, false}, // nothing listed under 45
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.transmitterType);
        setKnownFirmwareList ({{88, {3, 0, 0}}, {c.listedProduct, {2, 0, 0}}});
        auto& tx = transmitter (0);
        // Type and version are set before the report, because the report is the moment at which
        // the session decides on the entry.
        tx.transmitterType.set (c.transmitterType);
        tx.firmwareVersion.set (c.transmitterVersion);
        updatesRequired.clear();

        report (0, true);
        EXPECT_EQ (slotIndexOf (entryKey (0)) >= 0, !c.refused);
        EXPECT_EQ (updatesRequired, c.refused ? std::vector<UID>{entryKey (0)} : std::vector<UID>{});
        // The answer is available for a refused transmitter although it has no entry in the list.
        EXPECT_EQ (session->isTransmitterUpdateAvailable (entryKey (0)), c.refused);
        // Takes the transmitter away again so that the next case starts with a fresh report and no
        // entry left from this one.
        report (0, false);
    }
    EXPECT_FALSE (session->isTransmitterUpdateAvailable ({receiverId, DeviceClass::varnelRx}));
}

//==============================================================================
// Applying an entry's edited settings

TEST_F (ReceiverTest, ApplyingWithNothingPendingStartsNoWait)
{
    report (0, true);
    session->pendingTransmitterKeys.set ({entryKey (0)}); // stale: the entry matches
    session->syncTransmitterSettings();

    EXPECT_FALSE (session->isTimerRunning (Session::transmitterCheckTimerId));
    EXPECT_TRUE (session->getApplyingTransmitterKeys().empty());
    // An apply that finds no difference changes nothing at all, so even the stale key stays in the
    // pending list.
    EXPECT_EQ (session->pendingTransmitterKeys.get(), (std::vector<UID>{entryKey (0)}));
    EXPECT_FALSE (transmitter (0).applying.get());
}

TEST_F (ReceiverTest, AnAppliedEntryWaitsTwoSecondsThenFinishesWhenItsTransmitterIsBack)
{
    report (0, true);
    auto& tx = transmitter (0);
    auto& entry = session->getDeviceState (entryKey (0));
    entry.wireless.recordingMode.set (WirelessTxDevice::recordingBackup);
    ASSERT_EQ (session->pendingTransmitterKeys.get(), (std::vector<UID>{entryKey (0)}));

    unit->clearLog();
    session->syncTransmitterSettings();
    // The transmitter object has the new value as soon as the call returns, while the writes to
    // the unit follow later. That is why the check for them runs the message loop.
    EXPECT_EQ (tx.recordingMode.get(), WirelessTxDevice::recordingBackup);
    EXPECT_TRUE (tx.applying.get());
    EXPECT_TRUE (session->isTimerRunning (Session::transmitterCheckTimerId));
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !unit->parameterWrites().empty(); }))
        << "the settings go to the receiver";

    // Ticks up to and including 2000 ms do nothing.
    for (int i = 0; i < 4; ++i)
        tick (Session::transmitterCheckTimerId);
    EXPECT_TRUE (tx.applying.get());
    EXPECT_EQ (session->getApplyingTransmitterKeys().size(), 1u);

    // The transmitter reports something else meanwhile: the reload after the apply shows it.
    tx.lavGain.set (7);
    // The fifth tick reaches 2500 ms, the first one beyond the two seconds. The transmitter is
    // connected, so the apply ends and the entry is reloaded: it takes over the gain of 7 and
    // keeps the recording mode, which the transmitter already holds from the apply.
    tick (Session::transmitterCheckTimerId);
    EXPECT_FALSE (tx.applying.get());
    EXPECT_TRUE (session->getApplyingTransmitterKeys().empty());
    EXPECT_TRUE (session->pendingTransmitterKeys.get().empty());
    EXPECT_FALSE (session->isTimerRunning (Session::transmitterCheckTimerId));
    EXPECT_EQ (entry.wireless.lavGain.get(), 7);
    EXPECT_EQ (entry.wireless.recordingMode.get(), WirelessTxDevice::recordingBackup);
}

TEST_F (ReceiverTest, AnEntryWhoseTransmitterDropsOutDuringTheApplyStaysAndIsReloadedWhenItReturns)
{
    report (0, true);
    auto& tx = transmitter (0);
    auto& entry = session->getDeviceState (entryKey (0));
    entry.wireless.recordingMode.set (WirelessTxDevice::recordingBackup);
    session->syncTransmitterSettings();

    // Emptied so that a removal or a second addition during the apply would show up below.
    added.clear();
    removed.clear();
    report (0, false);
    EXPECT_TRUE (entry.present.get()) << "kept while applying";
    EXPECT_TRUE (removed.empty());

    // 5000 ms is well past the two-second wait but short of the 23-second limit, so only the
    // missing transmitter keeps the apply open.
    tick (Session::transmitterCheckTimerId, 5000);
    EXPECT_TRUE (tx.applying.get()) << "still waiting for the transmitter";

    report (0, true);
    EXPECT_TRUE (added.empty()) << "not added a second time";
    // Set on the transmitter object only, so the entry can show this name only if it is reloaded
    // when the apply ends.
    tx.deviceName.set ("Back");
    tick (Session::transmitterCheckTimerId);
    EXPECT_FALSE (tx.applying.get());
    EXPECT_EQ (entry.name.get(), "Back");
    EXPECT_TRUE (entry.present.get());
}

TEST_F (ReceiverTest, AnEntryWhoseTransmitterNeverReturnsIsDroppedAfterTwentyThreeSeconds)
{
    report (0, true);
    auto& tx = transmitter (0);
    session->getDeviceState (entryKey (0)).wireless.recordingMode.set (WirelessTxDevice::recordingBackup);
    session->syncTransmitterSettings();
    report (0, false);

    tick (Session::transmitterCheckTimerId, 22900);
    EXPECT_TRUE (tx.applying.get());
    listChanges.clear();

    // 22900 + 100 makes exactly 23000 ms, so the limit itself already counts as expired. The entry
    // that was kept for the apply is dropped here, with the list change that the earlier report of
    // its absence did not cause.
    tick (Session::transmitterCheckTimerId, 100);
    EXPECT_FALSE (tx.applying.get());
    EXPECT_LT (slotIndexOf (entryKey (0)), 0);
    EXPECT_EQ (listChanges, (std::vector<UID>{entryKey (0)}));
    EXPECT_TRUE (session->pendingTransmitterKeys.get().empty());
    EXPECT_FALSE (session->isTimerRunning (Session::transmitterCheckTimerId));

    // The receiver reports it again: it is back.
    report (0, true);
    EXPECT_TRUE (session->getDeviceState (entryKey (0)).present.get());
}

TEST_F (ReceiverTest, DiscardReloadsThePendingEntriesFromTheirTransmitters)
{
    report (0, true);
    report (1, true);
    auto& first = session->getDeviceState (entryKey (0));
    auto& second = session->getDeviceState (entryKey (1));
    first.wireless.recordingMode.set (WirelessTxDevice::recordingBackup);
    second.wireless.recordingMode.set (WirelessTxDevice::recordingBackup);
    ASSERT_EQ (session->pendingTransmitterKeys.get().size(), 2u);

    // This call drops the edits: each pending entry takes its transmitter's values again. The two
    // comparisons below would also hold if the edits had been written to the transmitters, so the
    // last check on recordingOff is what proves the direction.
    session->applyReceiverSettingsToTransmitters();
    EXPECT_EQ (first.wireless.recordingMode.get(), transmitter (0).recordingMode.get());
    EXPECT_EQ (second.wireless.recordingMode.get(), transmitter (1).recordingMode.get());
    EXPECT_TRUE (session->pendingTransmitterKeys.get().empty());
    EXPECT_EQ (transmitter (0).recordingMode.get(), WirelessTxDevice::recordingOff) << "nothing written";
}

TEST_F (ReceiverTest, ApplyingChosenKeysLeavesTheOtherPendingEntryAlone)
{
    report (0, true);
    report (1, true);
    session->getDeviceState (entryKey (0)).wireless.recordingMode.set (WirelessTxDevice::recordingBackup);
    session->getDeviceState (entryKey (1)).wireless.recordingMode.set (WirelessTxDevice::recordingBackup);

    // With keys given, only those entries are applied; the call without arguments in the other
    // tests takes up the pending ones. Transmitter 1 therefore keeps recordingOff although its
    // entry is edited too.
    session->syncTransmitterSettings ({entryKey (1)});
    EXPECT_EQ (session->getApplyingTransmitterKeys(), (std::vector<UID>{entryKey (1)}));
    EXPECT_FALSE (transmitter (0).applying.get());
    EXPECT_EQ (transmitter (0).recordingMode.get(), WirelessTxDevice::recordingOff);
    EXPECT_EQ (transmitter (1).recordingMode.get(), WirelessTxDevice::recordingBackup);
}

//==============================================================================
// Switching a USB transmitter to mass-storage mode

struct MassStorageTest : TransmitterSessionTest
{
    static constexpr uint16_t pellan2Tx = 41;
    static constexpr uint32_t rfid = 0x00ab12cd;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    int id = 0;
    UID key;
    // Slot of the transmitter in the session, which is also the id of the timer that drives its
    // storage switch. Hence tick (index) and isTimerRunning (index) throughout these tests.
    int index = -1;

    void plugTransmitter (uint16_t productId = pellan2Tx)
    {
        unit = makeUnit (productId);
        scanAndSettle();
        id = unit->deviceId();
        key = {id, makeDeviceKey (productId, id).deviceClass};
        index = slotIndexOf (key);
        ASSERT_GE (index, 0);
        transmitterObject().pollingEnabled.set (false);
    }

    // Only builds the unit; the session learns of it at the next scan. Each unit gets the same
    // serial number and rfid, so a second one made after a reset passes for the same transmitter
    // coming back.
    std::unique_ptr<emulators::WirelessUnitEmulator> makeUnit (uint16_t productId)
    {
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = productId;
        unitDescription.serialNumber = "TX-1";
        auto u = std::make_unique<emulators::WirelessUnitEmulator> (backend, unitDescription);
        u->setCommandReply (0x38, {0x38, 0x41, 1});
        u->setRfid (rfid);
        return u;
    }

    WirelessTxDevice& transmitterObject() { return dynamic_cast<WirelessTxDevice&> (*session->getDeviceState (key).device); }
    WirelessState& state() { return session->getWirelessState (key); }
    // Compares device ids, not keys. A held device keeps its slot while its unit is away during
    // the restart.
    bool held() const { return std::find (session->getHeldDeviceIds().begin(), session->getHeldDeviceIds().end(), id) != session->getHeldDeviceIds().end(); }

    /** Runs the switch phase to its end (3000 ms after the request). */
    void requestAndSwitch()
    {
        // Setting the state is the request itself: the session starts the slot's timer in
        // response. Five ticks bring it to 2500 ms, and the sixth reaches 3000 ms and performs the
        // switch.
        state().storageState.set (massStorageMounting);
        ASSERT_TRUE (session->isTimerRunning (index));
        for (int i = 0; i < 5; ++i)
            tick (index);
        ASSERT_EQ (unit->restarts(), 0) << "waits 3000 ms first";
        tick (index);
    }
};

TEST_F (MassStorageTest, TheTransmitterRestartsLeavesAndComesBackWithItsDrive)
{
    plugTransmitter();
    ASSERT_EQ (transmitterObject().storageVolumeSerial.get(), rfid);

    requestAndSwitch();
    EXPECT_EQ (countCommands (*unit, restartCommand (true)), 1);
    EXPECT_TRUE (held());
    EXPECT_EQ (transmitterObject().commsTarget.get(), -1) << "detached while it switches";

    // The unit leaves: the slot stays.
    unit.reset();
    scanAndSettle();
    // Short of the five seconds after which a unit that stays away loses its slot.
    tick (index, 1000);
    EXPECT_TRUE (session->getDeviceState (key).present.get());

    // It comes back still in its normal mode: asked once more.
    unit = makeUnit (pellan2Tx);
    scanAndSettle();
    // The new emulator has its own command log, so this one command is a second request and not
    // the one counted above.
    EXPECT_EQ (countCommands (*unit, restartCommand (true)), 1);

    // The drive wait is counted from the tick that first sees the interface, not from the scan.
    // 2500 ms after it nothing is looked up yet, and the next 500 ms complete the 3000. The
    // foreign volume comes first in the list to show that the drive is matched by its serial.
    tick (index); // interface first seen
    volumes.volumes = {{"/media/other", 0x1111}, {"/media/tx", rfid}};
    tick (index, 2500);
    EXPECT_TRUE (state().storagePath.get().isEmpty()) << "looks 3000 ms after the interface is back";

    listChanges.clear();
    tick (index);
    EXPECT_EQ (state().storagePath.get(), "/media/tx");
    // The state does not change on success; a filled storagePath is what marks the drive as found.
    EXPECT_EQ (state().storageState.get(), massStorageMounting);
    EXPECT_FALSE (held());
    EXPECT_EQ (transmitterObject().commsTarget.get(), id) << "re-attached";
    EXPECT_EQ (listChanges, (std::vector<UID>{key}));
    EXPECT_FALSE (session->isTimerRunning (index));
}

TEST_F (MassStorageTest, NoDriveWithinTwentyThreeSecondsEndsInStateTwo)
{
    plugTransmitter();
    transmitterObject().storageVolumeSerial.set (0); // looked up as "0": matches no volume
    volumes.volumes = {{"/media/other", 0x1111}};
    requestAndSwitch();

    // The limit runs from the switch, not from the request. The loop makes 45 ticks, up to 22500
    // ms after the switch, and the tick after it reaches 23000.
    for (int t = 500; t < 23000; t += 500)
        tick (index);
    EXPECT_EQ (state().storageState.get(), massStorageMounting);
    EXPECT_TRUE (held());

    tick (index);
    EXPECT_EQ (state().storageState.get(), massStorageEnded);
    EXPECT_TRUE (state().storagePath.get().isEmpty());
    EXPECT_FALSE (held());
    EXPECT_EQ (transmitterObject().commsTarget.get(), id);
    EXPECT_FALSE (session->isTimerRunning (index));
}

TEST_F (MassStorageTest, AUnitThatNeverComesBackIsRemovedAfterFiveSeconds)
{
    plugTransmitter();
    requestAndSwitch();
    unit.reset();
    scanAndSettle();

    tick (index, 4500);
    EXPECT_TRUE (session->getDeviceState (key).present.get());

    listChanges.clear();
    // 4500 + 500 makes 5000 ms, at which the hold ends and the slot is removed with it.
    tick (index);
    EXPECT_LT (slotIndexOf (key), 0);
    EXPECT_FALSE (held());
    EXPECT_EQ (listChanges, (std::vector<UID>{key}));
    EXPECT_FALSE (session->isTimerRunning (index));
}

TEST_F (MassStorageTest, AUnitThatVanishesBeforeTheRestartLeavesWithItsSlot)
{
    plugTransmitter();
    state().storageState.set (massStorageMounting);
    tick (index);

    unit.reset();
    scanAndSettle();
    EXPECT_LT (slotIndexOf (key), 0) << "not held yet: removed like any device";
    // The removal has already ended the switch, so this is a late step for a slot that is gone. It
    // must neither start the timer again nor hold the id.
    tick (index);
    EXPECT_FALSE (session->isTimerRunning (index));
    EXPECT_FALSE (held());
}

TEST_F (MassStorageTest, AFailedRestartWriteEndsInStateTwoAndTheMountPhaseEndsAtTheLimit)
{
    plugTransmitter();
    state().storageState.set (massStorageMounting);
    tick (index, 2500);

    // The restart write hangs and is then let go as failed.
    emulators::VirtualHidFaults faults;
    faults.writeTimesOut = true;
    unit->device().setFaults (faults);
    // The step below blocks in its write on the test's own thread, so another thread has to let it
    // go. It waits until the write is really blocked, then clears the faults before the release so
    // that later writes don't hang as well.
    std::thread releaser ([this]
                          {
                              unit->device().waitForBlockedWrites (1, 5000);
                              unit->device().setFaults ({});
                              unit->device().releaseBlockedWrites(); });
    tick (index);
    releaser.join();

    EXPECT_EQ (unit->restarts(), 0);
    EXPECT_EQ (state().storageState.get(), massStorageEnded);
    EXPECT_FALSE (held());
    EXPECT_TRUE (session->isTimerRunning (index)) << "the timer keeps running";

    // With the restart failed, the limit still counts from the request. 3000 ms have passed, the
    // loop's 39 ticks lead to 22500, and the tick after it reaches 23000, where the timer stops
    // and the transmitter is attached again.
    for (int t = 3500; t < 23000; t += 500)
        tick (index);
    EXPECT_TRUE (session->isTimerRunning (index));
    tick (index);
    EXPECT_FALSE (session->isTimerRunning (index));
    EXPECT_EQ (transmitterObject().commsTarget.get(), id);
}

TEST_F (MassStorageTest, ADockedVarnelTransmitterIsOnlyDetachedAndItsDriveFound)
{
    plugTransmitter (86);
    // With this flag set, the switch step sends no restart command. It only detaches the
    // transmitter, and the drive search then runs as usual.
    state().nestraPresent.set (true);
    volumes.volumes = {{"/media/varnel", rfid}};

    requestAndSwitch();
    EXPECT_EQ (unit->restarts(), 0);
    EXPECT_FALSE (held()) << "not held: nothing was restarted";
    EXPECT_EQ (transmitterObject().commsTarget.get(), -1);

    tick (index); // first seen
    tick (index, 3000);
    EXPECT_EQ (state().storagePath.get(), "/media/varnel");
    EXPECT_EQ (transmitterObject().commsTarget.get(), id);
}

TEST_F (MassStorageTest, LeavingMassStorageResumesAndRestartsToNormalMode)
{
    plugTransmitter();
    volumes.volumes = {{"/media/tx", rfid}};
    requestAndSwitch();
    tick (index);
    tick (index, 3000);
    ASSERT_EQ (state().storagePath.get(), "/media/tx");

    unit->clearLog();
    // Going back to massStorageNone clears the path and sends the restart to normal mode, unlike
    // massStorageEnded, which only resumes the transmitter.
    state().storageState.set (massStorageNone);
    settleArrivals();
    EXPECT_TRUE (state().storagePath.get().isEmpty());
    EXPECT_FALSE (state().storageActive);
    EXPECT_EQ (countCommands (*unit, restartCommand (false)), 1);
}

TEST_F (MassStorageTest, GivingUpResumesTheHeldTransmitter)
{
    plugTransmitter();
    requestAndSwitch();
    ASSERT_TRUE (held());

    state().storageState.set (massStorageEnded);
    settleArrivals();
    EXPECT_FALSE (held());
    EXPECT_EQ (transmitterObject().commsTarget.get(), id);
    // The one restart counted is the earlier switch into storage mode.
    EXPECT_EQ (unit->restarts(), 1) << "no restart back to normal mode";
}

TEST_F (MassStorageTest, OstrelTransmittersDoNotFollowTheStorageState)
{
    plugTransmitter (68);
    state().storageState.set (massStorageMounting);
    EXPECT_FALSE (session->isTimerRunning (index));
}

TEST_F (MassStorageTest, ASwitchCutShortByRemovalDoesNotCarryOverToTheNextDeviceInTheSlot)
{
    plugTransmitter();
    state().storageState.set (massStorageMounting);
    tick (index);
    unit.reset();
    scanAndSettle();
    ASSERT_FALSE (session->isTimerRunning (index));

    // Another transmitter takes the slot; the earlier switch's timer step must not touch it.
    emulators::WirelessUnitDescription other;
    other.productId = pellan2Tx;
    other.serialNumber = "TX-2";
    auto next = std::make_unique<emulators::WirelessUnitEmulator> (backend, other);
    next->setCommandReply (0x38, {0x38, 0x41, 1});
    scanAndSettle();
    const UID nextKey{next->deviceId(), DeviceClass::pellan2Tx};
    // The test only means something if the new transmitter has the same slot, since that makes the
    // old timer id its own.
    ASSERT_EQ (slotIndexOf (nextKey), index);

    // 30000 ms is beyond the 3, 5 and 23 second limits, so any state left from the earlier switch
    // would act on this step.
    tick (index, 30000);
    EXPECT_EQ (session->getWirelessState (nextKey).storageState.get(), massStorageNone);
    EXPECT_EQ (next->restarts(), 0);
}

TEST_F (MassStorageTest, ClosingTheSessionReturnsUsbTransmittersToNormalMode)
{
    struct Case
    {
        uint16_t productId;
        bool restarted;
    };
    const Case cases[] = {{41, true}, {86, true}, {95, true}, {99, true}, {68, false}, {105, false}, {110, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        auto u = makeUnit (c.productId);
        scanAndSettle();
        // A fresh session for each case finds the unit already plugged in. The unit outlives
        // session.reset() below, so its log can still be read for the command sent while the
        // session closes.
        makeSession();
        settleArrivals();
        ASSERT_EQ (session->getConnectedDeviceKeys().size(), 1u);
        u->clearLog();
        session.reset();
        EXPECT_EQ (countCommands (*u, restartCommand (false)), c.restarted ? 1 : 0);
    }
}
