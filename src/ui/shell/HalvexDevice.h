#pragma once

// The sidebar tile of a mixing console (classes 1 to 3): its picture, name and firmware.
// While the console is selected the tile grows: one usage row for each of its first two
// storage volumes that is mounted, then an empty band, and while the console offers its card
// to the computer a "microSD" tile. A click selects the console, makes it the page device
// and picks the console view (transfer or pads) from its transfer mode.
//
// Message thread only; the synchronised properties it listens to notify there.

#include "core/HalvexUIMode.h"
#include "core/Session.h"
#include "sync/TdSyncStorageVolume.h"
#include "ui/shell/DeviceComponent.h"

#include <array>
#include <memory>
#include <vector>

class HidDevices;
class StorageDevice;

class HalvexDevice : public DeviceComponent,
                     public SyncPropertyBase<bool>::Listener
{
public:
    using StorageVolumes = std::array<TdSyncTypes::StorageVolume, 3>;

    static constexpr int baseHeight = 97;
    static constexpr int volumeRowHeight = 22;
    static constexpr int cardTileHeight = 97;

    /** One volume's usage: icon, bar and "used / total" in units of 2^30 bytes. */
    class VolumeInfo : public juce::Component,
                       public SyncPropertyBase<juce::int64>::Listener
    {
    public:
        explicit VolumeInfo (TdSyncTypes::StorageVolume& volume);
        ~VolumeInfo() override;

        void paint (juce::Graphics& g) override;

        int usedGB = 0;
        int totalGB = 0;

        /** Recomputes the numbers from the volume (the listener's work). */
        void update();

    private:
        void syncPropertyChanged (SyncPropertyBase<juce::int64>& property) override;

        TdSyncTypes::StorageVolume& volume;
        std::unique_ptr<juce::Drawable> icon;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VolumeInfo)
    };

    HalvexDevice (Session::DeviceSlot& record, Property_Base<UID>& selectedDevice, Property_Base<UID>& pageDevice,
                  Property_Base<HalvexUIMode>& halvexUIMode, StorageVolumes& storageVolumes, HidDevices& hidDevices);
    ~HalvexDevice() override;

    /** Selects the console, makes it the page device and picks the view by its transfer mode. */
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Rebuilds the rows and the card tile for the selection, the transfer mode, the drive and
        the volumes' mounted flags, and takes the resulting height. */
    void updateDetails();

    VolumeInfo* getVolumeRow (int index) const noexcept { return index == 0 ? volumeRow1.get() : volumeRow2.get(); }
    StorageDevice* getCardTile() const noexcept { return cardTile.get(); }
    bool hasPicture() const noexcept { return picture != nullptr; }

private:
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    std::unique_ptr<VolumeInfo> makeVolumeInfo (TdSyncTypes::StorageVolume& volume);

    Session::DeviceSlot& record;
    Property_Base<UID>& selectedDevice;
    Property_Base<UID>& pageDevice;
    Property_Base<HalvexUIMode>& halvexUIMode;
    StorageVolumes& storageVolumes;
    HidDevices& hidDevices;
    std::unique_ptr<juce::Drawable> picture;
    std::unique_ptr<StorageDevice> cardTile;
    std::unique_ptr<VolumeInfo> volumeRow1, volumeRow2;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvexDevice)
};
