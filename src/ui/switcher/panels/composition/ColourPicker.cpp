/*
 * Builds a grid of flat colour buttons over a shared colour property. A click writes the property
 * and does not mark its swatch directly: the mark comes back through the property's change signal,
 * so a colour set from elsewhere moves it in the same way. Each swatch then repaints itself
 * through the signal of its own `selected` property.
 */
#include "ui/switcher/panels/composition/ColourPicker.h"

#include "ui/common/DismissCallOutBox.h"

SwatchButton::SwatchButton (juce::Colour c)
    : juce::Button ({})
    , colour (c)
{
    selectedConnection = selected.changed.connect ([this] (bool)
                                                   { repaint(); });
}

// Darkens each channel to about five sevenths, cutting off the fraction, and keeps the alpha: 255
// becomes 182, so white is drawn as 0xFFB6B6B6. Black stays black and so shows no hover change.
juce::Colour SwatchButton::highlightedColour (juce::Colour c)
{
    const auto scaled = [] (juce::uint8 v)
    { return (juce::uint8) ((float)v * 0.71428573f); };
    return juce::Colour (scaled (c.getRed()), scaled (c.getGreen()), scaled (c.getBlue()), c.getAlpha());
}

void SwatchButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    auto area = getLocalBounds();
    // The mark is a two pixel frame made by filling the whole swatch in the accent colour and
    // painting the colour over the inset middle, 24 x 24 of a 28 x 28 swatch.
    if (selected.get())
    {
        g.setColour (juce::Colour (CompositionPanel::accentColour));
        g.fillRect (area);
        area = area.reduced (2);
    }
    g.setColour (highlighted ? highlightedColour (colour) : colour);
    g.fillRect (area);
}

//==============================================================================
const std::array<juce::uint32, 20> CompositionPanel::ColourPicker::swatchColours{
    0xFF92E8E8, 0xFF80E5B1, 0xFFFFE6A2, 0xFFFFC67B, 0xFFF1A099,
    0xFF25D2D1, 0xFF01CC63, 0xFFFFCD45, 0xFFFF8D00, 0xFFE44234,
    0xFF167E7D, 0xFF007A3B, 0xFFD69A00, 0xFFB54800, 0xFF88271F,
    0xFFFFFFFF, 0xFFCDCDCD, 0xFF9C9C9C, 0xFF2C2C2C, 0xFF000000};

CompositionPanel::ColourPicker::ColourPicker (Property_Base<juce::Colour>& c)
    : colour (c)
    , lookAndFeel (std::make_unique<ZantorLookAndFeel>())
{
    for (const auto argb : swatchColours)
    {
        auto swatch = std::make_unique<SwatchButton> (juce::Colour (argb));
        // The colour is captured by value, since the loop variable is gone by the time of a click.
        // It is set before the call-out is dismissed.
        swatch->onClick = [this, value = juce::Colour (argb)]
        {
            colour.set (value);
            dismissEnclosingCallOutBox (*this);
        };
        addAndMakeVisible (*swatch);
        swatches.push_back (std::move (swatch));
    }
    // Sizing has to follow the loop: it triggers resized(), which can only place swatches that
    // already exist.
    setSize (pickerWidth, pickerHeight);
    setLookAndFeel (lookAndFeel.get());
    colourConnection = colour.changed.connect ([this] (juce::Colour)
                                               { selectedColourChanged(); });
}

CompositionPanel::ColourPicker::~ColourPicker()
{
    // The component must let go of the look and feel before that member is destroyed, which
    // happens ahead of the base class destructor.
    setLookAndFeel (nullptr);
}

// The comparison covers the alpha too. A colour that is not in the table clears every mark, and as
// the table has no duplicates at most one swatch is marked.
void CompositionPanel::ColourPicker::selectedColourChanged()
{
    for (auto& swatch : swatches)
        swatch->selected.set (swatch->colour == colour.get());
}

void CompositionPanel::ColourPicker::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF383838));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

// Spreads the swatches between margins of 20 above and below and 14 at the sides. At 244 x 206
// that leaves 216 x 166, so the gaps are (216 - 140) / 4 = 19 across and (166 - 112) / 3 = 18
// down; columns start at 14, 61, 108, 155 and 202, rows at 20, 66, 112 and 158.
void CompositionPanel::ColourPicker::resized()
{
    constexpr int columns = 5, side = 28;
    const int n = (int)swatches.size();
    // Only full rows are counted, so the table's size must stay a multiple of five for each swatch
    // to get bounds.
    const int rows = n / columns;
    int v = std::max (0, getHeight() - 40);
    const int verticalGap = rows > 1 ? (v - rows * side) / (rows - 1) : 0;
    const int u0 = std::max (0, getWidth() - 28);
    const int horizontalGap = (u0 - columns * side) / (columns - 1);

    int y = 20;
    for (int row = 0; row < rows; ++row)
    {
        const int rowHeight = std::min (v, side);
        // What is left limits the gap, so the last row, with exactly 28 remaining, takes none
        // below it.
        const int gapBelow = std::min (v - rowHeight, verticalGap);
        int u = u0;
        int x = 14;
        for (int column = 0; column < columns; ++column)
        {
            const int width = std::min (u, side);
            const int gap = std::min (u - width, horizontalGap);
            swatches[(size_t)(row * columns + column)]->setBounds (x, y, width, rowHeight);
            x += width + gap;
            u -= width + gap;
        }
        v -= rowHeight + gapBelow;
        y += rowHeight + gapBelow;
    }
}
