/*
 * Stores a tile's key and identity text for its lifetime and draws the gradient background tiles
 * share.
 */
#include "ui/shell/DeviceComponent.h"

DeviceComponent::DeviceComponent (UID deviceKey, juce::String identity)
    : key (deviceKey)
    , name (std::move (identity))
{
}

DeviceComponent::~DeviceComponent() = default;

void fillTileBackground (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour topColour, juce::Colour bottomColour, bool rounded)
{
    // Anchored to the area's own edges, so the full gradient shows wherever the area lies.
    g.setGradientFill (juce::ColourGradient::vertical (topColour, area.getY(), bottomColour, area.getBottom()));
    if (rounded)
        g.fillRoundedRectangle (area, 4.0f);
    else
        g.fillRect (area);
}
