// The application's transmitter policy on top of the session: which USB transmitters are
// switched to mass-storage mode on arrival, the list of undocked Varnel transmitters, and
// the hold of a transmitter while its storage is formatted.

#include "core/CorvaneSession.h"
#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "devices/KnownFirmware.h"
#include "devices/WirelessDevice.h"
#include "devices/wireless/WirelessNestra.h"
#include "emulators/hid/VirtualHidBackend.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/FirmwareDataOTA.h"
#include "update/GenericFirmwareUpdater.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

using UID = BaseSessionInfo::UID;

namespace
{
struct CorvaneSessionTest : ::testing::Test
{
    emulators::VirtualHidBackend backend;
    std::unique_ptr<HidDevices> hid;
    FirmwareDataOTA catalogue{false, {}, {}, {}, false, false};
    std::unique_ptr<GenericFirmwareUpdater> updater;
    juce::TimeSliceThread background{"Corvane Background"}; // never started: no format runs
    std::unique_ptr<Pellan2DiskFormatter> formatter;
    Property_Base<bool> suspended{false};
    std::unique_ptr<CorvaneSession> session;
    std::vector<std::unique_ptr<emulators::WirelessUnitEmulator>> units;

    void SetUp() override
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
        hid = std::make_unique<HidDevices> (backend);
        hid->stopTimer();
        updater = std::make_unique<GenericFirmwareUpdater> (*hid, catalogue);
        formatter = std::make_unique<Pellan2DiskFormatter> (*hid, background);
    }

    void TearDown() override
    {
        session.reset();
        units.clear();
        formatter.reset();
        updater.reset();
        hid.reset();
    }

    void makeSession (int initialStepDelayMs = 0)
    {
        session = std::make_unique<CorvaneSession> (*hid, *updater, suspended, *formatter, initialStepDelayMs, 1);
    }

    /** Plugs a unit (given its answers by `prepare`, when given) and scans; returns its key. */
    UID plug (uint16_t productId, const juce::String& serial, std::function<void (emulators::WirelessUnitEmulator&)> prepare = {})
    {
        emulators::WirelessUnitDescription unitDescription;
        unitDescription.productId = productId;
        unitDescription.serialNumber = serial;
        units.push_back (std::make_unique<emulators::WirelessUnitEmulator> (backend, unitDescription));
        units.back()->setCommandReply (0x38, {0x38, 0x41, 1}); // no firmware update waiting
        if (prepare)
            prepare (*units.back());
        hid->scan();
        settle();
        const int id = units.back()->deviceId();
        return {id, makeDeviceKey (productId, id).deviceClass};
    }

    /** Waits, bounded, until the session has its units' answers to whether they wait for an
        update, and has gone on with their arrivals or the end of their holds. */
    void settle()
    {
        if (session == nullptr)
            return;
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                           { return !session->isAskingArrivedUnits(); },
                                                           10000));
    }

    MassStorageState storageState (UID key) { return session->getWirelessState (key).storageState.get(); }
};
} // namespace

TEST_F (CorvaneSessionTest, UsbTransmittersAreAskedToSwitchWhenTheyJoinTheList)
{
    struct Case
    {
        uint16_t productId;
        bool switched;
    };
    // Ostrel (68) has no storage; receivers are never switched; an undocked Varnel family
    // transmitter (86, 95) waits to be asked.
    const Case cases[] = {{41, true}, {99, true}, {105, true}, {110, true}, {68, false}, {88, false}, {86, false}, {95, false}};

    makeSession();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        const auto key = plug (c.productId, "S" + juce::String (c.productId));
        ASSERT_GE (session->findSlotIndex (key), 0);
        EXPECT_EQ (storageState (key), c.switched ? massStorageMounting : massStorageNone);
        EXPECT_EQ (session->isTimerRunning (session->findSlotIndex (key)), c.switched);
    }
}

TEST_F (CorvaneSessionTest, DevicesFoundWhileBuildingAreSwitchedByTheDelayedStep)
{
    const auto key = plug (41, "EARLY");
    makeSession (1);
    EXPECT_EQ (storageState (key), massStorageNone) << "announced before the policy listened";

    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return storageState (key) == massStorageMounting; },
                                                       2000));
}

TEST_F (CorvaneSessionTest, TheDelayedStepDoesNothingOnceTheSessionIsGone)
{
    plug (41, "EARLY");
    makeSession (1);
    session.reset();
    // Any timer due by now has been called: a step left behind would have run into the gone session.
    EXPECT_TRUE (testing_support::runTimersDueWithin (50));
}

TEST_F (CorvaneSessionTest, AVarnelTransmitterSwitchesOnlyWhenDocked)
{
    makeSession();
    const auto key = plug (86, "VTX");
    auto& w = session->getWirelessState (key);
    EXPECT_EQ (w.storageState.get(), massStorageNone);
    EXPECT_EQ (session->varnelTxKeys.get(), (std::vector<UID>{key}));

    // Docked: the next list change switches it and it leaves the list.
    w.nestraPresent.set (true);
    session->deviceListChanged (key);
    EXPECT_EQ (w.storageState.get(), massStorageMounting);
    EXPECT_TRUE (session->varnelTxKeys.get().empty());
}

TEST_F (CorvaneSessionTest, AVarnelTransmitterPluggedInItsCaseSwitchesOnceItsFirstReadSaysSo)
{
    makeSession();
    // The unit answers its first read fully: battery, clock, and in case 0x0765CA5E.
    const auto key = plug (86, "VTX", [] (emulators::WirelessUnitEmulator& unit)
                           {
                               unit.setParameter (WirelessDevice::batteryParameter, {80});
                               unit.setParameter (WirelessDevice::clockParameter, {0, 0, 0, 0x60});
                               unit.setParameter (WirelessNestra::parameterId, {1, 0x5E, 0xCA, 0x65, 0x07}); });

    // Its read comes in after it joined the list; no other device arrives to bring a list
    // change, and it is switched all the same.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return storageState (key) == massStorageMounting; },
                                                       5000));
    EXPECT_TRUE (session->getWirelessState (key).nestraPresent.get());
    EXPECT_TRUE (session->varnelTxKeys.get().empty()) << "a docked transmitter is not offered for switching";
}

TEST_F (CorvaneSessionTest, RequestingVarnelStorageSwitchesTheListedTransmitters)
{
    makeSession();
    const auto first = plug (86, "VTX-1");
    const auto second = plug (95, "VTX-2");
    const auto pellan2 = plug (41, "P2");
    ASSERT_EQ (session->varnelTxKeys.get(), (std::vector<UID>{first, second})) << "in list order, Varnel before Pellan3";

    session->requestVarnelTxMassStorage();
    EXPECT_EQ (storageState (first), massStorageMounting);
    EXPECT_EQ (storageState (second), massStorageMounting);
    EXPECT_EQ (storageState (pellan2), massStorageMounting);

    // They leave the list at the next list change.
    session->deviceListChanged (pellan2);
    EXPECT_TRUE (session->varnelTxKeys.get().empty());
}

TEST_F (CorvaneSessionTest, AFormatDetachesTheTransmitterAndSwitchesItAgainWhenItEnds)
{
    makeSession();
    const auto key = plug (41, "FMT");
    auto& w = session->getWirelessState (key);
    auto& object = *session->getDeviceState (key).device;
    w.storagePath.set ("/media/tx");

    formatter->deviceId.set (key.id);
    formatter->started (Pellan2DiskFormatter::State (1));
    EXPECT_EQ (session->getFormattingDeviceId(), key.id);
    EXPECT_TRUE (w.storagePath.get().isEmpty());
    EXPECT_EQ (object.commsTarget.get(), -1);
    const auto& held = session->getHeldDeviceIds();
    EXPECT_NE (std::find (held.begin(), held.end(), key.id), held.end());

    // The unit leaves and returns during the format: its slot stays.
    units.back().reset();
    hid->scan();
    EXPECT_GE (session->findSlotIndex (key), 0);
    plug (41, "FMT");

    int switches = 0;
    sigslot::scoped_connection watch = w.storageState.changed.connect ([&] (MassStorageState s)
                                                                       { switches += s == massStorageMounting ? 1 : 0; });
    session->stopTimer (session->findSlotIndex (key));
    formatter->finished (Pellan2DiskFormatter::State (4));
    settle();
    EXPECT_EQ (session->getFormattingDeviceId(), -1);
    EXPECT_EQ (session->getDeviceState (key).device->commsTarget.get(), key.id) << "re-attached";
    EXPECT_EQ (switches, 1) << "stored again although it held 1";
    EXPECT_TRUE (session->isTimerRunning (session->findSlotIndex (key))) << "the switch starts again";
}

TEST_F (CorvaneSessionTest, AFormatOfAUnitThatDoesNotReturnRemovesItWhenItEnds)
{
    makeSession();
    const auto key = plug (41, "GONE");
    formatter->deviceId.set (key.id);
    formatter->started (Pellan2DiskFormatter::State (1));
    units.back().reset();
    hid->scan();

    formatter->finished (Pellan2DiskFormatter::State (5));

    settle();
    EXPECT_LT (session->findSlotIndex (key), 0);
    EXPECT_TRUE (session->getHeldDeviceIds().empty());
}

TEST_F (CorvaneSessionTest, LeavingStorageModeOnATransmitterThePolicySwitchesStartsTheSwitchCleanly)
{
    // Leaving storage mode re-attaches the unit, and the list change that announces it
    // makes the policy ask for the switch again: that request must not be half undone.
    makeSession();
    const auto key = plug (41, "BACK");
    auto& w = session->getWirelessState (key);
    ASSERT_EQ (w.storageState.get(), massStorageMounting);
    units.back()->clearLog();

    w.storageState.set (massStorageNone);
    settle();
    EXPECT_EQ (w.storageState.get(), massStorageMounting);
    EXPECT_TRUE (w.storageActive) << "the switch phase runs";
    EXPECT_TRUE (session->isTimerRunning (session->findSlotIndex (key)));
    EXPECT_EQ (units.back()->restarts(), 0) << "not restarted to its normal mode in the middle of it";
}
