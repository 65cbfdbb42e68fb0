/*
 * Holds the tile drawings as SVG texts and turns them into drawables on request. Each make
 * function picks one text and hands it to tileIconFromSvg, which parses it anew, so callers own
 * separate drawables and can recolour or resize one without touching another. Nothing is cached or
 * shared but the constant texts.
 */
#include "ui/shell/TileIcons.h"

#include <cstring>

namespace
{
// Every drawing starts with an invisible rectangle over its view box, so that a drawable's
// bounds are its whole box and centring it places it as drawn.

const char* const tileUsbStorageSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="38" viewBox="0 0 32 38">
<defs>
<linearGradient id="body" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d8dadd"/><stop offset="1" stop-color="#8d9196"/></linearGradient>
<linearGradient id="plug" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f2f2f2"/><stop offset="1" stop-color="#b9bcc0"/></linearGradient>
</defs>
<rect x="0" y="0" width="32" height="38" fill="#000000" fill-opacity="0"/>
<rect x="10" y="1" width="12" height="9" rx="1" fill="url(#plug)"/>
<rect x="12.5" y="3.5" width="2.5" height="2.5" fill="#5d6166"/>
<rect x="17" y="3.5" width="2.5" height="2.5" fill="#5d6166"/>
<rect x="5" y="9" width="22" height="28" rx="3" fill="url(#body)"/>
<circle cx="16" cy="31" r="1.6" fill="#58c070"/>
</svg>)svg";

// The contacts are 3 wide and 5 apart, from x = 15 to 38, and stay left of the cut corner, which
// starts at x = 40.
const char* const tileMicroSdSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="58" height="43" viewBox="0 0 58 43">
<rect x="0" y="0" width="58" height="43" fill="#000000" fill-opacity="0"/>
<path d="M12 2h28l6 6v4l-3 3v4l3 3v18a2 2 0 0 1-2 2H12a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2z" fill="#3c3f44" stroke="#bfc2c6" stroke-width="1.5"/>
<g fill="#e2b23c"><rect x="15" y="5" width="3" height="7"/><rect x="20" y="5" width="3" height="7"/><rect x="25" y="5" width="3" height="7"/><rect x="30" y="5" width="3" height="7"/><rect x="35" y="5" width="3" height="7"/></g>
<rect x="16" y="24" width="22" height="10" rx="1" fill="#5a5e64"/>
</svg>)svg";

// The even-odd rule makes the arrow a hole in the red tag whatever the direction of its outline,
// and the white rectangle shows through it. That rectangle spans x 8 to 31 and y 4 to 19, so it
// covers the arrow (13 to 26, 4 to 19) and stays hidden elsewhere. The red has to stay equal to
// `updateBadgeRed`, or replacing that colour finds nothing.
const char* const tileUpdateBadgeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="39" height="23" viewBox="0 0 39 23">
<rect x="0" y="0" width="39" height="23" fill="#000000" fill-opacity="0"/>
<rect x="8" y="4" width="23" height="15" fill="#ffffff"/>
<path fill="#ff0000" fill-rule="evenodd" d="M4 0h31a4 4 0 0 1 4 4v15a4 4 0 0 1-4 4H4a4 4 0 0 1-4-4V4a4 4 0 0 1 4-4zM19.5 4L13 11h4.5v8h4v-8H26z"/>
</svg>)svg";

// Each fader cap is 7 wide and starts 2 left of its 3 wide track, which centres it: 7 + 3.5 and 9
// + 1.5 both give 10.5. Move a cap and its track together; only the cap's y sets the fader
// position.
const char* const tileMixingConsoleSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="55" height="49" viewBox="0 0 55 49">
<rect x="0" y="0" width="55" height="49" fill="#000000" fill-opacity="0"/>
<path d="M4 10h47l3 36H1z" fill="#2f3237" stroke="#6b6f75" stroke-width="1"/>
<g fill="#9aa0a8"><rect x="9" y="16" width="3" height="22" rx="1.5"/><rect x="18" y="16" width="3" height="22" rx="1.5"/><rect x="27" y="16" width="3" height="22" rx="1.5"/><rect x="36" y="16" width="3" height="22" rx="1.5"/></g>
<g fill="#e6e8eb"><rect x="7" y="28" width="7" height="4" rx="1"/><rect x="16" y="22" width="7" height="4" rx="1"/><rect x="25" y="30" width="7" height="4" rx="1"/><rect x="34" y="20" width="7" height="4" rx="1"/></g>
<circle cx="46" cy="22" r="3" fill="#c94b4b"/><circle cx="46" cy="32" r="3" fill="#4b8ec9"/>
</svg>)svg";

// The body fills only y 14 to 52 of the square box. The empty bands above and below still count
// towards the bounds, so the picture needs a square space to show at full width.
const char* const tileStreamingConsoleSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<rect x="0" y="0" width="64" height="64" fill="#000000" fill-opacity="0"/>
<rect x="4" y="14" width="56" height="38" rx="6" fill="#2f3237" stroke="#6b6f75" stroke-width="1"/>
<circle cx="20" cy="33" r="9" fill="#1d1f23" stroke="#9aa0a8" stroke-width="2"/>
<circle cx="44" cy="33" r="9" fill="#1d1f23" stroke="#9aa0a8" stroke-width="2"/>
<rect x="28" y="20" width="8" height="4" rx="1" fill="#58c070"/>
</svg>)svg";

// The stroke of 1.4 reaches 0.7 beyond the outline, to x = 0.3 and 11.7, and so stays inside the
// box.
const char* const tileInternalVolumeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="17" viewBox="0 0 12 17">
<rect x="0" y="0" width="12" height="17" fill="#000000" fill-opacity="0"/>
<rect x="1" y="1" width="10" height="15" rx="1.5" fill="none" stroke="#a1a1a1" stroke-width="1.4"/>
<rect x="3.5" y="11" width="5" height="2" fill="#a1a1a1"/>
</svg>)svg";

// Shares the grey, the stroke width and the box width of the internal volume's icon, but is 2
// units lower, so the two differ in height when drawn unscaled.
const char* const tileCardVolumeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="15" viewBox="0 0 12 15">
<rect x="0" y="0" width="12" height="15" fill="#000000" fill-opacity="0"/>
<path d="M2 1h6l3 3v9.5a.5.5 0 0 1-.5.5h-8a.5.5 0 0 1-.5-.5V1.5A.5.5 0 0 1 2 1z" fill="none" stroke="#a1a1a1" stroke-width="1.4"/>
</svg>)svg";

// The second subpath is a circle of radius 2.7 around (8, 8.5), the middle of the box; the
// even-odd rule cuts it out, so the tile's background shows through the hub.
const char* const tileGearSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="17" viewBox="0 0 16 17">
<rect x="0" y="0" width="16" height="17" fill="#000000" fill-opacity="0"/>
<path fill="#ffffff" fill-rule="evenodd" d="M6.6 0.5h2.8l.4 2.1 1.4.6 1.8-1.2 2 2-1.2 1.8.6 1.4 2.1.4v2.8l-2.1.4-.6 1.4 1.2 1.8-2 2-1.8-1.2-1.4.6-.4 2.1H6.6l-.4-2.1-1.4-.6-1.8 1.2-2-2 1.2-1.8-.6-1.4L-.5 9.9V7.1l2.1-.4.6-1.4L1 3.5l2-2 1.8 1.2 1.4-.6zM8 5.8a2.7 2.7 0 1 0 0 5.4 2.7 2.7 0 1 0 0-5.4z"/>
</svg>)svg";

// Inside the stroke the shell leaves 19 by 11 units, from (1.5, 1.5) to (20.5, 12.5). The 18 by 10
// fill placed at (2, 2) therefore keeps a gap of half a unit all round.
const char* const tileBatteryOutlineSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="14" viewBox="0 0 24 14">
<rect x="0" y="0" width="24" height="14" fill="#000000" fill-opacity="0"/>
<rect x="0.75" y="0.75" width="20.5" height="12.5" rx="2" fill="none" stroke="#b4b4b4" stroke-width="1.5"/>
<rect x="22" y="4.5" width="2" height="5" rx="0.5" fill="#b4b4b4"/>
</svg>)svg";

// The bar covers its whole view box by itself, so its bounds are right without an invisible
// rectangle.
const char* const tileBatteryFillSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="18" height="10" viewBox="0 0 18 10">
<rect x="0" y="0" width="18" height="10" rx="1" fill="#65c979"/>
</svg>)svg";

// With round joins the 1.6 stroke adds 0.8 around the line, so the tip at x = 7 ends at 7.8, just
// inside the box.
const char* const tileChevronSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="14" viewBox="0 0 8 14">
<rect x="0" y="0" width="8" height="14" fill="#ffffff" fill-opacity="0"/>
<path d="M1 1l6 6-6 6" fill="none" stroke="#000000" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)svg";

// Parses the text into a new drawable; the length passed leaves out the terminating zero. The
// result is null if the text does not parse, so a slip in an SVG shows up only at run time, as a
// missing icon.
std::unique_ptr<juce::Drawable> tileIconFromSvg (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}
} // namespace

namespace TileIcons
{
std::unique_ptr<juce::Drawable> makeUsbStorage()
{
    // This text holds `url(#plug)` followed by a quote, which would end a raw string without the
    // svg delimiter.
    return tileIconFromSvg (tileUsbStorageSvg);
}
std::unique_ptr<juce::Drawable> makeMicroSd()
{
    return tileIconFromSvg (tileMicroSdSvg);
}
std::unique_ptr<juce::Drawable> makeUpdateBadge()
{
    return tileIconFromSvg (tileUpdateBadgeSvg);
}
std::unique_ptr<juce::Drawable> makeMixingConsolePicture()
{
    return tileIconFromSvg (tileMixingConsoleSvg);
}
std::unique_ptr<juce::Drawable> makeStreamingConsolePicture()
{
    return tileIconFromSvg (tileStreamingConsoleSvg);
}

// Any index but 0 gives the card, so 1, 2 and even -1 share one icon.
std::unique_ptr<juce::Drawable> makeVolumeIcon (int volumeIndex)
{
    return tileIconFromSvg (volumeIndex == 0 ? tileInternalVolumeSvg : tileCardVolumeSvg);
}

std::unique_ptr<juce::Drawable> makeGear()
{
    return tileIconFromSvg (tileGearSvg);
}
// Outline and fill are separate drawables, so a caller can size the fill without distorting the
// shell.
std::unique_ptr<juce::Drawable> makeBatteryOutline()
{
    return tileIconFromSvg (tileBatteryOutlineSvg);
}
std::unique_ptr<juce::Drawable> makeBatteryFill()
{
    return tileIconFromSvg (tileBatteryFillSvg);
}
std::unique_ptr<juce::Drawable> makeChevron()
{
    return tileIconFromSvg (tileChevronSvg);
}
} // namespace TileIcons
