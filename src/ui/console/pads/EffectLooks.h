#pragma once

// How the six pad effects are shown wherever a button stands for one: the icon, the name (the
// English key of the translation) and the size the icon is given. One table for the effect
// pad page and the effect chooser.

#include "ui/console/pads/EffectType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

struct EffectLook
{
    const char* svg;
    const char* name;
    float iconWidth, iconHeight;
};

/** Returns the look of an effect; `none` has none (empty texts). */
const EffectLook& getEffectLook (EffectType effect);

/** Returns a new drawable of an effect's icon (null for `none`). */
std::unique_ptr<juce::Drawable> makeEffectIcon (EffectType effect);
