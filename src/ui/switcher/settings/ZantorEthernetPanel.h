#pragma once

// The Ethernet sub-page of the switcher's network page. It only shows what the switcher
// reports of its wired link (a cable icon coloured by the state, a status line and, while the
// link is up with an address, the address, subnet mask and gateway); nothing can be edited,
// since the switcher obtains its wired address by itself.
//
// Message thread only.

#include "switcher/ZantorInfo.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/settings/ZantorNetworkPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ZantorNetworkPanel::EthernetPanel : public juce::Component
{
public:
    EthernetPanel (Session* session, Property_Base<UID>* selectedDevice);
    ~EthernetPanel() override;

    /** Set by the network page; while true the page follows the selected device and shows. */
    Property_Base<bool> active{false};

    void setActive (bool a);
    void deviceChanged (UID uid);
    /** Reads the wired link's four members again and redraws. */
    void update();

    /** One labelled row: the name right-aligned before the middle, the value after it. */
    static void drawAddressRow (juce::Graphics& g, const juce::String& name, const juce::String& value, juce::Rectangle<int> row);

    /** A row the page draws: its fixed name and the reported value. */
    struct AddressRow
    {
        juce::String name, value;
        bool operator== (const AddressRow&) const = default;
    };
    /** Returns the rows the page draws now (none unless connected with an address). */
    std::vector<AddressRow> getAddressRows() const;
    /** Returns true when the red cross is drawn over the plug (unplugged). */
    bool showsCross() const;

    juce::Label& getStatusLabel() { return statusLabel; }
    const juce::Drawable* getCableIcon() const { return cableIcon.get(); }
    juce::Colour getStatusColour() const { return statusColour; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    Session& session;
    Property_Base<UID>& selectedDevice;
    std::unique_ptr<juce::Drawable> cableIcon;
    std::unique_ptr<juce::Drawable> crossIcon;
    juce::Label statusLabel;
    ZantorInfo::ConnectionStatus shownStatus = ZantorInfo::notConnected;
    juce::String address, subnet, gateway;
    juce::Colour statusColour{juce::Colours::transparentBlack};
    RecordBinding device;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EthernetPanel)
};
