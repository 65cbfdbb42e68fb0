#include "ui/common/FillComponent.h"

FillComponent::FillComponent (juce::Colour initialColour, int initialShape, float initialCornerSize)
    : colour (initialColour)
    , shape (initialShape)
    , cornerSize (initialCornerSize)
{
    colourConnection = colour.changed.connect ([this] (juce::Colour c)
                                               { colourChanged (c); });
}

FillComponent::~FillComponent() = default;

void FillComponent::colourChanged (juce::Colour)
{
    // paint reads the property again.
    repaint();
}

void FillComponent::paint (juce::Graphics& g)
{
    g.setColour (colour.get());
    const juce::Rectangle<int> area (inset, inset, juce::jmax (0, getWidth() - 2 * inset), juce::jmax (0, getHeight() - 2 * inset));

    switch (shape)
    {
    case rectangle:
        g.fillRect (area);
        break;
    case roundedRectangle:
        g.fillRoundedRectangle (area.toFloat(), cornerSize);
        break;
    case ellipse:
        g.fillEllipse (area.toFloat());
        break;
    default:
        break;
    }
}

std::unique_ptr<FillComponent> makeFillComponent (juce::Colour colour)
{
    return std::make_unique<FillComponent> (colour);
}
