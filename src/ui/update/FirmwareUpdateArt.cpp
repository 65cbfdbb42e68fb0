/*
 * Turns SVG texts compiled into the program into juce::Drawable objects. Each public function
 * hands one fixed text to fromSvg, which parses it anew on every call, so two callers get separate
 * drawables that they own, and nothing is cached. A text that cannot be turned into a drawing
 * gives a null pointer and no error, so whoever draws the result has to test it first.
 */
#include "ui/update/FirmwareUpdateArt.h"

namespace
{
std::unique_ptr<juce::Drawable> fromSvg (const char* text)
{
    // Two steps can give null: parseXML for text that is not well-formed XML, and createFromSVG
    // for XML whose root is not an svg element.
    if (auto xml = juce::parseXML (juce::String (text)))
        return juce::Drawable::createFromSVG (*xml);
    return nullptr;
}

// All drawn for this program: plain shapes, no outside artwork.
const char* const usbIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="11" height="35" viewBox="0 0 11 35">
<path d="M5.5 0 L10.5 6 L7 6 L7 12 L4 12 L4 6 L0.5 6 Z" fill="#6DCC4C"/>
<rect x="1" y="15" width="9" height="12" rx="1.5" fill="#000000"/>
<rect x="3" y="27" width="5" height="8" fill="#000000"/>
<rect x="2.5" y="17" width="2" height="3" fill="#FFFFFF"/>
<rect x="6.5" y="17" width="2" height="3" fill="#FFFFFF"/>
</svg>)";

const char* const wirelessIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="66" height="49" viewBox="0 0 66 49">
<circle cx="33" cy="42" r="6" fill="#000000"/>
<path d="M19 30 A20 20 0 0 1 47 30" fill="none" stroke="#000000" stroke-width="6" stroke-linecap="round"/>
<path d="M9 19 A34 34 0 0 1 57 19" fill="none" stroke="#000000" stroke-width="6" stroke-linecap="round"/>
<path d="M3 8 A46 46 0 0 1 63 8" fill="none" stroke="#000000" stroke-width="5" stroke-linecap="round"/>
</svg>)";

const char* const warningIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="59" height="52" viewBox="0 0 59 52">
<path d="M25 4 Q29.5 -2 34 4 L57 44 Q59.5 51 52 51 L7 51 Q-0.5 51 2 44 Z" fill="#FFB800"/>
<rect x="26.5" y="15" width="6" height="21" rx="3" fill="#000000"/>
<circle cx="29.5" cy="43" r="3.5" fill="#000000"/>
</svg>)";

// The picture is mirrored about x = 223, the middle of the 446 width: the left body starts at 60
// and the right one ends at 386, which is 446 - 60. The waves pair up the same way (112 with 334,
// 126 with 320), and their sweep flag changes from 1 to 0 so that both sides bulge toward the
// middle. Moving one side means moving the other.
const char* const warningPictureSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="446" height="129" viewBox="0 0 446 129">
<rect x="0" y="0" width="446" height="129" fill="#B5B5B5"/>
<rect x="178" y="48" width="90" height="56" rx="8" fill="#2E2F33"/>
<rect x="190" y="60" width="40" height="10" rx="3" fill="#5394F6"/>
<circle cx="250" cy="88" r="7" fill="#10C200"/>
<rect x="60" y="30" width="34" height="80" rx="10" fill="#2E2F33"/>
<circle cx="77" cy="48" r="6" fill="#7A7A7A"/>
<rect x="352" y="30" width="34" height="80" rx="10" fill="#2E2F33"/>
<circle cx="369" cy="48" r="6" fill="#7A7A7A"/>
<path d="M112 62 A24 24 0 0 1 112 92" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>
<path d="M126 52 A40 40 0 0 1 126 102" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>
<path d="M334 62 A24 24 0 0 0 334 92" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>
<path d="M320 52 A40 40 0 0 0 320 102" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>
</svg>)";

// The fills #5394F6 and #C20000 equal blue and darkRed in the page's palette but are written out
// here, so a change of the palette does not reach this text.
const char* const switcherPictureSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40" viewBox="0 0 60 40">
<rect x="1" y="6" width="58" height="28" rx="4" fill="#2E2F33"/>
<rect x="6" y="12" width="20" height="12" rx="2" fill="#5394F6"/>
<circle cx="34" cy="18" r="3" fill="#D9D9D9"/>
<circle cx="43" cy="18" r="3" fill="#D9D9D9"/>
<circle cx="52" cy="18" r="3" fill="#C20000"/>
<rect x="30" y="26" width="25" height="3" rx="1.5" fill="#7A7A7A"/>
</svg>)";
} // namespace

namespace FirmwareUpdateArt
{
std::unique_ptr<juce::Drawable> makeUsbIcon() { return fromSvg (usbIconSvg); }
std::unique_ptr<juce::Drawable> makeWirelessIcon() { return fromSvg (wirelessIconSvg); }
std::unique_ptr<juce::Drawable> makeWarningIcon() { return fromSvg (warningIconSvg); }
std::unique_ptr<juce::Drawable> makeWirelessWarningPicture() { return fromSvg (warningPictureSvg); }
std::unique_ptr<juce::Drawable> makeSwitcherPicture() { return fromSvg (switcherPictureSvg); }
} // namespace FirmwareUpdateArt
