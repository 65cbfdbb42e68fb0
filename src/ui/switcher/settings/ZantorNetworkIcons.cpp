/*
 * Keeps the network pages' icons as SVG text and turns them into drawables on request. svgText
 * maps an icon to its text and make parses that text anew on each call, so nothing is cached or
 * shared between callers. The four signal-strength pictures are put together from common pieces,
 * and barsIcon picks one of them from a number.
 */
#include "ui/switcher/settings/ZantorNetworkIcons.h"

namespace
{
// The signal arcs, shared by the rows' bars (one shape per bar count) and the page's fan.
#define BARS_DOT "<circle cx=\"33\" cy=\"43.5\" r=\"5.5\" fill=\"#ffffff\"/>"
// Each arc is a quarter ring around the dot's centre (33, 43.5), here with radii 18 and 12. Its
// corners lie at the centre plus or minus 0.7071 times the radius, as in 33 - 12.73 = 20.27, so a
// new radius means new corners too.
#define BARS_ARC1 "<path fill=\"#ffffff\" d=\"M20.27 30.77 A18 18 0 0 1 45.73 30.77 L41.49 35.01 A12 12 0 0 0 24.51 35.01Z\"/>"
#define BARS_ARC2 "<path fill=\"#ffffff\" d=\"M11.79 22.29 A30 30 0 0 1 54.21 22.29 L49.26 27.24 A23 23 0 0 0 16.74 27.24Z\"/>"
#define BARS_ARC3 "<path fill=\"#ffffff\" d=\"M3.3 13.8 A42 42 0 0 1 62.7 13.8 L57.75 18.75 A35 35 0 0 0 8.25 18.75Z\"/>"
// One view box for all four pictures keeps the dot and arcs in place when the number of bars
// changes.
#define BARS_OPEN "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 66 49\" width=\"66\" height=\"49\">"

const char* const padlockSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 13 17" width="13" height="17">
<path fill="#ffffff" d="M1.5 7H11.5A1.5 1.5 0 0 1 13 8.5V15.5A1.5 1.5 0 0 1 11.5 17H1.5A1.5 1.5 0 0 1 0 15.5V8.5A1.5 1.5 0 0 1 1.5 7ZM2 7V4.5A4.5 4.5 0 0 1 11 4.5V7H9V4.5A2.5 2.5 0 0 0 4 4.5V7Z"/>
</svg>)";

// The pieces are macros because the compiler joins only adjacent string literals, not const char*
// constants.
const char* const bars1Svg = BARS_OPEN BARS_DOT "</svg>";
const char* const bars2Svg = BARS_OPEN BARS_DOT BARS_ARC1 "</svg>";
const char* const bars3Svg = BARS_OPEN BARS_DOT BARS_ARC1 BARS_ARC2 "</svg>";
const char* const bars4Svg = BARS_OPEN BARS_DOT BARS_ARC1 BARS_ARC2 BARS_ARC3 "</svg>";

const char* const wifiFanSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 37 26" width="37" height="26">
<path fill="#000000" d="M18.5 20.5A2.75 2.75 0 1 1 18.5 26A2.75 2.75 0 1 1 18.5 20.5Z"/>
<path fill="#000000" d="M12.14 16.64A9 9 0 0 1 24.86 16.64L22.74 18.76A6 6 0 0 0 14.26 18.76Z"/>
<path fill="#000000" d="M8.25 12.75A14.5 14.5 0 0 1 28.75 12.75L26.63 14.87A11.5 11.5 0 0 0 10.37 14.87Z"/>
<path fill="#000000" d="M4 8.5A20.5 20.5 0 0 1 33 8.5L30.52 10.98A17 17 0 0 0 6.48 10.98Z"/>
</svg>)";

// The even-odd rule makes the inner outline a hole in the socket, whichever way round it is drawn.
const char* const ethernetSocketSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 33 28" width="33" height="28">
<path fill="#000000" fill-rule="evenodd" d="M3 0H30A3 3 0 0 1 33 3V25A3 3 0 0 1 30 28H3A3 3 0 0 1 0 25V3A3 3 0 0 1 3 0ZM6 7V20H10V24H23V20H27V7H24V11H22V7H20V11H18V7H15V11H13V7H11V11H9V7Z"/>
</svg>)";

const char* const cableSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 77 23" width="77" height="23">
<path fill="#000000" d="M0 9.5H38V4A2 2 0 0 1 40 2H60A2 2 0 0 1 62 4V6H75A2 2 0 0 1 77 8V15A2 2 0 0 1 75 17H62V19A2 2 0 0 1 60 21H40A2 2 0 0 1 38 19V13.5H0Z"/>
</svg>)";

const char* const redCrossSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 19 19" width="19" height="19">
<path fill="#D12A2A" d="M3.5 1.5L9.5 7.5L15.5 1.5L17.5 3.5L11.5 9.5L17.5 15.5L15.5 17.5L9.5 11.5L3.5 17.5L1.5 15.5L7.5 9.5L1.5 3.5Z"/>
</svg>)";

#undef BARS_DOT
#undef BARS_ARC1
#undef BARS_ARC2
#undef BARS_ARC3
#undef BARS_OPEN

const char* svgText (ZantorNetworkIcons::Icon icon)
{
    using Icon = ZantorNetworkIcons::Icon;
    // Without a default case, a compiler that warns about unhandled enumerators points out a new
    // icon that has no text here.
    switch (icon)
    {
    case Icon::padlock:
        return padlockSvg;
    case Icon::bars1:
        return bars1Svg;
    case Icon::bars2:
        return bars2Svg;
    case Icon::bars3:
        return bars3Svg;
    case Icon::bars4:
        return bars4Svg;
    case Icon::wifiFan:
        return wifiFanSvg;
    case Icon::ethernetSocket:
        return ethernetSocketSvg;
    case Icon::cable:
        return cableSvg;
    case Icon::redCross:
        return redCrossSvg;
    }
    return "";
}
} // namespace

namespace ZantorNetworkIcons
{
std::unique_ptr<juce::Drawable> make (Icon icon)
{
    // The caller owns the result and may recolour it without affecting other icons; the Ethernet
    // page does so at each update. If parsing fails, an empty drawable stands in.
    if (auto xml = juce::XmlDocument::parse (svgText (icon)))
        if (auto drawable = juce::Drawable::createFromSVG (*xml))
            return drawable;
    return std::make_unique<juce::DrawableComposite>();
}

Icon barsIcon (int bars)
{
    // Counts outside the range go to the nearest icon: 0 gives bars1 and 7 gives bars4. After the
    // limit, default stands for 4 alone.
    switch (juce::jlimit (1, 4, bars))
    {
    case 1:
        return Icon::bars1;
    case 2:
        return Icon::bars2;
    case 3:
        return Icon::bars3;
    default:
        return Icon::bars4;
    }
}
} // namespace ZantorNetworkIcons
