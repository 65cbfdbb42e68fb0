// The device configuration panel on an emulated console: the tabs and the entry list, the
// page shown for a selection, the layout, the "Apply this setting now?" confirmation, the
// master processors window it hosts, and what a device change or hiding the panel cancels.

#include "ConfigPanelRig.h"

#include "support/RenderProbe.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace device_config_panel_tests
{
using namespace console_config_tests;
using testing_support::deliverPostedMessages;

using B = ConfigButtonType;

// ---- tabs and entries ------------------------------------------------------------------------

TEST_F (ConfigPanelRig, OpensOnDisplayAndBrightnessWithTheDisplayRows)
{
    // The panel is expected to open on tab 1 with entry 7 chosen by itself, since no test step
    // sets either value first.
    startPanel();
    EXPECT_EQ (configTab.get(), 1);
    EXPECT_EQ (configButton.get(), 7);
    EXPECT_TRUE (panel->getPageTab (1).isSelected());
    EXPECT_FALSE (panel->getPageTab (0).isSelected());
    // The row numbers are entry types and need not follow on from each other: this tab goes from 7
    // straight to 9, so a row's position must not be used as its type.
    EXPECT_EQ (shownEntries(), (std::vector<int>{7, 9, 10, 11}));

    auto* brightness = panel->getTabList().getEntry (B::brightness);
    ASSERT_NE (brightness, nullptr);
    EXPECT_TRUE (brightness->isSelected());
    // Boldness is read from the typeface name, so this check needs the bold cut to have a name of
    // its own; the metering row below must show a different one.
    const auto boldName = AppFonts::getFontWithPointHeight (18.0f, 1).getTypefaceName();
    EXPECT_EQ (brightness->getLabel().getFont().getTypefaceName(), boldName);
    EXPECT_EQ (brightness->getLabel().findColour (juce::Label::textColourId), AppColours::get (64));
    auto* metering = panel->getTabList().getEntry (B::metering);
    EXPECT_NE (metering->getLabel().getFont().getTypefaceName(), boldName);
    // An unselected label keeps the selected colour and differs only in alpha, 0x80 of 255 or
    // about half. The cast picks the 8-bit overload of withAlpha, because a plain int would fit
    // the float one equally well.
    EXPECT_EQ (metering->getLabel().findColour (juce::Label::textColourId), AppColours::get (64).withAlpha ((juce::uint8)0x80));
}

TEST_F (ConfigPanelRig, ATabOpensTheFirstEntryOfItsGroupWhateverWasOpenBefore)
{
    startPanel();
    struct Case
    {
        int tab;
        std::vector<int> rows;
        int opened;
    };
    // The rows are listed in display order, so back() below is the last entry of the group and
    // opened equals the first.
    const Case cases[] = {{2, {12, 15, 16}, 12}, {0, {0, 1, 2, 4, 5, 6}, 0}, {1, {7, 9, 10, 11}, 7}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tab);
        // The last entry of the group was open before: the tab still opens the first one.
        configTab.set (c.tab);
        configButton.set (c.rows.back());
        // Moves to another tab first, because a click on the tab already selected changes nothing.
        // For tab 2 the path is: tab 2, entry 16, tab 0, click on tab 2, and entry 12 must open
        // instead of 16.
        configTab.set ((c.tab + 1) % 3);
        clickThroughPeer (panel->getPageTab (c.tab));
        EXPECT_EQ (configTab.get(), c.tab);
        EXPECT_EQ (configButton.get(), c.opened);
        EXPECT_EQ (shownEntries(), c.rows);
        EXPECT_TRUE (panel->getTabList().getEntry ((B)c.opened)->isSelected());
    }
}

TEST_F (ConfigPanelRig, RowsAreSixtySixPixelsBelowAFiftyOnePixelGap)
{
    startPanel();
    for (const int tab : {0, 1, 2})
    {
        configTab.set (tab);
        const auto entries = panel->getTabList().getShownEntries();
        for (size_t i = 0; i < entries.size(); ++i)
        {
            // Row bounds are relative to the scrolled content, which begins below the gap, so the
            // 51 pixels appear only in the screen positions. Row 2 is at y 132 in its parent and
            // 183 below the top of the list.
            EXPECT_EQ (entries[i]->getBounds(), juce::Rectangle<int> (0, 66 * (int)i, 249, 66)) << tab << " row " << i;
            EXPECT_EQ (entries[i]->getScreenY() - panel->getTabList().getScreenY(), 51 + 66 * (int)i);
        }
    }
    configTab.set (0);
    // The content is as tall as its six rows, 6 x 66 = 396, or fills the space left under the tabs
    // and the gap when that is taller. In a 700-pixel panel that is 700 - 83 - 51 = 566, so the
    // free space decides.
    EXPECT_EQ (panel->getTabList().getViewport().getViewedComponent()->getHeight(), juce::jmax (396, panelHeight - 83 - 51));

    // The MIDI icon keeps the 62-pixel column: centred at 31.
    configTab.set (2);
    const auto midiBox = panel->getTabList().getEntry (B::midi)->getIconBox();
    // The box is 24 x 9, centred in a 62 x 66 area: x is 31 - 12 = 19, and y is 33 - 4 = 29, with
    // half of 9 rounded down.
    EXPECT_EQ (midiBox, juce::Rectangle<int> (31 - 12, 33 - 4, 24, 9));
}

TEST_F (ConfigPanelRig, ClickingTheSelectedTabOrEntryAnnouncesNothing)
{
    startPanel();
    // The vectors are declared before the connections, so the connections are destroyed first and
    // no callback can write to a vector that is gone.
    std::vector<int> tabChanges, buttonChanges;
    sigslot::scoped_connection a = configTab.changed.connect ([&] (int v)
                                                              { tabChanges.push_back (v); });
    sigslot::scoped_connection b = configButton.changed.connect ([&] (int v)
                                                                 { buttonChanges.push_back (v); });
    // Tab 1 and the brightness entry are what the panel opened with, so both clicks ask for the
    // value already held.
    click (panel->getPageTab (1));
    click (*panel->getTabList().getEntry (B::brightness));
    EXPECT_TRUE (tabChanges.empty());
    EXPECT_TRUE (buttonChanges.empty());

    // A real change shows that the listener is live, so the empty lists above mean silence and not
    // a lost connection. Entry 10 must be announced exactly once.
    clickThroughPeer (*panel->getTabList().getEntry (B::haptics));
    EXPECT_EQ (buttonChanges, std::vector<int>{10});
}

TEST_F (ConfigPanelRig, ATabValueOutsideTheThreeEmptiesTheListAndChangesNoPage)
{
    startPanel();
    configTab.set (5);
    EXPECT_TRUE (shownEntries().empty());
    // The open page depends on the entry value, which an unknown tab leaves at 7 although the list
    // has no rows to show for it.
    EXPECT_EQ (configButton.get(), 7);
    for (auto t : {0, 1, 2})
        EXPECT_FALSE (panel->getPageTab (t).isSelected());
}

TEST_F (ConfigPanelRig, TabsLookSelectedByGradientAndHalfOpacity)
{
    startPanel();
    auto& display = panel->getPageTab (1);
    auto& output = panel->getPageTab (0);
    EXPECT_EQ (display.getTopColour(), AppColours::get (170));
    EXPECT_EQ (display.getBottomColour(), AppColours::get (171));
    EXPECT_EQ (output.getTopColour(), AppColours::get (172));
    EXPECT_EQ (output.getBottomColour(), AppColours::get (173));
    // A component keeps its alpha in 8 bits, so one half comes back as 127 or 128 of 255; the
    // tolerance covers that rounding.
    EXPECT_NEAR (display.getLabel().getAlpha(), 1.0f, 0.01f);
    EXPECT_NEAR (output.getLabel().getAlpha(), 0.5f, 0.01f);
    // The description and the visible text are separate strings, plural and singular here, and a
    // change to one does not carry over to the other.
    EXPECT_EQ (output.getDescription(), "Outputs");
    EXPECT_EQ (output.getLabel().getText(), "Output");

    const auto image = testing_support::renderComponent (output);
    // The sample is taken one pixel inside the top left corner, where the gradient has barely left
    // its top colour; the tolerance of 3 allows for that small step.
    EXPECT_TRUE (testing_support::coloursClose (testing_support::pixelAt (image, 1, 1), AppColours::get (172), 3));
}

// ---- layout ------------------------------------------------------------------------------------

TEST_F (ConfigPanelRig, LayoutSplitsTheTabRowInThirdsAndGivesTheListItsColumn)
{
    startPanel();
    EXPECT_EQ (panel->getPageTab (0).getBounds(), juce::Rectangle<int> (0, 0, 333, 83));
    EXPECT_EQ (panel->getPageTab (1).getBounds(), juce::Rectangle<int> (333, 0, 333, 83));
    // A third of 1000 is 333 rounded down, so the last tab takes the remaining pixel: 333 + 333 +
    // 334 = 1000, with no uncovered strip at the right edge.
    EXPECT_EQ (panel->getPageTab (2).getBounds(), juce::Rectangle<int> (666, 0, 334, 83));
    // The list starts right below the 83-pixel tab row and runs to the bottom: 83 + 617 = 700.
    EXPECT_EQ (panel->getTabList().getBounds(), juce::Rectangle<int> (0, 83, 249, 617));
    EXPECT_EQ (panel->getApplyDialog().getBounds(), panel->getLocalBounds());
    // Display tab: icon 36 x 24 centred over a 40-pixel label.
    EXPECT_EQ (panel->getPageTab (1).getIconBox(), juce::Rectangle<int> (333 / 2 - 18, 43 / 2 - 12 + 10, 36, 24));
    // JUCE does not paint what lies behind an opaque component, so the panel has to fill its whole
    // area itself.
    EXPECT_TRUE (panel->isOpaque());
}

// ---- confirmation ------------------------------------------------------------------------------

TEST_F (ConfigPanelRig, OnlyApplyRunsTheLastAskedActionAndTheTabsFollowTheDialog)
{
    startPanel();
    // Drops what starting the console and the panel left in the record, so the writes checked
    // later come from the steps below.
    forgetReceivedChanges();
    auto& output = records->output;
    auto& dialog = panel->getApplyDialog();

    // The prompt sets the text and the request then hands over the action and opens the dialog.
    // Asking twice without an answer must leave just the second pair in place.
    panel->applyPrompt ("First");
    panel->applyRequest ([&]
                         { output.outputMultiMode.setAsync (OutputMultiModeType (2)); });
    panel->applyPrompt ("Multitrack mode");
    panel->applyRequest ([&]
                         { output.outputMultiMode.setAsync (OutputMultiModeType (0)); });
    deliverPostedMessages();
    EXPECT_TRUE (dialog.isVisible());
    // While the dialog is up, the shared flag is false and the tabs and list leave the
    // accessibility tree, so a screen reader cannot reach controls behind it.
    EXPECT_FALSE (interfaceEnabled.get());
    EXPECT_FALSE (panel->getPageTab (0).isAccessible());
    EXPECT_FALSE (panel->getTabList().isAccessible());
    EXPECT_EQ (applyCard().getText(), "Multitrack mode Apply this setting now?");
    EXPECT_EQ (applyCard().getButton (1).getText(), "Apply");
    EXPECT_EQ (applyCard().getButton (2).getText(), "Cancel");
    EXPECT_EQ (writes(), std::vector<juce::String>{}) << "nothing before Apply";

    click (applyCard().getButton (1));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (interfaceEnabled.get());
    EXPECT_TRUE (panel->getPageTab (0).isAccessible());
    // One write with the value 0 proves that the first action, which would have sent 2, was
    // replaced and not queued.
    EXPECT_EQ (writes(), std::vector<juce::String>{"OUTPUT[0].outputMultiMode=0"});
}

TEST_F (ConfigPanelRig, CancelDiscardsTheAction)
{
    startPanel();
    forgetReceivedChanges();
    // The flag tells an action that never ran from one that ran without its write arriving; the
    // list of writes alone could not.
    bool ran = false;
    panel->applyRequest ([&]
                         {
        ran = true;
        records->output.outputMultiMode.setAsync (OutputMultiModeType (2)); });
    click (applyCard().getButton (2));
    EXPECT_FALSE (panel->getApplyDialog().isVisible());
    EXPECT_FALSE (ran);
    EXPECT_TRUE (interfaceEnabled.get());
    EXPECT_EQ (writes(), std::vector<juce::String>{});
}

TEST_F (ConfigPanelRig, BuildingAndRefreshingWriteNothing)
{
    // The console is started and selected without a panel, so that building the panel happens
    // inside the watched block and its first binding is covered too.
    startConsole (halvexId, addMasterChannelNode);
    selectedDevice.set (consoleKey);
    expectNoWrites ([&]
                    {
        buildPanel();
        panel->refresh();
        // Visiting the other two tabs opens their first entries, so pages beyond the opening one
        // are bound under watch as well.
        configTab.set (0);
        configTab.set (2);
        panel->panelShown.set (false); });
}

// ---- what a device change or a hidden panel cancels ---------------------------------------------

TEST_F (ConfigPanelRig, ADeviceChangeOrAHiddenPanelCancelsAPendingApply)
{
    for (const bool byDeviceChange : {true, false})
    {
        SCOPED_TRACE (byDeviceChange ? "device change" : "hidden panel");
        // The panel is built in the first round and kept for the second, so the hidden-panel case
        // also runs on a panel that has already been through a device change.
        if (panel == nullptr)
            startPanel();
        panel->panelShown.set (true);
        forgetReceivedChanges();
        bool ran = false;
        panel->applyRequest ([&]
                             { ran = true; });
        ASSERT_TRUE (panel->getApplyDialog().isVisible());

        if (byDeviceChange)
            selectedDevice.set (emptySessionKey);
        else
            panel->panelShown.set (false);

        EXPECT_FALSE (panel->getApplyDialog().isVisible());
        // Cancelling has to give the flag back as well as hide the dialog, or the interface would
        // stay disabled with nothing left to answer.
        EXPECT_TRUE (interfaceEnabled.get());

        // The dialog shown again for something else no longer holds the old action.
        panel->getApplyDialog().visibility (true);
        // Apply is pressed on a dialog opened without a request, so an action still stored from
        // before would run here and set the flag.
        click (applyCard().getButton (1));
        EXPECT_FALSE (ran);
        EXPECT_TRUE (interfaceEnabled.get());
        // The device round left the empty session selected; the next round needs the console
        // again.
        selectedDevice.set (consoleKey);
    }
}

// ---- the master processors window ---------------------------------------------------------------

TEST_F (ConfigPanelRig, TheMasterProcessorsWindowCoversThePanelAndGivesTheFlagBack)
{
    startPanel();
    forgetReceivedChanges();
    auto& popup = panel->getMasterProcPopup();
    // The window is a child of the panel, which is why its bounds can be compared with the panel's
    // local bounds.
    EXPECT_EQ (popup.getParentComponent(), panel.get());
    EXPECT_FALSE (popup.isVisible());

    panel->masterProcRequest (MasterProcType::OutputDelay);
    deliverPostedMessages();
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.getBounds(), panel->getLocalBounds());
    EXPECT_EQ (popup.processorType.get(), MasterProcType::OutputDelay);
    EXPECT_FALSE (interfaceEnabled.get());
    EXPECT_FALSE (panel->getPageTab (2).isAccessible());

    // Escape (through the peer, focus inside the window) closes it through its signal.
    popup.page->delayControls->delayKnob.setWantsKeyboardFocus (true);
    // A peer hands a key to the focused component and then to its parents, so the focus must be
    // inside the window for Escape to reach it.
    popup.page->delayControls->delayKnob.grabKeyboardFocus();
    window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    // Closing may finish in a posted message, so the queue is emptied before the result is
    // checked.
    deliverPostedMessages();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (interfaceEnabled.get());
    EXPECT_TRUE (panel->getPageTab (2).isAccessible());
    EXPECT_EQ (writes(), std::vector<juce::String>{});
}

TEST_F (ConfigPanelRig, TheMasterProcessorsWindowClosesOnADeviceChangeOrAHiddenPanel)
{
    startPanel();
    auto& popup = panel->getMasterProcPopup();
    // Records each emission in order, which also exposes a repeated or missing signal that the
    // final visibility would hide.
    std::vector<bool> signalled;
    sigslot::scoped_connection watch = popup.visibilitySignal.connect ([&] (bool v)
                                                                       { signalled.push_back (v); });

    panel->masterProcRequest (MasterProcType::Levorant);
    selectedDevice.set (emptySessionKey);
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (interfaceEnabled.get());

    selectedDevice.set (consoleKey);
    panel->masterProcRequest (MasterProcType::Levorant);
    EXPECT_FALSE (interfaceEnabled.get());
    panel->panelShown.set (false);
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (interfaceEnabled.get());
    // One true and one false for each opening and closing; selecting the console again in between
    // must not reopen the window.
    EXPECT_EQ (signalled, (std::vector<bool>{true, false, true, false}));

    // Another dialog still up keeps the flag false after the window closes.
    panel->panelShown.set (true);
    panel->masterProcRequest (MasterProcType::Levorant);
    // An empty action is enough, because only the dialog being open matters here.
    panel->applyRequest ([] {});
    // Emits the window's closing signal directly, so the panel has to work out the flag from both
    // dialogs and not simply set it to true.
    popup.visibilitySignal (false);
    EXPECT_FALSE (interfaceEnabled.get());
    // Cancelling removes the last open dialog, and only then does the flag return.
    click (applyCard().getButton (2));
    EXPECT_TRUE (interfaceEnabled.get());
}
} // namespace device_config_panel_tests
