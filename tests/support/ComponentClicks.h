#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{
/** Presses and releases the left button on the component at (5, 5), as a user's click
    reaches it: through the component's own mouseDown and mouseUp. Message thread. */
inline void pressAndRelease (juce::Component& component)
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const juce::Point<float> at (5.0f, 5.0f);
    const juce::MouseEvent press (source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                                  juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
    component.mouseDown (press);
    component.mouseUp (press);
}
} // namespace testing_support
