#pragma once

// A flat button showing a white plus or minus sign, used in pairs to step a value.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PlusMinusButton : public juce::Button
{
public:
    /** The icons a button is built with; any other type has none. */
    enum Type
    {
        plusIcon = 0,
        minusIcon = 1,
    };

    /** The sign, or none. */
    std::unique_ptr<juce::Drawable> icon;
    /** The icon's margin on each side, as a proportion of half the smaller side. */
    float iconMargin = 0.0f;
    /** Corner size of the background; 0 for a plain rectangle. */
    float cornerSize = 0.0f;
    /** The background; palette transparent by default. */
    juce::Colour backgroundColour;
    /** Where the icon is drawn; set by resized. */
    juce::Rectangle<float> iconArea;

    /** Builds an unnamed, non-opaque button with the icon of a Type. */
    explicit PlusMinusButton (int type);

    /** Places iconArea inside the margin. */
    void resized() override;
    /** Paints the background (darker while down) and the icon (faded while down). */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlusMinusButton)
};
