/*
 * Checks the text a dragged media file carries: a fixed prefix followed by the file's full name.
 * One function builds that text, a second takes the name back out, and a third decides whether a
 * target accepts the drop. The drop check runs both with a list of accepted extensions and without
 * one, where the prefix and a name are enough. The extension lists are compared as well, so the
 * drop cases rest on known contents.
 */
#include "ui/switcher/ZantorMediaDrag.h"

#include <gtest/gtest.h>

TEST (ZantorMediaDrag, TheDescriptionIsThePrefixAndTheFullName)
{
    EXPECT_EQ (makeZantorMediaDragText ("clip.mp4"), "ZANTORMEDIA#clip.mp4");
    EXPECT_EQ (zantorMediaDraggedName (makeZantorMediaDragText ("my clip (2).MP4")), "my clip (2).MP4");
    // Only the leading prefix is the form's; the rest is the file's own name.
    EXPECT_EQ (zantorMediaDraggedName (juce::var ("ZANTORMEDIA#ZANTORMEDIA#a.png")), "ZANTORMEDIA#a.png");
}

TEST (ZantorMediaDrag, DropsAreCheckedByPrefixExactlyAndExtensionWithoutCase)
{
    // An empty list means the target takes nothing, which differs from leaving the list out: with
    // none even logo.png is refused, while the one-argument call takes a name without an
    // extension.
    const std::vector<juce::String> none;
    const std::vector<juce::String> wavOnly{".wav"};
    // accepted is a reference, so the two local lists stand before the table and live as long as
    // its rows.
    struct Case
    {
        const char* label;
        juce::var description;
        const std::vector<juce::String>& accepted;
        bool expected;
    };
    const Case cases[] = {
        {"a picture onto a picture target", "ZANTORMEDIA#logo.png", zantorPictureExtensions(), true},
        {"a video in capitals", "ZANTORMEDIA#CLIP.MP4", zantorPictureExtensions(), true},
        {"a mixed-case jpeg", "ZANTORMEDIA#a.JpEg", zantorGraphicsExtensions(), true},
        {"a sound onto a picture target", "ZANTORMEDIA#voice.wav", zantorPictureExtensions(), false},
        {"a sound onto a sound target", "ZANTORMEDIA#voice.WAV", wavOnly, true},
        {"a video onto a graphics target", "ZANTORMEDIA#clip.mp4", zantorGraphicsExtensions(), false},
        {"another kind", "ZANTORMEDIA#anim.gif", zantorPictureExtensions(), false},
        {"no prefix", "logo.png", zantorPictureExtensions(), false},
        {"the prefix in lower case", "zantormedia#logo.png", zantorPictureExtensions(), false},
        {"the prefix not at the start", "x ZANTORMEDIA#logo.png", zantorPictureExtensions(), false},
        {"the prefix alone", "ZANTORMEDIA#", zantorPictureExtensions(), false},
        {"an extension only in the middle", "ZANTORMEDIA#logo.png.txt", zantorPictureExtensions(), false},
        {"not a text", juce::var (42), zantorPictureExtensions(), false},
        {"nothing", juce::var(), zantorPictureExtensions(), false},
        {"a target that takes no kind", "ZANTORMEDIA#logo.png", none, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (isZantorMediaDrop (c.description, c.accepted), c.expected) << c.label;
}

TEST (ZantorMediaDrag, AnyKindTargetsStillNeedThePrefixAndAName)
{
    EXPECT_TRUE (isZantorMediaDrop (juce::var ("ZANTORMEDIA#voice.wav")));
    EXPECT_TRUE (isZantorMediaDrop (juce::var ("ZANTORMEDIA#no extension")));
    EXPECT_FALSE (isZantorMediaDrop (juce::var ("ZANTORMEDIA#")));
    EXPECT_FALSE (isZantorMediaDrop (juce::var ("voice.wav")));
    EXPECT_FALSE (isZantorMediaDrop (juce::var (juce::Array<juce::var>{"ZANTORMEDIA#voice.wav"})));
}

TEST (ZantorMediaDrag, TheKindListsAreTheSwitchersMediaKinds)
{
    EXPECT_EQ (zantorVideoExtensions(), (std::vector<juce::String>{".mp4"}));
    EXPECT_EQ (zantorGraphicsExtensions(), (std::vector<juce::String>{".png", ".jpg", ".jpeg"}));
    EXPECT_EQ (zantorSoundExtensions(), (std::vector<juce::String>{".wav"}));
    // Vectors compare item by item, so order counts too: the picture list is the video list
    // followed by the graphics list.
    EXPECT_EQ (zantorPictureExtensions(), (std::vector<juce::String>{".mp4", ".png", ".jpg", ".jpeg"}));
}
