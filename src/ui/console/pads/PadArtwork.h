#pragma once

// The pads editor's vector artwork as SVG texts (see PadArtwork.cpp) and the drawables made
// from them. Black drawings are recoloured where they are used; white ones are used as is.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace PadArtwork
{
enum class Icon
{
    soundType,         // a speaker, 49 x 46, black
    effectType,        // a wand with sparks, 83 x 53, black
    mixerType,         // three faders, 92 x 100, black
    triggerType,       // a MIDI plug with a cable, 139 x 52, black
    emptyPad,          // a plus in a circle, 43 x 43, white
    startPresentation, // a screen with a play mark, 107 x 89, white
    whiteSlide,        // an empty bright screen, 107 x 89, white
    closePresentation, // a cross in a circle, 134 x 134, white
    blackSlide,        // a filled dark screen, 107 x 89, white
    clear,             // a bin, 30 x 27, white
    pencil,            // 20 x 20, black
    leftArrow,         // 13 x 21, black
    rightArrow,        // 23 x 22, black
    warning,           // a circle with a mark, 69 x 68, #D12A2A
    transfer,          // two arrows between a computer and a console, 47 x 40, white
    dropTray,          // a tray with a downward arrow, 38 x 31, white
    folder,            // 37 x 31, white
    exportTray,        // a tray with an upward arrow, 38 x 31, white
    toggleMode,        // 62 x 52, black
    holdMode,          // 30 x 25, white gradient
    oneShotMode,       // 44 x 47, black
    loopOn,            // 31 x 15, white
    loopOff,           // 59 x 52, black
    replayOn,          // 23 x 18, white gradient
    replayOff,         // "Continue", 49 x 33, black
    censorMode,        // a bleeped speech bubble, 60 x 41, white
    banterguardMode,   // a crossed-out speaker, 62 x 38, white
    fadeMode,          // a falling and rising ramp, 33 x 33, white
    backChannelMode,   // two speech bubbles, 36 x 43, white
    duckingMode,       // a level dipping under a wave, 38 x 33, white
    microphone,        // 19 x 28, black
    backChannel,       // two linked heads, 44 x 44, black at 80 %
    usbChat,           // a USB plug with a bubble, 27 x 58, black
    usbMain,           // a USB plug, 31 x 48, black
    bluetooth,         // the rune, 27 x 39, black
    fadeOutBars,       // five bars falling, 52 x 28, #45CCEA
    fadeInBars,        // five bars rising, 53 x 28, #45CCEA
    smallFolder,       // 23 x 20, white
    playTriangle,      // 21 x 22, black
    stopSquare,        // 66 x 67, white
    input1,            // "1" in a jack, 27 x 20, white
    input2,            // 31 x 21, white
    input3,            // 30 x 21, white
    input4             // 31 x 20, white
};

/** Returns the drawable of an icon (null only if its text were broken). */
std::unique_ptr<juce::Drawable> make (Icon icon);
/** Returns the drawable with one colour replaced. */
std::unique_ptr<juce::Drawable> makeRecoloured (Icon icon, juce::Colour from, juce::Colour to);
/** Returns the view box size of an icon. */
juce::Rectangle<float> viewBox (Icon icon);
/** Fills a rounded face with a vertical gradient from `top` to `top` lightened by 5/7
    (each of red, green, blue to 255 - (255 - c) * 5 / 7, alpha kept). */
void paintLightenedFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, float corner);
/** Draws a drawable centred in an area with its proportions kept. */
void drawCentred (juce::Graphics& g, const juce::Drawable* drawable, juce::Rectangle<int> area, float opacity = 1.0f);
/** Returns the drawing of a pad type (1 to 4); other types give the empty-pad drawing. */
Icon forPadType (int type);
} // namespace PadArtwork
