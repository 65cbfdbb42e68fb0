/*
 * Checks the picture lookup by number: 0 to 35 each give a drawable holding one image, and numbers
 * outside that range give null.
 */
#include "ui/common/ShowPictures.h"

#include <gtest/gtest.h>

#include <climits>

// 36 and -1 lie directly beside the valid range, where an off-by-one would show.
TEST (ShowPictures, NumbersOutsideTheTableGiveNoPicture)
{
    for (int number : {36, -1, 1000, INT_MIN})
        EXPECT_EQ (getShowIconImage (number), nullptr) << number;
}

// Every picture is a round 100 x 100 image on a transparent background; 0, the "no
// picture" sign, is a picture too.
TEST (ShowPictures, EachNumberGivesARoundPicture)
{
    for (int number = 0; number <= 35; ++number)
    {
        const auto drawable = getShowIconImage (number);
        // Stops here on null, since the pointer is dereferenced below.
        ASSERT_NE (drawable, nullptr) << number;
        auto* image = dynamic_cast<juce::DrawableImage*> (drawable.get());
        ASSERT_NE (image, nullptr) << number;
        EXPECT_EQ (image->getImage().getBounds(), juce::Rectangle<int> (0, 0, 100, 100)) << number;
        EXPECT_EQ (drawable->getDrawableBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f)) << number;

        const auto& pixels = image->getImage();
        EXPECT_TRUE (pixels.hasAlphaChannel()) << number;
        EXPECT_EQ (pixels.getPixelAt (0, 0).getAlpha(), 0) << number;
        EXPECT_EQ (pixels.getPixelAt (99, 99).getAlpha(), 0) << number;
        EXPECT_EQ (pixels.getPixelAt (50, 50).getAlpha(), 255) << number;
        // This point is 48 pixels above the centre, so the disc must reach almost to the edge.
        EXPECT_EQ (pixels.getPixelAt (50, 2).getAlpha(), 255) << number;
    }
}
