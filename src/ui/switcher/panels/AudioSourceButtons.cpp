/*
 * Translates a source type number into a channel count, an icon and an inset, and a mix number
 * into a colour, and paints the source tile from them. A change of `type` replaces icon and inset
 * together, while a change of `colour` just repaints. Painting goes from back to front: tile,
 * source icon, then the overlay. The hover flag kept by mouseEnter and mouseExit decides through
 * isOverlayShown whether the overlay appears and whether the layers beneath it are dimmed.
 */
#include "ui/switcher/panels/AudioSourceButtons.h"

#include "ui/switcher/audio/ZantorAudioIcons.h"

#include <cmath>

int audioSourceChannelCount (int sourceType)
{
    switch (sourceType)
    {
    case 0:
    case 1:
    case 3:
    case 4:
    case 7:
    case 8:
    case 10:
    case 11:
    case 13:
    case 14:
    case 16:
    case 17:
        return 1;
    default:
        // The mono types are listed above, so a number inside 0 to 25 that is not listed counts as
        // two channels: 9 gives 2, 10 gives 1, and 26 or -1 gives 0.
        return sourceType >= 0 && sourceType <= 25 ? 2 : 0;
    }
}

juce::Colour zantorMixColour (int mix)
{
    switch (mix)
    {
    case 0:
        return juce::Colour (0xFFEC78FF);
    case 1:
        return juce::Colour (0xFF1FEF81);
    case 2:
        return juce::Colour (0xFFFFDF37);
    case 3:
        return juce::Colour (0xFFFB4C41);
    case 4:
        return juce::Colour (0xFFFF0055);
    // These three mixes share one colour, so the colour alone cannot tell them apart.
    case 6:
    case 7:
    case 8:
        return juce::Colour (0xFF2F6FD0);
    case 12:
        return juce::Colour (0xFF000000);
    // Reached by 5, 9, 10 and 11 as well as by numbers outside 0 to 12, so a caller gets a visible
    // colour even for an unknown mix.
    default:
        return juce::Colour (0xFF1FD6EF);
    }
}

namespace
{
namespace sourceIcons
{
// Our own drawings, black on a transparent canvas of the sizes the tiles are laid out for.
constexpr const char* comboSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"36\" height=\"26\" viewBox=\"0 0 36 26\">"
                                 "<circle cx=\"13\" cy=\"13\" r=\"11.5\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"/>"
                                 "<circle cx=\"13\" cy=\"13\" r=\"3\" fill=\"#000000\"/>"
                                 "<rect x=\"26\" y=\"9\" width=\"10\" height=\"8\" rx=\"2\" fill=\"#000000\"/></svg>";
constexpr const char* combo2Svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"39\" height=\"29\" viewBox=\"0 0 39 29\">"
                                  "<circle cx=\"14.5\" cy=\"14.5\" r=\"13\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"/>"
                                  "<circle cx=\"9.5\" cy=\"14.5\" r=\"2.5\" fill=\"#000000\"/><circle cx=\"19.5\" cy=\"14.5\" r=\"2.5\" fill=\"#000000\"/>"
                                  "<rect x=\"29\" y=\"10\" width=\"10\" height=\"9\" rx=\"2\" fill=\"#000000\"/></svg>";
constexpr const char* comboPairSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"40\" viewBox=\"0 0 22 40\">"
                                     "<circle cx=\"11\" cy=\"10\" r=\"9\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2.5\"/>"
                                     "<circle cx=\"11\" cy=\"30\" r=\"9\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2.5\"/>"
                                     "<circle cx=\"11\" cy=\"10\" r=\"2.5\" fill=\"#000000\"/><circle cx=\"11\" cy=\"30\" r=\"2.5\" fill=\"#000000\"/></svg>";
constexpr const char* wireless1Svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"46\" height=\"32\" viewBox=\"0 0 46 32\">"
                                     "<rect x=\"14\" y=\"10\" width=\"18\" height=\"22\" rx=\"3\" fill=\"#000000\"/>"
                                     "<path d=\"M8 20 A16 16 0 0 1 38 20 M2 20 A22 22 0 0 1 44 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"/></svg>";
constexpr const char* wireless2Svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"32\" viewBox=\"0 0 48 32\">"
                                     "<rect x=\"15\" y=\"10\" width=\"18\" height=\"22\" rx=\"3\" fill=\"#000000\"/>"
                                     "<path d=\"M8 20 A16 16 0 0 1 40 20 M2 20 A22 22 0 0 1 46 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"/></svg>";
constexpr const char* clipsSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"68\" height=\"22\" viewBox=\"0 0 68 22\">"
                                 "<rect x=\"0\" y=\"0\" width=\"68\" height=\"22\" rx=\"4\" fill=\"#000000\"/>"
                                 "<path d=\"M28 5 L42 11 L28 17 Z\" fill=\"#ffffff\"/></svg>";
constexpr const char* soundsSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"28\" height=\"27\" viewBox=\"0 0 28 27\">"
                                  "<path d=\"M10 3 L26 0 V20 M10 3 V23\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"/>"
                                  "<circle cx=\"6\" cy=\"23\" r=\"4\" fill=\"#000000\"/><circle cx=\"22\" cy=\"20\" r=\"4\" fill=\"#000000\"/></svg>";
constexpr const char* hdmiSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"52\" height=\"21\" viewBox=\"0 0 52 21\">"
                                "<path d=\"M0 0 H52 V12 L44 21 H8 L0 12 Z\" fill=\"#000000\"/></svg>";
constexpr const char* bluetoothSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"29\" height=\"42\" viewBox=\"0 0 29 42\">"
                                     "<path d=\"M3 11 L25 31 L14 40 V2 L25 11 L3 31\" fill=\"none\" stroke=\"#000000\" stroke-width=\"4\" stroke-linejoin=\"round\"/></svg>";
constexpr const char* usbSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"18\" height=\"28\" viewBox=\"0 0 18 28\">"
                               "<rect x=\"3\" y=\"0\" width=\"12\" height=\"9\" fill=\"#000000\"/>"
                               "<rect x=\"0\" y=\"9\" width=\"18\" height=\"19\" rx=\"3\" fill=\"#000000\"/></svg>";
constexpr const char* chatSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"30\" viewBox=\"0 0 30 30\">"
                                "<path d=\"M4 0 H26 Q30 0 30 4 V18 Q30 22 26 22 H12 L4 30 V22 Q0 22 0 18 V4 Q0 0 4 0 Z\" fill=\"#000000\"/></svg>";
constexpr const char* captureSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"68\" height=\"23\" viewBox=\"0 0 68 23\">"
                                   "<rect x=\"1.5\" y=\"1.5\" width=\"65\" height=\"20\" rx=\"4\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"/>"
                                   "<circle cx=\"34\" cy=\"11.5\" r=\"5\" fill=\"#000000\"/></svg>";
constexpr const char* fallbackSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"202\" height=\"201\" viewBox=\"0 0 202 201\">"
                                    "<circle cx=\"101\" cy=\"100.5\" r=\"92\" fill=\"none\" stroke=\"#000000\" stroke-width=\"16\"/>"
                                    "<path d=\"M36 165 L166 36\" stroke=\"#000000\" stroke-width=\"16\"/></svg>";

const char* svgOf (int type)
{
    // Tested before the switch so that the twelve types 7 to 18 need no case labels; a case added
    // below for one of them would not be reached. The result points at a constant string, so
    // nobody has to free it.
    if (type >= 7 && type <= 18)
        return hdmiSvg;
    switch (type)
    {
    case 0:
        return comboSvg;
    case 1:
        return combo2Svg;
    case 2:
        return comboPairSvg;
    case 3:
        return wireless1Svg;
    case 4:
        return wireless2Svg;
    case 5:
        return clipsSvg;
    case 6:
        return soundsSvg;
    case 19:
        return bluetoothSvg;
    // 21 is left out of this run on purpose of the table: it has a drawing of its own in the next
    // case.
    case 20:
    case 22:
    case 23:
    case 24:
        return usbSvg;
    case 21:
        return chatSvg;
    case 25:
        return captureSvg;
    default:
        return fallbackSvg;
    }
}
} // namespace sourceIcons
} // namespace

std::unique_ptr<juce::Drawable> makeAudioSourceIcon (int sourceType)
{
    auto drawable = makeSvgDrawable (sourceIcons::svgOf (sourceType));
    // When makeSvgDrawable gives null, an empty composite takes its place: the tile then shows no
    // icon, but callers can draw the result without a null check.
    if (drawable == nullptr)
        drawable = std::make_unique<juce::DrawableComposite>();
    return drawable;
}

float audioSourceIconInset (int sourceType)
{
    switch (sourceType)
    {
    case 0:
    case 2:
        return 0.175f;
    case 1:
        return 0.15f;
    case 3:
        return 0.16f;
    case 5:
        return 0.2f;
    // Type 4, the types from 6 up and negative numbers end here. The value equals the initial
    // `iconInset` of the button, so the icon area is the same before the first type is set.
    default:
        return 0.125f;
    }
}

ZantorAudioSourceButton::ZantorAudioSourceButton (std::unique_ptr<juce::Drawable> overlay)
    : juce::Button ({})
    , overlayIcon (std::move (overlay))
{
    // Both slots capture `this`. Their scoped connections are the last member of the class and so
    // are destroyed first, while the two properties and the icon still exist.
    connections.emplace_back (type.changed.connect ([this] (ZantorInfo::AudioSourceType t)
                                                    { typeChanged (t); }));
    connections.emplace_back (colour.changed.connect ([this] (juce::Colour)
                                                      { repaint(); }));
}

ZantorAudioSourceButton::~ZantorAudioSourceButton() = default;

void ZantorAudioSourceButton::typeChanged (ZantorInfo::AudioSourceType t)
{
    // Icon and inset have to change together, because getIconArea measures the icon being drawn
    // with the inset stored here.
    icon = makeAudioSourceIcon ((int)t);
    iconInset = audioSourceIconInset ((int)t);
    repaint();
}

juce::Rectangle<int> ZantorAudioSourceButton::getIconArea() const
{
    const auto w = getWidth(), h = getHeight();
    // Halves away from zero, as std::round does.
    const auto inset = (int)std::round (juce::jmax ((float)h * iconInset, (float)w * iconInset));
    // On a long, thin tile twice the inset can exceed the shorter side, so the size is held at
    // zero: 200 by 40 at 0.125 gives an inset of 25 and a height of 40 - 50, which becomes 0.
    return {inset, inset, juce::jmax (0, w - 2 * inset), juce::jmax (0, h - 2 * inset)};
}

void ZantorAudioSourceButton::mouseEnter (const juce::MouseEvent& e)
{
    mouseOver = true;
    // The base class keeps its own over and down state from these events, so the call has to stay
    // although the overlay uses a separate flag.
    juce::Button::mouseEnter (e);
    // Without an overlay nothing drawn by paintButton depends on hovering, so no extra repaint is
    // requested.
    if (overlayIcon != nullptr)
        repaint();
}

void ZantorAudioSourceButton::mouseExit (const juce::MouseEvent& e)
{
    mouseOver = false;
    juce::Button::mouseExit (e);
    if (overlayIcon != nullptr)
        repaint();
}

void ZantorAudioSourceButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto w = getWidth(), h = getHeight();
    const bool overlayShown = isOverlayShown();
    // This opacity applies to the tile and the source icon, not to the overlay, which therefore
    // stands out against them.
    const float alpha = (!isEnabled() || overlayShown) ? 0.5f : 1.0f;

    const auto c = colour.get();
    // Transparency acts here as a switch for the tile, not as its opacity. For other colours the
    // alpha is replaced below by 255 or, when dimmed, by 127 (0.5 * 255 cut to a whole number).
    if (!c.isTransparent())
    {
        auto r = c.getRed(), gr = c.getGreen(), b = c.getBlue();
        if (shouldDrawButtonAsDown || overlayShown)
        {
            // Scales a channel to about five sevenths and cuts the fraction: 236 becomes 168 and
            // 120 becomes 85. A tile that is both pressed and hovered is darkened once, since the
            // two conditions share this step.
            const auto darker = [] (juce::uint8 v)
            { return (juce::uint8) (int)((float)v * 0.71428573f); };
            r = darker (r);
            gr = darker (gr);
            b = darker (b);
        }
        g.setColour (juce::Colour (r, gr, b, (juce::uint8) (int)(alpha * 255.0f)));
        // One pixel is left free on each side, and the corner radius grows with the height: 8 for
        // a tile 100 high.
        g.fillRoundedRectangle (1.0f, 1.0f, (float)(w - 2), (float)(h - 2), (float)h * 0.08f);
    }

    // The icon is null until `type` first changes, so a new button can be painted before it has a
    // source.
    if (icon != nullptr)
        icon->drawWithin (g, getIconArea().toFloat(), juce::RectanglePlacement::centred, alpha);

    if (overlayShown)
    {
        // isOverlayShown has already established that the overlay icon exists. On a tile of 100 by
        // 100 the frame is 68 wide and the icon area 56, which leaves 6 between them; the jmax
        // calls stop small tiles from giving negative sizes.
        g.setColour (juce::Colours::white);
        g.drawRect (juce::Rectangle<float> (16.0f, 16.0f, (float)juce::jmax (0, w - 32), (float)juce::jmax (0, h - 32)), 1.5f);
        overlayIcon->drawWithin (g, juce::Rectangle<float> (22.0f, 22.0f, (float)juce::jmax (0, w - 44), (float)juce::jmax (0, h - 44)),
                                 juce::RectanglePlacement::centred, 1.0f);
    }
}
