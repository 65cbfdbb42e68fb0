// The scene builder's control panel through the component API, on a switcher in a real session
// slot (the emulator on 127.0.0.1 behind the real remote control): what it shows for each view
// mode, selection and move mode; the open section; renaming; deleting with its question, the
// guard on the answer and the DELETED message on a manual clock; REASSIGN and CANCEL; SAVED;
// the layout of the accordion; bad names and selection codes.

#include "ui/switcher/panels/ControlPanel.h"

#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/panels/SceneAudioPanel.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"
#include "ui/switcher/panels/control/ControlPanelMessages.h"
#include "ui/switcher/panels/control/EmptyScenePanel.h"
#include "ui/switcher/panels/control/FadeToBlackPanel.h"
#include "ui/switcher/panels/control/InputSourcePanel.h"
#include "ui/switcher/panels/keying/KeyingPanel.h"
#include "ui/switcher/panels/media/MediaPanel.h"
#include "ui/switcher/panels/scene/OverlayPanel.h"

#include "../ZantorWindowRig.h"
#include "MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace control_panel_tests
{
using switcher_testing::ZantorSessionRig;
using switcher_testing::ZantorWindowFixture;
using UID = BaseSessionInfo::UID;

// Builds a single left click at the centre of the component. The press position equals the current
// position and the press time equals the event time, so the event does not read as a drag. The
// component is both the receiver and the origin of the event, so the position needs no conversion.
juce::MouseEvent pressOnControl (juce::Component& c)
{
    const auto at = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
}

/** A press on a section header, as the user makes it. */
void press (TextToggle& toggle)
{
    // The handler is called directly, since the panel sits in a host that is not on the desktop
    // and gets no real mouse events.
    toggle.mouseDown (pressOnControl (toggle));
}

/** The items the table selects, with the selection code the window would hold. */
enum Selected
{
    // The order matters: the view mode table uses these values as indexes into its list of
    // selection names. A new item needs a name at the same place there, and a case in codeOf and
    // nameOf.
    sceneC,
    camera2,
    mediaWithFile,
    mediaWithoutFile,
    overlayD,
    nothing
};

/** The control panel as the scene builder holds it, over its own dialogue, with the window's
    edited copies linked to the switcher's records as the window links them. */
struct ControlPanelTest : ZantorWindowFixture
{
    // The panel keeps referring to many of the members below, so they are declared before it.
    // Members are destroyed in reverse order, which takes the links first, then the panel, then
    // what the panel uses.
    juce::Component host;
    ZantorDialogues dialogues;
    // Stands for the window's current switcher. Setting it to emptySessionKey is how a test lets
    // the switcher go while the rig stays connected.
    Property_Base<UID> key;
    // This copy and the next three are what the panel edits. They follow the switcher's records
    // only while selectCode has them linked.
    SceneEditCopy scene;
    ZantorInfo::VideoInputInfo input;
    MediaEditCopy media;
    OverlayEditCopy overlay;
    // The window's state, shared with the panel by reference: a test writes it to drive the panel,
    // and reads moveMode back to see what REASSIGN and CANCEL did.
    Property_Base<UIVideoModeType> mode{noView};
    Property_Base<bool> moveMode{false};
    Property_Base<bool> inspect{false};
    ControlPanel::AssignMediaSignal assignMedia;
    // Time moves only when a test advances it, so the 1.5 second messages can be checked to the
    // millisecond without sleeping.
    ManualClock clock;
    std::unique_ptr<ControlPanel> panel;
    // The connections that tie a copy to its record. Clearing the list cuts them, and the copy
    // then keeps its last values.
    std::vector<sigslot::scoped_connection> copyLinks;

    void SetUp() override
    {
        ZantorWindowFixture::SetUp();
        ASSERT_TRUE (rig->connect());
        // The state the connection asked for is in first, so that it cannot overwrite the
        // names below.
        ASSERT_TRUE (rig->waitUntilSettled());
        auto& m = model();
        m.scenes[2].name.set ("Intro");
        // A source in the first layer makes scene C count as stored, which is what lets DELETE and
        // REASSIGN show for it.
        m.scenes[2].layers[0].index.set (0);
        m.videoInputs[1].name.set ("Cam two");
        m.mediaFiles[1].name.set ("clip");
        // Media index 1 gets a file and index 2 gets none; these are the items mediaWithFile and
        // mediaWithoutFile stand for.
        m.mediaFiles[1].filePath.set ("clip.mp4");
        m.overlayFiles[3].name.set ("logo");
        m.overlayFiles[3].filePath.set ("logo.png");
        // Waits a second time, so that whatever traffic the writes above cause is over before a
        // test takes its first mark.
        ASSERT_TRUE (rig->waitUntilSettled());

        host.setSize (400, 600);
        // The panel is built while the key is still unset and the mode is noView. It therefore has
        // to pick up the switcher from the change of key at the end of SetUp, not from its
        // constructor.
        panel = std::make_unique<ControlPanel> (*session, key, scene, input, media, overlay, mode, moveMode, inspect, assignMedia, dialogues, clock);
        host.addAndMakeVisible (*panel);
        // The layout test relies on this size: 232 wide less a margin of 9 on both sides gives
        // parts 214 wide, and 544 less 9 puts the lowest edge at 535.
        panel->setBounds (0, 0, 232, 544);
        // Added after the panel, so the dialogue lies over it, and added hidden, so that its
        // visibility tells whether a question was asked.
        host.addChildComponent (dialogues);
        dialogues.setBounds (host.getLocalBounds());
        key.set (rig->key);
    }

    void TearDown() override
    {
        // The panel goes first, while the copies, the links and the session slot it was built on
        // still exist. The base fixture takes down the session last.
        panel.reset();
        copyLinks.clear();
        ZantorWindowFixture::TearDown();
    }

    ZantorInfo& model() { return rig->model(); }

    /** Selects as the window does: the code into the switcher state, the item's record
        linked into its copy, the other copies let go. */
    void selectCode (int code)
    {
        // The old links are cut before the indexes are reset or a new record is linked. Otherwise
        // two records could write into one copy, and a change to the item left behind would show
        // in the editor.
        copyLinks.clear();
        scene.index.set (-1);
        media.index.set (-1);
        overlay.index.set (-1);
        auto& m = model();
        // The code's range picks the table: scenes count from 0, cameras from -65, media from
        // -1065 and overlays from -2065. A code outside the four ranges links nothing and leaves
        // the three indexes at -1, but is still announced.
        if (code >= 0 && code < ZantorInfo::numScenes)
        {
            scene.index.set (code);
            ZantorInfo::linkScene (m.scenes[(size_t)code], scene.scene, &copyLinks);
        }
        else if (code + 65 >= 0 && code + 65 < ZantorInfo::numVideoInputs)
        {
            // For example -64 + 65 = 1, the second input. The input copy has no index to reset, so
            // after another selection it still holds the last camera's values.
            ZantorInfo::linkVideoInput (m.videoInputs[(size_t)(code + 65)], input, &copyLinks);
        }
        else if (code + 1065 >= 0 && code + 1065 < ZantorInfo::numMediaFiles)
        {
            // For example -1064 + 1065 = 1, the media button with a file.
            media.index.set (code + 1065);
            ZantorInfo::linkMediaFile (m.mediaFiles[(size_t)(code + 1065)], media.media, &copyLinks);
        }
        else if (code + 2065 >= 0 && code + 2065 < ZantorInfo::numOverlayFiles)
        {
            // For example -2062 + 2065 = 3, the fourth overlay, captioned OVERLAY D.
            overlay.index.set (code + 2065);
            ZantorInfo::linkOverlayFile (m.overlayFiles[(size_t)(code + 2065)], overlay.overlay, &copyLinks);
        }
        // Announced last: slots that react to the new code then find the index and the copy of the
        // new item already in place.
        m.sceneBuilderSelection.set (code);
    }

    // Gives the code for selectCode to decode. The results have to match the records filled in
    // SetUp, or the table's items would lose their names and files.
    static int codeOf (Selected s)
    {
        switch (s)
        {
        case sceneC:
            return 2;
        case camera2:
            return -64;
        case mediaWithFile:
            return -1064;
        case mediaWithoutFile:
            return -1063;
        case overlayD:
            return -2062;
        case nothing:
            break;
        }
        // Reached for nothing, whose case only breaks. Leaving out a default label lets the
        // compiler warn when a new enumerator has no case.
        return -1;
    }

    void select (Selected s) { selectCode (codeOf (s)); }

    /** The name property the editor should be linked with for the selection. */
    juce::String nameOf (Selected s)
    {
        // Reads the linked copy and not the switcher's record, since the copy is what the editor
        // works on. Both media items share one copy, so the answer is right only for the item
        // selected last.
        switch (s)
        {
        case sceneC:
            return scene.scene.name.get();
        case camera2:
            return input.name.get();
        case mediaWithFile:
        case mediaWithoutFile:
            return media.media.name.get();
        case overlayD:
            return overlay.overlay.name.get();
        case nothing:
            break;
        }
        return {};
    }

    juce::String togglesShown()
    {
        // The letters come out in this fixed order whatever the position on screen, so a table row
        // writes IK and not KI. A wrong section then shows up as a readable difference between two
        // short strings.
        const std::pair<ControlPanel::Section, char> letters[] = {{ControlPanel::inputSourceSection, 'I'}, {ControlPanel::multisourceSection, 'M'}, {ControlPanel::keySection, 'K'}, {ControlPanel::mediaSection, 'D'}, {ControlPanel::overlaySection, 'O'}, {ControlPanel::sceneAudioSection, 'A'}};
        juce::String shown;
        for (auto [section, letter] : letters)
            if (panel->getSectionToggle (section).isVisible())
                shown << juce::String::charToString (letter);
        return shown;
    }

    juce::String partsShown()
    {
        const std::pair<juce::Component*, char> letters[] = {
            {&panel->getNewSceneMessage(), 'N'}, {&panel->getEmptyScenePanel(), 'E'}, {&panel->getMovePanel(), 'V'}, {&panel->getDeleteButton(), 'X'}, {&panel->getReassignButton(), 'R'}, {&panel->getCancelButton(), 'C'}};
        juce::String shown;
        // Fade to black is judged by its active property and not by visibility, and its letter is
        // put in front of the others: FVC means fade to black with the move prompt and CANCEL.
        if (panel->getFadeToBlackPanel().active.get())
            shown << "F";
        for (auto [part, letter] : letters)
            if (part->isVisible())
                shown << juce::String::charToString (letter);
        return shown;
    }

    // A hidden title gives an empty string whatever text it still holds, so one comparison covers
    // both visibility and text.
    juce::String headline() { return panel->getTitle().isVisible() ? panel->getTitle().getText() : juce::String(); }

    /** Clicks a dialogue button as the user does (the dialogue hides and runs its action). */
    void answer (juce::TextButton& button) { switcher_testing::click (button); }
};

TEST_F (ControlPanelTest, ShowsWhatTheViewModeSelectionAndMoveModeCallFor)
{
    key.set (rig->key);
    struct Row
    {
        UIVideoModeType mode;
        Selected selected;
        bool moving;
        const char* headline;
        /** Empty: the name editor is hidden. */
        const char* caption;
        /** I input source, M multisource, K key, D media, O overlay, A scene audio. */
        const char* toggles;
        /** F fade to black active, N new-scene note, E empty-scene chooser, V move prompt,
            X DELETE, R REASSIGN, C CANCEL. */
        const char* parts;
    };
    // Some rules to read the rows by. Moving hides the name and, where the view shows anything,
    // puts the move prompt and CANCEL in place of DELETE and REASSIGN; section headers stay. MOVE
    // takes over the headline except over NEW SCENE. sceneSetup and keyingSetup show nothing in
    // their rows, moving or not. DELETE needs something stored, so the media button without a file
    // has none. A scene view without a scene index, as with camera 2, gives NEW SCENE and its
    // note, while the caption still comes from the code.
    const Row rows[] = {
        {noView, sceneC, false, "", "SCENE C", "", "XR"},
        {noView, camera2, false, "", "CAM-2", "I", ""},
        {noView, mediaWithFile, false, "", "", "", ""},
        {noView, overlayD, false, "", "", "", ""},
        {noView, nothing, false, "", "", "", ""},
        {noView, sceneC, true, "MOVE", "", "", "VC"},
        {noView, camera2, true, "MOVE", "", "I", "VC"},

        {sceneSetup, sceneC, false, "", "", "", ""},
        {sceneSetup, camera2, false, "", "", "", ""},
        {sceneSetup, mediaWithFile, false, "", "", "", ""},
        {sceneSetup, overlayD, true, "", "", "", ""},

        {emptyScene, sceneC, false, "SELECT TYPE", "SCENE C", "", "EC"},
        {emptyScene, camera2, false, "SELECT TYPE", "CAM-2", "", "E"},
        {emptyScene, mediaWithoutFile, false, "SELECT TYPE", "", "", "E"},
        {emptyScene, nothing, false, "SELECT TYPE", "", "", "E"},
        {emptyScene, sceneC, true, "MOVE", "", "", "EVC"},

        {sceneView, sceneC, false, "", "SCENE C", "M", "XR"},
        {sceneView, camera2, false, "NEW SCENE", "CAM-2", "M", "N"},
        {sceneView, mediaWithFile, false, "", "", "M", ""},
        {sceneView, overlayD, false, "", "", "M", ""},
        {sceneView, nothing, false, "NEW SCENE", "", "M", "N"},
        {sceneView, sceneC, true, "MOVE", "", "M", "VC"},
        {sceneView, camera2, true, "NEW SCENE", "", "M", "NVC"},

        {keyingSetup, sceneC, false, "", "", "", ""},
        {keyingSetup, camera2, true, "", "", "", ""},

        {inputView, sceneC, false, "", "SCENE C", "K", ""},
        {inputView, camera2, false, "", "CAM-2", "IK", ""},
        {inputView, mediaWithFile, false, "", "", "K", ""},
        {inputView, nothing, false, "", "", "K", ""},
        {inputView, camera2, true, "MOVE", "", "IK", "VC"},

        {mediaView, sceneC, false, "", "SCENE C", "", "XR"},
        {mediaView, camera2, false, "", "CAM-2", "", ""},
        {mediaView, mediaWithFile, false, "", "MEDIA B", "D", "XR"},
        {mediaView, mediaWithoutFile, false, "", "MEDIA C", "D", ""},
        {mediaView, overlayD, false, "", "", "", ""},
        {mediaView, nothing, false, "", "", "", ""},
        {mediaView, mediaWithFile, true, "MOVE", "", "D", "VC"},

        {overlayView, sceneC, false, "", "SCENE C", "", "XR"},
        {overlayView, camera2, false, "", "CAM-2", "", ""},
        {overlayView, mediaWithFile, false, "", "", "", ""},
        {overlayView, overlayD, false, "", "OVERLAY D", "O", "XR"},
        {overlayView, nothing, false, "", "", "", ""},
        {overlayView, overlayD, true, "MOVE", "", "O", "VC"},

        {fadeToBlack, sceneC, false, "FADE TO BLACK", "", "", "FXR"},
        {fadeToBlack, camera2, false, "FADE TO BLACK", "", "", "F"},
        {fadeToBlack, mediaWithFile, false, "FADE TO BLACK", "", "", "F"},
        {fadeToBlack, nothing, false, "FADE TO BLACK", "", "", "F"},
        {fadeToBlack, sceneC, true, "MOVE", "", "", "FVC"},
    };
    const char* selectionNames[] = {"scene C", "camera 2", "media with a file", "media without a file", "overlay D", "nothing"};
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("mode ") + juce::String ((int)row.mode) + ", " + selectionNames[row.selected] + (row.moving ? ", moving" : ""));
        // Every row starts from the same state, with moving off and no view, so the row before
        // cannot leave parts showing. Moving is switched on last, as REASSIGN does it in a view
        // that is already open.
        moveMode.set (false);
        mode.set (noView);
        select (row.selected);
        mode.set (row.mode);
        moveMode.set (row.moving);

        EXPECT_EQ (headline(), row.headline);
        // An empty caption in the row means that the name editor is hidden. The caption property
        // itself is not compared then, as it may still hold an earlier text.
        EXPECT_EQ (panel->getNameEditor().isVisible(), juce::String (row.caption).isNotEmpty());
        if (juce::String (row.caption).isNotEmpty())
        {
            EXPECT_EQ (panel->nameCaption.get(), row.caption);
            // Compares with the linked copy, which proves that the editor was tied to the right
            // kind of item and not just made visible.
            EXPECT_EQ (panel->getNameEditor().name.get(), nameOf (row.selected));
        }
        EXPECT_EQ (togglesShown(), row.toggles);
        EXPECT_EQ (partsShown(), row.parts);
    }
}

TEST_F (ControlPanelTest, WithoutASwitcherOnlyTheKeyHeaderAndTheDeviceFreeRulesShow)
{
    select (sceneC);
    // The key is emptied after the selection, so the scene copy keeps its index of 2 while there
    // is no switcher to ask.
    key.set (emptySessionKey);
    mode.set (inputView);
    EXPECT_EQ (togglesShown(), "K");
    EXPECT_EQ (partsShown(), "");
    mode.set (sceneView);
    EXPECT_EQ (headline(), "");
    // The name editor needs a switcher, unlike DELETE and REASSIGN below, which go by the scene
    // index in the copy.
    EXPECT_FALSE (panel->getNameEditor().isVisible());
    EXPECT_EQ (partsShown(), "XR") << "a stored scene index needs no switcher";
    EXPECT_EQ (panel->getCompositionPanel().deviceKey.get(), emptySessionKey);
    // Only the key comes back; nothing is selected again. The sections and the caption must
    // recover from that one change.
    key.set (rig->key);
    EXPECT_EQ (panel->getCompositionPanel().deviceKey.get(), rig->key) << "the sections follow the window's key";
    EXPECT_EQ (panel->getMediaPanel().deviceKey.get(), rig->key);
    EXPECT_EQ (panel->getOverlayPanel().deviceKey.get(), rig->key);
    EXPECT_EQ (panel->getSceneAudio().device.get(), rig->key);
    EXPECT_EQ (panel->getFadeToBlackPanel().deviceKey.get(), rig->key);
    EXPECT_EQ (panel->nameCaption.get(), "SCENE C");
}

TEST_F (ControlPanelTest, TheOpenSectionFollowsTheViewModeAndTheHeaders)
{
    struct Case
    {
        UIVideoModeType mode;
        ToggleGroup group;
    };
    // The last three modes belong to no section. For them each comparison with a group below is
    // false, so the loop also checks that everything is closed.
    const Case cases[] = {{sceneView, multisourceGroup}, {inputView, inputSourceGroup}, {mediaView, mediaGroup}, {overlayView, overlayGroup}, {fadeToBlack, noGroup}, {noView, noGroup}, {emptyScene, noGroup}};
    // The camera stays selected throughout, so it is the view mode and not the kind of item that
    // decides which section opens.
    select (camera2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int)c.mode);
        mode.set (c.mode);
        EXPECT_EQ (panel->toggleGroup.get(), c.group);
        // The active flag and visibility are checked apart: the flag binds the editor to the
        // switcher, and a hidden editor left active would go on following it.
        EXPECT_EQ (panel->getCompositionPanel().active.get(), c.group == multisourceGroup);
        EXPECT_EQ (panel->getCompositionPanel().isVisible(), c.group == multisourceGroup);
        EXPECT_EQ (panel->getInputSourcePanel().isVisible(), c.group == inputSourceGroup);
        EXPECT_EQ (panel->getMediaPanel().active.get(), c.group == mediaGroup);
        EXPECT_EQ (panel->getOverlayPanel().active.get(), c.group == overlayGroup);
        EXPECT_FALSE (panel->getKeyingPanel().active.get());
        EXPECT_FALSE (panel->getSceneAudio().active.get());
        EXPECT_EQ (panel->getSectionToggle (ControlPanel::multisourceSection).on.get(), c.group == multisourceGroup);
    }

    mode.set (inputView);
    auto& inputHeader = panel->getSectionToggle (ControlPanel::inputSourceSection);
    auto& keyHeader = panel->getSectionToggle (ControlPanel::keySection);
    // From here the mode stays the same and only the headers act, so the open group can differ
    // from the one the mode chose.
    press (keyHeader);
    EXPECT_EQ (panel->toggleGroup.get(), keyGroup) << "another header opens its section";
    EXPECT_FALSE (inputHeader.on.get()) << "and closes the first";
    EXPECT_FALSE (panel->getInputSourcePanel().isVisible());
    EXPECT_TRUE (panel->getKeyingPanel().active.get());
    EXPECT_TRUE (panel->getKeyingPanel().isVisible());
    press (keyHeader);
    EXPECT_EQ (panel->toggleGroup.get(), noGroup) << "the open section's header closes it";
    EXPECT_FALSE (panel->getKeyingPanel().active.get());
    EXPECT_EQ (panel->getContent().getBounds().getWidth(), 0) << "nothing open: nothing to scroll";

    // The scene audio section has no header the user sees; opening it binds its editor.
    panel->getSectionToggle (ControlPanel::sceneAudioSection).on.set (true);
    // Setting the header's property has the same effect on the group as a press.
    EXPECT_EQ (panel->toggleGroup.get(), sceneAudioGroup);
    EXPECT_TRUE (panel->getSceneAudio().active.get());
    // A change of view mode overrides a section opened by hand: the group becomes multisource, and
    // scene audio is released.
    mode.set (sceneView);
    EXPECT_FALSE (panel->getSceneAudio().active.get());
}

TEST_F (ControlPanelTest, RenamingSendsTheItemsName)
{
    struct Case
    {
        Selected selected;
        UIVideoModeType mode;
        const char* sent;
    };
    // Addresses count from one while the model's indexes count from zero: scene index 2 is sent as
    // 3, and input index 1 as 2.
    const Case cases[] = {
        {sceneC, sceneView, "/show/scene/3/name s:Finale"},
        {camera2, inputView, "/videoIn/2/name s:Finale"},
        {mediaWithFile, mediaView, "/show/MediaFiles/2/name s:Finale"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sent);
        mode.set (noView);
        select (c.selected);
        mode.set (c.mode);
        auto& name = panel->getNameEditor();
        ASSERT_TRUE (name.isVisible());
        // Taken after selecting and switching the view, so the one message expected below can come
        // only from the rename.
        const auto mark = rig->mark();
        // The press turns the label into an editor. The text is then set without a change notice,
        // and it is the return key that commits it.
        name.mouseDown (pressOnControl (name));
        ASSERT_TRUE (name.editing.get());
        name.getEditor().setText ("Finale", false);
        name.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray (c.sent));
        // The new name is read from the linked copy, so the editor wrote to the item's property as
        // well as to the switcher.
        EXPECT_EQ (nameOf (c.selected), "Finale");
    }

    // A rename from the switcher shows in the editor.
    mode.set (noView);
    // The opposite direction: the name comes from the switcher into its record, through the link
    // into the copy, and from there into the editor. Scene C has to be selected again, since the
    // last case left a media button linked.
    select (sceneC);
    mode.set (sceneView);
    rig->push (juce::OSCMessage ("/show/scene/3/name", juce::String ("Closing")));
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return panel->getNameEditor().name.get() == "Closing"; }));
}

TEST_F (ControlPanelTest, DeletingSceneCAsksThenClearsItAndShowsDeletedForOneAndAHalfSeconds)
{
    select (sceneC);
    mode.set (sceneView);
    ASSERT_TRUE (panel->getDeleteButton().isVisible());
    // One mark serves the question and the answer. First nothing may have arrived since it, then
    // exactly the one clear message.
    const auto mark = rig->mark();
    switcher_testing::click (panel->getDeleteButton());
    ASSERT_TRUE (dialogues.isVisible());
    // The question puts a scene's name in quotes; for media and overlay buttons it stands without
    // them.
    EXPECT_EQ (dialogues.getMessageEditor().getText(), "ARE YOU SURE YOU WANT TO DELETE\n'Intro'?");
    EXPECT_EQ (dialogues.getPrimaryButton().getButtonText(), "DELETE");
    EXPECT_EQ (dialogues.getSecondaryButton().getButtonText(), "CANCEL");
    EXPECT_EQ (dialogues.getPrimaryButton().findColour (juce::TextButton::textColourOffId), juce::Colour (0xffff0055));
    EXPECT_TRUE (rig->quietSince (mark).isEmpty()) << "asking sends nothing";

    answer (dialogues.getPrimaryButton());
    // Scene index 2 goes out as 3, since the switcher counts scenes from one.
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray ("/show/clearScene i:3"));
    EXPECT_TRUE (panel->getDeletedPanel().isVisible());
    // The limit is checked on both sides: at 1499 ms the message stays, and at 1500 ms it is due.
    // hideIfDue is called by hand because advancing the manual clock does not run a timer.
    clock.advanceMs (1499.0);
    panel->getDeletedPanel().hideIfDue();
    EXPECT_TRUE (panel->getDeletedPanel().isVisible());
    clock.advanceMs (1.0);
    panel->getDeletedPanel().hideIfDue();
    EXPECT_FALSE (panel->getDeletedPanel().isVisible());
}

TEST_F (ControlPanelTest, DeletingAMediaOrOverlayButtonSendsTheEmptyAssignment)
{
    struct Case
    {
        Selected selected;
        UIVideoModeType mode;
        const char* question;
        const char* sent;
    };
    const Case cases[] = {
        {mediaWithFile, mediaView, "ARE YOU SURE YOU WANT TO DELETE\nclip?", "/show/MediaFiles/2 s: s:"},
        {overlayD, overlayView, "ARE YOU SURE YOU WANT TO DELETE\nlogo?", "/show/OverlayFiles/4 s: s:"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sent);
        // Leaving the view before the next item is selected keeps the first button's state out of
        // the second case.
        mode.set (noView);
        select (c.selected);
        mode.set (c.mode);
        const auto mark = rig->mark();
        switcher_testing::click (panel->getDeleteButton());
        EXPECT_EQ (dialogues.getMessageEditor().getText(), c.question);
        answer (dialogues.getPrimaryButton());
        EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray (c.sent));
        // The deletion empties the edited copy's assignment too, so DELETE hides without waiting
        // for another selection.
        EXPECT_FALSE (panel->getDeleteButton().isVisible()) << "the emptied button has nothing to delete";
        EXPECT_TRUE (panel->getDeletedPanel().isVisible());
    }
}

TEST_F (ControlPanelTest, ADeleteThatIsCancelledOrOutlivedByItsSwitcherOrItemDoesNothing)
{
    select (sceneC);
    mode.set (sceneView);

    // Four ways for a question to end without a deletion follow, with a fresh mark for each
    // answer: CANCEL, another scene selected, the key emptied, and the switcher gone.
    auto mark = rig->mark();
    switcher_testing::click (panel->getDeleteButton());
    answer (dialogues.getSecondaryButton());
    EXPECT_TRUE (rig->quietSince (mark).isEmpty()) << "CANCEL";
    EXPECT_FALSE (panel->getDeletedPanel().isVisible());

    switcher_testing::click (panel->getDeleteButton());
    // Scene index 4 is made a stored scene as well, so the answer would have something to delete.
    // It has to be refused because the index differs from the one asked about, not because the
    // scene is empty.
    model().scenes[4].layers[0].index.set (0);
    selectCode (4);
    // Taken after the writes to the other scene, so that their traffic is not mistaken for a
    // deletion.
    mark = rig->mark();
    answer (dialogues.getPrimaryButton());
    EXPECT_TRUE (rig->quietSince (mark).isEmpty()) << "the scene asked about is no longer the one edited";

    selectCode (2);
    switcher_testing::click (panel->getDeleteButton());
    // The rig is still connected at this point, so a message could be sent. What must stop the
    // answer is that the window's key has changed since the question.
    key.set (emptySessionKey);
    mark = rig->mark();
    answer (dialogues.getPrimaryButton());
    EXPECT_TRUE (rig->quietSince (mark).isEmpty()) << "the window let the switcher go";
    EXPECT_FALSE (panel->getDeletedPanel().isVisible());

    // Both key and selection go back to scene C, so the last part starts with a valid question
    // again.
    key.set (rig->key);
    selectCode (2);
    switcher_testing::click (panel->getDeleteButton());
    ASSERT_TRUE (dialogues.isVisible());
    mark = rig->mark();
    // The key is left at the departed switcher, as this fixture has no window to empty it.
    // Comparing keys would not be enough; the answer has to notice that the session itself is
    // gone.
    ASSERT_TRUE (rig->leave());
    answer (dialogues.getPrimaryButton());
    EXPECT_TRUE (rig->quietSince (mark).isEmpty()) << "the switcher left with the question open";
    EXPECT_FALSE (panel->getDeletedPanel().isVisible());
}

TEST_F (ControlPanelTest, ReassignAndCancelDriveMoveMode)
{
    select (mediaWithFile);
    mode.set (mediaView);
    const auto mark = rig->mark();
    switcher_testing::click (panel->getReassignButton());
    // The panel writes the shared property and then reacts to its change like any other listener,
    // so the flag and the view below stay in step.
    EXPECT_TRUE (moveMode.get());
    EXPECT_EQ (headline(), "MOVE");
    EXPECT_FALSE (panel->getNameEditor().isVisible());
    EXPECT_TRUE (panel->getMovePanel().isVisible());
    // The prompt names the kind of button to pick, and its line break is part of the compared
    // text.
    EXPECT_EQ (panel->getMovePanel().text.get(), "SELECT A MEDIA BUTTON TO\n MOVE AND SWAP.");
    EXPECT_EQ (partsShown(), "VC");

    switcher_testing::click (panel->getCancelButton());
    EXPECT_FALSE (moveMode.get());
    EXPECT_EQ (headline(), "");
    EXPECT_TRUE (panel->getNameEditor().isVisible());
    EXPECT_EQ (partsShown(), "XR") << "the previous view is back";
    EXPECT_TRUE (rig->quietSince (mark).isEmpty()) << "moving is the window's: the panel sends nothing";

    const std::pair<Selected, const char*> prompts[] = {{overlayD, "SELECT AN OVERLAY BUTTON\n TO MOVE AND SWAP."},
                                                        {sceneC, "SELECT A SCENE BUTTON TO\nMOVE AND SWAP."}};
    for (auto [selected, prompt] : prompts)
    {
        mode.set (noView);
        select (selected);
        // The view has to match the item, or REASSIGN would not be there to click for the overlay.
        mode.set (selected == overlayD ? overlayView : sceneView);
        switcher_testing::click (panel->getReassignButton());
        EXPECT_EQ (panel->getMovePanel().text.get(), prompt);
        // Ends the move through the property, without CANCEL, so the next prompt starts from a
        // panel that is not moving.
        moveMode.set (false);
    }
}

TEST_F (ControlPanelTest, CancelOnAnEmptySceneReturnsToThePreviousSelection)
{
    // The order builds the history: the camera becomes the previous selection once scene C is
    // chosen.
    select (camera2);
    select (sceneC);
    // Announcing the selection again (as the empty-scene chooser does) is no change of it.
    model().sceneBuilderSelection.forceSet (2);
    // If the repeated announcement counted as a change, the previous code would become 2 and
    // CANCEL would lead back to the same empty scene.
    EXPECT_EQ (panel->getPreviousSelectedButton(), -64);
    mode.set (emptyScene);
    ASSERT_TRUE (panel->getCancelButton().isVisible());
    std::vector<int> seen;
    // Connected just before the click, so the list holds only what CANCEL causes. A panel that
    // first announced another code, or set the previous one twice, would leave more than one
    // entry.
    sigslot::scoped_connection watch = model().sceneBuilderSelection.changed.connect ([&] (int v)
                                                                                      { seen.push_back (v); });
    switcher_testing::click (panel->getCancelButton());
    EXPECT_EQ (model().sceneBuilderSelection.get(), -64);
    EXPECT_EQ (seen, (std::vector<int>{-64})) << "every slot sees the previous selection, none the one it replaces";
}

TEST_F (ControlPanelTest, SavedShowsOnceForReportsWithinOneAndAHalfSeconds)
{
    // Waits until the model holds the reported menu, since the push arrives later. The clock does
    // not move meanwhile, so waiting costs no time on the message.
    const auto report = [this] (const char* menu)
    {
        rig->push (juce::OSCMessage ("/menuSelected", juce::String (menu)));
        ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                                { return model().menuSelected.get() == menu; }));
    };
    auto& saved = panel->getSavedPanel();
    report ("menuSavedScene");
    EXPECT_TRUE (saved.isVisible());
    clock.advanceMs (1000.0);
    // Another menu in between makes the second saved report a real change of the property; the
    // same value twice in a row would show nothing about a repeated report.
    report ("menuMain");
    report ("menuSavedScene");
    // 1000 + 499 = 1499 ms after the first report, the last moment the message may still show. Had
    // the second report restarted it, it would stay until 2500 ms.
    clock.advanceMs (499.0);
    saved.hideIfDue();
    EXPECT_TRUE (saved.isVisible());
    clock.advanceMs (1.0);
    saved.hideIfDue();
    EXPECT_FALSE (saved.isVisible()) << "hidden 1.5 s after the first report; the second did not start it again";
    // Leaving the saved menu must not bring the message back.
    report ("menuMain");
    EXPECT_FALSE (saved.isVisible());
}

TEST_F (ControlPanelTest, TheAccordionStacksHeadersOverTheOpenEditorAndTheButtonsAtTheBottom)
{
    select (mediaWithFile);
    mode.set (mediaView);
    // The heights below rest on this value: the content is exactly as tall as the open editor asks
    // for.
    ASSERT_EQ (panel->getMediaPanel().preferredHeight.get(), 160);
    EXPECT_EQ (panel->getTitle().getBounds(), juce::Rectangle<int> (9, 3, 214, 35));
    EXPECT_EQ (panel->getNameEditor().getBounds(), juce::Rectangle<int> (9, 3, 214, 35));
    // The buttons stack from the bottom with gaps of 9: DELETE ends at 501 + 34 = 535, and
    // REASSIGN ends at 458 + 34 = 492, which is 9 above DELETE.
    EXPECT_EQ (panel->getDeleteButton().getBounds(), juce::Rectangle<int> (9, 501, 214, 34));
    EXPECT_EQ (panel->getReassignButton().getBounds(), juce::Rectangle<int> (9, 458, 214, 34));
    // The move prompt fills the space from the name's lower edge, 3 + 35 = 38, to 9 above
    // REASSIGN, 38 + 411 = 449.
    EXPECT_EQ (panel->getMovePanel().getBounds(), juce::Rectangle<int> (9, 38, 214, 411));
    EXPECT_EQ (panel->getSectionToggle (ControlPanel::mediaSection).getBounds(), juce::Rectangle<int> (9, 50, 214, 29));
    // Starts where the header ends, 50 + 29 = 79, and ends at 449, above the buttons. It is 8
    // wider than its 214 wide content.
    EXPECT_EQ (panel->getViewport().getBounds(), juce::Rectangle<int> (9, 79, 222, 370));
    // Only the size is compared; the origin is dropped because scrolling moves the content inside
    // the viewport.
    EXPECT_EQ (panel->getContent().getBounds().withZeroOrigin(), juce::Rectangle<int> (0, 0, 214, 160));
    EXPECT_EQ (panel->getMediaPanel().getBounds(), juce::Rectangle<int> (0, 0, 214, 160));

    // A camera input: the input source editor, then the KEY header after its gap.
    mode.set (noView);
    select (camera2);
    mode.set (inputView);
    EXPECT_EQ (panel->getSectionToggle (ControlPanel::inputSourceSection).getBounds(), juce::Rectangle<int> (9, 50, 214, 29));
    // The editor above is 167 high, so it ends at 79 + 167 = 246, and a gap of 9 puts the KEY
    // header at 255.
    EXPECT_EQ (panel->getSectionToggle (ControlPanel::keySection).getBounds(), juce::Rectangle<int> (9, 255, 214, 29));
    // A camera has no DELETE or REASSIGN, so the viewport reaches down to 79 + 456 = 535.
    EXPECT_EQ (panel->getViewport().getBounds(), juce::Rectangle<int> (9, 79, 222, 456));
    EXPECT_EQ (panel->getInputSourcePanel().getBounds(), juce::Rectangle<int> (0, 0, 214, 167));

    // The keying editor keeps its full height and scrolls inside the viewport.
    press (panel->getSectionToggle (ControlPanel::keySection));
    const int keyHeight = panel->getKeyingPanel().preferredHeight.get();
    ASSERT_GT (keyHeight, 0);
    // With the input source closed, the KEY header moves up to 79 + 9 = 88 and ends at 117. The
    // viewport starts there and still ends at 117 + 418 = 535.
    EXPECT_EQ (panel->getViewport().getBounds(), juce::Rectangle<int> (9, 117, 222, 418)) << "below the KEY header, the input source closed";
    EXPECT_EQ (panel->getKeyingPanel().getBounds(), juce::Rectangle<int> (0, 0, 214, keyHeight));
    EXPECT_EQ (panel->getContent().getHeight(), keyHeight);

    // Smaller than the margins: 10 - 18 is negative, so the width becomes 0, and the title keeps
    // only the 20 - 3 = 17 of its 35 that fit. Sizes must not go below zero.
    panel->setSize (10, 20);
    EXPECT_EQ (panel->getTitle().getBounds(), juce::Rectangle<int> (9, 3, 0, 17)) << "a narrow, low panel clips every part";
    EXPECT_EQ (panel->getViewport().getHeight(), 0);
}

TEST_F (ControlPanelTest, BadNamesAndSelectionCodesKeepTheLayoutAndTheCaption)
{
    select (sceneC);
    mode.set (sceneView);
    const auto nameBounds = panel->getNameEditor().getBounds();
    const auto deleteBounds = panel->getDeleteButton().getBounds();
    juce::String odd;
    // Ten characters 300 times over give a name of 3000 characters with tabs and line breaks. It
    // has to reach the editor whole, yet move neither the editor nor the button.
    for (int i = 0; i < 300; ++i)
        odd << "Long\tname\n";
    model().scenes[2].name.set (odd);
    EXPECT_EQ (panel->getNameEditor().name.get(), odd);
    EXPECT_EQ (panel->getNameEditor().getBounds(), nameBounds);
    EXPECT_EQ (panel->getDeleteButton().getBounds(), deleteBounds);

    // Media view with a media copy but a selection code outside the media table.
    media.index.set (1);
    // The copy is linked by hand and the code set directly, because selectCode keeps index and
    // code in step and would let this copy go again.
    ZantorInfo::linkMediaFile (model().mediaFiles[1], media.media, &copyLinks);
    model().sceneBuilderSelection.set (-1);
    mode.set (mediaView);
    EXPECT_TRUE (panel->getNameEditor().isVisible());
    EXPECT_EQ (panel->nameCaption.get(), "SCENE C") << "the caption is left as it was";
    EXPECT_EQ (panel->getNameEditor().name.get(), "clip") << "the name is linked all the same";
    // A code below all four ranges: it too must leave the caption alone and not be used as an
    // index.
    model().sceneBuilderSelection.set (-7000);
    EXPECT_EQ (panel->nameCaption.get(), "SCENE C");
}

TEST_F (ControlPanelTest, InspectColoursTheHeadlineAndTheName)
{
    // The property is changed after the panel was built, so the colours have to follow the change
    // in both directions.
    inspect.set (true);
    EXPECT_EQ (panel->getTitle().findColour (juce::Label::textColourId), juce::Colour (0xff1fef81));
    EXPECT_EQ (panel->getNameEditor().getLabel().findColour (juce::Label::textColourId), juce::Colour (0xff1fef81));
    inspect.set (false);
    EXPECT_EQ (panel->getTitle().findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
}
} // namespace control_panel_tests
