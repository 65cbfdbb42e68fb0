/*
 * Draws each button as a rounded outline around one centred group of icon and caption; the two
 * concrete buttons only supply caption, colour and SVG to the shared base. The icon is built ahead
 * of painting, in the constructor and again when enablement changes, while the colour of outline
 * and caption is worked out on each paint. The suffix is read at paint time too, so a change to it
 * needs only a repaint.
 */
#include "ui/switcher/audio/ZantorLinkButtons.h"

#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"

#include <cmath>

namespace
{
const juce::Colour disabledColour (0x80808080);

// Stroked in white because white is the colour rebuildIcon asks to have replaced.
constexpr const char* linkSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"13\" height=\"13\" viewBox=\"0 0 13 13\">"
                                "<path d=\"M5.6 7.4 L7.4 5.6 M4.2 6.1 L2.6 7.7 A2.3 2.3 0 0 0 5.3 10.4 L6.9 8.8\" "
                                "stroke=\"#ffffff\" stroke-width=\"1.4\" fill=\"none\"/>"
                                "<path d=\"M8.8 6.9 L10.4 5.3 A2.3 2.3 0 0 0 7.7 2.6 L6.1 4.2\" "
                                "stroke=\"#ffffff\" stroke-width=\"1.4\" fill=\"none\"/></svg>";
constexpr const char* unlinkSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"13\" height=\"13\" viewBox=\"0 0 13 13\">"
                                  "<path d=\"M4.2 6.1 L2.6 7.7 A2.3 2.3 0 0 0 5.3 10.4 L6.9 8.8 M8.8 6.9 L10.4 5.3 A2.3 2.3 0 0 0 7.7 2.6 L6.1 4.2\" "
                                  "stroke=\"#ffffff\" stroke-width=\"1.4\" fill=\"none\"/>"
                                  "<path d=\"M0 1 L1 0 L13 12 L12 13 Z\" fill=\"#ff4747\"/></svg>";
} // namespace

ZantorLinkButtonBase::ZantorLinkButtonBase (const char* buttonCaption, juce::Colour buttonColour, const char* svg)
    : juce::Button ({})
    , caption (buttonCaption)
    , colour (buttonColour)
    , iconSvg (svg)
{
    suffixConnection = suffix.changed.connect ([this] (const juce::String&)
                                               { repaint(); });
    rebuildIcon();
}

void ZantorLinkButtonBase::rebuildIcon()
{
    // The drawable carries its colour, so a switch between enabled and disabled means building it
    // anew.
    icon = makeRecolouredSvg (iconSvg, juce::Colour (0xFFFFFFFF), isEnabled() ? colour : disabledColour);
}

void ZantorLinkButtonBase::enablementChanged()
{
    rebuildIcon();
    juce::Button::enablementChanged();
    repaint();
}

juce::Colour ZantorLinkButtonBase::getDrawnColour (bool down) const
{
    if (!isEnabled())
        return disabledColour;
    if (!down)
        return colour;
    // Pressing divides each channel by 1.4 and drops the fraction: 0x3e8bff (62, 139, 255) becomes
    // (44, 99, 182). Alpha is kept.
    const auto darker = [] (juce::uint8 v)
    { return (juce::uint8) (v / 1.4f); };
    return juce::Colour (darker (colour.getRed()), darker (colour.getGreen()), darker (colour.getBlue()), colour.getAlpha());
}

void ZantorLinkButtonBase::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto c = getDrawnColour (shouldDrawButtonAsDown);
    const auto w = getWidth(), h = getHeight();

    g.setColour (c);
    // The half-pixel inset puts the one-pixel line on whole pixels.
    g.drawRoundedRectangle (0.5f, 0.5f, (float)juce::jmax (0, w - 1), (float)juce::jmax (0, h - 1), 3.0f, 1.0f);

    const auto font = getZantorFontWithPointHeight (14.0f);
    const auto text = getShownCaption();
    const auto textWidth = (int)std::ceil (font.getStringWidthFloat (text));
    // The 23 is the 13-pixel icon plus a gap of 10. At width 120 with text 47 wide, the margin is
    // 25, so the icon starts at 25 and the text at 48.
    const auto margin = (w - textWidth - 23) / 2;

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> ((float)margin, (float)((h - 13) / 2), 13.0f, 13.0f), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (c);
    g.setFont (font);
    g.drawText (text, margin + 23, 0, w - margin - 23, h, juce::Justification::centredLeft, true);
}

ZantorLinkButton::ZantorLinkButton()
    : ZantorLinkButtonBase ("LINK", juce::Colour (0xff3e8bff), linkSvg)
{
}

ZantorUnlinkButton::ZantorUnlinkButton()
    : ZantorLinkButtonBase ("UNLINK", juce::Colour (0xffff4747), unlinkSvg)
{
}
