// The preview area of the scene builder against the switcher emulator through the real
// remote control: which editing layer each view mode shows, the layer outlines of fixed and
// custom layouts, the transform editor bound to the selected layer or overlay (a drag is
// sent once, on release; the yellow frame only while holding), switcher transforms
// that are zero, negative or huge drawn safely and never written back, and what the
// window's OpenGL surface shows of a layer's highlight after it goes, at several scales.

#include "TransformEditorRig.h"
#include "ZantorSceneBuilderRig.h"

#include "ui/switcher/panels/VideoPanel.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

using switcher_testing::ZantorSceneBuilderFixture;
using transform_testing::dragBy;
using transform_testing::eventFor;
using transform_testing::makeTransform;
using transform_testing::transformsIn;

namespace
{
struct SceneBuilderDisplays : ZantorSceneBuilderFixture
{
    VideoPanel& panel() { return builder().getPreview(); }
    CompositionDisplay& composition() { return panel().getCompositionDisplay(); }
    OverlayDisplay& overlays() { return panel().getOverlayDisplay(); }

    /** A group of two layouts: one rectangle, then three. */
    void giveLayouts()
    {
        ZantorLayouts::Layout single, triple;
        // The last number scales the size but not the position: 960 x 540 at 0.5 is outlined as
        // 480 x 270 at 100, 50. The tests address this layout as number 0 and the triple one as
        // number 1.
        single.rectangles = {rectangle (100, 50, 960, 540, 0.5f)};
        triple.rectangles = {rectangle (0, 0, 960, 540, 0.5f), rectangle (600, 300, 1920, 1080, 0.25f), rectangle (1400, 700, 800, 400, 1.0f)};
        rig->device().layoutGroups = {{"PIP", {single, triple}}};
    }

    // Reads the bounds anew on each call, in canvas pixels and in the order of the layer displays,
    // so entry n belongs to layer n and the call can be repeated inside a wait.
    std::vector<juce::Rectangle<int>> outlines()
    {
        std::vector<juce::Rectangle<int>> found;
        for (const auto& d : composition().getLayerDisplays())
            found.push_back (d->getBounds());
        return found;
    }

    // Same order as outlines(). It reports the flag each display holds, not what is painted; the
    // pixels are checked by the window test below.
    std::vector<bool> highlights()
    {
        std::vector<bool> found;
        for (const auto& d : composition().getLayerDisplays())
            found.push_back (d->highlighted.get());
        return found;
    }
};

/** Stands in as the scene builder window's renderer: forwards to the builder's own, and
    first keeps what the window showed last over the preview (the back buffer still holds
    the frame the last swap showed, here as under Mesa's llvmpipe). */
struct PreviewAreaReader : juce::OpenGLRenderer
{
    /** `area` in the builder's coordinates; the GL surface covers the builder. */
    PreviewAreaReader (ZantorSceneBuilderComponent& b, juce::Rectangle<int> a)
        : builder (b)
        , area (a.toFloat())
        , builderWidth ((float)b.getWidth())
        , builderHeight ((float)b.getHeight())
    {
    }

    // Creation and closing are passed on because the builder's own GL resources belong to the
    // context this reader is attached to.
    void newOpenGLContextCreated() override { builder.newOpenGLContextCreated(); }
    void openGLContextClosing() override { builder.openGLContextClosing(); }

    // Called on the context's render thread. The pixels are read before anything is drawn, since
    // the components are painted over the picture only after this method returns; reading at its
    // end would miss them. A change is therefore seen one frame late.
    void renderOpenGL() override
    {
        using namespace juce::gl;
        // The surface's pixels per component pixel (the display's scale).
        GLint viewport[4] = {};
        glGetIntegerv (GL_VIEWPORT, viewport);
        // With a builder 800 wide and a viewport 1000 wide the factor is 1.25. It is taken from
        // the viewport on each frame, so it follows what the surface really has.
        const float sx = (float)viewport[2] / builderWidth, sy = (float)viewport[3] / builderHeight;
        surfaceScale = sx;
        // Rounds outwards, so pixels only partly covered by the preview's edge are read too: edges
        // at 12.5 and 62.5 become 12 and 63. Those are the pixels where a leftover of a highlight
        // could stay.
        const auto onSurface = juce::Rectangle<float> (area.getX() * sx, area.getY() * sy, area.getWidth() * sx, area.getHeight() * sy).getSmallestIntegerContainer();
        const int w = onSurface.getWidth(), h = onSurface.getHeight();
        std::vector<uint8_t> rgba ((size_t)(w * h * 4));
        // The window's own framebuffer has to be bound before glReadBuffer, which acts on the
        // framebuffer bound for reading; GL_BACK is not valid for an offscreen one.
        glBindFramebuffer (GL_READ_FRAMEBUFFER, 0);
        glReadBuffer (GL_BACK);
        // Rows must follow each other without padding, as the size of the buffer and the index
        // arithmetic in differing() assume.
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        // GL counts y from the bottom: on a surface 800 high, an area from 100 down to 400 starts
        // at 800 - 400 = 400. The rows also arrive bottom up, which differing() turns round when
        // it names a pixel.
        glReadPixels (onSurface.getX(), viewport[3] - onSurface.getBottom(), w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        {
            // Held only while the finished frame is handed over, so the message thread never sees
            // pixels of one frame with the size of another.
            const std::scoped_lock lock (mutex);
            shown = std::move (rgba);
            width = w;
            height = h;
        }
        // Counted after the frame is stored, so whoever sees the new count also finds at least
        // that many frames read.
        ++frames;
        // Clears what the read above needed, so that anything the builder leaves undrawn is black
        // and not a remnant of an older frame.
        glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT);
        builder.renderOpenGL();
    }

    // Returns a copy, so callers can compare it at leisure while the render thread stores the next
    // frame. It is empty until the first frame has been read.
    std::vector<uint8_t> latest() const
    {
        const std::scoped_lock lock (mutex);
        return shown;
    }

    /** Renders until `done` holds for what the window shows (at most ten seconds); returns
        the last frame read. */
    std::vector<uint8_t> renderUntil (const std::function<bool (const std::vector<uint8_t>&)>& done)
    {
        std::vector<uint8_t> last;
        // Running out of time is not reported: the last frame comes back either way, so the caller
        // has to check for itself that the condition holds for it.
        testing_support::runMessageLoopUntil ([&]
                                              {
                                                  last = latest();
                                                  // The condition is never asked about an empty
                                                  // buffer, which is all there is before the first
                                                  // frame.
                                                  if (!last.empty() && done (last))
                                                      return true;
                                                  // The window draws when something changed, and
                                                  // what a frame showed is read at the next one.
                                                  builder.getOpenGLContext().triggerRepaint();
                                                  return false; },
                                              10000);
        return last;
    }

    /** The pixels in which two frames differ; the first of them (top-left origin) in `first`. */
    int differing (const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, juce::Point<int>& first) const
    {
        // Frames of different size cannot be compared pixel by pixel. The -1 keeps them apart from
        // 0, which means equal; this also covers a comparison with a still empty earlier frame.
        if (a.size() != b.size())
            return -1;
        // Width and height are written by the render thread together with the pixels, so they need
        // the lock although both frames are the caller's own copies.
        const std::scoped_lock lock (mutex);
        int count = 0;
        // Steps one RGBA pixel at a time and ignores alpha. With a width of 100 and a height of
        // 50, pixel 205 lies at x = 5 in the third row from the bottom, so y = 49 - 2 = 47. The
        // scan runs bottom up, so the pixel named is the leftmost of the lowest row that differs.
        // Without a difference `first` is left untouched.
        for (size_t i = 0; i < a.size(); i += 4)
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2])
                if (count++ == 0)
                    first = {(int)(i / 4) % width, height - 1 - (int)(i / 4) / width};
        return count;
    }

    ZantorSceneBuilderComponent& builder;
    // Fixed at construction, like the builder's size below: after a resize of the builder a new
    // reader is needed.
    const juce::Rectangle<float> area;
    const float builderWidth, builderHeight;
    // Atomic because the render thread writes these two and the test reads them without taking the
    // mutex.
    std::atomic<int> frames{0};
    std::atomic<float> surfaceScale{0.0f};

private:
    // Guards the pixels and their size as one unit; mutable so that the const readers can lock it.
    mutable std::mutex mutex;
    std::vector<uint8_t> shown;
    int width = 0, height = 0;
};

/** Paints the component into an image; true when it did so without trouble. */
bool paints (juce::Component& c)
{
    // A tenth of the 1920 x 1080 canvas, matching the scale set below, which keeps painting the
    // whole tree cheap.
    juce::Image image (juce::Image::ARGB, 192, 108, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (0.1f));
    c.paintEntireComponent (g, true);
    return image.isValid();
}
} // namespace

TEST_F (SceneBuilderDisplays, EachViewModeShowsItsOneLayerOverThePreview)
{
    follow();
    struct Case
    {
        UIVideoModeType mode;
        bool composition;
        bool overlay;
        bool media;
    };
    // The scene view comes again at the end to show that a display hidden by the other modes
    // returns. The three modes before it show no editing layer at all.
    for (const auto& c : {Case{sceneView, true, false, false}, Case{overlayView, false, true, false}, Case{mediaView, false, false, true},
                          Case{noView, false, false, false}, Case{fadeToBlack, false, false, false}, Case{inputView, false, false, false},
                          Case{sceneView, true, false, false}})
    {
        SCOPED_TRACE ((int)c.mode);
        // Takes effect within the call, which is why the expectations follow without a wait.
        builder().uiVideoMode.set (c.mode);
        EXPECT_EQ (composition().isVisible(), c.composition);
        EXPECT_EQ (composition().active.get(), c.composition);
        EXPECT_EQ (overlays().isVisible(), c.overlay);
        EXPECT_EQ (overlays().active.get(), c.overlay);
        EXPECT_EQ (panel().getMediaDisplay().isVisible(), c.media);
        EXPECT_EQ (panel().getMediaDisplay().active.get(), c.media);
        EXPECT_TRUE (panel().getPreview().isVisible()) << "the live picture stays under every layer";
    }
    EXPECT_EQ (composition().deviceKey.get(), rig->key) << "the composition display follows the window's switcher";
}

TEST_F (SceneBuilderDisplays, ThePanelScalesTheCanvasOntoThePictureCentred)
{
    // The panel gets its own properties in place of the window's, so size, mode and activity can
    // be set one at a time. They are declared before the panel and thus outlive it.
    Property_Base<BaseSessionInfo::UID> key{emptySessionKey};
    Property_Base<UIVideoModeType> mode{noView};
    SceneEditCopy scene;
    OverlayEditCopy overlay;
    MediaEditCopy media;
    VideoPanel video (*session, key, scene, overlay, media, mode);

    struct Case
    {
        int w, h;
        float scale, x, y;
    };
    // The smaller of the two ratios wins and the rest is split evenly. 768 / 1920 and 432 / 1080
    // are both 0.4. At a width of 1000 the height still limits to 0.4, leaving (1000 - 768) / 2 =
    // 116 on each side; at a height of 600 the margin is (600 - 432) / 2 = 84.
    for (const auto& c : {Case{768, 432, 0.4f, 0.0f, 0.0f}, Case{1000, 432, 0.4f, 116.0f, 0.0f}, Case{768, 600, 0.4f, 0.0f, 84.0f}})
    {
        video.setSize (c.w, c.h);
        for (juce::Component* display : {(juce::Component*)&video.getCompositionDisplay(), (juce::Component*)&video.getOverlayDisplay()})
        {
            // mat00 and mat11 hold the scale, mat02 and mat12 the shift that centres the canvas.
            const auto t = display->getTransform();
            EXPECT_FLOAT_EQ (t.mat00, c.scale) << c.w << "x" << c.h;
            EXPECT_FLOAT_EQ (t.mat11, c.scale);
            EXPECT_FLOAT_EQ (t.mat02, c.x);
            EXPECT_FLOAT_EQ (t.mat12, c.y);
            EXPECT_EQ (display->getBounds(), juce::Rectangle<int> (0, 0, 1920, 1080)) << "the bounds stay in canvas pixels";
        }
        EXPECT_EQ (video.getPreview().getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));
        EXPECT_EQ (video.getMediaDisplay().getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h)) << "the media view lays itself out in panel pixels";
        EXPECT_TRUE (video.getMediaDisplay().getTransform().isIdentity());
    }
    video.setSize (0, 0); // no size, no transform to give: nothing breaks

    // The panel has not been activated yet, so this mode is only picked up when `active` turns
    // true below.
    mode.set (sceneView);
    EXPECT_FALSE (video.getCompositionDisplay().isVisible()) << "modes are ignored while inactive";
    video.active.set (true);
    EXPECT_TRUE (video.getCompositionDisplay().isVisible());
    EXPECT_TRUE (video.getPreview().active.get());
    // The order matters: the panel is switched off first, so the change to the overlay view finds
    // it inactive and must leave the composition display showing.
    video.active.set (false);
    mode.set (overlayView);
    EXPECT_TRUE (video.getCompositionDisplay().isVisible()) << "an inactive panel keeps what it showed";
    EXPECT_FALSE (video.getOverlayDisplay().isVisible());
    EXPECT_FALSE (video.getPreview().active.get());
}

TEST_F (SceneBuilderDisplays, FixedLayoutOutlinesFollowTheLayoutReversedForAStoredScene)
{
    follow();
    giveLayouts();
    // Stores scene 2 with layout 1, the triple one, and three layers, so that each layer has a
    // rectangle of its own.
    storeScene (2, 1, 3);
    model().sceneBuilderSelection.set (2);
    ASSERT_EQ (builder().uiVideoMode.get(), sceneView);
    ASSERT_EQ (builder().editScene.index.get(), 2);
    // The sizes are the layout's times its scale: 1920 x 1080 at 0.25 and 960 x 540 at 0.5 both
    // give 480 x 270, and 800 x 400 at 1.0 stays. The positions tell the rectangles apart and so
    // prove the order.
    EXPECT_EQ (outlines(), (std::vector<juce::Rectangle<int>>{{1400, 700, 800, 400}, {600, 300, 480, 270}, {0, 0, 480, 270}}))
        << "a stored scene lists its layers top down: layer 0 takes the last rectangle";
    // The last child is painted on top of its siblings, so layer 0 has to be the last one.
    EXPECT_EQ (composition().getChildComponent (composition().getNumChildComponents() - 1), composition().getLayerDisplays()[0].get())
        << "the lowest layer position lies in front";
    EXPECT_FALSE (composition().getTransformEditor().active.get()) << "a fixed layout has no editor";

    // A new scene (nothing selected, unsaved) is filled from the switcher's layout type.
    model().device.pipLayoutType.set (1);
    // Marked as unsaved before the selection is cleared, so that the builder already finds a new
    // scene to edit when the selection goes to -1.
    model().unsavedScene.set (true);
    model().sceneBuilderSelection.set (-1);
    ASSERT_EQ (builder().uiVideoMode.get(), sceneView);
    ASSERT_EQ (builder().editScene.index.get(), -1);
    // The same three rectangles as above, but in the layout's own order: the reversal applies to
    // the stored scene only.
    EXPECT_EQ (outlines(), (std::vector<juce::Rectangle<int>>{{0, 0, 480, 270}, {600, 300, 480, 270}, {1400, 700, 800, 400}}));

    // More layers than rectangles, or a layout the list lacks: no outline, no fault.
    builder().editScene.scene.layout.set (0);
    EXPECT_EQ (outlines(), (std::vector<juce::Rectangle<int>>{{100, 50, 480, 270}, {}, {}}));
    // The emulator's single group holds layouts 0 and 1, so 7 finds nothing and every layer gets
    // an empty outline, not the one it had before.
    builder().editScene.scene.layout.set (7);
    EXPECT_EQ (outlines(), (std::vector<juce::Rectangle<int>>{{}, {}, {}}));
}

TEST_F (SceneBuilderDisplays, HoveredLayersAreHighlightedAndSelectedOnesOnlyInAFixedLayout)
{
    follow();
    giveLayouts();
    storeScene (3, 1, 3);
    model().sceneBuilderSelection.set (3);
    auto& edited = builder().editScene;
    edited.hoveredLayer.set (1);
    EXPECT_EQ (highlights(), (std::vector<bool>{false, true, false}));
    // Hover and selection are separate: layer 1 stays lit by the pointer while layer 2 lights up
    // by being selected.
    edited.selectedLayer.set (2);
    EXPECT_EQ (highlights(), (std::vector<bool>{false, true, true}));
    edited.hoveredLayer.set (-1);
    EXPECT_EQ (highlights(), (std::vector<bool>{false, false, true}));

    // Layer 2 is still selected here; only the layout has changed, and that alone takes its
    // highlight away. Hovering goes on working, as the next step shows.
    edited.scene.layout.set (-1);
    EXPECT_EQ (highlights(), (std::vector<bool>{false, false, false})) << "in the custom layout the editor shows the selection";
    edited.hoveredLayer.set (0);
    EXPECT_EQ (highlights(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE (composition().getTransformEditor().active.get());
}

TEST_F (SceneBuilderDisplays, TheWindowShowsNothingOfALayersHighlightAfterItGoes)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needed: a display (run under xvfb-run)";
    follow();
    giveLayouts();
    storeScene (3, 1, 3);
    // The scale factor belongs to the whole process. The guard resets it also when an ASSERT
    // leaves the test early, so that later tests do not run scaled.
    const juce::ScopeGuard unscaled{[]
                                    { juce::Desktop::getInstance().setGlobalScaleFactor (1.0f); }};
    // At scales where the canvas's scaled edges fall between the surface's pixels.
    for (const float scale : {1.0f, 1.25f, 1.5f, 1.75f})
    {
        SCOPED_TRACE (scale);
        juce::Desktop::getInstance().setGlobalScaleFactor (scale);
        // Built after the scale is set, so the window starts out at it. It takes the place of the
        // fixture's window, so anything fetched from the old one must be fetched again.
        window = std::make_unique<ZantorSceneBuilderWindow> (*session, chooser, settingsStore, pageShowWindowOpen);
        // follow() was done by the previous window; this one has to select the switcher itself.
        window->selectedDeviceUID.set (rig->key);
        ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
        // From the second scale on the model's selection is already 3. Going through -1 makes the
        // next step a real change that the new window gets to see.
        model().sceneBuilderSelection.set (-1);
        model().sceneBuilderSelection.set (3);
        ASSERT_EQ (highlights(), (std::vector<bool>{false, false, false}));

        // The window as it shows: its own GL context draws the components over the picture.
        auto& context = builder().getOpenGLContext();
        // A renderer may only be set while the context is detached, hence the order of detaching,
        // setting and attaching.
        context.detach();
        juce::Component anchor;
        anchor.setBounds (200, 100, 400, 300);
        window->showAndBringToFront (anchor);
        // Made after the window is shown, because the reader keeps the builder's size and the
        // preview's area as they are at this moment.
        PreviewAreaReader reader (builder(), panel().getBoundsInParent());
        context.setRenderer (&reader);
        context.attachTo (builder());
        // Frames of different size count as different too, since differing() then returns -1.
        const auto same = [&] (const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
        {
            juce::Point<int> first;
            return reader.differing (a, b, first) == 0;
        };

        // The bare picture, once two frames in a row agree.
        std::vector<uint8_t> previous;
        // The first comparison is against an empty frame and cannot succeed. The count of frames
        // keeps the picture from being taken as settled during the first draws.
        const auto plain = reader.renderUntil ([&] (const std::vector<uint8_t>& now)
                                               {
                                                   const bool settled = same (now, previous) && reader.frames > 3;
                                                   previous = now;
                                                   return settled; });
        EXPECT_NEAR (reader.surfaceScale.load(), scale, 0.01f) << "the surface is drawn at the desktop's scale";
        // All three layers are compared with the one bare picture taken above, so a remnant of one
        // layer would also show up while the next is tested.
        for (int layer = 0; layer < 3; ++layer)
        {
            SCOPED_TRACE (layer);
            auto& edited = builder().editScene;
            edited.hoveredLayer.set (layer);
            // Should the highlight never appear, this returns the unchanged picture after the time
            // limit and the expectation below reports it.
            const auto shown = reader.renderUntil ([&] (const std::vector<uint8_t>& now)
                                                   { return !same (now, plain); });
            EXPECT_FALSE (same (shown, plain)) << "the highlight shows";

            edited.hoveredLayer.set (-1);
            // There is no tolerance: a single pixel that differs in red, green or blue along a
            // scaled edge is enough to keep this from matching.
            const auto after = reader.renderUntil ([&] (const std::vector<uint8_t>& now)
                                                   { return same (now, plain); });
            juce::Point<int> first;
            EXPECT_EQ (reader.differing (after, plain, first), 0) << "pixels of the highlight stayed on the preview, the first at " << first.toString();
        }

        // The builder's own renderer again, before this one goes.
        context.detach();
        // Detaching comes first because the render thread calls the reader, which lives only in
        // this pass of the loop.
        context.setRenderer (&builder());
        // The reader still refers to the builder that goes with the window, so nothing may use it
        // after this point.
        window.reset();
    }
}

TEST_F (SceneBuilderDisplays, ACustomLayerDragIsHeldFramedAndSentOnceOnRelease)
{
    follow();
    storeScene (1, -1, 2);
    // Indices count from 0 here but from 1 on the wire: scenes[1].layers[1] is
    // /show/scene/2/layer/2.
    auto& layer = model().scenes[1].layers[1];
    // The third rectangle is the output, the place on the canvas; it is the one the editor's
    // handles and the outline work with.
    layer.transform.set (makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 960, 540}));
    model().sceneBuilderSelection.set (1);
    builder().editScene.selectedLayer.set (1);

    auto& editor = composition().getTransformEditor();
    ASSERT_TRUE (editor.active.get());
    EXPECT_EQ (editor.transform.get().outputRect, juce::Rectangle<int> (0, 0, 960, 540)) << "the editor takes the layer's transform";
    EXPECT_EQ (outlines()[1], juce::Rectangle<int> (0, 0, 960, 540)) << "a custom outline follows the transform";
    auto& handle = editor.getHandle (7);
    EXPECT_EQ (handle.getParentComponent(), &builder()) << "the handles sit in the scene builder";
    EXPECT_TRUE (handle.isVisible());

    rig->receivedSince (rig->mark(), 0);
    // Taken after the setup, so that only what the drag causes is counted below.
    const auto mark = rig->mark();
    // The final false leaves the button down. The points count from the start of the drag and do
    // not add up: the last one, 96 by 54, takes 960 x 540 to 1056 x 594 while the origin stays, so
    // handle 7 is the bottom right corner.
    dragBy (handle, {6, 6}, {{40, 20}, {96, 54}}, false);
    EXPECT_TRUE (layer.transformDragging.get());
    EXPECT_TRUE (composition().framed.get()) << "the frame shows while the layer is held";
    EXPECT_EQ (layer.transform.get().outputRect, juce::Rectangle<int> (0, 0, 1056, 594));
    EXPECT_EQ (outlines()[1], juce::Rectangle<int> (0, 0, 1056, 594));

    // The switcher's own report meanwhile does not move the held layer.
    ASSERT_TRUE (rig->pushAndWaitHandled (juce::OSCMessage ("/show/scene/2/layer/2/transform", juce::String ("0 0 1920 1080 | 0 0 1920 1080 | 5 5 100 100"))));
    // Without this an unchanged transform could just mean that the report had not reached the
    // model yet.
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (layer.transform.get().outputRect, juce::Rectangle<int> (0, 0, 1056, 594));
    EXPECT_EQ (transformsIn (rig->receivedSince (mark, 0)).size(), 0);

    handle.mouseUp (eventFor (handle, handle, {6, 6}, {6, 6}));
    EXPECT_FALSE (layer.transformDragging.get());
    EXPECT_FALSE (composition().framed.get());
    // The mark is still the one from before the drag, so the single entry covers both moves and
    // the release, and it carries the final size only.
    EXPECT_EQ (transformsIn (rig->receivedSince (mark, 1)),
               (juce::StringArray{"/show/scene/2/layer/2/transform s:0 0 1920 1080 | 0 0 1920 1080 | 0 0 1056 594"}));

    // Going to a fixed layout hides the editor and clears the frame.
    dragBy (handle, {6, 6}, {{10, 10}}, false);
    ASSERT_TRUE (composition().framed.get());
    // The layout changes while the button is still down and no mouseUp follows. The change itself
    // has to end the hold, or the layer would go on ignoring the switcher's reports as it did
    // above.
    builder().editScene.scene.layout.set (0);
    EXPECT_FALSE (editor.active.get());
    EXPECT_FALSE (composition().framed.get());
    EXPECT_FALSE (layer.transformDragging.get()) << "a layer let go mid-drag is not left held";
}

TEST_F (SceneBuilderDisplays, OddSwitcherTransformsDrawSafelyAndAreNeverWrittenBack)
{
    follow();
    storeScene (0, -1, 3);
    model().sceneBuilderSelection.set (0);
    // Layer 0 gets the editor, which is the part that could send a transform back; the other two
    // are drawn as outlines only.
    builder().editScene.selectedLayer.set (0);
    ASSERT_TRUE (composition().getTransformEditor().active.get());
    rig->receivedSince (rig->mark(), 0);
    const auto mark = rig->mark();

    struct Case
    {
        const char* text;
        juce::Rectangle<int> outline;
    };
    // Negative sizes become 0, and positions and sizes are limited to 65536 either way. Without
    // the limit 2147483000 + 2147483000 would overflow an int when the right edge is worked out,
    // while 65536 + 65536 is far from it. Ordinary values such as 5 and 7 pass unchanged. The
    // outline comes from the third rectangle, so the nan values in the second do not affect it.
    const std::vector<Case> cases{
        {"0 0 1920 1080 | 0 0 1920 1080 | 10 20 0 0", {10, 20, 0, 0}},
        {"0 0 1920 1080 | 0 0 1920 1080 | -300 -200 -50 -40", {-300, -200, 0, 0}},
        {"0 0 1920 1080 | 0 0 1920 1080 | 2147483000 2147483000 2147483000 2147483000", {65536, 65536, 65536, 65536}},
        {"0 0 0 0 | nan nan nan nan | -2147483000 5 2147483000 7", {-65536, 5, 65536, 7}},
    };
    for (int j = 0; j < 3; ++j)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (j) + ": " + c.text);
            rig->push (juce::OSCMessage (juce::String::formatted ("/show/scene/1/layer/%d/transform", j + 1), juce::String (c.text)));
            // Each outline in the list differs from the one before it, so the wait cannot be
            // satisfied by the previous case.
            ASSERT_TRUE (rig->waitFor ([&]
                                       { return outlines()[(size_t)j] == c.outline; }));
            // Paints the whole builder, so the outlines and the editor's parts all have to cope
            // with the odd rectangle, not just the model.
            EXPECT_TRUE (paints (builder()));
        }
    // Counts over all twelve reports, four for each of the three layers.
    EXPECT_EQ (transformsIn (rig->receivedSince (mark, 0)).size(), 0) << "nothing is sent back unasked";
    EXPECT_FALSE (model().scenes[0].layers[0].transformDragging.get());
}

TEST_F (SceneBuilderDisplays, TheOverlayEditorBindsOnlyWhileAdjustingASelectedOverlay)
{
    follow();
    // Two overlays with clearly different outputs, so the editor's transform tells which of them
    // it is bound to.
    model().overlayFiles[1].transform.set (makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {100, 100, 400, 300}));
    model().overlayFiles[4].transform.set (makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {800, 500, 200, 100}));
    auto& pads = builder().getPads();
    pads.overlayButtonMode.set (true);
    model().uiButtonMode.set ((eButtonMode)5);
    // The two settings above together must have led to the overlay view; without it the overlay
    // editor would have no display to work in.
    ASSERT_EQ (builder().uiVideoMode.get(), overlayView);
    auto& editor = overlays().getTransformEditor();
    auto& selection = builder().editOverlay;

    selection.placing.set (true);
    EXPECT_FALSE (editor.active.get()) << "adjusting with no overlay selected binds nothing";

    // Selection values for overlays are the index minus 2065: -2064 + 2065 = 1 and, further down,
    // -2061 + 2065 = 4.
    model().sceneBuilderSelection.set (-2064); // overlay B
    ASSERT_EQ (selection.index.get(), 1);
    // Set again after the selection, so the test does not depend on whether placing survives a
    // change of overlay.
    selection.placing.set (true);
    ASSERT_TRUE (editor.active.get());
    EXPECT_EQ (editor.transform.get().outputRect, juce::Rectangle<int> (100, 100, 400, 300));

    rig->receivedSince (rig->mark(), 0);
    const auto mark = rig->mark();
    auto& handle = editor.getHandle (7);
    dragBy (handle, {6, 6}, {{40, 30}}, false);
    EXPECT_TRUE (model().overlayFiles[1].transformDragging.get());
    EXPECT_EQ (transformsIn (rig->receivedSince (mark, 0)).size(), 0);
    handle.mouseUp (eventFor (handle, handle, {6, 6}, {6, 6}));
    EXPECT_EQ (transformsIn (rig->receivedSince (mark, 1)).size(), 1) << "one transform, on release";
    // Kept to show later that binding the editor to the other overlay does not write into this
    // one.
    const auto moved = model().overlayFiles[1].transform.get().outputRect;
    EXPECT_NE (moved, juce::Rectangle<int> (100, 100, 400, 300));

    // Another overlay while adjusting: the editor takes that one's transform.
    model().sceneBuilderSelection.set (-2061); // overlay E
    selection.placing.set (true);
    EXPECT_EQ (editor.transform.get().outputRect, juce::Rectangle<int> (800, 500, 200, 100));
    EXPECT_EQ (model().overlayFiles[1].transform.get().outputRect, moved) << "the first overlay is left as it was";

    selection.placing.set (false);
    EXPECT_FALSE (editor.active.get());
    // Changes the model behind the editor's back: the editor must keep 800, 500, 200 x 100, the
    // last value it had while bound.
    model().overlayFiles[4].transform.set (makeTransform ({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {1, 2, 3, 4}));
    EXPECT_EQ (editor.transform.get().outputRect, juce::Rectangle<int> (800, 500, 200, 100)) << "unbound, the editor no longer follows";
}

// A closed builder costs nothing at rest: its window is off the desktop until first shown,
// and its tooltips (the framework polls the mouse for them) are served only while it shows.
TEST_F (SceneBuilderDisplays, TooltipsAndTheDesktopAreTakenOnlyWhileTheWindowShows)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needed: a display (run under xvfb-run)";
    // The fixture has already built the window, so this shows that building alone neither puts it
    // on the desktop nor starts the tooltips.
    EXPECT_FALSE (window->isOnDesktop());
    EXPECT_FALSE (builder().servesTooltips());

    juce::Component anchor;
    anchor.setBounds (200, 100, 400, 300);
    // The second round shows that closing can be undone: the window comes back and the tooltips
    // are served anew.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        window->showAndBringToFront (anchor);
        EXPECT_TRUE (window->isOnDesktop());
        EXPECT_TRUE (builder().servesTooltips());

        // Calls the handler of the title bar's close button directly, which must both take the
        // window off the desktop and stop the tooltips.
        window->closeButtonPressed();
        EXPECT_FALSE (window->isOnDesktop());
        EXPECT_FALSE (builder().servesTooltips());
    }
}
