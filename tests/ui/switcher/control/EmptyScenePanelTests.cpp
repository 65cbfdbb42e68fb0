/*
 * Checks the panel offered for an empty scene: its two buttons, what they request, and where they
 * sit. A click is followed along its whole path, from the panel to the signals of the device
 * object, on to the remote control that answers them, and finally to the messages the emulator
 * receives. The selection's signals are recorded alongside, because a click must announce the
 * selection even when its value stays the same. Each check of sent messages takes a mark in the
 * emulator's log first and looks only at what came after it.
 */
#include "ui/switcher/panels/control/EmptyScenePanel.h"

#include "ControlPanelPartsRig.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"

#include <gtest/gtest.h>

using namespace control_parts_testing;

namespace empty_scene_tests
{
// Builds the panel on the connected rig and records the selection's signals in `announced`. The
// tests change `deviceKey` and `scene` after the panel is built and expect it to act on the new
// values.
struct EmptyScenePanelTest : ControlPartsFixture
{
    Property_Base<BaseSessionInfo::UID> deviceKey;
    SceneEditCopy scene;
    std::unique_ptr<ControlPanel::EmptyScenePanel> panel;
    std::vector<sigslot::scoped_connection> watches;
    juce::StringArray announced;

    void SetUp() override
    {
        // The base creates the session and the rig, which the lines below use.
        ControlPartsFixture::SetUp();
        deviceKey.set (rig->key);
        panel = std::make_unique<ControlPanel::EmptyScenePanel> (*session, deviceKey, scene);
        panel->setSize (232, 544);
        auto& selection = model().sceneBuilderSelection;
        // Set before the watches are connected, so this change is not recorded in `announced`.
        selection.set (3);
        watches.emplace_back (selection.aboutToChange.connect ([this] (int v)
                                                               { announced.add ("about to change " + juce::String (v)); }));
        watches.emplace_back (selection.changed.connect ([this] (int v)
                                                         { announced.add ("changed " + juce::String (v)); }));
    }

    void TearDown() override
    {
        // The watches and the panel go before the base takes down the session and the rig they are
        // attached to.
        watches.clear();
        panel.reset();
        ControlPartsFixture::TearDown();
    }
};
} // namespace empty_scene_tests

using namespace empty_scene_tests;

TEST_F (EmptyScenePanelTest, TemplateAndCustomOnPadDRequestSceneThreeAndAnnounceTheSelectionAgain)
{
    struct Case
    {
        const char* what;
        juce::TextButton& (ControlPanel::EmptyScenePanel::*button)();
        juce::StringArray requests;
        juce::StringArray sent;
    };
    // The order matters: CUSTOM runs on the scene TEMPLATE has just filled, which is why its list
    // has no name. Indexes count from 0 in the program and from 1 in the messages, so scene 3
    // appears as 4 in every address and argument.
    const Case cases[] = {
        {"TEMPLATE", &ControlPanel::EmptyScenePanel::getTemplateButton, {"template 3"}, {"/show/scene/4/name s:SCENE D", "/show/addSceneLayer i:4 s:", "/show/addSceneLayer i:4 s:", "/show/scene/4/layout s:1", "/show/scene/4/layer/1/transform s:0 0 1920 1080 | 0 0 1920 1080 | 96 756 480 270", "/show/scene/4/border_enable s:true", "/show/scene/4/border_size s:3", "/show/scene/4/border_colour s:ff2c2c2c", "/show/current s:scene i:4"}},
        // The name was given by the template already, so it is not sent again.
        {"CUSTOM", &ControlPanel::EmptyScenePanel::getCustomButton, {"custom 3"}, {"/show/scene/4/layout s:0", "/show/scene/4/border_enable s:false", "/show/scene/4/border_size s:3", "/show/scene/4/border_colour s:ff2c2c2c", "/show/addSceneLayer i:4 s:", "/show/current s:scene i:4"}},
    };
    // What reaches the device object's model, which the remote control answers.
    juce::StringArray requests;
    auto& device = rig->device();
    watches.emplace_back (device.addPipScene.connect ([&] (int k)
                                                      { requests.add ("template " + juce::String (k)); }));
    watches.emplace_back (device.addScene.connect ([&] (int k)
                                                   { requests.add ("custom " + juce::String (k)); }));
    scene.index.set (3);
    for (const auto& c : cases)
    {
        announced.clear();
        requests.clear();
        const auto mark = settledMark (*rig);
        switcher_testing::click ((panel.get()->*c.button)());
        EXPECT_EQ (requests, c.requests) << c.what;
        // The selection was 3 already, yet both signals are expected, so that listeners refresh
        // for the newly filled scene.
        EXPECT_EQ (announced, (juce::StringArray{"about to change 3", "changed 3"})) << c.what;
        EXPECT_EQ (model().sceneBuilderSelection.get(), 3);
        // The remote control writes its own model, which the session's copy is linked to:
        // each value still reaches the switcher once, and the layers asked for are exactly
        // the ones the scene needs.
        const auto received = rig->receivedSince (mark, (size_t)c.sent.size() + 1);
        // One message more than expected was asked for above, so a surplus one would show up in
        // the text and fail the comparison.
        EXPECT_EQ (received.joinIntoString ("\n"), c.sent.joinIntoString ("\n")) << c.what;
    }
}

TEST_F (EmptyScenePanelTest, WithoutASwitcherOrAStoredSceneNothingIsRequested)
{
    scene.index.set (-1);
    auto mark = settledMark (*rig);
    switcher_testing::click (panel->getCustomButton());
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray{}) << "a scene outside the show";

    scene.index.set (3);
    // The scene is valid again, so it is the empty key alone that must stop both buttons.
    deviceKey.set (emptySessionKey);
    announced.clear();
    mark = rig->mark();
    switcher_testing::click (panel->getTemplateButton());
    switcher_testing::click (panel->getCustomButton());
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray{});
    // Without a switcher the selection must not be announced either.
    EXPECT_TRUE (announced.isEmpty());
}

TEST_F (EmptyScenePanelTest, TheButtonsKeepTheirPlacesClippedToTheHeight)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> templateArea, customArea;
    };
    // The width is the panel's less 9 on each side: 232 - 18 = 214, and 0 for a panel 10 wide. The
    // height is cut at the bottom edge: at 150 CUSTOM keeps 150 - 122 = 28, and at 80 TEMPLATE
    // keeps 80 - 54 = 26 while CUSTOM, which starts below the edge, gets 0 but keeps its position.
    const Case cases[] = {
        {232, 544, {9, 54, 214, 62}, {9, 122, 214, 62}},
        {232, 150, {9, 54, 214, 62}, {9, 122, 214, 28}},
        {10, 80, {9, 54, 0, 26}, {9, 122, 0, 0}},
    };
    for (const auto& c : cases)
    {
        panel->setSize (c.width, c.height);
        EXPECT_EQ (panel->getTemplateButton().getBounds(), c.templateArea) << c.width << "x" << c.height;
        EXPECT_EQ (panel->getCustomButton().getBounds(), c.customArea) << c.width << "x" << c.height;
    }
    EXPECT_EQ (panel->getTemplateButton().getButtonText(), "TEMPLATE");
    EXPECT_EQ (panel->getCustomButton().getButtonText(), "CUSTOM");
}
