// The control panel inside the scene builder window, against the switcher emulator through the
// real remote control: the window's selection opens the matching sections, a file dropped on
// the overlay or media editor is assigned by the window (and a drop with no button selected is
// not), and a delete question outlived by its switcher sends nothing.

#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorMediaDrag.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/panels/ControlPanel.h"
#include "ui/switcher/panels/SceneAudioPanel.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"
#include "ui/switcher/panels/control/ControlPanelMessages.h"
#include "ui/switcher/panels/control/InputSourcePanel.h"
#include "ui/switcher/panels/media/MediaPanel.h"
#include "ui/switcher/panels/scene/OverlayPanel.h"

#include "../ZantorSceneBuilderRig.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>

namespace control_panel_window_tests
{
using switcher_testing::ZantorSceneBuilderFixture;
using switcher_testing::ZantorSessionRig;

juce::DragAndDropTarget::SourceDetails dragOf (const juce::String& fullName)
{
    // The drag details refer to the source component without owning it. Being static, it is still
    // there when the caller uses the returned details.
    static juce::Component source;
    return {makeZantorMediaDragText (fullName), &source, {10, 10}};
}

struct ControlPanelInSceneBuilder : ZantorSceneBuilderFixture
{
    ControlPanel& control() { return builder().getControlPanel(); }

    /** The switcher reports which buttons its top row stands for. */
    void showButtonMode (int mode)
    {
        // The report travels through the emulator, so the model changes some time after the push
        // and the helper waits for it. A failed ASSERT leaves only this helper; the test itself
        // goes on to its next line.
        rig->push (juce::OSCMessage ("/uiButtonMode", mode));
        ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                                { return (int)model().uiButtonMode.get() == mode; }));
    }

    /** Drops the file on a drop target as the framework does after a drag. */
    static void drop (juce::DragAndDropTarget& target, const juce::String& fullName)
    {
        // One details object serves the three calls, as in a real drag. A target that refuses the
        // file fails at the first check, and nothing is dropped on it.
        const auto details = dragOf (fullName);
        ASSERT_TRUE (target.isInterestedInDragSource (details));
        target.itemDragEnter (details);
        target.itemDropped (details);
    }
};

TEST_F (ControlPanelInSceneBuilder, TheSelectionOpensTheItemsSections)
{
    follow();
    // Scene codes are plain indexes from zero, so index 2 is the scene with the caption SCENE C.
    storeScene (2, 0, 1);
    model().scenes[2].name.set ("Intro");
    model().videoInputs[1].name.set ("Cam two");

    // Only the selection is written. The window has to derive the view mode from it, which is
    // asserted before the panel's sections are looked at.
    model().sceneBuilderSelection.set (2);
    ASSERT_EQ (builder().uiVideoMode.get(), sceneView);
    EXPECT_EQ (control().toggleGroup.get(), multisourceGroup);
    EXPECT_TRUE (control().getCompositionPanel().isVisible());
    EXPECT_EQ (control().nameCaption.get(), "SCENE C");
    EXPECT_EQ (control().getNameEditor().name.get(), "Intro");
    EXPECT_TRUE (control().getDeleteButton().isVisible());
    EXPECT_FALSE (control().getSceneAudio().active.get()) << "scene audio follows its own section only";

    // -64 + 65 = 1, the input named above, shown as CAM-2. The step from a scene straight to a
    // camera also shows that the multisource section is let go.
    model().sceneBuilderSelection.set (-64);
    ASSERT_EQ (builder().uiVideoMode.get(), inputView);
    EXPECT_EQ (control().toggleGroup.get(), inputSourceGroup);
    EXPECT_TRUE (control().getInputSourcePanel().isVisible());
    EXPECT_TRUE (control().getSectionToggle (ControlPanel::keySection).isVisible());
    EXPECT_EQ (control().nameCaption.get(), "CAM-2");
    EXPECT_EQ (control().getNameEditor().name.get(), "Cam two");
    EXPECT_FALSE (control().getCompositionPanel().active.get());
}

TEST_F (ControlPanelInSceneBuilder, AFileDroppedOnAnEditorIsAssignedToTheSelectedButtonOnly)
{
    follow();
    // The button mode alone brings up the overlay view, with no overlay selected yet. That is the
    // state the first drop needs.
    showButtonMode (5);
    ASSERT_EQ (builder().uiVideoMode.get(), overlayView);
    auto& overlayEditor = control().getOverlayPanel();
    ASSERT_TRUE (overlayEditor.isVisible());

    // The mark is taken just before the drop, so that earlier traffic, such as the button mode
    // report, is not counted.
    auto mark = rig->mark();
    drop (overlayEditor.getDropTarget(), "logo.png");
    EXPECT_TRUE (rig->quietSince (mark).isEmpty()) << "no overlay button selected: nothing is assigned";

    // -2063 + 2065 = 2, the index checked on the next line. The address sent further down counts
    // from one and so ends in 3.
    model().sceneBuilderSelection.set (-2063); // overlay C
    ASSERT_EQ (builder().editOverlay.index.get(), 2);
    ASSERT_TRUE (overlayEditor.getDropTarget().isVisible());
    mark = rig->mark();
    // The upper-case extension has to be accepted too. The file name goes out unchanged, and the
    // item's name is the file name without its extension.
    drop (overlayEditor.getDropTarget(), "LOGO.PNG");
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray ("/show/OverlayFiles/3 s:LOGO.PNG s:LOGO"));
    EXPECT_TRUE (overlayEditor.getAdjustButton().isVisible()) << "the path comes back into the edited copy";
    EXPECT_EQ (overlayEditor.getFileNameLabel().getText(), "LOGO.PNG");
    EXPECT_TRUE (control().getDeleteButton().isVisible());

    showButtonMode (4);
    // -1065 + 1065 = 0, the first media button, which the switcher addresses as 1. The view is
    // checked after the selection, when both the button mode and the code are in place.
    model().sceneBuilderSelection.set (-1065); // media A
    ASSERT_EQ (builder().uiVideoMode.get(), mediaView);
    auto& mediaEditor = control().getMediaPanel();
    ASSERT_TRUE (mediaEditor.getDropTarget().isVisible());
    mark = rig->mark();
    drop (mediaEditor.getDropTarget(), "clip.mp4");
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray ("/show/MediaFiles/1 s:clip.mp4 s:clip"));
}

TEST_F (ControlPanelInSceneBuilder, ADeleteQuestionOpenWhenTheSwitcherLeavesSendsNothing)
{
    follow();
    storeScene (2, 0, 1);
    model().sceneBuilderSelection.set (2);
    auto& dialogues = builder().getDialogues();
    switcher_testing::click (control().getDeleteButton());
    ASSERT_TRUE (dialogues.isVisible());

    // The mark stands after the question opened and before the switcher leaves, so it covers both
    // the leaving and the late click.
    const auto mark = rig->mark();
    ASSERT_TRUE (rig->leave());
    // The window learns of the departure through its session key. Waiting for the empty key makes
    // sure it has reacted before the dialogue is checked.
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, emptySessionKey));
    EXPECT_FALSE (dialogues.isVisible()) << "the window closes the question with the switcher";
    // The dialogue is hidden by now, so the button is triggered directly. This shows that an
    // answer arriving late is harmless even when the closed question no longer stands in its way.
    dialogues.getPrimaryButton().triggerClick();
    EXPECT_TRUE (rig->quietSince (mark).isEmpty());
    EXPECT_FALSE (control().getDeletedPanel().isVisible());
}
} // namespace control_panel_window_tests
