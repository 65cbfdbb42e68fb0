#pragma once

// The tile of a wireless charging case: the case's own row, and below it one inset row for
// each unit docked in it (a receiver and up to two transmitters). The device list puts the
// docked units' keys into the three slot properties; the tile grows with them.
//
// Message thread only.

#include "ui/shell/CorvaneDevice.h"

#include <array>
#include <memory>

class VarnelCCDevice : public CorvaneDevice
{
public:
    static constexpr int caseRowHeight = 70;
    static constexpr int dockedRowHeight = 90;

    VarnelCCDevice (Session& session, Session::DeviceSlot& slot, HidDevices& hidDevices, Property_Base<UID>& selectedDevice,
                    Property_Base<UID>& pageDevice, Clock& clock = Clock::system());
    ~VarnelCCDevice() override;

    Property_Base<UID> receiverSlot{UID{}};
    Property_Base<UID> transmitterSlot1{UID{}};
    Property_Base<UID> transmitterSlot2{UID{}};

    /** Returns true when one of the three slots holds `k`. */
    bool holdsDocked (UID k) const;
    /** The nested tile of slot 0 (receiver), 1 or 2 (transmitters), or nullptr. */
    CorvaneDevice* getSlotTile (int index) const noexcept { return slotTiles[(size_t)index].get(); }

    void dropEdit() override;
    void resized() override;

private:
    void rebuildSlotTiles();
    void applySelectionColours();

    std::array<std::unique_ptr<CorvaneDevice>, 3> slotTiles;
    sigslot::scoped_connection selectionConnection;
    std::vector<sigslot::scoped_connection> slotConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnelCCDevice)
};
