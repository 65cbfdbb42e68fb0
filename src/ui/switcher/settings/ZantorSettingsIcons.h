#pragma once

// The pictures of the switcher's settings pages (tiles, the device configuration's mode and
// sub-mode buttons, the video page's icons), held in the program as SVG text, drawn for this
// program, and turned into drawables on demand.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ZantorSettingsIcons
{
enum class Icon
{
    // Tiles of the settings page.
    sceneBuilderTile,   ///< 118 x 43, three outlined rectangles in #1FEF81
    audioMixerTile,     ///< 71 x 69, faders in #EACFFF
    deviceConfigTile,   ///< 69 x 69, wrench and screwdriver in #CE40B7
    robot,              ///< 70 x 70, a red robot head with black outlines (also the auto-switching page's)
    streamProfilesTile, ///< 58 x 57, a person in a circle with broadcast arcs, #FFDF37
    windowIcon,         ///< 19 x 18, a corner bracket with an arrow into it, #EACFFF
                        // Mode buttons of the device configuration.
    videoMode,          ///< 28 x 25, a white video camera
    audioMode,          ///< 39 x 23, headphones beside a loudspeaker, sheen
    displayMode,        ///< 36 x 24, a white screen with two grey glare strokes
    systemMode,         ///< 30 x 29, wrench and screwdriver, sheen
                        // Sub-mode buttons (black is drawn white by the buttons).
    hdmiPlug,           ///< 30 x 13
    frameRate,          ///< 27 x 26, two overlapping square frames
    switching,          ///< 31 x 22, two opposed arrows (also the switching page's Studio icon)
    recording,          ///< 31 x 31, a ring around a dot
    headphones,         ///< 24 x 24, sheen
    monitor,            ///< 14 x 22, a loudspeaker cabinet, sheen
    multitrack,         ///< 25 x 25, a node branching into three blocks
    brightness,         ///< 44 x 45, a sun, sheen (#C1C1C1)
    network,            ///< 24 x 24, a globe
    dateTime,           ///< 30 x 30, a clock face
    bluetooth,          ///< 29 x 42, the Bluetooth rune
    info,               ///< 25 x 25, a disc with the letter i cut out
                        // The video page.
    warningTriangle,    ///< 56 x 47, outline and exclamation mark in #FFDF37 (the alert icon)
    frameRateWarning,   ///< 58 x 51, a filled triangle in #F4C10D with the mark cut out
    hdmiConnector,      ///< 67 x 26, a white HDMI port outline
    lightning           ///< 31 x 37, a white lightning bolt
};

/** Returns a new drawable of the icon (never null). */
std::unique_ptr<juce::Drawable> make (Icon icon);

/** Returns the icon's SVG text. */
const char* svgText (Icon icon);
} // namespace ZantorSettingsIcons
