// The scene composition panel inside the scene builder window, against the switcher emulator:
// the scene view shows it, a new scene's layer choice comes back from the switcher into the
// edited copy, and losing the switcher closes an open menu without writing anything.

#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/panels/composition/CompositionLayerButton.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"
#include "ui/switcher/panels/scene/VideoSourceSelector.h"

#include "CompositionRig.h"
#include "ZantorWindowRig.h"

using composition_testing::lines;
using composition_testing::only;
using switcher_testing::ZantorSessionRig;
using switcher_testing::ZantorWindowFixture;

namespace
{
// Each test starts with a scene builder window already following a connected switcher. The
// accessors return references into the window or the rig, so they may be used only between SetUp
// and TearDown.
struct CompositionInSceneBuilderTest : ZantorWindowFixture
{
    juce::PropertySet settingsStore;
    Property_Base<bool> pageShowWindowOpen{false};
    std::unique_ptr<ZantorSceneBuilderWindow> window;

    void SetUp() override
    {
        // The base set-up runs first because the session, chooser and rig used below come from it.
        ZantorWindowFixture::SetUp();
        window = std::make_unique<ZantorSceneBuilderWindow> (*session, chooser, settingsStore, pageShowWindowOpen);
        ASSERT_TRUE (rig->connect());
        window->selectedDeviceUID.set (rig->key);
        // Selecting a key is only the request. The tests work on the scene builder of the active
        // device, so none may start before the window reports that key as active.
        ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    }

    void TearDown() override
    {
        // The window was given references to the session and the settings store, so it goes before
        // the base class tears its own parts down.
        window.reset();
        ZantorWindowFixture::TearDown();
    }

    ZantorSceneBuilderComponent& builder() { return window->getSceneBuilder(); }
    CompositionPanel& composition() { return builder().getControlPanel().getCompositionPanel(); }
    ZantorInfo& model() { return rig->model(); }
};
} // namespace

TEST_F (CompositionInSceneBuilderTest, TheSceneViewShowsTheCompositionOfTheSelectedScene)
{
    auto& scene = model().scenes[2];
    scene.layout.set (-1);
    scene.layers[0].index.set (0);
    // Two layers get an index, 0 and 1, which is why two buttons are expected below.
    scene.layers[1].index.set (1);
    model().sceneBuilderSelection.set (2);
    ASSERT_EQ (builder().uiVideoMode.get(), sceneView);

    auto& panel = composition();
    EXPECT_TRUE (panel.active.get());
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.deviceKey.get(), rig->key);
    EXPECT_EQ (panel.getNumLayerButtons(), 2);
    EXPECT_EQ (panel.getHeight(), panel.preferredHeight.get());
    EXPECT_GT (panel.getHeight(), 0);

    // The same property that showed the panel now hides it. The checks follow without a wait, so
    // the panel must react within the set call.
    model().sceneBuilderSelection.set (-64);
    EXPECT_FALSE (panel.active.get()) << "other views hide it";
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (CompositionInSceneBuilderTest, ANewScenesLayerChoiceReturnsFromTheSwitcherIntoTheCopy)
{
    const auto setUp = rig->mark();
    model().videoInputs[2].name.set ("THIRD");
    model().device.pipLayoutType.set (2);
    // The layout type goes out too: let it arrive before the mark below, so it is not taken
    // for the layer choice's message.
    ASSERT_EQ (rig->receivedSince (setUp, 1, "/device/pipLayout/type").size(), 1);
    model().unsavedScene.set (true);
    // Selection -1 is the new scene. The edit copy must carry the same index before the click, or
    // the choice would go to another scene.
    model().sceneBuilderSelection.forceSet (-1);
    ASSERT_EQ (builder().uiVideoMode.get(), sceneView);
    ASSERT_EQ (builder().editScene.index.get(), -1);
    auto& panel = composition();
    ASSERT_TRUE (panel.active.get());
    ASSERT_GE (panel.getNumLayerButtons(), 1);

    // Set before the click, so the menu is answered with item 3 as soon as it opens. Item ids
    // count from 1 and videoInputs from 0, so item 3 is videoInputs[2], named THIRD above.
    popups->answerWith = 3;
    const auto mark = rig->mark();
    panel.getLayerButton (0).triggerClick();
    // A recorded menu alone shows only that it opened; the cleared flag shows that the selector
    // has also finished with the answer.
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return !popups->menus.empty() && !panel.getLayerSourceSelector().menuShown.get(); }));
    // Button 0 is element 1 in the address. The filtered messages are compared as one text, so a
    // second layout message among them would fail too.
    EXPECT_EQ (lines (only (rig->receivedSince (mark, 1), "/device/pipLayout")), lines ({"/device/pipLayout/1/element s:videoInput s:3"}));
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return builder().editScene.scene.layers[0].sourceFile.get() == "3"; }))
        << "the element's source comes back as the layer's source";
    // Only the source file is waited for, so the source kind and the label must be in place by the
    // time it arrives.
    EXPECT_EQ (builder().editScene.scene.layers[0].source.get(), MultiLayerSource::videoInput);
    EXPECT_EQ (panel.getLayerButton (0).label.get(), "THIRD");
}

TEST_F (CompositionInSceneBuilderTest, LosingTheSwitcherWithAMenuOpenClosesItAndWritesNothing)
{
    auto& scene = model().scenes[2];
    scene.layout.set (0);
    scene.layers[0].index.set (0);
    scene.layers[0].source.set (MultiLayerSource::videoInput);
    // This is the value that must still be there at the end, after the menu closes unanswered.
    scene.layers[0].sourceFile.set ("1");
    model().sceneBuilderSelection.set (2);
    auto& panel = composition();
    ASSERT_EQ (panel.getNumLayerButtons(), 1);

    // The menu stays open until something dismisses it, so the loss below happens while a choice
    // is pending.
    popups->holdAnswers = true;
    panel.getLayerButton (0).triggerClick();
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return popups->openMenus() == 1; }));
    ASSERT_TRUE (panel.getLayerSourceSelector().menuShown.get());

    bool lost = false;
    // Connected before the link drops so the change cannot be missed, and latched so a later key
    // cannot undo it. The scoped connection ends with the test, as the lambda refers to a local.
    sigslot::scoped_connection watch = window->activeDeviceUID.changed.connect ([&] (BaseSessionInfo::UID k)
                                                                                { lost = lost || k == emptySessionKey; });
    // Taken with the menu already open, so anything sent while it closes counts as a write.
    const auto mark = rig->mark();
    // The switcher leaves the network: discovery no longer lists it and its link drops.
    session->getZantorDevices().applyLiveAddresses ({});
    rig->server.dropClients();
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return lost; },
                                            5000));
    EXPECT_GE (popups->dismissals, 1);
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return !panel.getLayerSourceSelector().menuShown.get(); }));
    // A stray answer could show in three places: the stored scene, a scene message or a layout
    // message. All three are checked.
    EXPECT_EQ (scene.layers[0].sourceFile.get(), "1");
    EXPECT_EQ (only (rig->addressesSince (mark), "/show/scene").size(), 0);
    EXPECT_EQ (only (rig->addressesSince (mark), "/device/pipLayout").size(), 0);
}
