// The overlay button editor through the component API: the drop target or the file's name
// with the adjust controls, by selection, file and section; the picture-only drop filter and
// what a drop asks for; ADJUST and the window's adjust flag; the layout.

#include "ui/switcher/panels/scene/OverlayPanel.h"

#include "ui/switcher/ZantorMediaDrag.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace overlay_panel_tests
{
// The panel is given no session here, so this key only has to differ from emptySessionKey for the
// editor to follow its selection.
const BaseSessionInfo::UID someSwitcher{0x0100007f, 29};

/** The editor as the control panel holds it: the OVERLAY section open, a switcher's key
    linked in, active; overlay button 0 selected. */
struct Editor
{
    OverlayEditCopy selection;
    Property_Base<ToggleGroup> group{overlayGroup};
    OverlayPanel::AssignMediaSignal assignMedia;
    std::vector<std::pair<int, juce::String>> assigned;
    // Stands in for the receiver of a drop and records what was asked for, in order. It is
    // declared after the signal and the vector it uses, so it disconnects before either is
    // destroyed.
    sigslot::scoped_connection assignedConnection = assignMedia.connect ([this] (std::pair<int, juce::String> a)
                                                                         { assigned.push_back (a); });
    // Declared last because it is built from selection, group and assignMedia: they exist before
    // it and outlive it.
    OverlayPanel panel{selection, group, assignMedia};

    // The path and index are in place before the key and the active flag are set, so a new Editor
    // shows how the panel reads existing values. With the defaults, an empty path at button 0, it
    // shows the drop target.
    explicit Editor (const juce::String& path = {}, int index = 0)
    {
        selection.overlay.filePath.set (path);
        selection.index.set (index);
        panel.setBounds (0, 0, 214, 134);
        panel.deviceKey.set (someSwitcher);
        panel.active.set (true);
    }

    bool showsDropTarget() { return panel.getDropTarget().isVisible(); }
    // Wants the four controls together, so a panel that switched only some of them counts as
    // showing neither state. isVisible() reads a component's own flag and not its parents', which
    // is why these checks work without a window and even while the panel itself is hidden.
    bool showsAdjustControls()
    {
        return panel.getFileNameLabel().isVisible() && panel.getHeadingLabel().isVisible() && panel.getDivider().isVisible() && panel.getAdjustButton().isVisible();
    }
};

juce::DragAndDropTarget::SourceDetails dragOf (const juce::var& description)
{
    // Static, so the pointer in the returned details stays valid after this function has returned.
    static juce::Component source;
    return {description, &source, {10, 10}};
}

TEST (OverlayPanel, ShowsTheDropTargetOrTheFileWithItsAdjustControls)
{
    struct Case
    {
        const char* path;
        int index;
        bool drop;
    };
    // A picture shows only when the path names a file and a button is selected: "/" at button 2
    // fails the first condition, "logo.png" at -1 the second.
    const Case cases[] = {
        {"", 0, true},
        {"/", 2, true},
        {"logo.png", -1, true},
        {"logo.png", 0, false},
        {"LOWER THIRD.JPG", 6, false},
        // Whatever the switcher holds is shown; only "/" and nothing mean no picture.
        {"odd.gif", 3, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.path) + " at " + juce::String (c.index));
        // A new editor for each case tests the first reading of the values; the next test changes
        // them on a living panel.
        Editor e (c.path, c.index);
        EXPECT_TRUE (e.panel.isVisible());
        // The height asked for is the same with and without a picture, so a change between the two
        // does not move what lies around the panel.
        EXPECT_EQ (e.panel.preferredHeight.get(), 134);
        EXPECT_EQ (e.showsDropTarget(), c.drop);
        EXPECT_EQ (e.panel.getFileNameLabel().isVisible(), !c.drop);
        EXPECT_EQ (e.panel.getAdjustButton().isVisible(), !c.drop);
        if (!c.drop)
        {
            EXPECT_EQ (e.panel.getFileNameLabel().getText(), c.path);
        }
    }
}

TEST (OverlayPanel, RefreshesFromTheFilePathTheSelectionAndTheSection)
{
    Editor e ("/");
    ASSERT_TRUE (e.showsDropTarget());
    e.selection.overlay.filePath.set ("logo.png");
    EXPECT_TRUE (e.showsAdjustControls()) << "a file assigned through the switcher shows at once";
    EXPECT_EQ (e.panel.getFileNameLabel().getText(), "logo.png");
    e.selection.overlay.filePath.set ("/");
    EXPECT_TRUE (e.showsDropTarget());

    e.selection.overlay.filePath.set ("logo.png");
    // The path stays "logo.png" while the index goes to -1 and then to 4, so the index alone has
    // to bring the drop target up and take it away again.
    e.selection.index.set (-1);
    EXPECT_TRUE (e.showsDropTarget()) << "no overlay button selected";
    e.selection.index.set (4);
    EXPECT_TRUE (e.showsAdjustControls());

    e.group.set (mediaGroup);
    EXPECT_FALSE (e.panel.getContent().isVisible());
    e.group.set (overlayGroup);
    EXPECT_TRUE (e.panel.getContent().isVisible());

    // The key is emptied before the path changes, so the panel must miss the change to "/".
    // Setting the key again has to read the path afresh, since the path does not change a second
    // time.
    e.panel.deviceKey.set (emptySessionKey);
    e.selection.overlay.filePath.set ("/");
    EXPECT_TRUE (e.showsAdjustControls()) << "without a switcher it follows no path and keeps what it showed";
    e.panel.deviceKey.set (someSwitcher);
    EXPECT_TRUE (e.showsDropTarget());

    // The same pattern with the active flag: the change to "logo.png" is missed while inactive and
    // picked up by the read on activation.
    e.panel.active.set (false);
    EXPECT_FALSE (e.panel.isVisible());
    e.selection.overlay.filePath.set ("logo.png");
    EXPECT_TRUE (e.showsDropTarget()) << "an inactive editor follows nothing";
    e.panel.active.set (true);
    EXPECT_TRUE (e.showsAdjustControls());
}

TEST (OverlayPanel, TakesOnlyMediaDragsOfPictures)
{
    Editor e;
    auto& target = e.panel.getDropTarget();
    struct Case
    {
        juce::var description;
        bool accepted;
    };
    // Three things are needed: a description that is text, the exact prefix in its own case, and a
    // name ending in png, jpg or jpeg in either case. A gif is refused as a drop although the
    // editor shows one the switcher already holds.
    const Case cases[] = {
        {makeZantorMediaDragText ("logo.png"), true},
        {makeZantorMediaDragText ("LOGO.PNG"), true},
        {makeZantorMediaDragText ("photo.Jpg"), true},
        {makeZantorMediaDragText ("photo.jpeg"), true},
        {makeZantorMediaDragText ("spinner.gif"), false},
        {makeZantorMediaDragText ("clip.mp4"), false},
        {makeZantorMediaDragText ("song.wav"), false},
        {"logo.png", false},
        {"zantormedia#logo.png", false},
        {makeZantorMediaDragText (""), false},
        {juce::var (42), false},
        {juce::var(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description.toString());
        EXPECT_EQ (target.isInterestedInDragSource (dragOf (c.description)), c.accepted);
    }
}

TEST (OverlayPanel, ADropAsksForTheSelectedButtonEvenWithNoneSelected)
{
    Editor e;
    auto& target = e.panel.getDropTarget();
    const auto drag = dragOf (makeZantorMediaDragText ("LOGO.PNG"));
    target.itemDragEnter (drag);
    EXPECT_EQ (target.getDraggedName(), "LOGO.PNG") << "shown without the prefix";
    target.itemDragExit (drag);
    EXPECT_EQ (target.getDraggedName(), "");

    // The name is entered again before each drop, and itemDropped has to clear it by itself, as no
    // itemDragExit follows.
    target.itemDragEnter (drag);
    target.itemDropped (drag);
    e.selection.index.set (-1);
    target.itemDragEnter (drag);
    target.itemDropped (drag);
    const std::vector<std::pair<int, juce::String>> expected{{0, "LOGO.PNG"}, {-1, "LOGO.PNG"}};
    EXPECT_EQ (e.assigned, expected) << "the receiver decides what an index of -1 means";
    EXPECT_EQ (target.getDraggedName(), "");
    // assignMedia is connected only to the recorder, so the path is still empty after both drops.
    EXPECT_TRUE (e.showsDropTarget()) << "the editor itself changes nothing";
}

TEST (OverlayPanel, AdjustFlipsTheWindowsFlagWhichDrivesTheButton)
{
    Editor e ("logo.png");
    auto& adjust = e.panel.getAdjustButton();
    adjust.triggerClick();
    // triggerClick() posts the click instead of running it, so the message loop has to turn before
    // the flag can change. The timeout keeps a lost click from hanging the test.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return e.selection.placing.get(); },
                                                       3000));
    EXPECT_TRUE (adjust.getToggleState());
    adjust.triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !e.selection.placing.get(); },
                                                       3000))
        << "twice returns to off";
    EXPECT_FALSE (adjust.getToggleState());

    // A change made elsewhere (the window selecting another button) only shows.
    std::vector<bool> seen;
    // Connected after the two clicks, so it records only the changes made directly below.
    sigslot::scoped_connection watch = e.selection.placing.changed.connect ([&] (bool on)
                                                                            { seen.push_back (on); });
    e.selection.placing.set (true);
    EXPECT_TRUE (adjust.getToggleState());
    e.selection.placing.set (false);
    EXPECT_FALSE (adjust.getToggleState());
    // If showing the flag had triggered a click, that click would still be waiting in the queue.
    // Delivering it now would flip placing again and add a third entry to seen.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (seen, (std::vector<bool>{true, false})) << "no click of the button followed";
}

TEST (OverlayPanel, LaysOutTheNameHeadingDividerAndAdjust)
{
    Editor e ("logo.png");
    // From top to bottom the name takes 9 to 36, the heading 43 to 63, the divider 63 to 64 and
    // the button 71 to 98. The drop target covers the same area from 9 down to the lower edge, 9 +
    // 125 = 134, which is possible because the two states are not shown together.
    EXPECT_EQ (e.panel.getContent().getBounds(), juce::Rectangle<int> (0, 0, 214, 134));
    EXPECT_EQ (e.panel.getDropTarget().getBounds(), juce::Rectangle<int> (0, 9, 214, 125));
    EXPECT_EQ (e.panel.getFileNameLabel().getBounds(), juce::Rectangle<int> (26, 9, 188, 27));
    EXPECT_EQ (e.panel.getHeadingLabel().getBounds(), juce::Rectangle<int> (0, 43, 214, 20));
    EXPECT_EQ (e.panel.getDivider().getBounds(), juce::Rectangle<int> (0, 63, 214, 1));
    EXPECT_EQ (e.panel.getAdjustButton().getBounds(), juce::Rectangle<int> (0, 71, 214, 27));

    // The name's left inset of 26 is more than the width of 20, so its x stops at the right edge
    // and its width at 0 instead of turning negative.
    e.panel.setSize (20, 30);
    EXPECT_EQ (e.panel.getFileNameLabel().getBounds(), juce::Rectangle<int> (20, 9, 0, 12));
    EXPECT_EQ (e.panel.getAdjustButton().getHeight(), 0) << "nothing left below";
}
} // namespace overlay_panel_tests
