#pragma once

// A console show carries a picture number (its "showIcon", and "currentShowIcon" for the
// show in use); this turns the number into one of the program's 36 show pictures.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Returns a new drawable of show picture `number` (0 to 35; 0 is the "no picture" sign),
    100 x 100 pixels, or null for any other number. Every call decodes the picture again. */
std::unique_ptr<juce::Drawable> getShowIconImage (int number);
