#pragma once

// The application look-and-feel with buttons that may carry their own vertical gradient:
// the button's properties "gradientTopOnKey" and "gradientBottomOnKey" (toggled on), or
// "gradientTopOffKey" and "gradientBottomOffKey" (toggled off), hold ARGB colours. A button
// without both of its pair (or with a value of 0) keeps the plain background.

#include "ui/common/CorvaneLookAndFeel.h"

#include <optional>

/** Returns the gradient of a button of this height in its current toggle state, or nothing
    when its pair of colours is not both set and non-zero. */
std::optional<juce::ColourGradient> getButtonGradient (const juce::Button& button);

/** Look-and-feel of pages whose buttons may carry a gradient. */
class LookAndFeelWithGradients : public CorvaneLookAndFeel
{
public:
    LookAndFeelWithGradients() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelWithGradients)
};
