// The banded vertical gradient against the framework's own gradient between the same two
// colours: the same picture within a shade or two, at whole and fractional scales (where a
// band edge between device pixels must not let what lay below show through), for an area
// away from the origin, and nothing drawn outside the clip.

#include "ui/common/ColourGradientBands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace colour_gradient_bands_tests
{
namespace
{
/** What lay below each drawing: it must never show through an opaque fill. */
const juce::Colour below{0xffff0000};

/** Draws into an image of `size` at `scale`, over `below`. */
juce::Image drawnAt (juce::Point<int> size, float scale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float)size.x * scale), juce::roundToInt ((float)size.y * scale), false);
    image.clear (image.getBounds(), below);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

/** Returns the largest difference of one channel between two images of one size, and where. */
std::pair<int, juce::Point<int>> largestDifference (const juce::Image& a, const juce::Image& b)
{
    std::pair<int, juce::Point<int>> largest{0, {}};
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            if (d > largest.first)
                largest = {d, {x, y}};
        }
    return largest;
}

void fillAsGradient (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, (float)area.getX(), (float)area.getY(), bottom, (float)area.getX(), (float)area.getBottom(), false));
    g.fillRect (area);
}
} // namespace

TEST (ColourGradientBands, DrawTheGradientsPictureAtEveryScale)
{
    struct Case
    {
        const char* name;
        juce::Colour top, bottom;
        juce::Rectangle<int> area;
        float scale;
    };
    const juce::Colour pageGrey{0xff212121}, black{0xff000000};
    const Case cases[] = {
        {"the console page's backdrop", pageGrey, black, {0, 0, 48, 569}, 1.0f},
        {"at twice the size", pageGrey, black, {0, 0, 48, 569}, 2.0f},
        {"at a quarter more", pageGrey, black, {0, 0, 48, 569}, 1.25f},
        {"at half as much more", pageGrey, black, {0, 0, 48, 569}, 1.5f},
        {"an area away from the origin", pageGrey, black, {7, 30, 20, 200}, 1.0f},
        {"growing colours, a shade a row", juce::Colour (0xff103050), juce::Colour (0xffe0a020), {0, 0, 16, 300}, 1.0f},
        {"growing colours at a fractional scale", juce::Colour (0xff103050), juce::Colour (0xffe0a020), {0, 0, 16, 300}, 1.5f},
        {"translucent over what lay below", juce::Colour (0x80ffffff), juce::Colour (0x10000000), {0, 0, 16, 200}, 1.0f},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        const juce::Point<int> size (k.area.getRight() + 3, k.area.getBottom() + 3);
        const auto bands = drawnAt (size, k.scale, [&] (juce::Graphics& g)
                                    { fillVerticalGradientInBands (g, k.area, k.top, k.bottom); });
        const auto gradient = drawnAt (size, k.scale, [&] (juce::Graphics& g)
                                       { fillAsGradient (g, k.area, k.top, k.bottom); });
        const auto [difference, at] = largestDifference (bands, gradient);
        // The framework's gradient takes its shades from a table of at most 256 steps.
        EXPECT_LE (difference, 2) << "at " << at.x << ", " << at.y;
    }
}

TEST (ColourGradientBands, DrawOnlyWithinTheClip)
{
    const juce::Rectangle<int> area (0, 0, 40, 300), clip (10, 100, 20, 50);
    const auto top = juce::Colour (0xff212121), bottom = juce::Colour (0xff000000);
    const auto bands = drawnAt ({40, 300}, 1.0f, [&] (juce::Graphics& g)
                                {
                                   g.reduceClipRegion (clip);
                                   fillVerticalGradientInBands (g, area, top, bottom); });
    const auto gradient = drawnAt ({40, 300}, 1.0f, [&] (juce::Graphics& g)
                                   {
                                      g.reduceClipRegion (clip);
                                      fillAsGradient (g, area, top, bottom); });
    // Within the clip the shades are those of the whole area's gradient.
    EXPECT_LE (largestDifference (bands, gradient).first, 2);
    EXPECT_EQ (bands.getPixelAt (clip.getX() - 1, clip.getY() + 10), below);
    EXPECT_EQ (bands.getPixelAt (clip.getX() + 5, clip.getY() - 1), below);
    EXPECT_EQ (bands.getPixelAt (clip.getX() + 5, clip.getBottom()), below);
    EXPECT_NE (bands.getPixelAt (clip.getX() + 5, clip.getY()), below);
}
} // namespace colour_gradient_bands_tests
