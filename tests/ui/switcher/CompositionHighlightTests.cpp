// A layer's highlight over the preview: the display is drawn scaled down onto the
// picture, and when the highlight goes, what its repaint asks for must cover every screen
// pixel the highlight touched, or a line of it stays on the preview until something else
// repaints there.

#include "../RepaintProbe.h"
#include "ui/switcher/panels/scene/CompositionDisplay.h"

#include <gtest/gtest.h>

namespace
{
/** The preview's picture: opaque, so a repaint of an area redraws it whole. */
struct HighlightBackdrop : juce::Component
{
    HighlightBackdrop() { setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

/** Returns the number of pixels in which the two pictures differ. */
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += pa.getPixelColour (x, y) != pb.getPixelColour (x, y) ? 1 : 0;
    return count;
}
} // namespace

TEST (CompositionHighlight, WhatTheHighlightLeavesIsRepaintedAtEveryPreviewScale)
{
    // Scales and layer places where the highlight's scaled edges fall between pixels.
    struct Case
    {
        float scale;
        juce::Rectangle<int> layer;
    };
    const Case cases[] = {
        {0.3137f, {101, 57, 487, 275}},
        {0.25f, {3, 5, 961, 541}},
        {0.4771f, {960, 540, 480, 270}},
        {0.6123f, {0, 0, 1920, 1080}},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.scale);
        HighlightBackdrop preview;
        preview.setSize ((int)std::ceil (1920.0f * k.scale), (int)std::ceil (1080.0f * k.scale));
        juce::Component canvas;
        canvas.setBounds (0, 0, CompositionDisplay::canvasWidth, CompositionDisplay::canvasHeight);
        canvas.setTransform (juce::AffineTransform::scale (k.scale));
        preview.addAndMakeVisible (canvas);
        CompositionDisplay::LayerDisplay layer (0);
        layer.setBounds (k.layer);
        canvas.addAndMakeVisible (layer);
        preview.setVisible (true);

        const auto plain = preview.createComponentSnapshot (preview.getLocalBounds());
        layer.highlighted.set (true);
        auto shown = preview.createComponentSnapshot (preview.getLocalBounds());
        ASSERT_GT (differingPixels (plain, shown), 0) << "the highlight draws something";

        // The highlight goes; only the areas its repaint asked for are drawn again.
        auto* probe = testing_support::attachRepaintProbe (preview);
        layer.highlighted.set (false);
        juce::RectangleList<int> asked;
        for (const auto& area : probe->requests)
            asked.add (area);
        preview.setCachedComponentImage (nullptr);
        ASSERT_FALSE (asked.isEmpty());
        {
            juce::Graphics g (shown);
            g.reduceClipRegion (asked);
            preview.paintEntireComponent (g, false);
        }
        EXPECT_EQ (differingPixels (plain, shown), 0) << "pixels of the highlight stayed";
    }
}
