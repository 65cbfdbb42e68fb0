// The sidebar over the whole application in process: the engine and session over the
// virtual HID and USB backends with emulated microphones, wireless units, charging cases
// and a console. The tile each device gets, docking in charging cases, the collapsed column
// and its footer, and what a click on each kind of tile does.

#include "MainComponentRig.h"

#include "core/DeviceClasses.h"
#include "devices/VarnelRx.h"
#include "devices/WirelessDevice.h"
#include "devices/WirelessTxThruDevice.h"
#include "devices/usbmic/TalvoGo2.h"
#include "devices/wireless/WirelessNestra.h"
#include "transport/hid/DriveMatcher.h"
#include "transport/usb/UsbDriveMatcher.h"
#include "ui/shell/CorvaneDevice.h"
#include "ui/shell/HalvexDevice.h"
#include "ui/shell/OutdatedDevice.h"
#include "ui/shell/SidebarPanel.h"
#include "ui/shell/StorageDevice.h"
#include "ui/shell/UsbZantorDevice.h"
#include "ui/shell/VarnelCCDevice.h"
#include "ui/update/FirmwareUpdateWindow.h"

#include "support/RenderProbe.h"

using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;
using testing_support::runMessageLoopUntil;

namespace
{
using UID = BaseSessionInfo::UID;
// The key that stands for no device. Tests write it to clear the selection and compare against it
// for an empty case slot or no open page. The class part matters: the USB-only switcher also has
// id -1 and differs from this key only by its class.
const UID sidebarTestNone{-1, 0};

/** No drive belongs to a console. */
struct SidebarNoConsoleDrives : DriveMatcher
{
    // The answer travels in matched while the return value stays true, so matched has to be
    // written on each call. With it false, drives mounted through this matcher stay unclaimed and
    // get removable storage tiles.
    bool matchVolumeToDevicePath (const juce::String&, const juce::String&, bool& matched) override
    {
        matched = false;
        return true;
    }
};

// Names a tile's class for string comparison. The first cast that succeeds decides, so a class
// derived from another one in this chain has to be tested before its base. A missing tile gives
// "none" rather than a null pointer, which keeps a failed EXPECT_STREQ readable.
const char* sidebarTileKind (const DeviceComponent* tile)
{
    if (tile == nullptr)
        return "none";
    if (dynamic_cast<const OutdatedDevice*> (tile) != nullptr)
        return "OutdatedDevice";
    if (dynamic_cast<const VarnelCCDevice*> (tile) != nullptr)
        return "VarnelCCDevice";
    if (dynamic_cast<const CorvaneDevice*> (tile) != nullptr)
        return "CorvaneDevice";
    if (dynamic_cast<const HalvexDevice*> (tile) != nullptr)
        return "HalvexDevice";
    if (dynamic_cast<const StorageDevice*> (tile) != nullptr)
        return "StorageDevice";
    if (dynamic_cast<const UsbZantorDevice*> (tile) != nullptr)
        return "UsbZantorDevice";
    return "DeviceComponent";
}

/** A press (and release) on a component as the framework would deliver it. */
juce::MouseEvent sidebarPressOn (juce::Component& c, juce::Point<float> at = {5.0f, 5.0f})
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    return juce::MouseEvent (source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                             juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
}
} // namespace

// Fixture for the sidebar tests. Its accessors reach through the component, so makeComponent() has
// to run before any of them. Tests read tiles from the live list because a rebuild replaces the
// tile objects: a pointer or reference taken before a rebuild must be looked up again afterwards.
class SidebarRig : public MainComponentRig
{
protected:
    SidebarPanel& sidebar() { return component->getSidebar(); }
    DeviceListPanel& list() { return sidebar().getDeviceList(); }

    // Searches the top-level tiles and nothing inside them. A unit docked in a charging case
    // therefore gives null here and is found through the case tile's slots instead, which is how
    // the docking tests tell the two apart.
    DeviceComponent* tileFor (UID key)
    {
        for (auto* tile : list().getTiles())
            if (tile->key == key)
                return tile;
        return nullptr;
    }

    // Casting a null pointer gives null, so an absent tile and a tile of another class both end in
    // the exception. The test then fails at once with a message instead of going on to use a null
    // reference.
    template <typename Tile>
    Tile& tileAs (UID key)
    {
        auto* tile = dynamic_cast<Tile*> (tileFor (key));
        if (tile == nullptr)
            throw std::runtime_error ("no tile of the expected class");
        return *tile;
    }

    /** Puts a unit's case report into its record, as its poll delivers it (the emulated
        unit does not answer every question its poll asks before that one). */
    void reportCase (UID unit, bool inCase, const juce::String& caseId)
    {
        // Presence and id are separate values: an empty caseId with inCase true describes a unit
        // that knows it sits in a case but not yet which one. The id is written last, after
        // presence is in place, since a change of id can itself rebuild the list.
        auto& w = session().getDeviceState (unit).wireless;
        w.nestraPresent.set (inCase);
        w.nestraId.set (caseId);
    }

    SidebarNoConsoleDrives drives;
    testing_support::TempDirectory media{"corvane-sidebar-media"};

    /** Mounts a drive with a recordings folder; the session's drive watch lists it. */
    void mountRemovableDrive (const juce::String& name)
    {
        // The order counts. The session first needs the backend and matcher, the recordings folder
        // has to exist when the drive is examined, and the watch runs last because it is the step
        // that finds the new mount.
        session().setStoragePlatform (&usbBackend, &drives);
        const auto root = media.dir.getChildFile (name);
        root.getChildFile ("Tandrel").createDirectory();
        usbBackend.mount (root.getFullPathName());
        session().watchStorageDrives();
    }
};

// ---- the tile each device gets ------------------------------------------------------------

TEST_F (SidebarRig, EachKeyGetsTheTileOfItsClassAndStateInListOrder)
{
    // All devices, drives and the local folder are in place before the component is made, so the
    // first part of this test checks the initial build of the list. The later parts change one
    // thing at a time and check the rebuild.
    startEngine();
    const auto mic = plugMic (53, "MIC-A");
    const auto receiver = plugUnit (88, "RX-1"); // class 10, in no case
    const auto transmitter = plugUnit (45, "TX-1");
    const auto refused = plugUnit (46, "RX-REFUSED");
    session().ignoredDeviceIds.set ({refused.id}); // present, but not taken in
    const auto console = plugConsole (48, "CON-A");
    const auto chargingCase = plugUnit (90, "0000CA5E");
    plugUsb ("usbncm", "Desk-1");
    mountRemovableDrive ("STICK-A");
    mountRemovableDrive ("STICK-B");
    settings->LocalContentsPath = folder.dir.getFullPathName();
    makeComponent();

    struct Case
    {
        const char* device;
        UID key;
        const char* tile;
        int height;
    };
    // Plugging returns the key for most rows. The refused receiver is looked up by its id with the
    // class written out, and the switcher by id -1 because it exists on USB alone. Console and
    // storage tiles are 97 high, the others 90, the charging case included because nothing is
    // docked in it.
    const Case cases[] = {
        {"microphone", mic, "CorvaneDevice", 90},
        {"receiver", receiver, "CorvaneDevice", 90},
        {"transmitter", transmitter, "CorvaneDevice", 90},
        {"refused receiver", {refused.id, DeviceClass::pellan2Rx}, "OutdatedDevice", 90},
        {"console", console, "HalvexDevice", 97},
        {"charging case", chargingCase, "VarnelCCDevice", 90},
        {"switcher on USB only", {-1, DeviceClass::zantor}, "UsbZantorDevice", 90},
        {"local recordings", MainComponent::localRecordingsKey, "StorageDevice", 97},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.device);
        auto* tile = tileFor (c.key);
        EXPECT_STREQ (sidebarTileKind (tile), c.tile);
        if (tile != nullptr)
        {
            EXPECT_EQ (tile->getWidth(), 311);
            EXPECT_EQ (tile->getHeight(), c.height);
        }
    }

    EXPECT_FALSE (tileFor ({-1, DeviceClass::zantor})->isEnabled()) << "the switcher on USB takes no clicks";

    // The drives are numbered in list order, the local recordings come last, and every tile
    // sits one pixel below the one before.
    juce::StringArray storageNames;
    // y is the expected top of the next tile. After a 90 high tile at 0, the bottom is 90 and the
    // next tile starts at 91. The same pixel is added after the last tile, so y ends as the height
    // of the whole list.
    int y = 0;
    for (auto* tile : list().getTiles())
    {
        EXPECT_EQ (tile->getY(), y) << sidebarTileKind (tile);
        y = tile->getBottom() + 1;
        if (auto* storage = dynamic_cast<StorageDevice*> (tile))
            storageNames.add (storage->getLabel());
    }
    EXPECT_EQ (storageNames, juce::StringArray ({"Removable Storage 1", "Removable Storage 2", "Local Recordings"}));
    EXPECT_EQ (list().getTiles().getLast()->key, MainComponent::localRecordingsKey);
    EXPECT_EQ (list().getHeight(), y);

    // A rebuild numbers them from 1 again.
    component->deviceListChanged();
    // The names are collected anew from the rebuilt tiles. A counter that carried on across
    // rebuilds would give "Removable Storage 3" and "4" here.
    storageNames.clear();
    for (auto* tile : list().getTiles())
        if (auto* storage = dynamic_cast<StorageDevice*> (tile))
            storageNames.add (storage->getLabel());
    EXPECT_EQ (storageNames, juce::StringArray ({"Removable Storage 1", "Removable Storage 2", "Local Recordings"}));

    // Unplugging a device takes its tile away.
    mics.clear();
    // Clearing mics takes the emulated microphones off the virtual bus; the scan is what makes the
    // application notice that they are gone.
    hid().scan();
    EXPECT_EQ (tileFor (mic), nullptr);

    // No local folder, no tile.
    settings->LocalContentsPath = juce::String();
    // No rebuild is requested here: changing the setting is enough for the list to drop the tile.
    EXPECT_EQ (tileFor (MainComponent::localRecordingsKey), nullptr);
}

// The two reasons for an outdated tile side by side. A device the session ignores gets the red
// form with its model name and firmware. A device that was taken in, but has an update available,
// gets the orange form under the name the session holds for it.
TEST_F (SidebarRig, OutdatedTilesShowTheModelInRedOrTheSessionNameInOrange)
{
    startEngine();
    const auto refused = plugUnit (46, "RX-OLD");
    session().ignoredDeviceIds.set ({refused.id});

    // A receiver named Studio whose Varnel transmitter reports 1.0.0, older than the known 2.0.0.
    const auto receiver = plugUnit (88, "RX-Q");
    session().getDeviceState (receiver).name.set ("Studio");
    auto* rx = dynamic_cast<VarnelRx*> (session().getDeviceState (receiver).device.get());
    ASSERT_NE (rx, nullptr);
    rx->pollingEnabled.set (false); // the test says what the receiver reports
    // The list pairs a product number, the same one plugUnit takes, with the newest known version.
    // The transmitter below is of type 86 at 1.0.0, so its entry of 2.0.0 makes an update
    // available.
    setKnownFirmwareList ({{88, {3, 0, 0}}, {86, {2, 0, 0}}});
    auto& seenTransmitter = dynamic_cast<WirelessTxThruDevice&> (rx->transmitters[0]->transmitter());
    seenTransmitter.transmitterType.set (86);
    seenTransmitter.firmwareVersion.set ({1, 0, 0});
    // The connection is reported last, when type and version are already set, so whatever reacts
    // to it finds a complete transmitter.
    rx->transmitters[0]->connected.set (true);
    // The transmitter is not plugged in itself, so it is addressed by its receiver's id together
    // with a relayed transmitter class. The orange tile checked below depends on this answer,
    // hence the assertion before the component is made.
    ASSERT_TRUE (session().isTransmitterUpdateAvailable ({receiver.id, DeviceClass::relayedTx1}));
    makeComponent();

    auto& red = tileAs<OutdatedDevice> ({refused.id, DeviceClass::pellan2Rx});
    EXPECT_FALSE (red.isUpdateAvailableForm());
    EXPECT_EQ (red.getTitle(), hid().getDeviceInfo (refused.id)->name) << "the model name";
    EXPECT_EQ (red.getFirmwareText(), "Firmware v3.0.0");

    auto& orange = tileAs<OutdatedDevice> (receiver);
    EXPECT_TRUE (orange.isUpdateAvailableForm());
    EXPECT_EQ (orange.getTitle(), "Studio") << "the session's name";

    // The badge at the right edge, in its colour.
    const auto redImage = renderComponent (red);
    const auto orangeImage = renderComponent (orange);
    const KeepRenderOnFailure keepRed (redImage, "sidebar-outdated-red");
    const KeepRenderOnFailure keepOrange (orangeImage, "sidebar-outdated-orange");
    // The probe is at (261, 45): 311 - 16 - 38 is the badge's left edge at 257, and 4 pixels
    // further is just inside it. Vertically, (90 - 22) / 2 = 34 is its top and 11 more is half its
    // height.
    const int badgeX = 311 - 16 - 38 + 4, badgeY = (90 - 22) / 2 + 11;
    EXPECT_TRUE (coloursClose (pixelAt (redImage, badgeX, badgeY), juce::Colour (0xffff0000u), 8));
    EXPECT_TRUE (coloursClose (pixelAt (orangeImage, badgeX, badgeY), OutdatedDevice::updateAvailableColour, 8));

    // A click asks for the firmware update window and keeps the selection.
    engine->selectedDevice.set (sidebarTestNone);
    ASSERT_FALSE (component->getFirmwareUpdateWindow().isOpen.get());
    orange.mouseDown (sidebarPressOn (orange));
    EXPECT_TRUE (component->getFirmwareUpdateWindow().isOpen.get());
    EXPECT_EQ (engine->selectedDevice.get(), sidebarTestNone);
    component->getFirmwareUpdateWindow().isOpen.set (false);
}

// ---- docking in charging cases ------------------------------------------------------------

TEST_F (SidebarRig, WithOneCaseAReceiverWithoutCaseIdDocksInIt)
{
    startEngine();
    const auto chargingCase = plugUnit (90, "0000CA5E");
    const auto receiver = plugUnit (88, "RX-1");
    // The unit says it is in a case but gives no id. With a single case connected, that case is
    // taken to be the one. The report comes before makeComponent(), so the first build of the list
    // already docks the receiver.
    reportCase (receiver, true, {});
    makeComponent();

    EXPECT_EQ (tileFor (receiver), nullptr) << "no tile of its own";
    auto& caseTile = tileAs<VarnelCCDevice> (chargingCase);
    // A docked unit appears twice in its case: receiverSlot holds the key, and slot tile 0 is the
    // row drawn for it. The first transmitter's row is slot tile 1.
    EXPECT_EQ (caseTile.receiverSlot.get(), receiver);
    ASSERT_NE (caseTile.getSlotTile (0), nullptr);
    EXPECT_EQ (caseTile.getSlotTile (0)->key, receiver);
    // 160 is 70 for the case itself plus one row of 90. An empty case is 90 high, not 70.
    EXPECT_EQ (caseTile.getHeight(), 160) << "a case holding a receiver";

    // Selecting the docked receiver shows the case alone, its row white with black text.
    engine->selectedDevice.set (receiver);
    EXPECT_TRUE (caseTile.isVisible());
    // The selected key is the receiver's, yet the bounds are the case tile's, because the receiver
    // has no top-level tile and the case is shown in its place.
    EXPECT_EQ (list().selectedTileBounds.get(), caseTile.getBounds());
    auto& row = *caseTile.getSlotTile (0);
    EXPECT_EQ (row.nameColour.get(), juce::Colours::black);
    EXPECT_EQ (row.backgroundTopColour.get(), juce::Colours::white);
    const auto image = renderComponent (caseTile);
    const KeepRenderOnFailure keep (image, "sidebar-docked");
    // The row starts below the case's own 70 pixels, and 45 more is the middle of its 90. The
    // column at 20 is near the left edge, away from the row's text.
    EXPECT_TRUE (coloursClose (pixelAt (image, 20, 70 + 45), juce::Colours::white, 4)) << "the selected row is white";

    engine->selectedDevice.set (sidebarTestNone);
    EXPECT_EQ (row.nameColour.get(), juce::Colours::white);
}

// Docking without an id is a guess that holds while the units claiming to be in a case fit the
// single case's slots: here two transmitters. This test covers the limit of that guess and how an
// id settles it.
TEST_F (SidebarRig, InTheOnlyCaseTwoTransmittersDockAndAThirdStandsAlone)
{
    startEngine();
    const auto chargingCase = plugUnit (90, "0000CA5E");
    const auto first = plugUnit (86, "TX-1"); // class 11
    const auto second = plugUnit (86, "TX-2");
    reportCase (first, true, {});
    reportCase (second, true, {});
    makeComponent();

    auto& caseTile = tileAs<VarnelCCDevice> (chargingCase);
    EXPECT_EQ (caseTile.transmitterSlot1.get(), first);
    EXPECT_EQ (caseTile.transmitterSlot2.get(), second);
    // Each transmitter adds its own row: 70 + 2 * 90 = 250.
    EXPECT_EQ (caseTile.getHeight(), 70 + 2 * 90);

    // A third transmitter in a case: the only case can no longer be meant for any of them, and
    // without case ids they are shown nowhere until their ids arrive.
    const auto third = plugUnit (86, "TX-3");
    reportCase (third, true, {});
    // The case report alone does not rebuild the list in this test, so it is requested. The
    // rebuild replaces the case tile, which is why it is fetched again below as rebuilt instead of
    // using caseTile.
    component->deviceListChanged();
    EXPECT_EQ (tileFor (third), nullptr);
    EXPECT_EQ (tileFor (first), nullptr);
    // Only the third transmitter gets an id, and it equals the case's serial. Writing it rebuilds
    // the list without a further call. The first two still have no id, so the third takes
    // transmitter slot 1.
    session().getDeviceState (third).wireless.nestraId.set ("0000CA5E");
    auto& rebuilt = tileAs<VarnelCCDevice> (chargingCase);
    EXPECT_EQ (rebuilt.transmitterSlot1.get(), third) << "docked by its id, in list order";
}

// Follows the whole path from the unit's answers to the tile: the emulated unit is read over HID,
// the session stores the case id, and the list rebuilds because of it. The other docking tests
// write the record directly.
TEST_F (SidebarRig, ATransmitterPluggedInItsCaseDocksOnceItsFirstReadSaysSo)
{
    startEngine();
    makeComponent();
    const auto chargingCase = plugUnit (90, "0765CA5E");
    // The unit answers its first read fully: battery, clock, and in case 0x0765CA5E.
    const auto transmitter = plugUnit (86, "TX-1", false);
    auto& unit = *units.back();
    unit.setParameter (WirelessDevice::batteryParameter, {80});
    unit.setParameter (WirelessDevice::clockParameter, {0, 0, 0, 0x60});
    // The first byte says the unit is in a case. The four after it are the id with the lowest byte
    // first: 5E CA 65 07 reads as 0765CA5E, the case's serial. The leading zero must survive, as
    // the text is compared whole.
    unit.setParameter (WirelessNestra::parameterId, {1, 0x5E, 0xCA, 0x65, 0x07});
    hid().scan();

    // It is listed before its read is in; once the read says where it sits, it moves into its
    // case's tile with no other device arriving to rebuild the list.
    const auto docked = [&]
    {
        // The case tile is looked up on every pass because the rebuild being waited for replaces
        // it. A plain cast is used rather than tileAs, which would throw while no such tile is
        // listed and end the wait.
        auto* caseTile = dynamic_cast<VarnelCCDevice*> (tileFor (chargingCase));
        return caseTile != nullptr && caseTile->transmitterSlot1.get() == transmitter && tileFor (transmitter) == nullptr;
    };
    ASSERT_TRUE (runMessageLoopUntil (docked, 5000));
    EXPECT_EQ (session().getDeviceState (transmitter).wireless.nestraId.get(), "0765CA5E");
    auto& caseTile = tileAs<VarnelCCDevice> (chargingCase);
    ASSERT_NE (caseTile.getSlotTile (1), nullptr);
    EXPECT_EQ (caseTile.getHeight(), 160);

    // A click on its row selects it and shows the case alone; its settings button then opens
    // its page.
    auto& row = *caseTile.getSlotTile (1);
    // One event serves both halves of the click. The row is the docked counterpart of a tile, so
    // it takes the press itself and selects the transmitter's key, not the case's.
    const auto press = sidebarPressOn (row);
    row.mouseDown (press);
    row.mouseUp (press);
    EXPECT_EQ (engine->selectedDevice.get(), transmitter);
    EXPECT_EQ (list().selectedTileBounds.get(), caseTile.getBounds());
    ASSERT_TRUE (row.getSettingsButton().isVisible());
    // triggerClick() posts the click instead of running it, so the page changes only once the
    // message loop has run.
    row.getSettingsButton().triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return engine->pageDevice.get() == transmitter; },
                                      2000));
}

// With two cases there is no single candidate, so a receiver without an id is not guessed into
// either one and keeps an ordinary tile. The id decides once it matches the serial of one of them.
TEST_F (SidebarRig, WithTwoCasesAReceiverKeepsItsTileUntilItsCaseIdArrives)
{
    startEngine();
    const auto firstCase = plugUnit (90, "0000CA5E");
    const auto secondCase = plugUnit (90, "0000BEEF");
    const auto receiver = plugUnit (88, "RX-1");
    reportCase (receiver, true, {});
    makeComponent();

    EXPECT_STREQ (sidebarTileKind (tileFor (receiver)), "CorvaneDevice") << "which case holds it is not known yet";
    EXPECT_EQ (tileAs<VarnelCCDevice> (firstCase).getHeight(), 90) << "an empty case";
    EXPECT_EQ (tileAs<VarnelCCDevice> (secondCase).getHeight(), 90);

    // The case id arrives (as the unit's report would bring it): the list rebuilds and docks it.
    session().getDeviceState (receiver).wireless.nestraId.set ("0000BEEF");
    EXPECT_EQ (tileFor (receiver), nullptr);
    EXPECT_EQ (tileAs<VarnelCCDevice> (secondCase).receiverSlot.get(), receiver);
    EXPECT_EQ (tileAs<VarnelCCDevice> (secondCase).getHeight(), 160);
    // The other case must stay empty: docking goes by the id and not by the order in which the
    // cases were plugged in.
    EXPECT_EQ (tileAs<VarnelCCDevice> (firstCase).receiverSlot.get(), sidebarTestNone);
}

// ---- the collapsed column and its footer ---------------------------------------------------

TEST_F (SidebarRig, AClickSelectsAndCollapsesAndTheFooterCountsTheOthers)
{
    startEngine();
    const auto a = plugMic (53, "MIC-A");
    const auto b = plugMic (58, "MIC-B");
    const auto c = plugUnit (46, "RX-1");
    auto& main = makeComponent();
    // The fixed height makes the footer's position computable: 80 pixels at the bottom of 649 put
    // its top at 569.
    main.setSize (1200, 649);
    auto& footer = sidebar().getFooter();
    EXPECT_FALSE (footer.isVisible());
    EXPECT_TRUE (sidebar().getViewport().isVerticalScrollBarShown());

    auto& tile = tileAs<CorvaneDevice> (c);
    tile.mouseDown (sidebarPressOn (tile));
    EXPECT_EQ (engine->selectedDevice.get(), c);
    EXPECT_TRUE (tile.isVisible());
    // The other tiles are hidden rather than removed, so they can still be looked up, and the
    // selected one moves to the top of the list.
    EXPECT_EQ (tile.getY(), 0);
    ASSERT_NE (tileFor (a), nullptr);
    ASSERT_NE (tileFor (b), nullptr);
    EXPECT_FALSE (tileFor (a)->isVisible());
    EXPECT_FALSE (tileFor (b)->isVisible());
    // The viewport shrinks to the one visible tile: 90 plus the pixel that follows each tile.
    // Nothing is left to scroll, so the bar goes as well.
    EXPECT_EQ (sidebar().getViewport().getHeight(), 91);
    EXPECT_FALSE (sidebar().getViewport().isVerticalScrollBarShown());

    ASSERT_TRUE (footer.isVisible());
    EXPECT_EQ (footer.otherCount.get(), 2);
    EXPECT_EQ (footer.getCaption(), "other devices connected");
    EXPECT_EQ (footer.getBounds(), juce::Rectangle<int> (0, 649 - 80, 311, 80));

    // A footer click brings the list back.
    footer.mouseDown (sidebarPressOn (footer));
    EXPECT_EQ (engine->selectedDevice.get(), sidebarTestNone);
    EXPECT_FALSE (footer.isVisible());
    for (auto* each : list().getTiles())
        EXPECT_TRUE (each->isVisible());

    // With two devices the caption is singular; with one the footer stays hidden.
    mics.pop_back();
    hid().scan();
    engine->selectedDevice.set (a);
    EXPECT_EQ (footer.otherCount.get(), 1);
    EXPECT_EQ (footer.getCaption(), "other device connected");
    // The receiver leaves while the microphone is selected. The selection has to survive that
    // rebuild, and with nobody else left the footer hides and its count falls to 0.
    units.clear();
    hid().scan();
    EXPECT_EQ (engine->selectedDevice.get(), a);
    EXPECT_FALSE (footer.isVisible());
    EXPECT_EQ (footer.otherCount.get(), 0);
}

// A storage tile's click selects its key and does not toggle it. The second click writes the same
// key again, which raises no change.
TEST_F (SidebarRig, StorageTilesSelectTheirKeyOnlyOnce)
{
    startEngine();
    plugMic (53, "MIC-A");
    settings->LocalContentsPath = folder.dir.getFullPathName();
    makeComponent();
    auto& local = tileAs<StorageDevice> (MainComponent::localRecordingsKey);
    int changes = 0;
    // The connection is scoped so that it ends with the test, before the counter it refers to goes
    // away. It is made before the clicks; a tile that toggled would be counted twice.
    sigslot::scoped_connection counting = engine->selectedDevice.changed.connect ([&] (UID)
                                                                                  { ++changes; });
    local.mouseDown (sidebarPressOn (local));
    local.mouseDown (sidebarPressOn (local));
    EXPECT_EQ (engine->selectedDevice.get(), MainComponent::localRecordingsKey);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (local.getDescription(), "Local Recordings USB");
}

// ---- the console tile ---------------------------------------------------------------------

TEST_F (SidebarRig, ConsoleTileGrowsWithItsVolumesAndCardWhileSelected)
{
    startEngine();
    const auto console = plugConsole (48, "CON-A");
    auto& main = makeComponent();
    juce::ignoreUnused (main);
    auto& tile = tileAs<HalvexDevice> (console);
    EXPECT_TRUE (tile.hasPicture());
    EXPECT_EQ (tile.getHeight(), 97);

    auto& volumes = engine->getConsoleRecords().storageVolumes;
    // The shift is done in 64 bits because 8 times this value, 8589934592, does not fit in 32.
    const juce::int64 gib = juce::int64 (1) << 30;
    volumes[0].storageVolumeCapacity.setNow (8 * gib);
    // 8 - 1.5 leaves 6.5 GiB free. The half is there to show the rounding: 1.5 GiB used is
    // displayed as 1 GB, not 2.
    volumes[0].storageVolumeFree.setNow (8 * gib - gib - gib / 2); // 1.5 GiB used
    volumes[0].storageVolumeMounted.setNow (true);
    volumes[1].storageVolumeMounted.setNow (true);
    volumes[2].storageVolumeMounted.setNow (true);
    EXPECT_EQ (tile.getHeight(), 97) << "not selected";

    // One click does three things: it selects the console, opens its page and puts that page in
    // its Home view. The volume rows appear because of the selection, as the unchanged height just
    // before shows.
    tile.mouseDown (sidebarPressOn (tile));
    EXPECT_EQ (engine->selectedDevice.get(), console);
    EXPECT_EQ (engine->pageDevice.get(), console);
    EXPECT_EQ (engine->halvexUIMode.get(), HalvexUIMode::Home);
    EXPECT_EQ (tile.getHeight(), 163) << "97 + two rows + the empty band; the third volume has no row";
    ASSERT_NE (tile.getVolumeRow (0), nullptr);
    EXPECT_EQ (tile.getVolumeRow (0)->usedGB, 1);
    EXPECT_EQ (tile.getVolumeRow (0)->totalGB, 8);
    EXPECT_EQ (tile.getVolumeRow (0)->getDescription(), "1 GB used of 8 GB total");
    EXPECT_EQ (tile.getCardTile(), nullptr);

    // Transfer mode 1 with the console's drive on the computer adds the card; a click on it
    // picks the transfer view.
    auto& record = session().getDeviceState (console);
    record.console.transferMode.set (TransferModeType (1));
    // The card needs both conditions. The mode alone does not add it, and the path set next
    // completes the pair.
    EXPECT_EQ (tile.getCardTile(), nullptr) << "no drive yet";
    record.console.drivePath.set ("/media/CONSOLE");
    ASSERT_NE (tile.getCardTile(), nullptr);
    EXPECT_EQ (tile.getCardTile()->getLabel(), "microSD");
    // The card is as tall as a storage tile, so the tile grows from 163 to 260.
    EXPECT_EQ (tile.getHeight(), 163 + 97);
    // The press at y = 200 is below 163, the tile's height before the card was added, and so in
    // the space the card brought.
    tile.mouseDown (sidebarPressOn (tile, {100.0f, 200.0f}));
    EXPECT_EQ (engine->halvexUIMode.get(), HalvexUIMode::TransferRecordings);
    // The same tile leads to a different view depending on the transfer mode: in mode 2 a click
    // picks the pad view, even though the transfer view was showing.
    record.console.transferMode.set (TransferModeType (2));
    tile.mouseDown (sidebarPressOn (tile));
    EXPECT_EQ (engine->halvexUIMode.get(), HalvexUIMode::CustomizePads);

    // An unformatted volume shows the yellow track.
    TdSyncTypes::StorageVolume::State_t state;
    state.fields = {juce::int64 (8 * gib), juce::int64 (8 * gib), true, true, false};
    // The state arrives as one value with all its fields, unlike the separate capacity, free and
    // mounted values written to the first volume above.
    volumes[1].storageVolumeState.setNow (state);
    auto* row = tile.getVolumeRow (1);
    ASSERT_NE (row, nullptr);
    const auto image = renderComponent (*row);
    const KeepRenderOnFailure keep (image, "sidebar-console-unformatted");
    EXPECT_TRUE (coloursClose (pixelAt (image, 65 + 100, 10), juce::Colour (0xffffe600u), 6));
    const auto usedImage = renderComponent (*tile.getVolumeRow (0));
    const KeepRenderOnFailure keepUsed (usedImage, "sidebar-console-used");
    // 1.5 of 8 GiB is a little under a fifth of the track. Ten pixels in from x = 65 is therefore
    // still in the used part, while 100 pixels in is past it.
    EXPECT_TRUE (coloursClose (pixelAt (usedImage, 65 + 10, 10), juce::Colour (0xffa1a1a1u), 6)) << "the used part";
    EXPECT_TRUE (coloursClose (pixelAt (usedImage, 65 + 100, 10), juce::Colour (0xff2d2d2du), 6)) << "the free part";

    // Deselected it is 97 again.
    engine->selectedDevice.set (sidebarTestNone);
    EXPECT_EQ (tile.getHeight(), 97);
    // Deselecting also removes the rows, so row pointers taken while the console was selected must
    // not be used from here on.
    EXPECT_EQ (tile.getVolumeRow (0), nullptr);
}

// Unlike the previous test, nothing here writes the transfer mode or the drive path. Both have to
// come out of the session matching a mounted drive to the connected console.
TEST_F (SidebarRig, ConsoleClaimsItsOwnDriveAndItsTileShowsTheCard)
{
    startEngine();
    const auto console = plugConsole (48, "CON-A");
    makeComponent();
    auto& tile = tileAs<HalvexDevice> (console);
    auto& record = session().getDeviceState (console);

    // The console's link comes up when it is selected; only an active console claims a drive.
    tile.mouseDown (sidebarPressOn (tile));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return record.console.connected.get(); },
                                      10000));

    // Its drive is on the computer, with a recordings folder, under the console's own USB
    // serial; the program's matcher asks the USB layer whose drive it is.
    UsbDriveMatcher matcher (usbBackend);
    // This replaces the session's matcher with one that can match drives to consoles. It has to be
    // in place before the mount is examined by watchStorageDrives().
    session().setStoragePlatform (&usbBackend, &matcher);
    const auto root = media.dir.getChildFile ("CONSOLE-SD");
    ASSERT_TRUE (root.getChildFile ("Tandrel").createDirectory());
    // The serial and product number are those given to plugConsole above. They are what ties this
    // drive to that console.
    usbBackend.mount (root.getFullPathName(), emulators::VirtualUsbBackend::examinedUsb ("CON-A", makerUsbVendorId, 48));
    session().watchStorageDrives();

    EXPECT_EQ ((int)record.console.transferMode.get(), 1) << "a drive with recordings is transfer mode 1";
    EXPECT_EQ (record.console.drivePath.get(), root.getChildFile ("Tandrel").getFullPathName());
    ASSERT_NE (tile.getCardTile(), nullptr);
    EXPECT_EQ (tile.getCardTile()->getLabel(), "microSD");
    for (auto* other : list().getTiles())
        EXPECT_EQ (dynamic_cast<StorageDevice*> (other), nullptr) << "a claimed drive gets no tile of its own";

    // Another console's drive is not claimed: it is listed as removable storage.
    const auto otherRoot = media.dir.getChildFile ("OTHER-SD");
    ASSERT_TRUE (otherRoot.getChildFile ("Tandrel").createDirectory());
    // Vendor and product are the same as for the claimed drive, so the serial alone tells the two
    // apart. A match on vendor and product would claim this drive too.
    usbBackend.mount (otherRoot.getFullPathName(), emulators::VirtualUsbBackend::examinedUsb ("CON-B", makerUsbVendorId, 48));
    session().watchStorageDrives();
    EXPECT_EQ (record.console.drivePath.get(), root.getChildFile ("Tandrel").getFullPathName());
    int storageTiles = 0;
    for (auto* other : list().getTiles())
        storageTiles += dynamic_cast<StorageDevice*> (other) != nullptr && other->key != MainComponent::localRecordingsKey ? 1 : 0;
    EXPECT_EQ (storageTiles, 1);
}

// ---- the generic tile ---------------------------------------------------------------------

TEST_F (SidebarRig, GenericTileLaysOutItsRowAt311By90)
{
    startEngine();
    const auto transmitter = plugUnit (45, "TX-1"); // class 6: battery, badge, settings button
    const auto lumeo = plugUnit (106, "RX-L");      // class 15: neither battery nor badge
    makeComponent();
    auto& tile = tileAs<CorvaneDevice> (transmitter);
    // The tile's place in the list depends on what else is plugged in, so its position is set to
    // zero and the size alone is compared.
    ASSERT_EQ (tile.getBounds().withZeroOrigin(), juce::Rectangle<int> (0, 0, 311, 90));

    struct Case
    {
        const char* part;
        juce::Rectangle<int> bounds;
        juce::Rectangle<int> expected;
    };
    engine->selectedDevice.set (transmitter); // the settings button shows
    // The parts fit together: the picture is centred on the tile's middle line at 45, and the
    // texts start 5 pixels after its right edge at 97. Battery and settings button share a centre
    // line, 61 + 13 / 2 and 56 + 23 / 2 both being 67.5. Moving one part usually means moving its
    // neighbour.
    const Case cases[] = {
        {"picture", tile.getPictureButton().getBounds(), {32, 15, 65, 60}},
        {"name", tile.getNameLabel().getBounds(), {102, 15, 149, 20}},
        {"firmware", tile.getFirmwareLabel().getBounds(), {102, 35, 194, 20}},
        {"battery", tile.getBatteryIndicator().getBounds(), {107, 61, 20, 13}},
        {"settings", tile.getSettingsButton().getBounds(), {136, 56, 62, 23}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.bounds, c.expected) << c.part;
    EXPECT_TRUE (tile.getSettingsButton().isVisible());
    EXPECT_TRUE (tile.getBatteryIndicator().isVisible());
    EXPECT_TRUE (tile.hasRoleBadge());
    EXPECT_EQ (tile.getFirmwareLabel().getText(), "Firmware v3.0.0");

    // The settings button toggles the transmitter's page.
    EXPECT_EQ (engine->pageDevice.get(), sidebarTestNone);
    tile.getSettingsButton().triggerClick();
    // The click is posted, so the loop has to run. The wait's own result is not used, because the
    // comparison after it fails with the actual page if the time runs out.
    runMessageLoopUntil ([&]
                         { return engine->pageDevice.get() == transmitter; },
                         1000);
    EXPECT_EQ (engine->pageDevice.get(), transmitter);
    EXPECT_TRUE (tile.getSettingsButton().getToggleState());
    tile.getSettingsButton().triggerClick();
    runMessageLoopUntil ([&]
                         { return engine->pageDevice.get() == sidebarTestNone; },
                         1000);
    EXPECT_EQ (engine->pageDevice.get(), sidebarTestNone);

    // Clearing the selection brings the whole list back before the second tile is examined.
    engine->selectedDevice.set (sidebarTestNone);
    auto& lumeoTile = tileAs<CorvaneDevice> (lumeo);
    EXPECT_FALSE (lumeoTile.getBatteryIndicator().isVisible());
    EXPECT_FALSE (lumeoTile.hasRoleBadge());

    // The description a screen reader reads.
    session().getDeviceState (transmitter).wireless.batteryLevel.set (80);
    EXPECT_EQ (tile.getDescription(), tile.getNameLabel().getText() + " TX Firmware v3.0.0 Battery 80 percent");
}

// Covers both ends of renaming: what the editor accepts while typing, and what is stored and sent
// to the unit when the name is left empty.
TEST_F (SidebarRig, NameEditorRefusesForeignCharactersAndStoresTheFamilyNameForAnEmptyOne)
{
    startEngine();
    const auto receiver = plugUnit (88, "RX-1"); // class 10, "Varnel"
    auto& main = makeComponent();
    // The label's editor needs keyboard focus, which a component can take only while it is showing
    // on screen. That is why this test puts the window on the desktop and takes it off again at
    // the end.
    main.addToDesktop (0);
    main.setVisible (true);
    main.toFront (true);
    engine->selectedDevice.set (receiver);
    auto& tile = tileAs<CorvaneDevice> (receiver);
    auto& label = tile.getNameLabel();
    ASSERT_TRUE (label.isEditableOnDoubleClick());
    units[0]->clearLog();

    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // setText() bypasses the editor's input filter, so it is used only to clear the field.
    // insertTextAtCaret() goes through the filter, as typing does, and is what the character and
    // length checks rely on.
    editor->setText ({}, false);
    editor->insertTextAtCaret ("Stage Left");
    EXPECT_EQ (editor->getText(), "StageLeft") << "no space";
    editor->setText ({}, false);
    editor->insertTextAtCaret ("abcdefghijklmnopqrstuvwxyz");
    // Text that is too long is cut, not refused: of the 26 letters the first 21 remain.
    EXPECT_EQ (editor->getText().length(), 21) << "no 22nd character";
    EXPECT_EQ (tile.getDeviceName(), editor->getText());

    // Return on an empty name stores the family name, which the unit receives.
    editor->setText ({}, false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return label.getCurrentTextEditor() == nullptr; },
                                      2000));
    EXPECT_EQ (session().getDeviceState (receiver).name.get(), "Varnel");
    EXPECT_EQ (label.getText(), "Varnel");
    // Parameter 3 holds the name on the unit. The size is asserted first because six bytes are
    // read next, and only those six are compared, so bytes after the name do not matter.
    const auto stored = units[0]->parameter (3);
    ASSERT_GE (stored.size(), 6u);
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (stored.data()), 6), "Varnel");
    main.removeFromDesktop();
}

// A rebuild replaces the tile that owns the open editor. The text has to move to the new tile's
// editor, and closing the old one must not count as confirming the name.
TEST_F (SidebarRig, TypingSurvivesARebuildCausedByAnotherArrival)
{
    startEngine();
    const auto receiver = plugUnit (88, "RX-1");
    auto& main = makeComponent();
    main.addToDesktop (0);
    main.setVisible (true);
    main.toFront (true);
    engine->selectedDevice.set (receiver);
    // Clearing the log here means that any parameter write found at the end happened during or
    // after the typing.
    units[0]->clearLog();

    auto& label = tileAs<CorvaneDevice> (receiver).getNameLabel();
    label.showEditor();
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText ("Booth", false);

    plugMic (53, "MIC-A"); // rebuilds the list
    // The label taken above belongs to the replaced tile, so the tile is looked up again. Its
    // editor must already be open without another showEditor().
    auto& fresh = tileAs<CorvaneDevice> (receiver);
    auto* editor = fresh.getNameLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr) << "the editor is open again on the new tile";
    EXPECT_EQ (editor->getText(), "Booth");
    // The replaced tile is deleted by a posted message, so the check for writes has to wait for
    // that and then for the request queue. Checked earlier, a write made while the old tile closes
    // could be missed.
    ASSERT_TRUE (testing_support::deliverPostedMessages()); // the old tile goes
    settleDeviceRequests();                                 // and anything it wrote reached the unit
    EXPECT_TRUE (units[0]->parameterWrites().empty()) << "half a name is never stored by a rebuild";
    // The argument true discards the text, so ending the test does not store "Booth" either.
    fresh.getNameLabel().hideEditor (true);
    main.removeFromDesktop();
}

// The hold ends at the later of two moments: the release, or 1100 ms after the press. The clock is
// advanced and the timer callback called by hand, so both orders are tested without waiting in
// real time.
TEST_F (SidebarRig, APressedTransmitterPictureIsHeldForAtLeast1100MsAndUntilRelease)
{
    startEngine();
    const auto transmitter = plugUnit (45, "TX-1");   // class 6
    const auto interfaceMic = plugMic (51, "MIC-W3"); // class 23: pressed, nothing written
    makeComponent();
    auto& tile = tileAs<CorvaneDevice> (transmitter);
    auto& held = session().getDeviceState (transmitter).wireless.parameter7;
    auto& picture = tile.getPictureButton();

    struct Case
    {
        const char* press;
        double releaseAfterMs;
        bool heldAfterRelease;
        bool heldAfterTimer;
    };
    // Released at 300 ms, the picture stays held and the timer ends it at 1100. Released at 2000
    // ms, the timer finds it still pressed and the release ends it. The last column is read for
    // the short press alone, where the timer comes after the release.
    const Case cases[] = {
        {"short press", 300.0, true, false},
        {"long press", 2000.0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.press);
        // The press goes to the tile's handler but names the picture as its component, which is
        // how the tile can tell it from a press elsewhere on its surface.
        tile.mouseDown (sidebarPressOn (picture));
        EXPECT_TRUE (held.get());
        EXPECT_TRUE (tile.isTimerRunning (CorvaneDevice::pictureTimerId));
        if (c.releaseAfterMs > CorvaneDevice::pictureHoldMs)
        {
            clock.advanceMs (CorvaneDevice::pictureHoldMs);
            tile.timerCallback (CorvaneDevice::pictureTimerId);
            EXPECT_TRUE (held.get()) << "still pressed at 1100 ms";
            // The rest of the long press: 2000 - 1100 = 900 ms.
            clock.advanceMs (c.releaseAfterMs - CorvaneDevice::pictureHoldMs);
            tile.mouseUp (sidebarPressOn (picture));
            EXPECT_EQ (held.get(), c.heldAfterRelease);
        }
        else
        {
            clock.advanceMs (c.releaseAfterMs);
            tile.mouseUp (sidebarPressOn (picture));
            EXPECT_EQ (held.get(), c.heldAfterRelease);
            // The rest of the minimum hold: 1100 - 300 = 800 ms after the early release.
            clock.advanceMs (CorvaneDevice::pictureHoldMs - c.releaseAfterMs);
            tile.timerCallback (CorvaneDevice::pictureTimerId);
            EXPECT_EQ (held.get(), c.heldAfterTimer);
        }
        EXPECT_FALSE (tile.isTimerRunning (CorvaneDevice::pictureTimerId));
    }

    // The unit is told while the picture is held (its setting is parameter 7); the writes
    // reach it from the unit's own request queue.
    const auto pictureWrites = [this]
    {
        int count = 0;
        for (const auto& write : units[0]->parameterWrites())
            count += write.id() == 7 ? 1 : 0;
        return count;
    };
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return pictureWrites() >= 4; },
                                                       10000));
    // The wait stops at four or more and this asks for exactly four, so a surplus write seen by
    // then fails the test.
    EXPECT_EQ (pictureWrites(), 4) << "held and released, twice";

    // A class 23 press starts the timer and writes nothing.
    auto& micTile = tileAs<CorvaneDevice> (interfaceMic);
    // A microphone's tile can still be disabled while its input is not ready. It is enabled by
    // hand so that the press does not depend on the audio system of the machine running the test.
    micTile.setEnabled (true);
    const auto micRequests = mics[0]->describedRequests().size();
    micTile.mouseDown (sidebarPressOn (micTile.getPictureButton()));
    EXPECT_TRUE (micTile.isTimerRunning (CorvaneDevice::pictureTimerId));
    EXPECT_EQ (mics[0]->describedRequests().size(), micRequests);

    // The TalvoGo2's press goes to its third switch.
    const auto talvo = plugMic (28, "MIC-TG");
    // Plugging in a microphone rebuilds the list, so the earlier tile references are no longer
    // used and the new tile is looked up.
    auto& talvoTile = tileAs<CorvaneDevice> (talvo);
    talvoTile.setEnabled (true);
    talvoTile.mouseDown (sidebarPressOn (talvoTile.getPictureButton()));
    EXPECT_TRUE (session().getFamilyRecord<TalvoGo2SlotRecord> (talvo)[2].get());
    // With the full hold time already past, the release itself switches it off, as in the long
    // press above, and no timer callback is needed.
    clock.advanceMs (CorvaneDevice::pictureHoldMs);
    talvoTile.mouseUp (sidebarPressOn (talvoTile.getPictureButton()));
    EXPECT_FALSE (session().getFamilyRecord<TalvoGo2SlotRecord> (talvo)[2].get());
}

// Guards the lifetime of a tile whose own handler causes the rebuild. If the list deleted its old
// tiles at once, mouseDown would return into a destroyed object.
TEST_F (SidebarRig, ARebuildFromInsideATileLeavesTheTileAliveUntilItsCallbackIsOver)
{
    startEngine();
    const auto mic = plugMic (53, "MIC-A");
    makeComponent();
    // A SafePointer turns null when its component is deleted, so it can be asked about the tile
    // after the rebuild without touching freed memory.
    juce::Component::SafePointer<DeviceComponent> clicked (tileFor (mic));
    ASSERT_NE (clicked.getComponent(), nullptr);

    // Something heard on the selection rebuilds the list while the tile's click runs.
    bool aliveDuringRebuild = false;
    // The handler runs synchronously inside the tile's mouseDown. It reads the pointer after the
    // rebuild has returned, while the click is still on the stack.
    sigslot::scoped_connection rebuildOnSelection = engine->selectedDevice.changed.connect ([&] (UID)
                                                                                            {
        component->deviceListChanged();
        aliveDuringRebuild = clicked != nullptr; });
    auto& tile = *clicked;
    tile.setEnabled (true);
    tile.mouseDown (sidebarPressOn (tile));
    EXPECT_TRUE (aliveDuringRebuild);
    EXPECT_NE (clicked.getComponent(), nullptr) << "replaced, not yet deleted";
    // The list already shows a new tile for the same key, while the old one waits for its posted
    // deletion.
    EXPECT_NE (tileFor (mic), clicked.getComponent());
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return clicked == nullptr; },
                                      2000))
        << "deleted once the message is over";
}

// A microphone's tile is disabled and shows a busy bar while its input is not ready. A device that
// never becomes ready must not stay locked, so the wait gives up after 15 seconds.
TEST_F (SidebarRig, AMicrophoneNeverReadyIsEnabledAfter15Seconds)
{
    startEngine();
    const auto mic = plugMic (53, "MIC-A");
    makeComponent();
    // Where the audio system did open the input, the tile has nothing to wait for and the timeout
    // cannot be observed, so the test is skipped.
    if (session().isDeviceReady (mic))
        GTEST_SKIP() << "the test audio system opened the microphone's input";
    auto& tile = tileAs<CorvaneDevice> (mic);
    EXPECT_FALSE (tile.isEnabled());
    EXPECT_TRUE (tile.getBusyBar().isVisible());

    clock.advanceMs (14000.0);
    tile.timerCallback (CorvaneDevice::readinessTimerId);
    EXPECT_FALSE (tile.isEnabled());
    // 14000 + 1001 = 15001 ms, just past the limit, while the callback at 14000 changed nothing.
    // The callback is called by hand because the timer itself runs on real time.
    clock.advanceMs (1001.0);
    tile.timerCallback (CorvaneDevice::readinessTimerId);
    EXPECT_TRUE (tile.isEnabled());
    EXPECT_FALSE (tile.getBusyBar().isVisible());
    EXPECT_FALSE (tile.isTimerRunning (CorvaneDevice::readinessTimerId));
}
