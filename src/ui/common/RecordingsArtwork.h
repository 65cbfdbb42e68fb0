#pragma once

// The icons of the recordings page, drawn from small SVG documents held in the program.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace RecordingsArtwork
{
/** Returns a drawable parsed from an SVG document; an empty drawable when it does not parse. */
std::unique_ptr<juce::Drawable> fromSvg (const char* svg);

/** A 9 x 7 triangle pointing down (open) or a 7 x 9 one pointing right (closed), in `colour`. */
std::unique_ptr<juce::Drawable> arrow (bool pointingDown, juce::Colour colour);
/** The 19 x 20 pencil over an open square. */
std::unique_ptr<juce::Drawable> pencil();
/** The 16 x 18 amber stopwatch badge. */
std::unique_ptr<juce::Drawable> stopwatch();
/** The 17 x 10 chapter icon: a triangle and three bars. */
std::unique_ptr<juce::Drawable> chapterIcon();
/** The 7 x 11 marker flag. */
std::unique_ptr<juce::Drawable> chapterFlag();
/** The 13 x 14 colour wheel. */
std::unique_ptr<juce::Drawable> colourWheel();
/** The grey chevron of the colour filter: 10 x 8 down, or 9 x 9 up. */
std::unique_ptr<juce::Drawable> chevron (bool up);
/** The 47 x 40 pair of opposed white arrows of the Transfer Mode prompt. */
std::unique_ptr<juce::Drawable> transferArrows();
/** The 69 x 68 red circle with an exclamation mark of the delete dialog. */
std::unique_ptr<juce::Drawable> warningIcon();
/** The 25 x 25 jump icon: a circular arrow around a flag in `flagColour`; mirrored for "previous". */
std::unique_ptr<juce::Drawable> jumpIcon (bool previous, juce::Colour flagColour, juce::Colour arrowColour);
/** The 37 x 25 marker-search flag in `colour`. */
std::unique_ptr<juce::Drawable> searchFlag (juce::Colour colour);
/** The white skip symbols: 42 x 36 back, 41 x 45 forward. */
std::unique_ptr<juce::Drawable> skipIcon (bool forward);
/** The 28 x 23 magnifying glass with a plus or a minus sign, in `colour`. */
std::unique_ptr<juce::Drawable> zoomIcon (bool in, juce::Colour colour);
/** The 6 x 276 trim handle bar, rounded on its outer side, normal or toggled on. */
std::unique_ptr<juce::Drawable> trimHandle (bool start, bool on);

/** The jump icons' colours. */
inline const juce::Colour iconWhite{0xfff9f9f9};
inline const juce::Colour jumpGreen{0xff71de53};
inline const juce::Colour searchGreen{0xff1fe333};
inline const juce::Colour dropoutRed{0xffe3431f};
} // namespace RecordingsArtwork
