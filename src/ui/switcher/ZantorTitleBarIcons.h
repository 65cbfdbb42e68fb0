#pragma once

// The pictures of the switcher windows' title bar and About pop-over, held in the program as
// SVG text and turned into drawables on demand.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ZantorTitleBarIcons
{
/** The white wordmark, 211 x 26. */
std::unique_ptr<juce::Drawable> makeLogo();
/** A red traffic-light circle with a cross, 16 x 16. */
std::unique_ptr<juce::Drawable> makeCloseIcon();
/** A yellow traffic-light circle with a bar, 16 x 16. */
std::unique_ptr<juce::Drawable> makeMinimiseIcon();
/** The round emblem of the main menu, 202 x 201, white. */
std::unique_ptr<juce::Drawable> makeEmblem();
/** The main menu's downward chevron, 14 x 8, white. */
std::unique_ptr<juce::Drawable> makeChevron();
/** A letter i in a circle, 24 x 24, #1FD6EF. */
std::unique_ptr<juce::Drawable> makeInfoIcon();
/** A screen showing a frowning face, 16 x 16, in 0xFFFF0055: the log download. */
std::unique_ptr<juce::Drawable> makeLogsIcon();
} // namespace ZantorTitleBarIcons
