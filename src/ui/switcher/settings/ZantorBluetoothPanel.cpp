/*
 * Drives the Bluetooth page from two inputs, the active property and the selected device. A change
 * of active reaches activeChanged, which has the model follow the selection; the model reports
 * keys to deviceChanged, which moves the discoverable flag, connects to the new switcher's records
 * and refreshes the text. Later changes in those records go straight to updateStatus, which picks
 * one of three messages and decides whether Disconnect shows. Painting uses only the stored text.
 */
#include "ui/switcher/settings/ZantorBluetoothPanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CorvaneLookAndFeel.h"

namespace
{
// The Bluetooth rune, white; the page recolours it.
const char* const bluetoothSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 29 42" width="29" height="42">
<path d="M3 12.5 L25 30 L14.5 39.5 V2.5 L25 12 L3 29.5" fill="none" stroke="#ffffff" stroke-width="3.2" stroke-linejoin="round" stroke-linecap="round"/>
</svg>)";

// Never returns null: if the text fails to parse, an empty composite stands in and draws nothing.
// The constructor and paint rely on this and use the icon without a test.
std::unique_ptr<juce::Drawable> makeBluetoothIcon()
{
    if (auto xml = juce::XmlDocument::parse (juce::String (bluetoothSvg)))
        if (auto drawable = juce::Drawable::createFromSVG (*xml))
            return drawable;
    return std::make_unique<juce::DrawableComposite>();
}

juce::String inQuotes (const juce::String& value)
{
    return "\"" + value + "\"";
}

// Cuts a fixed-size box to the page. On a page 300 wide the 316 wide button would start at x -8;
// it becomes 0 to 300 instead of running past both edges.
juce::Rectangle<int> clippedToPage (const juce::Component& c, int x, int y, int w, int h)
{
    return juce::Rectangle<int> (x, y, w, h).getIntersection (c.getLocalBounds());
}
} // namespace

// Both pointers are dereferenced at once and kept as references, so neither may be null and both
// objects must outlive the page.
ZantorBluetoothPanel::ZantorBluetoothPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    title.setText (juce::translate ("Bluetooth"), juce::dontSendNotification);
    title.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);

    icon = makeBluetoothIcon();
    icon->replaceColour (juce::Colours::white, juce::Colour (0xff2f6fd0));

    disconnectButton.setButtonText (juce::translate ("Disconnect"));
    disconnectButton.getProperties().set (CorvaneLookAndFeelMarkers::fontSizeKey, 17.0);
    disconnectButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffff2c2c));
    disconnectButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    disconnectButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    disconnectButton.addListener (this);
    addChildComponent (disconnectButton);

    activeConnection = active.changed.connect ([this] (bool a)
                                               { activeChanged (a); });
    setVisible (false);
}

ZantorBluetoothPanel::~ZantorBluetoothPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The connections go first, so that no change of active or of the selection can make a
    // switcher discoverable again after the flag is taken back.
    activeConnection.disconnect();
    model.stopFollowing();
    // A page that goes while shown must not leave its switcher discoverable.
    makeDiscoverable (emptySessionKey);
    disconnectButton.removeListener (this);
}

void ZantorBluetoothPanel::activeChanged (bool isActive)
{
    model.followKeyWhile (isActive, selectedDevice, emptySessionKey, [this] (UID uid)
                          { deviceChanged (uid); });
    setVisible (isActive);
}

void ZantorBluetoothPanel::deviceChanged (UID uid)
{
    // Called with the selection while shown and with the null key on hiding, so the page is
    // discoverable for exactly the switcher it is shown for.
    makeDiscoverable (uid);
    model.clear();
    if (uid != emptySessionKey)
    {
        auto& slot = session.getDeviceState (uid);
        auto& info = session.getZantorInfo (uid);
        // One handler serves all three values and ignores the one it is given, because the message
        // depends on their combination and has to be worked out afresh.
        const auto update = [this] (const juce::String&)
        { updateStatus(); };
        model.connect (info.btDeviceName.changed, update);
        model.connect (slot.name.changed, update);
        model.connect (info.btDeviceAddress.changed, update);
    }
    updateStatus();
}

void ZantorBluetoothPanel::makeDiscoverable (UID uid)
{
    // Without this return, a repeated key would switch the flag off and on again. It also makes
    // the destructor's call do nothing when the page was already hidden.
    if (uid == discoverableKey)
        return;
    setDiscover (discoverableKey, false);
    discoverableKey = uid;
    setDiscover (discoverableKey, true);
}

void ZantorBluetoothPanel::setDiscover (UID uid, bool on)
{
    // Only a switcher still in the session: the default record of a departed one is shared.
    if (uid != emptySessionKey && session.findSlotIndex (uid) >= 0)
        session.getZantorInfo (uid).btDiscover.set (on);
}

void ZantorBluetoothPanel::updateStatus()
{
    // Reads the selection itself, not the key deviceChanged was given, so after hiding the text is
    // still that of the selected device.
    const auto uid = selectedDevice.get();
    auto& info = session.getZantorInfo (uid);
    const auto paired = info.btDeviceName.get();
    const auto pin = info.btDeviceAddress.get();
    const auto name = session.getDeviceState (uid).name.get();

    // The paired name is tested first, and btDeviceAddress is what the page shows as the PIN. With
    // the name "Phone" and the PIN "1234" the text asks for pairing and Disconnect stays hidden;
    // once the PIN is empty it reads Paired to "Phone" and the button appears. With no name, a PIN
    // is ignored.
    if (paired.isEmpty())
        statusText = juce::translate ("Now Discoverable as ") + inQuotes (name);
    else if (pin.isNotEmpty())
        statusText = juce::translate ("Pin code for pairing ") + inQuotes (pin);
    else
        statusText = juce::translate ("Paired to ") + inQuotes (paired);
    disconnectButton.setVisible (paired.isNotEmpty() && pin.isEmpty());
    repaint();
}

void ZantorBluetoothPanel::buttonClicked (juce::Button* button)
{
    if (button == &disconnectButton)
        session.getZantorInfo (selectedDevice.get()).btUnpair();
}

void ZantorBluetoothPanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    icon->drawWithin (g, clippedToPage (*this, (w - 50) / 2, 151, 50, 92).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
    g.drawText (statusText, clippedToPage (*this, 0, 267, w, 26), juce::Justification::centred, true);
}

void ZantorBluetoothPanel::resized()
{
    // The rows are fixed offsets from the top that paint shares: title at 63, icon 151 to 243,
    // status text 267 to 293, button from 316. Moving one means checking the others in both
    // methods.
    const int w = getWidth();
    title.setBounds (clippedToPage (*this, 0, 63, w, 26));
    disconnectButton.setBounds (clippedToPage (*this, (w - 316) / 2, 316, 316, 40));
}
