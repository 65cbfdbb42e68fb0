// The audio set-up page on an emulated console, through the framework's component API:
// what the user's gestures send, in order, and that nothing else sends anything.

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/ColourShading.h"

#include "ConsoleAudioSetupRig.h"
#include "support/RenderProbe.h"

#include <gtest/gtest.h>

namespace console_audio_setup_tests
{
namespace
{
using Changes = std::vector<juce::String>;

// Builds the text that receivedChanges reports for one channel write. A source of -1 stands for an
// emptied channel, so channelSourceChange (3, -1) gives "CHANNEL[3].channelInputSource=-1".
juce::String channelSourceChange (int channel, int source)
{
    return "CHANNEL[" + juce::String (channel) + "].channelInputSource=" + juce::String (source);
}

// The hex text is lower case, with no prefix and no padding. An opaque colour therefore gives
// eight digits: 0xffd43580 becomes "ffd43580".
juce::String colourChange (int source, juce::uint32 argb)
{
    return "INPUTSOURCE[" + juce::String (source) + "].inputColour=" + juce::String::toHexString (argb);
}

// Adds the user's gestures to the console rig. Each helper delivers posted messages before it
// returns, so a test can compare the console's state straight after a gesture.
struct AudioSetupPage : ConsoleAudioSetupRig
{
    /** Drops `description` on strip `channel` as the framework would, then lets queued writes go. */
    bool dropOn (int channel, const juce::String& description)
    {
        auto& target = page->getStrip (channel).getDropTarget();
        juce::DragAndDropTarget::SourceDetails details (description, nullptr, {});
        // The framework asks for interest first and sends neither enter nor drop to a target that
        // declines. Returning here keeps a refused drag from reaching itemDropped.
        if (!target.isInterestedInDragSource (details))
            return false;
        target.itemDragEnter (details);
        target.itemDropped (details);
        testing_support::deliverPostedMessages();
        return true;
    }

    // The dialog's buttons are reached by index: 1 confirms the reassignment and 2 cancels it.
    // Reordering them in the dialog would swap what these two helpers do.
    void clickReassign() { click (page->getReassignDialog().content->getButton (1)); }
    void clickCancel() { click (page->getReassignDialog().content->getButton (2)); }

    /** Clicks as the framework does (the click arrives as a message). */
    static void click (juce::Button& button)
    {
        // triggerClick only posts the click, so the button's handler has not run when it returns.
        // Without the delivery on the next line, the expectations would see the state before the
        // click.
        button.triggerClick();
        testing_support::deliverPostedMessages();
    }
};
} // namespace

// ---- Nothing is written unless the user asks ----

TEST_F (AudioSetupPage, BuildingEitherPageWritesNothingEvenWithUncolouredInputs)
{
    for (uint16_t productId : {(uint16_t)48, (uint16_t)79})
    {
        SCOPED_TRACE (productId);
        // The second map sets colours by source. Only source 1 has one here, so COMBO1 is assigned
        // yet uncoloured, which is where building a page could be tempted to write a colour.
        startConsole (productId, shapeWith ({{0, COMBO1}, {3, COMBO5}, {6, Bluetooth}}, {{1, 0xff123456u}}));
        expectNoWrites ([&]
                        { buildPage(); });

        // Uncoloured COMBO1 to COMBO4 show their fixed colours without writing them.
        EXPECT_EQ (page->getTile (COMBO1)->getBarColour(), juce::Colour (0xffd43580u));
        EXPECT_EQ (page->getTile (COMBO2)->getBarColour(), juce::Colour (0xff123456u));
        EXPECT_EQ (page->getStrip (0).getBandColour(), juce::Colour (0xffd43580u));
        // The console still holds opaque black for COMBO1 although its tile and strip show
        // 0xffd43580. The fixed colour is a display fallback until a user's action writes it.
        EXPECT_EQ (consoleColour (COMBO1), 0xff000000u);
        // The page goes first, then the fixture is torn down and set up by hand so that the next
        // product starts afresh. The last SetUp also leaves gtest's own closing TearDown something
        // to tear down.
        page.reset();
        TearDown();
        SetUp();
    }
}

// These values come from the console, so sending any of them back would be an echo. The sequence
// includes values the page cannot show, such as source 99 and input type 9, because correcting
// them on the console would also count as a write.
TEST_F (AudioSetupPage, ConsoleSideChangesAndRebuildsWriteNothing)
{
    startWith ({{0, COMBO1}, {2, USB1Main}});

    expectNoWrites ([&]
                    {
        consoleSetsAndArrives ({"CHANNEL"}, 1, "channelInputSource", COMBO5);
        consoleSetsAndArrives ({"CHANNEL"}, 2, "channelInputSource", 99);
        consoleSetsAndArrives ({"INPUTSOURCE"}, 0, "inputColour", "ff00b800");
        consoleSetsAndArrives ({"INPUTSOURCE"}, 0, "inputType", 9);
        consoleSetsAndArrives ({"OUTPUT"}, -1, "outputMultiMode", 4);
        // Moving the pop-up between channels refills its picker, and that must not look like the
        // user picking a colour. Channel 2 holds the unusable source 99 by now, so the case
        // without a source is covered too.
        page->colourPopupChannel.set (0);
        page->colourPopupChannel.set (2);
        page->colourPopupChannel.set (-1);
        page.reset();
        buildPage(); });

    // The rebuilt page reads its state from the console: output mode 4 still shows Game, and
    // COMBO5 on channel 1 makes the first pair linked.
    EXPECT_TRUE (page->getTile (Game)->isVisible());
    EXPECT_EQ (page->linkModes.get(), LinkModes ({linked, unlinked, unlinked}));
}

// ---- Drops ----

TEST_F (AudioSetupPage, DropsFollowTheAssignmentTable)
{
    // One row of the table: the starting channels, the strip dropped on, the dragged text, and the
    // result. A tile drags its source name, while a strip drags "chan_<channel>_<source>", both
    // counted from zero.
    struct Case
    {
        const char* name;
        ChannelSources sources;
        int onto;
        juce::String dragged;
        bool accepted;
        std::vector<int> expected; // the channels' sources afterwards
    };

    // Dropping a source that is already on a channel swaps the two channels. With Bluetooth (10)
    // on channel 6 and USB2Main (9) on channel 2, dropping Bluetooth on 2 leaves 10 there and
    // moves 9 to 6. If the target is empty, the old channel becomes -1, as in the last row. COMBO5
    // is refused while COMBO1 is on a channel because the pair contains that input.
    const std::vector<Case> cases{
        {"a free source onto an empty channel", {}, 0, "COMBO1", true, {0, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"a free source replaces another", {{4, Music}}, 4, "USB1Main", true, {-1, -1, -1, -1, 7, -1, -1, -1, -1}},
        {"a carried source swaps whole", {{6, Bluetooth}, {2, USB2Main}}, 2, "Bluetooth", true, {-1, -1, 10, -1, -1, -1, 9, -1, -1}},
        {"the channel's own source is refused", {{3, Sounds}}, 3, "Sounds", false, {-1, -1, -1, 11, -1, -1, -1, -1, -1}},
        {"a strip swaps with a strip", {{0, Game}, {8, VirtualA}}, 8, "chan_0_12", true, {14, -1, -1, -1, -1, -1, -1, -1, 12}},
        {"a strip onto itself is refused", {{0, Game}}, 0, "chan_0_12", false, {12, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"a free pair whose input is in use is refused", {{1, COMBO1}}, 5, "COMBO5", false, {-1, 0, -1, -1, -1, -1, -1, -1, -1}},
        {"a pair carried elsewhere swaps", {{1, COMBO5}}, 5, "COMBO5", true, {-1, -1, -1, -1, -1, 4, -1, -1, -1}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every source starts with a colour, so a drop has no first colour to choose and the table
        // deals with assignments alone.
        std::map<int, juce::uint32> coloured;
        for (int s = 0; s < audioSetupSources; ++s)
            coloured[s] = sourceColourTable()[(size_t)s].getARGB();
        startWith (c.sources, coloured);

        EXPECT_EQ (dropOn (c.onto, c.dragged), c.accepted);
        // The order of the writes is checked by other tests; here they are discarded and the
        // channels' final sources are compared.
        forgetReceivedChanges();
        EXPECT_EQ (consoleSources(), c.expected);
        // An accepted drop must end the hover state by itself, since no itemDragExit follows it. A
        // refused one never entered it.
        EXPECT_FALSE (page->getStrip (c.onto).isDragOver());
        page.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (AudioSetupPage, AFreeSourceGetsItsFirstColourBeforeItsChannel)
{
    // USB1Main (7) already has 0xffdd1919 although no channel carries it. That takes the first
    // automatic colour out of use for the drops below.
    startWith ({{5, USB1Comm}}, {{7, 0xffdd1919u}});

    ASSERT_TRUE (dropOn (0, "COMBO1"));
    // The colour must reach the console before the channel does. COMBO1 receives its fixed colour
    // rather than an automatic one. receivedChanges hands over what arrived since it was last
    // read, so each later check lists one drop's writes.
    EXPECT_EQ (receivedChanges(), Changes ({colourChange (0, 0xffd43580u), channelSourceChange (0, 0)}));

    // USB1Main is uncoloured and the first automatic colour is taken: the next one.
    ASSERT_TRUE (dropOn (1, "Bluetooth"));
    // Bluetooth (10) gets 0xffff7a00 because source 7 holds 0xffdd1919. A colour counts as taken
    // even when its source is on no channel.
    EXPECT_EQ (receivedChanges(), Changes ({colourChange (10, 0xffff7a00u), channelSourceChange (1, 10)}));

    // A coloured source keeps its colour.
    ASSERT_TRUE (dropOn (2, "USB1Main"));
    EXPECT_EQ (receivedChanges(), Changes ({channelSourceChange (2, 7)}));
}

TEST_F (AudioSetupPage, AllAutomaticColoursTakenLeavesTheSourceBlack)
{
    std::map<int, juce::uint32> colours;
    // Sources 0 to 11 receive table entries 4 to 15, which uses up the twelve automatic colours.
    // Music stays uncoloured, and with nothing left to give it, the drop sends the channel write
    // alone.
    for (int s = 0; s < 12; ++s)
        colours[s] = sourceColourTable()[(size_t)s + 4].getARGB();
    startWith ({}, colours);

    ASSERT_TRUE (dropOn (0, "Music"));
    EXPECT_EQ (receivedChanges(), Changes ({channelSourceChange (0, Music)}));
}

TEST_F (AudioSetupPage, BadDragTextsAreRefusedAndWriteNothing)
{
    startWith ({{0, USB1Main}});

    // The parser is strict. Channels run from 0 to 8 and sources from 0 to 15, so "chan_9_3" and
    // "chan_0_16" each miss by one. Trailing letters, signs and leading zeros are refused, and
    // source names are case sensitive.
    for (const juce::String text : {"chan_", "chan_9_3", "COMBO9", "", "chan_0_16", "chan_1_3x", "chan_12_3", "chan_-1_3", "usb1main", "chan_1_03"})
    {
        EXPECT_FALSE (page->getStrip (4).getDropTarget().accepts (text)) << text;
        // drop is called even though accepts said no, so it has to check the text itself instead
        // of relying on an earlier question.
        EXPECT_FALSE (page->getStrip (4).getDropTarget().drop (text)) << text;
    }

    EXPECT_TRUE (receivedChanges().empty());
    // The highest valid channel and source together show that the limits above do not cut off the
    // last values.
    EXPECT_EQ (parseStripDragDescription ("chan_8_15")->source, 15);
    EXPECT_EQ (parseStripDragDescription ("chan_8_15")->channel, 8);
}

TEST_F (AudioSetupPage, HoveringAnnouncesWhatTheDropWouldDo)
{
    startWith ({{1, USB1Comm}, {3, VirtualB}});
    // The page sits in a visible desktop window, so its strips count as showing while they are
    // hovered.
    juce::Component window;
    window.setSize (1000, 700);
    window.addAndMakeVisible (*page);
    window.addToDesktop (0);
    window.setVisible (true);

    // The sink writes into this vector through a reference. Declaring the vector first means it
    // outlives the sink.
    std::vector<juce::String> heard;
    AccessibilityAnnouncer::ScopedSink sink ([&heard] (const juce::String& text, AccessibilityAnnouncer::Priority)
                                             { heard.push_back (text); });

    const auto hover = [&] (int channel, const juce::String& description)
    {
        juce::DragAndDropTarget::SourceDetails details (description, nullptr, {});
        page->getStrip (channel).getDropTarget().itemDragEnter (details);
        EXPECT_TRUE (page->getStrip (channel).isDragOver());
        page->getStrip (channel).getDropTarget().itemDragExit (details);
        EXPECT_FALSE (page->getStrip (channel).isDragOver());
    };

    hover (0, "Music");
    hover (2, "COMBO2");
    hover (4, "chan_1_8");
    hover (5, "chan_3_15");
    hover (6, "COMBO6");

    // Spoken channel numbers start at one: "chan_1_8" hovering over strip 4 is heard as channel 2
    // to channel 5. A tile says "assign", while a strip says "reassign" and names the channel it
    // comes from.
    EXPECT_EQ (heard, Changes ({"Drop to assign Music to channel 1", "Drop to assign Input 2 to channel 3",
                                "Drop to reassign USB Chat from channel 2 to channel 5", "Drop to reassign Virtual B from channel 4 to channel 6",
                                "Drop to assign Linked inputs 2 and 3 to channel 7"}));
    // The window is local to this test and is destroyed before the fixture's page, so the page
    // leaves it first.
    page->getParentComponent()->removeChildComponent (page.get());
}

// Unlike dropOn, this test feeds raw mouse events to the window's peer, so the framework itself
// has to recognise the gesture and start the drag.
TEST_F (AudioSetupPage, DraggingAStripStartsADragNamingItsChannelAndSource)
{
    startWith ({{0, Bluetooth}});
    juce::Component window;
    window.setSize (1000, 700);
    window.addAndMakeVisible (*page);
    window.addToDesktop (0);
    window.setVisible (true);
    auto& strip = page->getStrip (0);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    // The peer expects positions in the window, so the centre of the strip's body is converted
    // from the strip's own coordinates.
    const auto start = window.getLocalPoint (&strip, strip.getBodyBounds().getCentre()).toFloat();
    const auto now = juce::Time::getMillisecondCounter();
    const juce::ModifierKeys pressed (juce::ModifierKeys::leftButtonModifier);
    // The order matters: a move without buttons puts the pointer over the strip, then comes the
    // press, then a move with the button held. Shifting by 30 and 10 pixels makes the last one a
    // drag rather than a click, and the time stamps rise as real ones would.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, start, {}, 0.0f, 0.0f, (juce::int64)now);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, start, pressed, 0.5f, 0.0f, (juce::int64)now + 5);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, start + juce::Point<float> (30.0f, 10.0f), pressed, 0.5f, 0.0f,
                            (juce::int64)now + 300);

    EXPECT_TRUE (strip.isDragAndDropActive());
    // Bluetooth is source 10 and sits on channel 0, hence "chan_0_10". It is the same form that
    // the drop target parses, so the two must change together.
    EXPECT_EQ (strip.getCurrentDragDescription().toString(), "chan_0_10");
    EXPECT_EQ (strip.getDescription(), "chan_0_10");

    // An event without modifiers at the same place releases the button and ends the drag before
    // the page is detached.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, start + juce::Point<float> (30.0f, 10.0f), {}, 0.0f, 0.0f,
                            (juce::int64)now + 400);
    testing_support::deliverPostedMessages();
    // The released drag image slides back in a desktop window of the framework's animator;
    // left running, that window outlives the display connection at exit.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    window.removeChildComponent (page.get());
}

// ---- Link buttons ----

TEST_F (AudioSetupPage, LinkingFreeInputsChangesOnlyThePage)
{
    startWith ({{0, USB1Main}});

    expectNoWrites ([&]
                    {
        // Neither input is on a channel, so there is nothing to ask. The pair's tile replaces the
        // two single tiles, and the link button goes too, because undoing the link is the job of
        // the unlink button inside the pair's tile.
        click (page->getLinkButton (0));
        EXPECT_FALSE (page->getReassignDialog().isVisible());
        EXPECT_FALSE (page->getTile (COMBO1)->isVisible());
        EXPECT_FALSE (page->getTile (COMBO2)->isVisible());
        EXPECT_FALSE (page->getLinkButton (0).isVisible());
        EXPECT_TRUE (page->getTile (COMBO5)->isVisible()); });

    // A link that is not assigned is undone by the next channel change.
    consoleSetsAndArrives ({"CHANNEL"}, 4, "channelInputSource", Music);
    // The link modes are worked out again from the channels. None carries COMBO5, COMBO6 or
    // COMBO7, so the three pairs fall back to unlinked.
    EXPECT_EQ (page->linkModes.get(), LinkModes (3, unlinked));
}

TEST_F (AudioSetupPage, LinkingOverAssignedInputsAsksThenSendsInOrder)
{
    // Button 1 links inputs 2 and 3. COMBO2 uses the first of them and COMBO7, the pair 3 + 4,
    // uses the second, so both must give way. USB1Main shares no input and must stay where it is.
    startWith ({{3, COMBO2}, {5, COMBO7}, {0, USB1Main}});
    click (page->getLinkButton (1));
    testing_support::deliverPostedMessages();

    ASSERT_TRUE (page->getReassignDialog().isVisible());
    EXPECT_EQ (page->getReassignDialog().content->getText().trim(),
               "Input 2 and Inputs 3 + 4 are already assigned.\nRe-assigning will unpair any associated wireless TX devices.");
    // The rest of the interface stays disabled while the question is open. Answering it must
    // enable it again, as checked at the end.
    EXPECT_FALSE (interfaceEnabled.get());

    clickReassign();
    testing_support::deliverPostedMessages();

    // The old holders come off first, so that no input is on two channels at once. The new pair's
    // microphone type is then written as -1 followed by 0, and COMBO6 goes to channel 3, the first
    // of the freed channels. Its first colour comes after the channel here, the reverse of a drop.
    EXPECT_EQ (receivedChanges(), Changes ({channelSourceChange (3, -1), channelSourceChange (5, -1), "INPUTSOURCE[5].inputMicrophoneType=-1",
                                            "INPUTSOURCE[5].inputMicrophoneType=0", channelSourceChange (3, COMBO6),
                                            colourChange (COMBO6, 0xffdd1919u)}));
    EXPECT_EQ (page->linkModes.get(), LinkModes ({unlinked, linked, unlinked}));
    EXPECT_FALSE (page->getReassignDialog().isVisible());
    EXPECT_TRUE (interfaceEnabled.get());
}

TEST_F (AudioSetupPage, ReassignMessagesNameWhatIsInUse)
{
    // Turns a list of sources into the seven flags that the message builder takes, one for each of
    // COMBO1 to COMBO7. The order of the list is therefore lost.
    const auto inUse = [] (std::initializer_list<int> sources)
    {
        std::array<bool, 7> flags{};
        for (int s : sources)
            flags[(size_t)s] = true;
        return flags;
    };
    const juce::String warning = "\nRe-assigning will unpair any associated wireless TX devices.";

    EXPECT_EQ (AudioSetupPanel::makeReassignMessage (0, inUse ({0, 1})), "Input 1 and Input 2 are already assigned." + warning);
    EXPECT_EQ (AudioSetupPanel::makeReassignMessage (0, inUse ({5})), "Inputs 2 + 3 are already assigned." + warning);
    // One single input takes "is". A pair takes "are" even when it is the only thing named.
    EXPECT_EQ (AudioSetupPanel::makeReassignMessage (2, inUse ({3})), "Input 4 is already assigned." + warning);
    EXPECT_EQ (AudioSetupPanel::makeReassignMessage (1, inUse ({4})), "Inputs 1 + 2 are already assigned." + warning);
    // Names follow the physical inputs, not the source numbers: the pair 2 + 3 is source 5 but
    // comes before Input 4, which is source 3.
    EXPECT_EQ (AudioSetupPanel::makeReassignMessage (2, inUse ({5, 3})), "Inputs 2 + 3 and Input 4 are already assigned." + warning);
    EXPECT_EQ (makeUnlinkReassignMessage (COMBO5), "Inputs 1 + 2 are already assigned." + warning);
}

// The link asked for must not show on the page before it is confirmed. Cancelling then has nothing
// to undo, either on the console or in the link modes.
TEST_F (AudioSetupPage, CancelLeavesConsoleAndLinksAlone)
{
    startWith ({{3, COMBO4}});
    click (page->getLinkButton (2));
    ASSERT_TRUE (page->getReassignDialog().isVisible());
    EXPECT_EQ (page->getReassignDialog().content->getText().trim(), "Input 4 is already assigned.\nRe-assigning will unpair any associated wireless TX devices.");

    expectNoWrites ([&]
                    { clickCancel(); });

    EXPECT_FALSE (page->getReassignDialog().isVisible());
    EXPECT_EQ (page->linkModes.get(), LinkModes (3, unlinked));
}

TEST_F (AudioSetupPage, UnlinkingAnAssignedPairAsksAndPutsItsFirstInputOnTheChannel)
{
    // COMBO1 already has a colour, so putting it on the channel later adds no colour write to the
    // expected list.
    startWith ({{3, COMBO5}}, {{0, 0xff59dd20u}});
    ASSERT_EQ (page->linkModes.get(), LinkModes ({linked, unlinked, unlinked}));
    // This local hides the enumerator of the same name, which is why the expectation further down
    // has to write ::linked.
    auto* linked = dynamic_cast<LinkedSourceDragContainer*> (page->getTile (COMBO5)->getDragContainer());
    ASSERT_NE (linked, nullptr);

    std::vector<ReassignDialogVals> requests;
    sigslot::scoped_connection watch = page->reassignRequest.connect ([&requests] (const ReassignDialogVals& v)
                                                                      { requests.push_back (v); });
    click (linked->getUnlinkButton());

    // The request carries the whole plan: what to clear, which source to put on which channel, and
    // the link modes to use afterwards. Until the user confirms it, the page's own modes still
    // show the pair as linked.
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].sourcesToClear, std::vector<int> ({COMBO5}));
    EXPECT_EQ (requests[0].newSource, COMBO1);
    EXPECT_EQ (requests[0].targetChannel, 3);
    EXPECT_EQ (requests[0].linkModes, LinkModes (3, unlinked));
    EXPECT_EQ (page->linkModes.get(), LinkModes ({::linked, unlinked, unlinked}));
    ASSERT_TRUE (page->getReassignDialog().isVisible());

    clickReassign();
    testing_support::deliverPostedMessages();
    // The channel is emptied before COMBO1 goes onto it. Unlike linking, unlinking sends no
    // microphone type.
    EXPECT_EQ (receivedChanges(), Changes ({channelSourceChange (3, -1), channelSourceChange (3, COMBO1)}));
    EXPECT_TRUE (page->getTile (COMBO1)->isVisible());
}

TEST_F (AudioSetupPage, UnlinkingAFreePairChangesOnlyThePage)
{
    startWith ({});
    // With no channel carrying a pair, the console gives no reason for a link, so the test sets it
    // on the page directly.
    page->linkModes.set ({unlinked, linked, unlinked});
    auto* linked = dynamic_cast<LinkedSourceDragContainer*> (page->getTile (COMBO6)->getDragContainer());

    expectNoWrites ([&]
                    { click (linked->getUnlinkButton()); });

    EXPECT_EQ (page->linkModes.get(), LinkModes (3, unlinked));
    EXPECT_FALSE (page->getReassignDialog().isVisible());
}

// ---- Models ----

TEST_F (AudioSetupPage, EachModelShowsItsOwnLayout)
{
    // What differs between the two products. A strip's horizontal position depends on which strips
    // are hidden, so three of them are sampled across the page.
    struct Model
    {
        uint16_t productId;
        bool comboThreeHeadset;
        std::vector<int> hiddenChannels;
        int linkButtonsPlaced;
        std::vector<int> stripX; // channels 0, 3 and 8, relative to the page (width 1000)
    };

    const std::vector<Model> models{
        {48, false, {}, 3, {104, 362, 813}},
        {79, true, {4, 5}, 1, {164, 425, 756}},
    };

    for (const auto& m : models)
    {
        SCOPED_TRACE (m.productId);
        // Channel 4 is given a source even though product 79 hides that strip. An assigned source
        // must not make a hidden strip appear.
        startConsole (m.productId, shapeWith ({{2, COMBO3}, {4, COMBO1}}));
        buildPage (1000, 700);

        auto& strip = page->getStrip (2);
        EXPECT_TRUE (strip.hasMainIcon());
        EXPECT_EQ (strip.hasBadge(), !m.comboThreeHeadset);
        EXPECT_TRUE (page->getTile (COMBO3)->getDragContainer()->hasIcon());
        EXPECT_EQ (page->getTile (COMBO3)->getDragContainer()->getKeyText(), "COMBO3");

        for (int c = 0; c < audioSetupChannels; ++c)
            EXPECT_EQ (page->getStrip (c).isVisible(), std::find (m.hiddenChannels.begin(), m.hiddenChannels.end(), c) == m.hiddenChannels.end()) << c;

        // A link button that the model does not use is recognised by its empty bounds, so the
        // count looks at the layout and not at visibility.
        int placed = 0;
        for (int k = 0; k < 3; ++k)
            placed += page->getLinkButton (k).getBounds().isEmpty() ? 0 : 1;
        EXPECT_EQ (placed, m.linkButtonsPlaced);

        EXPECT_EQ (page->getStrip (0).getX(), m.stripX[0]);
        EXPECT_EQ (page->getStrip (3).getX(), m.stripX[1]);
        EXPECT_EQ (page->getStrip (8).getX(), m.stripX[2]);
        // The horizontal position is cleared because it was checked above. Size and top edge are
        // the same for both models.
        EXPECT_EQ (page->getStrip (0).getBounds().withX (0), juce::Rectangle<int> (0, 0, 78, 238));
        page.reset();
        TearDown();
        SetUp();
    }
}

TEST_F (AudioSetupPage, QuelbyGetsNoPageHere)
{
    startConsole (48, shapeWith ({}));
    // The factory answers a device class it has no page for with a null pointer, so a caller has
    // to check the result before using it.
    EXPECT_EQ (makeAudioSetupPanel (DeviceClass::quelby, consoleTree(), interfaceEnabled, *output, openChannelConfig), nullptr);
}

TEST_F (AudioSetupPage, MultitrackModesOpenTheSecondRow)
{
    startWith ({});
    const int rowLeft = 0;

    EXPECT_FALSE (page->getTile (Game)->isVisible());
    // While the second row is closed, the 482 pixel block of tiles is centred: (1000 - 482) / 2
    // puts Bluetooth at 259.
    EXPECT_EQ (page->getTile (Bluetooth)->getX(), (1000 - 482) / 2);

    consoleSetsAndArrives ({"OUTPUT"}, -1, "outputMultiMode", 4);
    EXPECT_TRUE (page->getTile (Game)->isVisible());
    EXPECT_EQ (page->getTile (Bluetooth)->getX(), rowLeft + 100);
    // Rows are 145 pixels high and the first begins at 279, so the second row's tiles start at
    // 424.
    EXPECT_EQ (page->getTile (Game)->getBounds(), juce::Rectangle<int> (360, 279 + 145, 46, 145));
    EXPECT_EQ (page->getTile (Sounds)->getX(), 711);

    // Mode 2 does not open the second row. Leaving mode 4 has to hide the tiles and centre the
    // first row again, which puts USB2Main at 259 + 303 = 562.
    consoleSetsAndArrives ({"OUTPUT"}, -1, "outputMultiMode", 2);
    EXPECT_FALSE (page->getTile (Game)->isVisible());
    EXPECT_EQ (page->getTile (USB2Main)->getX(), (1000 - 482) / 2 + 303);
}

TEST_F (AudioSetupPage, TheColourPopUpDimsTheOtherStripsAndAPressOutsideClosesIt)
{
    startWith ({{2, COMBO2}});
    auto& picker = page->getStrip (2).getPickerButton();
    click (picker);

    EXPECT_EQ (page->colourPopupChannel.get(), 2);
    EXPECT_TRUE (page->getColourPopup().isVisible());
    // Eight bits cannot hold 0.3 exactly: 76 / 255 is about 0.298 and 77 / 255 about 0.302, both
    // within the tolerance. Full opacity is exact, so the later check needs none.
    for (int c = 0; c < audioSetupChannels; ++c)
        EXPECT_NEAR (page->getStrip (c).getAlpha(), c == 2 ? 1.0f : 0.3f, 0.01f); // stored in 8 bits

    // The event is built by hand and passed straight to the page's handler, with a position that
    // lies outside the pop-up.
    const auto press = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {500.0f, 600.0f}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                         page.get(), page.get(), juce::Time::getCurrentTime(), {500.0f, 600.0f},
                                         juce::Time::getCurrentTime(), 1, false);
    page->mouseDown (press);
    EXPECT_EQ (page->colourPopupChannel.get(), -1);
    EXPECT_FALSE (page->getColourPopup().isVisible());
    for (int c = 0; c < audioSetupChannels; ++c)
        EXPECT_FLOAT_EQ (page->getStrip (c).getAlpha(), 1.0f);
}

TEST_F (AudioSetupPage, PickerAndLinkedPairGeometry)
{
    startWith ({{2, COMBO2}});

    auto& popup = page->getColourPopup();
    popup.setSize (800, 300);
    EXPECT_EQ (popup.getPicker().getBounds(), juce::Rectangle<int> (45, 228, 424, 35));

    auto* linked = dynamic_cast<LinkedSourceDragContainer*> (page->getTile (COMBO5)->getDragContainer());
    ASSERT_NE (linked, nullptr);
    // The two widths differ by one pixel to pin down the rounding. The parts must meet without a
    // gap: 7 + 51 = 58 starts the button and 58 + 23 = 81 starts the right side; at 140 it is 7 +
    // 52 = 59 and 59 + 22 = 81. The wider box takes its extra pixel from the button.
    for (const auto& [width, box, rightX, buttonX, buttonWidth] : std::vector<std::array<int, 5>>{{139, 51, 81, 58, 23}, {140, 52, 81, 59, 22}})
    {
        linked->setSize (width, 71);
        EXPECT_EQ (linked->getLeftBounds(), juce::Rectangle<int> (7, 0, box, 71)) << width;
        EXPECT_EQ (linked->getRightBounds().getX(), rightX) << width;
        EXPECT_EQ (linked->getUnlinkButton().getBounds(), juce::Rectangle<int> (buttonX, 0, buttonWidth, 71)) << width;
    }
}

// ---- The colour pop-up ----

TEST_F (AudioSetupPage, ColourPickerOffersTheSourcesListAndWritesOnlyWhatTheUserPicks)
{
    startWith ({{0, COMBO1}, {1, COMBO2}, {5, COMBO6}, {6, USB2Main}}, {{0, 0xffd43580u}, {1, 0xff59dd20u}});
    auto& picker = page->getColourPopup().getPicker();

    struct Case
    {
        int channel, entries;
        juce::uint32 first;
    };
    // An input offers its own fixed colour ahead of the twelve automatic ones, which makes 13
    // entries. The pair COMBO6 starts with the colour of its first input, COMBO2. USB2Main has no
    // fixed colour, so its 12 entries begin with the first automatic one.
    for (const auto& c : std::vector<Case>{{1, 13, 0xff59dd20u}, {5, 13, 0xff59dd20u}, {6, 12, 0xffdd1919u}})
    {
        page->colourPopupChannel.set (c.channel);
        EXPECT_EQ (picker.getColours().getNumColours(), c.entries) << c.channel;
        EXPECT_EQ (picker.getColours().getColours().front().getARGB(), c.first) << c.channel;
    }
    EXPECT_TRUE (receivedChanges().empty());

    page->colourPopupChannel.set (0);
    // For COMBO1, position 0 is its fixed colour and the automatic ones follow, so position 3 is
    // the third automatic colour, 0xffffb800.
    picker.getSlider().setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (receivedChanges(), Changes ({colourChange (0, 0xffffb800u)}));

    picker.getSlider().setValue (0.0, juce::sendNotificationSync);
    picker.getSlider().setValue (3.0, juce::sendNotificationSync);
    testing_support::deliverPostedMessages();
    forgetReceivedChanges();
    // Closing and reopening must put the slider back at the console's colour, position 3. Setting
    // that same value again is then no change to the slider, so nothing may be sent.
    page->colourPopupChannel.set (-1);
    page->colourPopupChannel.set (0);
    EXPECT_DOUBLE_EQ (picker.getSlider().getValue(), 3.0);
    picker.getSlider().setValue (3.0, juce::sendNotificationSync);
    EXPECT_TRUE (receivedChanges().empty());
}

TEST_F (AudioSetupPage, APopUpWhoseChannelLostItsSourceWritesNothing)
{
    startWith ({{4, USB1Main}}, {{7, 0xff7000ffu}});
    auto& picker = page->getColourPopup().getPicker();
    page->colourPopupChannel.set (4);
    // The source disappears while the pop-up is open. Closing and reopening then shows the pop-up
    // for a channel that has nothing to colour.
    consoleSetsAndArrives ({"CHANNEL"}, 4, "channelInputSource", -1);
    page->colourPopupChannel.set (-1);
    page->colourPopupChannel.set (4);

    EXPECT_EQ (picker.getWatchedSource(), -1);
    expectNoWrites ([&]
                    { picker.getSlider().setValue (5.0, juce::sendNotificationSync); });
    // Having no source is -1, which must not turn into index 0. If it did, the pick above would
    // have recoloured COMBO1.
    EXPECT_EQ (consoleColour (COMBO1), 0xff000000u);
}

// ---- Strips ----

TEST_F (AudioSetupPage, StripsShowBadSourcesAndInputTypesAsNothing)
{
    startWith ({{0, COMBO1}});

    // 16 is the first number past the valid sources, 99 is far beyond them, and -7 is a negative
    // other than the usual -1. Each must look like an empty channel.
    for (int bad : {16, 99, -7})
    {
        consoleSetsAndArrives ({"CHANNEL"}, 1, "channelInputSource", bad);
        auto& strip = page->getStrip (1);
        EXPECT_EQ (strip.getSource(), -1) << bad;
        EXPECT_FALSE (strip.hasMainIcon()) << bad;
        EXPECT_FALSE (strip.getConfigureButton().isVisible()) << bad;
        EXPECT_EQ (strip.getBandColour(), juce::Colour (0xff202020u)) << bad;
    }

    // An unknown input type removes the icon but is not remembered as a failure: the next valid
    // type brings the icon and badge back.
    consoleSetsAndArrives ({"INPUTSOURCE"}, 0, "inputType", 9);
    EXPECT_FALSE (page->getStrip (0).hasMainIcon());
    consoleSetsAndArrives ({"INPUTSOURCE"}, 0, "inputType", 1);
    EXPECT_TRUE (page->getStrip (0).hasMainIcon());
    EXPECT_TRUE (page->getStrip (0).hasBadge());
    EXPECT_TRUE (receivedChanges().empty());
}

TEST_F (AudioSetupPage, StripButtonsAskThePage)
{
    startWith ({{1, USB1Main}, {6, Bluetooth}});
    std::vector<int> opened;
    sigslot::scoped_connection watch = openChannelConfig.connect ([&opened] (int c)
                                                                  { opened.push_back (c); });

    auto& strip = page->getStrip (1);
    EXPECT_TRUE (strip.getConfigureButton().isVisible());
    click (strip.getConfigureButton());
    EXPECT_EQ (opened, std::vector<int> ({1}));

    const juce::MouseEvent enter (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &strip, &strip,
                                  juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);
    // The handler is called directly because no real pointer is over the strip. Hovering is what
    // reveals the unassign and picker buttons.
    strip.mouseEnter (enter);
    EXPECT_TRUE (strip.getUnassignButton().isVisible());
    EXPECT_TRUE (strip.getPickerButton().isVisible());
    page->getStrip (6).mouseEnter (enter);
    EXPECT_FALSE (page->getStrip (6).getPickerButton().isVisible());

    click (strip.getUnassignButton());
    EXPECT_EQ (receivedChanges(), Changes ({channelSourceChange (1, -1)}));
    // No mouse exit is sent, so the buttons have to disappear because the channel became empty.
    EXPECT_FALSE (strip.getUnassignButton().isVisible());
    EXPECT_FALSE (strip.getPickerButton().isVisible());
}

// ---- Tiles ----

TEST_F (AudioSetupPage, TileBarsFollowTheChannelsAndUnassignTakesOffEverythingSharingTheInputs)
{
    // USB1Main is on two channels at once, which the console may report and the page has to cope
    // with. COMBO1 and COMBO5 have different colours, so the checks can tell whose colour a bar
    // shows.
    startWith ({{2, COMBO5}, {4, USB1Main}, {7, USB1Main}}, {{0, 0xff00b800u}, {4, 0xff7000ffu}, {7, 0xffff00e5u}});
    consoleSetsAndArrives ({"CHANNEL"}, 0, "channelInputSource", Music);

    EXPECT_EQ (page->getTile (COMBO1)->getBarColour(), juce::Colour (0xff00b800u)); // its pair is on a channel
    EXPECT_EQ (page->getTile (COMBO5)->getBarColour(), juce::Colour (0xff7000ffu));
    EXPECT_EQ (page->getTile (COMBO3)->getBarColour(), juce::Colour (0x00ffffffu));
    EXPECT_EQ (page->getTile (Sounds)->getLabel().getText(), "NIMBL Pads");
    EXPECT_EQ (page->getTile (VirtualA)->getLabel().getText(), "A");

    page->unassignRequest (COMBO5);
    EXPECT_EQ (receivedChanges(), Changes ({channelSourceChange (2, -1)}));
    // Taking the pair off also clears the bars of its two inputs, since those were shown only on
    // the pair's account. A cleared bar is fully transparent.
    for (int s : {COMBO1, COMBO2, COMBO5})
        EXPECT_EQ (page->getTile (s)->getBarColour().getAlpha(), 0) << s;

    page->unassignRequest (USB1Main);
    // One request empties both channels that carry the source, in ascending channel order.
    EXPECT_EQ (receivedChanges(), Changes ({channelSourceChange (4, -1), channelSourceChange (7, -1)}));

    // A colour change of an assigned source recolours its bar at once.
    consoleSetsAndArrives ({"INPUTSOURCE"}, Music, "inputColour", "ff0047ff");
    EXPECT_EQ (page->getTile (Music)->getBarColour(), juce::Colour (0xff0047ffu));
}

TEST (AudioSetupShading, PressedShadesAreBitExact)
{
    // Scaling keeps the alpha and rounds each channel: 0xff (255) becomes 0xb6 (182), a factor of
    // about 0.714, and 0x38 (56) times that is 39.97, giving 0x28 (40).
    EXPECT_EQ (ColourShading::scaled (juce::Colour (0xff383838u), ColourShading::pressed), juce::Colour (0xff282828u));
    EXPECT_EQ (ColourShading::scaled (juce::Colour (0x80ffffffu), ColourShading::pressed), juce::Colour (0x80b6b6b6u));
    EXPECT_EQ (ColourShading::scaled (juce::Colour (0xff292929u), ColourShading::deep), juce::Colour (0xff191919u));
    EXPECT_EQ (ColourShading::towardsWhite (juce::Colour (0xff000000u), ColourShading::slight), juce::Colour (0xff171717u));
}

TEST (AudioSetupLinkButton, FollowsItsPairAndDarkensWhilePressed)
{
    // Both buttons are given this property and follow it, so it is declared before them and
    // destroyed after them.
    Property_Base<LinkModes> modes{LinkModes (3, unlinked)};
    LinkButton first (0, modes), second (1, modes);
    EXPECT_EQ (first.getDescription(), "Link inputs 1 and 2");
    EXPECT_EQ (second.getDescription(), "Link inputs 2 and 3");

    // Setting the property updates the buttons with no message delivery in between. The linked
    // button turns darker and square, while the other keeps its fill and its rounded corners.
    modes.set ({linked, unlinked, unlinked});
    EXPECT_EQ (first.getFillColour(), juce::Colour (0xff292929u));
    EXPECT_EQ (first.getCornerRadius(), 0.0f);
    EXPECT_EQ (second.getFillColour(), juce::Colour (0xff383838u));
    EXPECT_EQ (second.getCornerRadius(), 4.0f);

    second.setSize (27, 20);
    second.setState (juce::Button::buttonDown);
    const auto image = testing_support::renderComponent (second);
    // The corner radius is 4, so the pixel at x = 4 in row 1 lies inside the fill and not in the
    // cut-off corner. The expected shade is 0xff383838 after pressed scaling.
    EXPECT_EQ (testing_support::argbText (testing_support::pixelAt (image, 4, 1)), testing_support::argbText (juce::Colour (0xff282828u)));
}
} // namespace console_audio_setup_tests
