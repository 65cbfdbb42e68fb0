// The effect artwork's drawables: every call gives a drawable of its own that draws what a
// fresh parse of the text draws, however often a text is asked for and whatever an earlier
// caller did to its copy (the editors recolour theirs).

#include "ui/console/processors/EffectArtwork.h"

#include "EffectArtworkTexts.h"

#include <gtest/gtest.h>

#include <string>

// Names stay in this file's own namespace: the tests are compiled in unity batches.
namespace effect_artwork_tests
{
namespace
{
/** Returns the drawable as a page draws it, into 2x its own size on black. */
juce::Image render (const juce::Drawable& drawable)
{
    const auto bounds = drawable.getDrawableBounds();
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt (bounds.getWidth() * 2)),
                       juce::jmax (1, juce::roundToInt (bounds.getHeight() * 2)), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    drawable.drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    return image;
}

/** Returns the first pixel where the two differ, or an empty text when they are the same. */
juce::String firstDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return "sizes " + a.getBounds().toString() + " and " + b.getBounds().toString();
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return "pixel " + juce::String (x) + "," + juce::String (y) + ": " + a.getPixelAt (x, y).toDisplayString (true) + " vs "
                       + b.getPixelAt (x, y).toDisplayString (true);
    return {};
}

std::unique_ptr<juce::Drawable> parsedAfresh (const char* svgText)
{
    auto xml = juce::parseXML (juce::String::fromUTF8 (svgText));
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}
} // namespace

TEST (EffectArtwork, EveryCallDrawsWhatAFreshParseDraws)
{
    for (const auto* svg : effect_artwork_texts::all())
    {
        SCOPED_TRACE (juce::String (svg).substring (0, 160));
        const auto reference = parsedAfresh (svg);
        ASSERT_NE (reference, nullptr);
        const auto expected = render (*reference);

        const auto first = EffectArtwork::make (svg);
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (firstDifference (render (*first), expected), juce::String());

        // The editors recolour and move their copies; the next caller must not see that.
        first->replaceColour (juce::Colours::white, juce::Colours::red);
        first->replaceColour (juce::Colours::black, juce::Colours::red);
        first->setTransform (juce::AffineTransform::scale (0.25f));
        const auto second = EffectArtwork::make (svg);
        ASSERT_NE (second, nullptr);
        EXPECT_NE (second.get(), first.get());
        EXPECT_EQ (second->getDrawableBounds(), reference->getDrawableBounds());
        EXPECT_EQ (firstDifference (render (*second), expected), juce::String());
    }
}

TEST (EffectArtwork, TextsAreTakenByTheirContentNotTheirAddress)
{
    // The rack and the selector build their texts at run time, in buffers that are freed and
    // reused: a new text at an old address must get its own picture.
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
                       "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF0000\"/></svg>";
    const auto red = EffectArtwork::make (text.c_str());
    ASSERT_NE (red, nullptr);
    text.replace (text.find ("#FF0000"), 7, "#00FF00");
    const auto green = EffectArtwork::make (text.c_str());
    ASSERT_NE (green, nullptr);

    EXPECT_EQ (render (*red).getPixelAt (5, 5), juce::Colour (0xffff0000));
    EXPECT_EQ (render (*green).getPixelAt (5, 5), juce::Colour (0xff00ff00));
}

TEST (EffectArtwork, AnUnreadableTextGivesNoDrawableEveryTime)
{
    for (const char* text : {"", "not svg at all", static_cast<const char*> (nullptr)})
    {
        EXPECT_EQ (EffectArtwork::make (text), nullptr);
        EXPECT_EQ (EffectArtwork::make (text), nullptr);
    }
}
} // namespace effect_artwork_tests
