// The MULTISOURCE section against the switcher emulator through the real remote control:
// the layout menu, the layer list (names, labels, add, remove, reorder by the handle, drops)
// with its edit lock on a manual clock, the borders and their colour call-out, and how the
// panel binds and rebinds.

#include "ui/switcher/panels/composition/BordersPanel.h"
#include "ui/switcher/panels/composition/ColourPicker.h"
#include "ui/switcher/panels/composition/CompositionLayerButton.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"
#include "ui/switcher/panels/composition/CompositionSelector.h"
#include "ui/switcher/panels/scene/VideoSourceSelector.h"

#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/DismissCallOutBox.h"
#include "ui/switcher/TextToggle.h"
#include "ui/switcher/ZantorDialogues.h"

#include "CompositionRig.h"
#include "TransformEditorRig.h"

using namespace composition_testing;
using transform_testing::eventFor;

namespace
{
// Each test drives a real panel built on its own clock, dialogues and scene copy. The panel works
// on these objects rather than on copies of them, so it is declared last and, even without
// TearDown, would be destroyed before them.
struct CompositionPanelTest : CompositionFixture
{
    // Time moves when a test advances this clock, so the edit lock can be checked to the
    // millisecond without real waiting.
    ManualClock clock;
    ZantorDialogues dialogues;
    // The scene copy that the panel edits. editScene ties it to a stored scene. Tests that skip
    // editScene use it alone, as a new scene that has no record yet.
    SceneEditCopy edit;
    std::unique_ptr<CompositionPanel> panel;

    // The base must run first, because the session and the rig it provides are dereferenced in the
    // lines that follow.
    void SetUp() override
    {
        CompositionFixture::SetUp();
        dialogues.setSize (800, 600);
        panel = std::make_unique<CompositionPanel> (*session, edit, dialogues, clock);
        panel->setSize (322, 700);
        panel->deviceKey.set (rig->key);
    }

    // The panel goes first, while the scene copy, the links and the session it is bound to still
    // exist. Clearing the links or ending the session earlier would leave a live panel listening
    // to things being taken apart.
    void TearDown() override
    {
        panel.reset();
        links.clear();
        CompositionFixture::TearDown();
    }

    /** Stored scene 2 with `layers` layers and the layout, edited and the panel active. */
    void editScene (int layers, int layout)
    {
        // Scene and layer indices here count from zero, while the messages to the switcher count
        // from one, so scene 2 shows up below as /show/scene/3. The panel is activated after the
        // copy is filled, so it binds to a complete scene.
        storeScene (2, layers, layout);
        editStoredScene (edit, 2);
        panel->active.set (true);
        settle();
    }

    // n is the zero-based index of the layer, not its place from the top: in a stored scene with
    // three layers, button (0) has display order 2.
    CompositionPanel::LayerButton& button (int n) { return panel->getLayerButton (n); }

    /** Presses the selector at a point below its top strip. */
    void openLayoutMenu (int answer)
    {
        // The answer has to be in place before the press that opens the menu. 0 stands for a
        // dismissed menu, another value for the chosen item id. The answer arrives later, so the
        // helper waits until the selector has folded again before the caller looks at any result.
        popups->answerWith = answer;
        auto& selector = panel->getLayoutSelector();
        selector.mouseDown (eventFor (selector, selector, {40, 40}, {40, 40}));
        ASSERT_TRUE (waitUntilFalse (selector.expanded));
    }

    /** Drags layer button n by its handle through the vertical offsets, then releases. */
    void dragHandle (int n, std::initializer_list<float> offsets)
    {
        // The events are given to the button although they start on its handle. Positions are
        // measured in the list, which stays still, because the button itself moves during the drag
        // and would distort its own coordinates.
        auto& b = button (n);
        auto& handle = b.getDragHandle();
        auto& list = panel->getLayerList();
        const auto down = list.getLocalPoint (&handle, juce::Point<float> (5.0f, 12.0f));
        b.mouseDown (eventFor (handle, list, down, down, &handle));
        juce::Point<float> now = down;
        for (float dy : offsets)
        {
            // Offsets count from the press point and do not add up: -20, -40, -60, -80 ends 80
            // pixels above the start, not 200.
            now = down + juce::Point<float> (0.0f, dy);
            b.mouseDrag (eventFor (handle, list, down, now, &handle));
        }
        // The release repeats the last dragged position, so letting go adds no movement of its
        // own.
        b.mouseUp (eventFor (handle, list, down, now, &handle));
    }

    // Names come in layer index order, so a stored scene whose list reads A, B, C from the top
    // returns C, B, A here.
    juce::StringArray buttonNames()
    {
        juce::StringArray names;
        for (int n = 0; n < panel->getNumLayerButtons(); ++n)
            names.add (button (n).getRectangleName());
        return names;
    }

    // The display rank of each button, again in layer index order, with 0 at the top of the list.
    std::vector<int> buttonOrders()
    {
        std::vector<int> orders;
        for (int n = 0; n < panel->getNumLayerButtons(); ++n)
            orders.push_back (button (n).order.get());
        return orders;
    }
};
} // namespace

//==============================================================================
TEST_F (CompositionPanelTest, TheLayoutMenuGroupsTheSwitchersLayoutsAndSetsTheScenesLayout)
{
    // Layout 0 is the first one of the switcher's list. The selection is then cleared, so the
    // first menu is built with no scene pad selected.
    editScene (3, 0);
    model().sceneBuilderSelection.set (-1);
    auto& selector = panel->getLayoutSelector();
    ASSERT_TRUE (selector.isVisible());

    selector.mouseDown (eventFor (selector, selector, {40, 10}, {40, 10}));
    EXPECT_TRUE (popups->menus.empty()) << "a press in the top strip opens nothing";

    openLayoutMenu (0);
    auto menu = popups->shownMenus.back();
    ASSERT_TRUE (findSubMenu (menu, "Singles").has_value());
    EXPECT_TRUE (findSubMenu (menu, "Singles")->ticked) << "it holds the scene's layout";
    EXPECT_TRUE (findSubMenu (menu, "Singles")->hasImage);
    EXPECT_FALSE (findSubMenu (menu, "Groups")->ticked);
    std::vector<int> ids;
    for (const auto& item : allItems (menu))
        if (!item.isSubMenu)
            ids.push_back (item.id);
    // An item's id is the layout's index plus one, counted on through the groups: four layouts in
    // the first group take 1 to 4 and three in the second take 5 to 7. 0 stays free to mean a
    // dismissed menu.
    EXPECT_EQ (ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << "no CUSTOM without a selected scene pad";
    EXPECT_TRUE (findItem (menu, 1)->ticked);
    EXPECT_TRUE (findItem (menu, 7)->hasImage);
    EXPECT_FALSE (selector.expanded.get()) << "a dismissed menu turns the arrow back";

    // The custom item depends on which pad is selected, and a selection of zero or more is not
    // enough: 7 is refused just like the negative values, while 2, the scene stored above, is
    // accepted.
    for (int selection : {-65, -1062, -2060, 7})
    {
        model().sceneBuilderSelection.set (selection);
        openLayoutMenu (0);
        EXPECT_FALSE (findItem (popups->shownMenus.back(), CompositionPanel::CompositionSelector::customItem).has_value()) << selection;
    }
    model().sceneBuilderSelection.set (2);
    openLayoutMenu (0);
    const auto custom = findItem (popups->shownMenus.back(), CompositionPanel::CompositionSelector::customItem);
    ASSERT_TRUE (custom.has_value());
    EXPECT_EQ (custom->text, "CUSTOM");
    EXPECT_FALSE (custom->ticked);

    // The mark is taken just before the action, so receivedSince returns what this choice sent and
    // not the traffic of the set-up.
    const auto mark = rig->mark();
    openLayoutMenu (7);
    // Item 7 becomes layout 7 - 1 = 6, and the message turns it back into the one-based 7.
    EXPECT_EQ (edit.scene.layout.get(), 6) << "the third layout of the second group";
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({"/show/scene/3/layout s:7"}))
        << "a stored scene's layout goes to its record; the switcher's own layout stays";
}

// The copy is not tied to a stored scene here, so there is no record to write to. The choice goes
// to the device's own layout instead, as an integer, where a stored scene's layout is sent as
// text.
TEST_F (CompositionPanelTest, ANewScenesLayoutAlsoShowsOnTheSwitcher)
{
    model().device.pipLayoutType.set (0);
    edit.scene.layout.set (0);
    panel->active.set (true);
    settle();

    const auto mark = rig->mark();
    openLayoutMenu (7);
    EXPECT_EQ (edit.scene.layout.get(), 6);
    EXPECT_EQ (model().device.pipLayoutType.get(), 6);
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({"/device/pipLayout/type i:7"}));

    // While the scene builder reloads its copy the choice stays local.
    edit.copying = true;
    // A fresh mark separates this choice from the one before. Item 5 gives layout 4 in the copy
    // while the device keeps 6, which shows that the copying flag stops both the change in the
    // model and the message.
    const auto quiet = rig->mark();
    openLayoutMenu (5);
    EXPECT_EQ (edit.scene.layout.get(), 4);
    EXPECT_EQ (model().device.pipLayoutType.get(), 6);
    EXPECT_EQ (rig->receivedSince (quiet, 0).size(), 0);
}

// Pictures arrive as text from the switcher, so makeLayoutPicture has to return null for text it
// can't use instead of failing or looping. The second half checks that the selector copes with
// that null while it is on screen.
TEST_F (CompositionPanelTest, LayoutPicturesThatAreMissingBrokenOrHugeShowNothing)
{
    const juce::String tiny = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"5\" height=\"5\"/></svg>";
    juce::String huge = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
    // The text grows by whole, valid shapes until it passes the limit and is then closed properly.
    // It is well formed, so its size is the one thing that can make it fail.
    while (huge.length() <= maxLayoutPictureBytes)
        huge << "<rect x=\"1\" y=\"1\" width=\"5\" height=\"5\"/>";
    huge << "</svg>";
    struct Case
    {
        const char* label;
        juce::String svg;
        bool picture;
    };
    // The two accepted cases at the end guard against a check that is too strict: a use of a plain
    // shape and a processing instruction inside the picture must still give a drawable.
    const std::vector<Case> cases{
        {"a picture", tiny, true},
        {"empty", {}, false},
        {"cut off", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", false},
        {"not a picture", "<html><body/></html>", false},
        {"huge", huge, false},
        // The framework follows a "use" that links to a "use" without end.
        {"a use naming itself", "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use id=\"a\" xlink:href=\"#a\"/></svg>", false},
        {"two uses naming each other", "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"><g><use id=\"a\" xlink:href=\"#b\"/></g><use id=\"b\" xlink:href=\"#a\"/></svg>", false},
        {"a use of a shape", "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"><defs><rect id=\"r\" width=\"5\" height=\"5\"/></defs><use xlink:href=\"#r\"/></svg>", true},
        {"an instruction before text", "<svg xmlns=\"http://www.w3.org/2000/svg\"><?x?>b<rect width=\"5\" height=\"5\"/></svg>", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ (makeLayoutPicture (c.svg) != nullptr, c.picture) << c.label;

    // Layout 6 is the third one of the second group, the entry whose picture is broken below.
    editScene (2, 6);
    auto& selector = panel->getLayoutSelector();
    EXPECT_NE (selector.getLayoutIcon(), nullptr);

    // The device's list is read again: a broken picture is redrawn as nothing.
    rig->device().layoutGroups[1].layouts[2].svg = "<svg><rect";
    // The text was changed directly in the list, which tells nobody. This call is what makes the
    // selector fetch its picture again.
    rig->device().layoutsChanged();
    EXPECT_EQ (selector.getLayoutIcon(), nullptr);

    // An empty list from the switcher: no picture and no submenus.
    rig->server.setReplyText ("/pipLayouts", "<PipLayouts/>");
    // The reply is set before the request that fetches it. The scene keeps layout 6 throughout, so
    // afterwards its layout points at an entry that no longer exists.
    rig->device().requestPipLayouts();
    // The reply comes in asynchronously, and until it is applied the old groups would still be
    // found.
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return session->findZantorLayouts (rig->key).layoutGroups.empty(); }));
    EXPECT_EQ (selector.getLayoutIcon(), nullptr);
    openLayoutMenu (0);
    EXPECT_TRUE (allItems (popups->shownMenus.back()).empty());
    // Both layer buttons still exist; joining their names gives an empty text because each name is
    // empty.
    EXPECT_TRUE (buttonNames().joinIntoString ("").isEmpty()) << "a layout that matches nothing names no button";
}

//==============================================================================
TEST_F (CompositionPanelTest, ButtonNamesComeFromTheLayoutAndAStoredSceneListsThemTopDown)
{
    // With three layers the display order is 2 - n, so layer 0 stands at the bottom and layer 2 at
    // the top.
    editScene (3, 6);
    EXPECT_EQ (lines (buttonNames()), lines ({"C", "B", "A"}));
    EXPECT_EQ (buttonOrders(), (std::vector<int>{2, 1, 0})) << "layer 0 is displayed last";
    EXPECT_TRUE (panel->getBordersPanel().isVisible());
    EXPECT_FALSE (panel->getAddLayerButton().isVisible());
    // Each layer adds 33 and the borders add 76: 28 + 1 + 75 + 99 + 22 + 76 = 301. The scene that
    // is not stored shows no borders and ends at 225.
    EXPECT_EQ (panel->preferredHeight.get(), 28 + 1 + 75 + 3 * 33 + 22 + 76);

    // A scene that is not stored: the copy alone, index -1.
    panel->active.set (false);
    // The panel is already inactive and the links go before the copy is altered, so the changes
    // below stay in the copy and the panel binds again to a finished scene.
    links.clear();
    edit.index.set (-1);
    for (int j = 0; j < 3; ++j)
        edit.scene.layers[(size_t)j].index.set (j);
    panel->active.set (true);
    EXPECT_EQ (lines (buttonNames()), lines ({"A", "B", "C"}));
    EXPECT_EQ (buttonOrders(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE (panel->getBordersPanel().isVisible());
    EXPECT_EQ (panel->preferredHeight.get(), 28 + 1 + 75 + 3 * 33 + 22);
}

// A source is a type plus a text. For inputs and media buttons the text is a one-based number that
// leads to a name, for a media file it is the file name itself, and whatever leads to no name
// shows a dash.
TEST_F (CompositionPanelTest, LabelsNameTheLayersSourceAndFollowRenames)
{
    model().videoInputs[2].name.set ("CAM THREE");
    model().mediaFiles[1].name.set ("LOGO");
    editScene (1, -1);
    auto& layer = model().scenes[2].layers[0];
    struct Case
    {
        MultiLayerSource::Type type;
        const char* source;
        const char* label;
    };
    // Text "3" leads to videoInputs[2] and "2" to mediaFiles[1]. 0, 9 and text that is not a
    // number must give a dash and not read outside the lists.
    const std::vector<Case> cases{
        {MultiLayerSource::videoInput, "3", "CAM THREE"},
        {MultiLayerSource::mediaButton, "2", "LOGO"},
        {MultiLayerSource::mediaFile, "f.png", "f.png"},
        {MultiLayerSource::videoInput, "0", "-"},
        {MultiLayerSource::videoInput, "9", "-"},
        {MultiLayerSource::videoInput, "abc", "-"},
        {MultiLayerSource::mediaButton, "9", "-"},
        {MultiLayerSource::none, "", "-"},
        {MultiLayerSource::videoInput, "4", "-"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int)c.type) + " " + c.source);
        // Input 4 exists but gets an empty name, which the last case expects to show as a dash and
        // not as a blank button.
        model().videoInputs[3].name.set ("");
        layer.source.set (c.type);
        layer.sourceFile.set (c.source);
        EXPECT_EQ (button (0).label.get(), c.label);
        EXPECT_EQ (button (0).getButtonText(), c.label);
    }

    layer.source.set (MultiLayerSource::videoInput);
    layer.sourceFile.set ("3");
    // The rename comes from the switcher's side this time, so it travels through the remote
    // control, and the label has to change without the layer being touched.
    juce::OSCMessage rename ("/videoIn/3/name");
    rename.addString ("HOST");
    rig->push (rename);
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return button (0).label.get() == "HOST"; }))
        << "an input renamed on the switcher shows at once";
}

//==============================================================================
TEST_F (CompositionPanelTest, AddRemoveAndMoveSendTheirRequestsThenLockEditsForHalfASecond)
{
    // Layout -1 is the custom layout, the one in which layers can be added, removed and moved.
    editScene (2, -1);
    auto& add = panel->getAddLayerButton();
    ASSERT_TRUE (add.isVisible());
    ASSERT_TRUE (add.isEnabled());

    auto mark = rig->mark();
    // triggerClick delivers the click later through the message loop, so the test waits for the
    // lock before it reads anything.
    add.triggerClick();
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return !panel->editsEnabled.get(); }));
    // The request names scene 3, counted from one, and leaves the text argument empty.
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({"/show/addSceneLayer i:3 s:"}));
    EXPECT_FALSE (add.isEnabled());
    EXPECT_NEAR (add.getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (button (0).isEnabled()) << "the layer buttons are locked too";
    EXPECT_NEAR (button (0).getAlpha(), 0.5f, 0.01f);

    // The lock ends at exactly 500 ms: at 499 it still holds, and one more millisecond releases
    // it. The release is called by hand, so the result does not depend on when a timer fires.
    clock.advanceMs (499.0);
    panel->releaseEditLockIfDue();
    EXPECT_FALSE (panel->editsEnabled.get());
    clock.advanceMs (1.0);
    panel->releaseEditLockIfDue();
    EXPECT_TRUE (panel->editsEnabled.get());
    EXPECT_TRUE (add.isEnabled());
    EXPECT_TRUE (button (1).isEnabled());

    mark = rig->mark();
    // Button 1 is sent as layer 2. The number of buttons falls once the switcher has answered,
    // which is what the wait is for.
    button (1).getDeleteIcon().triggerClick();
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return panel->getNumLayerButtons() == 1; }));
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({"/show/deleteSceneLayer i:3 i:2"}));
    EXPECT_FALSE (panel->editsEnabled.get());
    // Removing a layer started a new lock, so another full 500 ms must pass before the limit of
    // five layers can be checked on its own.
    clock.advanceMs (500.0);
    panel->releaseEditLockIfDue();

    // Five layers: no more.
    for (int j = 1; j < 5; ++j)
        model().scenes[2].layers[(size_t)j].index.set (j);
    ASSERT_EQ (panel->getNumLayerButtons(), 5);
    // The lock is open here, so the add button is disabled because of the number of layers and
    // nothing else.
    EXPECT_TRUE (panel->editsEnabled.get());
    EXPECT_FALSE (add.isEnabled());
    EXPECT_NEAR (add.getAlpha(), 0.5f, 0.01f);
}

// Rows are 33 pixels high and start at 9, so the four buttons stand at 9, 42, 75 and 108. The rank
// where a dragged button is released decides whether a move is sent.
TEST_F (CompositionPanelTest, HandleDragsMoveALayerToTheRankItReaches)
{
    editScene (4, -1);
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_TRUE (button (n).getDragHandle().isVisible());
        EXPECT_EQ (button (n).getY(), n * 33 + 9);
    }

    // Same rank: nothing sent and the button snaps back.
    auto mark = rig->mark();
    // Six pixels down from 42 is not far enough to reach the next row at 75, so the rank stays 1.
    dragHandle (1, {3.0f, 6.0f});
    EXPECT_EQ (rig->receivedSince (mark, 0).size(), 0);
    EXPECT_EQ (button (1).getY(), 42);
    EXPECT_TRUE (panel->editsEnabled.get());

    mark = rig->mark();
    // The button starts at 75, and 80 pixels up takes it past the top row, which must still count
    // as rank 0. The message reads scene 3, from layer 3, to layer 1.
    dragHandle (2, {-20.0f, -40.0f, -60.0f, -80.0f});
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({"/show/moveSceneLayer i:3 i:3 i:1"}));
    EXPECT_FALSE (panel->editsEnabled.get());
    // Moving a layer by its handle must not select it, unlike a click on the button.
    EXPECT_EQ (edit.selectedLayer.get(), -1);
}

// The copy and the stored scene are kept equal in both directions, so a choice could easily be
// sent again as it passes from one to the other. Comparing the full list of messages catches such
// a repeat.
TEST_F (CompositionPanelTest, AChoiceInTheMenuOfALayerIsSentOnceThroughTheEditedCopy)
{
    model().mediaFiles[1].name.set ("LOGO");
    model().mediaFiles[1].filePath.set ("logo.png");
    editScene (2, 6);
    for (auto [item, source, file] : {std::tuple{3, "videoInput", "3"}, std::tuple{15, "mediaButton", "2"}})
    {
        SCOPED_TRACE (item);
        // Each round starts from a source that differs from the choice in both type and file, so
        // two messages are due. settle() then lets this preparation finish before the mark is
        // taken.
        model().scenes[2].layers[1].source.set (MultiLayerSource::mediaFile);
        model().scenes[2].layers[1].sourceFile.set ("still.png");
        settle();
        popups->answerWith = item;
        const auto mark = rig->mark();
        button (1).triggerClick();
        // The menu must have been shown and closed again. Checking just that it is closed would
        // succeed at once, before the click is delivered.
        ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                                { return !popups->menus.empty() && !panel->getLayerSourceSelector().menuShown.get(); }));
        EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({juce::String ("/show/scene/3/layer/2/source s:") + source,
                                                                 juce::String ("/show/scene/3/layer/2/source_file s:") + file}));
        EXPECT_EQ (model().scenes[2].layers[1].sourceFile.get(), file);
        // Without this the next round would find the old menu in the list and stop waiting too
        // early.
        popups->menus.clear();
    }
}

TEST_F (CompositionPanelTest, HandlesAndTheAddButtonBelongToTheCustomLayout)
{
    // The tools that change the number and order of layers belong to the custom layout, and the
    // layout menu takes their place in the others. Both depend on the scene's layout and are
    // checked through changes in the model alone.
    editScene (1, -1);
    EXPECT_TRUE (panel->getAddLayerButton().isVisible());
    EXPECT_FALSE (button (0).getDragHandle().isVisible()) << "one layer has nothing to reorder";
    EXPECT_FALSE (panel->getLayoutSelector().isVisible());

    // Giving a layer an index is what makes it part of the scene, and the panel adds its button in
    // response.
    model().scenes[2].layers[1].index.set (1);
    ASSERT_EQ (panel->getNumLayerButtons(), 2);
    EXPECT_TRUE (button (0).getDragHandle().isVisible());
    EXPECT_TRUE (button (1).getDragHandle().isVisible());

    model().scenes[2].layout.set (6);
    EXPECT_FALSE (panel->getAddLayerButton().isVisible());
    EXPECT_TRUE (panel->getLayoutSelector().isVisible());
    EXPECT_FALSE (button (0).getDragHandle().isVisible());
    EXPECT_FALSE (button (0).getDeleteIcon().isVisible());
}

// The selected layer has two uses. In the custom layout it is a lasting selection that the button
// shows; in a fixed layout it marks the layer whose source menu is open and falls back to -1 when
// the menu closes.
TEST_F (CompositionPanelTest, ClicksSelectInTheCustomLayoutAndOpenTheMenuInAFixedOne)
{
    editScene (2, -1);
    button (1).triggerClick();
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return edit.selectedLayer.get() == 1; }));
    EXPECT_TRUE (button (1).selected.get());
    EXPECT_FALSE (button (0).selected.get());
    EXPECT_TRUE (popups->menus.empty()) << "a left click only selects";

    // Menus now stay open until they are answered, so the state during an open menu can be looked
    // at.
    popups->holdAnswers = true;
    auto& b = button (0);
    // triggerClick can't carry a mouse button, so the right click is built by hand. It is
    // delivered directly, which is why the selection can be checked without a wait.
    const juce::MouseEvent right (*juce::Desktop::getInstance().getMouseSource (0), {10, 10}, juce::ModifierKeys::rightButtonModifier, 1.0f, 0.0f,
                                  0.0f, 0.0f, 0.0f, &b, &b, juce::Time::getCurrentTime(), {10, 10}, juce::Time::getCurrentTime(), 1, false);
    b.mouseDown (right);
    EXPECT_EQ (edit.selectedLayer.get(), 0);
    EXPECT_EQ (popups->openMenus(), 1u) << "a right click also opens the source menu";
    popups->answerOpenMenus (0);
    ASSERT_TRUE (waitUntilFalse (panel->getLayerSourceSelector().menuShown));
    // The press is completed after the menu has closed, so the button is not left held down for
    // the next click.
    b.mouseUp (right);

    model().scenes[2].layout.set (6);
    button (1).triggerClick();
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return popups->openMenus() == 1; }));
    EXPECT_EQ (edit.selectedLayer.get(), 1) << "the layer is marked while its menu is open";
    EXPECT_FALSE (button (1).selected.get()) << "but a fixed layout shows no selection";
    popups->answerOpenMenus (0);
    ASSERT_TRUE (waitUntilFalse (panel->getLayerSourceSelector().menuShown));
    EXPECT_EQ (edit.selectedLayer.get(), -1);
}

// The layer is selected in the copy, yet the button does not show it, because this scene has no
// stored record. The same click in a stored custom scene does light the button.
TEST_F (CompositionPanelTest, ANewScenesCustomLayoutSelectsWithoutShowingIt)
{
    edit.scene.layout.set (-1);
    edit.scene.layers[0].index.set (0);
    edit.scene.layers[1].index.set (1);
    panel->active.set (true);
    button (1).triggerClick();
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return edit.selectedLayer.get() == 1; }));
    EXPECT_FALSE (button (1).selected.get());
}

//==============================================================================
TEST_F (CompositionPanelTest, LayerButtonsTakePicturesAndVideosFromTheLibrary)
{
    editScene (2, -1);
    struct Case
    {
        juce::var description;
        bool accepted;
    };
    // A drag is accepted when its description is text with the library's prefix and a picture or
    // video ending, in capitals or not. Sound files, a GIF, a name without the prefix and a
    // description that is a number are refused.
    const std::vector<Case> cases{
        {"ZANTORMEDIA#clip.MP4", true},
        {"ZANTORMEDIA#a.png", true},
        {"ZANTORMEDIA#b.JPG", true},
        {"ZANTORMEDIA#c.jpeg", true},
        {"ZANTORMEDIA#s.wav", false},
        {"ZANTORMEDIA#m.mp3", false},
        {"ZANTORMEDIA#g.gif", false},
        {"still.png", false},
        {juce::var (3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (button (1).isInterestedInDragSource (drag (c.description)), c.accepted) << c.description.toString();

    // While a drag hovers, the button shows the file name without its prefix as a preview, and the
    // layer's own label must come back if the drag leaves.
    button (1).itemDragEnter (drag ("ZANTORMEDIA#a.png"));
    EXPECT_EQ (button (1).getButtonText(), "a.png");
    button (1).itemDragExit (drag ("ZANTORMEDIA#a.png"));
    EXPECT_EQ (button (1).getButtonText(), button (1).label.get()) << "the label returns";

    const auto mark = rig->mark();
    button (1).itemDragEnter (drag ("ZANTORMEDIA#a.png"));
    button (1).itemDropped (drag ("ZANTORMEDIA#a.png"));
    // The type goes out before the file, and the file is sent without the prefix.
    EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({"/show/scene/3/layer/2/source s:mediaFile", "/show/scene/3/layer/2/source_file s:a.png"}));
    EXPECT_EQ (button (1).label.get(), "a.png");
}

TEST_F (CompositionPanelTest, ASecondVideoDroppedIsRefusedWithTheDialogueUntilDismissed)
{
    editScene (2, -1);
    auto& scene = model().scenes[2];
    // Layer 0 holds a clip whose ending is in capitals, so the rule of one video has to ignore
    // case to notice it.
    scene.layers[0].source.set (MultiLayerSource::mediaFile);
    scene.layers[0].sourceFile.set ("opening.MP4");
    settle();

    const auto mark = rig->mark();
    button (1).itemDragEnter (drag ("ZANTORMEDIA#second.mp4"));
    button (1).itemDropped (drag ("ZANTORMEDIA#second.mp4"));
    EXPECT_EQ (rig->receivedSince (mark, 0).size(), 0) << "nothing is sent";
    // The layer keeps the source it had before the drop, so a refused drop changes neither the
    // model nor the switcher.
    EXPECT_EQ (scene.layers[1].sourceFile.get(), "2");
    ASSERT_TRUE (dialogues.isVisible());
    EXPECT_EQ (dialogues.getMessageEditor().getText(), "ONLY ONE VIDEO CLIP PER SCENE");
    EXPECT_EQ (dialogues.getPrimaryButton().getButtonText(), "DISMISS");
    EXPECT_FALSE (dialogues.getSecondaryButton().isVisible());
    EXPECT_EQ (button (1).getButtonText(), "second.mp4") << "the dropped name stays until the dialogue goes";

    // Dismissing the dialogue is what ends the preview: the text goes back to the label of the
    // unchanged layer.
    dialogues.getPrimaryButton().triggerClick();
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return !dialogues.isVisible(); }));
    EXPECT_EQ (button (1).getButtonText(), button (1).label.get());
    EXPECT_NE (button (1).getButtonText(), "second.mp4");

    // The layer that holds the clip may take another.
    button (0).itemDragEnter (drag ("ZANTORMEDIA#second.mp4"));
    // Replacing the clip on its own layer still leaves one video in the scene, so no dialogue may
    // stop it.
    button (0).itemDropped (drag ("ZANTORMEDIA#second.mp4"));
    EXPECT_EQ (scene.layers[0].sourceFile.get(), "second.mp4");
}

//==============================================================================
TEST_F (CompositionPanelTest, TheBordersFollowTheSceneAndTheSizeIsSentOnRelease)
{
    // The borders are switched off before the scene is edited, so the test also shows that the
    // panel takes its first state from the scene.
    model().scenes[2].borderEnable.set (false);
    model().scenes[2].borderSize.set (2);
    editScene (2, -1);
    auto& borders = panel->getBordersPanel();
    auto& toggle = borders.getApplyToggle();
    auto& scene = model().scenes[2];
    ASSERT_FALSE (scene.borderEnable.get());
    EXPECT_FALSE (toggle.on.get());
    EXPECT_FALSE (borders.getColourButton().isEnabled());
    EXPECT_FALSE (borders.getSizeSpinner().isEnabled());

    auto mark = rig->mark();
    toggle.on.set (true);
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({"/show/scene/3/border_enable s:true"}));
    EXPECT_TRUE (borders.getColourLabel().isEnabled());
    EXPECT_TRUE (borders.getSizeSpinner().isEnabled());

    // This change comes from the switcher and has to pass through the model to the toggle and then
    // to the controls that depend on it.
    juce::OSCMessage off ("/show/scene/3/border_enable");
    off.addString ("false");
    rig->push (off);
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return !toggle.on.get(); }))
        << "the switcher's change moves the toggle";
    EXPECT_FALSE (borders.getColourButton().isEnabled());
    // The spinner is disabled while borders are off, so they go on again before its values are
    // tested.
    toggle.on.set (true);
    settle();

    auto& spinner = borders.getSizeSpinner();
    // Typed sizes are held between 1 and 100: 0 and -3 become 1 and 250 becomes 100. 42 comes last
    // because the drag below starts from it.
    for (auto [typed, stored] : {std::pair{0, 1}, std::pair{250, 100}, std::pair{-3, 1}, std::pair{42, 42}})
    {
        spinner.setValue (typed);
        EXPECT_EQ (scene.borderSize.get(), stored) << typed;
        EXPECT_EQ (spinner.getValueLabel().getText(), juce::String (stored));
    }
    // The typed values are sent as well, and must be through before the mark, or they would be
    // counted as messages of the drag.
    settle();

    mark = rig->mark();
    auto& caption = spinner.getCaption();
    const juce::Point<float> down (5.0f, 5.0f);
    spinner.mouseDown (eventFor (caption, spinner, down, down, &caption));
    EXPECT_TRUE (scene.borderSizeDragging.get());
    // The size follows the distance from the press, one step a pixel: 42 + 15 = 57. Adding up the
    // three offsets would give 70 instead.
    for (float dx : {4.0f, 9.0f, 15.0f})
        spinner.mouseDrag (eventFor (caption, spinner, down, down + juce::Point<float> (dx, 0.0f), &caption));
    EXPECT_EQ (scene.borderSize.get(), 57);
    EXPECT_EQ (only (rig->receivedSince (mark, 0), "/show/scene/3/border_size").size(), 0) << "nothing while held";
    // The release ends the hold on sending, so the switcher gets the final size once and none of
    // the steps between.
    spinner.mouseUp (eventFor (caption, spinner, down, down + juce::Point<float> (15.0f, 0.0f), &caption));
    EXPECT_EQ (lines (only (rig->receivedSince (mark, 1), "/show/scene/3/border_size")), lines ({"/show/scene/3/border_size s:57"}));
}

TEST_F (CompositionPanelTest, ASwatchSetsTheColourAndClosesItsCallOut)
{
    model().scenes[2].borderColour.set (juce::Colour (0xFF2C2C2C));
    editScene (1, -1);
    auto& borders = panel->getBordersPanel();
    auto& picker = borders.getPicker();

    // The one picker is reused by each call-out, so a second opening has to take it out of the
    // first box before that box goes.
    borders.showColourPicker();
    auto* first = popups->openBox();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getName(), "noBgStyle");
    EXPECT_TRUE (picker.isShowing() || picker.getParentComponent() != nullptr);
    borders.showColourPicker();
    // The list keeps an entry for each box that was opened, and an entry turns null when its box
    // has been deleted, which happens later and not inside the call.
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return popups->boxes.size() == 2 && popups->boxes[0] == nullptr; }))
        << "opening again closes the old box first";

    const auto mark = rig->mark();
    picker.getSwatch (0).triggerClick();
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return popups->openBox() == nullptr; }))
        << "the call-out closes";
    // The colour is sent as eight lower-case hex digits with the alpha first.
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({"/show/scene/3/border_colour s:ff92e8e8"}));
    EXPECT_EQ (borders.getShownColour(), juce::Colour (0xFF92E8E8));
    for (int n = 0; n < picker.getNumSwatches(); ++n)
        EXPECT_EQ (picker.getSwatch (n).selected.get(), n == 0) << n;

    model().scenes[2].borderColour.set (juce::Colour (0xFF123456));
    for (int n = 0; n < picker.getNumSwatches(); ++n)
        EXPECT_FALSE (picker.getSwatch (n).selected.get()) << "a colour outside the table selects none";

    // The same colour again only closes.
    model().scenes[2].borderColour.set (juce::Colour (0xFF92E8E8));
    // Setting the colour in the model may cause traffic of its own, which must be over before the
    // quiet mark.
    settle();
    borders.showColourPicker();
    const auto quiet = rig->mark();
    picker.getSwatch (0).triggerClick();
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return popups->openBox() == nullptr; }));
    EXPECT_EQ (rig->receivedSince (quiet, 0).size(), 0);

    // Each colour channel is divided by 1.4 and cut to a whole number while alpha stays: 255 gives
    // 182 (B6) and 141 (8D) gives 100 (64).
    EXPECT_EQ (SwatchButton::highlightedColour (juce::Colour (0xFFFFFFFF)), juce::Colour (0xFFB6B6B6));
    EXPECT_EQ (SwatchButton::highlightedColour (juce::Colour (0x80FF8D00)), juce::Colour (0x80B66400));

    // Inactive, the colour button no longer follows.
    panel->active.set (false);
    // The model turns black, but the button keeps the colour it had when the panel was switched
    // off.
    model().scenes[2].borderColour.set (juce::Colour (0xFF000000));
    EXPECT_EQ (borders.getShownColour(), juce::Colour (0xFF92E8E8));
}

TEST (ColourPicker, TheSelectionFollowsTheFirstChangeOfTheColour)
{
    // The starting colour is one of the table's, swatch 18, so the empty selection at first comes
    // from the picker waiting for a change and not from an unknown colour.
    Property_Base<juce::Colour> colour{juce::Colour (0xFF2C2C2C)};
    CompositionPanel::ColourPicker picker (colour);
    const auto selected = [&]
    {
        std::vector<int> found;
        for (int n = 0; n < picker.getNumSwatches(); ++n)
            if (picker.getSwatch (n).selected.get())
                found.push_back (n);
        return found;
    };
    EXPECT_TRUE (selected().empty()) << "the colour it opens with selects nothing yet ";
    colour.set (juce::Colour (0xFF01CC63));
    EXPECT_EQ (selected(), (std::vector<int>{6}));
    colour.set (juce::Colour (0xFF2C2C2C));
    EXPECT_EQ (selected(), (std::vector<int>{18}));
    colour.set (juce::Colour (0xFF123456));
    EXPECT_TRUE (selected().empty()) << "a colour outside the table";
}

// Five columns of 28 with gaps of 19 and margins of 14 make 14 + 140 + 76 + 14 = 244. Four rows
// with gaps of 18 and margins of 20 make 20 + 112 + 54 + 20 = 206. Swatch 19 is column 4, row 3: x
// = 14 + 4 * 47 = 202 and y = 20 + 3 * 46 = 158.
TEST_F (CompositionPanelTest, ThePickersGridKeepsItsMarginsAndGaps)
{
    auto& picker = panel->getBordersPanel().getPicker();
    ASSERT_EQ (picker.getWidth(), 244);
    ASSERT_EQ (picker.getHeight(), 206);
    EXPECT_EQ (picker.getSwatch (0).getBounds(), juce::Rectangle<int> (14, 20, 28, 28));
    EXPECT_EQ (picker.getSwatch (1).getBounds(), juce::Rectangle<int> (61, 20, 28, 28));
    EXPECT_EQ (picker.getSwatch (5).getBounds(), juce::Rectangle<int> (14, 66, 28, 28));
    EXPECT_EQ (picker.getSwatch (19).getBounds(), juce::Rectangle<int> (202, 158, 28, 28));
}

// Neither component has a call-out box above it, so the search through the parents ends without a
// result and must leave the hierarchy as it was.
TEST (DismissEnclosingCallOutBox, OutsideACallOutNothingHappens)
{
    juce::Component parent, child;
    parent.addAndMakeVisible (child);
    dismissEnclosingCallOutBox (child);
    dismissEnclosingCallOutBox (parent);
    EXPECT_EQ (child.getParentComponent(), &parent);
}

//==============================================================================
TEST_F (CompositionPanelTest, DeactivatingAndActivatingAgainBindsOnce)
{
    // Activating binds the controls to the scene, so a binding left over from an earlier round
    // would send the same change again. Counting the messages after two more rounds shows this.
    editScene (2, -1);
    for (int round = 0; round < 2; ++round)
    {
        panel->active.set (false);
        panel->active.set (true);
    }
    auto& toggle = panel->getBordersPanel().getApplyToggle();
    auto mark = rig->mark();
    toggle.on.set (true);
    EXPECT_EQ (lines (only (rig->receivedSince (mark, 1), "/show/scene/3/border_enable")), lines ({"/show/scene/3/border_enable s:true"}));

    mark = rig->mark();
    button (0).itemDragEnter (drag ("ZANTORMEDIA#a.png"));
    button (0).itemDropped (drag ("ZANTORMEDIA#a.png"));
    // One drop gives a source and a file message, two in all; a button bound twice could raise
    // that number.
    EXPECT_EQ (rig->receivedSince (mark, 2).size(), 2);

    // Inactive, the panel follows nothing.
    panel->active.set (false);
    // A third layer appears in the model, but the inactive panel keeps its two buttons.
    model().scenes[2].layers[2].index.set (2);
    EXPECT_EQ (panel->getNumLayerButtons(), 2);
}
