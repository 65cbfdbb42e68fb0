#pragma once

// The Wi-Fi sub-page of the switcher's network page: a state machine over what the user does
// (search, choose a network, cancel) and what the switcher reports (joining, failed, joined
// with or without an address). Requests go out through the model's signals, which the
// remote control sends under "/wifiAPs/". The pass phrase lives only in its field and in
// the request: the field is emptied whenever the page leaves the join and is hidden.
//
// Message thread only; the scan runs on a timer while searching.

#include "switcher/ZantorInfo.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/settings/PasswordWidget.h"
#include "ui/switcher/settings/WifiAccessPointItem.h"
#include "ui/switcher/settings/ZantorNetworkPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class LookAndFeelWithGradients;
class ProgressSpinner;

class ZantorNetworkPanel::WifiPanel : public juce::Component,
                                      public juce::Button::Listener,
                                      public juce::Timer
{
public:
    enum ModeType : int32_t
    {
        idle = 0,
        searching = 1,
        joinNetwork = 2,
        joining = 3,
        joinFailed = 4,
        joinedNoAddress = 5,
        joined = 6,
        noDevice = 8
    };

    /** How often a search asks the switcher to scan again. */
    static constexpr int scanPeriodMs = 5000;

    WifiPanel (Session* session, Property_Base<UID>* selectedDevice);
    ~WifiPanel() override;

    /** Set by the network page; while true the page follows the selected device. */
    Property_Base<bool> active{false};
    /** The page's state. */
    Property_Base<ModeType> mode{noDevice};

    void setActive (bool a);
    void deviceChanged (UID uid);
    void modeChanged (ModeType m);
    void ipAddressChanged (const juce::String& address);
    void networkNameChanged (const juce::String& name);
    void refreshList();
    void updateMode();
    /** A row was clicked: its network becomes the one to join. */
    void selectAccessPoint (const ZantorInfo::WifiAccessPoint& point);

    /** The rows' order: the connected network first, then falling strength, then name by
        character code. A strength that is not a number sorts as none. */
    static bool accessPointOrder (const ZantorInfo::WifiAccessPoint& a, const ZantorInfo::WifiAccessPoint& b);
    /** Returns true for switcher software older than 1.0.3 build 624 ("1.0.3" is build 0),
        which reports no end of a scan in time: its list is shown at every change. False
        when the text does not parse. */
    static bool refreshesOnEveryListChange (const juce::String& softwareVersion);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* b) override;
    /** One scan request (the search's timer, or a test's hand). */
    void timerCallback() override;

    const std::vector<std::unique_ptr<WifiAccessPointItem>>& getRows() const { return rows; }
    WifiAccessPointItem* getChosenRow() const { return chosenRow.get(); }
    PasswordWidget& getPasswordField() { return passwordField; }
    int getConnectAttempts() const { return connectAttempts; }
    const ZantorInfo::WifiAccessPoint& getSelectedAccessPoint() const { return selectedAccessPoint; }
    const juce::Drawable* getWifiIcon() const { return wifiIcon.get(); }
    juce::Colour getWifiIconColour() const { return wifiIconColour; }
    juce::Viewport& getListViewport() { return listViewport; }

    juce::TextButton& getSearchButton() { return searchButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }
    juce::TextButton& getConnectButton() { return connectButton; }
    juce::TextButton& getOkButton() { return okButton; }
    juce::TextButton& getRetryButton() { return retryButton; }
    juce::TextButton& getNetworkButton() { return networkButton; }
    juce::TextButton& getDisconnectButton() { return disconnectButton; }
    juce::Label& getPromptLabel() { return promptLabel; }
    juce::Label& getSearchingLabel() { return searchingLabel; }
    juce::Label& getJoinTitle() { return joinTitle; }
    juce::Label& getJoiningLabel() { return joiningLabel; }
    juce::Label& getFailedLabel() { return failedLabel; }
    juce::Label& getJoinedLabel() { return joinedLabel; }
    juce::Label& getAddressLabel() { return addressLabel; }
    ProgressSpinner& getSearchSpinner() { return *searchSpinner; }
    ProgressSpinner& getJoiningSpinner() { return *joiningSpinner; }

private:
    /** Sends the chosen network's name with the field's text as typed. */
    void requestConnect (bool retry);
    ZantorInfo& info();

    Session& session;
    Property_Base<UID>& selectedDevice;
    /** The switcher the page follows (none while inactive). */
    UID boundDevice = emptySessionKey;
    std::unique_ptr<juce::Drawable> wifiIcon;
    juce::Colour wifiIconColour{juce::Colours::white};
    std::unique_ptr<juce::Drawable> crossIcon;
    juce::Label promptLabel;
    juce::TextButton searchButton;
    std::unique_ptr<ProgressSpinner> searchSpinner;
    juce::Label searchingLabel;
    std::vector<std::unique_ptr<WifiAccessPointItem>> rows;
    juce::Viewport listViewport;
    juce::Component listContent;
    juce::Label joinTitle;
    std::unique_ptr<WifiAccessPointItem> chosenRow;
    PasswordWidget passwordField;
    juce::TextButton cancelButton, connectButton;
    juce::Label joiningLabel;
    std::unique_ptr<ProgressSpinner> joiningSpinner;
    juce::Label failedLabel;
    juce::TextButton okButton;
    juce::Label joinedLabel, addressLabel;
    juce::TextButton retryButton, networkButton, disconnectButton;
    std::unique_ptr<LookAndFeelWithGradients> gradientLook;
    ZantorInfo::WifiAccessPoint selectedAccessPoint;
    int connectAttempts = 0;
    RecordBinding device;
    sigslot::scoped_connection activeConnection, modeConnection, returnConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WifiPanel)
};
