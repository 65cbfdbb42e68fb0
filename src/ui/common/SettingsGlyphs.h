#pragma once

// The pictures of the microphone and interface pages and of the settings container, drawn in
// black (or in the grey or white said beside each) and recoloured where they are used.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace SettingsGlyphs
{
/** The pictures by role; each comment gives the artwork's size and colour. */
enum class Glyph
{
    microphone,      ///< 19 x 28, black
    microphone1,     ///< 27 x 23, black, a microphone with the digit 1
    microphone2,     ///< 32 x 23, black, a microphone with the digit 2
    directMonitor,   ///< 31 x 28, black, headphones with a microphone
    headphones,      ///< 19 x 18, black
    hpfSlope,        ///< 19 x 8, grey 0xff666666
    hpfSlope75,      ///< 20 x 13, grey 0xff666666, with "75"
    hpfSlope150,     ///< 24 x 13, grey 0xff666666, with "150"
    noiseGate,       ///< 28 x 21, white
    compressor,      ///< 62 x 56, white
    exciter,         ///< 27 x 13, white
    bassEnhancer,    ///< 31 x 14, white
    hfBoost,         ///< 20 x 10, grey 0xff666666
    receiverBadge,   ///< 20 x 12, black outline with "RX"
    transmitterBadge ///< 20 x 12, black outline with "TX"
};

/** Returns a new drawable of the picture. */
std::unique_ptr<juce::Drawable> make (Glyph glyph);

/** Returns a new drawable of the picture with one colour replaced by another. */
std::unique_ptr<juce::Drawable> makeRecoloured (Glyph glyph, juce::Colour from, juce::Colour to);

/** Returns a picture of a microphone model, 259 x 151 pixels (`arvola` picks the second model). */
std::unique_ptr<juce::Drawable> makeMicrophonePicture (bool arvola);

/** Returns the 82 x 82 icon of the microphone pages that lead to the audio set-up. */
std::unique_ptr<juce::Drawable> makeAudioSetupPageIcon();
} // namespace SettingsGlyphs
