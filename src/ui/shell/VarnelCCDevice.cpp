/*
 * Keeps three nested tiles in step with three slot properties and stacks them below the case's own
 * row. A change of any slot rebuilds all the tiles, then sets the height, lays out the rows and
 * recolours them; a change of the selection only recolours. The same index names a slot in the
 * property arrays and in slotTiles.
 */
#include "ui/shell/VarnelCCDevice.h"

#include "sync/ThreadChecks.h"

namespace
{
const juce::Colour dockedRowTop{0xff1f1f1fu};
const juce::Colour dockedRowBottom{0x5e121212u};
} // namespace

VarnelCCDevice::VarnelCCDevice (Session& owningSession, Session::DeviceSlot& deviceSlot, HidDevices& hid, Property_Base<UID>& selected,
                                Property_Base<UID>& page, Clock& waitClock)
    : CorvaneDevice (owningSession, deviceSlot, hid, selected, page, waitClock)
{
    // The slots start out empty, so no tile has to be built until one of them changes.
    for (auto* property : {&receiverSlot, &transmitterSlot1, &transmitterSlot2})
        slotConnections.emplace_back (property->changed.connect ([this] (UID)
                                                                 { rebuildSlotTiles(); }));
    selectionConnection = selectedDevice.changed.connect ([this] (UID)
                                                          { applySelectionColours(); });
}

VarnelCCDevice::~VarnelCCDevice()
{
    // The connections go first, so a property change during teardown cannot start a rebuild or a
    // recolouring.
    selectionConnection.disconnect();
    slotConnections.clear();
    for (auto& tile : slotTiles)
        tile.reset();
}

bool VarnelCCDevice::holdsDocked (UID k) const
{
    return receiverSlot.get() == k || transmitterSlot1.get() == k || transmitterSlot2.get() == k;
}

void VarnelCCDevice::dropEdit()
{
    CorvaneDevice::dropEdit();
    for (auto& tile : slotTiles)
        if (tile != nullptr)
            tile->dropEdit();
}

void VarnelCCDevice::rebuildSlotTiles()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const std::array<Property_Base<UID>*, 3> properties{&receiverSlot, &transmitterSlot1, &transmitterSlot2};
    int nested = 0;
    for (size_t i = 0; i < properties.size(); ++i)
    {
        // Old tiles go even when their key is unchanged, so a pointer from getSlotTile() does not
        // outlive a change of any slot.
        if (slotTiles[i] != nullptr)
        {
            slotTiles[i]->dropEdit();
            removeChildComponent (slotTiles[i].get());
            slotTiles[i].reset();
        }
        const auto docked = properties[i]->get();
        if (docked == UID{})
            continue;
        auto tile = std::make_unique<CorvaneDevice> (session, session.getDeviceState (docked), hidDevices, selectedDevice, pageDevice, clock);
        tile->backgroundTopColour.set (dockedRowTop);
        tile->backgroundBottomColour.set (dockedRowBottom);
        tile->backgroundInset.set (10);
        addAndMakeVisible (*tile);
        slotTiles[i] = std::move (tile);
    }
    for (auto& tile : slotTiles)
        nested += tile != nullptr ? 1 : 0;

    // Two docked units give 70 + 2 * 90 = 250; tileHeight is the least height.
    setSize (getWidth(), juce::jmax (caseRowHeight + dockedRowHeight * nested, tileHeight));
    // setSize() calls resized() only when the size really changes. Swapping one unit for another
    // keeps the height, and the new tile would be left without bounds.
    resized();
    applySelectionColours();
}

void VarnelCCDevice::applySelectionColours()
{
    const std::array<Property_Base<UID>*, 3> properties{&receiverSlot, &transmitterSlot1, &transmitterSlot2};
    for (size_t i = 0; i < slotTiles.size(); ++i)
    {
        auto* tile = slotTiles[i].get();
        // Skipping empty slots also keeps an empty selection from matching an empty slot key.
        if (tile == nullptr)
            continue;
        const bool chosen = properties[i]->get() == selectedDevice.get();
        tile->nameColour.set (chosen ? juce::Colours::black : juce::Colours::white);
        tile->backgroundTopColour.set (chosen ? juce::Colours::white : dockedRowTop);
        tile->backgroundBottomColour.set (chosen ? juce::Colours::white : dockedRowBottom);
    }
}

void VarnelCCDevice::resized()
{
    layoutOwnRow();
    // Rows start at 70, 160 and 250, and an empty slot leaves no gap. In a tile that is too short,
    // the later rows shrink down to height 0 instead of going negative.
    int y = juce::jmin (getHeight(), caseRowHeight);
    for (auto& tile : slotTiles)
    {
        if (tile == nullptr)
            continue;
        const int h = juce::jmin (getHeight() - y, dockedRowHeight);
        tile->setBounds (0, y, getWidth(), h);
        y += h;
    }
}
