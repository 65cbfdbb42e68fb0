/*
 * Builds each icon by parsing an SVG text into a drawable that the caller then owns. The fixed
 * icons use constant texts, while the signal and battery icons put theirs together from the level
 * first. A text that fails to parse gives null on every path, so callers have to check before
 * drawing.
 */
#include "ui/switcher/audio/ZantorAudioIcons.h"

std::unique_ptr<juce::Drawable> makeSvgDrawable (const char* svg)
{
    auto xml = juce::XmlDocument::parse (juce::String (svg));
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}

std::unique_ptr<juce::Drawable> makeRecolouredSvg (const char* svg, juce::Colour from, juce::Colour to)
{
    auto drawable = makeSvgDrawable (svg);
    // Only parts in the colour `from` change, so the SVG text has to use exactly that colour where
    // it is meant to be recoloured.
    if (drawable != nullptr)
        drawable->replaceColour (from, to);
    return drawable;
}

std::unique_ptr<juce::Drawable> makeStepIcon (bool plus)
{
    static constexpr const char* minusSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"3\" viewBox=\"0 0 10 3\">"
                                            "<rect x=\"0\" y=\"0\" width=\"10\" height=\"3\" rx=\"1\" fill=\"#000000\"/></svg>";
    static constexpr const char* plusSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"11\" viewBox=\"0 0 10 11\">"
                                           "<rect x=\"0\" y=\"4\" width=\"10\" height=\"3\" rx=\"1\" fill=\"#000000\"/>"
                                           "<rect x=\"3.5\" y=\"0\" width=\"3\" height=\"11\" rx=\"1\" fill=\"#000000\"/></svg>";
    return makeRecolouredSvg (plus ? plusSvg : minusSvg, juce::Colour (0xFF000000), juce::Colour (0xFFFFFFFF));
}

std::unique_ptr<juce::Drawable> makeSignalStrengthIcon (int level)
{
    juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"18\" height=\"14\" viewBox=\"0 0 18 14\">");
    // The text starts with the quote that closes the path's `d` attribute, so each arc below ends
    // its path data without one.
    const char* stroke = "\" stroke=\"#ffffff\" stroke-width=\"1.6\" stroke-linecap=\"round\" fill=\"none\"/>";
    // The tests are independent and the parts add up: level 24 gives the dot alone, 25 adds the
    // inner arc, 50 the middle one and 75 the outer one.
    if (level > 0)
        svg << "<circle cx=\"9\" cy=\"12.2\" r=\"1.5\" fill=\"#ffffff\"/>";
    if (level > 24)
        svg << "<path d=\"M6.2 9.3 A4 4 0 0 1 11.8 9.3" << stroke;
    if (level >= 50)
        svg << "<path d=\"M3.6 6.6 A7.6 7.6 0 0 1 14.4 6.6" << stroke;
    if (level > 74)
        svg << "<path d=\"M1 3.9 A11.4 11.4 0 0 1 17 3.9" << stroke;
    svg << "</svg>";
    return makeSvgDrawable (svg.toRawUTF8());
}

std::unique_ptr<juce::Drawable> makeBatteryIcon (int level)
{
    juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"14\" viewBox=\"0 0 22 14\">");
    // The full width is 15.25: level 50 gives 7.625, and level 100 ends at x = 17.5, as far from
    // the outline's inner edge as the fill's left end. Level 0 adds no rectangle at all.
    if (level > 0)
        svg << "<rect x=\"2.25\" y=\"3.25\" height=\"7.5\" width=\"" << juce::String ((float)level / 100.0f * 15.25f, 6) << "\" fill=\"#00f89a\"/>";
    svg << "<rect x=\"0.75\" y=\"1.75\" width=\"18.25\" height=\"10.5\" rx=\"2\" stroke=\"#d9d9d9\" stroke-width=\"1.5\" fill=\"none\"/>"
        << "<rect x=\"19.5\" y=\"5\" width=\"2.5\" height=\"4\" rx=\"1\" fill=\"#d9d9d9\"/></svg>";
    return makeSvgDrawable (svg.toRawUTF8());
}

std::unique_ptr<juce::Drawable> makeHfBoostIcon()
{
    return makeSvgDrawable ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
                            "<path d=\"M0 10 V7 H7 Q10 7 11 4 Q12 1 15 1 H20 V10 Z\" fill=\"#666666\"/></svg>");
}
