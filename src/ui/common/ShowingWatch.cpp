/*
 * Funnels peer and visibility notifications of one watched component into a single callback, which
 * must not be empty.
 */
#include "ui/common/ShowingWatch.h"

ShowingWatch::ShowingWatch (juce::Component& watched, std::function<void()> onChange)
    : juce::ComponentMovementWatcher (&watched)
    , changed (std::move (onChange))
{
}

void ShowingWatch::componentPeerChanged()
{
    changed();
}

void ShowingWatch::componentVisibilityChanged()
{
    changed();
}
