#pragma once

// The wireless diagnostics wizard's pictures, drawn as simple vector shapes held in the
// program. Each call parses a fresh drawable that the caller owns and may recolour.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace DiagnosticsArtwork
{
/** The 446 x 129 banner above the panels: a laptop and three wireless units. */
std::unique_ptr<juce::Drawable> createBanner();
/** The 59 x 52 warning sign: an amber triangle with a black exclamation mark. */
std::unique_ptr<juce::Drawable> createWarningIcon();
/** The 34 x 40 firmware chip, in grey 0xff505050. */
std::unique_ptr<juce::Drawable> createChipIcon();
/** The 41 x 41 memory gear, in grey 0xff505050. */
std::unique_ptr<juce::Drawable> createGearIcon();
/** The 19 x 22 pressing hand, in grey 0xff8d8d8d. */
std::unique_ptr<juce::Drawable> createHandIcon();
/** The red arrows of the button test: down (24 x 16), left (the down arrow turned a
    quarter clockwise) and up (24 x 17). */
std::unique_ptr<juce::Drawable> createArrowDown();
std::unique_ptr<juce::Drawable> createArrowLeft();
std::unique_ptr<juce::Drawable> createArrowUp();
} // namespace DiagnosticsArtwork
