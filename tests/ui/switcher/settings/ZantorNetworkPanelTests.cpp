// The switcher's network page, its Wi-Fi and Ethernet sub-pages against a switcher in a real
// session slot (emulator on 127.0.0.1, the real remote control): the radio switch, the
// dimmed Wi-Fi page, the mode icons, one scripted Wi-Fi dialogue with its scan ticks driven
// by hand, the firmware gate of the list, the Ethernet states, and the pass phrase kept out
// of every label, tooltip and log.
//
// Every Wi-Fi mode comes from the switcher's reports: a failed join is a report of no link
// right after joining, a joined link without an address a report that names the network but
// carries no address. The wired report carries only the address, mask and gateway: the
// Ethernet page's acquiring and failed states are drawn from the model alone.

#include "CapturedLogs.h"
#include "RenderProbe.h"
#include "ZantorSettingsPageRig.h"

#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/settings/ZantorEthernetPanel.h"
#include "ui/switcher/settings/ZantorNetworkPanel.h"
#include "ui/switcher/settings/ZantorSystemPanel.h"
#include "ui/switcher/settings/ZantorWifiPanel.h"

#include <gtest/gtest.h>

using namespace switcher_testing;

namespace
{
using WifiPanel = ZantorNetworkPanel::WifiPanel;
using EthernetPanel = ZantorNetworkPanel::EthernetPanel;
using A = juce::OSCArgument;

// The tests expect this colour in three places: the mode icons, the Wi-Fi icon and the Ethernet
// page's "Connected" state, whose table writes the same value as 0xff1fef81.
const juce::Colour green{0xff1fef81};
/** Status 2: a failed join (for the wired link only the model can hold it). */
constexpr auto linkFailed = (ZantorInfo::ConnectionStatus)2;

// Builds the eight arguments in the order the remote control reads them: address, four zeros,
// joining flag, name, enabled flag. The address carries its first octet in the top byte, so
// 0x0a000002 is shown as 10.0.0.2. OSC integers are signed 32-bit, hence the casts; the bits are
// what count, not the sign.
juce::OSCMessage wifiStatusReport (uint32_t ip, bool joining, const juce::String& ssid, bool enabled)
{
    juce::OSCMessage m ("/device/wifi/status");
    for (auto a : {A ((int)ip), A (0), A (0), A (0), A (0), A (joining ? 1 : 0), A (ssid), A (enabled ? 1 : 0)})
        m.addArgument (a);
    return m;
}

juce::OSCMessage wiredStatusReport (uint32_t ip, uint32_t subnet, uint32_t gateway)
{
    juce::OSCMessage m ("/device/wired/status");
    for (auto a : {A ((int)ip), A ((int)subnet), A ((int)gateway)})
        m.addArgument (a);
    return m;
}

// One entry of a scan. The fourth argument is 0 in these tests and nothing here depends on it. The
// level is a whole number, whereas the model's signalLevel is a float.
juce::OSCMessage accessPointReport (const juce::String& ssid, bool connected, int level, bool secured)
{
    juce::OSCMessage m ("/wifiAPs/entry");
    for (auto a : {A (ssid), A (connected ? 1 : 0), A (level), A (0), A (secured ? 1 : 0)})
        m.addArgument (a);
    return m;
}

// Tests feed the page in two ways. A report pushed through the rig travels the real OSC path and
// arrives later, so it needs a wait. A direct set() on model() takes effect at once, and is the
// way to reach states that no report can produce.
struct NetworkPageTest : ZantorFramePageFixture<ZantorNetworkPanel, false>
{
    WifiPanel& wifi() { return panel->getWifiPanel(); }
    EthernetPanel& ethernet() { return panel->getEthernetPanel(); }

    /** The switcher runs `firmware`; the system page shows the network page. */
    void activate (const juce::String& firmware = "1.1.0")
    {
        // The version goes in before the page becomes active, so the firmware gate already finds
        // it when the page starts to follow the switcher's list.
        session->getDeviceState (rig->key).zantor->softwareVersion.set (firmware);
        panel->active.set (true);
        testing_support::deliverPostedMessages();
    }

    /** The switcher reports its Wi-Fi link; waits until the page's model holds it (a report of
        no link leaves either no link or a failed join). */
    bool reportWifi (uint32_t ip, bool joining, const juce::String& ssid, bool enabled)
    {
        // The wait ends when the model matches the arguments, not when a message is counted. The
        // name is not compared, so a test that needs a particular name in the model has to wait
        // for wifiSsid itself.
        return report (*rig, wifiStatusReport (ip, joining, ssid, enabled), [=, this]
                       {
                           // The expected status follows from the arguments in this order: joining
                           // wins, then an address or a name means connected, else there is no
                           // link. So (0, false, "Bakery", true) waits for connected with an empty
                           // address, which is the joined link without an address. While joining,
                           // the address has to be empty too.
                           const auto status = model().wifiStatus.get();
                           const bool statusHeld = joining                        ? status == ZantorInfo::connecting
                                                   : ip != 0 || ssid.isNotEmpty() ? status == ZantorInfo::connected
                                                                                  : status == ZantorInfo::notConnected || status == linkFailed;
                           return model().wifiEnabled.get() == enabled && statusHeld && model().wifiIpAddress.get().isEmpty() == (ip == 0 || joining); });
    }

    /** The switcher reports one scan: a cleared list, the access points, then its end. */
    bool reportScan (const std::vector<juce::OSCMessage>& points)
    {
        int completes = 0;
        // Connected before the first push so that the end of the scan can't be missed. The scoped
        // connection is cut on return, which matters because the lambda refers to the local
        // counter.
        sigslot::scoped_connection c = model().wifiScanComplete.connect ([&]
                                                                         { ++completes; });
        // The clear makes each scan replace the last one: networks left out of `points` disappear
        // from the list. With no points at all the scan empties it.
        rig->push (juce::OSCMessage ("/wifiAPs/clear"));
        for (const auto& p : points)
            rig->push (p);
        rig->push (juce::OSCMessage ("/wifiAPs/scanComplete"));
        return rig->waitFor ([&]
                             { return completes == 1; });
    }

    // Names come in the order of the page's own row list, so comparing the result checks the
    // sorting as well as the content.
    juce::StringArray rowNames()
    {
        juce::StringArray names;
        for (const auto& row : wifi().getRows())
            names.add (row->getAccessPoint().ssid);
        return names;
    }

    void click (juce::Component& target) { clickOn (window, target); }

    // Finds the first row with this name. ADD_FAILURE records the miss without leaving the
    // function, and a reference has to be returned, so the first row stands in and the test runs
    // on, already marked as failed.
    WifiAccessPointItem& row (const juce::String& name)
    {
        for (const auto& r : wifi().getRows())
            if (r->getAccessPoint().ssid == name)
                return *r;
        ADD_FAILURE() << "no row " << name;
        return *wifi().getRows().front();
    }
};
} // namespace

//==============================================================================
// Network page

TEST_F (NetworkPageTest, TheSwitchSendsEnableAndDisableOnceEach)
{
    activate();
    ASSERT_TRUE (reportWifi (0, false, "", false));
    EXPECT_FALSE (panel->getWifiSwitch().getToggleState());
    // Only traffic after this mark is compared, so whatever the set-up exchanged with the switcher
    // doesn't count.
    const auto mark = settledMark (*rig);
    click (panel->getWifiSwitch());
    ASSERT_EQ (rig->receivedSince (mark, 1), juce::StringArray ("/wifiAPs/enable"));
    EXPECT_TRUE (panel->getWifiSwitch().getToggleState());
    click (panel->getWifiSwitch());
    // The whole list since the mark is compared, so a command sent twice would show up as an extra
    // entry. The same check covers both clicks.
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray ({"/wifiAPs/enable", "/wifiAPs/disable"}));
    EXPECT_FALSE (panel->getWifiSwitch().getToggleState());

    // A report of the switcher moves the switch and sends nothing back.
    const auto quiet = rig->mark();
    ASSERT_TRUE (reportWifi (0, false, "", true));
    EXPECT_TRUE (panel->getWifiSwitch().getToggleState());
    // If the switch treated a reported change like a click, "/wifiAPs/enable" would appear here
    // and the page would echo the switcher's own state back to it.
    EXPECT_EQ (rig->quietSince (quiet), juce::StringArray());
}

// Dimming is tied to the reported enabled flag alone: the page stays visible and in idle, and the
// same button works again as soon as a report says that Wi-Fi is on.
TEST_F (NetworkPageTest, WithWifiOffTheWifiPageIsDimmedAndIgnoresClicks)
{
    activate();
    ASSERT_TRUE (reportWifi (0, false, "", false));
    ASSERT_TRUE (wifi().isVisible());
    EXPECT_EQ (wifi().mode.get(), WifiPanel::idle);
    // Half of 255 isn't a whole number, so 0.5 comes back as 127/255 or 128/255, about 0.498 or
    // 0.502. Either is within the tolerance.
    EXPECT_NEAR (wifi().getAlpha(), 0.5f, 0.01f);       // kept as 8 bits
    EXPECT_TRUE (wifi().getSearchButton().isShowing()); // still shows its content
    const auto mark = settledMark (*rig);
    click (wifi().getSearchButton());
    EXPECT_EQ (wifi().mode.get(), WifiPanel::idle);
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());

    ASSERT_TRUE (reportWifi (0, false, "", true));
    EXPECT_EQ (wifi().getAlpha(), 1.0f);
    click (wifi().getSearchButton());
    EXPECT_EQ (wifi().mode.get(), WifiPanel::searching);
    // The mark is still the one taken before the ignored click. A single scan in the list
    // therefore means that only the second click got through.
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray ("/wifiAPs/scan"));
}

// Green needs both halves of the condition. The table breaks each in turn: connected without an
// address, and an address under every other status, including one outside the known values.
TEST_F (NetworkPageTest, ModeIconsAreGreenOnlyWhileTheLinkIsUpWithAnAddress)
{
    activate();
    struct Case
    {
        ZantorInfo::ConnectionStatus status;
        const char* address;
        bool green;
    };
    const auto unknown = (ZantorInfo::ConnectionStatus)7;
    for (const auto& c : {Case{ZantorInfo::connected, "10.0.0.2", true}, Case{ZantorInfo::connected, "", false}, Case{ZantorInfo::connecting, "10.0.0.2", false},
                          Case{ZantorInfo::notConnected, "", false}, Case{linkFailed, "10.0.0.2", false}, Case{unknown, "10.0.0.2", false}})
    {
        SCOPED_TRACE (juce::String ((int)c.status) + " " + c.address);
        // The address is set before the status, so the page sees a complete state once the status
        // changes.
        model().wifiIpAddress.set (c.address);
        model().wifiStatus.set (c.status);
        EXPECT_EQ (panel->getWifiModeButton().colour.get(), c.green ? green : juce::Colours::white);
        EXPECT_EQ (panel->getEthernetModeButton().colour.get(), juce::Colours::white);
        // Only the status goes back; the Wi-Fi address stays in the model. The white Wi-Fi icon
        // expected below thus also shows that a left-over address doesn't light it, and that the
        // wired link doesn't colour the wrong icon.
        model().wifiStatus.set (ZantorInfo::notConnected);
        model().wiredIpAddress.set (c.address);
        model().wiredStatus.set (c.status);
        EXPECT_EQ (panel->getEthernetModeButton().colour.get(), c.green ? green : juce::Colours::white);
        EXPECT_EQ (panel->getWifiModeButton().colour.get(), juce::Colours::white);
        // Without this reset the next pass would start with the wired link still up, and its check
        // for a white Ethernet icon would fail after the first case.
        model().wiredStatus.set (ZantorInfo::notConnected);
    }

    // Through the switcher's own report of its wired link.
    ASSERT_TRUE (report (*rig, wiredStatusReport (0xc0a80105u, 0xffffff00u, 0xc0a80101u), [&]
                         { return model().wiredStatus.get() == ZantorInfo::connected; }));
    EXPECT_EQ (panel->getEthernetModeButton().colour.get(), green);
    ASSERT_NE (panel->getEthernetModeButton().getIcon(), nullptr);
}

// Two conditions decide what is active: the page's own active flag and its mode. A sub-page is
// active only when both agree, and the tests walk through each combination, ending with a mode
// that belongs to neither.
TEST_F (NetworkPageTest, TheModeButtonsChooseTheSubPageAndTheSwitchShowsOnlyOnWifiWhileActive)
{
    EXPECT_FALSE (panel->isVisible());
    activate();
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getTitle().getText(), "Wi-Fi");
    EXPECT_TRUE (wifi().active.get());
    EXPECT_FALSE (ethernet().active.get());
    EXPECT_TRUE (panel->getWifiSwitch().isVisible());
    EXPECT_TRUE (panel->getWifiModeButton().getToggleState());

    click (panel->getEthernetModeButton());
    EXPECT_EQ (panel->mode.get(), ZantorNetworkPanel::ethernet);
    EXPECT_EQ (panel->getTitle().getText(), "Ethernet");
    EXPECT_FALSE (wifi().active.get());
    EXPECT_FALSE (wifi().isVisible());
    EXPECT_TRUE (ethernet().active.get());
    EXPECT_TRUE (ethernet().isVisible());
    EXPECT_FALSE (panel->getWifiSwitch().isVisible());
    EXPECT_TRUE (panel->getEthernetModeButton().getToggleState());
    EXPECT_FALSE (panel->getWifiModeButton().getToggleState());

    click (panel->getWifiModeButton());
    EXPECT_TRUE (wifi().active.get());
    panel->active.set (false);
    EXPECT_FALSE (panel->isVisible());
    EXPECT_FALSE (wifi().active.get());
    EXPECT_FALSE (ethernet().active.get());
    // An inactive Wi-Fi page falls back to noDevice even though a switcher is still selected. That
    // also stops the scan timer, so a hidden page sends no scans.
    EXPECT_EQ (wifi().mode.get(), WifiPanel::noDevice);
    EXPECT_FALSE (wifi().isTimerRunning());

    // Any other mode titles the page "Ethernet" and activates neither sub-page.
    panel->active.set (true);
    panel->mode.set ((ZantorNetworkPanel::ModeType)5);
    EXPECT_EQ (panel->getTitle().getText(), "Ethernet");
    EXPECT_FALSE (wifi().active.get());
    EXPECT_FALSE (ethernet().active.get());
}

// The two levels react differently to an empty selection. The outer page leaves its switch and
// icon as they were, while the Wi-Fi page goes to noDevice and hides its controls. Selecting
// another switcher replaces both at once with that switcher's state.
TEST_F (NetworkPageTest, NoSwitcherKeepsWhatShowedAndAnotherSwitcherIsReadAtOnce)
{
    activate();
    ASSERT_TRUE (reportWifi (0x0a000002u, false, "Home", true));
    ASSERT_EQ (panel->getWifiModeButton().colour.get(), green);
    selected.set (emptySessionKey);
    EXPECT_TRUE (panel->getWifiSwitch().getToggleState());
    EXPECT_EQ (panel->getWifiModeButton().colour.get(), green);
    EXPECT_EQ (wifi().mode.get(), WifiPanel::noDevice);
    EXPECT_FALSE (wifi().getDisconnectButton().isVisible());

    // The second switcher has its own key and model. Nothing has been reported for it, so an off
    // switch, a white icon and idle are its own values, not remains of the first one.
    auto& booth = useSecondSwitcher();
    selected.set (booth.key);
    EXPECT_FALSE (panel->getWifiSwitch().getToggleState());
    EXPECT_EQ (panel->getWifiModeButton().colour.get(), juce::Colours::white);
    EXPECT_EQ (wifi().mode.get(), WifiPanel::idle);

    // The first switcher's reports no longer reach the page.
    ASSERT_TRUE (reportWifi (0, false, "", false));
    EXPECT_FALSE (panel->getWifiSwitch().getToggleState());
    booth.model().wifiEnabled.set (true);
    EXPECT_TRUE (panel->getWifiSwitch().getToggleState());
}

// The report arrives before the system page exists. No change signal is left to fire, so the page
// must read the current values while it binds; if it only listened for changes, the switch would
// stay off and the label empty.
TEST_F (NetworkPageTest, ASystemPageBuiltInTheNetworkModeBindsTheNetworkPageAtOnce)
{
    ASSERT_TRUE (reportWifi (0x0a000002u, false, "Home", true));
    // Taken after the report has been handled, so the final check sees only what building the page
    // sends.
    const auto mark = settledMark (*rig);
    ZantorSystemPanel system (session.get(), &selected);
    auto& network = system.getNetworkPanel();
    EXPECT_TRUE (network.active.get());
    EXPECT_TRUE (network.getWifiSwitch().getToggleState());
    EXPECT_EQ (network.getWifiModeButton().colour.get(), green);
    EXPECT_EQ (network.getWifiPanel().mode.get(), WifiPanel::joined);
    EXPECT_EQ (network.getWifiPanel().getJoinedLabel().getText(), "Connected to \"Home\"");
    // Building it wrote nothing to the switcher.
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
}

TEST_F (NetworkPageTest, TheModeButtonsSitCentredWithTheirCaptionsAndTheJoinViewLinesUp)
{
    activate();
    ASSERT_TRUE (reportWifi (0, false, "", true));
    using R = juce::Rectangle<int>;
    // 751 wide: the group of two buttons starts at 289; each caption is the full width,
    // centred on its button (so the first one starts left of the page).
    EXPECT_EQ (panel->getWifiModeButton().getBounds(), R (289, 427, 64, 64));
    // The positions follow from the width: two buttons of 64 with a gap of 45 make 173, and (751 -
    // 173) / 2 is 289. The second starts at 289 + 64 + 45 = 398.
    EXPECT_EQ (panel->getEthernetModeButton().getBounds(), R (398, 427, 64, 64));
    // The vertical parts join up: the switch ends at 63 + 26 = 89, where the Wi-Fi page starts,
    // and that page ends at 89 + 338 = 427, where the buttons start.
    EXPECT_EQ (panel->getWifiSwitch().getBounds(), R (681, 63, 48, 26));
    EXPECT_EQ (wifi().getBounds(), R (0, 89, 751, 338));
    for (auto* c : panel->getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (c); label != nullptr && label != &panel->getTitle())
        {
            // The centres are those of the buttons: 289 + 32 = 321 and 398 + 32 = 430. The page
            // title is also a label and is left out by the loop's condition.
            EXPECT_EQ (label->getBounds().getCentreX(), label->getText() == "Wi-Fi" ? 321 : 430) << label->getText();
        }

    click (wifi().getSearchButton());
    ASSERT_TRUE (reportScan ({accessPointReport ("Home", false, 70, true)}));
    EXPECT_EQ (wifi().getListViewport().getBounds(), R (200, 98, 350, 217));
    click (row ("Home"));
    // The join view is one column 332 wide, centred by (751 - 332) / 2 = 209. The two buttons
    // below fill the same width: 160 + 12 + 160.
    EXPECT_EQ (wifi().getChosenRow()->getBounds(), R (209, 102, 332, 38));
    EXPECT_EQ (wifi().getPasswordField().getBounds(), R (209, 158, 332, 38));
    EXPECT_EQ (wifi().getCancelButton().getBounds(), R (209, 219, 160, 38));
    EXPECT_EQ (wifi().getConnectButton().getBounds(), R (381, 219, 160, 38));
}

//==============================================================================
// Wi-Fi page

TEST_F (NetworkPageTest, OneWifiDialogueFromSearchToDisconnect)
{
    activate ("1.1.0");
    ASSERT_TRUE (reportWifi (0, false, "", true));
    ASSERT_EQ (wifi().mode.get(), WifiPanel::idle);
    EXPECT_TRUE (wifi().getPromptLabel().isVisible());
    EXPECT_EQ (wifi().getWifiIconColour(), juce::Colours::white);
    // This one mark serves the whole dialogue, and `expected` grows alongside it. Each check
    // compares all traffic since the start, so a stray message at any step fails the next
    // comparison.
    const auto mark = settledMark (*rig);
    juce::StringArray expected;

    // Search: a scan at once, and one on every tick.
    click (wifi().getSearchButton());
    ASSERT_EQ (wifi().mode.get(), WifiPanel::searching);
    expected.add ("/wifiAPs/scan");
    ASSERT_EQ (rig->receivedSince (mark, 1), expected);
    EXPECT_TRUE (wifi().isTimerRunning());
    EXPECT_EQ (wifi().getTimerInterval(), WifiPanel::scanPeriodMs);
    EXPECT_TRUE (wifi().getSearchSpinner().spinning.get());
    // The callback is called directly, so two ticks pass without waiting for the period. Each has
    // to send one scan, which makes three with the one from the click.
    wifi().timerCallback();
    wifi().timerCallback();
    expected.add ("/wifiAPs/scan");
    expected.add ("/wifiAPs/scan");
    ASSERT_EQ (rig->receivedSince (mark, 3), expected);

    // The scan: rows by connected, then strength, then name.
    ASSERT_TRUE (reportScan ({accessPointReport ("Cafe", false, 80, false), accessPointReport ("Home", true, 30, true), accessPointReport ("Bakery", false, 80, true)}));
    // Home is the weakest at 30 but is connected, so it leads. Bakery and Cafe tie at 80 and fall
    // back to their names.
    EXPECT_EQ (rowNames(), juce::StringArray ({"Home", "Bakery", "Cafe"}));
    // Rows repeat every 43 pixels from 0, so the second one starts at 43. Their width of 342 is 8
    // less than the viewport's 350.
    EXPECT_EQ (row ("Bakery").getY(), 43);
    EXPECT_EQ (row ("Bakery").getWidth(), 342);

    // A secured network: "Enter Password", the field empty, focused, masked.
    wifi().getPasswordField().getEditor().setText ("left over", false);
    click (row ("Bakery"));
    ASSERT_EQ (wifi().mode.get(), WifiPanel::joinNetwork);
    // Leaving the list stops the ticks, so no scan goes out while a pass phrase is being typed.
    EXPECT_FALSE (wifi().isTimerRunning());
    EXPECT_EQ (wifi().getJoinTitle().getText(), "Enter Password");
    ASSERT_NE (wifi().getChosenRow(), nullptr);
    EXPECT_EQ (wifi().getChosenRow()->getAccessPoint().ssid, "Bakery");
    // The chosen network is shown with the same row type as the list, but without a background,
    // centred and deaf to clicks. The counter below proves the last point.
    EXPECT_FALSE (wifi().getChosenRow()->hasBackground());
    EXPECT_EQ (wifi().getChosenRow()->getTextJustification(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (wifi().getPasswordField().getText(), juce::String());
    EXPECT_TRUE (wifi().getPasswordField().getEditor().hasKeyboardFocus (false));
    EXPECT_EQ (wifi().getPasswordField().getEditor().getPasswordCharacter(), PasswordWidget::maskCharacter);
    int chosenClicks = 0;
    wifi().getChosenRow()->onClick = [&]
    { ++chosenClicks; };
    click (*wifi().getChosenRow());
    EXPECT_EQ (chosenClicks, 0);

    // Connect sends the name and the pass phrase as typed; the mode waits for the switcher.
    const juce::String passPhrase = juce::CharPointer_UTF8 (" p\xc3\xa4ss \"phr@se\" ");
    // The phrase has a space at each end, a letter outside ASCII, double quotes and an @.
    // Trimming, escaping or a wrong text encoding would each change the message that is compared
    // next.
    wifi().getPasswordField().getEditor().setText (passPhrase, false);
    click (wifi().getConnectButton());
    expected.add ("/wifiAPs/connect s:Bakery s:" + passPhrase);
    ASSERT_EQ (rig->receivedSince (mark, 4), expected);
    // Sending the command isn't enough to change the mode. The page stays here until a report says
    // that the switcher is joining.
    EXPECT_EQ (wifi().mode.get(), WifiPanel::joinNetwork);

    // Joining, then joined without an address: Retry three times, then Network.
    ASSERT_TRUE (reportWifi (0, true, "", true));
    ASSERT_EQ (wifi().mode.get(), WifiPanel::joining);
    // The joining report carries an empty name, so the name in this label can only be the one
    // remembered from the chosen row.
    EXPECT_EQ (wifi().getJoiningLabel().getText(), "Connecting to \"Bakery\"");
    EXPECT_TRUE (wifi().getJoiningSpinner().spinning.get());
    EXPECT_EQ (wifi().getWifiIconColour(), juce::Colour (0xff5f5f5f));
    // Passes 1 to 3 find Retry, click it and go back to joining. The fourth finds Network in its
    // place and leaves the loop before the click, so exactly three further connects are sent.
    for (int retry = 1; retry <= 4; ++retry)
    {
        SCOPED_TRACE (retry);
        ASSERT_TRUE (reportWifi (0, false, "Bakery", true));
        ASSERT_EQ (wifi().mode.get(), WifiPanel::joinedNoAddress);
        EXPECT_EQ (wifi().getAddressLabel().getText(), "No IP Address");
        EXPECT_EQ (wifi().getAddressLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffdf37));
        // The field has to keep the phrase through a join without an address, since Retry sends it
        // again. It is emptied on the way back to the list.
        EXPECT_EQ (wifi().getPasswordField().getText(), passPhrase);
        if (retry == 4)
            break;
        ASSERT_TRUE (wifi().getRetryButton().isVisible());
        EXPECT_FALSE (wifi().getNetworkButton().isVisible());
        click (wifi().getRetryButton());
        expected.add ("/wifiAPs/connect s:Bakery s:" + passPhrase);
        ASSERT_EQ (rig->receivedSince (mark, (size_t)expected.size()), expected);
        ASSERT_TRUE (reportWifi (0, true, "", true));
        ASSERT_EQ (wifi().mode.get(), WifiPanel::joining);
    }
    EXPECT_FALSE (wifi().getRetryButton().isVisible());
    ASSERT_TRUE (wifi().getNetworkButton().isVisible());
    click (wifi().getNetworkButton());
    ASSERT_EQ (wifi().mode.get(), WifiPanel::searching);
    EXPECT_EQ (wifi().getPasswordField().getText(), juce::String());
    expected.add ("/wifiAPs/scan");

    // An open network: "Connect To"; Return sends what the field holds (nothing).
    click (row ("Cafe"));
    ASSERT_EQ (wifi().mode.get(), WifiPanel::joinNetwork);
    EXPECT_EQ (wifi().getJoinTitle().getText(), "Connect To");
    EXPECT_TRUE (wifi().getPasswordField().isVisible());
    wifi().getPasswordField().getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // JUCE's text editor handles Return by posting a message to itself, so nothing is sent until
    // posted messages are delivered.
    testing_support::deliverPostedMessages();
    // An empty field still gives a second string argument, hence the trailing "s:". The message
    // keeps its two arguments for an open network.
    expected.add ("/wifiAPs/connect s:Cafe s:");
    ASSERT_EQ (rig->receivedSince (mark, (size_t)expected.size()), expected);

    // Joined with an address; Disconnect sends the joined network's name.
    ASSERT_TRUE (reportWifi (0x0a000002u, false, "Cafe", true));
    ASSERT_EQ (wifi().mode.get(), WifiPanel::joined);
    EXPECT_EQ (wifi().getJoinedLabel().getText(), "Connected to \"Cafe\"");
    EXPECT_EQ (wifi().getAddressLabel().getText(), "IP Address 10.0.0.2");
    EXPECT_EQ (wifi().getAddressLabel().findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (wifi().getWifiIconColour(), green);
    EXPECT_TRUE (wifi().getDisconnectButton().isVisible());
    click (wifi().getDisconnectButton());
    expected.add ("/wifiAPs/delete s:Cafe");
    ASSERT_EQ (rig->receivedSince (mark, (size_t)expected.size()), expected);

    // The switcher leaves the network: the prompt again.
    ASSERT_TRUE (reportWifi (0, false, "", true));
    // The same report, no link with Wi-Fi on, has two meanings. After a joined network it leads to
    // idle; right after joining, as below, it leads to joinFailed. The previous state decides.
    ASSERT_EQ (wifi().mode.get(), WifiPanel::idle);

    // It joins again and ends without a link: a failed join, which offers the list again.
    ASSERT_TRUE (reportWifi (0, true, "", true));
    ASSERT_EQ (wifi().mode.get(), WifiPanel::joining);
    ASSERT_TRUE (reportWifi (0, false, "", true));
    ASSERT_EQ (wifi().mode.get(), WifiPanel::joinFailed);
    // The failing report names no network. The page still shows "Cafe", which it kept from the
    // last join.
    EXPECT_EQ (wifi().getFailedLabel().getText(), "Failed to connect to \"Cafe\"");
    EXPECT_EQ (wifi().getWifiIconColour(), juce::Colour (0xffff0055));
    click (wifi().getOkButton());
    ASSERT_EQ (wifi().mode.get(), WifiPanel::searching);
    expected.add ("/wifiAPs/scan");

    // A status no report carries, which this page does not know, changes nothing.
    model().wifiStatus.set ((ZantorInfo::ConnectionStatus)7);
    EXPECT_EQ (wifi().mode.get(), WifiPanel::searching);

    // Wi-Fi turned off on the switcher: idle, from any mode.
    ASSERT_TRUE (reportWifi (0, false, "", false));
    EXPECT_EQ (wifi().mode.get(), WifiPanel::idle);
    EXPECT_FALSE (wifi().isTimerRunning());
    // Compares the complete dialogue once more after the traffic has settled. This includes the
    // scan sent by OK, and it shows that turning Wi-Fi off on the switcher made the page send
    // nothing.
    EXPECT_EQ (rig->quietSince (mark), expected);
}

TEST_F (NetworkPageTest, WifiOffOnTheSwitcherEndsEveryMode)
{
    activate();
    ASSERT_TRUE (reportWifi (0, false, "", true));
    ASSERT_TRUE (reportScan ({accessPointReport ("Home", false, 50, true)}));
    for (auto m : {WifiPanel::searching, WifiPanel::joinNetwork, WifiPanel::joining, WifiPanel::joinFailed, WifiPanel::joinedNoAddress, WifiPanel::joined})
    {
        SCOPED_TRACE ((int)m);
        // The previous pass left Wi-Fi off. Turning it on again makes the set to false below a
        // real change; the mode is then forced directly, without playing the dialogue that leads
        // to it.
        model().wifiEnabled.set (true);
        wifi().mode.set (m);
        model().wifiEnabled.set (false);
        EXPECT_EQ (wifi().mode.get(), WifiPanel::idle);
        EXPECT_FALSE (wifi().isTimerRunning());
    }
}

TEST_F (NetworkPageTest, OlderFirmwareRefreshesTheListOnEveryChangeNewerOnlyOnScanComplete)
{
    struct Case
    {
        const char* firmware;
        bool everyChange;
    };
    for (const auto& c : {Case{"1.0.2", true}, Case{"1.0.3", true}, Case{"1.0.3.623", true}, Case{"1.0.3.624", false}, Case{"1.0.4", false}, Case{"1.1.0", false},
                          Case{"x.y", false}})
    {
        SCOPED_TRACE (c.firmware);
        EXPECT_EQ (WifiPanel::refreshesOnEveryListChange (c.firmware), c.everyChange);
        // The page is made inactive and the list emptied before each version, so activation starts
        // without rows and nothing from the previous case can satisfy the checks.
        panel->active.set (false);
        ASSERT_TRUE (reportScan ({}));
        activate (c.firmware);
        ASSERT_TRUE (wifi().getRows().empty());
        // A single entry without a clear or an end of scan: the model's list changes but no scan
        // completes. This is the only moment when the two kinds of firmware differ, with one row
        // against none.
        ASSERT_TRUE (report (*rig, accessPointReport ("Home", false, 50, true), [&]
                             { return model().wifiAccessPoints.get().size() == 1; }));
        EXPECT_EQ (wifi().getRows().size(), c.everyChange ? 1u : 0u);
        ASSERT_TRUE (reportScan ({accessPointReport ("Home", false, 50, true), accessPointReport ("Attic", false, 60, false)}));
        // After a completed scan both kinds show the same list, with Attic at 60 ahead of Home at
        // 50.
        EXPECT_EQ (rowNames(), juce::StringArray ({"Attic", "Home"}));
    }
}

TEST_F (NetworkPageTest, ANetworkReportedAgainKeepsItsRowMovedToItsNewPlace)
{
    activate();
    ASSERT_TRUE (reportWifi (0, false, "", true));
    ASSERT_TRUE (reportScan ({accessPointReport ("Home", false, 20, true), accessPointReport ("Cafe", false, 90, false), accessPointReport ("Gone", false, 50, false)}));
    ASSERT_EQ (rowNames(), juce::StringArray ({"Cafe", "Gone", "Home"}));
    // The address is kept to compare identity, not just the name. A row built anew for the second
    // scan would be a different object.
    auto* home = &row ("Home");
    // Home comes back connected, stronger and open, so it moves from third place (y 86) to the
    // first. Gone is missing from this scan and loses its row.
    ASSERT_TRUE (reportScan ({accessPointReport ("Home", true, 95, false), accessPointReport ("Cafe", false, 90, false)}));
    EXPECT_EQ (rowNames(), juce::StringArray ({"Home", "Cafe"}));
    EXPECT_EQ (&row ("Home"), home);
    EXPECT_NE (home->getLockIcon(), nullptr); // as made: secured, one bar
    EXPECT_EQ (home->getBarInset(), 0.75f);
    EXPECT_EQ (home->getY(), 0);
}

// The order is tested on plain data, without rows or a switcher. The three points at 0.5 differ
// only in name and sort as B (66), a (97), b (98), so case matters.
TEST_F (NetworkPageTest, RowsSortByConnectedThenStrengthThenNameByCharacterCode)
{
    const auto point = [] (const char* name, bool connected, float level)
    {
        ZantorInfo::WifiAccessPoint p;
        p.ssid = name;
        p.connected = connected;
        p.signalLevel = level;
        return p;
    };
    // Every comparison with NaN is false, which would break the strict ordering that std::sort
    // requires if levels were simply compared. The order therefore has to give NaN a fixed place,
    // after all real levels.
    std::vector<ZantorInfo::WifiAccessPoint> points{point ("b", false, 0.5f), point ("B", false, 0.5f), point ("weak", true, 0.1f), point ("nan", false, std::nanf ("")),
                                                    point ("strong", false, 0.9f), point ("a", false, 0.5f)};
    std::sort (points.begin(), points.end(), WifiPanel::accessPointOrder);
    juce::StringArray names;
    for (const auto& p : points)
        names.add (p.ssid);
    EXPECT_EQ (names, juce::StringArray ({"weak", "strong", "B", "a", "b", "nan"}));
}

TEST_F (NetworkPageTest, WithNoSwitcherThePageIsEmptyAndNoTimerRuns)
{
    // Cleared before activation, so the page never had a switcher to show, unlike in the test
    // where the selection is lost later.
    selected.set (emptySessionKey);
    activate();
    EXPECT_EQ (wifi().mode.get(), WifiPanel::noDevice);
    EXPECT_FALSE (wifi().isTimerRunning());
    for (auto* child : wifi().getChildren())
        EXPECT_FALSE (child->isVisible()) << child->getComponentID();
}

//==============================================================================
// Ethernet page

TEST_F (NetworkPageTest, EthernetShowsTheReportedStateAndNothingForFailed)
{
    activate();
    click (panel->getEthernetModeButton());
    ASSERT_TRUE (ethernet().isVisible());
    using Rows = std::vector<EthernetPanel::AddressRow>;
    // Each row pairs a model state with everything the page derives from it. An address decides
    // between "Connected" and "Acquiring IP Address"; a missing subnet only leaves its row's value
    // empty. The failed and unknown states have an empty text and a fully transparent colour.
    struct Case
    {
        ZantorInfo::ConnectionStatus status;
        const char *address, *subnet, *gateway;
        const char* text;
        juce::uint32 colour;
        Rows rows;
        bool cross;
    };
    for (const auto& c : {
             Case{ZantorInfo::notConnected, "", "", "", "Please connect a network cable to the device", 0xffffffff, {}, true},
             Case{ZantorInfo::connected, "192.168.1.5", "255.255.255.0", "192.168.1.1", "Connected", 0xff1fef81,
                  Rows{{"IP Address", "192.168.1.5"}, {"Subnet", "255.255.255.0"}, {"Gateway", "192.168.1.1"}}, false},
             Case{ZantorInfo::connected, "192.168.1.5", "", "192.168.1.1", "Connected", 0xff1fef81,
                  Rows{{"IP Address", "192.168.1.5"}, {"Subnet", ""}, {"Gateway", "192.168.1.1"}}, false},
             Case{ZantorInfo::connected, "", "255.255.255.0", "", "Acquiring IP Address", 0xffffdf37, {}, false},
             Case{ZantorInfo::connecting, "192.168.1.5", "", "", "Acquiring IP Address", 0xffffdf37, {}, false},
             Case{linkFailed, "192.168.1.5", "", "", "", 0x00000000, {}, false},
             Case{(ZantorInfo::ConnectionStatus)9, "", "", "", "", 0x00000000, {}, false},
         })
    {
        SCOPED_TRACE (juce::String ((int)c.status) + " " + c.address);
        // Mask, gateway and address go in before the status, so all the values are in place when
        // the last change arrives.
        model().wiredSubnetMask.set (c.subnet);
        model().wiredGateway.set (c.gateway);
        model().wiredIpAddress.set (c.address);
        model().wiredStatus.set (c.status);
        EXPECT_EQ (ethernet().getStatusLabel().getText(), c.text);
        EXPECT_EQ (ethernet().getStatusLabel().findColour (juce::Label::textColourId), juce::Colour (c.colour));
        EXPECT_EQ (ethernet().getStatusColour(), juce::Colour (c.colour));
        EXPECT_EQ (ethernet().getAddressRows(), c.rows);
        EXPECT_EQ (ethernet().showsCross(), c.cross);
        ASSERT_NE (ethernet().getCableIcon(), nullptr);

        const auto image = testing_support::renderComponent (ethernet());
        // Counts the pixels that are not fully transparent. The cable icon exists in every state,
        // so only the rendered image can show that a failed link leaves it undrawn.
        int drawn = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                drawn += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        if (c.colour == 0)
        {
            EXPECT_EQ (drawn, 0); // failed: nothing at all
        }
        else
        {
            EXPECT_GT (drawn, 0);
        }
        if (c.cross) // over the plug's end
        {
            EXPECT_TRUE (testing_support::coloursClose (testing_support::pixelAt (image, 366, 122), juce::Colour (0xffd12a2a), 8))
                << testing_support::argbText (testing_support::pixelAt (image, 366, 122));
        }
    }

    // Through the switcher's own reports: up with an address, then unplugged.
    ASSERT_TRUE (report (*rig, wiredStatusReport (0x0a000005u, 0xff000000u, 0x0a000001u), [&]
                         { return model().wiredStatus.get() == ZantorInfo::connected && model().wiredGateway.get() == "10.0.0.1"; }));
    // The wait above also includes the gateway, the last argument, so all three values belong to
    // this report. They unpack byte by byte: 0xff000000 becomes 255.0.0.0.
    EXPECT_EQ (ethernet().getAddressRows(), (Rows{{"IP Address", "10.0.0.5"}, {"Subnet", "255.0.0.0"}, {"Gateway", "10.0.0.1"}}));
    ASSERT_TRUE (report (*rig, wiredStatusReport (0, 0, 0), [&]
                         { return model().wiredStatus.get() == ZantorInfo::notConnected; }));
    EXPECT_TRUE (ethernet().showsCross());
    EXPECT_TRUE (ethernet().getAddressRows().empty());

    // No switcher: the page keeps its content.
    selected.set (emptySessionKey);
    EXPECT_TRUE (ethernet().showsCross());
    EXPECT_EQ (ethernet().getStatusLabel().getText(), "Please connect a network cable to the device");
}

//==============================================================================
// Secrets and names

TEST_F (NetworkPageTest, ThePassPhraseReachesNoLogLabelOrTooltipAndLeavesTheField)
{
    // Capturing starts before the page is active, so the log covers the whole exchange, including
    // the connect message itself.
    testing_support::CapturedLogs logs;
    logs.watch (rig->remote().connection);

    const juce::String secret = "hunter-7f3a-secret";
    activate();
    ASSERT_TRUE (reportWifi (0, false, "", true));
    click (wifi().getSearchButton());
    ASSERT_TRUE (reportScan ({accessPointReport ("Home", false, 70, true)}));
    click (row ("Home"));
    wifi().getPasswordField().getEditor().setText (secret, false);
    // Unmasking the field is the hardest case: the phrase is readable on screen, yet no label or
    // tooltip may repeat it.
    wifi().getPasswordField().showPassword.set (true);
    const auto mark = rig->mark();
    click (wifi().getConnectButton());
    // The phrase does reach the switcher. Without this check, a log free of it could simply mean
    // that it was never sent.
    ASSERT_EQ (rig->receivedSince (mark, 1), juce::StringArray ("/wifiAPs/connect s:Home s:" + secret));
    ASSERT_TRUE (reportWifi (0, true, "", true));
    EXPECT_FALSE (readableTexts (*panel).joinIntoString ("\n").contains (secret));
    ASSERT_TRUE (reportWifi (0x0a000007u, false, "Home", true));
    ASSERT_EQ (wifi().mode.get(), WifiPanel::joined);
    EXPECT_EQ (wifi().getPasswordField().getText(), juce::String());
    EXPECT_FALSE (readableTexts (*panel).joinIntoString ("\n").contains (secret));

    // Cancel and hiding empty the field too; the "Show" state stays as the user left it.
    click (wifi().getDisconnectButton());
    // The model still holds the joined network, as no report has followed the Disconnect click.
    // Setting the mode directly brings the list back with its rows from the earlier scan.
    wifi().mode.set (WifiPanel::searching);
    click (row ("Home"));
    wifi().getPasswordField().getEditor().setText (secret, false);
    click (wifi().getCancelButton());
    EXPECT_EQ (wifi().mode.get(), WifiPanel::searching);
    EXPECT_EQ (wifi().getPasswordField().getText(), juce::String());
    click (row ("Home"));
    EXPECT_TRUE (wifi().getPasswordField().showPassword.get());
    wifi().getPasswordField().getEditor().setText (secret, false);
    panel->active.set (false);
    EXPECT_EQ (wifi().getPasswordField().getText(), juce::String());

    // Waits for the log line of the connect message before searching for the phrase. Otherwise the
    // search could run before the line was written and pass on an empty log.
    testing_support::runMessageLoopUntil ([&]
                                          { return logs.trafficText().contains ("[Send] /wifiAPs/connect"); });
    testing_support::deliverPostedMessages();
    const auto traffic = logs.trafficText();
    EXPECT_TRUE (traffic.contains ("[Send] /wifiAPs/connect")) << traffic;
    EXPECT_FALSE (logs.text().contains (secret)) << logs.text();
}

TEST_F (NetworkPageTest, NetworkNamesShowAsGivenInQuotesCutWithAnEllipsis)
{
    activate();
    ASSERT_TRUE (reportWifi (0, false, "", true));
    const juce::String quoted = "Bob's \"5G\" net";
    // Written as UTF-8 bytes so that the name doesn't depend on the encoding the compiler assumes
    // for the source file.
    const juce::String nonLatin = juce::CharPointer_UTF8 ("\xd0\xa1\xd0\xb5\xd1\x82\xd1\x8c \xe7\xbd\x91\xe7\xbb\x9c \xd9\x85\xd9\x86\xd8\xb2\xd9\x84");
    const juce::String longName = juce::String::repeatedString ("N", 200);
    for (const auto& name : {quoted, nonLatin, longName})
    {
        SCOPED_TRACE (name.toStdString());
        click (wifi().getSearchButton());
        ASSERT_TRUE (reportScan ({accessPointReport (name, false, 70, true)}));
        ASSERT_EQ (rowNames(), juce::StringArray (name));
        click (*wifi().getRows().front());
        ASSERT_EQ (wifi().mode.get(), WifiPanel::joinNetwork);
        EXPECT_EQ (wifi().getChosenRow()->getAccessPoint().ssid, name);
        click (wifi().getConnectButton());
        ASSERT_TRUE (reportWifi (0, true, "", true));
        EXPECT_EQ (wifi().getJoiningLabel().getText(), "Connecting to \"" + name + "\"");
        // Waits for the name rather than using reportWifi, which doesn't compare it; the label
        // checked next is built from it.
        ASSERT_TRUE (report (*rig, wifiStatusReport (0x0a000002u, false, name, true), [&]
                             { return model().wifiSsid.get() == name; }));
        // Quotes inside a name are neither escaped nor removed, so the first one reads Connected
        // to "Bob's "5G" net". The label holds even the 200-letter name in full; cutting happens
        // only when it is drawn.
        EXPECT_EQ (wifi().getJoinedLabel().getText(), "Connected to \"" + name + "\"");
        // One line, cut with an ellipsis rather than squeezed.
        EXPECT_EQ (wifi().getJoinedLabel().getMinimumHorizontalScale(), 1.0f);
        // Dropping the link after a join returns the page to idle, where the search button that
        // starts the next pass is available.
        ASSERT_TRUE (reportWifi (0, false, "", true));
    }
    // A row on its own, at the width it has in the list, is enough to check the cut. The ending
    // may be three dots or the single ellipsis character.
    WifiAccessPointItem longRow (ZantorInfo::WifiAccessPoint{longName, false, true, 0.5f});
    longRow.setSize (342, 38);
    EXPECT_TRUE (longRow.getDrawnName().endsWith ("...") || longRow.getDrawnName().endsWithChar (0x2026));
}
