#pragma once

// The one way the master processors' knobs are bound to the console's parameters: a full
// clockwise turn from 6 o'clock over the stored 0..1 value in the parameter's own step.
//
// A knob writes only on a user's drag; a console value moves it without notification, so a
// value between steps, out of range or NaN is shown at the nearest step and never written
// back. Message thread only.

#include "sync/ParameterProperty.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Sets up a master knob on `property`: registers the panel's listener through its binding, styles the slider,
    gives it `look`, adds it visible to `parent`, and makes a drag write the stored value. */
void setUpMasterRotary (juce::Component& parent, juce::Slider& slider, TdSyncEffects::ParameterProperty<>& property,
                        juce::LookAndFeel& look, RecordBinding& binding,
                        SyncPropertyBase<float>::Listener& listener);

/** Moves the knob to the property's current value (clamped, NaN at the bottom); never notifies. */
void showMasterRotary (juce::Slider& slider, const TdSyncEffects::ParameterProperty<>& property);

/** Returns the alpha of a processor's controls: 1.0 when on, 0.5 when off. */
inline float getActiveAlpha (bool on) noexcept
{
    return on ? 1.0f : 0.5f;
}
