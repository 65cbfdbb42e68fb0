#pragma once

// The pictures of the auto-switching page, held in the program as SVG texts.
//
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ZantorAutoSwitchingIcons
{
/** A microphone, a linked line, camera 1 and a person, 425 x 35. */
std::unique_ptr<juce::Drawable> makeHostStrip();
/** The same with camera 2, 426 x 35. */
std::unique_ptr<juce::Drawable> makeGuestStrip();
/** Two microphones, the linked line, camera 3 and two persons, 479 x 35. */
std::unique_ptr<juce::Drawable> makeHostGuestStrip();
/** The device's eye, AUTO and CUT buttons in a column, 92 x 112. */
std::unique_ptr<juce::Drawable> makeStepPicture();
/** A grey disc with a cross cut out, 28 x 28. */
std::unique_ptr<juce::Drawable> makeRemove();
/** A plus sign, 10 x 11, drawn white. */
std::unique_ptr<juce::Drawable> makePlus();
} // namespace ZantorAutoSwitchingIcons
