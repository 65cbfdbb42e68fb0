/*
 * Paints a coloured shape beneath an icon, turns a held mouse button into repeated clicks, and
 * recolours black icons into the images a button needs. A press starts a delay timer, which hands
 * over to a tick timer that posts clicks until the release stops both. The icon's inset follows
 * the button's size and imageIndent, and a change of either leads to resized().
 */
#include "ui/common/ColouredDrawableButton.h"

#include <cmath>

ColouredDrawableButton::ColouredDrawableButton (int shapeToUse)
    : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
    , shape (shapeToUse)
{
    setOpaque (true);
    // A new indent must lay the icon out again even though the bounds stay the same.
    imageIndentConnection = imageIndent.changed.connect ([this] (float)
                                                         { resized(); });
}

void ColouredDrawableButton::setColours (juce::Colour fill, juce::Colour fillWhenOn, juce::Colour frame, juce::Colour background)
{
    fillColour = fill;
    fillOnColour = fillWhenOn;
    frameColour = frame;
    backgroundColour = background;
    repaint();
}

void ColouredDrawableButton::stopRepeat()
{
    stopTimer (repeatDelayTimer);
    stopTimer (repeatTickTimer);
}

void ColouredDrawableButton::mouseDown (const juce::MouseEvent& e)
{
    if (autoRepeat.get())
    {
        // Clears a tick timer left from an earlier press, so that a new one begins with the full
        // delay.
        stopRepeat();
        startTimer (repeatDelayTimer, repeatDelayMs);
        repeatCount = 0;
    }
    juce::DrawableButton::mouseDown (e);
}

void ColouredDrawableButton::mouseUp (const juce::MouseEvent& e)
{
    stopRepeat();
    juce::DrawableButton::mouseUp (e);
}

void ColouredDrawableButton::timerCallback (int timerID)
{
    if (timerID == repeatDelayTimer)
    {
        stopTimer (repeatDelayTimer);
        startTimer (repeatTickTimer, repeatSlowMs);
        return;
    }
    if (timerID != repeatTickTimer)
        return;

    // Clicks 1 to 11 come at the slow pace, the first about 440 ms after the press; the 11th tick
    // switches to 60 ms. The interval test keeps later ticks from restarting the timer.
    ++repeatCount;
    if (repeatCount > repeatsBeforeFast && getTimerInterval (repeatTickTimer) == repeatSlowMs)
        startTimer (repeatTickTimer, repeatFastMs);

    // Posted like a keyboard click, so a slow click handler cannot pile up timer ticks.
    triggerClick();
}

void ColouredDrawableButton::resized()
{
    juce::DrawableButton::resized();

    const auto indent = imageIndent.get();
    // At 40 by 32 with an indent of 0.125 this is max (5, 4) = 5 pixels.
    const auto edge = (int)std::lround (juce::jmax ((float)getWidth() * indent, (float)getHeight() * indent));
    // setEdgeIndent lays out again, and that second pass finds the indent unchanged.
    if (edge != getEdgeIndent())
        setEdgeIndent (edge);
}

void ColouredDrawableButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    g.fillAll (backgroundColour);

    // withAlpha replaces a colour's own alpha: a half-transparent frame or fill is painted opaque
    // when enabled and at 128 when disabled. Only an alpha of zero is respected, as "draw
    // nothing".
    const auto opacity = isEnabled() ? 1.0f : 0.5f;
    const auto alpha = (juce::uint8)juce::roundToInt (opacity * 255.0f);
    const auto width = (float)getWidth(), height = (float)getHeight();
    const auto corner = 0.08f * height;

    if (frameColour.getAlpha() != 0)
    {
        g.setColour (frameColour.withAlpha (alpha));
        g.fillRoundedRectangle (0.0f, 0.0f, width, height, corner);
    }

    // The off fill decides for both states: when it is transparent, no shape appears even while
    // toggled on.
    if (fillColour.getAlpha() == 0)
        return;

    auto colour = getToggleState() ? fillOnColour : fillColour;
    if (shouldDrawButtonAsDown)
        colour = colour.darker (0.4f);
    g.setColour (colour.withAlpha (alpha));

    switch (shape)
    {
    case roundedShape:
        // The one-pixel inset lets the frame show as a border.
        g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, width - 2.0f), juce::jmax (0.0f, height - 2.0f), corner);
        break;
    case rectangleShape:
        g.fillRect (getLocalBounds());
        break;
    case ellipseShape:
        g.fillEllipse (0.0f, 0.0f, width, height);
        break;
    default:
        break;
    }
}

namespace
{
/** Turns the opaque black of an icon into `colour`. */
void recolourIconBlack (juce::Drawable& icon, juce::Colour colour)
{
    // Only this exact black matches, so a part already recoloured stays as it is.
    icon.replaceColour (juce::Colour (0xff000000u), colour);
}
} // namespace

void setRecolouredButtonImages (juce::DrawableButton& button, std::unique_ptr<juce::Drawable> offIcon,
                                std::unique_ptr<juce::Drawable> onIcon, juce::Colour offColour, juce::Colour onColour,
                                juce::Colour pressedColour)
{
    if (offIcon == nullptr || onIcon == nullptr)
        return;

    // Copies first: the variants start from the black artwork, not from a recoloured one.
    auto pressed = offIcon->createCopy();
    auto disabled = offIcon->createCopy();
    if (pressedColour.getAlpha() != 0)
        recolourIconBlack (*pressed, pressedColour);
    if (offColour.getAlpha() != 0)
    {
        recolourIconBlack (*offIcon, offColour);
        recolourIconBlack (*disabled, offColour.withAlpha ((juce::uint8)0x80));
    }

    auto pressedOn = onIcon->createCopy();
    auto disabledOn = onIcon->createCopy();
    if (onColour.getAlpha() != 0)
    {
        recolourIconBlack (*onIcon, onColour);
        recolourIconBlack (*disabledOn, onColour.withAlpha ((juce::uint8)0x80));
    }
    if (pressedColour.getAlpha() != 0)
        recolourIconBlack (*pressedOn, pressedColour);

    // setImages takes copies, so the drawables may be destroyed on return. Normal and hover share
    // one drawing.
    button.setImages (offIcon.get(), offIcon.get(), pressed.get(), disabled.get(), onIcon.get(), onIcon.get(),
                      pressedOn.get(), disabledOn.get());
}
