/*
 * Builds small vector pictures at run time from SVG text held in the code. A maker function
 * chooses the shapes, most of them by number, svgOf wraps them in an SVG document of a given size,
 * and fromSvg turns that text into a juce::Drawable. Nothing is cached or shared: a call parses
 * its text again and hands the caller a new object to own and recolour. A number without a picture
 * gives null, so callers must be ready for an empty pointer.
 */
#include "ui/console/channel/ChanConfigIcons.h"

namespace
{
// parseXML returns null for malformed text, so a typing error in a picture leads to a missing
// picture and not to a null dereference. A null from createFromSVG is passed on in the same way.
std::unique_ptr<juce::Drawable> fromSvg (const juce::String& svg)
{
    if (auto xml = juce::parseXML (svg))
        return juce::Drawable::createFromSVG (*xml);
    return nullptr;
}

// The viewBox repeats the pixel size, so one unit in the body is one pixel at the nominal size:
// with w 25 and h 36 the body draws in the area from 0,0 to 25,36. The body goes in unescaped and
// must itself be well-formed SVG markup.
juce::String svgOf (int w, int h, const juce::String& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (w) + "\" height=\"" + juce::String (h) + "\" viewBox=\"0 0 " + juce::String (w) + " " + juce::String (h) + "\">" + body + "</svg>";
}

// The trident's path is fixed; w moves just the digit, which starts 7 units before the right side:
// 25 gives x 18 and 28 gives x 21. The width is meant before any scaling by the caller, as in case
// 8, which puts the result into a group scaled by 0.8.
juce::String usbTrident (const char* digit, int w)
{
    return "<path fill=\"#FFFFFF\" d=\"M11 0l4 6h-3v18l6-5v-4h-2v-5h5v5h-2v5l-7 6v4h-2v-9l-6-5v-3a2.5 2.5 0 1 1 2 0v2l4 4V6H7z\"/>"
           "<text x=\"" +
           juce::String (w - 7) + "\" y=\"34\" fill=\"#FFFFFF\" font-size=\"12\" font-family=\"sans-serif\">" + digit + "</text>";
}
} // namespace

namespace ChanConfigIcons
{
std::unique_ptr<juce::Drawable> makeSourcePicture (int source)
{
    switch (source)
    {
    case 7:
        return fromSvg (svgOf (25, 36, usbTrident ("1", 25)));
    case 8:
        return fromSvg (svgOf (23, 42, "<path fill=\"#FFFFFF\" d=\"M2 0h19a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H8l-4 3v-3H2a2 2 0 0 1-2-2V2a2 2 0 0 1 2-2z\"/>"
                                       "<circle cx=\"6\" cy=\"6\" r=\"1.5\" fill=\"#000000\" fill-opacity=\"0.6\"/><circle cx=\"11.5\" cy=\"6\" r=\"1.5\" fill=\"#000000\" fill-opacity=\"0.6\"/>"
                                       "<circle cx=\"17\" cy=\"6\" r=\"1.5\" fill=\"#000000\" fill-opacity=\"0.6\"/>"
                                       "<g transform=\"translate(0 16) scale(0.8)\">" +
                                           usbTrident ("1", 25) + "</g>"));
    case 9:
        return fromSvg (svgOf (28, 36, usbTrident ("2", 28)));
    case 10:
        // The path is an open line that crosses itself, so it is stroked without a fill; a fill
        // would paint the enclosed areas solid.
        return fromSvg (svgOf (29, 42, "<path fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"3\" d=\"M6 12l16 16-8 8V6l8 8L6 30\"/>"));
    case 11:
        return fromSvg (svgOf (33, 30, "<g fill=\"#FFFFFF\"><rect x=\"0\" y=\"10\" width=\"3\" height=\"10\"/><rect x=\"5\" y=\"4\" width=\"3\" height=\"22\"/>"
                                       "<rect x=\"10\" y=\"0\" width=\"3\" height=\"30\"/><rect x=\"15\" y=\"7\" width=\"3\" height=\"16\"/>"
                                       "<rect x=\"20\" y=\"2\" width=\"3\" height=\"26\"/><rect x=\"25\" y=\"9\" width=\"3\" height=\"12\"/>"
                                       "<rect x=\"30\" y=\"12\" width=\"3\" height=\"6\"/></g>"));
    case 12:
        return fromSvg (svgOf (26, 26, "<path fill=\"#FFFFFF\" d=\"M6 6h14a6 6 0 0 1 6 6v4a4 4 0 0 1-7 3l-2-3H9l-2 3a4 4 0 0 1-7-3v-4a6 6 0 0 1 6-6z\"/>"));
    case 13:
        return fromSvg (svgOf (20, 21, "<path fill=\"#FFFFFF\" d=\"M7 2l13-2v15a3 3 0 1 1-2-2.8V4l-9 1.5V18a3 3 0 1 1-2-2.8z\"/>"));
    case 14:
        return fromSvg (svgOf (17, 18, "<path fill=\"#FFFFFF\" d=\"M7 0h3l7 18h-3l-2-5H5l-2 5H0zM6 10h5L8.5 3z\"/>"));
    case 15:
        return fromSvg (svgOf (16, 18, "<path fill=\"#FFFFFF\" d=\"M0 0h9a4.5 4.5 0 0 1 3 8a5 5 0 0 1-3 10H0zM3 3v4.5h6a2.25 2.25 0 0 0 0-4.5zM3 10.5V15h6a2.25 2.25 0 0 0 0-4.5z\"/>"));
    default:
        // Sources 0 to 6 end here as well; their badges come from makeComboBadge.
        return nullptr;
    }
}

std::unique_ptr<juce::Drawable> makeInputTypePicture (int inputType)
{
    switch (inputType)
    {
    case 0:
        return fromSvg (svgOf (27, 37, "<rect x=\"8\" y=\"0\" width=\"11\" height=\"20\" rx=\"5.5\" fill=\"#FFFFFF\"/>"
                                       "<path fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2.5\" d=\"M3 15a10.5 10.5 0 0 0 21 0M13.5 26v9M7 35.5h13\"/>"));
    case 1:
        return fromSvg (svgOf (15, 36, "<path fill=\"#FFFFFF\" d=\"M6 0h3v18l2 2a6 6 0 0 1 1 6 7 7 0 0 1-11 0 6 6 0 0 1 1-6l2-2V0z\"/>"));
    case 2:
        return fromSvg (svgOf (28, 24, "<circle cx=\"16\" cy=\"12\" r=\"10\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2.5\"/>"
                                       "<path fill=\"#FFFFFF\" d=\"M0 10.5h12V6l6 6-6 6v-4.5H0z\"/>"));
    case 3:
        return fromSvg (svgOf (40, 30, "<g fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"3\"><path d=\"M8 4a16 16 0 0 0 0 22M32 4a16 16 0 0 1 0 22\"/>"
                                       "<path d=\"M14 9a8 8 0 0 0 0 12M26 9a8 8 0 0 1 0 12\"/></g><circle cx=\"20\" cy=\"15\" r=\"3\" fill=\"#FFFFFF\"/>"));
    default:
        return nullptr;
    }
}

std::unique_ptr<juce::Drawable> makeComboBadge (int source)
{
    // The digits are cut out of the white shape as dark text.
    auto digits = [] (const juce::String& text, int x, int y)
    {
        // For SVG text, y is the baseline and not the top edge. The digits are dark, so replacing
        // the shape's white with another colour leaves them readable.
        return "<text x=\"" + juce::String (x) + "\" y=\"" + juce::String (y) + "\" font-size=\"13\" font-family=\"sans-serif\" fill=\"#000000\" fill-opacity=\"0.8\">" + text + "</text>";
    };

    // Badges count from one: source 0 shows 1 and source 3 shows 4.
    if (source >= 0 && source <= 3)
        return fromSvg (svgOf (21, 21, "<circle cx=\"10.5\" cy=\"10.5\" r=\"10.5\" fill=\"#FFFFFF\"/>" + digits (juce::String (source + 1), 7, 15)));
    if (source >= 4 && source <= 6)
    {
        const char* const texts[] = {"1+2", "2+3", "3+4"};
        const int h = source == 4 ? 24 : 25;
        // A corner radius of half the height gives the pill its round ends. Source 4 has h 24, so
        // the radius is 12 and the baseline 17; h 25 gives the same two values because the integer
        // division drops the half. The texts begin at source 4, so source 5 reads entry 1, "2+3".
        return fromSvg (svgOf (41, h, "<rect x=\"0\" y=\"0\" width=\"41\" height=\"" + juce::String (h) + "\" rx=\"" + juce::String (h / 2) + "\" fill=\"#FFFFFF\"/>" + digits (texts[source - 4], 8, h / 2 + 5)));
    }
    return nullptr;
}

std::unique_ptr<juce::Drawable> makeHeadsetPicture()
{
    auto picture = fromSvg (svgOf (142, 171, "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"12\" d=\"M16 96V71a55 55 0 0 1 110 0v25\"/>"
                                             "<rect x=\"4\" y=\"86\" width=\"30\" height=\"52\" rx=\"10\" fill=\"#000000\"/>"
                                             "<rect x=\"108\" y=\"86\" width=\"30\" height=\"52\" rx=\"10\" fill=\"#000000\"/>"
                                             "<path fill=\"none\" stroke=\"#000000\" stroke-width=\"7\" d=\"M20 138q0 28 44 28\"/>"
                                             "<rect x=\"60\" y=\"158\" width=\"22\" height=\"13\" rx=\"6\" fill=\"#000000\"/>"));
    // The shapes above are drawn in black and turned white here, so that the page can recolour
    // this picture like the others. fromSvg may have returned null, hence the check.
    if (picture != nullptr)
        picture->replaceColour (juce::Colours::black, juce::Colours::white);
    return picture;
}
} // namespace ChanConfigIcons
