/*
 * Draws a selectable console tile and keeps its size and children in step with shared state that
 * it references but does not own. Changes to the selection, the transfer mode, the drive path or a
 * mounted flag lead to updateDetails, which discards the child components and builds them anew.
 * Each volume row then follows its own capacity and free space without rebuilding the tile. Clicks
 * travel the other way: mouseDown writes the shared selection, page and view properties, and the
 * selection change comes back as a rebuild. Every subscription has to end before the object that
 * receives it dies.
 */
#include "ui/shell/HalvexDevice.h"

#include "core/DeviceImages.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/shell/StorageDevice.h"
#include "ui/shell/TileIcons.h"

#include <cmath>

namespace
{
/** The console pictures by USB product id: the mixing consoles and the streaming console
    have drawings of their own, the two-channel console its model picture. */
std::unique_ptr<juce::Drawable> consoleTilePicture (uint16_t productId)
{
    switch (consoleFamilyOf (productId))
    {
    case ConsoleFamily::halvex:
        return TileIcons::makeMixingConsolePicture();
    case ConsoleFamily::quelby:
        return TileIcons::makeStreamingConsolePicture();
    case ConsoleFamily::brisko:
        return getDeviceTypeImage (productId);
    case ConsoleFamily::none:
        break;
    }
    // Reached for ConsoleFamily::none; with a null picture, paint leaves that area as plain
    // background and hasPicture returns false.
    return nullptr;
}

juce::String consoleVersionText (const FirmwareVersion& v)
{
    // The casts give the variadic call the int that %d expects. Parts are not padded: 1, 4 and 12
    // give "1.4.12".
    return juce::String::formatted ("%d.%d.%d", (int)v.major, (int)v.minor, (int)v.patch);
}
} // namespace

//==============================================================================
HalvexDevice::VolumeInfo::VolumeInfo (TdSyncTypes::StorageVolume& storageVolume)
    : volume (storageVolume)
    , icon (TileIcons::makeVolumeIcon (storageVolume.getIndex()))
{
}

HalvexDevice::VolumeInfo::~VolumeInfo()
{
    // These undo the registrations made in makeVolumeInfo, not in the constructor. The volume is
    // held by reference, so it must outlive the row.
    volume.storageVolumeCapacity.removeListener (this);
    volume.storageVolumeFree.removeListener (this);
}

void HalvexDevice::VolumeInfo::syncPropertyChanged (SyncPropertyBase<juce::int64>&)
{
    update();
}

void HalvexDevice::VolumeInfo::update()
{
    const juce::int64 capacity = volume.storageVolumeCapacity.get();
    const juce::int64 used = capacity - volume.storageVolumeFree.get();
    // Capacity and free space are separate properties, so free can exceed capacity between two
    // notifications; the test shows 0 then, where shifting a negative value would give -1 or less.
    // Both figures round down: a capacity of 64,000,000,000 bytes with 16,000,000,000 free reads
    // 44 used of 59.
    usedGB = used < 1 ? 0 : (int)(used >> 30);
    totalGB = (int)(capacity / (juce::int64 (1) << 30));
    // The figures are only painted, so accessibility clients depend on this text being renewed
    // with them.
    setDescription (juce::String (usedGB) + " GB used of " + juce::String (totalGB) + " GB total");
    repaint();
}

void HalvexDevice::VolumeInfo::paint (juce::Graphics& g)
{
    const int w = getWidth();
    // Content is laid out in the top 20 pixels, so a 22-pixel row keeps 2 empty ones below it.
    const int rh = juce::jmin (getHeight(), 20);

    // The columns are taken from the left, each limited to what remains. At a width of 300, the
    // indent takes 37, the icon 16 and the gap 12, so the bar starts at 65 with 235 left; after
    // its 133 pixels, 102 remain for the text.
    const int indent = juce::jmin (w, 37);
    int rest = w - indent;
    if (icon != nullptr)
    {
        auto iconArea = juce::Rectangle<int> (indent, (rh - 12) / 2, 16, 12);
        if (rest < 16)
            iconArea.translate (-(16 - rest) / 2, 0);
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    const int iconColumn = juce::jmin (rest, 16);
    rest -= iconColumn;
    const int gap = juce::jmin (rest, 12);
    rest -= gap;
    const int barX = indent + iconColumn + gap;

    const auto state = volume.storageVolumeState.get();
    const bool warn = state.mounted() && !state.formatted();
    const juce::int64 capacity = volume.storageVolumeCapacity.get();
    const juce::int64 freeBytes = volume.storageVolumeFree.get();
    // Zero capacity keeps this at 0 and avoids the division. With a quarter of the volume free,
    // the ratio is 0.75 and the fill is 99 of 133 pixels.
    double ratio = 0.0;
    if (warn)
        ratio = 1.0;
    else if (capacity != 0)
        ratio = (double)juce::jmax (capacity - freeBytes, juce::int64 (0)) / (double)capacity;

    // The track is never shortened. When space is tight it is centred on what is left: with 101
    // pixels it moves 16 to the left.
    const int trackX = rest < 133 ? barX - (133 - rest) / 2 : barX;
    const float barY = (float)((rh - 7) / 2);
    g.setColour (warn ? juce::Colour (0xffffe600u) : juce::Colour (0xff2d2d2du));
    g.fillRoundedRectangle ({(float)trackX, barY, 133.0f, 7.0f}, 4.0f);
    if (!warn)
    {
        g.setColour (juce::Colour (0xffa1a1a1u));
        g.fillRoundedRectangle ({(float)trackX, barY, (float)juce::jmax (0, (int)(ratio * 133.0)), 7.0f}, 4.0f);
    }

    const int textX = barX + juce::jmin (rest, 133);
    const int m = rest - juce::jmin (rest, 133);
    const auto font = AppFonts::getFontWithPointHeight (13.0f, 0);
    g.setFont (font);
    g.setColour (juce::Colour (0xffa1a1a1u));
    const int sw = (int)std::ceil (font.getStringWidthFloat (" / "));
    // The two numbers share what the slash leaves, which keeps the slash centred: with 102 pixels
    // and a slash 10 wide, each number gets 46.
    const int uw = juce::jmin (m, (m - sw) / 2);
    const int slashWidth = juce::jmin (m - uw, sw);
    g.drawText (juce::String (usedGB) + "GB", juce::Rectangle<int> (textX, 0, uw, rh), juce::Justification::centredRight, false);
    g.drawText (" / ", juce::Rectangle<int> (textX + uw, 0, slashWidth, rh), juce::Justification::centred, false);
    g.drawText (juce::String (totalGB) + "GB", juce::Rectangle<int> (textX + uw + slashWidth, 0, m - uw - slashWidth, rh),
                juce::Justification::centredLeft, false);
}

//==============================================================================
HalvexDevice::HalvexDevice (Session::DeviceSlot& slot, Property_Base<UID>& selected, Property_Base<UID>& page,
                            Property_Base<HalvexUIMode>& uiMode, StorageVolumes& volumes, HidDevices& hid)
    : DeviceComponent (slot.uid, slot.serialNumber)
    , record (slot)
    , selectedDevice (selected)
    , pageDevice (page)
    , halvexUIMode (uiMode)
    , storageVolumes (volumes)
    , hidDevices (hid)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The width must be set before updateDetails, which reads it for the rows and for the final
    // size.
    setSize (tileWidth, baseHeight);
    connections.emplace_back (selectedDevice.changed.connect ([this] (UID)
                                                              { updateDetails(); }));
    connections.emplace_back (record.console.transferMode.changed.connect ([this] (TransferModeType)
                                                                           { updateDetails(); }));
    connections.emplace_back (record.console.drivePath.changed.connect ([this] (const juce::String&)
                                                                        { updateDetails(); }));
    storageVolumes[0].storageVolumeMounted.addListener (this);
    storageVolumes[1].storageVolumeMounted.addListener (this);
    // The subscriptions report later changes; this call builds the tile for the state that already
    // holds.
    updateDetails();

    if (const auto info = hidDevices.getDeviceInfo (key.id); info.has_value())
        picture = consoleTilePicture (info->productId);
    repaint();

    setDescription (record.name.get() + " Firmware " + consoleVersionText (record.firmwareVersion));
}

HalvexDevice::~HalvexDevice()
{
    // Notifications stop first, since any of them would run updateDetails and rebuild children
    // during destruction.
    connections.clear();
    storageVolumes[0].storageVolumeMounted.removeListener (this);
    storageVolumes[1].storageVolumeMounted.removeListener (this);
    volumeRow1.reset();
    volumeRow2.reset();
    cardTile.reset();
    picture.reset();
}

void HalvexDevice::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    updateDetails();
}

std::unique_ptr<HalvexDevice::VolumeInfo> HalvexDevice::makeVolumeInfo (TdSyncTypes::StorageVolume& volume)
{
    auto row = std::make_unique<VolumeInfo> (volume);
    volume.storageVolumeCapacity.addListener (row.get());
    volume.storageVolumeFree.addListener (row.get());
    // The numbers start at 0, so they are filled in here without waiting for a change.
    row->update();
    return row;
}

void HalvexDevice::updateDetails()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Pointers obtained earlier from getVolumeRow or getCardTile dangle after this. A deleted juce
    // component removes itself from its parent, so no removal is needed.
    cardTile.reset();
    volumeRow1.reset();
    volumeRow2.reset();

    int height = baseHeight;
    if (selectedDevice.get() == key)
    {
        if (storageVolumes[0].storageVolumeMounted.get())
        {
            volumeRow1 = makeVolumeInfo (storageVolumes[0]);
            volumeRow1->setBounds (0, baseHeight, getWidth(), volumeRowHeight);
            height = baseHeight + volumeRowHeight;
        }
        if (storageVolumes[1].storageVolumeMounted.get())
        {
            volumeRow2 = makeVolumeInfo (storageVolumes[1]);
            // Placed at the running height: 119 below a first row, or 97 when only the second
            // volume is mounted.
            volumeRow2->setBounds (0, height, getWidth(), volumeRowHeight);
            height += volumeRowHeight;
        }
        // One empty band follows the rows, however many there are. Two rows and the card tile give
        // 97 + 22 + 22 + 22 + 97 = 260.
        if (volumeRow1 != nullptr || volumeRow2 != nullptr)
            height += volumeRowHeight;

        if ((int)record.console.transferMode.get() == 1 && record.console.drivePath.get().isNotEmpty())
        {
            cardTile = std::make_unique<StorageDevice> (key, selectedDevice, StorageDevice::microSD, "microSD");
            cardTile->setBounds (0, height, getWidth(), cardTileHeight);
            height += cardTileHeight;
        }

        for (juce::Component* child : {(juce::Component*)volumeRow1.get(), (juce::Component*)volumeRow2.get(), (juce::Component*)cardTile.get()})
            if (child != nullptr)
            {
                // Clicks on a row or the card tile fall through to this tile, whose mouseDown
                // tells them apart by position.
                child->setInterceptsMouseClicks (false, false);
                addAndMakeVisible (*child);
            }
    }
    setSize (getWidth(), height);
}

void HalvexDevice::mouseDown (const juce::MouseEvent& e)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (selectedDevice.get() != key)
        selectedDevice.set (key);
    // Tested separately from the selection, because a selected console need not be the page
    // device.
    if (pageDevice.get() != key)
        pageDevice.set (key);

    // The selection above rebuilt the card tile; the press is judged against the new one.
    const int mode = (int)record.console.transferMode.get();
    const bool onCard = cardTile != nullptr && cardTile->getBounds().contains (e.getEventRelativeTo (this).getPosition());
    if (onCard || mode == 1)
        halvexUIMode.set (HalvexUIMode::TransferRecordings);
    else if (mode == 2)
        halvexUIMode.set (HalvexUIMode::CustomizePads);
    else
        halvexUIMode.set (HalvexUIMode::Home);
}

void HalvexDevice::paint (juce::Graphics& g)
{
    const int w = getWidth();
    // The card tile occupies the bottom and is left out of this background: a height of 260 with
    // the card gives 163.
    const int ph = juce::jmax (getHeight() - (cardTile != nullptr ? cardTile->getHeight() : 0), 0);
    fillTileBackground (g, juce::Rectangle<int> (0, 0, w, ph).toFloat(), tileBackgroundTop, tileBackgroundBottom, false);
    if (picture != nullptr)
        picture->drawWithin (g, {33.0f, 17.0f, 66.0f, 58.0f}, juce::RectanglePlacement::centred, 1.0f);

    g.setColour (AppColours::get (1));
    g.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    g.drawText (record.name.get(), juce::Rectangle<int> (105, 25, w - 105, 22), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xffb4b4b4u));
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    g.drawText ("Firmware " + consoleVersionText (record.firmwareVersion), juce::Rectangle<int> (105, 48, 130, 20),
                juce::Justification::centredLeft, true);
}
