#pragma once

// A rounded text button whose face is a vertical two-colour gradient; setting either colour
// repaints it. Message thread only.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TextButtonWithGradient : public juce::TextButton
{
public:
    /** The face colour at the top; palette transparent by default. */
    Property_Base<juce::Colour> topColour;
    /** The face colour at the bottom; palette transparent by default. */
    Property_Base<juce::Colour> bottomColour;

    /** Builds a non-opaque button whose name is also its text. */
    explicit TextButtonWithGradient (const juce::String& name);

    /** Paints the rounded face and the text, centred on one line. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonWithGradient)
};
