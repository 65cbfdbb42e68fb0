/*
 * Exercises the scene builder window against an emulated switcher, mainly by setting values on the
 * switcher's model and reading what the window shows. follow() must come first in the tests that
 * need a connected switcher; the placement, dimmer and rendering tests run without it. Much rests
 * on uiButtonMode and sceneBuilderSelection, which together with the page flags on the pads yield
 * uiVideoMode, the selected pad and inspectMode. In the other direction, clicks and renames are
 * followed back to the signals they raise or to the commands the switcher receives.
 */
#include "ZantorSceneBuilderRig.h"

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorLayouts.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/FillComponent.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/panels/RecStreamViewPanel.h"
#include "ui/switcher/settings/ZantorShowButton.h"

namespace
{
// Adds a shorter storeScene that gives a scene a name and one used layer. Declaring it here hides
// the three-argument storeScene of the base fixture, so a call with a layout and a layer count
// does not compile in these tests unless it names the base.
struct ZantorSceneBuilderTest : switcher_testing::ZantorSceneBuilderFixture
{
    /** Gives scene `index` one layer, so it counts as a stored scene. */
    void storeScene (int index, const juce::String& name)
    {
        auto& scene = model().scenes[(size_t)index];
        scene.name.set (name);
        scene.layers[0].index.set (0);
    }
};
} // namespace

TEST_F (ZantorSceneBuilderTest, ChildrenSitAtTheirPlacesAtTheDefaultSize)
{
    auto& b = builder();
    ASSERT_EQ (b.getBounds().getWidth(), 1323);
    ASSERT_EQ (b.getBounds().getHeight(), 720);
    struct Case
    {
        const char* label;
        juce::Component* child;
        juce::Rectangle<int> bounds;
    };
    // The columns add up across the 1323 pixels: the library ends at 17 + 229 = 246, the preview
    // runs from 276 to 1044 and the right column from 1074 to 1306. That leaves gaps of 30 on both
    // sides of the preview and a margin of 17 at each edge.
    const std::vector<Case> cases{
        {"media library", &b.getMediaLibrary(), {17, 0, 229, 720}},
        {"record and stream view", &b.getRecStreamView(), {1074, 22, 232, 66}},
        {"control panel", &b.getControlPanel(), {1074, 99, 232, 544}},
        {"transitions", &b.getTransitions(), {1074, 647, 232, 46}},
        {"preview", &b.getPreview(), {276, 99, 768, 432}},
        {"pads", &b.getPads(), {276, 548, 636, 143}},
        {"separator", &b.getSeparator(), {926, 548, 2, 143}},
        {"page button", &b.getPadButton (108), {942, 548, 102, 44}},
        {"AUTO", &b.getPadButton (106), {942, 597, 102, 44}},
        {"CUT", &b.getPadButton (105), {942, 646, 102, 44}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.child->getBounds(), c.bounds) << c.label;
    EXPECT_EQ (b.getShowButton().getPosition(), juce::Point<int> (276, 27));

    b.setSize (600, 300);
    for (const auto& c : cases)
        EXPECT_GE (c.child->getWidth(), 0) << c.label;
    EXPECT_LE (b.getPads().getHeight(), 143);
    EXPECT_LE (b.getPadButton (105).getHeight(), 44);
}

TEST_F (ZantorSceneBuilderTest, TheLabelFollowsSwitchingAndInspecting)
{
    follow();
    EXPECT_EQ (builder().getPreviewLabel(), "PGM");
    model().switchingMode.set (ZantorInfo::switchPreview);
    EXPECT_EQ (builder().getPreviewLabel(), "PVW");
    // Leaving switchPreview first means PVW can no longer come from the switching mode, only from
    // inspecting, which button mode 12 turns on.
    model().switchingMode.set (ZantorInfo::switchInstant);
    model().uiButtonMode.set ((eButtonMode)12);
    EXPECT_TRUE (builder().inspectMode.get());
    EXPECT_EQ (builder().getPreviewLabel(), "PVW") << "always while inspecting";
    model().uiButtonMode.set ((eButtonMode)0);
    EXPECT_FALSE (builder().inspectMode.get());
}

TEST_F (ZantorSceneBuilderTest, ASetupModeShowsTheDialogueAndCancelPressesAndReleasesTheButton)
{
    follow();
    model().uiButtonMode.set ((eButtonMode)6);
    EXPECT_EQ (builder().uiVideoMode.get(), sceneSetup);
    auto& dialogues = builder().getDialogues();
    ASSERT_TRUE (dialogues.isVisible());
    EXPECT_EQ (dialogues.getMessageEditor().getText(), "SCENE SETUP IS ACTIVE ON YOUR\n ZANTOR DEVICE.");
    EXPECT_EQ (dialogues.getPrimaryButton().getButtonText(), "CANCEL SETUP");
    EXPECT_FALSE (dialogues.getSecondaryButton().isVisible());
    EXPECT_EQ (builder().getPads().sceneColours[0].get(), juce::Colour (0xFF575757)) << "the pads are greyed";

    // The mark is taken before the click, so the comparison sees just what the click sent: value 1
    // for the press and 0 for the release, in that order and for the same button 103.
    const auto mark = rig->mark();
    dialogues.getPrimaryButton().triggerClick();
    EXPECT_EQ (rig->receivedSince (mark, 2, "/device/button"), (juce::StringArray{"/device/button i:103 i:1", "/device/button i:103 i:0"}));
    EXPECT_FALSE (dialogues.isVisible());
}

TEST_F (ZantorSceneBuilderTest, LosingTheSwitcherWithTheDialogueOpenHidesItAndResets)
{
    follow();
    model().uiButtonMode.set ((eButtonMode)8);
    ASSERT_TRUE (builder().getDialogues().isVisible());
    window->closeButtonPressed();
    EXPECT_FALSE (builder().getDialogues().isVisible());
    EXPECT_EQ (builder().uiVideoMode.get(), noView);
    EXPECT_TRUE (builder().getDisconnectedOverlay().isVisible());

    // Nothing sets the button mode again after reconnecting, so the setup view has to come from
    // the state the window reads when it starts to follow the switcher.
    window->selectedDeviceUID.set (rig->key);
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    EXPECT_FALSE (builder().getDisconnectedOverlay().isVisible());
    EXPECT_EQ (builder().uiVideoMode.get(), sceneSetup) << "the switcher's state is replayed";
    EXPECT_TRUE (builder().getDialogues().isVisible());
}

TEST_F (ZantorSceneBuilderTest, TheDimmerFollowsBothShowWindows)
{
    auto& dimmer = builder().getDimmer();
    EXPECT_FALSE (dimmer.isVisible());
    builder().getShowButton().windowShown.set (true);
    EXPECT_TRUE (dimmer.isVisible());
    builder().getShowButton().windowShown.set (false);
    EXPECT_FALSE (dimmer.isVisible());
    pageShowWindowOpen.set (true);
    EXPECT_TRUE (dimmer.isVisible());
    pageShowWindowOpen.set (false);
    EXPECT_FALSE (dimmer.isVisible());
}

TEST_F (ZantorSceneBuilderTest, SelectionCodesChooseTheItemAndItsPad)
{
    follow();
    storeScene (2, "INTERVIEW");
    model().mediaFiles[3].name.set ("JINGLE");
    // A row pairs a selection code with the page it is read on. Pads count from 1 and -1 means
    // none, so scene 2 is pad 3. Media codes are the index minus 1065, as in 3 - 1065 = -1062 on
    // pad 4, and overlay codes are the index minus 2065, as in 6 - 2065 = -2059 on pad 7. Input
    // codes are a range of their own, with -64 on pad 9.
    struct Case
    {
        const char* label;
        bool mediaPage;
        bool overlayPage;
        int selection;
        int pad;
        UIVideoModeType view;
    };
    const std::vector<Case> cases{
        {"stored scene", false, false, 2, 3, sceneView},
        {"empty scene", false, false, 5, 6, emptyScene},
        {"video input 1", false, false, -64, 9, inputView},
        {"media file 3", true, false, -1062, 4, mediaView},
        {"media code off the media page", false, false, -1062, -1, noView},
        {"overlay 6", false, true, -2059, 7, overlayView},
        {"scene code on the overlay page", false, true, 2, -1, overlayView},
        {"nothing", false, false, -1, -1, noView},
        {"outside the table", false, false, 12345, -1, noView},
        {"just past the inputs", false, false, -59, -1, noView},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        builder().getPads().mediaButtonMode.set (c.mediaPage);
        builder().getPads().overlayButtonMode.set (c.overlayPage);
        // The page flags go in before the code because they decide which codes mean anything:
        // -1062 comes twice in a row, once as media file 3 and once, off the media page, as
        // nothing. The value does not change between those two rows, hence forceSet.
        model().sceneBuilderSelection.forceSet (c.selection);
        EXPECT_EQ (builder().getPads().selectedPadId.get(), c.pad);
        EXPECT_EQ (builder().uiVideoMode.get(), c.view);
    }

    builder().getPads().mediaButtonMode.set (false);
    builder().getPads().overlayButtonMode.set (false);
    model().sceneBuilderSelection.set (2);
    EXPECT_EQ (builder().editScene.scene.name.get(), "INTERVIEW") << "the stored scene is linked into the copy";
    builder().editScene.scene.name.set ("PANEL");
    EXPECT_EQ (model().scenes[2].name.get(), "PANEL") << "and edits go back to the switcher's record";
}

TEST_F (ZantorSceneBuilderTest, TheViewModeTakesTheFirstRuleThatHolds)
{
    follow();
    storeScene (1, "WIDE");
    struct Case
    {
        const char* label;
        int buttonMode;
        int selection;
        const char* menu;
        bool unsaved;
        UIVideoModeType view;
    };
    // The rows are built to clash. Scene 1 with the fade menu and an unsaved scene still gives
    // sceneSetup under button mode 9; the empty scene 4 beats the fade menu; the fade menu in turn
    // beats the stored scene 1; and the keying menu beats a plain input. The last row shows that
    // an unknown mode falls through to noView.
    const std::vector<Case> cases{
        {"scene setup over everything", 9, 1, "menuFadeToBlackMode", true, sceneSetup},
        {"an empty scene over the fade menu", 0, 4, "menuFadeToBlackMode", false, emptyScene},
        {"fade to black over a stored scene", 0, 1, "menuFadeToBlackMode", false, fadeToBlack},
        {"a stored scene", 0, 1, "", false, sceneView},
        {"nothing selected with an unsaved scene", 0, -1, "", true, sceneView},
        {"the saved-scene menu", 3, -1, "menuSavedScene", false, sceneView},
        {"keying menu over an input", 0, -62, "menuKeyingPopOver", false, keyingSetup},
        {"an input", 0, -62, "", false, inputView},
        {"nothing", 0, -1, "", false, noView},
        {"an unknown button mode", 99, -1, "", false, noView},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        model().menuSelected.set (c.menu);
        model().unsavedScene.set (c.unsaved);
        model().uiButtonMode.set ((eButtonMode)c.buttonMode);
        // The selection comes last, when the menu, the unsaved flag and the button mode are in
        // place. Some neighbouring rows repeat a code, such as 1 or -1, so it is forced in even
        // where it equals the old one.
        model().sceneBuilderSelection.forceSet (c.selection);
        EXPECT_EQ (builder().uiVideoMode.get(), c.view);
        EXPECT_FALSE (builder().inspectMode.get());
    }
}

TEST_F (ZantorSceneBuilderTest, InspectingPutsTheSelectionAsideAndTheDeviceChoosesIt)
{
    follow();
    storeScene (2, "B");
    // The user's choice is made before inspecting starts. It is the value that has to come back at
    // the end, while in between the model's selection reads -1 and then follows pvwScene.
    model().sceneBuilderSelection.set (2);
    model().uiButtonMode.set ((eButtonMode)14);
    EXPECT_TRUE (builder().inspectMode.get());
    EXPECT_EQ (model().sceneBuilderSelection.get(), -1);

    model().pvwScene.set (4);
    EXPECT_EQ (model().sceneBuilderSelection.get(), 4) << "the device's preview scene drives the selection";
    builder().onPadClicked (1);
    EXPECT_EQ (model().sceneBuilderSelection.get(), 4) << "pad clicks are ignored while inspecting";
    builder().onInputPadSelected (2);
    EXPECT_EQ (model().sceneBuilderSelection.get(), 4);

    model().uiButtonMode.set ((eButtonMode)0);
    EXPECT_EQ (model().sceneBuilderSelection.get(), 2) << "leaving brings back the user's selection";
    EXPECT_EQ (builder().getPads().selectedPadId.get(), 3);
}

TEST_F (ZantorSceneBuilderTest, MoveModeAsksTheSwitcherToMoveAndColoursThePads)
{
    follow();
    // Each request is a pair of zero-based indices, the source first and then the target.
    std::vector<std::pair<int, int>> mediaMoves, sceneMoves;
    counters.emplace_back (model().moveMediaFile.connect ([&] (std::pair<int, int> m)
                                                          { mediaMoves.push_back (m); }));
    counters.emplace_back (model().moveScene.connect ([&] (std::pair<int, int> m)
                                                      { sceneMoves.push_back (m); }));

    auto& pads = builder().getPads();
    pads.mediaButtonMode.set (true);
    model().uiButtonMode.set ((eButtonMode)4);
    model().sceneBuilderSelection.set (-1063); // media file 2
    pads.moveMode.set (true);
    EXPECT_EQ (pads.sceneColours[2].get(), juce::Colour (0xFF1FEF81)) << "the moved item's pad";
    EXPECT_EQ (pads.sceneColours[4].get(), juce::Colour (0xFFFFDF37));

    // scenePadClicked takes a zero-based index, unlike selectedPadId: 5 here is the target of the
    // move, and the 6 further down becomes selection 6, not 5.
    pads.scenePadClicked (5);
    EXPECT_EQ (mediaMoves, (std::vector<std::pair<int, int>>{{2, 5}}));
    EXPECT_EQ (model().sceneBuilderSelection.get(), -1063) << "the selection stays";
    EXPECT_FALSE (pads.moveMode.get());
    EXPECT_EQ (pads.sceneColours[2].get(), juce::Colour (0x00000000));

    pads.mediaButtonMode.set (false);
    model().uiButtonMode.set ((eButtonMode)0);
    storeScene (1, "A");
    model().sceneBuilderSelection.set (1);
    // Source and target are both 1 here. The click must end move mode without a request, or the
    // switcher would be asked to move a scene onto itself.
    pads.moveMode.set (true);
    pads.scenePadClicked (1);
    EXPECT_TRUE (sceneMoves.empty()) << "its own pad moves nothing";
    EXPECT_FALSE (pads.moveMode.get());
    pads.scenePadClicked (6);
    EXPECT_EQ (model().sceneBuilderSelection.get(), 6) << "outside move mode a click selects";
}

TEST_F (ZantorSceneBuilderTest, RenamesGoToTheSwitcherByPage)
{
    follow();
    std::vector<std::pair<int, juce::String>> media, overlays;
    counters.emplace_back (rig->device().renameMediaFileRequested.connect ([&] (std::pair<int, juce::String> r)
                                                                           { media.push_back (r); }));
    counters.emplace_back (rig->device().renameOverlayFileRequested.connect ([&] (std::pair<int, juce::String> r)
                                                                             { overlays.push_back (r); }));
    const auto mark = rig->mark();
    // Where a rename goes depends on the button mode, the only thing switched between the calls: 4
    // raises the media request, 5 the overlay request and 0 neither, so both counts stay at one
    // after the third.
    model().uiButtonMode.set ((eButtonMode)4);
    builder().getPads().padRenamed (2, "INTRO");
    model().uiButtonMode.set ((eButtonMode)5);
    builder().getPads().padRenamed (3, "BUG");
    model().uiButtonMode.set ((eButtonMode)0);
    builder().getPads().padRenamed (1, "DROPPED");
    EXPECT_EQ (media.size(), 1u);
    EXPECT_EQ (overlays.size(), 1u);
    EXPECT_TRUE (rig->receivedSince (mark, 0, "/show/rename").isEmpty()) << "no rename command is sent";
}

TEST_F (ZantorSceneBuilderTest, TheGearButtonFollowsThePadUnderTheMouse)
{
    follow();
    auto& pads = builder().getPads();
    auto& gear = builder().getPadSettingsButton();
    // Hovered pads count from 1 and files from 0, so pad 3 looks at mediaFiles[2] and pad 2 at
    // overlayFiles[1]. The capital in .Wav checks that the extension is matched without case.
    model().mediaFiles[2].filePath.set ("clip.Wav");
    model().mediaFiles[3].filePath.set ("clip.mp4");
    model().overlayFiles[1].filePath.set ("logo.png");
    struct Case
    {
        const char* label;
        bool mediaPage;
        bool overlayPage;
        int hovered;
        bool shown;
    };
    for (const auto& c : {Case{"a .wav media pad", true, false, 3, true}, Case{"another media pad", true, false, 4, false},
                          Case{"a full overlay pad", false, true, 2, true}, Case{"an empty overlay pad", false, true, 3, false},
                          Case{"a scene pad", false, false, 2, false}, Case{"fade to black", false, false, 14, true}})
    {
        SCOPED_TRACE (c.label);
        // Dropping the hover to -1 first makes the later set a real change, made once the page
        // flags are those of the row.
        pads.hoveredPadId.set (-1);
        pads.mediaButtonMode.set (c.mediaPage);
        pads.overlayButtonMode.set (c.overlayPage);
        pads.hoveredPadId.set (c.hovered);
        EXPECT_EQ (gear.isVisible(), c.shown);
    }
    EXPECT_EQ (gear.getBounds().getCentre(), pads.getPosition() + juce::Point<int> (543, 74));
    builder().onPadSettingsButtonClicked();
    EXPECT_EQ (builder().uiVideoMode.get(), fadeToBlack);

    pads.overlayButtonMode.set (false);
    pads.mediaButtonMode.set (true);
    model().uiButtonMode.set ((eButtonMode)4);
    pads.hoveredPadId.set (3);
    builder().onPadSettingsButtonClicked();
    EXPECT_EQ (model().sceneBuilderSelection.get(), 2 - 1065) << "the gear selects the item under it";
}

TEST_F (ZantorSceneBuilderTest, AnEmptySceneIsFilledFromTheSwitchersLayouts)
{
    follow();
    const auto& groups = session->findZantorLayouts (rig->key).layoutGroups;
    ASSERT_FALSE (groups.empty()) << "the emulator answered with its layouts";
    ASSERT_FALSE (groups[0].layouts.empty());
    const auto& layout = groups[0].layouts[0];
    model().device.pipLayoutType.set (0);

    model().sceneBuilderSelection.set (3);
    EXPECT_EQ (builder().uiVideoMode.get(), emptyScene);
    EXPECT_EQ (builder().editScene.index.get(), 3);
    const auto rectangles = std::min<size_t> (layout.rectangles.size(), 10);
    // Layers past the layout's last rectangle must read -1. With two rectangles, layers 0 and 1
    // hold 0 and 1, and layers 2 to 9 hold -1.
    for (size_t j = 0; j < 10; ++j)
        EXPECT_EQ (builder().editScene.scene.layers[j].index.get(), j < rectangles ? (int)j : -1) << j;
    if (rectangles > 0)
    {
        const auto& r = layout.rectangles[0];
        const auto t = builder().editScene.scene.layers[0].transform.get();
        EXPECT_EQ (t.outputRect.getX(), r.left);
        // The cast cuts off the fraction: a crop 1001 wide at scale 0.5 gives 500.
        EXPECT_EQ (t.outputRect.getWidth(), (int)((float)(r.cropR - r.cropL) * r.scale));
    }
}

TEST_F (ZantorSceneBuilderTest, HostileValuesSelectNothingAndWriteNothingBack)
{
    follow();
    // Taken after follow(), so the traffic of connecting is not counted among the messages that
    // must not be there.
    const auto mark = rig->mark();
    model().uiButtonMode.set ((eButtonMode)99);
    model().sceneBuilderSelection.set (12345);
    model().pgmOverlay.set (99);
    model().menuSelected.set (juce::String::repeatedString ("m", 10000));
    EXPECT_EQ (builder().getPads().selectedPadId.get(), -1);
    EXPECT_EQ (builder().uiVideoMode.get(), noView);
    EXPECT_FALSE (builder().inspectMode.get());
    EXPECT_EQ (rig->receivedSince (mark, 0).size(), 0) << "nothing goes to the switcher";
}

TEST_F (ZantorSceneBuilderTest, ACoreContextRendersThePreviewAndClosingReleasesItsObjects)
{
    juce::Component anchor;
    anchor.setBounds (200, 100, 400, 300);
    auto& preview = builder().getPreview().getPreview();
    window->showAndBringToFront (anchor);
    // The render thread makes the preview's objects once the 3.2 core context exists; the
    // vertex array is the last it makes, and the textures the last it lets go of.
    const bool made = testing_support::runMessageLoopUntil ([&]
                                                            { return preview.vertexArray != RTSPComponent::noObject; },
                                                            10000);
    // This check is fatal because without a context textures[2] would stay empty, and the wait for
    // its release would pass with nothing tested.
    ASSERT_TRUE (made) << "no OpenGL 3.2 core context came up on this display";
    EXPECT_NE (preview.program, RTSPComponent::noObject);

    // Closing leaves the window object alive until TearDown, so the reference to the preview can
    // still be read while its objects are let go.
    window->closeButtonPressed();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return preview.textures[2] == RTSPComponent::noObject; },
                                                       5000));
    EXPECT_EQ (preview.vertexShader, RTSPComponent::noObject);
    EXPECT_EQ (preview.fragmentShader, RTSPComponent::noObject);
    EXPECT_EQ (preview.program, RTSPComponent::noObject);
    EXPECT_EQ (preview.vertexArray, RTSPComponent::noObject);
    for (const auto texture : preview.textures)
        EXPECT_EQ (texture, RTSPComponent::noObject);
}
