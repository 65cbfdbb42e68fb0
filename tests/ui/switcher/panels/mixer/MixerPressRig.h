#pragma once

// Presses for the mixer's hold-to-switch buttons, sent through the component's own mouse
// callbacks: a release after a given time tells a click from a 500 ms hold.

#include "MessageLoop.h"
#include "ui/processing/ToggleWithHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mixer_testing
{
/** Presses `toggle` at its centre and releases it `ms` after the press (bounded wait). */
inline void pressFor (ToggleWithHold& toggle, int ms)
{
    const auto centre = toggle.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys::leftButtonModifier,
                              juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &toggle, &toggle, now, centre, now, 1, false);
    const double start = juce::Time::getMillisecondCounterHiRes();
    toggle.mouseDown (e);
    if (ms > 0)
        testing_support::runMessageLoopUntil ([&]
                                              { return juce::Time::getMillisecondCounterHiRes() - start >= ms; },
                                              ms + 2000);
    toggle.mouseUp (e);
}
} // namespace mixer_testing
