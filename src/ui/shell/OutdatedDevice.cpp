/*
 * Builds a sidebar tile whose click fires the signal it was given. The constructor gathers
 * picture, name, firmware and connection once, from the Zantor records or the HID device list.
 * Layout and painting are split: resized places the labels and works out badgeArea, which paint
 * uses for the role badge, while the update icon is positioned in paint itself.
 */
#include "ui/shell/OutdatedDevice.h"

#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "switcher/ZantorDevices.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/shell/DeviceClassImages.h"
#include "ui/shell/TileIcons.h"

#include <cmath>

OutdatedDevice::OutdatedDevice (UID deviceKey, Session& session, HidDevices& hidDevices, sigslot::signal<>& showUpdate, bool updateAvailableForm)
    : DeviceComponent (deviceKey, {})
    , showFirmwareUpdate (showUpdate)
    , updateAvailable (updateAvailableForm)
    , badge (getWirelessRoleBadge (deviceKey.deviceClass))
    , updateIcon (TileIcons::makeUpdateBadge())
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (badge != nullptr)
        badge->replaceColour (juce::Colours::black, juce::Colours::white);

    // Without an image the picture is never made visible, so hasPicture returns false. resized
    // still reserves its column, which keeps the texts lined up with those of other tiles.
    if (auto image = getDeviceClassImage (key, hidDevices); image != nullptr)
    {
        picture.setImages (image.get());
        picture.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (picture);
    }

    const auto firmwareWord = juce::translate ("Firmware");
    // Zantor devices are looked up by a 32-bit id in the session's records, the others in the HID
    // list. If the lookup finds nothing, the labels stay empty at this point and the tile is built
    // all the same.
    if (key.deviceClass == DeviceClass::zantor)
    {
        if (const auto record = session.getZantorDevices().getDevice ((uint32_t)key.id); record.has_value())
        {
            title.setText (record->name, juce::dontSendNotification);
            firmware.setText (firmwareWord + " v" + record->softwareVersion, juce::dontSendNotification);
            // Only this branch fills the connection line; for HID devices it stays empty.
            connection.setText (record->connectionKind == ZantorDevices::wiredLinkLocal ? juce::String ("USB") : "IP " + record->address,
                                juce::dontSendNotification);
        }
    }
    else if (const auto info = hidDevices.getDeviceInfo (key.id); info.has_value())
    {
        title.setText (info->name, juce::dontSendNotification);
        firmware.setText (firmwareWord + " v" + formatVersion ({info->versionMajor, info->versionMinor, info->versionPatch}),
                          juce::dontSendNotification);
    }

    if (updateAvailable)
    {
        if (updateIcon != nullptr)
            updateIcon->replaceColour (TileIcons::updateBadgeRed, updateAvailableColour);
        // The session's name replaces the title found above, and an empty one leaves that title in
        // place.
        if (const auto sessionName = session.getDeviceState (key).name.get(); sessionName.isNotEmpty())
            title.setText (sessionName, juce::dontSendNotification);
    }

    title.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    title.setColour (juce::Label::textColourId, AppColours::get (6));
    for (auto* line : {&firmware, &connection})
    {
        line->setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
        line->setColour (juce::Label::textColourId, juce::Colour (0xffb4b4b4u));
    }
    for (auto* label : {&title, &firmware, &connection})
    {
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
    // Runs last because it joins the texts settled above, including a title replaced by the
    // session's name.
    setDescription (title.getText() + " " + firmware.getText());
}

OutdatedDevice::~OutdatedDevice() = default;

void OutdatedDevice::mouseDown (const juce::MouseEvent&)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    showFirmwareUpdate();
}

void OutdatedDevice::resized()
{
    // Takes a margin of 15 on each side, then hands out columns from the left, each limited to
    // what remains, so that no width goes negative. A tile 250 wide has 220 inside: 17 stay free,
    // the picture takes 65 from x = 32, a gap takes 5, and the texts get 133 from x = 102.
    const int iw = juce::jmax (getWidth() - 30, 0);
    const int ih = juce::jmax (getHeight() - 30, 0);
    const int leftColumn = juce::jmin (iw, 17);
    int rest = iw - leftColumn;
    const int pictureWidth = juce::jmin (rest, 65);
    picture.setBounds (15 + leftColumn, 15, pictureWidth, ih);
    rest -= pictureWidth;
    const int gap = juce::jmin (rest, 5);
    rest -= gap;

    const int x = 15 + leftColumn + pictureWidth + gap;
    const int tw = rest;
    // Integer division drops the remainder: ih = 50 gives three rows of 16 and leaves 2 unused at
    // the bottom.
    const int third = ih / 3;
    const int rowHeight = juce::jmin (ih, third);
    title.setBounds (x, 15, tw, rowHeight);

    // The badge follows the title's text, not the label's edge. With tw = 133 and a text 80.3
    // wide, tx is 81, the gap 10 and the badge 30 wide. A title that fills the column leaves the
    // badge no width.
    const int tx = juce::jmin (tw, (int)std::ceil (title.getFont().getStringWidthFloat (title.getText())));
    const int badgeGap = juce::jmin (tw - tx, 10);
    badgeArea = {x + tx + badgeGap, 15, juce::jmin (tw - tx - badgeGap, 30), rowHeight};

    int y = 15 + rowHeight;
    int left = ih - rowHeight;
    const int firmwareHeight = juce::jmin (left, third);
    firmware.setBounds (x, y, tw, firmwareHeight);
    y += firmwareHeight;
    left -= firmwareHeight;
    connection.setBounds (x, y, tw, juce::jmin (left, third));
    // The badge is painted by the tile and is no child component, so a new badgeArea shows only
    // after a repaint.
    repaint();
}

void OutdatedDevice::paint (juce::Graphics& g)
{
    fillTileBackground (g, getLocalBounds().toFloat(), tileBackgroundTop, tileBackgroundBottom, false);
    if (badge != nullptr)
        badge->drawWithin (g, badgeArea.toFloat(), juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.5f);

    if (updateIcon != nullptr)
    {
        // The icon ends 16 short of the right edge: at width 250, e is 234 and it spans 196 to
        // 234. Below e = 38 it no longer fits and is shifted to stick out equally on both sides: e
        // = 30 moves x from -8 to -4.
        const int e = getWidth() - juce::jmin (getWidth(), 16);
        auto area = juce::Rectangle<int> (e - 38, (getHeight() - 22) / 2, 38, 22);
        if (e < 38)
            area.translate ((38 - e) / 2, 0);
        updateIcon->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}
