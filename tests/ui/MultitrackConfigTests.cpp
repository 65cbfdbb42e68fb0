// The multitrack page and its recorder, USB output and USB input panels on an emulated
// console: which option asks for confirmation, what "Apply" writes and in what order, that a
// refusal writes nothing, and which firmware offers the USB input tab.

#include "ui/console/config/MultitrackConfig.h"
#include "ui/console/config/MultitrackPanels.h"

#include "OutputPagesRig.h"

#include <gtest/gtest.h>

namespace output_pages_tests
{
namespace
{
// Runs the multitrack page against an emulated console and checks both the requests it raises and
// the writes that reach the console. A test starts the console with a chosen state, builds the
// page, then clicks options in its panels. Changes that need consent arrive as a prompt text and a
// stored action, and nothing is written until apply() runs that action. Recorder options and some
// USB output options skip this and write at once. The USB mode carries two settings in one number:
// 0 to 2 are the output options with standard inputs, 3 to 5 the same options with expanded
// inputs.
const juce::String usbPrompt ("USB audio will be interrupted\nto apply this change.");
const juce::String extendedPrompt ("All extended inputs will be unassigned.\nUSB audio will be interrupted\nto apply this change.");

// Returns a function that edits the console's state, for startSelected to use. The lambda captures
// by value because it outlives this call and its arguments.
std::function<void (juce::ValueTree&)> multitrackShape (int usbMode, int recorderMode = 0, juce::String firmware = "2.1.0",
                                                        ChannelSources sources = {})
{
    return shapeWith (std::move (sources), {}, [=] (juce::ValueTree& state)
                      {
                          auto output = state.getChildWithName ("OUTPUT");
                          output.setProperty ("outputMultiMode", usbMode, nullptr);
                          output.setProperty ("recordingMultitrackMode", recorderMode, nullptr);
                          state.getChildWithName ("SYSTEM").setProperty ("systemFirmwareVersion", firmware, nullptr); });
}

struct MultitrackPage : OutputPagesRig
{
    std::unique_ptr<MultitrackConfig> page;

    void TearDown() override
    {
        // The page is built from the rig's signals and console tree, so it goes before the rig
        // takes those down.
        page.reset();
        OutputPagesRig::TearDown();
    }

    void buildPage()
    {
        // Dereferences output, so startSelected has to come first. The width of 800 set below is
        // what the tab positions are computed from.
        page = std::make_unique<MultitrackConfig> (*output, applyRequest, mainViewAccessible, reconnectSelection, selectedDevice, applyPrompt,
                                                   consoleTree());
        page->setSize (800, 560);
    }

    /** Runs the last action the page asked to confirm, as "Apply" does. */
    void apply()
    {
        // A failed ASSERT leaves only this helper, not the calling test. It still keeps back()
        // from being called on an empty list.
        ASSERT_FALSE (requestedActions.empty());
        requestedActions.back()();
        testing_support::deliverPostedMessages();
    }
};
} // namespace

// ---- Which option asks first ----

TEST_F (MultitrackPage, UsbOutputOptionsAskOnlyWhenTheMultitrackTurnsOnOrOff)
{
    struct Case
    {
        int current, option;
        bool asks;
        int written; // -1: nothing
    };
    // The written mode is the option, plus 3 if the inputs are expanded: from 4, option 2 writes 2
    // + 3 = 5. Confirmation is due only when the change goes between off (0 or 3) and on. Moving
    // from 1 to 2 keeps multitrack on and writes directly, and choosing the current option writes
    // nothing.
    const std::vector<Case> cases{
        {1, 2, false, 2},
        {4, 2, false, 5},
        {2, 1, false, 1},
        {2, 2, false, -1},
        {0, 1, true, 1},
        {3, 1, true, 4},
        {1, 0, true, 0},
        {5, 0, true, 3},
        {0, 0, false, -1},
        {3, 2, true, 5},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + " -> option " + juce::String (c.option));
        startSelected (48, multitrackShape (c.current));
        buildPage();
        page->getTab (1).triggerClick();
        testing_support::deliverPostedMessages();
        ASSERT_TRUE (page->getUsbOutPanel().isVisible());
        forgetReceivedChanges();

        std::vector<juce::var> consoleModeWhenMarked;
        // Samples the console's own mode at the moment the selection is marked. Had the mode been
        // written first, the sample would hold the new value instead of c.current.
        sigslot::scoped_connection watch = reconnectSelection.changed.connect ([&] (const std::pair<UID, bool>&)
                                                                               { consoleModeWhenMarked.push_back (consoleValue ({"OUTPUT"}, -1, "outputMultiMode")); });

        click (page->getUsbOutPanel().getOption (c.option));
        // The prompt text is expected in every row, even where no action is requested, so the
        // number of requested actions is what tells whether the page asked.
        EXPECT_EQ (prompts, juce::StringArray (usbPrompt));
        EXPECT_EQ (requestedActions.size(), c.asks ? 1u : 0u);

        if (c.asks)
        {
            EXPECT_TRUE (receivedChanges().empty()) << "nothing before Apply";
            apply();
            ASSERT_EQ (consoleModeWhenMarked.size(), 1u);
            EXPECT_EQ ((int)consoleModeWhenMarked[0], c.current) << "the console is marked before its mode changes";
            EXPECT_EQ (reconnectSelection.get(), std::make_pair (consoleKey, true));
        }
        else
        {
            EXPECT_TRUE (consoleModeWhenMarked.empty());
        }

        EXPECT_EQ (receivedChangesOf ("outputMultiMode"), c.written < 0 ? Changes{} : Changes ({"OUTPUT[0].outputMultiMode=" + juce::String (c.written)}));

        // Gives the next row a fresh rig, since the counts of prompts and actions are checked per
        // row. The final SetUp leaves a rig for the TearDown that the framework runs after the
        // test.
        page.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (MultitrackPage, RefusingTheConfirmationWritesNothing)
{
    // Mode 0 makes both clicks below ask: option 2 turns multitrack on, and Expanded changes the
    // input width. The assigned Game source would show up as a write if it were touched.
    startSelected (48, multitrackShape (0, 0, "2.1.0", {{0, Game}}));
    buildPage();

    expectNoWrites ([&]
                    {
        page->setMultiMode (MultitrackConfig::usbOutput);
        click (page->getUsbOutPanel().getOption (2));
        page->setMultiMode (MultitrackConfig::usbInput);
        click (page->getUsbInPanel().getExpandedButton()); });

    // Both actions are held but never run, which is how a refusal looks to the page. The console
    // must not be marked for reselection either.
    EXPECT_EQ (requestedActions.size(), 2u);
    EXPECT_EQ (reconnectSelection.get().second, false);
}

TEST_F (MultitrackPage, UsbInputAsksOnlyForAChangeOfWidth)
{
    struct Case
    {
        int current;
        bool expandedClicked;
        juce::String prompt; // empty: nothing happens
        int written;
    };
    // Going to Expanded adds 3 and going to Standard subtracts 3, so the output option survives: 2
    // becomes 5, and 4 becomes 1. Only leaving Expanded uses the longer prompt, because it also
    // unassigns inputs. The last two rows click the button that is already lit.
    const std::vector<Case> cases{
        {1, true, usbPrompt, 4},
        {2, true, usbPrompt, 5},
        {4, false, extendedPrompt, 1},
        {3, false, extendedPrompt, 0},
        {4, true, {}, -1},
        {0, false, {}, -1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + (c.expandedClicked ? " Expanded" : " Standard"));
        startSelected (48, multitrackShape (c.current));
        buildPage();
        auto& panel = page->getUsbInPanel();
        // Modes from 3 upwards mean expanded inputs, whatever the output option is.
        EXPECT_EQ (panel.getExpandedButton().isSelected(), c.current >= 3);
        forgetReceivedChanges();

        click (c.expandedClicked ? panel.getExpandedButton() : panel.getStandardButton());
        EXPECT_EQ (prompts, c.prompt.isEmpty() ? juce::StringArray() : juce::StringArray (c.prompt));
        EXPECT_EQ (requestedActions.size(), c.prompt.isEmpty() ? 0u : 1u);

        if (!c.prompt.isEmpty())
        {
            apply();
            EXPECT_EQ (reconnectSelection.get(), std::make_pair (consoleKey, true));
        }

        EXPECT_EQ (receivedChangesOf ("outputMultiMode"), c.written < 0 ? Changes{} : Changes ({"OUTPUT[0].outputMultiMode=" + juce::String (c.written)}));

        page.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (MultitrackPage, LeavingTheExpandedInputsUnassignsThemBeforeTheModeIsWritten)
{
    // Mixes sources that must go (Game, Music and the two virtual ones) with two that must stay,
    // COMBO1 and USB1Main.
    startSelected (48, multitrackShape (5, 0, "2.1.0", {{0, COMBO1}, {1, Game}, {3, Music}, {4, USB1Main}, {6, VirtualA}, {8, VirtualB}}));
    buildPage();
    forgetReceivedChanges();

    click (page->getUsbInPanel().getStandardButton());
    apply();

    // The whole list is compared, so order counts: the channels are cleared in ascending order and
    // the mode, 5 - 3 = 2, comes last.
    EXPECT_EQ (receivedChanges(), Changes ({"CHANNEL[1].channelInputSource=-1", "CHANNEL[3].channelInputSource=-1", "CHANNEL[6].channelInputSource=-1",
                                            "CHANNEL[8].channelInputSource=-1", "OUTPUT[0].outputMultiMode=2"}));
    // COMBO1 and USB1Main keep their values 0 and 7 on channels 0 and 4.
    EXPECT_EQ (consoleSources(), std::vector<int> ({0, -1, -1, -1, 7, -1, -1, -1, -1}));
}

TEST_F (MultitrackPage, TheRecorderWritesAtOnceAndTheBypassToggles)
{
    startSelected (48, multitrackShape (0, 0));
    buildPage();
    auto& recorder = page->getRecorderPanel();
    EXPECT_TRUE (recorder.isVisible()) << "the page opens on Recording";
    EXPECT_TRUE (recorder.getDisabledLabel().isVisible());
    forgetReceivedChanges();

    click (recorder.getOption (1));
    // The write is already there before posted messages are delivered and without apply(). The
    // button's selected state is checked only after delivery.
    EXPECT_EQ (receivedChanges(), Changes ({"OUTPUT[0].recordingMultitrackMode=1"}));
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (recorder.getOption (1).isSelected());
    EXPECT_TRUE (recorder.getBypassButton().isVisible());
    EXPECT_EQ (recorder.getPaintedTexts(), juce::StringArray ("Fader positions will be excluded from multitrack."));

    click (recorder.getBypassButton());
    // Only the bypass is listed although the recorder mode was written earlier in this test,
    // because reading the received changes also empties the list.
    EXPECT_EQ (receivedChanges(), Changes ({"OUTPUT[0].recordingProcessingBypass=1"}));
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (recorder.getBypassButton().isSelected());
    // The same line of text follows the bypass: without it only fader positions are excluded, with
    // it processing and effects are as well.
    EXPECT_EQ (recorder.getDescription(), "Processing, effects and fader positions will be excluded from multitrack.");

    click (recorder.getOption (2));
    EXPECT_EQ (receivedChanges(), Changes ({"OUTPUT[0].recordingMultitrackMode=2"}));
    EXPECT_TRUE (prompts.isEmpty());
    EXPECT_TRUE (requestedActions.empty());
}

TEST_F (MultitrackPage, UsbOutputShowsItsModes)
{
    startSelected (48, multitrackShape (3));
    buildPage();
    auto& usb = page->getUsbOutPanel();

    // Off with the expanded inputs: "OFF" lit, but no disabled label and nothing painted.
    EXPECT_TRUE (usb.getOption (0).isSelected());
    EXPECT_FALSE (usb.getDisabledLabel().isVisible());
    EXPECT_TRUE (usb.getPaintedTexts().isEmpty());

    // Mode 5 is option 2 with expanded inputs, 5 - 3 = 2.
    consoleSetsAndArrives ({"OUTPUT"}, -1, "outputMultiMode", 5);
    EXPECT_TRUE (usb.getOption (2).isSelected());
    EXPECT_EQ (usb.getPaintedTexts(), juce::StringArray ({"All processing, effects and fader positions will be included in multitrack.",
                                                          " Warning! Fader positions will determine recording level."}));

    // The disabled label belongs to mode 0 alone; mode 3 above is off too but does not show it.
    consoleSetsAndArrives ({"OUTPUT"}, -1, "outputMultiMode", 0);
    EXPECT_TRUE (usb.getDisabledLabel().isVisible());

    // A mode the page does not know selects nothing and writes nothing back.
    expectNoWrites ([&]
                    { consoleSetsAndArrives ({"OUTPUT"}, -1, "outputMultiMode", 7); });
    // Mode 7 must not be folded into the known range: 7 % 3 would light option 1.
    for (int o = 0; o < 3; ++o)
        EXPECT_FALSE (usb.getOption (o).isSelected());
}

// ---- Tabs and firmware ----

TEST_F (MultitrackPage, TheUsbInputTabNeedsFirmwareThatOffersIt)
{
    struct Case
    {
        juce::String firmware;
        bool third;
    };
    // The tab appears from 1.4.0 on, with 1.3.7 still below the limit. An empty or unreadable
    // version counts as offering it.
    const std::vector<Case> cases{{"1.0.0", false}, {"1.3.7", false}, {"1.4.0", true}, {"2.1.0", true}, {"11.0.2", true}, {"", true}, {"beta", true}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.firmware);
        EXPECT_EQ (firmwareOffersExpandedUsb (c.firmware), c.third);
        startSelected (48, multitrackShape (0, 0, c.firmware));
        buildPage();
        EXPECT_EQ (page->getTab (2).isVisible(), c.third);
        // Both layouts fill the same 570: three tabs of 180 leave 30 for gaps, two of 278 leave
        // 14. The first tab therefore starts at (800 - 570) / 2 = 115 either way.
        EXPECT_EQ (page->getTab (0).getWidth(), c.third ? 180 : 278);
        EXPECT_EQ (page->getTab (0).getX(), (800 - 570) / 2);
        page.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (MultitrackPage, AFirmwareChangeHidesTheTabButLeavesItsPanelUntilAnotherTabIsClicked)
{
    startSelected (48, multitrackShape (0));
    buildPage();
    click (page->getTab (2));
    ASSERT_TRUE (page->getUsbInPanel().isVisible());
    EXPECT_TRUE (page->getTab (2).isSelected());

    // 1.2.9 is below the limit, so the tab goes and the remaining two widen at once. The open
    // panel is left alone, so the page does not switch under the user.
    consoleSetsAndArrives ({"SYSTEM"}, -1, "systemFirmwareVersion", "1.2.9");
    EXPECT_FALSE (page->getTab (2).isVisible());
    EXPECT_TRUE (page->getUsbInPanel().isVisible());
    EXPECT_EQ (page->getTab (1).getWidth(), 278);

    click (page->getTab (0));
    EXPECT_FALSE (page->getUsbInPanel().isVisible());
    EXPECT_TRUE (page->getRecorderPanel().isVisible());
}

TEST_F (MultitrackPage, BuildingThePageAndConsoleChangesWriteNothing)
{
    startSelected (48, multitrackShape (4, 2));
    // The page is built inside the check, so a control that wrote its initial value back to the
    // console would fail here.
    expectNoWrites ([&]
                    {
        buildPage();
        consoleSetsAndArrives ({"OUTPUT"}, -1, "outputMultiBypass", true);
        consoleSetsAndArrives ({"OUTPUT"}, -1, "recordingProcessingBypass", true);
        page->setMultiMode (MultitrackConfig::usbInput); });
    // The USB output panel follows the console's bypass even though the page was last switched to
    // USB input.
    EXPECT_TRUE (page->getUsbOutPanel().getBypassButton().isSelected());
}
} // namespace output_pages_tests
