/*
 * Builds each icon as a new juce::Drawable that the caller owns. Apart from the directly drawn
 * triangle, the icons are SVG text that ends up in one parser. Fixed pictures hand it a literal,
 * while those with a caller's colour or computed geometry assemble a juce::String first and go
 * through a small adapter. Nothing is cached or shared between calls, and no function returns
 * null, because text that cannot be parsed yields an empty drawable.
 */
#include "ui/common/RecordingsArtwork.h"

namespace RecordingsArtwork
{
namespace
{
// Gives the colour as SVG wants it, without alpha: 0xff71de53 becomes "#71DE53". A translucent
// colour passed to an icon built this way is therefore drawn opaque.
juce::String hex (juce::Colour c)
{
    return "#" + c.toDisplayString (false);
}

std::unique_ptr<juce::Drawable> fromSvgText (const juce::String& svg)
{
    // The raw pointer belongs to the string, which outlives this call, and parsing is finished
    // before it returns.
    return fromSvg (svg.toRawUTF8());
}
} // namespace

std::unique_ptr<juce::Drawable> fromSvg (const char* svg)
{
    // Both steps can give null: the parser for malformed XML, createFromSVG for a document that is
    // not an SVG. Either way control falls through to the empty composite, so callers can use the
    // result unchecked.
    if (auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (svg)))
        if (auto drawable = juce::Drawable::createFromSVG (*xml))
            return drawable;
    return std::make_unique<juce::DrawableComposite>();
}

std::unique_ptr<juce::Drawable> arrow (bool pointingDown, juce::Colour colour)
{
    // Drawn as a path rather than parsed: every list row makes eight of these.
    juce::Path triangle;
    if (pointingDown)
        triangle.addTriangle (0.0f, 0.0f, 9.0f, 0.0f, 4.5f, 7.0f);
    else
        triangle.addTriangle (0.0f, 0.0f, 0.0f, 9.0f, 7.0f, 4.5f);
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (triangle);
    // The fill takes the colour whole, so alpha survives here, unlike in the icons that pass
    // through hex().
    drawable->setFill (colour);
    return drawable;
}

std::unique_ptr<juce::Drawable> pencil()
{
    // The square is one closed outline 1.5 units thick, left open at its upper right corner so
    // that the pencil can lie across the gap.
    return fromSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="20" viewBox="0 0 19 20">
<path d="M1 4H9V5.5H2.5V17.5H14.5V11H16V19H1Z" fill="#FFFFFF"/>
<path d="M15 1L18 4L9 13L5.5 14L6.5 10.5Z" fill="#FFFFFF"/></svg>)svg");
}

std::unique_ptr<juce::Drawable> stopwatch()
{
    // The four dots sit 5 units from the dial centre at (8, 10.5), where both hands also start;
    // moving the dial means moving all of them together.
    return fromSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="18" viewBox="0 0 16 18">
<rect x="6" y="0" width="4" height="2" fill="#FFA800"/>
<circle cx="8" cy="10.5" r="6.5" fill="none" stroke="#FFA800" stroke-width="1.5"/>
<path d="M8 10.5V6.5M8 10.5L10.5 12" stroke="#FFA800" stroke-width="1.5"/>
<circle cx="8" cy="5.5" r="0.6" fill="#FFA800"/><circle cx="13" cy="10.5" r="0.6" fill="#FFA800"/>
<circle cx="8" cy="15.5" r="0.6" fill="#FFA800"/><circle cx="3" cy="10.5" r="0.6" fill="#FFA800"/></svg>)svg");
}

std::unique_ptr<juce::Drawable> chapterIcon()
{
    return fromSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="17" height="10" viewBox="0 0 17 10">
<path d="M0 2V8L4 5Z" fill="#000000"/><rect x="6" y="1" width="11" height="2" fill="#000000"/>
<rect x="6" y="4" width="11" height="2" fill="#000000"/><rect x="6" y="7" width="11" height="2" fill="#000000"/></svg>)svg");
}

std::unique_ptr<juce::Drawable> chapterFlag()
{
    return fromSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="7" height="11" viewBox="0 0 7 11">
<rect x="0" y="0" width="1.5" height="11" fill="#000000"/><path d="M1.5 0L7 2.5L1.5 5Z" fill="#000000"/></svg>)svg");
}

// Draws a ring of seven equal segments around (6.5, 7), between radius 3.2 and 6. Angles run
// clockwise from the top, hence sine for x and a subtracted cosine for y.
std::unique_ptr<juce::Drawable> colourWheel()
{
    juce::String svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"13\" height=\"14\" viewBox=\"0 0 13 14\">";
    for (int i = 0; i < 7; ++i)
    {
        // Each end is pulled in by 0.08 radians, leaving a gap of 0.16 between neighbours. A
        // segment spans about 0.74 of its 0.90 radian share; the first starts at "6.98 1.02".
        const auto a0 = juce::MathConstants<float>::twoPi * (float)i / 7.0f + 0.08f;
        const auto a1 = juce::MathConstants<float>::twoPi * (float)(i + 1) / 7.0f - 0.08f;
        auto px = [] (float a, float r)
        { return juce::String (6.5f + r * std::sin (a), 2) + " " + juce::String (7.0f - r * std::cos (a), 2); };
        // Runs clockwise along the outer arc, straight in to the inner radius, then back
        // anticlockwise. The opposite sweep flags (1, then 0) keep both edges curved around the
        // same centre.
        svg << "<path d=\"M" << px (a0, 6.0f) << " A6 6 0 0 1 " << px (a1, 6.0f) << " L" << px (a1, 3.2f) << " A3.2 3.2 0 0 0 "
            << px (a0, 3.2f) << " Z\" fill=\"#FFFFFF\"/>";
    }
    svg << "</svg>";
    return fromSvgText (svg);
}

std::unique_ptr<juce::Drawable> chevron (bool up)
{
    if (up)
        return fromSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9" viewBox="0 0 9 9">
<path d="M0 7L4.5 2L9 7Z" fill="#747474"/></svg>)svg");
    return fromSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8" viewBox="0 0 10 8">
<path d="M0 1.5H10L5 7Z" fill="#747474"/></svg>)svg");
}

std::unique_ptr<juce::Drawable> transferArrows()
{
    // The second arrow is the first turned by half around the centre: a point (x, y) becomes (47 -
    // x, 40 - y). Change both together to keep the pair symmetrical.
    return fromSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="47" height="40" viewBox="0 0 47 40">
<path d="M0 12L12 2V8H34V16H12V22Z" fill="#FFFFFF"/><path d="M47 28L35 18V24H13V32H35V38Z" fill="#FFFFFF"/></svg>)svg");
}

std::unique_ptr<juce::Drawable> warningIcon()
{
    // The even-odd rule turns the mark's bar and dot into holes in the disc, so the background
    // shows through them. The arcs end at 34.49 instead of 34.5 because SVG omits an arc whose end
    // points coincide.
    return fromSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="69" height="68" viewBox="0 0 69 68">
<path fill-rule="evenodd" fill="#D12A2A" d="M34.5 0A34.5 34 0 1 1 34.49 0ZM31 14H38L37 44H32ZM34.5 49A4 4 0 1 1 34.49 49Z"/></svg>)svg");
}

std::unique_ptr<juce::Drawable> jumpIcon (bool previous, juce::Colour flagColour, juce::Colour arrowColour)
{
    // The group tag stays unclosed here so that a transform can still be added to it; the ">"
    // comes with the next piece of text.
    juce::String svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"25\" height=\"25\" viewBox=\"0 0 25 25\"><g";
    // Scaling by -1 alone would put the picture at negative x, outside the view box, so it is also
    // moved by the width: x becomes 25 - x, and the arc's end at 23 lands at 2. Arrow and flag are
    // mirrored together.
    if (previous)
        svg << " transform=\"translate(25 0) scale(-1 1)\"";
    svg << "><path d=\"M12.5 2A10.5 10.5 0 1 0 23 12.5\" fill=\"none\" stroke=\"" << hex (arrowColour) << "\" stroke-width=\"2\"/>"
        << "<path d=\"M12 0L17 2.5L12 5Z\" fill=\"" << hex (arrowColour) << "\"/>"
        << "<rect x=\"10\" y=\"8\" width=\"1.5\" height=\"9\" fill=\"" << hex (flagColour) << "\"/>"
        << "<path d=\"M11.5 8L16 10L11.5 12Z\" fill=\"" << hex (flagColour) << "\"/></g></svg>";
    return fromSvgText (svg);
}

std::unique_ptr<juce::Drawable> searchFlag (juce::Colour colour)
{
    return fromSvgText ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"37\" height=\"25\" viewBox=\"0 0 37 25\">"
                        "<rect x=\"14\" y=\"3\" width=\"1.5\" height=\"19\" fill=\"" +
                        hex (colour) + "\"/><path d=\"M15.5 3L24 6.5L15.5 10Z\" fill=\"" + hex (colour) + "\"/></svg>");
}

std::unique_ptr<juce::Drawable> skipIcon (bool forward)
{
    // The forward symbol's shadow is the first triangle in quarter-opaque black, shifted by (1,
    // 2). It comes first in the document so that the white triangles cover it.
    if (forward)
        return fromSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="41" height="45" viewBox="0 0 41 45">
<path d="M6 8L22 22.5L6 37Z" fill="#000000" fill-opacity="0.25" transform="translate(1 2)"/>
<path d="M6 8L22 22.5L6 37Z" fill="#FFFFFF"/><path d="M20 8L36 22.5L20 37Z" fill="#FFFFFF"/></svg>)svg");
    return fromSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="42" height="36" viewBox="0 0 42 36">
<path d="M36 3L20 18L36 33Z" fill="#FFFFFF"/><path d="M22 3L6 18L22 33Z" fill="#FFFFFF"/></svg>)svg");
}

std::unique_ptr<juce::Drawable> zoomIcon (bool in, juce::Colour colour)
{
    juce::String svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"28\" height=\"23\" viewBox=\"0 0 28 23\">";
    const auto c = hex (colour);
    svg << "<circle cx=\"12\" cy=\"10\" r=\"6.5\" fill=\"none\" stroke=\"" << c << "\" stroke-width=\"2\"/>"
        << "<path d=\"M16.5 14.5L21 19\" stroke=\"" << c << "\" stroke-width=\"2.5\"/>"
        << "<rect x=\"8.5\" y=\"9.2\" width=\"7\" height=\"1.6\" fill=\"" << c << "\"/>";
    // The horizontal bar is shared by both signs; the plus only adds this upright. Both bars are
    // centred on the lens at (12, 10).
    if (in)
        svg << "<rect x=\"11.2\" y=\"6.5\" width=\"1.6\" height=\"7\" fill=\"" << c << "\"/>";
    svg << "</svg>";
    return fromSvgText (svg);
}

std::unique_ptr<juce::Drawable> trimHandle (bool start, bool on)
{
    const juce::String colour = on ? "#82BAEE" : "#CFCFCF";
    const juce::String opacity = on ? "0.9" : "1";
    // The start handle is rounded on the left and the end handle on the right, so the square edge
    // faces the other handle. The white grip spans y 132 to 144, around the middle of the 276
    // height.
    const juce::String bar = start ? "M3 0H6V276H3A3 3 0 0 1 0 273V3A3 3 0 0 1 3 0Z" : "M0 0H3A3 3 0 0 1 6 3V273A3 3 0 0 1 3 276H0Z";
    return fromSvgText ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"6\" height=\"276\" viewBox=\"0 0 6 276\"><path d=\"" + bar + "\" fill=\"" + colour + "\" fill-opacity=\"" + opacity + "\"/><rect x=\"2\" y=\"132\" width=\"2\" height=\"12\" fill=\"#FFFFFF\"/></svg>");
}
} // namespace RecordingsArtwork
