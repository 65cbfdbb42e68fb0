/*
 * Checks how a session and a firmware updater share a device: who may talk to it during an update,
 * and when a newer version is offered or demanded. The fixture replaces the base's session with
 * one built on a test updater, whose state the tests change by hand to play an update. Two further
 * tests vary the catalogue, the stored images and the known-firmware list, then plug in units and
 * compare the signals. Those settings are global, so they must be in place before a unit is
 * plugged in and be put back afterwards.
 */
#include "FirmwareUpdaterTestSupport.h"
#include "SessionTestFixture.h"

#include "../update/FirmwareTestRig.h"

#include "core/DeviceClasses.h"
#include "core/DeviceFactoryTable.h"
#include "update/DefaultKnownFirmwareList.h"
#include "update/FirmwareDataOTA.h"

using UID = BaseSessionInfo::UID;
using State = FirmwareUpdater::State;

namespace
{
/** A session built the way the engine builds it: on the engine's firmware updater. */
struct SessionOnUpdaterFixture : SessionFixture
{
    // Declared before the updater that is built on it, so it also outlives it.
    FirmwareDataOTA catalogue{false, {}, {}, {}, false, false}; // stored images only
    std::unique_ptr<TestGenericUpdater> updater;

    void SetUp() override
    {
        SessionFixture::SetUp();
        // The base has already built a session without this updater. It has to go before a new one
        // is made on the same HidDevices.
        session.reset();
        // The list names the product ids this updater serves; a unit of type 53 therefore finds
        // none.
        updater = std::make_unique<TestGenericUpdater> (*hid, catalogue, std::vector<uint16_t>{58, 84});
        session = std::make_unique<Session> (*hid, *updater, suspended, 1);
        // Lets messages posted during construction run out before the listener is attached, so
        // they are not recorded as changes. The listener is connected anew because the base's
        // session is gone.
        testing_support::deliverPostedMessages();
        watches.emplace_back (session->deviceListChanged.connect ([this] (UID k)
                                                                  { listChanges.push_back (k); }));
    }

    void TearDown() override
    {
        // The base cleans up first, while the updater its session was built on still exists. The
        // firmware list and the supported models outlive a test, so they are put back for the next
        // one.
        SessionFixture::TearDown();
        updater.reset();
        setKnownFirmwareList ({});
        SupportedModels::reset();
    }
};
} // namespace

TEST_F (SessionOnUpdaterFixture, UpdateThroughTheUpdaterHoldsTheDeviceUntilItEnds)
{
    const int id = plug (58, "W", 0x0105);
    const UID key{id, DeviceClass::wendro2};
    auto& slot = session->getDeviceState (key);
    ASSERT_NE (slot.device, nullptr);
    EXPECT_EQ (slot.device->commsTarget.get(), id);
    listChanges.clear();

    updater->deviceId.set (id);
    auto& concrete = *updater->current();
    // Reports the state as a running update would, without writing any firmware.
    concrete.stateChanged (State::Updating);
    EXPECT_EQ (session->getHeldDeviceIds(), (std::vector<int>{id}));
    // Holding a device means letting go of it: the object and its audio inputs lose their target,
    // which leaves the device to the updater.
    EXPECT_EQ (slot.device->commsTarget.get(), -1);
    EXPECT_EQ (slot.audioInputs[0]->commsTarget.get(), -1);

    // Later state reports of the same update change nothing; the bootloader's departure and
    // return leave the slot alone.
    concrete.stateChanged (State::Updating);
    // Unplugging would normally empty the slot. While the id is held, slot 0 stays and no list
    // change is reported.
    unplug ("W");
    plug (58, "W", 0x0106);
    EXPECT_EQ (session->getHeldDeviceIds(), (std::vector<int>{id}));
    EXPECT_EQ (slotIndexOf (key), 0);
    EXPECT_TRUE (listChanges.empty());

    concrete.finish (State::Succeeded);
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (session->getHeldDeviceIds().empty());
    ASSERT_NE (slot.device, nullptr);
    EXPECT_EQ (slot.device->commsTarget.get(), id);
    // The version word is read digit by digit, so 0x0106 is 1.0.6. The slot shows the version of
    // the unit that came back, not the 1.0.5 it was first plugged in with.
    EXPECT_EQ (slot.firmwareVersion, (FirmwareVersion{1, 0, 6}));
}

TEST_F (SessionOnUpdaterFixture, FailedStartWithoutAConcreteUpdaterReleasesNothingHeld)
{
    const int id = plug (53, "M"); // served by no updater here
    updater->deviceId.set (id);
    updater->startUpdate(); // Failed at once, before any state report
    EXPECT_TRUE (session->getHeldDeviceIds().empty());
    ASSERT_NE (session->getDeviceState ({id, DeviceClass::marvenPlus}).device, nullptr);
    // The device still has its target, so the failed start neither held it nor disturbed it.
    EXPECT_EQ (session->getDeviceState ({id, DeviceClass::marvenPlus}).device->commsTarget.get(), id);
}

TEST_F (SessionOnUpdaterFixture, AvailableVersionComesFromTheUpdatersCatalogue)
{
    // The catalogue offers the stored 1.1.4 for type 84 when online firmware is not allowed
    // and this build carries the image.
    firmware_test::SyntheticFirmwareImages images;
    images.add ({"Arvola_5th_Gen_v1.1.4.bin", 45056}, {1, 1, 4});
    // The provider is a pointer to a local object, so it has to be cleared before the test ends.
    setFirmwareImageProvider (&images);
    setKnownFirmwareList ({KnownFirmware{84, FirmwareVersion{1, 0, 0}}});
    SupportedModels::reset();
    std::vector<UID> available;
    watches.emplace_back (session->updateAvailable.connect ([&] (UID k)
                                                            { available.push_back (k); }));

    // 0x0113 is 1.1.3, above the listed 1.0.0 and below the stored 1.1.4, so it is offered an
    // update. The next unit is already at 1.1.4 and gets none.
    const int older = plug (84, "A", 0x0113);
    const int current = plug (84, "B", 0x0114);
    juce::ignoreUnused (current);
    EXPECT_EQ (available, (std::vector<UID>{{older, DeviceClass::arvolaFifthGen}}));

    // Without the image nothing is offered: the update would find nothing to write.
    setFirmwareImageProvider (nullptr);
    available.clear();
    plug (84, "C", 0x0113);
    EXPECT_TRUE (available.empty());
}

// Runs four setups through a freshly built session each. A unit is held when an image could be
// supplied or when it is already in its boot loader; otherwise it is let in as it is.
TEST_F (SessionOnUpdaterFixture, AUnitBelowTheNewestFirmwareIsHeldOnlyForAnUpdateWhoseImageCanBeHad)
{
    firmware_test::SyntheticFirmwareImages images;
    images.add ({"Marvenplus_v1.0.9.bin", 44032}, {1, 0, 9});
    const juce::String answeringService = R"({ "marvenplus-manifest": { "main-version": { "update-version": "1.1.0" } } })";

    struct Case
    {
        const char* name;
        bool imageCarried;
        bool serviceAnswered;
        uint16_t productId; // 54: the Marven+ in its boot loader
        // The expected outcome: true means updateRequired is reported and the unit gets no slot.
        bool held;
    };
    const Case cases[] = {
        {"the default install: no service, no stored image", false, false, 53, false},
        {"the stored image carried", true, false, 53, true},
        {"a service that answered", false, true, 53, true},
        {"in its boot loader, nothing to supply", false, false, 54, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setFirmwareImageProvider (c.imageCarried ? &images : nullptr);
        // As the application builds them: the catalogue, then the known-firmware list from it.
        FirmwareDataOTA data (c.serviceAnswered, c.serviceAnswered ? answeringService : juce::String(), {}, {}, false, false);
        // Takes down listeners, session and updater in that order before replacing them. In the
        // first round this removes the fixture's own set.
        watches.clear();
        session.reset();
        updater = std::make_unique<TestGenericUpdater> (*hid, data, std::vector<uint16_t>{53});
        // Has to come before the session and the plug, so the unit is judged against this round's
        // list.
        setKnownFirmwareList (makeDefaultKnownFirmwareList (data));
        session = std::make_unique<Session> (*hid, *updater, suspended, 1);
        testing_support::deliverPostedMessages();
        std::vector<UID> required, available;
        watches.emplace_back (session->updateRequired.connect ([&] (UID k)
                                                               { required.push_back (k); }));
        watches.emplace_back (session->updateAvailable.connect ([&] (UID k)
                                                                { available.push_back (k); }));

        // Gives each round its own serial: M53, M53i, M53s and M54.
        const juce::String serial = "M" + juce::String (c.productId) + (c.imageCarried ? "i" : "") + (c.serviceAnswered ? "s" : "");
        const int id = plug (c.productId, serial, 0x0100); // 1.0.0, below the stored 1.0.9
        const UID key = makeDeviceKey (c.productId, id);
        EXPECT_EQ (required, c.held ? std::vector<UID>{key} : std::vector<UID>{});
        EXPECT_EQ (slotIndexOf (key) >= 0, !c.held) << "a unit not held gets its slot and page";
        EXPECT_TRUE (available.empty()) << "a held unit is not offered besides, one not held has no offer";

        // Takes the unit out while the session still exists, so the next round starts without it.
        backend.unplug (pathOf (serial));
        hid->scan();
        // The catalogue is local to the loop body, so the session and the updater built on it must
        // be gone before the round ends.
        watches.clear();
        session.reset();
        updater.reset();
    }
    setFirmwareImageProvider (nullptr);
}
