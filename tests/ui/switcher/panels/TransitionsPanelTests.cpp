#include "ui/switcher/panels/TransitionsPanel.h"

#include "../ZantorWindowRig.h"
#include "MessageLoop.h"
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorTextTables.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorWindow.h"

#include <gtest/gtest.h>

#include <vector>

using switcher_testing::ZantorWindowFixture;
using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;

namespace transitions_panel_tests
{
using Z = ZantorInfo;

// The point is passed in because one test depends on the exact x position. It serves as both
// current and press position, so the event is a click and not a drag.
juce::MouseEvent pressOnTransitions (juce::Component& c, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
}

/** One menu item as the user sees it: its place in the menu tree ("WIPE/BOX/16"). */
struct SeenItem
{
    juce::String path;
    bool ticked;
    // Whether the item carries a picture; the icon-only items are told apart from the text items
    // by this.
    bool hasImage;
};

// Appends the items in display order, a group before its own entries. The iterator stays on one
// level, so the recursion is what builds up the prefix.
void walk (const juce::PopupMenu& menu, const juce::String& prefix, std::vector<SeenItem>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            continue;
        // Groups and the items with ids 1 and 2 are named by their text. Higher ids are named by
        // number, so item 16 inside BOX inside WIPE becomes "WIPE/BOX/16".
        const auto name = item.subMenu != nullptr ? item.text : item.itemID <= 2 ? item.text
                                                                                 : juce::String (item.itemID);
        out.push_back ({prefix + name, item.isTicked, item.image != nullptr});
        if (item.subMenu != nullptr)
            walk (*item.subMenu, prefix + item.text + "/", out);
    }
}

// Groups are listed as well as final items, so a ticked entry normally comes with the ticked
// groups that lead to it.
juce::StringArray tickedPaths (const juce::PopupMenu& menu)
{
    std::vector<SeenItem> items;
    walk (menu, {}, items);
    juce::StringArray ticked;
    for (const auto& i : items)
        if (i.ticked)
            ticked.add (i.path);
    return ticked;
}

/** The panel on the session's switcher, bound through its own device property. */
struct TransitionsPanelTest : ZantorWindowFixture
{
    // Declared before the panel that is constructed with it, so it also outlives the panel.
    Property_Base<BaseSessionInfo::UID> deviceUID{emptySessionKey};
    std::unique_ptr<TransitionsPanel> panel;

    void SetUp() override
    {
        ZantorWindowFixture::SetUp();
        ASSERT_TRUE (rig->connect());
        panel = std::make_unique<TransitionsPanel> (*session, deviceUID);
        panel->setSize (232, 46);
        // Set after construction, so the panel is bound by a change of the property, the same way
        // the tests rebind it later.
        deviceUID.set (rig->key);
    }

    void TearDown() override
    {
        panel.reset();
        ZantorWindowFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }

    /** Waits (bounded) until everything pushed so far has reached the session: a show name
        pushed last arrives after them. */
    void settle()
    {
        // The counter makes each name new. With a fixed name the second wait would be met at once
        // by the value left from the first.
        const auto name = "settled " + juce::String (++settles);
        rig->push (juce::OSCMessage ("/show/name", name));
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return model().showName.get() == name; }));
    }

    /** The switcher reports a transition setting. */
    void report (const char* key, const juce::String& value)
    {
        rig->push (juce::OSCMessage (juce::String ("/show/") + key, value));
        settle();
    }

    // Brings the switcher's three settings to a known state through the session's normal input.
    // The model is then compared with the given texts, so a misspelt type or pattern fails here
    // and not in a later expectation.
    void reportTransition (const juce::String& type, const juce::String& data, bool invert)
    {
        rig->push (juce::OSCMessage ("/show/transition", type));
        rig->push (juce::OSCMessage ("/show/transition_data", data));
        rig->push (juce::OSCMessage ("/show/invert_wipe", invert ? 1 : 0));
        settle();
        ASSERT_EQ (toZantorText (model().transition.get()), type);
        ASSERT_EQ (toZantorText (model().transitionData.get()), data);
        ASSERT_EQ (model().invertWipe.get(), invert);
    }

    // Number of settle calls so far, used only to make the show names differ.
    int settles = 0;

    /** Opens the type menu through the selector, answered with `answer`. */
    void choose (int answer)
    {
        // The answer has to be in place before the press, since the press opens the menu. Answer 0
        // stands for a dismissed menu, any other value for the item with that id.
        popups->answerWith = answer;
        const auto before = popups->menus.size();
        auto& selector = panel->getTypeSelector();
        selector.mouseDown (pressOnTransitions (selector, selector.getLocalBounds().getCentre().toFloat()));
        // Exactly one menu must open for each press; otherwise the expectations that follow would
        // be about another menu.
        ASSERT_EQ (popups->menus.size(), before + 1);
        // The menu's answer arrives as a posted message, so the choice takes effect only here.
        deliverPostedMessages();
    }
};
} // namespace transitions_panel_tests

using namespace transitions_panel_tests;

TEST (TransitionIcons, EveryIdMapsToItsTransitionAndBack)
{
    struct Case
    {
        int id;
        Z::TransitionSubType data;
    };
    // Each pattern owns two neighbouring ids: the odd one listed here is the plain wipe and the
    // next even one its inversion. Barndoor vertical, for example, is 17, and inverted 18.
    const std::vector<Case> wipes{{3, Z::patternLeftRight}, {5, Z::patternTopBottom}, {7, Z::patternBoxTopLeft}, {9, Z::patternBoxTopRight}, {11, Z::patternBoxBottomRight}, {13, Z::patternBoxBottomLeft}, {15, Z::patternCorners}, {17, Z::patternBarndoorVertical}, {19, Z::patternBarndoorHorizontal}, {21, Z::patternDiagonal1}, {23, Z::patternDiagonal2}};
    EXPECT_EQ (transitionForIcon (1), (TransitionChoice{Z::transitionFade, Z::patternNone, false}));
    EXPECT_EQ (transitionForIcon (2), (TransitionChoice{Z::transitionDip, Z::patternDipBlack, false}));
    for (const auto& c : wipes)
        for (bool invert : {false, true})
        {
            const int id = c.id + (invert ? 1 : 0);
            EXPECT_EQ (transitionForIcon (id), (TransitionChoice{Z::transitionWipe, c.data, invert})) << id;
            EXPECT_EQ (iconForTransition (Z::transitionWipe, c.data, invert), id) << id;
        }
    EXPECT_EQ (iconForTransition (Z::transitionFade, Z::patternNone, false), 1);
    // Inversion has no icon of its own for a dip, so the result is 2 even with invert set.
    EXPECT_EQ (iconForTransition (Z::transitionDip, Z::patternDipBlack, true), 2);

    for (int id = 1; id <= 24; ++id)
        EXPECT_NE (createTransitionIcon (id), nullptr) << id;
    // Ids outside 1 to 24 give a default choice and no icon, so a caller can pass any number.
    for (int id : {0, -1, 25, 100})
    {
        EXPECT_EQ (transitionForIcon (id), TransitionChoice{}) << id;
        EXPECT_EQ (createTransitionIcon (id), nullptr) << id;
    }
}

TEST (TransitionIcons, SettingsWithoutAnIconOfTheirOwnShowFade)
{
    // Types without an icon, wipes without a wipe pattern and a dip with a wipe pattern. The
    // pattern counts only together with a type it belongs to: corners under an effect still gives
    // 1.
    const std::vector<TransitionChoice> cases{{Z::transitionCut, Z::patternNone, false}, {Z::transitionEffect, Z::patternCorners, true}, {Z::transitionStinger, Z::patternNone, false}, {Z::transitionWipe, Z::patternNone, true}, {Z::transitionWipe, Z::patternDipBlack, false}, {Z::transitionDip, Z::patternLeftRight, false}, {Z::transitionWipe, Z::TransitionSubType (13), false}};
    for (const auto& c : cases)
        EXPECT_EQ (iconForTransition (c.type, c.data, c.invert), 1) << (int)c.type << " " << (int)c.data;
}

TEST (TransitionTypeMenu, TicksFollowTheCurrentChoiceThroughTheSubMenus)
{
    struct Case
    {
        const char* label;
        TransitionChoice choice;
        juce::StringArray ticked;
    };
    // A tick runs down the whole path, so inverted corners tick WIPE, BOX and item 16. In the last
    // row the WIPE group follows the type, while the missing pattern falls back to icon 1 and so
    // ticks FADE too.
    const std::vector<Case> cases{
        {"inverted corners", {Z::transitionWipe, Z::patternCorners, true}, {"WIPE", "WIPE/BOX", "WIPE/BOX/16"}},
        {"cut reads as fade", {Z::transitionCut, Z::patternNone, false}, {"FADE"}},
        {"stinger reads as fade", {Z::transitionStinger, Z::patternNone, false}, {"FADE"}},
        {"dip black", {Z::transitionDip, Z::patternDipBlack, false}, {"DIP", "DIP/DIP BLACK"}},
        {"barndoor", {Z::transitionWipe, Z::patternBarndoorVertical, false}, {"WIPE", "WIPE/BARNDOOR", "WIPE/BARNDOOR/17"}},
        {"a wipe without pattern ticks wipe and fade", {Z::transitionWipe, Z::patternNone, false}, {"FADE", "WIPE"}},
    };
    for (const auto& c : cases)
    {
        // A new selector for each row keeps one choice from affecting the next. The menu is built
        // after all three properties are set.
        auto selector = makeTypeSelector();
        selector->transitionType.set (c.choice.type);
        selector->transitionSubType.set (c.choice.data);
        selector->invertWipe.set (c.choice.invert);
        EXPECT_EQ (tickedPaths (selector->buildMenu()), c.ticked) << c.label;
    }
}

TEST (TransitionTypeMenu, GroupsHoldTheirIconsInOrder)
{
    auto selector = makeTypeSelector();
    std::vector<SeenItem> items;
    walk (selector->buildMenu(), {}, items);
    juce::StringArray paths;
    for (const auto& i : items)
    {
        paths.add (i.path);
        // walk names icon items by number, so a path ending in a digit is one that must have an
        // image. Groups and the two text items must have none.
        const bool iconOnly = !i.path.endsWith ("FADE") && !i.path.endsWith ("DIP BLACK") && i.path.getLastCharacters (1).containsOnly ("0123456789");
        EXPECT_EQ (i.hasImage, iconOnly) << i.path;
    }
    // Display order is not id order: DIRECTIONAL shows 23 and 24 before 21 and 22, and BARNDOOR
    // shows 19 and 20 before 17 and 18. Within each pair the plain wipe comes before the inverted
    // one.
    const juce::StringArray expected{"FADE",
                                     "DIP",
                                     "DIP/DIP BLACK",
                                     "WIPE",
                                     "WIPE/DIRECTIONAL",
                                     "WIPE/DIRECTIONAL/3",
                                     "WIPE/DIRECTIONAL/4",
                                     "WIPE/DIRECTIONAL/5",
                                     "WIPE/DIRECTIONAL/6",
                                     "WIPE/DIRECTIONAL/23",
                                     "WIPE/DIRECTIONAL/24",
                                     "WIPE/DIRECTIONAL/21",
                                     "WIPE/DIRECTIONAL/22",
                                     "WIPE/BOX",
                                     "WIPE/BOX/7",
                                     "WIPE/BOX/8",
                                     "WIPE/BOX/9",
                                     "WIPE/BOX/10",
                                     "WIPE/BOX/11",
                                     "WIPE/BOX/12",
                                     "WIPE/BOX/13",
                                     "WIPE/BOX/14",
                                     "WIPE/BOX/15",
                                     "WIPE/BOX/16",
                                     "WIPE/BARNDOOR",
                                     "WIPE/BARNDOOR/19",
                                     "WIPE/BARNDOOR/20",
                                     "WIPE/BARNDOOR/17",
                                     "WIPE/BARNDOOR/18"};
    EXPECT_EQ (paths, expected);
}

TEST_F (TransitionsPanelTest, ChoosingAnItemSendsTheThreeSettingsInOrderOnce)
{
    // Starting from a plain fade makes all three settings differ from item 18, an inverted
    // vertical barndoor, so all three must be sent.
    reportTransition ("fade", "none", false);
    auto mark = rig->mark();
    choose (18);
    // The order is type, pattern, inversion. Waiting for a fourth message shows whether anything
    // was sent twice.
    EXPECT_EQ (rig->receivedSince (mark, 4), (juce::StringArray{"/show/transition s:wipe", "/show/transition_data s:barndoor-v", "/show/invert_wipe i:1"}));
    EXPECT_EQ (panel->getShownIcon(), 18);

    mark = rig->mark();
    choose (2);
    EXPECT_EQ (rig->receivedSince (mark, 4), (juce::StringArray{"/show/transition s:dip", "/show/transition_data s:dipBlack", "/show/invert_wipe i:0"}));

    // Only what differs is sent: from dip black, fade changes type and pattern.
    mark = rig->mark();
    choose (1);
    EXPECT_EQ (rig->receivedSince (mark, 3), (juce::StringArray{"/show/transition s:fade", "/show/transition_data s:none"}));
}

TEST_F (TransitionsPanelTest, DismissingTheMenuOrChoosingTheCurrentItemSendsNothing)
{
    reportTransition ("wipe", "leftright", true);
    const auto mark = rig->mark();
    choose (0);
    // Item 4 is the inverted left-right wipe that was reported above, so choosing it changes
    // nothing.
    choose (4);
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray{});
    // The menu is anchored to the whole panel, but its minimum width comes from the selector
    // alone.
    EXPECT_EQ (popups->menuOptions.back().getTargetComponent(), panel.get());
    EXPECT_EQ (popups->menuOptions.back().getMinimumWidth(), panel->getTypeSelector().getWidth());
}

TEST_F (TransitionsPanelTest, TheIconFollowsTheSwitcher)
{
    struct Case
    {
        const char* type;
        const char* data;
        bool invert;
        int icon;
    };
    // Icons alternate with settings that fall back to 1, so an icon left over from the previous
    // row would be noticed.
    const std::vector<Case> cases{{"wipe", "leftright", true, 4}, {"cut", "none", false, 1}, {"wipe", "none", false, 1}, {"dip", "dipBlack", false, 2}, {"effect", "none", false, 1}, {"wipe", "diagonal_2", false, 23}};
    for (const auto& c : cases)
    {
        reportTransition (c.type, c.data, c.invert);
        EXPECT_EQ (panel->getShownIcon(), c.icon) << c.type << " " << c.data;
        // The panel's icon and the selector's id are separate readings and have to agree after
        // each report.
        EXPECT_EQ (panel->getTypeSelector().currentId(), c.icon) << c.type << " " << c.data;
    }
}

TEST_F (TransitionsPanelTest, MinusFloorsAtTheShortestTimeAndPlusAddsATenth)
{
    struct Case
    {
        const char* reported;
        const char* label;
        bool minusEnabled;
        // A plain function pointer suffices because the lambdas below capture nothing. It picks
        // the button from the panel of the running test.
        juce::Button* (*button) (TransitionsPanel&);
        const char* sent;
        const char* labelAfter;
    };
    const auto minus = [] (TransitionsPanel& p)
    { return &p.getMinusButton(); };
    const auto plus = [] (TransitionsPanel& p)
    { return &p.getPlusButton(); };
    // Times are in milliseconds and the label shows seconds with one decimal. From 150, minus
    // would reach 50 and is held at 100; the label reads 0.2 there because 0.15 as a float lies
    // slightly above the tie.
    const std::vector<Case> cases{
        {"100", "0.1", false, plus, "/show/transition_time s:200", "0.2"},
        {"150", "0.2", true, minus, "/show/transition_time s:100", "0.1"},
        // 0.25 is exact in a float, so it rounds to the even tenth.
        {"150", "0.2", true, plus, "/show/transition_time s:250", "0.2"},
        {"1500", "1.5", true, minus, "/show/transition_time s:1400", "1.4"},
    };
    for (const auto& c : cases)
    {
        report ("transition_time", c.reported);
        ASSERT_EQ (model().transitionTime.get(), juce::String (c.reported).getIntValue());
        EXPECT_EQ (panel->getTimeLabel().getText(), c.label) << c.reported;
        EXPECT_EQ (panel->getMinusButton().isEnabled(), c.minusEnabled) << c.reported;
        const auto mark = rig->mark();
        // Calling the handler directly skips the button's enabled state. The lower limit must
        // therefore hold in the handler too, which the check at 100 after the loop relies on.
        panel->buttonClicked (c.button (*panel));
        EXPECT_EQ (rig->receivedSince (mark, 2), juce::StringArray{c.sent}) << c.reported;
        EXPECT_EQ (panel->getTimeLabel().getText(), juce::String (c.labelAfter)) << c.reported;
    }

    // At the floor minus sends nothing, even when clicked.
    report ("transition_time", "100");
    ASSERT_EQ (model().transitionTime.get(), 100);
    const auto mark = rig->mark();
    panel->buttonClicked (&panel->getMinusButton());
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray{});
}

TEST_F (TransitionsPanelTest, APressLeftOfTheSelectorsEdgeOpensTheMenu)
{
    panel->resized();
    popups->answerWith = 0;
    // The selector spans x 65 to 73, its right edge being 65 + 9 = 74. A press on the panel at 73
    // opens the menu and one at 74 does not.
    panel->mouseDown (pressOnTransitions (*panel, {73.0f, 20.0f}));
    EXPECT_EQ (popups->menus.size(), 1u);
    panel->mouseDown (pressOnTransitions (*panel, {74.0f, 20.0f}));
    EXPECT_EQ (popups->menus.size(), 1u);
    // Lets the posted dismissal arrive while the panel still exists.
    deliverPostedMessages();
}

TEST_F (TransitionsPanelTest, LaysOutTheStripOfTheSceneBuilder)
{
    panel->resized();
    // The buttons are 23 high and centred in 46, rounded down to a top of 11. The time label ends
    // at 147 + 47 = 194, exactly where the plus button begins.
    EXPECT_EQ (panel->getTypeSelector().getBounds(), juce::Rectangle<int> (65, 0, 9, 46));
    EXPECT_EQ (panel->getMinusButton().getBounds(), juce::Rectangle<int> (97, 11, 27, 23));
    EXPECT_EQ (panel->getTimeLabel().getBounds(), juce::Rectangle<int> (147, 0, 47, 46));
    EXPECT_EQ (panel->getPlusButton().getBounds(), juce::Rectangle<int> (194, 11, 27, 23));
}

TEST_F (TransitionsPanelTest, BindingSendsNothingAndAnUnboundPanelReachesNoSwitcher)
{
    reportTransition ("wipe", "corners", false);
    auto mark = rig->mark();
    // Rebinding takes the switcher's values without writing them back.
    deviceUID.set (emptySessionKey);
    deviceUID.set (rig->key);
    // Icon 15 is the plain corners wipe reported at the start, so the values were taken over again
    // on rebinding.
    EXPECT_EQ (panel->getTypeSelector().currentId(), 15);
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray{});

    deviceUID.set (emptySessionKey);
    mark = rig->mark();
    // The menu still opens without a switcher, and choose checks that. The choice and the plus
    // press must stay inside the panel, so the model keeps its corners pattern.
    choose (3);
    panel->buttonClicked (&panel->getPlusButton());
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray{});
    EXPECT_EQ (model().transitionData.get(), Z::patternCorners);

    // Bound again, a choice is sent once.
    deviceUID.set (rig->key);
    mark = rig->mark();
    // Item 16 is the inverted form of the corners wipe the model still holds. Only the inversion
    // is sent, which also shows that nothing of the unbound choice of item 3 was kept.
    choose (16);
    EXPECT_EQ (rig->receivedSince (mark, 2), (juce::StringArray{"/show/invert_wipe i:1"}));
}

TEST_F (ZantorWindowFixture, TheSceneBuilderHoldsTheTransitionsPanelOnItsSwitcher)
{
    juce::PropertySet settingsStore;
    Property_Base<bool> showWindowOpen{false};
    ZantorSceneBuilderWindow window (*session, chooser, settingsStore, showWindowOpen);
    ASSERT_TRUE (rig->connect());
    // The device is selected after the connection is up, and the wait makes sure that the window
    // has bound its panels before they are read.
    window.selectedDeviceUID.set (rig->key);
    ASSERT_TRUE (waitForKey (window.activeDeviceUID, rig->key));

    auto& transitions = window.getSceneBuilder().getTransitions();
    EXPECT_TRUE (transitions.isVisible());
    // The time is whatever the switcher reported on connecting, so label and message are derived
    // from it. The label is formed through the same float division to get the same rounding.
    const int ms = rig->model().transitionTime.get();
    EXPECT_EQ (transitions.getTimeLabel().getText(), juce::String::formatted ("%.1f", (double)((float)ms / 1000.0f)));
    const auto mark = rig->mark();
    transitions.buttonClicked (&transitions.getPlusButton());
    EXPECT_EQ (rig->receivedSince (mark, 2), juce::StringArray{"/show/transition_time s:" + juce::String (ms + 100)});
}
