#include "ui/common/CornerButtons.h"

#include "ui/common/AppColours.h"

#include <cmath>

namespace
{
constexpr float cornerButtonRounding = 10.0f;
constexpr int cornerButtonFaceId = 124, cornerButtonMarkId = 125;
} // namespace

BackArrowButton::BackArrowButton()
    : juce::Button ({})
{
    setOpaque (false);
}

void BackArrowButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto face = AppColours::get (cornerButtonFaceId);
    g.setColour (shouldDrawButtonAsDown ? face.brighter (0.4f) : face);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerButtonRounding);

    constexpr float armLength = 12.5f, thickness = 2.5f;
    const juce::Point<float> tip (10.0f, (float)getHeight() / 2.0f);
    const auto armEnd = [tip] (float degrees)
    {
        const auto radians = juce::degreesToRadians (degrees);
        return juce::Point<float> (tip.x + armLength * std::sin (radians), tip.y - armLength * std::cos (radians));
    };
    juce::Path chevron;
    chevron.addLineSegment ({tip, armEnd (45.0f)}, thickness);
    chevron.addLineSegment ({tip, armEnd (135.0f)}, thickness);

    const auto mark = AppColours::get (cornerButtonMarkId);
    g.setColour (shouldDrawButtonAsDown ? mark.darker (0.4f) : mark);
    g.fillPath (chevron);
}

CloseWindowButton::CloseWindowButton()
    : juce::Button ({})
{
    setOpaque (false);
}

void CloseWindowButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto face = AppColours::get (cornerButtonFaceId);
    g.setColour (!isEnabled() || shouldDrawButtonAsDown ? face.withAlpha ((juce::uint8)0xb2) : face);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerButtonRounding);

    constexpr float reach = 3.7f, thickness = 1.5f;
    const auto cx = (float)getWidth() / 2.0f, cy = (float)getHeight() / 2.0f;
    juce::Path cross;
    cross.addLineSegment ({cx - reach, cy - reach, cx + reach, cy + reach}, thickness);
    cross.addLineSegment ({cx - reach, cy + reach, cx + reach, cy - reach}, thickness);

    g.setColour (AppColours::get (cornerButtonMarkId));
    g.fillPath (cross);
}
