/*
 * Tells a short press from a hold with one flag shared by the timer callback and the mouse
 * handlers: mouse down clears it and starts the timer, the callback sets it, and mouse up emits
 * the press signal only if it is still clear. Painting stacks ellipses for ring, knob and face,
 * then the image if there is one.
 */
#include "ui/processing/ToggleWithHold.h"

#include "ui/processing/ProcessingColours.h"

#include <cmath>

namespace
{
/** A colour with red, green and blue scaled to 5/7 and cut to integers; alpha kept. */
juce::Colour toggleHoldPressedShade (juce::Colour c)
{
    // The integer cast drops the fraction: 255 becomes 182 (182.14) and 100 becomes 71.
    constexpr float scale = 0.71428573f;
    return juce::Colour ((juce::uint8) (int)((float)c.getRed() * scale), (juce::uint8) (int)((float)c.getGreen() * scale),
                         (juce::uint8) (int)((float)c.getBlue() * scale), c.getAlpha());
}
} // namespace

ToggleWithHold::ToggleWithHold (std::unique_ptr<juce::Drawable> imageIn, int imageInsetIn)
    : image (std::move (imageIn))
    , imageInset (imageInsetIn)
    , holdTimer ([this]
                 {
                     // Set before the signal goes out, so the release that follows finds it and
                     // stays silent.
                     heldFlag = true;
                     held(); })
{
    // juce::ToggleButton turns this on in its constructor.
    setClickingTogglesState (false);
}

ToggleWithHold::~ToggleWithHold() = default;

std::unique_ptr<ToggleWithHold> makeToggleWithHold()
{
    return std::make_unique<ToggleWithHold> (nullptr, 0);
}

std::unique_ptr<ToggleWithHold> makeToggleWithHoldImage (std::unique_ptr<juce::Drawable> image, int imageInset)
{
    return std::make_unique<ToggleWithHold> (std::move (image), imageInset);
}

void ToggleWithHold::mouseDown (const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;
    juce::ToggleButton::mouseDown (e);
    // Clears what an earlier hold left behind, which would otherwise swallow this press.
    heldFlag = false;
    holdTimer.start();
}

void ToggleWithHold::mouseUp (const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;
    juce::ToggleButton::mouseUp (e);
    holdTimer.stop();
    if (!heldFlag)
        pressed();
}

void ToggleWithHold::enablementChanged()
{
    juce::ToggleButton::enablementChanged();
    setAlpha (isEnabled() ? 1.0f : 0.5f);
}

void ToggleWithHold::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (getToggleState() ? onColour : ProcessingColours::black());
    g.fillEllipse (bounds);

    const auto ring = (float)ringWidth;
    // Each inset is capped at half the size, so a switch narrower than two rings gives an empty
    // ellipse, not a negative one.
    const auto inner = bounds.reduced (juce::jmin (ring, bounds.getWidth() / 2.0f), juce::jmin (ring, bounds.getHeight() / 2.0f));
    g.setColour (ProcessingColours::knob());
    g.fillEllipse (inner);

    const auto face = inner.reduced (juce::jmin (1.0f, inner.getWidth() / 2.0f), juce::jmin (1.0f, inner.getHeight() / 2.0f));
    auto top = ProcessingColours::knob();
    auto bottom = ProcessingColours::faceBottom();
    if (shouldDrawButtonAsDown)
    {
        top = toggleHoldPressedShade (top);
        bottom = toggleHoldPressedShade (bottom);
    }
    g.setGradientFill (juce::ColourGradient (top, 0.0f, face.getY(), bottom, 0.0f, face.getBottom(), false));
    g.fillEllipse (face);

    if (image != nullptr)
    {
        // Side of the largest square inside the round face. A face 40 wide gives 28.28; with an
        // inset of 4 the image side is 20.28, starting 9.86 from the face's left edge.
        const float s = face.getWidth() / 2.0f * std::sqrt (2.0f);
        const float side = juce::jmax (s - 2.0f * (float)imageInset, 0.0f);
        const float x = (face.getWidth() - s) / 2.0f + face.getX() + (float)imageInset;
        const float y = (face.getHeight() - s) / 2.0f + face.getY() + (float)imageInset;
        image->drawWithin (g, {x, y, side, side}, juce::RectanglePlacement::centred, 1.0f);
    }
}
