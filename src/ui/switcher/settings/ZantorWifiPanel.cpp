/*
 * Runs the Wi-Fi page as a set of modes, each showing its own controls. Clicks choose the two
 * user-driven modes, the search and the password entry; the other modes come from updateMode,
 * which derives them from the bound switcher's model. A change of mode reaches modeChanged, which
 * sets visibility, texts, icon colour, scan timer and spinners, and ends in resized, which lays
 * out the current mode. Requests to scan, connect or disconnect go out through the model and do
 * not set the mode themselves: the page moves on when the model's status or address changes. Code
 * that reads the model through info must first check that boundDevice is not emptySessionKey.
 */
#include "ui/switcher/settings/ZantorWifiPanel.h"

#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CorvaneLookAndFeel.h"
#include "ui/common/LookAndFeelWithGradients.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/settings/ZantorNetworkIcons.h"
#include "update/ZantorFirmwareUpdater.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using WifiPanel = ZantorNetworkPanel::WifiPanel;

namespace
{
/** The fixed text, then the name in straight double quotes (the name is not translated). */
juce::String withQuotedName (const char* text, const juce::String& name)
{
    return juce::translate (text) + " \"" + name + "\"";
}

/** The link state the switcher's status 2 stands for. The remote control never reports
    it, but the model may hold it, and then the join failed. */
constexpr auto linkFailed = (ZantorInfo::ConnectionStatus)2;

// With levels 0.3, NaN and 0.8 the rows come out as 0.8, 0.3, NaN, because -1 falls behind every
// level from zero up.
float sortableStrength (float s)
{
    // NaN would break the sort's ordering; it stands for no signal.
    return std::isnan (s) ? -1.0f : s;
}

void styleButton (juce::TextButton& b, const char* text, juce::uint32 background, juce::Colour textColour)
{
    b.setButtonText (juce::translate (text));
    b.getProperties().set (CorvaneLookAndFeelMarkers::fontSizeKey, 17.0);
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (background));
    // Both the off and on ids get the colour, so the text looks the same in either toggle state.
    b.setColour (juce::TextButton::textColourOffId, textColour);
    b.setColour (juce::TextButton::textColourOnId, textColour);
}

std::unique_ptr<ProgressSpinner> makeSpinner()
{
    return std::make_unique<ProgressSpinner> (juce::Colour (0xff0645bf), juce::Colours::transparentBlack, 0.15f);
}
} // namespace

WifiPanel::WifiPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    crossIcon = ZantorNetworkIcons::make (ZantorNetworkIcons::Icon::redCross);
    gradientLook = std::make_unique<LookAndFeelWithGradients>();

    // Everything is added hidden here; modeChanged later shows what the current mode needs.
    for (auto* label : {&promptLabel, &searchingLabel, &joinTitle, &joiningLabel, &failedLabel, &joinedLabel, &addressLabel})
    {
        label->setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
        label->setJustificationType (juce::Justification::centred);
        // Names are shown as given: cut with an ellipsis rather than squeezed.
        label->setMinimumHorizontalScale (1.0f);
        addChildComponent (*label);
    }
    promptLabel.setText (juce::translate ("Please join a network"), juce::dontSendNotification);
    searchingLabel.setText (juce::translate ("Searching for Networks"), juce::dontSendNotification);

    styleButton (searchButton, "Search", 0xff308fff, juce::Colours::white);
    styleButton (cancelButton, "Cancel", 0x00000000, juce::Colours::white);
    styleButton (connectButton, "Connect", 0xff308fff, juce::Colours::white);
    styleButton (okButton, "OK", 0xff308fff, juce::Colours::white);
    styleButton (retryButton, "Retry", 0xffffdf37, juce::Colours::black);
    styleButton (networkButton, "Network", 0xffffdf37, juce::Colours::black);
    styleButton (disconnectButton, "Disconnect", 0xffff2c2c, juce::Colours::white);
    // These ARGB values exceed the range of a signed 32-bit integer, so they are stored as 64-bit
    // integers to keep their positive value.
    cancelButton.getProperties().set (CorvaneLookAndFeelMarkers::gradientTopOffKey, (juce::int64)0xff2d2d2d);
    cancelButton.getProperties().set (CorvaneLookAndFeelMarkers::gradientBottomOffKey, (juce::int64)0xff424242);
    // The button holds only a plain pointer to gradientLook, so the destructor has to take it away
    // again.
    cancelButton.setLookAndFeel (gradientLook.get());
    for (auto* b : {&searchButton, &cancelButton, &connectButton, &okButton, &retryButton, &networkButton, &disconnectButton})
    {
        b->addListener (this);
        addChildComponent (*b);
    }

    searchSpinner = makeSpinner();
    joiningSpinner = makeSpinner();
    addChildComponent (*searchSpinner);
    addChildComponent (*joiningSpinner);

    // Passing false leaves listContent owned by this panel; the viewport must not delete a member.
    listViewport.setViewedComponent (&listContent, false);
    // resized reads this thickness back to work out the width of the rows.
    listViewport.setScrollBarThickness (4);
    listViewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd9d9d9));
    addChildComponent (listViewport);
    addChildComponent (passwordField);

    // The return key acts like the Connect button: a first attempt, not a retry.
    returnConnection = passwordField.returnPressed.connect ([this]
                                                            { requestConnect (false); });
    activeConnection = active.changed.connect ([this] (bool a)
                                               { setActive (a); });
    modeConnection = mode.changed.connect ([this] (ModeType m)
                                           { modeChanged (m); });
}

WifiPanel::~WifiPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The handlers capture this, so they are cut off before the rest of the panel is taken down.
    returnConnection.disconnect();
    activeConnection.disconnect();
    modeConnection.disconnect();
    device.stopFollowing();
    stopTimer();
    passwordField.clearText();
    // gradientLook is declared after cancelButton and so is destroyed before it; without this the
    // button would still point to a deleted look-and-feel.
    cancelButton.setLookAndFeel (nullptr);
    // listContent is likewise destroyed before listViewport, so the viewport lets go of it first.
    listViewport.setViewedComponent (nullptr, false);
}

// Must not be called without a bound switcher; each caller here tests boundDevice beforehand.
ZantorInfo& WifiPanel::info()
{
    return session.getZantorInfo (boundDevice);
}

void WifiPanel::setActive (bool a)
{
    // emptySessionKey is the key that stands for no switcher; deviceChanged handles it by binding
    // to nothing.
    device.followKeyWhile (a, selectedDevice, emptySessionKey, [this] (UID uid)
                           { deviceChanged (uid); });
    // Cleared here directly, so that hiding the page empties the field whether or not the mode
    // changes too.
    if (!a)
        passwordField.clearText();
    setVisible (a);
}

// Rebinds the page to another switcher, or to none. The order matters: boundDevice must be set
// before info, refreshList or updateMode runs, since all three read it.
void WifiPanel::deviceChanged (UID uid)
{
    // The connections to the former switcher's model go first, or its changes would go on driving
    // this page.
    device.clear();
    boundDevice = uid;
    if (uid != emptySessionKey)
    {
        auto& i = info();
        device.connect (i.wifiEnabled.changed, [this] (bool)
                        { updateMode(); });
        device.connect (i.wifiStatus.changed, [this] (ZantorInfo::ConnectionStatus)
                        { updateMode(); });
        device.connect (i.wifiIpAddress.changed, [this] (const juce::String& a)
                        { ipAddressChanged (a); });
        device.connect (i.wifiSsid.changed, [this] (const juce::String& n)
                        { networkNameChanged (n); });
        // On software that reports the end of a scan, the list is rebuilt then and not at each
        // change of the access points.
        device.connect (i.wifiScanComplete, [this]
                        { refreshList(); });
        // Values the model already holds raise no change signal, so the labels are filled once by
        // hand.
        ipAddressChanged (i.wifiIpAddress.get());
        networkNameChanged (i.wifiSsid.get());
        if (refreshesOnEveryListChange (session.getDeviceState (uid).zantor->softwareVersion.get()))
            device.connect (i.wifiAccessPoints.changed, [this] (const std::vector<ZantorInfo::WifiAccessPoint>&)
                            { refreshList(); });
        refreshList();
    }
    // Needed for the case without a switcher, where nothing above has set the mode.
    updateMode();
}

bool WifiPanel::refreshesOnEveryListChange (const juce::String& softwareVersion)
{
    ZantorVersion v;
    if (!parseVersionAndBuild (softwareVersion, v))
        return false;
    const auto release = std::make_tuple ((int)v.major, (int)v.minor, (int)v.patch);
    const auto firstWithScanEnd = std::make_tuple (1, 0, 3);
    // Tuples compare from left to right, so the build counts only when the release is exactly
    // 1.0.3. Thus 1.0.2 of any build and 1.0.3 build 623 give true, while 1.0.3 build 624 and
    // 1.1.0 give false.
    return release < firstWithScanEnd || (release == firstWithScanEnd && v.build < 624);
}

// Derives the mode from the model alone. It never yields searching or joinNetwork, which come from
// the user's clicks.
void WifiPanel::updateMode()
{
    if (boundDevice == emptySessionKey)
    {
        mode.set (noDevice);
        return;
    }
    auto& i = info();
    // A switched-off Wi-Fi wins over whatever status the model still holds.
    if (!i.wifiEnabled.get())
    {
        mode.set (idle);
        return;
    }
    // Compared as numbers: the failed value has no name in the model.
    switch ((int)i.wifiStatus.get())
    {
    case (int)ZantorInfo::notConnected:
        mode.set (idle);
        break;
    case (int)ZantorInfo::connecting:
        mode.set (joining);
        break;
    case (int)linkFailed:
        mode.set (joinFailed);
        break;
    case (int)ZantorInfo::connected:
        // The address may arrive after the status. ipAddressChanged calls this method again, which
        // then turns joinedNoAddress into joined.
        mode.set (i.wifiIpAddress.get().isNotEmpty() ? joined : joinedNoAddress);
        break;
    default:
        break; // a status this page does not know changes nothing
    }
}

void WifiPanel::modeChanged (ModeType m)
{
    // A fresh icon is needed at each change because the recolouring below replaces black: an icon
    // already coloured would have no black left to replace.
    wifiIcon = ZantorNetworkIcons::make (ZantorNetworkIcons::Icon::wifiFan);

    promptLabel.setVisible (m == idle);
    searchButton.setVisible (m == idle);

    searchSpinner->spinning.set (m == searching);
    searchingLabel.setVisible (m == searching);
    listViewport.setVisible (m == searching);
    // Stopped at every mode change and restarted only for a search, so leaving the search ends the
    // scan requests.
    stopTimer();
    if (m == searching)
    {
        startTimer (scanPeriodMs);
        // The first scan goes out at once; the timer alone would wait a full period before it.
        timerCallback();
    }

    // Rebuilt on each entry to joinNetwork, so the row shows the network chosen last.
    chosenRow.reset();
    if (m == joinNetwork)
    {
        chosenRow = std::make_unique<WifiAccessPointItem> (selectedAccessPoint);
        chosenRow->setTextJustification (juce::Justification::centred);
        chosenRow->setBackground (false);
        // This row only displays the choice; clicks pass through it.
        chosenRow->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*chosenRow);
        joinTitle.setText (juce::translate (selectedAccessPoint.secured ? "Enter Password" : "Connect To"), juce::dontSendNotification);
    }
    // The pass phrase is kept only while a join of it is under way.
    if (m != joinNetwork && m != joining && m != joinedNoAddress)
        passwordField.clearText();
    for (auto* c : std::initializer_list<juce::Component*>{&joinTitle, &passwordField, &cancelButton, &connectButton})
        c->setVisible (m == joinNetwork);

    if (m == joining)
        joiningLabel.setText (withQuotedName ("Connecting to", selectedAccessPoint.ssid), juce::dontSendNotification);
    joiningLabel.setVisible (m == joining);
    joiningSpinner->spinning.set (m == joining);

    if (m == joinFailed)
        failedLabel.setText (withQuotedName ("Failed to connect to", selectedAccessPoint.ssid), juce::dontSendNotification);
    failedLabel.setVisible (m == joinFailed);
    okButton.setVisible (m == joinFailed);

    const bool joinedView = m == joinedNoAddress || m == joined;
    joinedLabel.setVisible (joinedView);
    addressLabel.setVisible (joinedView);
    // Connect sets the count to 0 and each Retry adds one. Retry is therefore offered at counts 0,
    // 1 and 2, and after the third retry the Network button, which leads back to the search, takes
    // its place.
    retryButton.setVisible (m == joinedNoAddress && connectAttempts < 3);
    networkButton.setVisible (m == joinedNoAddress && connectAttempts >= 3);
    disconnectButton.setVisible (m == joined);

    switch (m)
    {
    case joining:
    case joinedNoAddress:
        wifiIconColour = juce::Colour (0xff5f5f5f);
        break;
    case joinFailed:
        wifiIconColour = juce::Colour (0xffff0055);
        break;
    case joined:
        wifiIconColour = juce::Colour (0xff1fef81);
        break;
    default:
        wifiIconColour = juce::Colours::white;
        break;
    }
    // Must follow the switch above, which picks the colour for this mode.
    wifiIcon->replaceColour (juce::Colours::black, wifiIconColour);
    repaint();
    // resized places only the controls of the current mode, so a new mode needs a layout even when
    // the panel's size is unchanged.
    resized();
}

void WifiPanel::timerCallback()
{
    // The search may outlive its switcher by a tick, so the binding is tested at each request.
    if (boundDevice != emptySessionKey)
        info().wifiScan();
}

void WifiPanel::buttonClicked (juce::Button* b)
{
    // Cancel, OK and Network all lead back to the search, where modeChanged starts a new scan at
    // once.
    if (b == &searchButton || b == &cancelButton || b == &okButton || b == &networkButton)
        mode.set (searching);
    else if (b == &connectButton)
        requestConnect (false);
    else if (b == &retryButton)
        requestConnect (true);
    else if (b == &disconnectButton && boundDevice != emptySessionKey)
        info().wifiDelete();
}

void WifiPanel::requestConnect (bool retry)
{
    // The return key and the buttons both come through here, so one test covers a missing switcher
    // for all of them.
    if (boundDevice == emptySessionKey)
        return;
    // The mode is left alone: the joining view appears when the model reports that it is
    // connecting. A retry sends the field's text again, which is why modeChanged keeps it in
    // joinedNoAddress.
    info().wifiConnect (std::make_pair (selectedAccessPoint.ssid, passwordField.getText()));
    connectAttempts = retry ? connectAttempts + 1 : 0;
}

void WifiPanel::selectAccessPoint (const ZantorInfo::WifiAccessPoint& point)
{
    // Stored before the mode is set, because modeChanged builds the chosen row and the title from
    // it.
    selectedAccessPoint = point;
    mode.set (joinNetwork);
    passwordField.clearText();
}

void WifiPanel::ipAddressChanged (const juce::String& address)
{
    if (address.isNotEmpty())
    {
        addressLabel.setText (juce::translate ("IP Address") + " " + address, juce::dontSendNotification);
        addressLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    }
    else
    {
        addressLabel.setText (juce::translate ("No IP Address"), juce::dontSendNotification);
        addressLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffdf37));
    }
    // An address gained or lost while connected switches the page between joined and
    // joinedNoAddress.
    updateMode();
}

void WifiPanel::networkNameChanged (const juce::String& name)
{
    joinedLabel.setText (withQuotedName ("Connected to", name), juce::dontSendNotification);
}

bool WifiPanel::accessPointOrder (const ZantorInfo::WifiAccessPoint& a, const ZantorInfo::WifiAccessPoint& b)
{
    // A connected network at 0.2 comes before an unconnected one at 0.9; strength counts only when
    // both have the same connection state.
    if (a.connected != b.connected)
        return a.connected;
    const float sa = sortableStrength (a.signalLevel), sb = sortableStrength (b.signalLevel);
    if (sa != sb)
        return sa > sb;
    return a.ssid.compare (b.ssid) < 0;
}

// Rebuilds the rows in sorted order, moving existing rows into the new list and making rows only
// for networks that have none.
void WifiPanel::refreshList()
{
    if (boundDevice == emptySessionKey)
        return;
    // This is a copy, so sorting it leaves the order in the model untouched.
    auto points = info().wifiAccessPoints.get();
    std::sort (points.begin(), points.end(), accessPointOrder);

    std::vector<std::unique_ptr<WifiAccessPointItem>> next;
    next.reserve (points.size());
    for (const auto& point : points)
    {
        // A network reported again keeps its row as it was made.
        auto found = std::find_if (rows.begin(), rows.end(), [&] (const std::unique_ptr<WifiAccessPointItem>& r)
                                   { return r != nullptr && r->getAccessPoint().ssid == point.ssid; });
        if (found != rows.end())
        {
            // The move leaves a null entry in rows, hence the null test in the search above. If
            // two access points share a name, the second cannot find the row already taken and
            // gets one of its own.
            next.push_back (std::move (*found));
            continue;
        }
        auto row = std::make_unique<WifiAccessPointItem> (point);
        row->onClick = [this, point]
        { selectAccessPoint (point); };
        listContent.addAndMakeVisible (*row);
        next.push_back (std::move (row));
    }
    // After the swap, next holds the former list: null entries for reused rows and the rows of
    // networks that are gone.
    rows.swap (next);
    resized();
    next.clear(); // the rows of networks no longer reported
}

void WifiPanel::paint (juce::Graphics& g)
{
    const int x = (getWidth() - 62) / 2;
    const auto boxAt = [this, x] (int y)
    {
        // Moves the icon up by half of what the panel's height lacks. For y = 96 in a panel 130
        // high the shortfall is 141 - 130 = 11, so the box starts at 96 - 5 = 91.
        const int shortfall = juce::jmax (0, y + 45 - getHeight());
        return juce::Rectangle<int> (x, y - shortfall / 2, 62, 45);
    };
    const auto m = mode.get();
    // The icon is first made by modeChanged, so a paint before any mode change finds none.
    if (wifiIcon == nullptr)
        return;
    if (m == idle)
    {
        const auto box = boxAt (96);
        wifiIcon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        // The cross measures 20 by 20, and the offsets 42 and 25 put it in the lower right corner
        // of the 62 by 45 box.
        crossIcon->drawWithin (g, juce::Rectangle<int> (box.getX() + 42, box.getY() + 25, 20, 20).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    else if (m == joining || m == joinFailed || m == joinedNoAddress || m == joined)
        wifiIcon->drawWithin (g, boxAt (105).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void WifiPanel::resized()
{
    const int w = getWidth();
    // A band at y cut to the height left; a control of height h centred in a band of
    // height bandH moves up by half of what the band lost.
    const auto cut = [this] (int x, int y, int width, int h)
    { return juce::Rectangle<int> (x, y, width, juce::jlimit (0, h, getHeight() - y)); };
    const auto centredIn = [this] (int x, int bandY, int bandH, int width, int h)
    {
        // For the Cancel button (band at 214, 48 high, control 38 high) the normal top is 214 + 5
        // = 219. In a panel 250 high the band lacks 12, so the button moves up 6 to 213.
        const int shortfall = juce::jmax (0, bandY + bandH - getHeight());
        return juce::Rectangle<int> (x, bandY + (bandH - h) / 2 - shortfall / 2, width, h);
    };

    switch (mode.get())
    {
    case idle:
        // In a panel 170 high the label keeps 15 of its 25 pixels; at 155 or less its height is 0,
        // never negative.
        promptLabel.setBounds (cut (0, 155, w, 25));
        searchButton.setBounds (centredIn ((w - 199) / 2, 195, 49, 199, 49));
        break;
    case searching:
    {
        const int e = (w - 350) / 2;
        searchingLabel.setBounds (cut (e, 65, 350, 33));
        searchSpinner->setBounds (e, 71, 20, 20);
        // Resizing the content below can move the view, so the scroll position is saved here and
        // restored afterwards; a list refresh during a search then keeps the user's place.
        const auto position = listViewport.getViewPosition();
        listViewport.setBounds (cut (e, 98, 350, 217));
        // Leaves room for the scroll bar and a gap of 4: a viewport 350 wide gives rows of 350 - 4
        // - 4 = 342.
        const int rowWidth = listViewport.getWidth() - listViewport.getScrollBarThickness() - 4;
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i]->setBounds (0, 43 * (int)i, rowWidth, 38);
        // Each row takes 43 pixels, 38 of its own and a gap of 5. Six rows make 258, more than the
        // viewport's full height of 217, so the list scrolls.
        listContent.setSize (rowWidth, 43 * (int)rows.size());
        listViewport.setViewPosition (position);
        break;
    }
    case joinNetwork:
    {
        const int j = (w - 332) / 2;
        joinTitle.setBounds (cut (0, 65, w, 33));
        if (chosenRow != nullptr)
            chosenRow->setBounds (cut (j, 102, 332, 38));
        passwordField.setBounds (cut (j, 158, 332, 38));
        cancelButton.setBounds (centredIn (j, 214, 48, 160, 38));
        // Cancel and Connect, each 160 wide with 12 between them, fill the 332 of the fields
        // above.
        connectButton.setBounds (centredIn (j + 172, 214, 48, 160, 38));
        break;
    }
    case joining:
        joiningLabel.setBounds (cut (0, 176, w, 24));
        joiningSpinner->setBounds ((w - 29) / 2, 226, 29, 29);
        break;
    case joinFailed:
        failedLabel.setBounds (cut (0, 176, w, 24));
        okButton.setBounds (centredIn ((w - 199) / 2, 226, 49, 199, 49));
        break;
    case joinedNoAddress:
    case joined:
        joinedLabel.setBounds (cut (0, 166, w, 24));
        addressLabel.setBounds (cut (0, 190, w, 24));
        // All three share one place because modeChanged shows no more than one of them at a time.
        for (auto* b : {&retryButton, &networkButton, &disconnectButton})
            b->setBounds (centredIn ((w - 199) / 2, 230, 49, 199, 49));
        break;
    case noDevice:
        break;
    }
}
