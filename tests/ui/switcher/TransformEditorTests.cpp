/*
 * Drives the transform editor with synthetic pointer events and property writes, and checks the
 * transform, component bounds and editing flag that come out. Gestures on the positioner, the crop
 * strips and the corner handles all end in the one transform property of the editor, which is also
 * where a test puts its starting picture. The handles and the floating bar live in the scene
 * builder, not in the editor, and only while the editor is active, so tests that drag a handle or
 * look at its place on screen activate the editor first.
 */
#include "ui/switcher/panels/scene/TransformEditor.h"

#include "MessageLoop.h"
#include "SessionTestFixture.h"
#include "TransformEditorRig.h"
#include "ZantorWindowRig.h"

#include "ui/switcher/ZantorSceneBuilderComponent.h"

#include <gtest/gtest.h>

using transform_testing::dragBy;
using transform_testing::makeTransform;
using transform_testing::Transform;

namespace
{
// Canvas and source share this size here, so a full crop on a full output is a 1:1 picture. It is
// also the default crop and source of EditorRig::show.
const juce::Rectangle<int> fullCanvas (0, 0, 1920, 1080);

/** A scene builder (the handles' host) holding a half-scale preview that holds the editor. */
struct EditorRig
{
    // These four are handed to the host's constructor, so they must be declared before it. Members
    // are destroyed in reverse order, which means the editor goes first, while the preview and the
    // host still exist.
    Property_Base<BaseSessionInfo::UID> key{emptySessionKey};
    juce::PropertySet store;
    Property_Base<bool> showWindowOpen{false};
    switcher_testing::FolderChooserProbe chooser;
    ZantorSceneBuilderComponent host;
    juce::Component preview;
    TransformEditor editor;

    explicit EditorRig (Session& session)
        : host (session, key, store, showWindowOpen, chooser)
    {
        host.setSize (960, 540);
        // Hit testing with getComponentAt skips invisible components, so the test that looks up
        // what lies under a handle depends on this.
        host.setVisible (true);
        preview.setBounds (fullCanvas);
        // One canvas pixel is half a host pixel. The editor keeps working in canvas units, while
        // the handles and the bar, being children of the host, are placed in host pixels.
        preview.setTransform (juce::AffineTransform::scale (0.5f));
        host.addAndMakeVisible (preview);
        // Added without being made visible: showing the editor is left to its active property.
        preview.addChildComponent (editor);
    }

    // Replaces the whole transform in one write, so a test that counts writes must connect its
    // counter after this call.
    void show (juce::Rectangle<int> output, juce::Rectangle<float> crop = fullCanvas.toFloat(), juce::Rectangle<int> source = fullCanvas)
    {
        editor.transform.set (makeTransform (source, crop, output));
    }

    juce::Rectangle<int> output() const { return editor.transform.get().outputRect; }
    juce::Rectangle<float> crop() const { return editor.transform.get().cropRect; }

    // Takes 't', 'b' or 'l'; any other character gives the right strip.
    TransformCropper& strip (char which)
    {
        auto& p = editor.getPositioner();
        return which == 't' ? p.topStrip : which == 'b' ? p.bottomStrip
                                       : which == 'l'   ? p.leftStrip
                                                        : p.rightStrip;
    }
};

// The result is in the component's own coordinates, which is what dragBy expects for its press
// point.
juce::Point<float> middleOf (const juce::Component& c)
{
    return c.getLocalBounds().getCentre().toFloat();
}
using TransformPositionerTest = SessionFixture;
using TransformCropperTest = SessionFixture;
using TransformScalerTest = SessionFixture;
using TransformEditorTest = SessionFixture;
} // namespace

// The limits are 0 and canvas size minus picture size, and they swap roles once the picture is
// larger than the canvas. For a 640 wide picture x stays within 0 to 1920 - 640 = 1280. For a 2400
// by 1400 one x stays within 1920 - 2400 = -480 to 0, and y within 1080 - 1400 = -320 to 0.
TEST_F (TransformPositionerTest, MovingStopsAtTheCanvas)
{
    struct Case
    {
        const char* label;
        juce::Rectangle<int> start;
        juce::Point<float> offset;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        {"a small move follows the pointer", {100, 100, 640, 360}, {30, -20}, {130, 80, 640, 360}},
        {"past the right edge stops there", {100, 100, 640, 360}, {5000, 20}, {1280, 120, 640, 360}},
        {"past the top-left corner stops there", {100, 100, 640, 360}, {-500, -500}, {0, 0, 640, 360}},
        {"a picture larger than the canvas keeps covering it", {-100, -100, 2400, 1400}, {500, 0}, {0, -100, 2400, 1400}},
        {"and stops where its far edge meets the canvas", {-100, -100, 2400, 1400}, {-1000, -1000}, {-480, -320, 2400, 1400}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EditorRig rig (*session);
        rig.show (c.start);
        dragBy (rig.editor.getPositioner(), {300, 300}, {c.offset});
        EXPECT_EQ (rig.output(), c.expected);
        // The positioner's bounds are the output rectangle in canvas units, so the component has
        // to move along with the value.
        EXPECT_EQ (rig.editor.getPositioner().getBounds(), c.expected);
    }
}

// Two drag steps within one press must give one true and one false. Recording the whole sequence,
// instead of reading the flag at the end, also catches a flicker between the steps.
TEST_F (TransformPositionerTest, EditingHoldsWhileThePictureIsHeld)
{
    EditorRig rig (*session);
    rig.show ({100, 100, 640, 360});
    std::vector<bool> seen;
    // Every announcement: the links to the bar's fields announce each change once.
    sigslot::scoped_connection c = rig.editor.editing.changed.connect ([&] (bool v)
                                                                       { seen.push_back (v); });
    dragBy (rig.editor.getPositioner(), {300, 300}, {{10, 0}, {20, 0}});
    EXPECT_EQ (seen, (std::vector<bool>{true, false}));
}

// The crop moves against the pointer, scaled by crop size over output size: 960 / 1920 = 0.5, so a
// drag of -100 moves the crop to x = 50. Its far limit is source size minus crop size, here 1920 -
// 960 = 960 and 1080 - 540 = 540.
TEST_F (TransformPositionerTest, PanningMovesTheCropInsideTheSource)
{
    struct Case
    {
        const char* label;
        juce::Point<float> offset;
        juce::Rectangle<float> expectedCrop;
    };
    // A quarter of the source shown on the whole canvas: one pointer pixel is half a source pixel.
    const Case cases[] = {
        {"right would pass the source's left edge: stops at 0", {100, 0}, {0, 0, 960, 540}},
        {"left pans into the source", {-100, 0}, {50, 0, 960, 540}},
        {"far up-left stops at the source's far corner", {-5000, -5000}, {960, 540, 960, 540}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EditorRig rig (*session);
        rig.show (fullCanvas, {0, 0, 960, 540});
        // The same positioner gesture changes the crop in this mode and the output rectangle in
        // moveLayer, so the mode must be set before the press.
        rig.editor.editMode.set (moveContent);
        dragBy (rig.editor.getPositioner(), {500, 500}, {c.offset});
        EXPECT_EQ (rig.crop(), c.expectedCrop);
        EXPECT_EQ (rig.output(), fullCanvas) << "panning leaves the picture where it is";
        EXPECT_FALSE (rig.editor.editing.get());
    }
}

// Cropping keeps the picture's scale, so output and crop change together. With 1920 source pixels
// on 640 canvas pixels the ratio is 3: pulling the top far down leaves 10 canvas pixels, 450 to
// 460, and 30 source pixels, 1050 to 1080. Pulling outwards ends where the source has nothing more
// to uncover.
TEST_F (TransformCropperTest, EdgesCropAndStopAtTheLimits)
{
    struct Case
    {
        const char* label;
        juce::Rectangle<int> output;
        juce::Rectangle<float> crop;
        char strip;
        juce::Point<float> offset;
        juce::Rectangle<int> expectedOutput;
        juce::Rectangle<float> expectedCrop;
    };
    const auto full = fullCanvas.toFloat();
    const Case cases[] = {
        {"top pulled far down leaves 10 pixels", {100, 100, 640, 360}, full, 't', {0, 2000}, {100, 450, 640, 10}, {0, 1050, 1920, 30}},
        {"top pulled up stops at the source's top", {0, 100, 1920, 980}, {0, 100, 1920, 980}, 't', {0, -500}, fullCanvas, full},
        {"left pulled in crops the source under it", fullCanvas, full, 'l', {100, 0}, {100, 0, 1820, 1080}, {100, 0, 1820, 1080}},
        {"bottom pulled out uncovers the rest of the source", {0, 0, 1920, 540}, {0, 0, 1920, 540}, 'b', {0, 900}, fullCanvas, full},
        {"right pulled far in leaves 10 pixels", {100, 100, 640, 360}, full, 'r', {-2000, 0}, {100, 100, 10, 360}, {0, 0, 30, 1080}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EditorRig rig (*session);
        rig.show (c.output, c.crop);
        auto& strip = rig.strip (c.strip);
        // A strip is pressed in its middle, and the offset is then applied in the coordinates of
        // the strip's parent.
        dragBy (strip, middleOf (strip), {c.offset});
        EXPECT_EQ (rig.output(), c.expectedOutput);
        EXPECT_EQ (rig.crop(), c.expectedCrop);
        EXPECT_EQ (rig.editor.transform.get().sourceRect, fullCanvas);
    }
}

// Nothing is cropped away, so there is nothing to uncover on the right. The write counter shows
// that such a drag does not even store an equal transform again.
TEST_F (TransformCropperTest, AnUncroppedFullPictureCannotGrow)
{
    EditorRig rig (*session);
    int writes = 0;
    sigslot::scoped_connection c = rig.editor.transform.changed.connect ([&] (const Transform&)
                                                                         { ++writes; });
    auto& strip = rig.strip ('r');
    dragBy (strip, middleOf (strip), {{50, 0}, {300, 0}});
    EXPECT_EQ (writes, 0);
    EXPECT_EQ (rig.output(), fullCanvas);
}

// Calls the scaling function directly, without a drag. One factor applies to both sides and the
// opposite corner stays put. From (960, 0, 480, 270) the right edge allows a factor of 960 / 480 =
// 2 and the bottom edge 1080 / 270 = 4; the smaller one wins and gives 960 by 540. For bottom-left
// an offset of (320, -180) halves 640 by 360, and the fixed right edge at 740 puts x at 740 - 320
// = 420.
TEST_F (TransformScalerTest, CornersScaleAboutTheOppositeCorner)
{
    struct Case
    {
        const char* label;
        juce::Rectangle<float> start;
        int corner;
        juce::Point<int> offset;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        {"bottom-right far out meets both edges at once", {0, 0, 960, 540}, TransformScaler::bottomRight, {5000, 5000}, fullCanvas},
        {"top-right far out meets both edges at once", {0, 540, 960, 540}, TransformScaler::topRight, {5000, -5000}, fullCanvas},
        {"a sideways pull follows the diagonal", {0, 0, 960, 540}, TransformScaler::bottomRight, {480, 270}, {0, 0, 1440, 810}},
        {"the nearer edge stops the growth", {960, 0, 480, 270}, TransformScaler::bottomRight, {5000, 5000}, {960, 0, 960, 540}},
        {"past the opposite corner is nothing at that corner", {100, 100, 640, 360}, TransformScaler::topLeft, {3000, 3000}, {740, 460, 0, 0}},
        {"bottom-left shrinks toward the top-right", {100, 100, 640, 360}, TransformScaler::bottomLeft, {320, -180}, {420, 100, 320, 180}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto r = TransformScaler::scaledRect (c.start, c.corner, c.offset);
        // The result is optional, so it has to be checked before it is dereferenced below.
        ASSERT_TRUE (r.has_value());
        EXPECT_EQ (*r, c.expected);
    }
    EXPECT_FALSE (TransformScaler::scaledRect ({10, 10, 0, 50}, TransformScaler::bottomRight, {10, 10})) << "no ratio to keep";
    // An edge marker is no corner and has no opposite corner to scale about, so it gives no
    // result.
    EXPECT_FALSE (TransformScaler::scaledRect ({10, 10, 50, 50}, TransformScaler::edgeMarker, {10, 10}));
}

// Covers the way from a handle in the host to the stored transform. The drag is left unreleased so
// that the editing flag can be seen set before mouseUp clears it.
TEST_F (TransformScalerTest, AHandleDragScalesTheEditedTransform)
{
    EditorRig rig (*session);
    rig.show ({0, 0, 960, 540}, {0, 0, 960, 540});
    // The drag positions are taken in the handle's parent, and a handle has the host as its parent
    // only after activation.
    rig.editor.active.set (true);
    auto& handle = rig.editor.getHandle (7); // bottom-right
    // Handle pixels are canvas units, however small the preview.
    dragBy (handle, {6, 6}, {{480, 270}}, false);
    EXPECT_EQ (rig.output(), juce::Rectangle<int> (0, 0, 1440, 810));
    EXPECT_EQ (rig.crop(), juce::Rectangle<float> (0, 0, 960, 540)) << "scaling keeps the crop";
    EXPECT_TRUE (rig.editor.editing.get());
    handle.mouseUp (transform_testing::eventFor (handle, handle, {6, 6}, {6, 6}));
    EXPECT_FALSE (rig.editor.editing.get());
}

// With a width of 0 there is no aspect ratio to scale by, so both drag steps must leave the
// transform property unwritten.
TEST_F (TransformScalerTest, AZeroSizedStartWritesNothing)
{
    EditorRig rig (*session);
    rig.show ({100, 100, 0, 300});
    rig.editor.active.set (true);
    int writes = 0;
    sigslot::scoped_connection c = rig.editor.transform.changed.connect ([&] (const Transform&)
                                                                         { ++writes; });
    dragBy (rig.editor.getHandle (7), {6, 6}, {{50, 50}, {100, 100}});
    EXPECT_EQ (writes, 0);
}

TEST_F (TransformEditorTest, AFreshEditorShowsTheWholeCanvasHidden)
{
    EditorRig rig (*session);
    EXPECT_EQ (rig.editor.getBounds(), fullCanvas);
    EXPECT_EQ (rig.editor.getPositioner().getBounds(), fullCanvas);
    EXPECT_EQ (rig.editor.editMode.get(), moveLayer);
    EXPECT_FALSE (rig.editor.isVisible());
    // The handles exist from the start and can be asked for by index 0 to 7, but they have no
    // parent until activation.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (rig.editor.getHandle (i).getParentComponent(), nullptr);
}

// The nine added children are the eight handles and the floating bar. Counting against the number
// taken before activation keeps the test independent of the scene builder's own children, and
// shows that deactivation takes the same nine out again.
TEST_F (TransformEditorTest, ActivationMovesTheHandlesIntoTheHostOnce)
{
    EditorRig rig (*session);
    const auto before = rig.host.getNumChildComponents();
    rig.editor.active.set (true);
    EXPECT_TRUE (rig.editor.isVisible());
    EXPECT_EQ (rig.host.getNumChildComponents(), before + 9);
    EXPECT_EQ (rig.editor.getFloatingEditor().getParentComponent(), &rig.host);
    EXPECT_TRUE (rig.editor.getHandle (3).isVisible());

    rig.editor.active.set (true);
    EXPECT_EQ (rig.host.getNumChildComponents(), before + 9) << "an equal value changes nothing";

    rig.editor.active.set (false);
    EXPECT_EQ (rig.host.getNumChildComponents(), before);
    EXPECT_FALSE (rig.editor.isVisible());
    EXPECT_EQ (rig.editor.getHandle (0).getParentComponent(), nullptr);
}

// Activation still shows the editor when no host is found; just the handles stay without a parent.
TEST_F (TransformEditorTest, WithoutAHostTheHandlesStayOut)
{
    TransformEditor lone;
    lone.active.set (true);
    EXPECT_TRUE (lone.isVisible());
    EXPECT_EQ (lone.getHandle (0).getParentComponent(), nullptr);
    lone.active.set (false);

    // Only a scene builder hosts the handles: any other parent leaves them out.
    juce::Component window, preview;
    window.addAndMakeVisible (preview);
    TransformEditor inPlainParent;
    preview.addChildComponent (inPlainParent);
    inPlainParent.active.set (true);
    EXPECT_EQ (inPlainParent.getHandle (0).getParentComponent(), nullptr);
    // The one child is the preview itself, so neither handles nor bar were added to the plain
    // parent.
    EXPECT_EQ (window.getNumChildComponents(), 1);
    inPlainParent.active.set (false);
}

// Output (100, 100, 640, 360) becomes (50, 50, 320, 180) in host pixels. Two pixels inside, the
// corner handles are centred on (52, 52) and (368, 228), and the bar starts at 228 + 10 = 238.
// With the picture's bottom at 540 the bar would not fit below, so it goes above: 402 - 10 - 26 =
// 366.
TEST_F (TransformEditorTest, HandlesAndBarFollowThePictureOnTheScaledPreview)
{
    struct Case
    {
        const char* label;
        juce::Rectangle<int> output;
        juce::Point<int> topLeft, bottomRight, topEdge, leftEdge;
        juce::Rectangle<int> bar;
    };
    // On screen the picture is half size; the handles sit 2 px inside its corners.
    const Case cases[] = {
        {"the bar sits 10 px below the picture", {100, 100, 640, 360}, {52, 52}, {368, 228}, {210, 52}, {52, 140}, {55, 238, 311, 26}},
        {"near the bottom it sits 10 px above", {100, 800, 640, 280}, {52, 402}, {368, 538}, {210, 402}, {52, 470}, {55, 366, 311, 26}},
        {"at the far left it stays inside", {0, 0, 100, 100}, {2, 2}, {48, 48}, {25, 2}, {2, 25}, {0, 58, 311, 26}},
        {"at the far right it stays inside", {1820, 0, 100, 100}, {912, 2}, {958, 48}, {935, 2}, {912, 25}, {650, 58, 311, 26}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EditorRig rig (*session);
        // Activating before setting the transform makes this a test of following a change, not
        // just of the first placement.
        rig.editor.active.set (true);
        rig.show (c.output);
        EXPECT_EQ (rig.editor.getHandle (0).getBounds().getCentre(), c.topLeft);
        EXPECT_EQ (rig.editor.getHandle (7).getBounds().getCentre(), c.bottomRight);
        EXPECT_EQ (rig.editor.getHandle (2).getBounds().getCentre(), c.topEdge);
        EXPECT_EQ (rig.editor.getHandle (5).getBounds().getCentre(), c.leftEdge);
        EXPECT_EQ (rig.editor.getFloatingEditor().getBounds(), c.bar);
    }
}

// The marker lies over the strip in the host, so without letting the press through it would block
// cropping at that spot. A corner handle has to take the press itself, because it starts the
// scaling.
TEST_F (TransformEditorTest, EdgeMarkersLetPressesThroughToTheStrip)
{
    EditorRig rig (*session);
    rig.show ({100, 100, 640, 360});
    rig.editor.active.set (true);
    auto& marker = rig.editor.getHandle (2);
    EXPECT_EQ (rig.host.getComponentAt (marker.getBounds().getCentre()), &rig.editor.getPositioner().topStrip);
    auto& corner = rig.editor.getHandle (0);
    EXPECT_EQ (rig.host.getComponentAt (corner.getBounds().getCentre()), &corner);
}

// triggerClick only posts the click, so the mode changes once the message loop runs. Each wait
// ends as soon as the mode has changed, or fails after 2000 ms.
TEST_F (TransformEditorTest, PanButtonTogglesTheMode)
{
    EditorRig rig (*session);
    auto& button = rig.editor.getFloatingEditor().button;
    button.triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.editor.editMode.get() == moveContent; },
                                                       2000));
    EXPECT_TRUE (button.getToggleState());
    button.triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.editor.editMode.get() == moveLayer; },
                                                       2000));
    EXPECT_FALSE (button.getToggleState());
}

// After a cancel in the middle of a press, further drag events of that press must do nothing: the
// picture stays at x = 110 although the pointer moves on by 60. The release and a new press start
// afresh from there, which gives 110 + 20 = 130.
TEST_F (TransformEditorTest, CancelInteractionEndsTheDrag)
{
    EditorRig rig (*session);
    rig.show ({100, 100, 640, 360});
    auto& positioner = rig.editor.getPositioner();
    dragBy (positioner, {300, 300}, {{10, 0}}, false);
    EXPECT_EQ (rig.output().getX(), 110);

    // Leaves the default mode so that the check after the cancel shows the mode being put back as
    // well.
    rig.editor.editMode.set (moveContent);
    rig.editor.cancelInteraction();
    EXPECT_EQ (rig.editor.editMode.get(), moveLayer);
    auto& frame = *positioner.getParentComponent();
    const auto down = juce::Point<float> (400, 400);
    positioner.mouseDrag (transform_testing::eventFor (positioner, frame, down, down + juce::Point<float> (60, 0)));
    EXPECT_EQ (rig.output().getX(), 110) << "the rest of the press is ignored";
    positioner.mouseUp (transform_testing::eventFor (positioner, frame, down, down));

    dragBy (positioner, {300, 300}, {{20, 0}});
    EXPECT_EQ (rig.output().getX(), 130) << "the next press works";
}

// The flag travels from a single field through its pair and the bar up to the editor. Whoever
// watches the editor's flag therefore sees a caption drag just like a drag on the picture.
TEST_F (TransformEditorTest, FieldCaptionsSetEditing)
{
    EditorRig rig (*session);
    auto& xy = *rig.editor.getFloatingEditor().xySpinner;
    xy.ySpinner.editing.set (true);
    EXPECT_TRUE (rig.editor.editing.get());
    xy.ySpinner.editing.set (false);
    EXPECT_FALSE (rig.editor.editing.get());
}

// The three slots are separated by gaps of 4 pixels: 28 + 4 = 32, then 32 + 120 + 4 = 156, and 156
// + 155 = 311 is the width of the bar.
TEST_F (TransformEditorTest, BarLaysOutInItsSlots)
{
    EditorRig rig (*session);
    auto& bar = rig.editor.getFloatingEditor();
    EXPECT_EQ (bar.getBounds().getWidth(), 311);
    EXPECT_EQ (bar.button.getBounds(), juce::Rectangle<int> (0, 0, 28, 26));
    EXPECT_EQ (bar.xySpinner->getBounds(), juce::Rectangle<int> (32, 0, 120, 26));
    EXPECT_EQ (bar.whSpinner->getBounds(), juce::Rectangle<int> (156, 0, 155, 26));
}
