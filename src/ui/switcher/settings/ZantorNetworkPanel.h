#pragma once

// The network page of the switcher's system settings: the Wi-Fi page or the Ethernet page,
// chosen with two square mode buttons whose icons turn green while that link is up with an
// address, and on the Wi-Fi page a switch for the switcher's Wi-Fi radio. The page reads and
// sets the selected switcher's model; the remote control sends the changes and writes the
// switcher's replies back. Nothing here is typed as an address: Ethernet only shows what the
// switcher reports and Wi-Fi networks come from its scan.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class ZantorNetworkPanel : public juce::Component,
                           public juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    enum ModeType : int32_t
    {
        wifi = 0,
        ethernet = 1
    };

    class WifiPanel;
    class EthernetPanel;

    /** A square button choosing one sub-page; its icon is drawn in `colour`. */
    class ModeButton : public juce::Button
    {
    public:
        ModeButton (Property_Base<ModeType>* mode, ModeType type);
        ~ModeButton() override;

        /** The icon's colour (black in the icon is drawn in it). */
        Property_Base<juce::Colour> colour{juce::Colours::white};

        void modeChanged();
        void updateIcon (juce::Colour c);
        /** Returns a new icon for a mode (null for a type without one). */
        static std::unique_ptr<juce::Drawable> makeIcon (ModeType type);

        const juce::Drawable* getIcon() const { return icon.get(); }
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        Property_Base<ModeType>& mode;
        const ModeType type;
        std::unique_ptr<juce::Drawable> icon;
        sigslot::scoped_connection modeConnection, colourConnection;
    };

    ZantorNetworkPanel (Session* session, Property_Base<UID>* selectedDevice);
    ~ZantorNetworkPanel() override;

    /** Set by the system page; while true the page follows the selected device and shows. */
    Property_Base<bool> active{false};
    /** The sub-page shown; written by the mode buttons. */
    Property_Base<ModeType> mode{wifi};

    void setActive (bool a);
    void setMode (ModeType m);
    void deviceChanged (UID uid);
    void wifiEnabledChanged (bool on);
    void updateModeButtonColours();

    void buttonClicked (juce::Button* b) override;
    void resized() override;

    WifiPanel& getWifiPanel() { return *wifiPanel; }
    EthernetPanel& getEthernetPanel() { return *ethernetPanel; }
    juce::ToggleButton& getWifiSwitch() { return wifiSwitch; }
    ModeButton& getWifiModeButton() { return *wifiModeButton; }
    ModeButton& getEthernetModeButton() { return *ethernetModeButton; }
    juce::Label& getTitle() { return title; }

private:
    Session& session;
    Property_Base<UID>& selectedDevice;
    juce::Label title;
    juce::ToggleButton wifiSwitch;
    std::unique_ptr<WifiPanel> wifiPanel;
    std::unique_ptr<EthernetPanel> ethernetPanel;
    std::unique_ptr<ModeButton> wifiModeButton;
    juce::Label wifiCaption;
    std::unique_ptr<ModeButton> ethernetModeButton;
    juce::Label ethernetCaption;
    /** Following the mode while active. */
    sigslot::scoped_connection modeFollow;
    /** The selected device's members. */
    RecordBinding device;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorNetworkPanel)
};
