/*
 * Draws the two veils and the spinner, and ties the first veil and the spinner to their
 * properties. Owners set a property; its changed signal runs a handler that sets visibility,
 * stored values or the timer, and paint() draws from that state. In the progress overlay a change
 * of `finished` is passed on through the signals of `active`, so activeChanged() alone picks
 * between bar and CLOSE.
 */
#include "ui/switcher/ZantorOverlays.h"

#include "ui/switcher/ZantorLookAndFeel.h"

#include <algorithm>

ZANTORProgressOverlay::ZANTORProgressOverlay()
{
    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xFFEC78FF));

    closeButton.setButtonText (juce::translate ("CLOSE"));
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF4A4A4A));
    closeButton.getProperties().set (zantorFontSizeKey, 14.0);
    closeButton.onClick = [this]
    {
        if (active.get())
            active.set (false);
    };

    addChildComponent (progressBar);
    addChildComponent (closeButton);

    // These live on the properties' own signals, which end with the overlay.
    active.changed.connect ([this] (bool isActive)
                            { activeChanged (isActive); });
    finished.changed.connect (
        [this] (bool)
        {
            // Replays the current state so the bar or CLOSE follows, without changing it.
            const auto current = active.get();
            // Everything connected to `active` gets this replay, not just activeChanged(), so
            // listeners must cope with a repeated value.
            active.aboutToChange (current);
            active.changed (current);
            repaint();
        });
    title.changed.connect ([this] (const juce::String&)
                           { repaint(); });
    // The bar was built on progressValue and JUCE's progress bar polls that variable, so storing
    // it is enough.
    progress.changed.connect ([this] (float p)
                              { progressValue = p; });
}

ZANTORProgressOverlay::~ZANTORProgressOverlay() = default;

void ZANTORProgressOverlay::activeChanged (bool isActive)
{
    progressBar.setVisible (!finished.get());
    closeButton.setVisible (finished.get());
    setVisible (isActive);
}

void ZANTORProgressOverlay::resized()
{
    // At 400 x 300 the inner area is 360 x 260, the bar's top is 20 + 255 / 2 = 147 and CLOSE
    // starts at (114, 226). The limit at 0 keeps the bar's width from going negative in a tiny
    // overlay.
    const int innerWidth = std::max (0, getWidth() - 40);
    const int innerHeight = std::max (0, getHeight() - 40);
    progressBar.setBounds (20, 20 + (innerHeight - 5) / 2, innerWidth, 5);
    closeButton.setBounds (20 + (innerWidth - 172) / 2, 20 + innerHeight - 20 - 34, 172, 34);
}

void ZANTORProgressOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xCC000000));
    g.setColour (juce::Colours::white);
    g.setFont (getZantorFontWithPointHeight (16.0f));
    // The bar's own visibility tells the two states apart: one line of title 21 pixels above it,
    // or a message of up to four lines, not squeezed in width.
    if (progressBar.isVisible())
    {
        g.drawText (title.get(), progressBar.getBounds().translated (0, -21), juce::Justification::centred, true);
        return;
    }
    g.drawFittedText (title.get(), juce::Rectangle<int> (80, 80, std::max (0, getWidth() - 160), std::max (0, getHeight() - 160)),
                      juce::Justification::centred, 4, 1.0f);
}

ProgressSpinner::ProgressSpinner (juce::Colour arc, juce::Colour track, float ratio, Clock c)
    : arcColour (arc)
    , trackColour (track)
    , thicknessRatio (ratio)
    , clock (std::move (c))
{
    if (!clock)
        clock = []
        { return static_cast<int64_t> (juce::Time::getMillisecondCounter()); };
    spinning.changed.connect ([this] (bool on)
                              { spinningChanged (on); });
}

ProgressSpinner::~ProgressSpinner()
{
    stopTimer();
}

void ProgressSpinner::spinningChanged (bool on)
{
    if (on)
    {
        // Makes the first step count from now, not from the last run.
        lastTickMs = clock();
        startTimer (50);
    }
    else
    {
        stopTimer();
        startAngle = 0.0f;
        sweep = 0.0f;
        rotation = 0.0f;
        shrinking = false;
    }
    setVisible (on);
}

void ProgressSpinner::timerCallback()
{
    const auto now = clock();
    const auto dt = static_cast<float> (now - lastTickMs);
    const auto step = dt * juce::MathConstants<float>::pi / 4000.0f;
    // A step follows the elapsed time, so late ticks do not slow the motion: 50 ms adds about
    // 0.039 radians. The clamp lands exactly on 0 or a full turn, which is why the comparisons
    // below can use ==.
    sweep = juce::jlimit (0.0f, juce::MathConstants<float>::twoPi, shrinking ? sweep - step : sweep + step);
    if (shrinking && sweep == 0.0f)
        shrinking = false;
    else if (!shrinking && sweep == juce::MathConstants<float>::twoPi)
        shrinking = true;
    rotation += dt * juce::MathConstants<float>::twoPi / 3000.0f;
    repaint();
    lastTickMs = now;
}

void ProgressSpinner::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // Also keeps the division by the width below from dividing by zero.
    if (bounds.isEmpty())
        return;
    const auto thickness = bounds.getWidth() * thicknessRatio;
    // The hole's share of the ring: a width of 40 and a ratio of 0.1 give (40 - 8) / 40 = 0.8.
    const auto inner = (bounds.getWidth() - 2.0f * thickness) / bounds.getWidth();

    if (!trackColour.isTransparent())
    {
        juce::Path ring;
        ring.addPieSegment (bounds, 0.0f, juce::MathConstants<float>::twoPi, inner);
        g.setColour (trackColour);
        g.fillPath (ring);
    }

    // Added after the track is drawn, so it turns the arc alone.
    g.addTransform (juce::AffineTransform::rotation (rotation, bounds.getCentreX(), bounds.getCentreY()));
    juce::Path arc;
    arc.addPieSegment (bounds, startAngle, startAngle + sweep, inner);
    g.setColour (arcColour);
    g.fillPath (arc);
}

void DisconnectedOverlay::paint (juce::Graphics& g)
{
    // Alpha 0xCC is 204 of 255, so about a fifth of the content beneath shows through.
    g.fillAll (juce::Colour (0xCC000000));
    g.setColour (juce::Colours::white);
    g.setFont (getZantorFontWithPointHeight (26.0f));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
