#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Calls `changed` when a component may have come on screen or gone off it: it or one of its
    parents shown or hidden, or its window joining the desktop. A window leaving the desktop
    tells nobody: whoever closes it, or a timer, has to look again. */
class ShowingWatch final : private juce::ComponentMovementWatcher
{
public:
    ShowingWatch (juce::Component& watched, std::function<void()> changed);

private:
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    std::function<void()> changed;
};
