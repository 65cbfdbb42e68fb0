#pragma once

// The voice-effect editors' and the effect chooser's vector artwork as SVG texts (see
// EffectArtwork.cpp), and the drawable made from one (EffectArtworkDrawables.cpp).

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace EffectArtwork
{
/** ECHO between two groups of four bars, 367 x 50, yellow gradient. */
extern const char* const echoTitle;
/** The switches' hexagonal nut with its hole, 43 x 43. */
extern const char* const switchBase;
/** A lever widening upward in the lower part, 24 x 34. */
extern const char* const echoLeverOn;
/** The same lever hanging in the upper part, 24 x 34. */
extern const char* const echoLeverOff;
/** REVERB, 85 x 14, #EDEDED. */
extern const char* const reverbTitle;
/** A megaphone with sound lines, 212 x 155. */
extern const char* const megaphonePicture;
/** MEGAPHONE, 311 x 34, white. */
extern const char* const megaphoneTitle;
/** PITCH SHIFT, 231 x 42, cyan. */
extern const char* const pitchTitle;
/** ROBOT over an underline bar, 187 x 36, #B5B5B5. */
extern const char* const robotTitle;
/** Little Robot, 70 x 71, black. */
extern const char* const littleRobot;
/** Medium Robot, 109 x 107, black. */
extern const char* const mediumRobot;
/** Big Robot, 93 x 132, black. */
extern const char* const bigRobot;
/** The robot switch's I mark, 5 x 33, white. */
extern const char* const robotMarkOn;
/** The robot switch's O mark, 28 x 34, white. */
extern const char* const robotMarkOff;
/** A ball in the upper part on a stem tapering down, 24 x 34. */
extern const char* const robotLeverOn;
/** The same turned upside down, 24 x 34. */
extern const char* const robotLeverOff;
/** A near-black disc with a grey rim, 215 x 214. */
extern const char* const disguiseDisc;
/** A hat over a pair of glasses, 102 x 69. */
extern const char* const disguisePicture;
/** VOICE DISGUISE, 175 x 22, #DBDBDB. */
extern const char* const disguiseTitle;
/** The chooser's Reverb icon, 33 x 26. */
extern const char* const reverbIcon;
/** The chooser's Echo icon, 31 x 23. */
extern const char* const echoIcon;
/** The chooser's Megaphone icon, 24 x 21. */
extern const char* const megaphoneIcon;
/** The chooser's Robot icon, 27 x 29. */
extern const char* const robotIcon;
/** The chooser's Disguise icon, 33 x 22. */
extern const char* const disguiseIcon;
/** The chooser's Pitch icon, 31 x 21. */
extern const char* const pitchIcon;

/** Returns a drawable of its own of an SVG text (one of the texts above, or another); each text is parsed once. */
std::unique_ptr<juce::Drawable> make (const char* svgText);
} // namespace EffectArtwork
