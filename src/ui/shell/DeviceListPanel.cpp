/*
 * Turns the connected device keys into a column of tiles. A device-list signal or a new local
 * contents path rebuilds the tiles, while a selection change only lays them out again. Units held
 * in a charging case normally get no tile of their own but are put into a slot of the case's tile.
 * Layout stacks the visible tiles, sizes the panel to them and publishes the selected tile's
 * bounds. Replaced tiles are kept until a later message, and all of this runs on the message
 * thread.
 */
#include "ui/shell/DeviceListPanel.h"

#include "core/ApplicationSettings.h"
#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/shell/CorvaneDevice.h"
#include "ui/shell/HalvexDevice.h"
#include "ui/shell/MainComponent.h"
#include "ui/shell/OutdatedDevice.h"
#include "ui/shell/StorageDevice.h"
#include "ui/shell/UsbZantorDevice.h"
#include "ui/shell/VarnelCCDevice.h"

namespace
{
constexpr int deviceListStorageHeight = 97;
constexpr int deviceListGenericHeight = 90;
} // namespace

DeviceListPanel::DeviceListPanel (Session& owningSession, HidDevices& hid, UsbDeviceWatch& watch, sigslot::signal<>& deviceListChanged,
                                  sigslot::signal<>& showUpdate, Property_Base<UID>& selected, Property_Base<UID>& page,
                                  Property_Base<HalvexUIMode>& uiMode, StorageVolumes& volumes, ApplicationSettings& applicationSettings,
                                  Clock& waitClock)
    : session (owningSession)
    , hidDevices (hid)
    , usbWatch (watch)
    , showFirmwareUpdate (showUpdate)
    , selectedDevice (selected)
    , pageDevice (page)
    , halvexUIMode (uiMode)
    , storageVolumes (volumes)
    , settings (applicationSettings)
    , clock (waitClock)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Holds only because paint fills the whole area.
    setOpaque (true);
    connections.emplace_back (selectedDevice.changed.connect ([this] (UID)
                                                              { layoutTiles(); }));
    connections.emplace_back (deviceListChanged.connect ([this]
                                                         { rebuildTiles(); }));
    connections.emplace_back (settings.LocalContentsPath.changed.connect ([this] (const juce::String&)
                                                                          { rebuildTiles(); }));
    // The signals report later changes only, so the first list is built here.
    rebuildTiles();
}

// Listeners and connections go before the tiles, so nothing can start a layout or a rebuild while
// the tiles are being deleted.
DeviceListPanel::~DeviceListPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    cancelPendingUpdate();
    for (auto* tile : tiles)
        tile->removeComponentListener (this);
    connections.clear();
    factoryConnections.clear();
    for (int i = tiles.size(); --i >= 0;)
        tiles.remove (i);
    retiredTiles.clear();
}

// Deletes the tiles that rebuildTiles retired. Several rebuilds before this runs share one call.
void DeviceListPanel::handleAsyncUpdate()
{
    retiredTiles.clear();
}

// Takes ownership of the tile. The size is set before the listener is added, so adding a tile
// starts no layout; rebuildTiles runs one at its end.
void DeviceListPanel::addTile (DeviceComponent* tile, int height)
{
    tile->setSize (DeviceComponent::tileWidth, height);
    tile->addComponentListener (this);
    tile->setVisible (true);
    addAndMakeVisible (tile);
    tiles.add (tile);
}

// Puts a unit into a slot of its case's tile, which must already be in the list: a case that comes
// later in the keys is not found.
void DeviceListPanel::dockInCase (UID unit, const juce::String& caseId)
{
    DeviceComponent* found = nullptr;
    for (auto* tile : tiles)
    {
        // With an id, the first tile of that name ends the search even if it is not a case, and
        // the cast below then drops the unit. Without an id, the first case tile is taken.
        if (caseId.isNotEmpty() ? tile->name == caseId : dynamic_cast<VarnelCCDevice*> (tile) != nullptr)
        {
            found = tile;
            break;
        }
    }
    auto* caseTile = dynamic_cast<VarnelCCDevice*> (found);
    if (caseTile == nullptr)
        return; // its case has no tile: the unit is not shown

    // Any unit that is not a receiver is treated as a transmitter. A unit already in its slot is
    // not set again.
    if (DeviceClass::docksAsCaseReceiver (unit.deviceClass))
    {
        if (caseTile->receiverSlot.get() != unit)
            caseTile->receiverSlot.set (unit);
    }
    else if (caseTile->transmitterSlot1.get() != unit && caseTile->transmitterSlot2.get() != unit)
    {
        if (caseTile->transmitterSlot1.get() == MainComponent::noDeviceKey)
            caseTile->transmitterSlot1.set (unit);
        else
            caseTile->transmitterSlot2.set (unit); // a third transmitter replaces the second
    }
}

void DeviceListPanel::rebuildTiles()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    using namespace DeviceClass;
    const auto selected = selectedDevice.get();

    // 1. The edit in progress on the selected tile.
    juce::String carried;
    // Must run before the old tiles are emptied, as their text is lost afterwards.
    for (auto* tile : tiles)
        if (tile->key == selected)
        {
            carried = tile->getDeviceName();
            break;
        }

    // 2. The old tiles leave now and are deleted once this message is over.
    factoryConnections.clear();
    for (auto* tile : tiles)
    {
        if (auto* generic = dynamic_cast<CorvaneDevice*> (tile))
            generic->dropEdit();
        tile->removeComponentListener (this);
        removeChildComponent (tile);
    }
    // Ownership moves without deleting, so a tile whose own callback led to this rebuild stays
    // valid until handleAsyncUpdate.
    while (!tiles.isEmpty())
        retiredTiles.add (tiles.removeAndReturn (0));
    if (!retiredTiles.isEmpty())
        triggerAsyncUpdate();

    // 3. to 5.
    int storageCounter = 1;
    const auto keys = getConnectedDeviceList (session, hidDevices, usbWatch);
    // Counted over all keys before any tile is made, so a case shown as outdated and units outside
    // a case count too.
    int cases = 0, caseReceivers = 0, caseTransmitters = 0;
    for (const auto& k : keys)
    {
        cases += k.deviceClass == nestra ? 1 : 0;
        caseReceivers += docksAsCaseReceiver (k.deviceClass) ? 1 : 0;
        caseTransmitters += docksAsCaseTransmitter (k.deviceClass) ? 1 : 0;
    }

    // 6.
    for (const auto& k : keys)
    {
        const auto deviceClass = k.deviceClass;
        // A switcher with id -1 is exempt from the presence check below and gets its own tile
        // type.
        const bool usbSwitcher = k.id == -1 && deviceClass == zantor;
        auto& record = session.getDeviceState (k);

        if (!record.present.get() && !usbSwitcher)
        {
            addTile (new OutdatedDevice (k, session, hidDevices, showFirmwareUpdate, false), deviceListGenericHeight);
            continue;
        }
        // The relayed transmitters are looked up under the receiver's own id; an update for either
        // one replaces the receiver's normal tile.
        if (isReceiver (deviceClass) && (session.isTransmitterUpdateAvailable ({k.id, relayedTx1}) || session.isTransmitterUpdateAvailable ({k.id, relayedTx2})))
        {
            addTile (new OutdatedDevice (k, session, hidDevices, showFirmwareUpdate, true), deviceListGenericHeight);
            continue;
        }

        if (isConsole (deviceClass))
            addTile (new HalvexDevice (record, selectedDevice, pageDevice, halvexUIMode, storageVolumes, hidDevices), HalvexDevice::baseHeight);
        else if (deviceClass == consoleDrive)
            addTile (new StorageDevice (k, selectedDevice, StorageDevice::usb, "Removable Storage " + juce::String (storageCounter++)),
                     deviceListStorageHeight);
        else if (deviceClass == nestra)
            addTile (new VarnelCCDevice (session, record, hidDevices, selectedDevice, pageDevice, clock), deviceListGenericHeight);
        else if (docksInCase (deviceClass))
        {
            auto& wireless = record.wireless;
            const bool inCase = wireless.nestraPresent.get();
            const auto caseId = wireless.nestraId.get();
            // A unit without a case id is docked only when the slots suffice. With one case, one
            // receiver and two transmitters, all three dock; a third transmitter makes the count
            // 3, so transmitters without an id get no tile and just wait for one, while the
            // receiver still docks.
            const bool intoOnlyCase = inCase && caseId.isEmpty() && cases == 1 && ((docksAsCaseReceiver (deviceClass) && caseReceivers == 1) || (docksAsCaseTransmitter (deviceClass) && caseTransmitters <= 2));
            // The connection lasts until the next rebuild, which clears it and makes a new one if
            // the id is still missing.
            const auto watchCaseId = [this, &wireless]
            {
                factoryConnections.emplace_back (wireless.nestraId.changed.connect ([this] (const juce::String&)
                                                                                    { rebuildTiles(); }));
            };

            if (!inCase)
                addTile (new CorvaneDevice (session, record, hidDevices, selectedDevice, pageDevice, clock), deviceListGenericHeight);
            else if (caseId.isEmpty() && cases >= 2)
            {
                // Which of the cases holds it is not known yet.
                addTile (new CorvaneDevice (session, record, hidDevices, selectedDevice, pageDevice, clock), deviceListGenericHeight);
                watchCaseId();
            }
            else if (caseId.isNotEmpty() || intoOnlyCase)
                dockInCase (k, caseId);
            else
                watchCaseId();
        }
        else if (usbSwitcher)
            addTile (new UsbZantorDevice(), deviceListGenericHeight);
        else
            addTile (new CorvaneDevice (session, record, hidDevices, selectedDevice, pageDevice, clock), deviceListGenericHeight);
    }

    // 7.
    if (settings.LocalContentsPath.get().isNotEmpty())
        addTile (new StorageDevice (MainComponent::localRecordingsKey, selectedDevice, StorageDevice::usb, juce::translate ("Local Recordings")),
                 deviceListStorageHeight);

    // 8.
    if (carried.isNotEmpty())
        for (auto* tile : tiles)
            if (tile->key == selected)
            {
                // If the selected device has no tile of its own any more, the text is dropped.
                tile->setDeviceName (carried);
                break;
            }

    // 9.
    layoutTiles();
}

void DeviceListPanel::layoutTiles()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Moving a tile below calls componentMovedOrResized, which would otherwise start this layout
    // again from inside itself.
    if (layingOut)
        return;
    const juce::ScopedValueSetter<bool> guard (layingOut, true);

    const auto selected = selectedDevice.get();
    const bool nothingSelected = selected == MainComponent::noDeviceKey;
    int y = 0;
    juce::Rectangle<int> selectedBounds;
    for (auto* tile : tiles)
    {
        // Selecting a docked unit keeps its case's tile visible. A selection that matches no tile
        // hides them all and leaves the panel with height 0.
        bool isSelected = tile->key == selected;
        if (tile->key.deviceClass == DeviceClass::nestra)
            if (auto* caseTile = dynamic_cast<VarnelCCDevice*> (tile); caseTile != nullptr && !nothingSelected && caseTile->holdsDocked (selected))
                isSelected = true;
        const bool show = nothingSelected || isSelected;
        tile->setVisible (show);
        if (!show)
            continue;
        tile->setTopLeftPosition (0, y);
        // Tiles are one pixel apart: heights 90 and 97 land at y 0 and 91, and the panel becomes
        // 189 high, including the pixel after the last tile.
        y += tile->getHeight() + 1;
        if (isSelected)
            selectedBounds = tile->getBounds();
    }
    setBounds (getX(), getY(), DeviceComponent::tileWidth, y);
    // Set after the panel has its new size, in the panel's coordinates; empty when no tile is
    // selected.
    selectedTileBounds.set (selectedBounds);
}

void DeviceListPanel::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (28));
}

// A tile that changes its height shifts those below it, so the whole column is laid out again.
void DeviceListPanel::componentMovedOrResized (juce::Component&, bool, bool)
{
    layoutTiles();
}
