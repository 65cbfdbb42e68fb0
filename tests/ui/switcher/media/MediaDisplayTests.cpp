// The media view: which display it shows for the edited entry, following the entry's index
// and path while active, and where the envelope goes.

#include "ui/switcher/panels/media/MediaDisplay.h"

#include <gtest/gtest.h>

namespace media_display_tests
{
enum DisplayShown
{
    neither,
    audio,
    video
};

// Reads which display is shown and checks on the way what holds in each state: a display is
// visible exactly when it is active, its envelope is active with it, and the two are not visible
// together. These are EXPECTs, so a broken rule is reported and the caller still gets an answer.
DisplayShown shownBy (const MediaDisplay& display)
{
    EXPECT_EQ (display.audioDisplay.isVisible(), display.audioDisplay.active.get());
    EXPECT_EQ (display.videoDisplay.isVisible(), display.videoDisplay.active.get());
    EXPECT_EQ (display.audioDisplay.envelope.active.get(), display.audioDisplay.active.get());
    EXPECT_EQ (display.videoDisplay.envelope.active.get(), display.videoDisplay.active.get());
    EXPECT_FALSE (display.audioDisplay.isVisible() && display.videoDisplay.isVisible());
    return display.audioDisplay.isVisible() ? audio : display.videoDisplay.isVisible() ? video
                                                                                       : neither;
}

TEST (MediaDisplay, ShowsTheDisplayOfTheEntrysKind)
{
    struct Case
    {
        const char* path;
        int index;
        bool active;
        DisplayShown expected;
    };
    // The kind comes from the last extension without regard to case, so song.wav.txt is no sound.
    // The last two rows have a playable path and still show nothing: index -1 means no selected
    // media button, and an inactive view shows neither display.
    const Case cases[] = {
        {"clip.mp4", 2, true, video},
        {"clip.Mp4", 2, true, video},
        {"song.WAV", 0, true, audio},
        {"song.wav.txt", 0, true, neither},
        {"still.png", 0, true, neither},
        {"song.wav", -1, true, neither},
        {"song.wav", 3, false, neither},
    };
    for (const auto& c : cases)
    {
        MediaEditCopy entry;
        entry.media.filePath.set (c.path);
        entry.index.set (c.index);
        MediaDisplay display (entry);
        display.setBounds (0, 0, 640, 360);
        display.active.set (c.active);
        EXPECT_EQ (shownBy (display), c.expected) << c.path << " at " << c.index << (c.active ? ", active" : "");
    }
}

TEST (MediaDisplay, FollowsTheSelectionAndThePathWhileActive)
{
    MediaEditCopy entry;
    MediaDisplay display (entry);
    display.setBounds (0, 0, 640, 360);
    display.active.set (true);
    EXPECT_EQ (shownBy (display), neither);

    entry.media.filePath.set ("clip.mp4");
    // A path alone is not enough: the index of a new entry counts as no selection.
    EXPECT_EQ (shownBy (display), neither) << "no media button selected";
    entry.index.set (4);
    EXPECT_EQ (shownBy (display), video);
    entry.media.filePath.set ("song.wav");
    EXPECT_EQ (shownBy (display), audio);
    entry.index.set (-1);
    EXPECT_EQ (shownBy (display), neither);
    entry.index.set (1);
    EXPECT_EQ (shownBy (display), audio);

    display.active.set (false);
    EXPECT_EQ (shownBy (display), neither);
    entry.media.filePath.set ("clip.mp4");
    EXPECT_EQ (shownBy (display), neither) << "an inactive view follows nothing";
    // The path changed while the view was inactive and nothing changes after this line, so
    // activation itself has to read the entry afresh; otherwise the audio display would come back.
    display.active.set (true);
    EXPECT_EQ (shownBy (display), video);
}

TEST (MediaDisplay, TheEnvelopeStripIsABandAboveTheBottom)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> expected;
    };
    // In the first two rows the width is w - 62 and y is h - 81, so 640 x 360 gives 578 wide at y
    // 279. In the smaller rows the width stays at 16 and y at -17, and the height drops from 44 to
    // 34.
    const Case cases[] = {
        {640, 360, {31, 279, 578, 44}},
        {78, 64, {31, -17, 16, 44}},
        {60, 40, {31, -17, 16, 34}},
        {0, 0, {-8, -17, 16, 34}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (MediaDisplay::envelopeBounds (c.w, c.h), c.expected) << c.w << " x " << c.h;

    MediaEditCopy entry;
    entry.media.filePath.set ("song.wav");
    entry.index.set (0);
    MediaDisplay display (entry);
    display.setBounds (0, 0, 640, 360);
    display.active.set (true);
    EXPECT_EQ (display.audioDisplay.getBounds(), juce::Rectangle<int> (0, 0, 640, 360));
    EXPECT_EQ (display.audioDisplay.envelope.getBounds(), juce::Rectangle<int> (31, 279, 578, 44));
    // The video envelope is laid out as well, though this path shows only the audio display.
    EXPECT_EQ (display.videoDisplay.envelope.getBounds(), juce::Rectangle<int> (31, 279, 578, 44));
}
} // namespace media_display_tests
