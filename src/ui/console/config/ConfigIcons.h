#pragma once

// The pictures of the device configuration panel and its pages, held as SVG texts: the page
// tab icons, the configuration entry icons and the warning sign of its confirmations.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Returns a new drawable of a page tab's icon (0 to 2), or null for another value. */
std::unique_ptr<juce::Drawable> makeConfigTabIcon (int tab);

/** Returns a new drawable of a configuration entry's icon, in its own colours, or null for
    8 and values outside 0 to 16. */
std::unique_ptr<juce::Drawable> makeConfigEntryIcon (int button);

/** Returns a new drawable of the warning sign: a red (ffd12a2a) circle with an exclamation
    mark; the confirmations recolour it. */
std::unique_ptr<juce::Drawable> makeConfigWarningIcon();

/** Returns a new drawable from an SVG text, or null when it does not parse. */
std::unique_ptr<juce::Drawable> makeConfigDrawable (const char* svg);
