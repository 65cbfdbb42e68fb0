/*
 * Shows the Wi-Fi or the Ethernet sub-page for the selected switcher. Clicks and display run in
 * opposite directions: a click writes a property, and that property's changed signal then updates
 * the controls. Setting active starts the following of the mode and of the selected device, and
 * setMode then activates at most one sub-page. The device's connections sit in one binding that is
 * cleared when the selection changes, so signals from an earlier device no longer reach the page.
 */
#include "ui/switcher/settings/ZantorNetworkPanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CorvaneLookAndFeel.h"
#include "ui/switcher/settings/ZantorEthernetPanel.h"
#include "ui/switcher/settings/ZantorNetworkIcons.h"
#include "ui/switcher/settings/ZantorWifiPanel.h"

namespace
{
const juce::Colour linkUpColour{0xff1fef81};

/** A band at y of height h, cut to the height the component has left below y. */
juce::Rectangle<int> band (const juce::Component& c, int x, int y, int w, int h)
{
    // The height never goes negative: in a component 480 high, a band at y 427 of height 64
    // becomes 53 high, and one at y 500 becomes 0. The width is not cut.
    return {x, y, w, juce::jlimit (0, h, c.getHeight() - y)};
}
} // namespace

//==============================================================================
ZantorNetworkPanel::ModeButton::ModeButton (Property_Base<ModeType>* m, ModeType t)
    : juce::Button ({})
    , mode (*m)
    , type (t)
{
    onClick = [this]
    { mode.set (type); };
    modeConnection = mode.changed.connect ([this] (ModeType)
                                           { modeChanged(); });
    colourConnection = colour.changed.connect ([this] (juce::Colour c)
                                               { updateIcon (c); });
    // The connections above serve later changes, so the starting state is read here directly.
    setToggleState (type == mode.get(), juce::dontSendNotification);
    updateIcon (colour.get());
}

ZantorNetworkPanel::ModeButton::~ModeButton()
{
    // Both handlers capture this, and mode belongs to the owner, so the connections end before the
    // button does.
    modeConnection.disconnect();
    colourConnection.disconnect();
}

void ZantorNetworkPanel::ModeButton::modeChanged()
{
    setToggleState (type == mode.get(), juce::dontSendNotification);
}

std::unique_ptr<juce::Drawable> ZantorNetworkPanel::ModeButton::makeIcon (ModeType t)
{
    switch (t)
    {
    case wifi:
        return ZantorNetworkIcons::make (ZantorNetworkIcons::Icon::wifiFan);
    case ethernet:
        return ZantorNetworkIcons::make (ZantorNetworkIcons::Icon::ethernetSocket);
    }
    return nullptr;
}

void ZantorNetworkPanel::ModeButton::updateIcon (juce::Colour c)
{
    // The icon is made anew for each colour because replaceColour looks for black, and an icon
    // already turned white or green has none left to find.
    icon = makeIcon (type);
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, c);
    repaint();
}

void ZantorNetworkPanel::ModeButton::paintButton (juce::Graphics& g, bool, bool down)
{
    auto area = getLocalBounds();
    if (getToggleState())
    {
        g.setColour (juce::Colours::white);
        g.fillRect (area);
        area = juce::Rectangle<int> (area.getX() + 3, area.getY() + 3, juce::jmax (0, area.getWidth() - 6), juce::jmax (0, area.getHeight() - 6));
    }
    g.setColour (juce::Colour (down ? 0xff323232 : 0xff3d3c3c));
    g.fillRect (area);
    if (icon != nullptr)
    {
        // In a 64 by 64 button the icon keeps its place in both states: its x is (64 - 36) / 2 =
        // 14 without the white frame and 3 + (58 - 36) / 2 = 14 inside it.
        const juce::Rectangle<float> box ((float)(area.getX() + (area.getWidth() - 36) / 2), (float)(area.getY() + (area.getHeight() - 25) / 2), 36.0f, 25.0f);
        icon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}

//==============================================================================
ZantorNetworkPanel::ZantorNetworkPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    title.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);

    wifiSwitch.setComponentID (CorvaneLookAndFeelMarkers::iosStyle);
    wifiSwitch.addListener (this);
    addChildComponent (wifiSwitch);

    wifiPanel = std::make_unique<WifiPanel> (s, selected);
    ethernetPanel = std::make_unique<EthernetPanel> (s, selected);
    addChildComponent (*wifiPanel);
    addChildComponent (*ethernetPanel);

    auto caption = [this] (juce::Label& label, const char* text)
    {
        label.setText (juce::translate (text), juce::dontSendNotification);
        label.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
        label.setJustificationType (juce::Justification::centred);
        addAndMakeVisible (label);
    };
    wifiModeButton = std::make_unique<ModeButton> (&mode, wifi);
    addAndMakeVisible (*wifiModeButton);
    caption (wifiCaption, "Wi-Fi");
    ethernetModeButton = std::make_unique<ModeButton> (&mode, ethernet);
    addAndMakeVisible (*ethernetModeButton);
    caption (ethernetCaption, "Ethernet");

    // Connected last, since setActive uses the sub-pages and the switch built above.
    activeConnection = active.changed.connect ([this] (bool a)
                                               { setActive (a); });
}

ZantorNetworkPanel::~ZantorNetworkPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // This goes first so that a late change of active cannot start the following again while the
    // rest is being undone.
    activeConnection.disconnect();
    device.stopFollowing();
    modeFollow.disconnect();
    wifiSwitch.removeListener (this);
}

void ZantorNetworkPanel::setActive (bool a)
{
    // On deactivation this is what ends the following of the mode, as the connection below is made
    // only when a is true.
    modeFollow.disconnect();
    device.followKeyWhile (a, selectedDevice, emptySessionKey, [this] (UID uid)
                           { deviceChanged (uid); });
    if (a)
        modeFollow = mode.changed.connect ([this] (ModeType m)
                                           { setMode (m); });
    // Runs on deactivation too: active then reads false, so setMode switches both sub-pages off.
    setMode (mode.get());
    setVisible (a);
}

void ZantorNetworkPanel::setMode (ModeType m)
{
    title.setText (juce::translate (m == wifi ? "Wi-Fi" : "Ethernet"), juce::dontSendNotification);
    const bool wifiShown = active.get() && m == wifi;
    wifiPanel->active.set (wifiShown);
    wifiSwitch.setVisible (wifiShown);
    ethernetPanel->active.set (active.get() && m == ethernet);
}

void ZantorNetworkPanel::deviceChanged (UID uid)
{
    // The previous device is let go even when no device is selected; the controls then keep what
    // they last showed.
    device.clear();
    if (uid == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (uid);
    device.connect (info.wifiEnabled.changed, [this] (bool on)
                    { wifiEnabledChanged (on); });
    // Status and address are both watched because the icon colour depends on the two together, and
    // either may change alone.
    for (auto* status : {&info.wifiStatus, &info.wiredStatus})
        device.connect (status->changed, [this] (ZantorInfo::ConnectionStatus)
                        { updateModeButtonColours(); });
    for (auto* address : {&info.wifiIpAddress, &info.wiredIpAddress})
        device.connect (address->changed, [this] (const juce::String&)
                        { updateModeButtonColours(); });
    wifiEnabledChanged (info.wifiEnabled.get());
    updateModeButtonColours();
}

void ZantorNetworkPanel::wifiEnabledChanged (bool on)
{
    // No notification is sent: it would reach buttonClicked, which would flip the model value
    // again.
    wifiSwitch.setToggleState (on, juce::dontSendNotification);
    // Dimmed but still showing what it holds; clicks reach it only while the radio is on.
    wifiPanel->setInterceptsMouseClicks (on, on);
    wifiPanel->setAlpha (on ? 1.0f : 0.5f);
}

void ZantorNetworkPanel::buttonClicked (juce::Button* b)
{
    if (b != &wifiSwitch || selectedDevice.get() == emptySessionKey)
        return;
    // The new value is worked out from the model, not from the switch's own toggle state.
    auto& enabled = session.getZantorInfo (selectedDevice.get()).wifiEnabled;
    enabled.set (!enabled.get());
}

void ZantorNetworkPanel::updateModeButtonColours()
{
    auto& info = session.getZantorInfo (selectedDevice.get());
    // A link that is connected but has no address yet stays white. Setting the colour property is
    // enough, as the button rebuilds its icon from the changed signal.
    const auto up = [] (ZantorInfo::ConnectionStatus status, const juce::String& address)
    { return status == ZantorInfo::connected && address.isNotEmpty() ? linkUpColour : juce::Colours::white; };
    wifiModeButton->colour.set (up (info.wifiStatus.get(), info.wifiIpAddress.get()));
    ethernetModeButton->colour.set (up (info.wiredStatus.get(), info.wiredIpAddress.get()));
}

void ZantorNetworkPanel::resized()
{
    const int w = getWidth();
    title.setBounds (band (*this, 0, 63, w, 26));
    wifiSwitch.setBounds (band (*this, w - 22 - 48, 63, 48, 26));
    wifiPanel->setBounds (band (*this, 0, 89, w, 338));
    ethernetPanel->setBounds (band (*this, 0, 89, w, 338));
    // The two buttons span 173: 109 from one left edge to the next plus a width of 64. In a panel
    // 700 wide, left is (700 - 173) / 2 = 263.
    const int left = juce::jmin (w, (w - 173) / 2);
    wifiModeButton->setBounds (band (*this, left, 427, 64, 64));
    ethernetModeButton->setBounds (band (*this, left + 109, 427, 64, 64));
    // A caption is as wide as the panel and centred under its button: with w 700 and left 263 it
    // starts at 263 + 32 - 350 = -55, so its middle is at 295, the middle of the Wi-Fi button.
    wifiCaption.setBounds (band (*this, left + 32 - w / 2, 500, w, 17));
    ethernetCaption.setBounds (band (*this, left + 141 - w / 2, 500, w, 17));
}
