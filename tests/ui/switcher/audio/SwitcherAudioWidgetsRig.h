#pragma once

// Clicks and key presses for the switcher's small audio widgets, sent through the
// components' own callbacks.

#include <juce_gui_basics/juce_gui_basics.h>

namespace switcher_audio_testing
{
/** Presses and releases the left button on `c` at `at` (its centre by default). */
inline void click (juce::Component& c, juce::Point<float> at = {-1.0f, -1.0f})
{
    if (at.x < 0.0f)
        at = c.getLocalBounds().getCentre().toFloat();
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const auto now = juce::Time::getCurrentTime();
    const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier);
    const juce::MouseEvent down (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
    c.mouseDown (down);
    const juce::MouseEvent up (source, at, juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
    c.mouseUp (up);
}
} // namespace switcher_audio_testing
