// The clip's handles: where they sit for the entry's points, which setter a drag calls (with
// or without keeping the fades), clamping, drags that must change nothing, and, against the
// switcher emulator through the real remote control, that a drag sends its trims only once
// it is released.

#include "ui/switcher/panels/media/MediaEnvelopes.h"

#include "../TransformEditorRig.h"
#include "MediaEditRig.h"
#include "SessionTestFixture.h"
#include "ZantorSessionRig.h"

#include <gtest/gtest.h>

namespace media_envelope_tests
{
using media_testing::expectPoints;
using media_testing::mediaFieldsIn;
using media_testing::Points;
using media_testing::setPoints;
using transform_testing::eventFor;

/** Presses `handle`, drags it to each x of the envelope's own coordinates, then releases
    (unless told not to), delivering the drags to the envelope as its mouse listener. */
void dragHandle (ZantorEnvelope& envelope, juce::Component& handle, std::initializer_list<float> xs, bool release = true)
{
    // Taken once, before the press: the handle moves as its point changes, while the press
    // position of one gesture must stay the same for all its drags.
    const auto down = handle.getBounds().getCentre().toFloat();
    handle.mouseDown (eventFor (handle, envelope, down, down));
    for (auto x : xs)
        static_cast<juce::MouseListener&> (envelope).mouseDrag (eventFor (handle, envelope, down, {x, down.y}));
    // Leaving out the release lets a test look at the state while a point is still held.
    if (release)
        handle.mouseUp (eventFor (handle, envelope, down, down));
}

/** An envelope 232 wide (a usable drag range of 200, from x 16), active, on points
    0.1, 0.2, 0.7, 0.9. */
template <typename Envelope>
struct ShownEnvelope
{
    // Declared before the envelope, which is built on it, so that it exists first and is destroyed
    // last.
    ZantorInfo::MediaFileInfo media;
    Envelope envelope{media};

    explicit ShownEnvelope (int width = 232)
    {
        // The points are set before activation, so the handles take their first places from them
        // when the envelope becomes active.
        setPoints (media, {0.1f, 0.2f, 0.7f, 0.9f});
        envelope.setBounds (0, 0, width, 44);
        envelope.active.set (true);
    }
};

TEST (MediaEnvelopes, HandlesSitAtTheirPointsOnTheStrip)
{
    // W = 232 - 16 = 216; a point f is drawn at 8 + trunc (216 f).
    ShownEnvelope<ZantorAudioEnvelope> audio;
    // The start and fade-out handles end at their point, hence the - 8 for their own width; the
    // end and fade-in handles begin at theirs. For the start, 216 x 0.1 = 21.6 is cut to 21, which
    // puts the point at 29 and the handle at 21.
    EXPECT_EQ (audio.envelope.startHandle.getBounds(), juce::Rectangle<int> (8 + 21 - 8, 27, 8, 17));
    EXPECT_EQ (audio.envelope.endHandle.getBounds(), juce::Rectangle<int> (8 + 194, 27, 8, 17));
    EXPECT_EQ (audio.envelope.fadeInHandle.getBounds(), juce::Rectangle<int> (8 + 43, 0, 8, 17));
    EXPECT_EQ (audio.envelope.fadeOutHandle.getBounds(), juce::Rectangle<int> (8 + 151 - 8, 0, 8, 17));

    ShownEnvelope<ZantorVideoEnvelope> video;
    EXPECT_EQ (video.envelope.startHandle.getBounds(), juce::Rectangle<int> (8 + 21 - 8, 17, 8, 17));
    EXPECT_EQ (video.envelope.endHandle.getBounds(), juce::Rectangle<int> (8 + 194, 17, 8, 17));

    // A point changed elsewhere (the editor's spinners) moves its handle while active...
    audio.media.setMediaOutEnd (0.5f, true);
    // 216 x 0.5 = 108. The true argument kept the fade-out 0.2 long, so its start went from 0.7 to
    // 0.3, drawn at 8 + 64.
    EXPECT_EQ (audio.envelope.endHandle.getX(), 8 + 108);
    EXPECT_EQ (audio.envelope.fadeOutHandle.getX(), 8 + 64 - 8);
    // ...and not once the envelope is inactive.
    audio.envelope.active.set (false);
    // Set directly on the media after deactivation: the handle has to stay at the place for 0.5.
    audio.media.mediaOutEnd.set (1.0f);
    EXPECT_EQ (audio.envelope.endHandle.getX(), 8 + 108);
}

TEST (MediaEnvelopes, DragsCallTheHandlesSettersClamped)
{
    // The values index the handle arrays below. Start and end come first because the video
    // envelope's array has only those two, so the fade handles may be used in audio rows only.
    enum Handle
    {
        start,
        end,
        fadeIn,
        fadeOut
    };
    struct Case
    {
        const char* label;
        bool audio;
        Handle handle;
        float x; // in the envelope; f = (x - 16) / 200
        Points expected;
    };
    // Each row starts from 0.1, 0.2, 0.7, 0.9. In the first, x 76 gives f = 60 / 200 = 0.3; the
    // start moved by 0.2, so the fade-in end goes from 0.2 to 0.4. Fade-out at x 16 gives 0 but
    // stops at the start, 0.1, and takes the fade-in end there too. Video start at x 206 gives
    // 0.95, past the end at 0.9: the end follows to 0.95 and the fade-out start to 0.75, while the
    // fade-in end stays at 0.2.
    const Case cases[] = {
        {"audio start keeps the fade-in", true, start, 76.0f, {0.3f, 0.4f, 0.7f, 0.9f}},
        {"audio start past the end pushes every point to the pointer", true, start, 216.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"audio end keeps the fade-out", true, end, 116.0f, {0.1f, 0.2f, 0.3f, 0.5f}},
        {"audio end left of the strip clamps to 0", true, end, -400.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"audio fade-in pushes the fade-out start", true, fadeIn, 196.0f, {0.1f, 0.9f, 0.9f, 0.9f}},
        {"audio fade-out pulls the fade-in end", true, fadeOut, 16.0f, {0.1f, 0.1f, 0.1f, 0.9f}},
        {"video start leaves the fades", false, start, 206.0f, {0.95f, 0.2f, 0.75f, 0.95f}},
        {"video end leaves the fades", false, end, 26.0f, {0.05f, 0.2f, 0.7f, 0.05f}},
        {"video end right of the strip clamps to 1", false, end, 900.0f, {0.1f, 0.2f, 0.7f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        if (c.audio)
        {
            ShownEnvelope<ZantorAudioEnvelope> s;
            juce::Component* handles[] = {&s.envelope.startHandle, &s.envelope.endHandle, &s.envelope.fadeInHandle, &s.envelope.fadeOutHandle};
            dragHandle (s.envelope, *handles[c.handle], {c.x});
            expectPoints (s.media, c.expected);
        }
        else
        {
            ShownEnvelope<ZantorVideoEnvelope> s;
            juce::Component* handles[] = {&s.envelope.startHandle, &s.envelope.endHandle};
            dragHandle (s.envelope, *handles[c.handle], {c.x});
            expectPoints (s.media, c.expected);
        }
    }
}

TEST (MediaEnvelopes, DragsThatHaveNoMeaningChangeNothing)
{
    {
        SCOPED_TRACE ("press and release without moving");
        ShownEnvelope<ZantorAudioEnvelope> s;
        std::vector<bool> held;
        sigslot::scoped_connection c = s.media.envelopeDragging.changed.connect ([&] (bool v)
                                                                                 { held.push_back (v); });
        // An empty list means a press and a release with no drag between them. The dragging flag
        // must still go on and off again, once each, with the points left alone.
        dragHandle (s.envelope, s.envelope.fadeInHandle, {});
        EXPECT_EQ (held, (std::vector<bool>{true, false}));
        expectPoints (s.media, {0.1f, 0.2f, 0.7f, 0.9f});
    }
    // The usable drag range is the width less 32, so these widths give 0, -12 and -32. A position
    // divided by such a range has no meaning, and the points must stay as they are.
    for (int width : {32, 20, 0})
    {
        SCOPED_TRACE (juce::String ("an envelope ") + juce::String (width) + " wide");
        ShownEnvelope<ZantorAudioEnvelope> s (width);
        dragHandle (s.envelope, s.envelope.startHandle, {30.0f, -5.0f});
        expectPoints (s.media, {0.1f, 0.2f, 0.7f, 0.9f});
    }
    {
        SCOPED_TRACE ("a drag on the strip, not on a handle");
        ShownEnvelope<ZantorVideoEnvelope> s;
        // The event comes from the strip itself with no handle pressed. Taken for a handle's drag,
        // x 180 would have set a point to 0.82.
        s.envelope.mouseDrag (eventFor (s.envelope, s.envelope, {100, 25}, {180, 25}));
        expectPoints (s.media, {0.1f, 0.2f, 0.7f, 0.9f});
    }
}

TEST (MediaEnvelopes, TheAudioEnvelopeDrawsItsTrapezoidBetweenTheHandles)
{
    ShownEnvelope<ZantorAudioEnvelope> s;
    // Cleared to transparent, so an alpha of 0 further down proves that nothing was painted at
    // that pixel.
    juce::Image image (juce::Image::ARGB, 232, 44, true);
    {
        juce::Graphics g (image);
        s.envelope.paint (g);
    }
    // The fade points are drawn at x 51 and 159, so x 116 lies under the flat top of the shape.
    // The start is at 29 and the end at 202, which leaves x 5 and 228 outside. The tolerance of 2
    // allows for rounding when the translucent colour is blended.
    const auto fill = juce::Colour (ZantorAudioEnvelope::handleColour).withAlpha (0.6f);
    const auto mid = image.getPixelAt (116, 20); // between the fade points
    EXPECT_NEAR (mid.getAlpha(), fill.getAlpha(), 2);
    EXPECT_NEAR (mid.getRed(), fill.getRed(), 2);
    EXPECT_EQ (image.getPixelAt (5, 20).getAlpha(), 0) << "nothing left of the start";
    EXPECT_EQ (image.getPixelAt (228, 20).getAlpha(), 0) << "nothing right of the end";
}

TEST (MediaEnvelopes, TheBackgroundIsThreeRowsOfDots)
{
    juce::Image image (juce::Image::RGB, 12, 14, true);
    {
        juce::Graphics g (image);
        // White beforehand, so that pixels left alone can be told from the black columns.
        g.fillAll (juce::Colours::white);
        drawEnvelopeBackground (g, {0, 0, 12, 14});
    }
    // The dots are 2 x 2 and repeat every 4 pixels, which puts the rows at y 0, 4 and 8. The image
    // is 14 high so that a fourth row, at y 12, would show.
    const auto grey = juce::Colour (0xffd9d9d9u);
    EXPECT_EQ (image.getPixelAt (0, 0), grey);
    EXPECT_EQ (image.getPixelAt (1, 1), grey);
    EXPECT_EQ (image.getPixelAt (2, 0), juce::Colours::black) << "the columns cut the rows";
    EXPECT_EQ (image.getPixelAt (4, 4), grey) << "the second row";
    EXPECT_EQ (image.getPixelAt (0, 2), juce::Colours::white) << "a gap between the rows";
    EXPECT_EQ (image.getPixelAt (0, 12), juce::Colours::white) << "only three rows";
}

//==============================================================================
TEST_F (SessionFixture, AHandleDragSendsItsTrimsOnceOnRelease)
{
    switcher_testing::ZantorSessionRig rig (*session);
    ASSERT_TRUE (rig.isReady());
    ASSERT_TRUE (rig.connect());

    struct Case
    {
        const char* path;
        juce::StringArray expected;
    };
    const Case cases[] = {
        {"song.WAV", {"/show/MediaFiles/3/media_in_start", "/show/MediaFiles/3/media_out_end", "/show/MediaFiles/3/media_in_end", "/show/MediaFiles/3/media_out_start"}},
        {"clip.mp4", {"/show/MediaFiles/3/media_in_start", "/show/MediaFiles/3/media_out_end"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        // The array counts from 0 and the message addresses from 1, so element 2 is MediaFiles/3.
        auto& stored = rig.model().mediaFiles[2];
        stored.filePath.set (c.path);
        setPoints (stored, {0.1f, 0.2f, 0.7f, 0.9f});
        rig.receivedSince (0, 0);

        // The scene builder's edited copy, linked both ways with the stored slot.
        ZantorInfo::MediaFileInfo copy;
        // Holds the connections between the two for this pass of the loop. Declared after the
        // copy, it lets go of them before the copy is destroyed.
        std::vector<sigslot::scoped_connection> links;
        ZantorInfo::linkMediaFile (stored, copy, &links);
        // An audio envelope for both paths: the drag moves the fade-in end for clip.mp4 as well,
        // yet only its start and end are sent. The file's kind decides that, not the envelope.
        ZantorAudioEnvelope envelope (copy);
        envelope.setBounds (0, 0, 232, 44);
        envelope.active.set (true);

        // Marked after the set-up, so that the path and points written above do not count as sent
        // by the drag.
        const auto mark = rig.mark();
        // The three positions give 0.2, 0.4 and 0.3. The stored slot follows each of them through
        // the links, but only the last may reach the switcher.
        dragHandle (envelope, envelope.startHandle, {56.0f, 96.0f, 76.0f}, false);
        EXPECT_TRUE (stored.envelopeDragging.get());
        expectPoints (stored, {0.3f, 0.4f, 0.7f, 0.9f});
        EXPECT_EQ (mediaFieldsIn (rig.receivedSince (mark, 0)).size(), 0) << "nothing is sent while a point is held";

        // The release carries an empty position and must not move the point: what is sent is 0.3,
        // from the last drag.
        envelope.startHandle.mouseUp (eventFor (envelope.startHandle, envelope, {}, {}));
        EXPECT_EQ (mediaFieldsIn (rig.receivedSince (mark, (size_t)c.expected.size())), c.expected);
        const auto sent = rig.receivedSince (mark, 0);
        EXPECT_TRUE (sent.contains ("/show/MediaFiles/3/media_in_start s:0.3")) << sent.joinIntoString ("\n");
    }
}
} // namespace media_envelope_tests
