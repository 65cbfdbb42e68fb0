/*
 * Shows the state of the selected switcher's wired link and, once it has an address, the address
 * rows. The page's active property drives setActive, which ties following the selection to being
 * visible; deviceChanged then connects the link's four properties to update. That method copies
 * what it reads into members, and paint and getAddressRows work from these copies, not from the
 * switcher's record. A new piece of shown state therefore has to be connected in deviceChanged and
 * copied in update.
 */
#include "ui/switcher/settings/ZantorEthernetPanel.h"

#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/switcher/settings/ZantorNetworkIcons.h"

using EthernetPanel = ZantorNetworkPanel::EthernetPanel;

EthernetPanel::EthernetPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    crossIcon = ZantorNetworkIcons::make (ZantorNetworkIcons::Icon::redCross);
    statusLabel.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
    statusLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (statusLabel);
    activeConnection = active.changed.connect ([this] (bool a)
                                               { setActive (a); });
}

EthernetPanel::~EthernetPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Goes first, so that a late change of active cannot start the following again after it has
    // been stopped.
    activeConnection.disconnect();
    device.stopFollowing();
}

void EthernetPanel::setActive (bool a)
{
    device.followKeyWhile (a, selectedDevice, emptySessionKey, [this] (UID uid)
                           { deviceChanged (uid); });
    setVisible (a);
}

void EthernetPanel::deviceChanged (UID uid)
{
    device.clear();
    if (uid == emptySessionKey)
        return; // keeps what it shows
    auto& info = session.getZantorInfo (uid);
    device.connect (info.wiredStatus.changed, [this] (ZantorInfo::ConnectionStatus)
                    { update(); });
    // Each of the four signals runs a full update that reads all the values anew, so the order in
    // which they change does not affect what is shown in the end.
    for (auto* text : {&info.wiredIpAddress, &info.wiredSubnetMask, &info.wiredGateway})
        device.connect (text->changed, [this] (const juce::String&)
                        { update(); });
    update();
}

void EthernetPanel::update()
{
    // Looks up the record by the current selection, so a switcher has to be selected;
    // deviceChanged gets here only past its test for the empty key.
    auto& info = session.getZantorInfo (selectedDevice.get());
    // A fresh icon is needed each time because the recolouring below looks for black: once the
    // cable has been painted green, no black is left to replace.
    cableIcon = ZantorNetworkIcons::make (ZantorNetworkIcons::Icon::cable);

    const auto status = info.wiredStatus.get();
    // Connected alone is not enough: with that status and an empty address the page says it is
    // acquiring one, in yellow, and draws no rows.
    const bool up = status == ZantorInfo::connected && info.wiredIpAddress.get().isNotEmpty();
    juce::String text;
    if (status == ZantorInfo::notConnected)
    {
        text = juce::translate ("Please connect a network cable to the device");
        statusColour = juce::Colours::white;
    }
    else if (up)
    {
        text = juce::translate ("Connected");
        statusColour = juce::Colour (0xff1fef81);
    }
    else if (status == ZantorInfo::connected || status == ZantorInfo::connecting)
    {
        text = juce::translate ("Acquiring IP Address");
        statusColour = juce::Colour (0xffffdf37);
    }
    else
        statusColour = juce::Colours::transparentBlack; // failed or unknown: nothing shows

    cableIcon->replaceColour (juce::Colours::black, statusColour);
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setColour (juce::Label::textColourId, statusColour);

    shownStatus = status;
    address = up ? info.wiredIpAddress.get() : juce::String();
    subnet = up ? info.wiredSubnetMask.get() : juce::String();
    gateway = up ? info.wiredGateway.get() : juce::String();
    repaint();
}

std::vector<EthernetPanel::AddressRow> EthernetPanel::getAddressRows() const
{
    if (shownStatus != ZantorInfo::connected || address.isEmpty())
        return {};
    return {{juce::translate ("IP Address"), address}, {juce::translate ("Subnet"), subnet}, {juce::translate ("Gateway"), gateway}};
}

bool EthernetPanel::showsCross() const
{
    // The cable icon is null until the first update, so the initial notConnected status does not
    // show a cross before a switcher has been read.
    return shownStatus == ZantorInfo::notConnected && cableIcon != nullptr;
}

void EthernetPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // Clipped to the page: at a width of 640 the box has its full 77, at 300 only 19 remain, and
    // below 281 it is empty.
    const juce::Rectangle<int> box (juce::jmin (w, 281), juce::jmin (h, 96), juce::jmax (0, juce::jmin (w - 281, 77)), juce::jmax (0, juce::jmin (h - 96, 37)));
    if (cableIcon != nullptr)
        cableIcon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (showsCross())
        crossIcon->drawWithin (g, juce::Rectangle<int> (box.getX() + 47 + (box.getWidth() - 20) / 2, box.getY() + 8 + (box.getHeight() - 20) / 2, 20, 20).toFloat(),
                               juce::RectanglePlacement::centred, 1.0f);

    g.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
    int y = 193;
    for (const auto& row : getAddressRows())
    {
        drawAddressRow (g, row.name, row.value, {0, y, w, 30});
        y += 30;
    }
}

void EthernetPanel::drawAddressRow (juce::Graphics& g, const juce::String& name, const juce::String& value, juce::Rectangle<int> row)
{
    // Leaves a gap of 24 around the middle: in a row 600 wide the name ends at 288 and the value
    // starts at 312. The limits keep both widths from going negative in a very narrow row.
    const int nameWidth = juce::jmax (0, juce::jmin (row.getWidth(), row.getWidth() / 2 - 12));
    g.setColour (juce::Colour (0xff5f5f5f));
    g.drawText (name, row.getX(), row.getY(), nameWidth, row.getHeight(), juce::Justification::centredRight, true);
    g.setColour (juce::Colours::white);
    g.drawText (value, row.getX() + nameWidth + 24, row.getY(), juce::jmax (0, row.getWidth() - nameWidth - 24), row.getHeight(), juce::Justification::centredLeft, true);
}

void EthernetPanel::resized()
{
    statusLabel.setBounds (0, 163, getWidth(), juce::jlimit (0, 24, getHeight() - 163));
}
