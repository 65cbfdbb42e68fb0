#include "ui/common/LookAndFeelWithGradients.h"

namespace
{
juce::Colour gradientColourFromVar (const juce::var& value)
{
    // Written as a 32-bit ARGB number; an int keeps the bits of a negative value.
    return juce::Colour (static_cast<juce::uint32> (static_cast<juce::int64> (value)));
}
} // namespace

std::optional<juce::ColourGradient> getButtonGradient (const juce::Button& button)
{
    namespace markers = CorvaneLookAndFeelMarkers;
    const bool on = button.getToggleState();
    const auto& properties = button.getProperties();
    const auto top = properties[on ? markers::gradientTopOnKey : markers::gradientTopOffKey];
    const auto bottom = properties[on ? markers::gradientBottomOnKey : markers::gradientBottomOffKey];

    // A missing entry reads as void, and 0 (transparent black) means "no gradient" as well.
    if (!static_cast<bool> (top) || !static_cast<bool> (bottom))
        return std::nullopt;

    return juce::ColourGradient (gradientColourFromVar (top), 0.0f, 0.0f, gradientColourFromVar (bottom), 0.0f,
                                 static_cast<float> (button.getHeight()), false);
}

void LookAndFeelWithGradients::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (const auto gradient = getButtonGradient (button))
    {
        g.setGradientFill (*gradient);
        g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 4.0f);
        return;
    }

    CorvaneLookAndFeel::drawButtonBackground (g, button, backgroundColour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void LookAndFeelWithGradients::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The text follows the toggle state; pressing the button does not change it.
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    if (!button.isEnabled())
        colour = colour.withAlpha (0.5f);
    drawTextButtonTextInColour (g, button, colour);
}
