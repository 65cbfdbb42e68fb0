#pragma once

// The dark rounded squares at the corners of pop-up pages: a back chevron and a close
// cross. Owners create them, give them bounds and attach onClick. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

/** A back chevron whose tip sits 10 pixels from the left edge at any width. */
class BackArrowButton : public juce::Button
{
public:
    /** Builds an unnamed, non-opaque button. */
    BackArrowButton();

    /** Paints the face (brighter while down) and the chevron (darker while down). */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackArrowButton)
};

/** A centred close cross; the face is part transparent while pressed or disabled. */
class CloseWindowButton : public juce::Button
{
public:
    /** Builds an unnamed, non-opaque button. */
    CloseWindowButton();

    /** Paints the face (part transparent while down or disabled) and the cross. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CloseWindowButton)
};
