/*
 * Draws a storage tile whose icon, font size and label position follow its media kind, and writes
 * its key to the shared selection on a mouse press.
 */
#include "ui/shell/StorageDevice.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/shell/TileIcons.h"

// `icon` is declared before `kind`, so it is chosen from the parameter: the member is not set yet
// at that point.
StorageDevice::StorageDevice (UID deviceKey, Property_Base<UID>& selected, MediaKind mediaKind, juce::String labelText)
    : DeviceComponent (deviceKey, {})
    , selectedDevice (selected)
    , icon (mediaKind == usb ? TileIcons::makeUsbStorage() : TileIcons::makeMicroSd())
    , kind (mediaKind)
    , label (std::move (labelText))
{
    setDescription (label + " " + (kind == usb ? "USB" : "MicroSD"));
}

StorageDevice::~StorageDevice() = default;

void StorageDevice::mouseDown (const juce::MouseEvent&)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (selectedDevice.get() != key)
        selectedDevice.set (key);
}

void StorageDevice::paint (juce::Graphics& g)
{
    fillTileBackground (g, getLocalBounds().toFloat(), tileBackgroundTop, tileBackgroundBottom, false);
    // The icon keeps its proportions inside 62 by 47: the 58 by 43 card grows by 62/58 to about 62
    // by 46. A null icon is left out.
    if (icon != nullptr)
        icon->drawWithin (g, {33.0f, 25.0f, 62.0f, 47.0f}, juce::RectanglePlacement::centred, 1.0f);

    g.setColour (AppColours::get (1));
    g.setFont (AppFonts::getFontWithPointHeight (kind == usb ? 14.0f : 16.0f, 0));
    g.drawText (label, juce::Rectangle<int> (105, kind == usb ? 36 : 25, 150, 22), juce::Justification::centredLeft, true);
}
