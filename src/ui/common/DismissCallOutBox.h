#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Walks up from `component` through its parents to the first call-out box and dismisses
    it; does nothing when the component sits in none. */
void dismissEnclosingCallOutBox (juce::Component& component);
