#pragma once

// The pictures of the show button, the show window and the show logo, held in the program
// as SVG texts and drawn for it.
//
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ZantorShowIcons
{
/** The pencil above a short base line, 21 x 21, in its own colours. */
std::unique_ptr<juce::Drawable> makePencil();
/** The director's chair of the show page's dialogues, 36 x 47, in 0xffff0055. */
std::unique_ptr<juce::Drawable> makeAlertChair();
/** A picture frame with a sun and a hill line, 35 x 25: the logo's placeholder. */
std::unique_ptr<juce::Drawable> makeLogoPlaceholder();
/** Two bent arrows chasing each other, 19 x 18, in 0xff848484. */
std::unique_ptr<juce::Drawable> makeSwap();
} // namespace ZantorShowIcons
