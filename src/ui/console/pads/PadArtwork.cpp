/*
 * Builds the pads editor's icons from SVG text compiled into the program. A switch maps an icon to
 * its size and shapes; `make` wraps these in an svg element and parses them into a new drawable,
 * and `makeRecoloured` swaps one colour in such a copy. Nothing is cached, so a caller owns what
 * it gets and may change it freely. The rest paints a shaded face or a centred icon and picks the
 * icon for a pad type number.
 */
#include "ui/console/pads/PadArtwork.h"

#include "ui/common/ColourShading.h"

namespace
{
// Passed around by value. `body` points at a string literal, which lives as long as the program,
// so a copy stays valid and nothing has to free it.
struct Art
{
    float w, h;
    const char* body;
};

// Bodies only: the view box and the outer svg element are added by `make`.
Art artFor (PadArtwork::Icon icon)
{
    using I = PadArtwork::Icon;
    // There is no default case, so a compiler that checks enum switches can report an icon missing
    // here. The raw strings need the `svg` delimiter: a plain one would end at the first closing
    // bracket followed by a quote, which occurs inside a body at `url(#h)`.
    switch (icon)
    {
    case I::soundType:
        return {49, 46, R"svg(<path fill="#000000" d="M2 15h10l14-13v42L12 31H2z"/><path fill="none" stroke="#000000" stroke-width="4" d="M32 14c4 5 4 13 0 18M38 8c8 9 8 21 0 30M44 3c11 12 11 28 0 40"/>)svg"};
    case I::effectType:
        return {83, 53, R"svg(<path fill="#000000" d="M4 47l34-34 6 6-34 34z"/><path fill="#000000" d="M52 2l3 9 9 3-9 3-3 9-3-9-9-3 9-3zM72 24l2 6 6 2-6 2-2 6-2-6-6-2 6-2zM60 38l2 4 4 2-4 2-2 4-2-4-4-2 4-2z"/>)svg"};
    // The knobs are centred on their tracks: the first track spans 12 to 18 and its knob 2 to 28,
    // both around 15. The other two pairs centre on 46 and 77.
    case I::mixerType:
        return {92, 100, R"svg(<rect fill="#000000" x="12" y="2" width="6" height="96"/><rect fill="#000000" x="43" y="2" width="6" height="96"/><rect fill="#000000" x="74" y="2" width="6" height="96"/><rect fill="#000000" x="2" y="60" width="26" height="14" rx="3"/><rect fill="#000000" x="33" y="20" width="26" height="14" rx="3"/><rect fill="#000000" x="64" y="44" width="26" height="14" rx="3"/>)svg"};
    case I::triggerType:
        return {139, 52, R"svg(<circle fill="none" stroke="#000000" stroke-width="5" cx="26" cy="26" r="22"/><circle fill="#000000" cx="14" cy="26" r="3"/><circle fill="#000000" cx="38" cy="26" r="3"/><circle fill="#000000" cx="26" cy="14" r="3"/><circle fill="#000000" cx="18" cy="17" r="3"/><circle fill="#000000" cx="34" cy="17" r="3"/><path fill="none" stroke="#000000" stroke-width="5" d="M48 26h30c12 0 12 20 24 20h35"/>)svg"};
    case I::emptyPad:
        return {43, 43, R"svg(<circle fill="none" stroke="#FFFFFF" stroke-width="3" cx="21.5" cy="21.5" r="19.5"/><path fill="#FFFFFF" d="M19.5 11h4v8.5H32v4h-8.5V32h-4v-8.5H11v-4h8.5z"/>)svg"};
    case I::startPresentation:
        return {107, 89, R"svg(<rect fill="none" stroke="#FFFFFF" stroke-width="5" x="3" y="3" width="101" height="66" rx="4"/><path fill="#FFFFFF" d="M44 20l24 16-24 16zM40 80h27v6H40z"/>)svg"};
    case I::whiteSlide:
        return {107, 89, R"svg(<rect fill="#FFFFFF" x="3" y="3" width="101" height="66" rx="4"/><path fill="#FFFFFF" d="M40 80h27v6H40z"/>)svg"};
    case I::closePresentation:
        return {134, 134, R"svg(<circle fill="none" stroke="#FFFFFF" stroke-width="8" cx="67" cy="67" r="62"/><path fill="none" stroke="#FFFFFF" stroke-width="10" d="M42 42l50 50M92 42l-50 50"/>)svg"};
    case I::blackSlide:
        return {107, 89, R"svg(<rect fill="#FFFFFF" x="3" y="3" width="101" height="66" rx="4"/><rect fill="#101010" x="9" y="9" width="89" height="54"/><path fill="#FFFFFF" d="M40 80h27v6H40z"/>)svg"};
    case I::clear:
        return {30, 27, R"svg(<path fill="#FFFFFF" d="M9 2h12v3h8v3H1V5h8zM4 10h22l-2 17H6z"/>)svg"};
    case I::pencil:
        return {20, 20, R"svg(<path fill="#000000" d="M14 1l5 5L7 18H2v-5zM2 19h17v1H2z"/>)svg"};
    case I::leftArrow:
        return {13, 21, R"svg(<path fill="#000000" d="M10 0l3 3-7.5 7.5L13 18l-3 3L0 10.5z"/>)svg"};
    case I::rightArrow:
        return {23, 22, R"svg(<path fill="#000000" d="M8 0l11 11L8 22l-3-3 8-8-8-8z"/>)svg"};
    case I::warning:
        return {69, 68, R"svg(<circle fill="#D12A2A" cx="34.5" cy="34" r="33"/><path fill="#FFFFFF" d="M31 14h7l-1 28h-5zM34.5 47a4 4 0 1 1 0 8a4 4 0 1 1 0-8z"/>)svg"};
    case I::transfer:
        return {47, 40, R"svg(<rect fill="none" stroke="#FFFFFF" stroke-width="3" x="2" y="2" width="18" height="14" rx="2"/><rect fill="none" stroke="#FFFFFF" stroke-width="3" x="27" y="24" width="18" height="14" rx="2"/><path fill="#FFFFFF" d="M24 6h10v-4l7 6-7 6v-4H24zM23 34H13v4l-7-6 7-6v4h10z"/>)svg"};
    // The tray part of the path is the same as in `exportTray`, in a box of equal size; change
    // both together to keep them matching.
    case I::dropTray:
        return {38, 31, R"svg(<path fill="#FFFFFF" d="M17 0h4v14h6l-8 9-8-9h6zM0 18h4v9h30v-9h4v13H0z"/>)svg"};
    case I::folder:
        return {37, 31, R"svg(<path fill="#FFFFFF" d="M0 3a3 3 0 0 1 3-3h10l4 4h17a3 3 0 0 1 3 3v21a3 3 0 0 1-3 3H3a3 3 0 0 1-3-3z"/>)svg"};
    case I::exportTray:
        return {38, 31, R"svg(<path fill="#FFFFFF" d="M19 0l8 9h-6v14h-4V9h-6zM0 18h4v9h30v-9h4v13H0z"/>)svg"};
    case I::toggleMode:
        return {62, 52, R"svg(<rect fill="none" stroke="#000000" stroke-width="5" x="3" y="12" width="56" height="28" rx="14"/><circle fill="#000000" cx="45" cy="26" r="10"/>)svg"};
    // A gradient is not a solid colour, so `makeRecoloured` does not change this icon or
    // `replayOn`. The id has to be unique only within its own body, as each icon is parsed as a
    // separate document.
    case I::holdMode:
        return {30, 25, R"svg(<defs><linearGradient id="h" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#BFBFBF"/></linearGradient></defs><path fill="url(#h)" d="M2 10h6V2h4v8h6V4h4v6h6v15H2z"/>)svg"};
    case I::oneShotMode:
        return {44, 47, R"svg(<circle fill="none" stroke="#000000" stroke-width="5" cx="22" cy="25" r="19"/><path fill="#000000" d="M17 16l12 9-12 9z"/>)svg"};
    case I::loopOn:
        return {31, 15, R"svg(<path fill="none" stroke="#FFFFFF" stroke-width="3" d="M8 2h15a5.5 5.5 0 0 1 0 11H8A5.5 5.5 0 0 1 8 2z"/><path fill="#FFFFFF" d="M14 0l5 2.5-5 2.5z"/>)svg"};
    case I::loopOff:
        return {59, 52, R"svg(<path fill="none" stroke="#000000" stroke-width="4" d="M15 14h29a12 12 0 0 1 0 24H15a12 12 0 0 1 0-24z"/><path fill="none" stroke="#000000" stroke-width="4" d="M6 48L53 4"/>)svg"};
    case I::replayOn:
        return {23, 18, R"svg(<defs><linearGradient id="r" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#BFBFBF"/></linearGradient></defs><path fill="url(#r)" d="M11 1a8 8 0 1 1-8 8h3a5 5 0 1 0 5-5v3L6 3l5-4z"/>)svg"};
    case I::replayOff:
        return {49, 33, R"svg(<path fill="#000000" d="M2 4h6v25H2zM14 4l20 12.5L14 29zM38 4h6v25h-6z"/>)svg"};
    case I::censorMode:
        return {60, 41, R"svg(<path fill="#FFFFFF" d="M6 0h48a6 6 0 0 1 6 6v20a6 6 0 0 1-6 6H22l-10 9v-9H6a6 6 0 0 1-6-6V6a6 6 0 0 1 6-6z"/><path fill="#000000" d="M12 13h6v6h-6zM22 13h6v6h-6zM32 13h6v6h-6zM42 13h6v6h-6z"/>)svg"};
    case I::banterguardMode:
        return {62, 38, R"svg(<path fill="#FFFFFF" d="M2 12h10l14-10v34L12 26H2z"/><path fill="none" stroke="#FFFFFF" stroke-width="4" d="M36 8l22 22M58 8L36 30"/>)svg"};
    case I::fadeMode:
        return {33, 33, R"svg(<path fill="none" stroke="#FFFFFF" stroke-width="4" d="M2 4l14 25L31 4"/>)svg"};
    case I::backChannelMode:
        return {36, 43, R"svg(<path fill="#FFFFFF" d="M4 0h20a4 4 0 0 1 4 4v12a4 4 0 0 1-4 4H12l-6 6v-6H4a4 4 0 0 1-4-4V4a4 4 0 0 1 4-4zM14 22h18a4 4 0 0 1 4 4v10a4 4 0 0 1-4 4h-2v3l-5-3H14a4 4 0 0 1-4-4V26a4 4 0 0 1 4-4z"/>)svg"};
    case I::duckingMode:
        return {38, 33, R"svg(<path fill="none" stroke="#FFFFFF" stroke-width="3" d="M1 8c6-8 12 8 18 0s12 8 18 0"/><path fill="#FFFFFF" d="M4 18h6v15H4zM16 24h6v9h-6zM28 18h6v15h-6z"/>)svg"};
    case I::microphone:
        return {19, 28, R"svg(<path fill="#000000" d="M5 0h9v16a4.5 4.5 0 0 1-9 0zM1 13h2v3a6.5 6.5 0 0 0 13 0v-3h2v3a8.5 8.5 0 0 1-7.5 8.4V26h4v2H4.5v-2h4v-1.6A8.5 8.5 0 0 1 1 16z"/>)svg"};
    // The fill opacity ends up in the colour's alpha, so opaque black as `from` does not match
    // these shapes; it would need the same alpha.
    case I::backChannel:
        return {44, 44, R"svg(<circle fill="#000000" fill-opacity="0.8" cx="11" cy="12" r="8"/><circle fill="#000000" fill-opacity="0.8" cx="33" cy="12" r="8"/><path fill="#000000" fill-opacity="0.8" d="M0 40a11 11 0 0 1 22 0zM22 40a11 11 0 0 1 22 0zM16 30h12v3H16z"/>)svg"};
    case I::usbChat:
        return {27, 58, R"svg(<path fill="#000000" d="M3 0h21a3 3 0 0 1 3 3v13a3 3 0 0 1-3 3h-7l-6 5v-5H3a3 3 0 0 1-3-3V3a3 3 0 0 1 3-3zM9 28h9v8h3v22H6V36h3z"/>)svg"};
    case I::usbMain:
        return {31, 48, R"svg(<path fill="#000000" d="M9 0h13v16h5v32H4V16h5zM12 4v6h3V4zM16 4v6h3V4z"/>)svg"};
    case I::bluetooth:
        return {27, 39, R"svg(<path fill="none" stroke="#000000" stroke-width="4" d="M3 10l19 18-9 9V2l9 9L3 29"/>)svg"};
    // The rects inherit the group's fill. Each bar ends at y 28, for example 5 + 23 and 20 + 8, so
    // they stand on one base line.
    case I::fadeOutBars:
        return {52, 28, R"svg(<g fill="#45CCEA"><rect x="0" y="0" width="8" height="28" rx="3"/><rect x="11" y="5" width="8" height="23" rx="3"/><rect x="22" y="10" width="8" height="18" rx="3"/><rect x="33" y="15" width="8" height="13" rx="3"/><rect x="44" y="20" width="8" height="8" rx="3"/></g>)svg"};
    // Mirrors `fadeOutBars`, except that the last bar starts at 45 instead of 44, which makes the
    // box 53 wide instead of 52.
    case I::fadeInBars:
        return {53, 28, R"svg(<g fill="#45CCEA"><rect x="0" y="20" width="8" height="8" rx="3"/><rect x="11" y="15" width="8" height="13" rx="3"/><rect x="22" y="10" width="8" height="18" rx="3"/><rect x="33" y="5" width="8" height="23" rx="3"/><rect x="45" y="0" width="8" height="28" rx="3"/></g>)svg"};
    case I::smallFolder:
        return {23, 20, R"svg(<path fill="#FFFFFF" d="M0 2a2 2 0 0 1 2-2h6l3 3h10a2 2 0 0 1 2 2v13a2 2 0 0 1-2 2H2a2 2 0 0 1-2-2z"/>)svg"};
    case I::playTriangle:
        return {21, 22, R"svg(<path fill="#000000" d="M1 0l20 11L1 22z"/>)svg"};
    case I::stopSquare:
        return {66, 67, R"svg(<rect fill="#FFFFFF" x="0" y="0" width="66" height="67" rx="8"/>)svg"};
    // The frame is inset by half its stroke width, so its outer edge meets the box: 1 + 25 + 1 =
    // 27 across and 1 + 18 + 1 = 20 down.
    case I::input1:
        return {27, 20, R"svg(<rect fill="none" stroke="#FFFFFF" stroke-width="2" x="1" y="1" width="25" height="18" rx="4"/><path fill="#FFFFFF" d="M12 5h3v10h-3zM10 5h2v2h-2z"/>)svg"};
    case I::input2:
        return {31, 21, R"svg(<rect fill="none" stroke="#FFFFFF" stroke-width="2" x="1" y="1" width="29" height="19" rx="4"/><path fill="none" stroke="#FFFFFF" stroke-width="2.5" d="M11 7a4 3 0 1 1 6 2l-6 6h9"/>)svg"};
    case I::input3:
        return {30, 21, R"svg(<rect fill="none" stroke="#FFFFFF" stroke-width="2" x="1" y="1" width="28" height="19" rx="4"/><path fill="none" stroke="#FFFFFF" stroke-width="2.5" d="M11 6h7l-4 4a3.5 3 0 1 1-3 5"/>)svg"};
    case I::input4:
        return {31, 20, R"svg(<rect fill="none" stroke="#FFFFFF" stroke-width="2" x="1" y="1" width="29" height="18" rx="4"/><path fill="none" stroke="#FFFFFF" stroke-width="2.5" d="M17 15V5l-7 7h10"/>)svg"};
    }
    // Reached only by a number cast to `Icon` that has no enumerator. The size is not zero, so a
    // caller can still divide by it.
    return {1, 1, ""};
}
} // namespace

namespace PadArtwork
{
// Parses the text anew on each call, so it belongs in construction rather than in painting. Two
// drawables of one icon are independent: dimming or recolouring one leaves the other as it was.
std::unique_ptr<juce::Drawable> make (Icon icon)
{
    const auto art = artFor (icon);
    // Width and height equal the view box, so one unit in a body is one pixel until the drawable
    // is scaled.
    const auto text = juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ") + juce::String (art.w) + " " + juce::String (art.h) + "\" width=\"" + juce::String (art.w) + "\" height=\"" + juce::String (art.h) + "\">" + art.body + "</svg>";
    // The parser gives null for text that is not well formed, such as a body with an unclosed
    // element; the caller then gets null too.
    if (auto xml = juce::parseXML (text))
        return juce::Drawable::createFromSVG (*xml);
    return {};
}

std::unique_ptr<juce::Drawable> makeRecoloured (Icon icon, juce::Colour from, juce::Colour to)
{
    auto drawable = make (icon);
    // Changes only solid fills and strokes that equal `from` exactly, alpha included. In a drawing
    // of two colours, such as `warning`, the other one stays.
    if (drawable != nullptr)
        drawable->replaceColour (from, to);
    return drawable;
}

juce::Rectangle<float> viewBox (Icon icon)
{
    const auto art = artFor (icon);
    return {0.0f, 0.0f, art.w, art.h};
}

void paintLightenedFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, float corner)
{
    const auto bottom = ColourShading::towardsWhite (top, ColourShading::pressed);
    // Both gradient points have x 0, so the colour varies only with y. They are taken from the
    // area itself, so the shading moves and stretches with the face.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, corner);
}

void drawCentred (juce::Graphics& g, const juce::Drawable* drawable, juce::Rectangle<int> area, float opacity)
{
    // Accepts the null that `make` may return and skips an area with no room. The placement also
    // enlarges: a drawing of 40 x 20 in an area of 100 x 100 becomes 100 x 50, with 25 left above
    // and below.
    if (drawable != nullptr && !area.isEmpty())
        drawable->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, opacity);
}

Icon forPadType (int type)
{
    switch (type)
    {
    case 1:
        return Icon::soundType;
    case 2:
        return Icon::effectType;
    case 3:
        return Icon::mixerType;
    case 4:
        return Icon::triggerType;
    // Takes 0, which PadBankPanel treats as a pad without a type, as well as negative numbers and
    // those above 4, so callers need no range check.
    default:
        return Icon::emptyPad;
    }
}
} // namespace PadArtwork
