/*
 * Builds pictures as JUCE drawables in two ways. Glyphs start as SVG text that the lookup returns
 * and make() parses, while the larger pictures are painted with Graphics calls into a bitmap.
 * makeRecoloured() goes through make() and then swaps one colour in the result. Nothing is cached
 * or shared: a call builds a new drawable that the caller owns, so changing one leaves the others
 * as they were.
 */
#include "ui/common/SettingsGlyphs.h"

#include <cstring>

namespace
{
// The pointer refers to a string literal, so it stays valid for the whole run and is
// zero-terminated, which make() relies on to measure it. The literals are raw because the markup
// is full of double quotes; the artwork must therefore not contain a closing bracket followed
// directly by a double quote, which would end the literal early.
const char* settingsGlyphSvg (SettingsGlyphs::Glyph glyph)
{
    using G = SettingsGlyphs::Glyph;
    // There is no default label, so a compiler that checks enum switches can report a glyph added
    // to the enum without artwork here.
    switch (glyph)
    {
    case G::microphone:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="28" viewBox="0 0 19 28"><rect x="5" y="0" width="9" height="17" rx="4.5" fill="#000000"/><path d="M1.5 12A8 8 0 0 0 17.5 12M9.5 20V27M5 27H14" fill="none" stroke="#000000" stroke-width="2"/></svg>)";
    // The digit is drawn as strokes rather than as SVG text, so it needs no font and takes part in
    // recolouring like the rest of the picture.
    case G::microphone1:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="27" height="23" viewBox="0 0 27 23"><rect x="4" y="0" width="8" height="14" rx="4" fill="#000000"/><path d="M1 10A7 7 0 0 0 15 10M8 17V22M4 22H12" fill="none" stroke="#000000" stroke-width="1.8"/><path d="M20 6L23 3V20M20 20H26" fill="none" stroke="#000000" stroke-width="2"/></svg>)";
    case G::microphone2:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="23" viewBox="0 0 32 23"><rect x="4" y="0" width="8" height="14" rx="4" fill="#000000"/><path d="M1 10A7 7 0 0 0 15 10M8 17V22M4 22H12" fill="none" stroke="#000000" stroke-width="1.8"/><path d="M20 7A4.5 4.5 0 1 1 28 10L20 20H30" fill="none" stroke="#000000" stroke-width="2"/></svg>)";
    case G::directMonitor:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="31" height="28" viewBox="0 0 31 28"><path d="M2 17V11A9 9 0 0 1 20 11V17" fill="none" stroke="#000000" stroke-width="2.5"/><rect x="0" y="15" width="6" height="9" rx="2" fill="#000000"/><rect x="16" y="15" width="6" height="9" rx="2" fill="#000000"/><rect x="25" y="12" width="5" height="10" rx="2.5" fill="#000000"/><path d="M27.5 22V28" stroke="#000000" stroke-width="1.5"/></svg>)";
    case G::headphones:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="18" viewBox="0 0 19 18"><path d="M2 12V9A7.5 7.5 0 0 1 17 9V12" fill="none" stroke="#000000" stroke-width="2.2"/><rect x="0" y="10" width="5" height="8" rx="2" fill="#000000"/><rect x="14" y="10" width="5" height="8" rx="2" fill="#000000"/></svg>)";
    case G::hpfSlope:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="8" viewBox="0 0 19 8"><path d="M0.5 7.5L6 1H19" fill="none" stroke="#666666" stroke-width="1.5"/></svg>)";
    // The flat part of the slope runs at y 1 and the digits fill y 5 to 12 below it, which is why
    // the picture is 13 high where the plain slope is 8.
    case G::hpfSlope75:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="13" viewBox="0 0 20 13"><path d="M0.5 7.5L6 1H20" fill="none" stroke="#666666" stroke-width="1.5"/><path d="M8 5H12L9.5 12M14 5H18M14 5V8H16.5A2 2 0 1 1 14 11.5" fill="none" stroke="#666666" stroke-width="1.2"/></svg>)";
    // The last digit is an outlined rectangle 4 wide with corner radius 2, so its ends are fully
    // round. The line runs on to x 24 to span all three digits.
    case G::hpfSlope150:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="13" viewBox="0 0 24 13"><path d="M0.5 7.5L6 1H24" fill="none" stroke="#666666" stroke-width="1.5"/><path d="M8 6L9.5 5V12M12 5H16M12 5V8H14.5A2 2 0 1 1 12 11.5" fill="none" stroke="#666666" stroke-width="1.2"/><rect x="18" y="5" width="4" height="7" rx="2" fill="none" stroke="#666666" stroke-width="1.2"/></svg>)";
    case G::noiseGate:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="21" viewBox="0 0 28 21"><path d="M0 20H8V2H20V20H28" fill="none" stroke="#ffffff" stroke-width="2"/></svg>)";
    // The line climbs 30 over 30 units up to (32, 24), then only 10 over 28, which gives the
    // visible bend.
    case G::compressor:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="62" height="56" viewBox="0 0 62 56"><path d="M2 54L32 24L60 14" fill="none" stroke="#ffffff" stroke-width="4"/><path d="M2 2V54H60" fill="none" stroke="#ffffff" stroke-width="3"/></svg>)";
    case G::exciter:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="27" height="13" viewBox="0 0 27 13"><path d="M0 12L4 4L8 12L12 2L16 12L20 0L24 12H27" fill="none" stroke="#ffffff" stroke-width="1.5"/></svg>)";
    // The control points at y -3 lie outside the view box, but the curve itself peaks just below y
    // 0. The S command mirrors the previous control point, so the two halves join smoothly at (15,
    // 7).
    case G::bassEnhancer:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="31" height="14" viewBox="0 0 31 14"><path d="M0 13C6 -3 10 -3 15 7S25 13 31 13" fill="none" stroke="#ffffff" stroke-width="1.8"/></svg>)";
    case G::hfBoost:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10"><path d="M0 9H9L14 1H20" fill="none" stroke="#666666" stroke-width="1.6"/></svg>)";
    // The frame starts at 0.5 and is 19 wide, so its one-unit stroke covers exactly 0 to 20 and is
    // not cut off at the edge.
    case G::receiverBadge:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12" viewBox="0 0 20 12"><rect x="0.5" y="0.5" width="19" height="11" rx="2" fill="none" stroke="#000000"/><path d="M4 9V3H6.5A1.5 1.5 0 0 1 6.5 6H4M6 6L8 9M11 3L15 9M15 3L11 9" fill="none" stroke="#000000" stroke-width="1.1"/></svg>)";
    case G::transmitterBadge:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12" viewBox="0 0 20 12"><rect x="0.5" y="0.5" width="19" height="11" rx="2" fill="none" stroke="#000000"/><path d="M3.5 3H8.5M6 3V9M11 3L15 9M15 3L11 9" fill="none" stroke="#000000" stroke-width="1.1"/></svg>)";
    }
    // Reached only by a number cast to Glyph that matches no enumerator.
    return nullptr;
}

/** Returns an image drawable of `size` painted by `draw`. */
template <typename Draw>
std::unique_ptr<juce::Drawable> settingsGlyphPainted (int width, int height, Draw&& draw)
{
    // The last argument clears the pixels to transparent; whatever the painter leaves untouched
    // must not show leftover memory.
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        // The inner scope ends the graphics context before the image is handed on, so that drawing
        // still pending in it is finished.
        juce::Graphics g (image);
        draw (g);
    }
    auto drawable = std::make_unique<juce::DrawableImage>();
    // The drawable holds pixels, not shapes: enlarging it scales the bitmap, and replaceColour()
    // has no fills to change in it.
    drawable->setImage (image);
    return drawable;
}
} // namespace

namespace SettingsGlyphs
{
std::unique_ptr<juce::Drawable> make (Glyph glyph)
{
    const char* svg = settingsGlyphSvg (glyph);
    // strlen() must not be given a null pointer, so an unknown glyph ends here and callers get
    // null.
    if (svg == nullptr)
        return nullptr;
    // The length leaves out the terminating zero. JUCE tries its bitmap formats first and then
    // parses the text as SVG; the result is null if neither works.
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

std::unique_ptr<juce::Drawable> makeRecoloured (Glyph glyph, juce::Colour from, juce::Colour to)
{
    auto drawable = make (glyph);
    // Only fills and strokes equal to `from`, alpha included, are changed. For the grey glyphs
    // `from` has to be 0xff666666; passing black would leave them grey without any error.
    if (drawable != nullptr)
        drawable->replaceColour (from, to);
    return drawable;
}

std::unique_ptr<juce::Drawable> makeMicrophonePicture (bool arvola)
{
    // A microphone lying on its side: a body, a grille and a stand; the second model's
    // grille is round.
    return settingsGlyphPainted (259, 151, [arvola] (juce::Graphics& g)
                                 {
        g.setColour (juce::Colour (0xff2b2b2b));
        g.fillRoundedRectangle (40.0f, 58.0f, 150.0f, 36.0f, 10.0f);
        g.setColour (juce::Colour (0xff8a8a8a));
        // Both grilles are centred on y 76 like the body (58 to 94) and start left of its right
        // end at x 190, so drawing them afterwards hides the seam.
        if (arvola)
            g.fillEllipse (170.0f, 40.0f, 72.0f, 72.0f);
        else
            g.fillRoundedRectangle (176.0f, 46.0f, 64.0f, 60.0f, 14.0f);
        // The leg reaches y 134 and the foot starts at 132; the overlap of 2 leaves no gap. Both
        // are centred on x 96.
        g.setColour (juce::Colour (0xff555555));
        g.fillRect (90.0f, 94.0f, 12.0f, 40.0f);
        g.fillRoundedRectangle (60.0f, 132.0f, 72.0f, 8.0f, 4.0f); });
}

std::unique_ptr<juce::Drawable> makeAudioSetupPageIcon()
{
    return settingsGlyphPainted (82, 82, [] (juce::Graphics& g)
                                 {
        g.setColour (juce::Colour (0xff4681cd));
        g.fillRoundedRectangle (1.0f, 1.0f, 80.0f, 80.0f, 16.0f);
        g.setColour (juce::Colours::white);
        // A corner radius of 10 on a width of 20 makes a capsule, centred on x 41 like the stem
        // and the foot line below.
        g.fillRoundedRectangle (31.0f, 14.0f, 20.0f, 36.0f, 10.0f);
        g.drawLine (41.0f, 58.0f, 41.0f, 68.0f, 3.0f);
        g.drawLine (30.0f, 68.0f, 52.0f, 68.0f, 3.0f); });
}
} // namespace SettingsGlyphs
