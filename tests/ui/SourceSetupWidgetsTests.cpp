// The source setup's toggles and pads display, built on an emulated console through the
// real records: what they show, what a click changes, and that building and console-side
// changes write nothing.

#include "ui/common/AppColours.h"
#include "ui/common/ColourShading.h"
#include "ui/console/source/ChanPadsDisplay.h"
#include "ui/console/source/ConfigToggles.h"

#include "ConsoleEngineFixture.h"
#include "emulators/ConsoleEmulator.h"
#include "emulators/ConsoleShapedState.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
// One pad to add to an emulated console's state. The index counts over the whole console, not
// within a bank: slot s of bank b shows pad b * 8 + s on the Halvex display and b * 6 + s on the
// Brisko one.
struct PadDescription
{
    int index;
    // The tests use 0 for a pad without an icon, 4 for one with a wide trigger icon and 9 for a
    // type the display does not know.
    int type;
    juce::String name;
    int colourIndex;
};

// Returns an edit for a state tree. The callable holds its own copy of the descriptions, so it may
// run after the caller's list is gone.
std::function<void (juce::ValueTree&)> withPads (std::vector<PadDescription> padDescriptions, int bank)
{
    return [padDescriptions, bank] (juce::ValueTree& state)
    {
        // A ValueTree is a handle to a shared node, so what is appended through this local ends up
        // in the state itself.
        auto pads = state.getChildWithName ("SOUNDPADS");
        for (const auto& p : padDescriptions)
        {
            auto pad = appendChild (pads, "PAD");
            // The children stand in list order, for instance 8, 9, 12, 15, 0, so the pad's number
            // has to travel in this property.
            pad.setProperty ("padIdx", p.index, nullptr);
            pad.setProperty ("padType", p.type, nullptr);
            pad.setProperty ("padName", p.name, nullptr);
            pad.setProperty ("padColourIndex", p.colourIndex, nullptr);
        }
        // The bank is part of the starting state, so a display built later opens on it without a
        // bank change from the console.
        state.getChildWithName ("GUI").setProperty ("selectedBank", bank, nullptr);
    };
}

// The display only reads, so it is built straight on an emulated console's own tree: what
// the display left in that tree is compared with what was there before.
struct PadsDisplayTest : ::testing::Test
{
    // The two records below are built on this console's tree, so it is declared first and released
    // last.
    std::unique_ptr<emulators::ConsoleEmulator> console;
    std::unique_ptr<TdSyncTypes::SoundPads> pads;
    std::unique_ptr<SyncProperty<int>> selectedBank;

    // Call this before building a display, which needs both records. The state is complete before
    // the emulator receives it, and pending messages are delivered so that none of them falls into
    // a test's before-and-after comparison.
    void start (std::vector<PadDescription> padDescriptions, int bank)
    {
        auto state = emulators::consoleShapedState();
        withPads (std::move (padDescriptions), bank) (state);
        console = std::make_unique<emulators::ConsoleEmulator> (state);
        pads = std::make_unique<TdSyncTypes::SoundPads> (*console);
        selectedBank = std::make_unique<SyncProperty<int>> (*console, SyncNodePath{"GUI"}, "selectedBank", 0);
        testing_support::deliverPostedMessages();
    }

    // Releases the records before the console they refer to. The displays are locals of the test
    // bodies, so they are already gone by now.
    void TearDown() override
    {
        selectedBank.reset();
        pads.reset();
        console.reset();
    }

    /** Runs `action` and expects the console's tree to be as it was. */
    void expectDisplayWritesNothing (const std::function<void()>& action)
    {
        // This must be a deep copy: a plain ValueTree assignment would share the nodes, and the
        // comparison below would then hold whatever the action wrote.
        const auto before = console->getRoot().createCopy();
        action();
        // Delivering the messages first brings a write that was only posted into the comparison
        // too.
        testing_support::deliverPostedMessages();
        EXPECT_TRUE (console->getRoot().isEquivalentTo (before));
    }

    // Changes the bank in the console's own tree, as a bank change on the console would, then
    // waits for the record to hold it. The last delivery lets the display finish its update before
    // the caller looks at the slots.
    void bankArrives (int bank)
    {
        console->findNode ({"GUI"}, -1).setProperty ("selectedBank", bank, nullptr);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return selectedBank->get() == bank; }));
        testing_support::deliverPostedMessages();
    }
};

// The shade tells whether a pad exists for the slot, not whether it has an icon: a pad of type 0
// still gets this brighter one.
const juce::Colour padSlotColour = ColourShading::towardsWhite (AppColours::get (71), ColourShading::pressed);
const juce::Colour emptySlotColour = ColourShading::towardsWhite (AppColours::get (71), ColourShading::slight);

// Tells whether a drawable contains a colour. The replacement is made on a copy that is then
// dropped, so the display's own icon keeps its colours.
bool iconUses (const juce::Drawable& icon, juce::Colour colour)
{
    // Replacing a colour that the icon uses reports true; put it back at once.
    auto copy = icon.createCopy();
    return copy->replaceColour (colour, juce::Colours::transparentBlack);
}
} // namespace

TEST_F (PadsDisplayTest, FourChannelBankOneShowsPadsEightToFifteen)
{
    // Bank 1 covers pads 8 to 15, so pad 12 lands in slot 12 - 8 = 4 and pad 15 in slot 7. Pad 0
    // belongs to bank 0 and must not appear; pads 10, 11, 13 and 14 are left out to give empty
    // slots.
    start ({{8, 1, "Air_Horn", 3}, {9, 2, "Echo", 12}, {12, 0, "Blank", 0}, {15, 4, "Midi_Go", 5}, {0, 1, "First", 0}}, 1);
    expectDisplayWritesNothing ([&]
                                {
                        ChanPadsDisplayHalvex display (*pads, *selectedBank);
                        display.setSize (600, 200);

                        const auto& slot0 = display.getSlot (0);
                        // Underscores in a pad's name are shown as spaces.
                        EXPECT_EQ (slot0.label.getText(), "Air Horn");
                        EXPECT_EQ (slot0.colour, padSlotColour);
                        ASSERT_NE (slot0.icon, nullptr);
                        EXPECT_TRUE (iconUses (*slot0.icon, AppColours::getIndexedColour (3)));
                        // Finding the pad's colour alone would not prove that the icon was fully
                        // recoloured, so this checks that palette colour 0 is absent as well.
                        EXPECT_FALSE (iconUses (*slot0.icon, AppColours::get (0)));

                        // Index 12 is past the twelve channel colours: the fallback colour.
                        ASSERT_NE (display.getSlot (1).icon, nullptr);
                        EXPECT_TRUE (iconUses (*display.getSlot (1).icon, AppColours::getIndexedColour (12)));

                        // Missing pad: empty label, no icon, dim colour; an empty-type pad: name, bright colour, no icon.
                        EXPECT_EQ (display.getSlot (2).label.getText(), "");
                        EXPECT_EQ (display.getSlot (2).icon, nullptr);
                        EXPECT_EQ (display.getSlot (2).colour, emptySlotColour);
                        EXPECT_EQ (display.getSlot (4).label.getText(), "Blank");
                        EXPECT_EQ (display.getSlot (4).icon, nullptr);
                        EXPECT_EQ (display.getSlot (4).colour, padSlotColour);
                        EXPECT_EQ (display.getSlot (7).label.getText(), "Midi Go");

                        // Label alignment: the left column right-aligned, the right column left-aligned.
                        EXPECT_EQ (display.getSlot (3).label.getJustificationType(), juce::Justification::centredRight);
                        EXPECT_EQ (display.getSlot (4).label.getJustificationType(), juce::Justification::centredLeft);

                        // A trigger icon area is wider than tall; the others are square.
                        const auto trigger = display.getSlot (7).iconArea;
                        EXPECT_GT (trigger.getWidth(), trigger.getHeight());
                        const auto sound = display.getSlot (0).iconArea;
                        EXPECT_EQ (sound.getWidth(), sound.getHeight());
                        EXPECT_TRUE (display.getSlot (2).iconArea.isEmpty()); });
}

TEST_F (PadsDisplayTest, LayoutFollowsTheFourRowGrid)
{
    // No pads are needed, because tiles and labels are placed for empty slots too.
    start ({}, 0);
    ChanPadsDisplayHalvex display (*pads, *selectedBank);
    display.setSize (300, 110);
    // t = 10, R = 100, third = 100, m = 100, f = 21, g = 25, l1 = l2 = 47.
    EXPECT_EQ (display.getSlot (0).tile, juce::Rectangle<int> (100, 10, 47, 21));
    // Tiles step by 26 pixels, 21 of tile and 5 of gap, while labels step by 25. The second row
    // therefore starts at 36 for tiles but at 35 for labels.
    EXPECT_EQ (display.getSlot (1).tile, juce::Rectangle<int> (100, 36, 47, 21));
    // The middle third runs from 100 to 200 and holds two tiles of 47 with 6 between them, which
    // puts the right column at 153.
    EXPECT_EQ (display.getSlot (4).tile, juce::Rectangle<int> (153, 10, 47, 21));
    EXPECT_EQ (display.getSlot (0).label.getBounds(), juce::Rectangle<int> (0, 10, 100, 25));
    EXPECT_EQ (display.getSlot (5).label.getBounds(), juce::Rectangle<int> (200, 35, 100, 25));

    ChanPadsDisplayBrisko brisko (*pads, *selectedBank);
    brisko.setSize (300, 110);
    // Brisko has three slots to a column but keeps the four-row pitch: slot 2 is at 10 + 2 * 26 =
    // 62, and slot 3 already starts the right column.
    EXPECT_EQ (brisko.getSlot (2).tile, juce::Rectangle<int> (100, 62, 47, 21));
    EXPECT_EQ (brisko.getSlot (3).tile, juce::Rectangle<int> (153, 10, 47, 21));
    // Only three rows of the grid are used; labels 6 and 7 stay empty and unplaced.
    EXPECT_TRUE (brisko.getSlot (6).label.getBounds().isEmpty());
    EXPECT_EQ (brisko.getSlot (7).label.getText(), "");
}

TEST_F (PadsDisplayTest, TwoChannelBanksHoldSixPadsAndFollowTheConsolesBank)
{
    // With six pads to a bank, pads 6 and 11 are the first and last of bank 1 and pad 12 opens
    // bank 2. Bank 0 has none of them, so its first slot starts empty.
    start ({{6, 1, "Six", 0}, {11, 3, "Eleven", 1}, {12, 2, "Twelve", 2}}, 0);
    ChanPadsDisplayBrisko display (*pads, *selectedBank);
    display.setSize (400, 150);
    EXPECT_EQ (display.getSlot (0).label.getText(), "");

    const auto before = console->getRoot().createCopy();
    bankArrives (1);
    // The same bank change is made in the snapshot, so the trees match only if the display added
    // nothing of its own. The const handle does not prevent this, as the node behind it is shared.
    before.getChildWithName ("GUI").setProperty ("selectedBank", 1, nullptr);
    EXPECT_TRUE (console->getRoot().isEquivalentTo (before));
    EXPECT_EQ (display.getSlot (0).label.getText(), "Six");
    EXPECT_EQ (display.getSlot (5).label.getText(), "Eleven");

    bankArrives (2);
    EXPECT_EQ (display.getSlot (0).label.getText(), "Twelve");
}

TEST_F (PadsDisplayTest, BadBanksAndPadTypesShowEmptySlots)
{
    // Pads 0 and 8 are the first pads of banks 0 and 1, so a bad bank treated as either of those
    // would show a name in slot 0.
    start ({{0, 9, "Odd", -1}, {8, 1, "Eight", 0}}, 0);
    ChanPadsDisplayHalvex display (*pads, *selectedBank);
    display.setSize (400, 150);

    // An unknown type shows its name and no icon; colour index -1 would take the fallback.
    EXPECT_EQ (display.getSlot (0).label.getText(), "Odd");
    EXPECT_EQ (display.getSlot (0).icon, nullptr);

    // These are a negative bank, one far past the pads, and one whose product with eight does not
    // fit in an int.
    for (const int bank : {-1, 1000, std::numeric_limits<int>::max()})
    {
        bankArrives (bank);
        for (int s = 0; s < 8; ++s)
        {
            EXPECT_EQ (display.getSlot (s).label.getText(), "") << bank;
            EXPECT_EQ (display.getSlot (s).colour, emptySlotColour) << bank;
        }
    }
}

// The toggles.

struct ConfigToggleTest : ::testing::Test
{
    // The toggles take this signal when they are built and recolour their switch when it fires. As
    // a fixture member it outlives the toggles made in the test bodies.
    ChannelColourSignal colourSignal;
};

TEST_F (ConfigToggleTest, ClicksInvertTheStateAndTheLinkedValueFollows)
{
    auto toggle = MicConfigToggle::create (colourSignal, "P48");
    Property_Base<bool> consoleValue{true};
    // Declared after both properties, so the connections are cut before either property is
    // destroyed.
    std::vector<sigslot::scoped_connection> links;
    linkProperty (consoleValue, toggle->state, &links);

    // The console's value comes first.
    EXPECT_TRUE (toggle->state.get());
    toggle->toggleSwitch.triggerClick();
    // triggerClick only posts the click, so the state changes once messages are delivered. A set
    // on a linked property acts at once, which is why the check further down needs no delivery.
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (toggle->state.get());
    EXPECT_FALSE (consoleValue.get());

    consoleValue.set (true);
    EXPECT_TRUE (toggle->state.get());
}

TEST_F (ConfigToggleTest, LayoutGivesTheSwitchAtMost78Pixels)
{
    const auto check = [&] (int width, juce::Rectangle<int> switchBounds, juce::Rectangle<int> captionBounds)
    {
        auto toggle = MicConfigToggle::create (colourSignal, "Pad");
        toggle->setSize (width, 38);
        EXPECT_EQ (toggle->toggleSwitch.getBounds(), switchBounds) << width;
        EXPECT_EQ (toggle->caption.getBounds(), captionBounds) << width;
    };

    // At 131 the switch takes its full 78 on the right and leaves 131 - 78 = 53 to the caption. At
    // 60 the switch takes the whole width and the caption shrinks to nothing.
    check (131, {53, 0, 78, 38}, {0, 0, 53, 38});
    check (60, {0, 0, 60, 38}, {0, 0, 0, 38});
}

TEST_F (ConfigToggleTest, PhaseCaptionIsNotTranslatedAndDescriptionsReachTheSwitch)
{
    // The bytes are marked as UTF-8 because a juce::String made from a plain char pointer expects
    // ASCII.
    const juce::String phase (juce::CharPointer_UTF8 ("\xc3\x98"));
    auto toggle = MicConfigToggle::create (colourSignal, phase);
    EXPECT_EQ (toggle->caption.getText(), phase);
    toggle->setDescription ("Phase Flip");
    EXPECT_EQ (toggle->toggleSwitch.getDescription(), "Phase Flip");

    colourSignal (juce::Colour (0xff112233u));
    EXPECT_EQ (toggle->getSwitchColour(), juce::Colour (0xff112233u));
}

TEST_F (ConfigToggleTest, InstrumentColourFollowsTheTypeOnChannelZeroOnly)
{
    Property_Base<int> selectedChannel{1};
    Property_Base<int> microphoneType{3};
    Property_Base<juce::Colour> inputColour{juce::Colour (0xff445566u)};
    // The toggle follows the three properties after construction, so they are declared before it
    // and outlive it.
    InstToggle toggle (colourSignal, selectedChannel, microphoneType, inputColour);
    EXPECT_NE (toggle.getIcon(), nullptr);

    // Channel 1: the type does not recolour; the colour signal does.
    microphoneType.set (1);
    // A default Colour means that the switch has not been given any colour yet.
    EXPECT_EQ (toggle.getSwitchColour(), juce::Colour());
    colourSignal (juce::Colour (0xff010203u));
    EXPECT_EQ (toggle.getSwitchColour(), juce::Colour (0xff010203u));

    // Selecting channel 0 applies the type at once. It is still 1 from the step above, which gives
    // the instrument colour without a further type change.
    selectedChannel.set (0);
    EXPECT_EQ (toggle.getSwitchColour(), instrumentColour);
    microphoneType.set (3);
    EXPECT_EQ (toggle.getSwitchColour(), inputColour.get());
    // A type the toggle does not know is treated like type 3 and takes the input's colour.
    microphoneType.set (42);
    EXPECT_EQ (toggle.getSwitchColour(), inputColour.get());

    // The state starts off and only clicks change it.
    EXPECT_FALSE (toggle.state.get());
    toggle.toggleSwitch.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (toggle.state.get());
}
