/*
 * Draws a flat button with a plus or minus icon over a filled background. The constructor parses
 * the icon, resized computes its area and paintButton draws from both. A later change to
 * iconMargin takes effect at the next resized.
 */
#include "ui/common/PlusMinusButton.h"

#include "ui/common/AppColours.h"

#include <cstring>

namespace
{
// Two crossing bars with rounded ends, drawn black and whitened after parsing.
const char* const plusMinusPlusSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="19" viewBox="0 0 19 19">
<rect x="8" y="0.5" width="3" height="18" rx="1.5" ry="1.5" fill="#000000"/>
<rect x="0.5" y="8" width="18" height="3" rx="1.5" ry="1.5" fill="#000000"/>
</svg>)";

// One bar with rounded ends, drawn white.
const char* const plusMinusMinusSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="3" viewBox="0 0 14 3">
<rect x="0" y="0" width="14" height="3" rx="1.5" ry="1.5" fill="#FFFFFF"/>
</svg>)";

std::unique_ptr<juce::Drawable> plusMinusIconFromSvg (const char* svg)
{
    // The result is null if the SVG can't be parsed, so users of the icon check it.
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}
} // namespace

PlusMinusButton::PlusMinusButton (int type)
    : juce::Button ({})
    , backgroundColour (AppColours::get (2))
{
    setOpaque (false);
    if (type == plusIcon)
    {
        icon = plusMinusIconFromSvg (plusMinusPlusSvg);
        // replaceColour swaps exact matches only, so the SVG's fill must equal palette entry 0.
        if (icon != nullptr)
            icon->replaceColour (AppColours::get (0), AppColours::get (1));
    }
    else if (type == minusIcon)
    {
        icon = plusMinusIconFromSvg (plusMinusMinusSvg);
    }
}

void PlusMinusButton::resized()
{
    // A 40 x 20 button with iconMargin 0.5 gets 5 px on each side, leaving 30 x 10. Above 1 the
    // smaller side is held at 0.
    const auto margin = iconMargin * 0.5f * (float)juce::jmin (getWidth(), getHeight());
    const auto bounds = getLocalBounds().toFloat();
    iconArea = {bounds.getX() + margin, bounds.getY() + margin, juce::jmax (0.0f, bounds.getWidth() - 2.0f * margin),
                juce::jmax (0.0f, bounds.getHeight() - 2.0f * margin)};
}

void PlusMinusButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    g.setColour (shouldDrawButtonAsDown ? backgroundColour.darker (0.4f) : backgroundColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, shouldDrawButtonAsDown ? 0.4f : 1.0f);
}
