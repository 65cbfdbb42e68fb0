// The Bluetooth page of the switcher's system settings against switchers in real session
// slots: the status the switcher's reports give, shown verbatim; "Disconnect"; and the
// switcher being discoverable exactly while the page is shown for it, whatever the
// selection does meanwhile, checked on what each emulator received.

#include "ZantorSettingsPageRig.h"

#include "switcher/ZantorInfo.h"
#include "ui/switcher/settings/ZantorBluetoothPanel.h"

#include <gtest/gtest.h>

using namespace switcher_testing;

namespace
{
using UID = BaseSessionInfo::UID;

// Shows, hides and reselects the Bluetooth page, then checks its text against the reports and its
// messages against what each emulator received. Showing the page for a switcher sends discover 1;
// hiding it, selecting another switcher or destroying the page sends discover 0 to the one it was
// shown for. Status flows the other way: an emulator's report updates the session's model, and the
// page builds its text from there. Marks are taken before or after the page is shown, depending on
// whether the first discover message belongs in the expected list.
const juce::String discover1 = "/device/bt/discover i:1";
const juce::String discover0 = "/device/bt/discover i:0";

// The panel, window, selection and first switcher's rig come from the base; added here are the
// status report and the lists of sent messages.
struct BluetoothPageTest : ZantorFramePageFixture<ZantorBluetoothPanel, false>
{
    /** The switcher reports its Bluetooth status; waits until the session's copy holds it. */
    void switcherReports (ZantorSessionRig& r, const juce::String& state, const juce::String& name, const juce::String& pin)
    {
        juce::OSCMessage m ("/device/bt/status");
        m.addString (state);
        m.addString (name);
        m.addString (pin);
        // Without a state the session drops the name, so a report of Ghost with an empty state
        // must leave an empty name in the model. The PIN is kept as reported, even then.
        const auto expectedName = state.isEmpty() ? juce::String() : name;
        ASSERT_TRUE (report (r, m, [&]
                             { return r.model().btDeviceName.get() == expectedName && r.model().btDeviceAddress.get() == pin; }))
            << state << "/" << name << "/" << pin;
        testing_support::deliverPostedMessages();
    }

    /** Every message after `mark` once `count` arrived and a quiet while more could. */
    static juce::StringArray sentSince (ZantorSessionRig& r, size_t mark, int count)
    {
        // Waits for the expected number first, then returns whatever has come in by the end of the
        // quiet spell. A surplus message therefore makes the comparison fail instead of going
        // unnoticed.
        r.receivedSince (mark, (size_t)count);
        return r.quietSince (mark);
    }

    static juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }
};
} // namespace

// ---- status ----------------------------------------------------------------------------------

TEST_F (BluetoothPageTest, TheStatusReportGivesTheTextAndDisconnectOnlyWhenPaired)
{
    struct Case
    {
        const char* name;
        juce::String state, pairedName, pin;
        juce::String status;
        bool disconnect;
    };
    // The rows run in order on one page, so each also tests the change from the row before. The
    // last one must clear the text and button that a paired row left behind.
    const Case cases[] = {
        {"unpaired", "", "", "", "Now Discoverable as \"Stage\"", false},
        {"a name without a state counts as unpaired", "", "Ghost", "", "Now Discoverable as \"Stage\"", false},
        {"a pairing waits for its PIN", "pairing", "Pixel 7", "482913", "Pin code for pairing \"482913\"", false},
        {"paired", "paired", "Pixel 7", "", "Paired to \"Pixel 7\"", true},
        {"no name but a PIN: still discoverable", "", "Pixel 7", "1234", "Now Discoverable as \"Stage\"", false},
        {"quotes verbatim", "paired", "Ann's \"Tab\" <1>", "", "Paired to \"Ann's \"Tab\" <1>\"", true},
        {"non-Latin letters verbatim", "paired", utf8 ("Телефон 電話 ☃"), "", "Paired to \"" + utf8 ("Телефон 電話 ☃") + "\"", true},
        {"back to unpaired", "", "", "", "Now Discoverable as \"Stage\"", false},
    };
    // A page that has not been shown yet has no text, not even the discoverable line.
    EXPECT_EQ (panel->getStatusText(), "");
    EXPECT_FALSE (panel->getDisconnectButton().isVisible());
    panel->active.set (true);
    ASSERT_TRUE (panel->isVisible());
    // Taken after the page was shown, so its own discover message stays out of the final check for
    // silence.
    const auto mark = settledMark (*rig);
    for (const auto& c : cases)
    {
        switcherReports (*rig, c.state, c.pairedName, c.pin);
        EXPECT_EQ (panel->getStatusText(), c.status) << c.name;
        EXPECT_EQ (panel->getDisconnectButton().isVisible(), c.disconnect) << c.name;
    }
    // Reports are shown, never sent back.
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
}

TEST_F (BluetoothPageTest, RenamingTheSwitcherWhileShownUpdatesTheDiscoverableName)
{
    panel->active.set (true);
    EXPECT_EQ (panel->getStatusText(), "Now Discoverable as \"Stage\"");
    const auto renamed = utf8 ("Bühne \"Süd\" 舞台");
    // The name belongs to the session slot, not to the Bluetooth report, and the text must change
    // within this call.
    rig->slot().name.set (renamed);
    EXPECT_EQ (panel->getStatusText(), "Now Discoverable as \"" + renamed + "\"");

    // Hidden, the page follows nothing.
    panel->active.set (false);
    rig->slot().name.set ("Stage");
    EXPECT_EQ (panel->getStatusText(), "Now Discoverable as \"" + renamed + "\"");
}

TEST_F (BluetoothPageTest, DisconnectSendsUnpairAndThePageWaitsForTheNextReport)
{
    panel->active.set (true);
    switcherReports (*rig, "paired", "Pixel 7", "");
    ASSERT_TRUE (panel->getDisconnectButton().isVisible());
    const auto mark = settledMark (*rig);
    clickOn (window, panel->getDisconnectButton());
    EXPECT_EQ (sentSince (*rig, mark, 1), (juce::StringArray{"/device/bt/unpair"}));
    // The click sends the request but does not guess its outcome: the text stays until the
    // switcher reports that it is unpaired.
    EXPECT_EQ (panel->getStatusText(), "Paired to \"Pixel 7\"");

    switcherReports (*rig, "", "", "");
    EXPECT_EQ (panel->getStatusText(), "Now Discoverable as \"Stage\"");
    EXPECT_FALSE (panel->getDisconnectButton().isVisible());
}

// ---- discoverable exactly while shown --------------------------------------------------------

TEST_F (BluetoothPageTest, ShowingMakesTheSwitcherDiscoverableAndHidingStopsIt)
{
    const auto mark = settledMark (*rig);
    panel->active.set (true);
    EXPECT_EQ (sentSince (*rig, mark, 1), (juce::StringArray{discover1}));
    EXPECT_TRUE (rig->model().btDiscover.get());
    // Setting the property to the value it already has must not send a second discover 1; the list
    // below would show it.
    panel->active.set (true);
    panel->active.set (false);
    EXPECT_EQ (sentSince (*rig, mark, 2), (juce::StringArray{discover1, discover0}));
    EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (panel->getDiscoverableKey(), emptySessionKey);
}

TEST_F (BluetoothPageTest, ASwitchWhileShownMovesDiscoverableToTheNewSwitcher)
{
    auto& booth = useSecondSwitcher();
    panel->active.set (true);
    // One mark per switcher, both taken while the page is shown for the first. That one's discover
    // 1 is already behind its mark, and the second has received nothing from the page yet.
    const auto stageMark = settledMark (*rig), boothMark = booth.mark();

    selected.set (booth.key);
    EXPECT_EQ (sentSince (*rig, stageMark, 1), (juce::StringArray{discover0}));
    EXPECT_EQ (sentSince (booth, boothMark, 1), (juce::StringArray{discover1}));
    EXPECT_EQ (panel->getStatusText(), "Now Discoverable as \"Booth\"");

    // The first switcher's report no longer reaches the page; the second's does.
    switcherReports (*rig, "paired", "Pixel 7", "");
    EXPECT_EQ (panel->getStatusText(), "Now Discoverable as \"Booth\"");
    switcherReports (booth, "pairing", "Tab", "0042");
    EXPECT_EQ (panel->getStatusText(), "Pin code for pairing \"0042\"");

    panel->active.set (false);
    EXPECT_EQ (sentSince (booth, boothMark, 2), (juce::StringArray{discover1, discover0}));
    // Hiding concerns the current switcher alone: the first still has the single discover 0 it got
    // when the selection moved away.
    EXPECT_EQ (rig->quietSince (stageMark), (juce::StringArray{discover0}));
}

TEST_F (BluetoothPageTest, TheNullKeyWhileShownStopsDiscoverableAndHidingThenSendsNothing)
{
    panel->active.set (true);
    const auto mark = settledMark (*rig);
    selected.set (emptySessionKey);
    EXPECT_EQ (sentSince (*rig, mark, 1), (juce::StringArray{discover0}));
    // With no switcher selected the name inside the quotes is empty, but the sentence around it
    // stays.
    EXPECT_EQ (panel->getStatusText(), "Now Discoverable as \"\"");
    EXPECT_FALSE (panel->getDisconnectButton().isVisible());
    panel->active.set (false);
    // Deselecting has already stopped discoverability, so hiding must not send a second discover
    // 0. The list since the mark still has one entry.
    EXPECT_EQ (rig->quietSince (mark), (juce::StringArray{discover0}));

    // Shown and hidden with no switcher selected: nothing at all.
    const auto later = rig->mark();
    panel->active.set (true);
    panel->active.set (false);
    EXPECT_EQ (rig->quietSince (later), juce::StringArray());
}

TEST_F (BluetoothPageTest, APageThatGoesWhileShownStopsDiscoverable)
{
    panel->active.set (true);
    const auto mark = settledMark (*rig);
    // Takes the panel out of the window before it is deleted. The property is never set to false
    // here, so the discover 0 has to come from the panel's destruction.
    window.removeAllChildren();
    panel.reset();
    EXPECT_EQ (sentSince (*rig, mark, 1), (juce::StringArray{discover0}));
}
