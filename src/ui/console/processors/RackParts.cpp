/*
 * Draws the rack's hardware from plain data. The lamp and power symbol are put together as SVG
 * text and kept as drawables, while frame, rails, studs, arrows and button are painted straight
 * from gradients and paths. Positions are worked out in the layout and resized() functions and
 * stored, so a new size has to pass through them before painting looks right. The lamp shows only
 * what its owner last passed to PowerColumn::setLamp; nothing here reads a processor's state.
 */
#include "ui/console/processors/RackParts.h"

#include "ui/console/processors/EffectArtwork.h"

namespace
{
std::unique_ptr<juce::Drawable> makeRackSvg (const juce::String& text)
{
    return EffectArtwork::make (text.toRawUTF8());
}

const juce::Colour rackRimTop{0xff9da59c}, rackRimBottom{0xffe5e8e7};
const juce::Colour lampOffColour{0xff262626};
const juce::Colour arrowColour{0xffbdff00}, arrowDownColour{0xff87b600};

// toDisplayString (false) leaves out the alpha and gives the six hex digits an SVG fill takes, so
// lampOffColour becomes "#262626".
std::unique_ptr<juce::Drawable> makeRackLamp (bool on)
{
    return makeRackSvg ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"33\" height=\"33\" viewBox=\"0 0 33 33\">"
                        "<circle cx=\"16.5\" cy=\"16.5\" r=\"15.8\" fill=\"#" +
                        (on ? lampOnColour : lampOffColour).toDisplayString (false) + "\"/></svg>");
}

// Darker at the top than at the bottom, which makes a rim look sunk into the plate. The power
// button and the lamp's ring share it.
juce::ColourGradient makeRackRimGradient (juce::Rectangle<float> area)
{
    return juce::ColourGradient::vertical (rackRimTop, area.getY(), rackRimBottom, area.getBottom());
}
} // namespace

// A stop is a colour and a position from 0 to 1. The first and last colours sit on the area's
// edges whatever positions they carry; only the stops between them use theirs. Stops at 0, 0.3 and
// 1 make the loop add one colour, at 0.3, and a single stop serves as both ends and gives a flat
// fill.
juce::ColourGradient makeRackGradient (const AppColours::GradientStops& stops, juce::Rectangle<float> area, bool horizontal)
{
    // front() and back() are undefined on an empty list, so that case gets an invisible fill.
    if (stops.empty())
        return juce::ColourGradient (juce::Colours::transparentBlack, area.getTopLeft(), juce::Colours::transparentBlack, area.getBottomRight(), false);

    const auto end = horizontal ? juce::Point<float> (area.getRight(), area.getY()) : juce::Point<float> (area.getX(), area.getBottom());
    juce::ColourGradient gradient (stops.front().first, area.getTopLeft(), stops.back().first, end, false);
    for (size_t i = 1; i + 1 < stops.size(); ++i)
        gradient.addColour (stops[i].second, stops[i].first);
    return gradient;
}

void addRackStud (juce::Path& path, float x, float y1, float y2)
{
    // A stud may run up or down from y1, so the bar starts at the smaller y, but the circle stays
    // at y2. With x 20, y1 40 and y2 10 the bar spans 10 to 40 and the circle 2 to 18.
    path.addRectangle (x - 8.0f, juce::jmin (y1, y2), 16.0f, std::abs (y2 - y1));
    path.addEllipse (x - 8.0f, y2 - 8.0f, 16.0f, 16.0f);
}

juce::Path makeRackRail (float x, float y1, float y2)
{
    juce::Path rail;
    rail.addRectangle (x - 8.0f, y1, 16.0f, y2 - y1);
    return rail;
}

std::unique_ptr<juce::Drawable> makeRackWordmark()
{
    // A plain bar mark in the badge's lime: three strokes and a long rule.
    const juce::String svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"136\" height=\"16\" viewBox=\"0 0 136 16\">"
                             "<g fill=\"#C2D500\"><rect x=\"0\" y=\"2\" width=\"4\" height=\"12\"/><rect x=\"7\" y=\"2\" width=\"4\" height=\"12\"/>"
                             "<rect x=\"14\" y=\"2\" width=\"4\" height=\"12\"/><rect x=\"24\" y=\"6\" width=\"112\" height=\"4\" rx=\"2\"/></g></svg>";
    return EffectArtwork::make (svg.toRawUTF8());
}

void paintRack (juce::Graphics& g, const RackLook& look, const RackGeometry& at, const juce::Drawable* wordmark)
{
    const auto page = at.page.toFloat();
    g.setGradientFill (makeRackGradient (look.frame, page, false));
    g.fillRoundedRectangle (page, look.frameCorner);

    g.setColour (look.plate);
    g.fillRect (at.plateArea);
    g.setGradientFill (makeRackGradient (look.plateEdge, at.plateEdgeArea.toFloat(), false));
    g.fillRect (at.plateEdgeArea);

    // Each rail gets the gradient over its own bounds, so both are shaded alike; one gradient over
    // the pair would stretch across the page.
    for (const auto* rail : {&at.leftRail, &at.rightRail})
    {
        g.setGradientFill (makeRackGradient (look.rails, rail->getBounds(), true));
        g.fillPath (*rail);
    }
    for (const auto* stud : {&at.topStudA, &at.topStudB})
    {
        g.setGradientFill (makeRackGradient (look.topStuds, stud->getBounds(), false));
        g.fillPath (*stud);
    }
    // The bottom studs lie in one path and so share one gradient over their joint bounds.
    g.setGradientFill (makeRackGradient (look.bottomStuds, at.bottomStuds.getBounds(), false));
    g.fillPath (at.bottomStuds);

    g.setColour (look.badge);
    g.fillRoundedRectangle (at.badgeArea.toFloat(), look.badgeCorner);
    if (wordmark != nullptr)
        wordmark->drawWithin (g, at.badgeArea.withSizeKeepingCentre (136, 15).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (look.screen);
    g.fillRoundedRectangle (at.screenArea.toFloat(), look.screenCorner);
}

// ---- arrows --------------------------------------------------------------------------------

TriangleArrowButton::TriangleArrowButton (bool right)
    : juce::Button ({})
    , pointsRight (right)
{
    setOpaque (false);
}

void TriangleArrowButton::resized()
{
    const auto w = (float)getWidth(), h = (float)getHeight();
    // The path is kept between paints, so the old triangle must go before the one for the new size
    // is added.
    arrow.clear();
    if (pointsRight)
        arrow.addTriangle (w, h / 2.0f, 0.0f, 0.0f, 0.0f, h);
    else
        arrow.addTriangle (0.0f, h / 2.0f, w, 0.0f, w, h);
}

void TriangleArrowButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setColour (down ? arrowDownColour : arrowColour);
    g.fillPath (arrow);
}

void layOutArrowSelector (juce::Rectangle<int> area, juce::Component& previous, juce::Component& next, juce::Component& label)
{
    const auto w = area.getWidth(), h = area.getHeight();
    // Integer halving decides between the two heights: h 41 gives inset 9 and height 23, h 40
    // gives inset 8 and height 24.
    const auto inset = (h - 23) / 2;
    const auto arrowHeight = juce::jmax (0, h - 2 * inset);
    previous.setBounds (10, inset, 14, arrowHeight);
    // 24 is the 10 margin plus the arrow's own 14; the label gives up the same 24 on both sides.
    next.setBounds (juce::jmax (0, w - 24), inset, 14, arrowHeight);
    label.setBounds (24, 0, juce::jmax (0, w - 48), h);
}

void paintArrowSelector (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (AppColours::get (0));
    g.fillRoundedRectangle (area.toFloat(), 6.0f);
}

// ---- power ---------------------------------------------------------------------------------

RackPowerButton::RackPowerButton()
    : juce::Button ({})
{
    setOpaque (false);
}

void RackPowerButton::resized()
{
    // The discs don't scale with the button. Their odd sizes leave 30, 19 and 16 pixels on either
    // side of the middle pixel, so they stay concentric. In the 62 x 62 given by PowerColumn, cx
    // is 31 and the rim spans 1 to 62.
    const auto cx = getWidth() / 2, cy = getHeight() / 2;
    outerDisc = {cx - 30, cy - 30, 61, 61};
    innerDisc = {cx - 19, cy - 19, 39, 39};
    glintArea = {cx - 16, cy - 16, 33, 33};
}

void RackPowerButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setGradientFill (makeRackRimGradient (outerDisc.toFloat()));
    g.fillEllipse (outerDisc.toFloat());
    g.setColour (juce::Colour (0xff1d1d1d));
    g.fillEllipse (innerDisc.toFloat());

    const auto pi = juce::MathConstants<float>::pi;
    juce::Path glint;
    // JUCE measures these angles clockwise from twelve o'clock, so the glint is the upper right
    // quarter at rest and the lower left one while held down. The 0.8 hollows the pie out to a
    // thin band.
    glint.addPieSegment (glintArea.toFloat(), down ? pi : 0.0f, down ? 1.5f * pi : 0.5f * pi, 0.8f);
    const auto box = glint.getBounds();
    const auto opaque = AppColours::get (1), clear = AppColours::get (1).withAlpha (0.0f);
    if (down)
        g.setGradientFill (juce::ColourGradient (opaque, box.getTopLeft(), clear, box.getBottomRight(), false));
    else
        g.setGradientFill (juce::ColourGradient (clear, box.getTopLeft(), opaque, box.getBottomRight(), false));
    g.fillPath (glint);
}

std::unique_ptr<juce::Drawable> makePowerSymbol (juce::Colour colour)
{
    const auto c = "#" + colour.toDisplayString (false);
    return makeRackSvg ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"27\" height=\"26\" viewBox=\"0 0 27 26\">"
                        "<path fill=\"" +
                        c + "\" fill-rule=\"evenodd\" d=\"M13.5 0.6a12.7 12.7 0 1 1 0 25.4a12.7 12.7 0 1 1 0-25.4z"
                            "M13.5 3.4a9.9 9.9 0 1 0 0 19.8a9.9 9.9 0 1 0 0-19.8z\"/>"
                            "<rect x=\"11.85\" y=\"4.9\" width=\"3.3\" height=\"16.8\" rx=\"1.65\" fill=\"" +
                        c + "\"/></svg>");
}

PowerColumn::PowerColumn()
    : button (std::make_unique<RackPowerButton>())
    , powerIcon (makePowerSymbol (juce::Colours::black))
    , lamp (makeRackLamp (false))
{
    setOpaque (false);
    addAndMakeVisible (*button);
}

void PowerColumn::setLamp (bool on)
{
    lampOn = on;
    // The colour is fixed inside the SVG, so the drawable is built anew on each call, even if the
    // state is the same.
    lamp = makeRackLamp (on);
    repaint();
}

void PowerColumn::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto margin = juce::jmin (w, 7);
    const auto inner = w - margin;
    auto y = juce::jmin (h, 70);
    // Hands out the next row and moves y past it, cut to the height that is left. With h 200 the
    // icon gets 70 to 96, the button 113 to 175 and the lamp's ring just 191 to 200.
    const auto take = [&] (int wanted)
    {
        const auto got = juce::jmax (0, juce::jmin (h - y, wanted));
        const auto top = y;
        y += got;
        return std::pair<int, int> (top, got);
    };
    // Centres within the width right of the margin: w 107 leaves 100, so the 26 wide icon starts
    // at 7 + 37 = 44.
    const auto centred = [&] (int width, std::pair<int, int> row)
    { return juce::Rectangle<int> (margin + (inner - width) / 2, row.first, width, row.second); };

    iconArea = centred (26, take (26));
    take (17);
    button->setBounds (centred (62, take (62)));
    take (16);
    lampRingArea = centred (48, take (48));
    // Stays 32 x 32 even when the ring's row was cut short; at full size 8 pixels of rim show
    // round it.
    lampArea = lampRingArea.withSizeKeepingCentre (32, 32);
}

void PowerColumn::paint (juce::Graphics& g)
{
    if (powerIcon != nullptr)
        powerIcon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setGradientFill (makeRackRimGradient (lampRingArea.toFloat()));
    g.fillEllipse (lampRingArea.toFloat());
    if (lamp != nullptr)
        lamp->drawWithin (g, lampArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
