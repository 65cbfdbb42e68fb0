#pragma once

// The white, softly shaded icons of the processing units and channel effects, drawn on the
// round unit buttons without recolouring.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ProcessingUnitIcons
{
/** The icons, in the advanced grid's unit order, then the two effects. */
enum Icon
{
    highPass,
    deesser,
    noiseGate,
    compressor,
    equaliser,
    exciter,
    bass,
    panning,
    highBoost,
    echo,
    reverb
};

/** Returns a new drawable of the icon. */
std::unique_ptr<juce::Drawable> make (Icon icon);
} // namespace ProcessingUnitIcons
