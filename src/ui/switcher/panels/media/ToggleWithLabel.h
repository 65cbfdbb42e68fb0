#pragma once

// The square playback tile of the media button editor: a rounded tile with its icon in the
// upper part and a short upper-case caption along the bottom, dark when off and white when
// on. The owner sets its images, text, edge indent, toggle state and caption colours.
//
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class ToggleWithLabel : public juce::DrawableButton
{
public:
    /** `captionOffset` moves the caption down by that many pixels. */
    explicit ToggleWithLabel (int captionOffset);

    /** Pixels the caption is moved down. */
    const int textOffset;

    /** The tile's background for a toggle state, darkened while pressed. */
    static juce::Colour backgroundFor (bool on, bool down);
    /** Where the caption is drawn in a tile of the given size. */
    juce::Rectangle<int> captionBox (int width, int height) const;

    void paintButton (juce::Graphics& g, bool over, bool down) override;
    /** The icon's box: inside the edge indent, above the caption strip. */
    juce::Rectangle<float> getImageBounds() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleWithLabel)
};
