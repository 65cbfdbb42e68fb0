#pragma once

// Icons of the switcher's audio pages, drawn from SVG texts held in the program.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The accent of the audio pages: titles and switched-on toggles. */
inline const juce::Colour audioPageAccent{0xffbdff00};

/** Returns the drawable of an SVG text (null when the text does not parse). */
std::unique_ptr<juce::Drawable> makeSvgDrawable (const char* svg);

/** Returns the drawable of an SVG text with colour `from` replaced by `to` (null when the text
    does not parse). */
std::unique_ptr<juce::Drawable> makeRecolouredSvg (const char* svg, juce::Colour from, juce::Colour to);

/** Returns the white minus (10 x 3) or plus (10 x 11) of the step buttons. */
std::unique_ptr<juce::Drawable> makeStepIcon (bool plus);

/** Returns the 18 x 14 white signal icon of a level 0 to 100: the dot above 0, the inner arc
    above 24, the middle arc from 50, the outer arc above 74. */
std::unique_ptr<juce::Drawable> makeSignalStrengthIcon (int level);

/** Returns the 22 x 14 battery icon of a level 0 to 100: an outline with a fill in proportion
    to the level (none at 0). */
std::unique_ptr<juce::Drawable> makeBatteryIcon (int level);

/** Returns the 20 x 10 grey high-frequency boost icon. */
std::unique_ptr<juce::Drawable> makeHfBoostIcon();
