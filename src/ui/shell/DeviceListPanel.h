#pragma once

// The stack of tiles in the sidebar: one tile per connected device (the tile class chosen by
// the device's class and state), the removable drives numbered in list order, and the local
// recordings folder last. With nothing selected every tile shows, one pixel apart; with a
// device selected only its tile (or the charging case holding it) shows, at the top.
//
// Every rebuild replaces all tiles; a name being typed in the selected tile is carried to
// its successor. Replaced tiles are deleted once the current message has been handled, so
// a rebuild started from inside a tile's own callback never deletes the caller under it.
//
// Message thread only.

#include "core/HalvexUIMode.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/TdSyncStorageVolume.h"
#include "ui/shell/DeviceComponent.h"

#include <array>
#include <vector>

class ApplicationSettings;
class HidDevices;
class Session;
class UsbDeviceWatch;

class DeviceListPanel : public juce::Component,
                        public juce::ComponentListener,
                        private juce::AsyncUpdater
{
public:
    using UID = BaseSessionInfo::UID;
    using StorageVolumes = std::array<TdSyncTypes::StorageVolume, 3>;

    DeviceListPanel (Session& session, HidDevices& hidDevices, UsbDeviceWatch& usbWatch, sigslot::signal<>& deviceListChanged,
                     sigslot::signal<>& showFirmwareUpdate, Property_Base<UID>& selectedDevice, Property_Base<UID>& pageDevice,
                     Property_Base<HalvexUIMode>& halvexUIMode, StorageVolumes& storageVolumes, ApplicationSettings& settings,
                     Clock& clock = Clock::system());
    ~DeviceListPanel() override;

    /** The bounds of the tile showing the selected device, or all zero when none does. */
    Property_Base<juce::Rectangle<int>> selectedTileBounds;

    /** Replaces every tile by those of the current device list. */
    void rebuildTiles();
    /** Shows and stacks the tiles for the selection and sizes the panel to them. */
    void layoutTiles();

    /** Returns the tiles in display order. */
    const juce::OwnedArray<DeviceComponent>& getTiles() const noexcept { return tiles; }

    void paint (juce::Graphics& g) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    void handleAsyncUpdate() override;
    void addTile (DeviceComponent* tile, int height);
    /** Docks a unit in the case tile named by `caseId`, or when it is empty in the first case tile. */
    void dockInCase (UID unit, const juce::String& caseId);

    Session& session;
    HidDevices& hidDevices;
    UsbDeviceWatch& usbWatch;
    sigslot::signal<>& showFirmwareUpdate;
    Property_Base<UID>& selectedDevice;
    Property_Base<UID>& pageDevice;
    Property_Base<HalvexUIMode>& halvexUIMode;
    StorageVolumes& storageVolumes;
    ApplicationSettings& settings;
    Clock& clock;

    juce::OwnedArray<DeviceComponent> tiles;
    juce::OwnedArray<DeviceComponent> retiredTiles;
    std::vector<sigslot::scoped_connection> factoryConnections;
    std::vector<sigslot::scoped_connection> connections;
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceListPanel)
};
