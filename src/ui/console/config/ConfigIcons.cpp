/*
 * Turns an icon number into a ready-to-draw picture by picking a fixed SVG body, wrapping it in a
 * root element of its own size and parsing the text. The anonymous helpers yield plain text and
 * return an empty string for a number without a picture; the public makers turn that into null, so
 * a caller has to check the result before drawing. Nothing is cached: a call parses its text
 * afresh and hands the caller a drawable of its own, free to recolour or resize.
 */
#include "ui/console/config/ConfigIcons.h"

namespace
{
// Uses w and h for the natural size and the viewBox alike, so one unit in the body is one unit of
// the drawable: svgOf (14, 22, ...) gives width 14, height 22 and viewBox "0 0 14 22". The body is
// pasted in unescaped and must be well-formed XML by itself.
juce::String svgOf (int w, int h, const char* body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (w) + "\" height=\"" + juce::String (h) + "\" viewBox=\"0 0 " + juce::String (w) + " " + juce::String (h) + "\">" + body + "</svg>";
}

juce::String tabIconSvg (int tab)
{
    switch (tab)
    {
    case 0: // outputs: a headphone over a speaker cone
        return svgOf (38, 23, R"(<path d="M2 20 V12 A10 10 0 0 1 22 12 V20" fill="none" stroke="#FFFFFF" stroke-width="2.5"/><rect x="0" y="14" width="6" height="9" rx="2" fill="#FFFFFF"/><rect x="18" y="14" width="6" height="9" rx="2" fill="#FFFFFF"/><path d="M27 8 H31 L37 3 V20 L31 15 H27 Z" fill="#FFFFFF"/>)");
    case 1: // display: a screen on a foot
        return svgOf (36, 24, R"(<rect x="1" y="1" width="34" height="18" rx="2" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="14" y="20" width="8" height="4" fill="#FFFFFF"/>)");
    case 2: // system: a cog
        // The cog's teeth are the dashes of a thick circle: radius 9 gives a circumference of
        // about 56.5, and 4 on plus 3 off makes 7, so about eight teeth. Changing the radius or
        // the dashes changes the tooth count.
        return svgOf (29, 29, R"(<circle cx="14.5" cy="14.5" r="9" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-dasharray="4 3"/><circle cx="14.5" cy="14.5" r="4" fill="#FFFFFF"/>)");
    default:
        return {};
    }
}

// The numbers are the callers' entry numbers, so a case can't be renumbered by itself. Bodies
// carry their final colours: white, except the red dots of 3 and 11 and the green, yellow and red
// bars of 9.
juce::String entryIconSvg (int button)
{
    switch (button)
    {
    case 0:
        return svgOf (23, 22, R"(<path d="M2 18 V11 A9.5 9.5 0 0 1 21 11 V18" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="0" y="13" width="5" height="9" rx="2" fill="#FFFFFF"/><rect x="18" y="13" width="5" height="9" rx="2" fill="#FFFFFF"/>)");
    case 1:
        return svgOf (14, 22, R"(<rect x="1" y="1" width="12" height="20" rx="2" fill="none" stroke="#FFFFFF" stroke-width="2"/><circle cx="7" cy="14" r="4" fill="#FFFFFF"/><circle cx="7" cy="5" r="2" fill="#FFFFFF"/>)");
    case 2:
        return svgOf (25, 20, R"(<path d="M0 4 H8 L16 16 H25 M0 16 H8 L16 4 H25" fill="none" stroke="#FFFFFF" stroke-width="2"/>)");
    case 3:
        // Radius plus half the stroke width equals half the box, 9.5 + 1 = 10.5, so the ring
        // touches the edge without being cut off. The rings of 11, 14 and 15 are sized the same
        // way.
        return svgOf (21, 21, R"(<circle cx="10.5" cy="10.5" r="9.5" fill="none" stroke="#FFFFFF" stroke-width="2"/><circle cx="10.5" cy="10.5" r="5" fill="#FF0000"/>)");
    case 4:
        return svgOf (24, 24, R"(<path d="M3 14 A9 9 0 0 1 21 14" fill="none" stroke="#FFFFFF" stroke-width="2"/><path d="M0 14 H5 V24 H0 Z M19 14 H24 V24 H19 Z" fill="#FFFFFF"/>)");
    case 5:
        return svgOf (24, 25, R"(<rect x="1" y="2" width="4" height="21" fill="#FFFFFF"/><rect x="7" y="7" width="4" height="16" fill="#FFFFFF"/><rect x="13" y="0" width="4" height="23" fill="#FFFFFF"/><rect x="19" y="10" width="4" height="13" fill="#FFFFFF"/>)");
    case 6:
        return svgOf (24, 24, R"(<path d="M4 0 V24 M12 0 V24 M20 0 V24" stroke="#FFFFFF" stroke-width="2"/><rect x="1" y="14" width="6" height="4" fill="#FFFFFF"/><rect x="9" y="5" width="6" height="4" fill="#FFFFFF"/><rect x="17" y="11" width="6" height="4" fill="#FFFFFF"/>)");
    case 7:
        return svgOf (29, 29, R"(<circle cx="14.5" cy="14.5" r="6" fill="#FFFFFF"/><path d="M14.5 0 V5 M14.5 24 V29 M0 14.5 H5 M24 14.5 H29 M4 4 L7.5 7.5 M21.5 21.5 L25 25 M25 4 L21.5 7.5 M7.5 21.5 L4 25" stroke="#FFFFFF" stroke-width="2"/>)");
    case 9:
        return svgOf (24, 23, R"(<rect x="0" y="12" width="5" height="11" fill="#24FF00"/><rect x="6" y="8" width="5" height="15" fill="#24FF00"/><rect x="12" y="4" width="5" height="19" fill="#F4C10D"/><rect x="18" y="0" width="5" height="23" fill="#FF0000"/>)");
    case 10:
        return svgOf (26, 18, R"(<rect x="8" y="0" width="10" height="18" rx="2" fill="#FFFFFF"/><path d="M4 3 Q1 9 4 15 M22 3 Q25 9 22 15" fill="none" stroke="#FFFFFF" stroke-width="2"/>)");
    case 11:
        return svgOf (24, 24, R"(<circle cx="12" cy="12" r="11" fill="none" stroke="#FFFFFF" stroke-width="2"/><circle cx="12" cy="12" r="6" fill="#FF0000"/>)");
    case 12:
        return svgOf (24, 9, R"(<path d="M0 9 V0 H3 L6 5 L9 0 H12 V9 H10 V3 L6 9 L2 3 V9 Z M14 0 H16 V9 H14 Z M18 0 H24 V9 H18 Z" fill="#FFFFFF"/>)");
    case 13:
        return svgOf (21, 23, R"(<rect x="1" y="3" width="19" height="19" rx="2" fill="none" stroke="#FFFFFF" stroke-width="2"/><path d="M1 8 H20 M6 0 V5 M15 0 V5" stroke="#FFFFFF" stroke-width="2"/>)");
    case 14:
        return svgOf (21, 21, R"(<circle cx="10.5" cy="10.5" r="9.5" fill="none" stroke="#FFFFFF" stroke-width="2"/><path d="M1 10.5 H20 M10.5 1 Q4 10.5 10.5 20 Q17 10.5 10.5 1" fill="none" stroke="#FFFFFF" stroke-width="1.5"/>)");
    case 15:
        return svgOf (23, 23, R"(<circle cx="11.5" cy="11.5" r="10.5" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="10" y="9" width="3" height="9" fill="#FFFFFF"/><circle cx="11.5" cy="5.5" r="1.7" fill="#FFFFFF"/>)");
    case 16:
        return svgOf (23, 23, R"(<rect x="8" y="0" width="7" height="6" fill="#FFFFFF"/><rect x="0" y="17" width="7" height="6" fill="#FFFFFF"/><rect x="16" y="17" width="7" height="6" fill="#FFFFFF"/><path d="M11.5 6 V11.5 M3.5 17 V11.5 H19.5 V17" fill="none" stroke="#FFFFFF" stroke-width="2"/>)");
    // Also reached by 8, which has no case of its own.
    default:
        return {};
    }
}
} // namespace

// Null comes back both for text that is not XML and for XML whose root is not an svg element. The
// parsed XML is dropped on return; the drawable does not need it. The text is taken as plain
// ASCII, which the pictures here keep to.
std::unique_ptr<juce::Drawable> makeConfigDrawable (const char* svg)
{
    if (auto xml = juce::parseXML (juce::String (svg)))
        return juce::Drawable::createFromSVG (*xml);
    return {};
}

std::unique_ptr<juce::Drawable> makeConfigTabIcon (int tab)
{
    // The local string has to stay alive through the call below, because toRawUTF8 points into its
    // storage.
    const auto svg = tabIconSvg (tab);
    return svg.isEmpty() ? nullptr : makeConfigDrawable (svg.toRawUTF8());
}

std::unique_ptr<juce::Drawable> makeConfigEntryIcon (int button)
{
    const auto svg = entryIconSvg (button);
    return svg.isEmpty() ? nullptr : makeConfigDrawable (svg.toRawUTF8());
}

std::unique_ptr<juce::Drawable> makeConfigWarningIcon()
{
    // The three literals join into one text, with the root opened in the first and closed in the
    // last. The red occurs once, in the disc, so replacing that colour leaves the white mark
    // untouched.
    return makeConfigDrawable (R"(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="58" viewBox="0 0 58 58">)"
                               R"(<circle cx="29" cy="29" r="29" fill="#D12A2A"/><rect x="26" y="11" width="6" height="25" rx="3" fill="#FFFFFF"/>)"
                               R"(<circle cx="29" cy="45" r="3.5" fill="#FFFFFF"/></svg>)");
}
