// The media button editor through the component API: what it shows and how tall it asks to
// be for the edited entry, the playback switches' cycle, texts and enablement, the video
// switches, the drop target's rules, and, against the switcher emulator through the real
// remote control, the spinners' trims held while dragged and sent once on release.

#include "ui/switcher/panels/media/MediaPanel.h"

#include "ui/switcher/ZantorMediaDrag.h"

#include "../SpinnerRig.h"
#include "MediaEditRig.h"
#include "MessageLoop.h"
#include "SessionTestFixture.h"
#include "ZantorSessionRig.h"

#include <gtest/gtest.h>

namespace media_panel_tests
{
using media_testing::click;
using media_testing::mediaFieldsIn;
using media_testing::setPoints;
using spinner_testing::dragCaption;
using spinner_testing::numberOf;
using spinner_testing::typeInto;

/** The panel as the control panel holds it: the MEDIA section open, a switcher's key linked
    in, active; media button 0 selected. */
struct Editor
{
    // The panel works on entry, group and assignMedia for as long as it lives, so the three are
    // declared before it and outlive it.
    MediaEditCopy entry;
    Property_Base<ToggleGroup> group{mediaGroup};
    MediaPanel::AssignMediaSignal assignMedia;
    std::vector<std::pair<int, juce::String>> assigned;
    // The lambda holds this Editor's address, so an Editor must stay where it was built: a copy or
    // a move would leave the connection writing to the old object.
    sigslot::scoped_connection assignedConnection = assignMedia.connect ([this] (std::pair<int, juce::String> a)
                                                                         { assigned.push_back (a); });
    MediaPanel panel{entry, group, assignMedia};

    // The entry is filled before the device key and the active flag are set, so the panel opens on
    // a finished entry. With no arguments it gets an empty path and button 0, which shows the drop
    // target.
    explicit Editor (const juce::String& path = {}, int index = 0)
    {
        entry.media.filePath.set (path);
        entry.index.set (index);
        // The width of 212 is what the layout numbers below rest on. The height of 400 is more
        // than the tallest editor asks for, which is 314.
        panel.setBounds (0, 0, 212, 400);
        // A key other than emptySessionKey is enough to open the editors. No session is created
        // here, so these tests see only what the panel does to the entry.
        panel.deviceKey.set (BaseSessionInfo::UID{0x0100007f, 29});
        panel.active.set (true);
    }

    MediaPanel::AudioPanel& audio() { return panel.getAudioPanel(); }
    MediaPanel::VideoPanel& video() { return panel.getVideoPanel(); }
};

juce::DragAndDropTarget::SourceDetails dragOf (const juce::var& description)
{
    // Static, because the returned details only point at the component: a local one would be gone
    // before the target looks at them.
    static juce::Component source;
    return {description, &source, {10, 10}};
}

TEST (MediaPanel, ShowsWhatTheEntryHoldsAndAsksForItsHeight)
{
    // The order counts: the checks below use >= pathOnly for the states in which the file name
    // label shows, so a state without the label belongs before pathOnly.
    enum Shown
    {
        nothing,
        dropTarget,
        pathOnly,
        audioEditor,
        videoEditor
    };
    struct Case
    {
        const char* path;
        int index;
        int height;
        Shown shown;
    };
    // The last extension decides, whatever its case, so song.wav.txt gets no editor. A lone slash
    // counts as no file. Index -1 shows nothing but still asks for the drop target's 134, which is
    // 9 above the target plus its 125. The path row takes 46, and the audio editor adds 268 to
    // make 314.
    const Case cases[] = {
        {"", 0, 134, dropTarget},
        {"/", 0, 134, dropTarget},
        {"song.wav", -1, 134, nothing},
        {"song.wav", 0, 314, audioEditor},
        {"SONG.WAV", 3, 314, audioEditor},
        {"clip.mp4", 6, 160, videoEditor},
        {"clip.Mp4", 1, 160, videoEditor},
        {"song.wav.txt", 0, 46, pathOnly},
        {"still.png", 0, 46, pathOnly},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.path) + " at " + juce::String (c.index));
        // A new editor for each row, so that no row can pass on what the one before it left
        // visible.
        Editor e (c.path, c.index);
        EXPECT_EQ (e.panel.preferredHeight.get(), c.height);
        EXPECT_TRUE (e.panel.isVisible());
        EXPECT_EQ (e.panel.getDropTarget().isVisible(), c.shown == dropTarget);
        EXPECT_EQ (e.panel.getFileNameLabel().isVisible(), c.shown >= pathOnly);
        EXPECT_EQ (e.audio().isVisible(), c.shown == audioEditor);
        EXPECT_EQ (e.video().isVisible(), c.shown == videoEditor);
        if (c.shown >= pathOnly)
        {
            // The label keeps the spelling of the path, although the choice of editor ignores
            // case.
            EXPECT_EQ (e.panel.getFileNameLabel().getText(), c.path);
        }
    }
}

TEST (MediaPanel, FollowsTheSectionTheSelectionAndTheDevice)
{
    Editor e ("song.wav");
    ASSERT_TRUE (e.audio().isVisible());
    // Another section hides the content inside the panel, while an inactive panel, at the end of
    // this test, hides itself.
    e.group.set (keyGroup);
    EXPECT_FALSE (e.panel.getContent().isVisible());
    e.group.set (mediaGroup);
    EXPECT_TRUE (e.panel.getContent().isVisible());

    e.entry.media.filePath.set ("clip.mp4");
    EXPECT_EQ (e.panel.preferredHeight.get(), 160);
    EXPECT_TRUE (e.video().isVisible());
    // Deselecting leaves the path in the entry: the height falls back to 134, and selecting button
    // 2 brings the video editor back without the path being set again.
    e.entry.index.set (-1);
    EXPECT_EQ (e.panel.preferredHeight.get(), 134);
    EXPECT_FALSE (e.video().isVisible());
    e.entry.index.set (2);
    EXPECT_TRUE (e.video().isVisible());

    e.panel.deviceKey.set (emptySessionKey);
    EXPECT_FALSE (e.video().isVisible()) << "no switcher: the editors close";
    // The path changes from video to audio while no switcher is linked. Nothing may open now, but
    // the key set next must bring up the audio editor, so the panel has to read the path afresh
    // and not restore the editor it closed.
    e.entry.media.filePath.set ("song.wav");
    EXPECT_FALSE (e.audio().isVisible()) << "and follow no path";

    e.panel.deviceKey.set (BaseSessionInfo::UID{0x0100007f, 29});
    EXPECT_TRUE (e.audio().isVisible());
    e.panel.active.set (false);
    EXPECT_FALSE (e.panel.isVisible());
    // The inner editor has an active flag of its own, and it has to fall with the panel's.
    EXPECT_FALSE (e.audio().active.get());
}

TEST (MediaPanel, PressModeCyclesAndDecidesWhatLoopAndReplayMayDo)
{
    Editor e ("song.wav");
    auto& a = e.audio();
    // Loop on and replay off are the opposite of what the 1 Shot row below shows, so a text taken
    // from the entry can be told from one that the mode imposes.
    e.entry.media.nextSceneType.set (ZantorInfo::finishedLoop);
    e.entry.media.replay.set (false);
    ASSERT_EQ (a.pressModeButton.getButtonText(), "Toggle");
    EXPECT_EQ (a.loopButton.getButtonText(), "Loop On");
    EXPECT_EQ (a.replayButton.getButtonText(), "Continue");
    EXPECT_TRUE (a.loopButton.isEnabled());
    EXPECT_TRUE (a.replayButton.isEnabled());

    struct Step
    {
        NimblPad::PressModeType mode;
        const char* text;
        const char* loop;
        const char* replay;
        bool loopEnabled, replayEnabled;
    };
    // The rows are in click order and build on one another: the entry starts at toggle, and three
    // clicks lead through hold and oneshot back to it. Oneshot shows Loop Off and Replay while the
    // entry still says loop and no replay. Back at toggle the entry's own texts must return.
    const Step steps[] = {
        {NimblPad::hold, "Hold", "Loop On", "Continue", true, false},
        {NimblPad::oneshot, "1 Shot", "Loop Off", "Replay", false, false},
        {NimblPad::toggle, "Toggle", "Loop On", "Continue", true, true},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.text);
        click (a.pressModeButton);
        EXPECT_EQ (e.entry.media.pressMode.get(), s.mode);
        EXPECT_EQ (a.pressModeButton.getButtonText(), s.text);
        EXPECT_EQ (a.loopButton.getButtonText(), s.loop);
        EXPECT_EQ (a.replayButton.getButtonText(), s.replay);
        EXPECT_EQ (a.loopButton.isEnabled(), s.loopEnabled);
        EXPECT_EQ (a.replayButton.isEnabled(), s.replayEnabled);
        // The tolerance of 0.01 is there because a component may store its alpha in coarser steps
        // than a float: 0.5 need not come back exactly.
        EXPECT_NEAR (a.loopButton.getAlpha(), s.loopEnabled ? 1.0f : 0.5f, 0.01f);
        EXPECT_NEAR (a.replayButton.getAlpha(), s.replayEnabled ? 1.0f : 0.5f, 0.01f);
    }
    EXPECT_EQ (e.entry.media.nextSceneType.get(), ZantorInfo::finishedLoop) << "the mode changes only the look";

    // In hold the replay text still follows the entry.
    e.entry.media.pressMode.set (NimblPad::hold);
    e.entry.media.replay.set (true);
    EXPECT_EQ (a.replayButton.getButtonText(), "Replay");
    EXPECT_FALSE (a.replayButton.isEnabled());

    // A mode the panel does not know shows neither text nor icon, and a click starts over.
    e.entry.media.pressMode.set ((NimblPad::PressModeType)7);
    EXPECT_EQ (a.pressModeButton.getButtonText(), "");
    click (a.pressModeButton);
    EXPECT_EQ (e.entry.media.pressMode.get(), NimblPad::toggle);
}

TEST (MediaPanel, LoopAndReplaySwitchTheirEntryValues)
{
    struct Case
    {
        ZantorInfo::WhenFinishedType before, after;
        const char* text;
    };
    // Only finishedLoop is switched off by a click. The other values all go to loop, so a scene or
    // media follow-up is replaced, and a second click would lead to finishedNone and not back to
    // it.
    const Case cases[] = {{ZantorInfo::finishedNone, ZantorInfo::finishedLoop, "Loop On"},
                          {ZantorInfo::finishedLoop, ZantorInfo::finishedNone, "Loop Off"},
                          {ZantorInfo::finishedScene, ZantorInfo::finishedLoop, "Loop On"},
                          {ZantorInfo::finishedMedia, ZantorInfo::finishedLoop, "Loop On"}};
    for (const auto& c : cases)
    {
        Editor e ("song.wav");
        e.entry.media.nextSceneType.set (c.before);
        click (e.audio().loopButton);
        EXPECT_EQ (e.entry.media.nextSceneType.get(), c.after) << c.before;
        EXPECT_EQ (e.audio().loopButton.getButtonText(), c.text) << c.before;
        EXPECT_FALSE (e.audio().loopButton.getToggleState()) << "the tiles never toggle themselves";
    }

    Editor e ("song.wav");
    // A new entry has replay off, so the first click turns it on and the second off again.
    click (e.audio().replayButton);
    EXPECT_TRUE (e.entry.media.replay.get());
    EXPECT_EQ (e.audio().replayButton.getButtonText(), "Replay");
    click (e.audio().replayButton);
    EXPECT_FALSE (e.entry.media.replay.get());
}

TEST (MediaPanel, VideoSwitchesShowAndSetOnceOrLoop)
{
    Editor e ("clip.mp4");
    auto& v = e.video();
    EXPECT_EQ (v.onceButton.getButtonText(), "Once");
    EXPECT_EQ (v.loopButton.getButtonText(), "Loop");
    // The tiles mirror the entry. The scene and media values are neither once nor loop, so both
    // tiles stay dark and neither may be lit as a fallback.
    const std::tuple<ZantorInfo::WhenFinishedType, bool, bool> shown[] = {
        {ZantorInfo::finishedNone, true, false},
        {ZantorInfo::finishedLoop, false, true},
        {ZantorInfo::finishedScene, false, false},
        {ZantorInfo::finishedMedia, false, false},
    };
    for (const auto& [type, once, loop] : shown)
    {
        e.entry.media.nextSceneType.set (type);
        EXPECT_EQ (v.onceButton.getToggleState(), once) << type;
        EXPECT_EQ (v.loopButton.getToggleState(), loop) << type;
    }
    click (v.loopButton);
    EXPECT_EQ (e.entry.media.nextSceneType.get(), ZantorInfo::finishedLoop);
    // A second click on the lit tile must change nothing, unlike the audio editor's loop button,
    // which would go back to finishedNone. Only the once tile leads there.
    click (v.loopButton);
    EXPECT_EQ (e.entry.media.nextSceneType.get(), ZantorInfo::finishedLoop) << "the loop tile only sets loop";
    click (v.onceButton);
    EXPECT_EQ (e.entry.media.nextSceneType.get(), ZantorInfo::finishedNone);
    EXPECT_TRUE (v.onceButton.getToggleState());
}

TEST (MediaPanel, TheLayoutPlacesTheEditorsBelowThePathRow)
{
    Editor e ("song.wav");
    // 314 is what the audio editor asks for: the path row ends at 46 and 268 remain.
    e.panel.setBounds (0, 0, 212, 314);
    EXPECT_EQ (e.panel.getFileNameLabel().getBounds(), juce::Rectangle<int> (26, 9, 186, 27));
    EXPECT_EQ (e.audio().getBounds(), juce::Rectangle<int> (0, 46, 212, 268));
    auto& a = e.audio();
    // Child bounds are relative to the audio editor, not to the panel. Two columns of 104 with a
    // gap of 4 fill the width of 212.
    EXPECT_EQ (a.startSpinner.getBounds(), juce::Rectangle<int> (0, 33, 104, 29));
    EXPECT_EQ (a.endSpinner.getBounds(), juce::Rectangle<int> (108, 33, 104, 29));
    EXPECT_EQ (a.fadeOutSpinner.getBounds(), juce::Rectangle<int> (108, 116, 104, 29));
    // The tile ends flush with the editor: 144 + 68 = 212 and 198 + 70 = 268.
    EXPECT_EQ (a.replayButton.getBounds(), juce::Rectangle<int> (144, 198, 68, 70));
    EXPECT_EQ (e.panel.getDropTarget().getBounds(), juce::Rectangle<int> (0, 9, 212, 125));

    // The path changes without a new setBounds, so opening the video editor has to lay it out by
    // itself. Its two tiles fill the width as 103 + 6 + 103 = 212.
    e.entry.media.filePath.set ("clip.mp4");
    auto& v = e.video();
    EXPECT_EQ (v.onceButton.getBounds(), juce::Rectangle<int> (0, 32, 103, 70));
    EXPECT_EQ (v.loopButton.getBounds(), juce::Rectangle<int> (109, 32, 103, 70));
}

TEST (MediaPanel, TheDropTargetTakesOnlyMediaLibraryItems)
{
    // Button 5 and not 0, so that the index in the assignment below cannot be right by default.
    Editor e ("", 5);
    auto& target = e.panel.getDropTarget();
    // The text must begin with the prefix in exactly this case, and at least one character must
    // follow the #. A leading space already rules it out, and so does a value that is not a text.
    const std::pair<juce::var, bool> cases[] = {
        {"ZANTORMEDIA#clip.mp4", true},
        {"ZANTORMEDIA#notes.XYZ", true}, // any extension: the switcher decides
        {"zantormedia#clip.mp4", false},
        {"clip.mp4", false},
        {" ZANTORMEDIA#clip.mp4", false},
        {"ZANTORMEDIA#", false}, // names nothing
        {juce::var (12), false},
        {juce::var(), false},
    };
    for (const auto& [description, wanted] : cases)
        EXPECT_EQ (target.isInterestedInDragSource (dragOf (description)), wanted) << description.toString();

    target.itemDragEnter (dragOf ("ZANTORMEDIA#intro.wav"));
    EXPECT_EQ (target.getDraggedName(), "intro.wav");
    // Leaving drops the name that entering stored. Neither may assign anything; that is left to
    // itemDropped.
    target.itemDragExit (dragOf ("ZANTORMEDIA#intro.wav"));
    EXPECT_EQ (target.getDraggedName(), "");
    EXPECT_TRUE (e.assigned.empty());

    // What a media library item drags.
    const auto item = dragOf (makeZantorMediaDragText ("intro.wav"));
    ASSERT_TRUE (target.isInterestedInDragSource (item));
    target.itemDragEnter (item);
    target.itemDropped (item);
    // One drop gives one signal, carrying the selected button's index and the name without its
    // prefix.
    ASSERT_EQ (e.assigned.size(), 1u);
    EXPECT_EQ (e.assigned[0], std::make_pair (5, juce::String ("intro.wav")));
    EXPECT_EQ (target.getDraggedName(), "");
    EXPECT_EQ (e.entry.media.filePath.get(), "") << "the window assigns the file, not the target";
}

TEST (MediaPanel, ADraggedItemShowsItsNameOnAGreyField)
{
    Editor e ("", 0);
    auto& target = e.panel.getDropTarget();
    // Paints the target into a cleared image, without a window. A pixel that paint leaves alone
    // keeps alpha 0, which is how a missing field is recognised.
    auto fieldAt = [&target] (int x, int y)
    {
        juce::Image image (juce::Image::ARGB, target.getWidth(), target.getHeight(), true);
        juce::Graphics g (image);
        target.paint (g);
        return image.getPixelAt (x, y);
    };
    EXPECT_EQ (fieldAt (8, 8).getAlpha(), 0) << "the prompt has no field";
    target.itemDragEnter (dragOf (makeZantorMediaDragText ("intro.wav")));
    EXPECT_EQ (fieldAt (8, 8), juce::Colour (0xff6c6c6cu));
    target.itemDragExit (dragOf (makeZantorMediaDragText ("intro.wav")));
    EXPECT_EQ (fieldAt (8, 8).getAlpha(), 0);
}

TEST (MediaPanel, TypingAPointMovesItsNeighboursThroughTheEntrysSetters)
{
    Editor e ("song.wav");
    auto& m = e.entry.media;
    // The points are fade-in start and end, then fade-out start and end. The edits below build on
    // one another, so their order matters.
    setPoints (m, {0.1f, 0.2f, 0.7f, 0.9f});
    // Typed numbers are percent: 30 sets the start to 0.3, and the fade-in's length of 0.1 moves
    // its end to 0.4.
    typeInto (e.audio().startSpinner, "30");
    EXPECT_NEAR (m.mediaInEnd.get(), 0.4f, 1e-6) << "the fade-in keeps its length";
    // 250 is cut to 100 percent. The fade-out was 0.9 - 0.7 = 0.2 long, so its start lands on 0.8.
    typeInto (e.audio().endSpinner, "250");
    EXPECT_FLOAT_EQ (m.mediaOutEnd.get(), 1.0f);
    EXPECT_NEAR (m.mediaOutStart.get(), 0.8f, 1e-6) << "the fade-out keeps its length";
    EXPECT_EQ (numberOf (e.audio().fadeOutSpinner).getText(), "80");
    typeInto (e.audio().fadeInSpinner, "95");
    EXPECT_NEAR (m.mediaOutStart.get(), 0.95f, 1e-6) << "the fade-in end pushes the fade-out start";
    // 0 lies before the start at 0.3, so the fade-out start stops there and pulls the fade-in end
    // down from 0.95 with it.
    typeInto (e.audio().fadeOutSpinner, "0");
    EXPECT_NEAR (m.mediaOutStart.get(), 0.3f, 1e-6) << "kept above the start";
    EXPECT_NEAR (m.mediaInEnd.get(), 0.3f, 1e-6);
}

//==============================================================================
TEST_F (SessionFixture, TheEditorsChangesReachTheSwitcherAndDragsAreSentOnRelease)
{
    switcher_testing::ZantorSessionRig rig (*session);
    ASSERT_TRUE (rig.isReady());
    ASSERT_TRUE (rig.connect());
    // The model counts media buttons from 0 and the messages from 1, so slot 3 appears as
    // /MediaFiles/4/ below.
    auto& stored = rig.model().mediaFiles[3];
    stored.filePath.set ("song.Wav");
    rig.receivedSince (0, 0);

    // The window's edited copy of media button 3, linked both ways with the stored slot.
    Editor e ({}, -1);
    // Declared after the editor, so the links are cut before the entry they write to is destroyed.
    std::vector<sigslot::scoped_connection> links;
    e.entry.index.set (3);
    ZantorInfo::linkMediaFile (stored, e.entry.media, &links);
    e.panel.deviceKey.set (rig.key);
    ASSERT_TRUE (e.audio().isVisible());

    // Marked only now, so that whatever the linking sent is not counted among the clicks'
    // messages.
    auto mark = rig.mark();
    click (e.audio().replayButton); // before the mode: in hold the replay tile is disabled
    click (e.audio().pressModeButton);
    EXPECT_EQ (rig.receivedSince (mark, 2), (juce::StringArray{"/show/MediaFiles/4/replay s:true", "/show/MediaFiles/4/press_mode s:hold"}));

    mark = rig.mark();
    // The drag is left unfinished. The flag and the trim have already crossed the link into the
    // stored slot, so it is the flag there that has to hold the messages back.
    dragCaption (e.audio().startSpinner, {15.0f, 25.0f}, false);
    EXPECT_TRUE (stored.envelopeDragging.get());
    EXPECT_NEAR (stored.mediaInStart.get(), 0.1f, 1e-6);
    EXPECT_EQ (mediaFieldsIn (rig.receivedSince (mark, 0)).size(), 0) << "nothing is sent while a point is dragged";

    auto& spinner = e.audio().startSpinner;
    // Ends the drag by hand, through the listener interface.
    static_cast<juce::MouseListener&> (spinner).mouseUp (transform_testing::eventFor (spinner, spinner, {5, 5}, {5, 5}));
    EXPECT_FALSE (stored.envelopeDragging.get());
    // The release sends the four points together and in this order, although only the start was
    // dragged.
    EXPECT_EQ (mediaFieldsIn (rig.receivedSince (mark, 4)),
               (juce::StringArray{"/show/MediaFiles/4/media_in_start", "/show/MediaFiles/4/media_out_end", "/show/MediaFiles/4/media_in_end",
                                  "/show/MediaFiles/4/media_out_start"}));
    EXPECT_TRUE (rig.receivedSince (mark, 0).contains ("/show/MediaFiles/4/media_in_start s:0.1"));
}
} // namespace media_panel_tests
