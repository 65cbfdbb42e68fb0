#pragma once

// The colours of the processing panels, their knobs and graphs, named in one place. Those
// the application palette holds are taken from it; the rest are the panels' own.

#include "ui/common/AppColours.h"

#include <juce_graphics/juce_graphics.h>

namespace ProcessingColours
{
/** The lime of value arcs, curves and band switches. */
inline juce::Colour accent()
{
    return AppColours::get (250);
}
/** Black graph areas and knob tracks. */
inline juce::Colour black()
{
    return AppColours::get (0);
}
/** White trace of a closed gate and the depth knobs' names. */
inline juce::Colour white()
{
    return AppColours::get (1);
}
/** Knob discs, rings and the pan graph's centre mark. */
inline juce::Colour knob()
{
    return AppColours::get (120);
}
/** Bottom of a round switch's face. */
inline juce::Colour faceBottom()
{
    return AppColours::get (121);
}
/** Top and bottom of the depth knobs' faces. */
inline juce::Colour dspFaceTop()
{
    return AppColours::get (137);
}
inline juce::Colour dspFaceBottom()
{
    return AppColours::get (136);
}
/** The ring of a switched-on round switch, unless its owner picks another. */
inline juce::Colour switchOn()
{
    return AppColours::get (57);
}
/** The "DEACTIVATED" notice. */
inline juce::Colour deactivatedText()
{
    return juce::Colour (0xff707070u);
}
/** Value texts under the panels' knobs. */
inline juce::Colour valueText()
{
    return juce::Colour (0xff9e9e9eu);
}
/** Centre lines of the filter graphs (half-transparent grey). */
inline juce::Colour centreLine()
{
    return juce::Colour (0x805f5f5fu);
}
/** The gate graph's dashed threshold and hysteresis lines. */
inline juce::Colour gateLines()
{
    return juce::Colour (0xffeaeaeau);
}
/** The equaliser's band-switch strip: fill and outline. */
inline juce::Colour bandStripFill()
{
    return AppColours::get (173);
}
inline juce::Colour bandStripOutline()
{
    return juce::Colour (0xff6c6c6cu);
}
} // namespace ProcessingColours
