/*
 * Draws one row for an access point: its name, with a padlock and signal bars at the right. The
 * constructor turns the signal level into a bar count, which picks the icon, and into an inset
 * that shortens the icon's box. paintButton only uses these results, so a level changed afterwards
 * would not alter the bars.
 */
#include "ui/switcher/settings/WifiAccessPointItem.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/switcher/settings/ZantorNetworkIcons.h"

#include <cmath>

namespace
{
juce::Font rowFont()
{
    return AppFonts::getFontWithPointHeight (17.0f, 0);
}
} // namespace

juce::GlyphArrangement oneLineWithEllipsis (const juce::String& text, const juce::Font& font, float width)
{
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, juce::jmax (0.0f, width), true);
    return glyphs;
}

WifiAccessPointItem::WifiAccessPointItem (const ZantorInfo::WifiAccessPoint& point)
    : juce::Button ({})
    , accessPoint (point)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (accessPoint.secured)
        lockIcon = ZantorNetworkIcons::make (ZantorNetworkIcons::Icon::padlock);
    if (const int bars = barsForStrength (accessPoint.signalLevel); bars > 0)
        barsIcon = ZantorNetworkIcons::make (ZantorNetworkIcons::barsIcon (bars));
    barInset = insetForStrength (accessPoint.signalLevel);
}

WifiAccessPointItem::~WifiAccessPointItem() = default;

// Each limit belongs to the higher step: 0.25 gives 2 bars and 0.75 gives 4. NaN must be caught
// first, since it fails every comparison below and would end as 4 bars.
int WifiAccessPointItem::barsForStrength (float s)
{
    // A report that is not a number shows nothing rather than a guess.
    if (std::isnan (s) || s <= 0.0f)
        return 0;
    if (s < 0.25f)
        return 1;
    if (s < 0.5f)
        return 2;
    if (s < 0.75f)
        return 3;
    return 4;
}

// The share of the bars icon's 14-pixel height left out at the top. Zero bars shares the value of
// one bar, but no icon is made for it.
float WifiAccessPointItem::insetForStrength (float s)
{
    switch (barsForStrength (s))
    {
    case 0:
    case 1:
        return 0.75f;
    case 2:
        return 0.5f;
    case 3:
        return 0.25f;
    default:
        return 0.0f;
    }
}

void WifiAccessPointItem::setTextJustification (juce::Justification j)
{
    justification = j;
    repaint();
}

void WifiAccessPointItem::setBackground (bool shown)
{
    background = shown;
    repaint();
}

juce::Rectangle<float> WifiAccessPointItem::nameArea() const
{
    return juce::Rectangle<float> (20.0f, 0.0f, (float)juce::jmax (0, getWidth() - 20), (float)getHeight());
}

// Lays the name out again with the font, width and ellipsis that paintButton uses; the two must
// change together.
juce::String WifiAccessPointItem::getDrawnName() const
{
    auto glyphs = oneLineWithEllipsis (accessPoint.ssid, rowFont(), nameArea().getWidth());
    juce::String drawn;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        drawn << juce::String::charToString (glyphs.getGlyph (i).getCharacter());
    return drawn;
}

void WifiAccessPointItem::paintButton (juce::Graphics& g, bool, bool)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    if (background)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff2d2d2d), 0.0f, juce::Colour (0xff424242), h));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.11f);
    }

    g.setColour (juce::Colours::white);
    g.setFont (rowFont());
    g.drawText (accessPoint.ssid, nameArea(), justification, true);

    // Worked out even without a bars icon, so the padlock keeps its column: at width 300 the bars
    // start at 272 and the padlock's column at 246.
    const int barsX = juce::jmax (0, getWidth() - 9 - 19);
    if (barsIcon != nullptr)
    {
        // The top moves down while the bottom stays: with h 40 and an inset of 0.25, m is 3.5 and
        // the box runs from 16.5 to 27.
        const float m = juce::jmin (14.0f, barInset * 14.0f);
        const juce::Rectangle<float> box ((float)barsX, (h - 14.0f) / 2.0f + m, 19.0f, 14.0f - m);
        barsIcon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
    if (lockIcon != nullptr)
    {
        const int lockColumn = barsX - 7 - 19;
        lockIcon->drawWithin (g, juce::Rectangle<float> ((float)(lockColumn + 1), (h - 18.0f) / 2.0f, 17.0f, 18.0f), juce::RectanglePlacement::centred, 1.0f);
    }
}
