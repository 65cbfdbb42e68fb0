#pragma once

// The pictures of the routing page and its strips, held as SVG texts: one per output mix,
// the link states, and the source icons chosen by source and input type.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Returns a new drawable of an SVG of the given size whose elements are `body`; null when it
    does not parse. */
std::unique_ptr<juce::Drawable> makeSvgDrawable (int width, int height, const juce::String& body);

/** Returns a new drawable of mix 0 to 9's button icon, drawn white; null for other values. */
std::unique_ptr<juce::Drawable> makeMixIcon (int mix);

/** The three states a strip's link button shows. */
enum class MixLinkIcon
{
    linked,   // 47 x 20
    unlinked, // 57 x 20
    disabled  // 25 x 25
};

/** Returns a new drawable of a link state, drawn white. */
std::unique_ptr<juce::Drawable> makeMixLinkIcon (MixLinkIcon icon);

/** Returns a new drawable of the source's icon for its input type: none for a source
    outside 0 to 15, nor for a combo source (0 to 6) with an input type outside 0 to 3.
    Input type 3 has one icon for every source; the combo sources have one per input type
    and source; `dedicatedCombo3` gives source 2 its own icon (the two-channel console's
    headset input). */
std::unique_ptr<juce::Drawable> makeSourceIcon (int source, int inputType, bool dedicatedCombo3);

/** Returns a new drawable of the yellow warning triangle (58 x 51). */
std::unique_ptr<juce::Drawable> makeRoutingWarningIcon();
