// The transform editor bound to a switcher's state the way its owners bind it, against the
// switcher emulator through the real remote control: a drag is held back while the picture
// is held and sent once on release, and the switcher's own reports do not move a held layer.

#include "ui/switcher/panels/scene/TransformEditor.h"

#include "SessionTestFixture.h"
#include "TransformEditorRig.h"
#include "ZantorSessionRig.h"

#include <gtest/gtest.h>

using switcher_testing::ZantorSessionRig;
using transform_testing::dragBy;
using transform_testing::eventFor;
using transform_testing::transformsIn;

namespace
{
/** A window content stand-in with the editor on a half-scale preview, bound to one
    transform and held flag of the switcher state. */
struct BoundEditor
{
    juce::Component host, preview;
    TransformEditor editor;
    std::vector<sigslot::scoped_connection> links;

    BoundEditor (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<bool>& held)
    {
        host.setSize (960, 540);
        preview.setBounds (0, 0, 1920, 1080);
        preview.setTransform (juce::AffineTransform::scale (0.5f));
        host.addAndMakeVisible (preview);
        preview.addChildComponent (editor);
        linkProperty (transform, editor.transform, &links);
        held.set (editor.editing.get());
        links.emplace_back (editor.editing.changed.connect ([&held] (bool v)
                                                            { held.set (v); }));
        editor.active.set (true);
    }
};

} // namespace

TEST_F (SessionFixture, AnOverlayCornerDragIsSentOnceOnRelease)
{
    ZantorSessionRig rig (*session);
    ASSERT_TRUE (rig.isReady());
    ASSERT_TRUE (rig.connect());
    auto& overlay = rig.model().overlayFiles[1];
    overlay.transform.set (transform_testing::makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 960, 540}));
    rig.receivedSince (0, 0); // that set's send lands before the mark
    BoundEditor bound (overlay.transform, overlay.transformDragging);

    const auto mark = rig.mark();
    auto& handle = bound.editor.getHandle (7);
    dragBy (handle, {6, 6}, {{100, 50}, {200, 100}, {480, 270}}, false);
    EXPECT_TRUE (overlay.transformDragging.get());
    EXPECT_EQ (overlay.transform.get().outputRect, juce::Rectangle<int> (0, 0, 1440, 810));

    EXPECT_EQ (transformsIn (rig.receivedSince (mark, 0)).size(), 0) << "nothing is sent while the picture is held";

    handle.mouseUp (eventFor (handle, handle, {6, 6}, {6, 6}));
    EXPECT_FALSE (overlay.transformDragging.get());
    EXPECT_EQ (transformsIn (rig.receivedSince (mark, 1)),
               (juce::StringArray{"/show/OverlayFiles/2/transform s:0 0 1920 1080 | 0 0 1920 1080 | 0 0 1440 810"}));
}

TEST_F (SessionFixture, AMovedLayerIsSentOnceOnReleaseAndAnUnaskedOddTransformIsNotWrittenBack)
{
    ZantorSessionRig rig (*session);
    ASSERT_TRUE (rig.isReady());
    ASSERT_TRUE (rig.connect());
    auto& layer = rig.model().scenes[0].layers[0];
    layer.index.set (0);
    // An odd transform from elsewhere: negative size, far off the canvas.
    layer.transform.set (transform_testing::makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {-50000, 70000, -20, 99999}));
    rig.receivedSince (0, 0);

    const auto quiet = rig.mark();
    BoundEditor bound (layer.transform, layer.transformDragging);
    ASSERT_TRUE (testing_support::runTimersDueWithin (TransformPositioner::lateLayoutMs)); // the positioner's late layout pass
    EXPECT_EQ (transformsIn (rig.receivedSince (quiet, 0)).size(), 0) << "binding and showing write nothing back";
    EXPECT_EQ (layer.transform.get().outputRect, juce::Rectangle<int> (-50000, 70000, -20, 99999));

    layer.transform.set (transform_testing::makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {100, 100, 640, 360}));
    rig.receivedSince (0, 0);
    const auto mark = rig.mark();
    dragBy (bound.editor.getPositioner(), {300, 300}, {{10, 10}, {40, 20}}, false);
    EXPECT_TRUE (layer.transformDragging.get());

    // The switcher reports its old place meanwhile: the held picture stays.
    juce::OSCMessage report ("/show/scene/1/layer/1/transform");
    report.addString ("0 0 1920 1080 | 0 0 1920 1080 | 100 100 640 360");
    ASSERT_TRUE (rig.pushAndWaitHandled (report));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (layer.transform.get().outputRect, juce::Rectangle<int> (140, 120, 640, 360));
    EXPECT_EQ (bound.editor.getPositioner().getBounds(), juce::Rectangle<int> (140, 120, 640, 360));
    EXPECT_EQ (transformsIn (rig.receivedSince (mark, 0)).size(), 0) << "nothing is sent while the picture is held";
    bound.editor.getPositioner().mouseUp (eventFor (bound.editor.getPositioner(), bound.editor, {400, 400}, {400, 400}));
    const auto sent = transformsIn (rig.receivedSince (mark, 1));
    ASSERT_EQ (sent.size(), 1);
    EXPECT_TRUE (sent[0].endsWith ("| 140 120 640 360")) << sent[0];
}
