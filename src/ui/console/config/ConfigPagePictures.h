#pragma once

// The pictures of the metering, haptics and record button pages, held as SVG texts: two
// meter styles (178 x 130), the haptics pictograms (fingertip 70 x 103, vibration arcs
// 41 x 33, clock 32 x 33) and the two record buttons (129 x 129).

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

enum class ConfigPagePicture
{
    defaultMeters,
    broadcastMeters,
    fingertip,
    vibrationArcs,
    clock,
    recButtonStop,
    recButtonPause
};

/** Returns a new drawable of the picture. */
std::unique_ptr<juce::Drawable> makeConfigPagePicture (ConfigPagePicture picture);
