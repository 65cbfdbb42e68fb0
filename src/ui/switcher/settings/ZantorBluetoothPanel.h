#pragma once

// The "Bluetooth" sub-page of the switcher's system page. While it is shown for a switcher,
// that switcher is discoverable: the page remembers which switcher it made discoverable and
// takes that back when the selection moves on (the new one becomes discoverable instead),
// when the selection turns to no device, when the page hides and when it goes. It shows the
// name the switcher is found under, the PIN of a waiting pairing or the paired device, and
// "Disconnect" while a pairing stands. Values from the switcher are shown as they come.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class ZantorBluetoothPanel : public juce::Component,
                             public juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    ZantorBluetoothPanel (Session* session, Property_Base<UID>* selectedDevice);
    ~ZantorBluetoothPanel() override;

    Property_Base<bool> active{false};

    void activeChanged (bool isActive);
    void deviceChanged (UID uid);
    void updateStatus();

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::String& getStatusText() const { return statusText; }
    juce::TextButton& getDisconnectButton() { return disconnectButton; }
    juce::Label& getTitle() { return title; }
    /** The switcher this page made discoverable (the null key: none). */
    UID getDiscoverableKey() const { return discoverableKey; }

private:
    /** Makes `uid` the one discoverable switcher of this page: the one it made discoverable
        before, if another, is told to stop first. The null key stops it only. */
    void makeDiscoverable (UID uid);
    void setDiscover (UID uid, bool on);

    Session& session;
    Property_Base<UID>& selectedDevice;
    juce::Label title;
    std::unique_ptr<juce::Drawable> icon;
    juce::TextButton disconnectButton;
    juce::String statusText;
    UID discoverableKey = emptySessionKey;
    sigslot::scoped_connection activeConnection;
    RecordBinding model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorBluetoothPanel)
};
