/*
 * Turns SVG text compiled into the program into drawables. Each maker parses its text anew and
 * hands the caller a drawable of its own, so nothing is cached or shared. Pictures drawn in black
 * get their final colour after parsing; the others carry it in their text. Text that can't be
 * parsed gives a null pointer, which passes through the recolouring unchanged.
 */
#include "ui/switcher/ZantorTitleBarIcons.h"

namespace
{
std::unique_ptr<juce::Drawable> titleBarIconFromSvg (const char* svg)
{
    const auto xml = juce::parseXML (juce::String::fromUTF8 (svg));
    jassert (xml != nullptr);
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}

// Takes the drawable over, changes it in place and hands it back. Only fills and strokes that
// equal `from` exactly, alpha included, are replaced.
std::unique_ptr<juce::Drawable> titleBarIconRecoloured (std::unique_ptr<juce::Drawable> drawable, juce::Colour from, juce::Colour to)
{
    if (drawable != nullptr)
        drawable->replaceColour (from, to);
    return drawable;
}

// A geometric wordmark: six letters of strokes, drawn for this program.
constexpr const char* logoSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="211" height="26" viewBox="0 0 211 26">
<g fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="miter">
<path d="M2 3H28L3 23H29"/>
<path d="M38 24L51 2L64 24M43 16H59"/>
<path d="M75 24V3L98 23V2"/>
<path d="M108 3H136M122 3V24"/>
<rect x="147" y="3" width="26" height="20" rx="9"/>
<path d="M184 24V3H200Q208 3 208 9Q208 15 200 15H186M198 15L208 24"/>
</g></svg>)";

constexpr const char* closeSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<circle cx="8" cy="8" r="8" fill="#EB6A5E"/>
<path d="M5.2 4.1L8 6.9L10.8 4.1L11.9 5.2L9.1 8L11.9 10.8L10.8 11.9L8 9.1L5.2 11.9L4.1 10.8L6.9 8L4.1 5.2Z" fill="#8A1A10"/>
</svg>)";

constexpr const char* minimiseSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<circle cx="8" cy="8" r="8" fill="#F3BD4F"/>
<rect x="3" y="7" width="10" height="2" fill="#8D581C"/>
</svg>)";

// The black is swapped for white in `makeEmblem`, so both strokes must stay #000000. Radius 92
// plus half the 16 wide stroke reaches 100, which just fits the 202 x 201 box.
constexpr const char* emblemSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="202" height="201" viewBox="0 0 202 201">
<circle cx="101" cy="100.5" r="92" fill="none" stroke="#000000" stroke-width="16"/>
<path d="M58 62H144L62 140H146" fill="none" stroke="#000000" stroke-width="18"/>
</svg>)";

constexpr const char* chevronSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="8" viewBox="0 0 14 8">
<path d="M0 1.4L1.4 0L7 5.2L12.6 0L14 1.4L7 8Z" fill="#000000"/>
</svg>)";

// The ring is one path of two circles, radius 12 and 10, wound in opposite directions so that the
// inner one cuts a hole; with equal winding it would fill to a solid disc.
constexpr const char* infoSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">
<path d="M12 0A12 12 0 1 0 12 24A12 12 0 1 0 12 0ZM12 2A10 10 0 1 1 12 22A10 10 0 1 1 12 2Z" fill="#1FD6EF"/>
<circle cx="12" cy="7" r="1.6" fill="#1FD6EF"/>
<rect x="10.6" y="10" width="2.8" height="8.5" fill="#1FD6EF"/>
</svg>)";

constexpr const char* logsSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<path d="M1 2H15V12H1ZM2.2 3.2V10.8H13.8V3.2Z" fill="#000000"/>
<rect x="5" y="13" width="6" height="1.4" fill="#000000"/>
<circle cx="5.8" cy="5.8" r="0.9" fill="#000000"/>
<circle cx="10.2" cy="5.8" r="0.9" fill="#000000"/>
<path d="M5 9.6Q8 6.8 11 9.6L10.3 10.2Q8 8.3 5.7 10.2Z" fill="#000000"/>
</svg>)";
} // namespace

namespace ZantorTitleBarIcons
{
std::unique_ptr<juce::Drawable> makeLogo()
{
    return titleBarIconFromSvg (logoSvg);
}

std::unique_ptr<juce::Drawable> makeCloseIcon()
{
    return titleBarIconFromSvg (closeSvg);
}

std::unique_ptr<juce::Drawable> makeMinimiseIcon()
{
    return titleBarIconFromSvg (minimiseSvg);
}

std::unique_ptr<juce::Drawable> makeEmblem()
{
    return titleBarIconRecoloured (titleBarIconFromSvg (emblemSvg), juce::Colour (0xFF000000), juce::Colour (0xFFFFFFFF));
}

std::unique_ptr<juce::Drawable> makeChevron()
{
    return titleBarIconRecoloured (titleBarIconFromSvg (chevronSvg), juce::Colour (0xFF000000), juce::Colour (0xFFFFFFFF));
}

std::unique_ptr<juce::Drawable> makeInfoIcon()
{
    return titleBarIconFromSvg (infoSvg);
}

std::unique_ptr<juce::Drawable> makeLogsIcon()
{
    // Every shape in this picture is black, so the one replacement colours it whole.
    return titleBarIconRecoloured (titleBarIconFromSvg (logsSvg), juce::Colour (0xFF000000), juce::Colour (0xFFFF0055));
}
} // namespace ZantorTitleBarIcons
