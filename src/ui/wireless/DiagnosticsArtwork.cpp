/*
 * Turns SVG texts compiled into the program into drawables, one parse per call, so no drawable is
 * shared between callers. The create functions pass their text through one parser and return null
 * if it yields nothing. The left arrow is the exception in having no text of its own: it is made
 * by turning the down arrow, and so depends on that arrow's size.
 */
#include "ui/wireless/DiagnosticsArtwork.h"

namespace
{
std::unique_ptr<juce::Drawable> parseSvg (const char* svg)
{
    // parseXML gives null for text that is not well formed, and the function then returns null
    // instead of failing. Callers have to check the result before using it.
    if (auto xml = juce::parseXML (juce::String (svg)))
        return juce::Drawable::createFromSVG (*xml);
    return nullptr;
}

// A desk line, an open laptop in the middle and three units around it: a receiver with
// its display on the left, a clip-on transmitter and a handheld microphone on the right.
const char* bannerSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="446" height="129" viewBox="0 0 446 129">
<rect x="0" y="0" width="446" height="129" fill="#222222"/>
<rect x="40" y="112" width="366" height="2" rx="1" fill="#3a3a3a"/>
<rect x="163" y="28" width="120" height="76" rx="5" fill="#3c3c3c"/>
<rect x="170" y="35" width="106" height="62" rx="2" fill="#5394f6"/>
<path d="M178 84 L196 66 L210 78 L226 58 L268 90 Z" fill="#7fb0fa"/>
<path d="M150 104 L296 104 L306 112 L140 112 Z" fill="#505050"/>
<rect x="208" y="106" width="30" height="3" rx="1.5" fill="#3c3c3c"/>
<rect x="56" y="62" width="58" height="50" rx="6" fill="#505050"/>
<rect x="63" y="70" width="30" height="16" rx="2" fill="#10cc00"/>
<circle cx="103" cy="78" r="5" fill="#8d8d8d"/>
<rect x="64" y="94" width="12" height="6" rx="2" fill="#8d8d8d"/>
<rect x="80" y="94" width="12" height="6" rx="2" fill="#8d8d8d"/>
<rect x="66" y="40" width="3" height="22" rx="1.5" fill="#8d8d8d"/>
<rect x="332" y="70" width="34" height="42" rx="8" fill="#505050"/>
<circle cx="349" cy="86" r="8" fill="#3c3c3c"/>
<rect x="343" y="100" width="12" height="4" rx="2" fill="#ff9900"/>
<rect x="381" y="52" width="16" height="60" rx="6" fill="#505050"/>
<circle cx="389" cy="46" r="11" fill="#8d8d8d"/>
<rect x="386" y="74" width="6" height="6" rx="3" fill="#5394f6"/>
</svg>)svg";

// Shapes are painted in the order written, so the triangle must come before the bar and the dot or
// it would cover them.
const char* warningSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="59" height="52" viewBox="0 0 59 52">
<path d="M29.5 1 C31 1 32.2 1.8 33 3.2 L57.6 45.8 C59.2 48.6 57.2 52 54 52 L5 52 C1.8 52 -0.2 48.6 1.4 45.8 L26 3.2 C26.8 1.8 28 1 29.5 1 Z" fill="#FFB800"/>
<rect x="26.5" y="15" width="6" height="22" rx="3" fill="#000000"/>
<circle cx="29.5" cy="43.5" r="3.5" fill="#000000"/>
</svg>)svg";

// A chip with four pins on each long side and a notch: the firmware.
const char* chipSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="34" height="40" viewBox="0 0 34 40">
<path fill="#505050" fill-rule="evenodd" d="M8 2 L26 2 C27.7 2 29 3.3 29 5 L29 35 C29 36.7 27.7 38 26 38 L8 38 C6.3 38 5 36.7 5 35 L5 5 C5 3.3 6.3 2 8 2 Z M17 6 A3 3 0 1 0 17 12 A3 3 0 1 0 17 6 Z"/>
<rect x="0" y="8" width="4" height="3" fill="#505050"/>
<rect x="0" y="15" width="4" height="3" fill="#505050"/>
<rect x="0" y="22" width="4" height="3" fill="#505050"/>
<rect x="0" y="29" width="4" height="3" fill="#505050"/>
<rect x="30" y="8" width="4" height="3" fill="#505050"/>
<rect x="30" y="15" width="4" height="3" fill="#505050"/>
<rect x="30" y="22" width="4" height="3" fill="#505050"/>
<rect x="30" y="29" width="4" height="3" fill="#505050"/>
</svg>)svg";

// A gear with eight teeth and a hole: the memory and settings.
const char* gearSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="41" height="41" viewBox="0 0 41 41">
<g fill="#505050">
<rect x="17" y="0" width="7" height="9" rx="1.5"/>
<rect x="17" y="32" width="7" height="9" rx="1.5"/>
<rect x="0" y="17" width="9" height="7" rx="1.5"/>
<rect x="32" y="17" width="9" height="7" rx="1.5"/>
<rect x="17" y="0" width="7" height="9" rx="1.5" transform="rotate(45 20.5 20.5)"/>
<rect x="17" y="32" width="7" height="9" rx="1.5" transform="rotate(45 20.5 20.5)"/>
<rect x="0" y="17" width="9" height="7" rx="1.5" transform="rotate(45 20.5 20.5)"/>
<rect x="32" y="17" width="9" height="7" rx="1.5" transform="rotate(45 20.5 20.5)"/>
<path fill-rule="evenodd" d="M20.5 6 A14.5 14.5 0 1 0 20.5 35 A14.5 14.5 0 1 0 20.5 6 Z M20.5 14 A6.5 6.5 0 1 1 20.5 27 A6.5 6.5 0 1 1 20.5 14 Z"/>
</g>
</svg>)svg";

// A hand with the forefinger pressing down on a bar: the buttons.
const char* handSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="22" viewBox="0 0 19 22">
<g fill="#8d8d8d">
<rect x="0" y="0" width="19" height="2.5" rx="1.2"/>
<path d="M6 4 C6 3 7.6 3 7.6 4 L7.6 11 L9 11 L9 9.5 C9 8.6 10.6 8.6 10.6 9.5 L10.6 11 L12 11 L12 10 C12 9.1 13.6 9.1 13.6 10 L13.6 11.5 L15 11.5 C15 10.7 16.6 10.7 16.6 11.6 L16.6 16 C16.6 19.5 14.5 22 11.5 22 L9.5 22 C7.2 22 6 20.6 4.8 19 L2.4 15.6 C1.8 14.8 2.9 13.8 3.7 14.4 L6 16.2 Z"/>
</g>
</svg>)svg";

// createArrowLeft reuses this shape and relies on its 24 x 16 size; a new height needs a new shift
// there.
const char* arrowDownSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16" viewBox="0 0 24 16">
<path d="M12 16 L0 3 L0 0 L7 0 L7 0 L12 6 L17 0 L24 0 L24 3 Z" fill="#FF0000"/>
</svg>)svg";

// This is a separate shape and not the down arrow mirrored, so a change to one does not reach the
// other.
const char* arrowUpSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="17" viewBox="0 0 24 17">
<path d="M12 0 L24 13 L24 17 L17 17 L12 11 L7 17 L0 17 L0 13 Z" fill="#FF0000"/>
</svg>)svg";
} // namespace

namespace DiagnosticsArtwork
{
// The first rectangle fills the whole 446 x 129 area with opaque dark grey, so nothing behind the
// banner shows through.
std::unique_ptr<juce::Drawable> createBanner()
{
    return parseSvg (bannerSvg);
}

std::unique_ptr<juce::Drawable> createWarningIcon()
{
    return parseSvg (warningSvg);
}

// The circle near the top is a second outline in the body's path; the even-odd rule leaves it
// unpainted, so the background shows there. All parts share one grey, which lets a single colour
// replacement tint the whole chip.
std::unique_ptr<juce::Drawable> createChipIcon()
{
    return parseSvg (chipSvg);
}

// Four teeth are drawn upright and the same four again, turned by 45 degrees about (20.5, 20.5),
// the middle of the 41 x 41 box. The hole is left open by the even-odd rule.
std::unique_ptr<juce::Drawable> createGearIcon()
{
    return parseSvg (gearSvg);
}

// The fill is set once on the group and inherited by the bar and the hand, so both change together
// when the grey is replaced.
std::unique_ptr<juce::Drawable> createHandIcon()
{
    return parseSvg (handSvg);
}

std::unique_ptr<juce::Drawable> createArrowDown()
{
    return parseSvg (arrowDownSvg);
}

std::unique_ptr<juce::Drawable> createArrowLeft()
{
    // The down arrow turned a quarter clockwise points left.
    auto arrow = parseSvg (arrowDownSvg);
    // The next steps use the arrow directly, so a failed parse has to end here.
    if (arrow == nullptr)
        return nullptr;
    auto holder = std::make_unique<juce::DrawableComposite>();
    // The turn maps (x, y) to (-y, x), which puts the arrow left of the origin; adding 16, its old
    // height, brings it back. The tip at (12, 16) goes to (-16, 12) and then to (0, 12), the
    // middle of the left edge.
    arrow->setTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi).translated (16.0f, 0.0f));
    // The composite deletes its children, so release hands the arrow over to it.
    holder->addAndMakeVisible (arrow.release());
    holder->setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, 16.0f, 24.0f));
    return holder;
}

std::unique_ptr<juce::Drawable> createArrowUp()
{
    return parseSvg (arrowUpSvg);
}
} // namespace DiagnosticsArtwork
