#pragma once

// The pictures of the control panel's choosers and messages, held in the program as SVG text
// and turned into drawables when a part is built.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ControlPanelIcons
{
/** A letter i in a ring, 25 x 25, white: the fade-to-black note. */
std::unique_ptr<juce::Drawable> makeInfoIcon();
/** An arrow pointing up to the pads, 74 x 79, white: the move prompt. */
std::unique_ptr<juce::Drawable> makeMoveArrow();
/** A bin, 14 x 15, black: the deleted message. */
std::unique_ptr<juce::Drawable> makeBinIcon();
} // namespace ControlPanelIcons
