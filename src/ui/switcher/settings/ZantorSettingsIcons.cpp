/*
 * Keeps the settings pictures as SVG string constants that are assembled at compile time by two
 * local macros and are reachable only through the two functions at the end. A picture is requested
 * by enumerator: make() gets the text from svgText(), hands it to the SVG parser shared with the
 * title bar icons, and gives the caller the resulting drawable. Nothing is cached and there is no
 * mutable state, so each call parses again and yields an independent object. A new picture needs
 * an enumerator, a constant and a case in the switch.
 */
#include "ui/switcher/settings/ZantorSettingsIcons.h"

#include "ui/switcher/ZantorTitleBarIcons.h"

namespace
{
// The size is turned into text with #, so w and h must be plain number tokens: ZANTOR_SVG (19, 18,
// ...) yields width="19" height="18" viewBox="0 0 19 18". As the view box equals the size, one
// path unit is one unit of the picture. The body is joined by literal concatenation, so it must
// consist of string literals; it isn't stringized, so a ZANTOR_SHEEN inside it is expanded first.
#define ZANTOR_SVG(w, h, body) "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" #w "\" height=\"" #h "\" viewBox=\"0 0 " #w " " #h "\">" body "</svg>"

// A white fill with a faint horizontal band: the "sheen" of the two-tone icons.
#define ZANTOR_SHEEN(id, band) "<defs><linearGradient id=\"" id "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#FFFFFF\"/><stop offset=\"0.45\" stop-color=\"#FFFFFF\"/><stop offset=\"0.5\" stop-color=\"" band "\"/><stop offset=\"0.55\" stop-color=\"#FFFFFF\"/><stop offset=\"1\" stop-color=\"#FFFFFF\"/></linearGradient></defs>"

// A stroke is centred on its outline, so the rectangles are inset by 1 to keep the 2 wide line
// inside the picture: the right-hand ones end at 80 + 37 + 1 = 118, the full width.
constexpr const char* sceneBuilderSvg = ZANTOR_SVG (118, 43,
                                                    "<g fill=\"none\" stroke=\"#1FEF81\" stroke-width=\"2\">"
                                                    "<rect x=\"1\" y=\"1\" width=\"72\" height=\"41\"/><rect x=\"80\" y=\"1\" width=\"37\" height=\"18\"/><rect x=\"80\" y=\"24\" width=\"37\" height=\"18\"/></g>");

// Each 17 wide knob is centred on its 3 wide track: 1 + 8.5 and 8 + 1.5 are both 9.5. Moving a
// fader sideways means changing both rectangles.
constexpr const char* audioMixerSvg = ZANTOR_SVG (71, 69,
                                                  "<g fill=\"#EACFFF\"><rect x=\"8\" y=\"2\" width=\"3\" height=\"65\"/><rect x=\"34\" y=\"2\" width=\"3\" height=\"65\"/><rect x=\"60\" y=\"2\" width=\"3\" height=\"65\"/>"
                                                  "<rect x=\"1\" y=\"40\" width=\"17\" height=\"9\" rx=\"2\"/><rect x=\"27\" y=\"14\" width=\"17\" height=\"9\" rx=\"2\"/><rect x=\"53\" y=\"30\" width=\"17\" height=\"9\" rx=\"2\"/></g>");

constexpr const char* deviceConfigSvg = ZANTOR_SVG (69, 69,
                                                    "<g fill=\"#CE40B7\"><path d=\"M14 4a12 12 0 0 0-9 17l36 36a6 6 0 0 0 9-9L14 12l7-7a12 12 0 0 0-7-1z\"/>"
                                                    "<path d=\"M58 3l8 8-6 6-3-1-24 24-6-6 24-24-1-3z\"/><path d=\"M20 43l6 6-14 16a4 4 0 0 1-6-6z\"/></g>");

constexpr const char* robotSvg = ZANTOR_SVG (70, 70,
                                             "<g stroke=\"#000000\" stroke-width=\"2\"><rect x=\"33\" y=\"3\" width=\"4\" height=\"10\" fill=\"#FB4C41\"/><circle cx=\"35\" cy=\"4\" r=\"3\" fill=\"#FB4C41\"/>"
                                             "<rect x=\"9\" y=\"13\" width=\"52\" height=\"44\" rx=\"10\" fill=\"#FB4C41\"/><rect x=\"2\" y=\"27\" width=\"7\" height=\"16\" rx=\"2\" fill=\"#FB4C41\"/><rect x=\"61\" y=\"27\" width=\"7\" height=\"16\" rx=\"2\" fill=\"#FB4C41\"/>"
                                             "<circle cx=\"24\" cy=\"31\" r=\"6\" fill=\"#000000\"/><circle cx=\"46\" cy=\"31\" r=\"6\" fill=\"#000000\"/><path d=\"M23 46h24\" fill=\"none\"/><rect x=\"22\" y=\"57\" width=\"26\" height=\"10\" fill=\"#FB4C41\"/></g>");

// The shoulders close with an arc of radius 23, the same as the ring's, so their lower edge
// follows the circle.
constexpr const char* streamProfilesSvg = ZANTOR_SVG (58, 57,
                                                      "<g fill=\"none\" stroke=\"#FFDF37\" stroke-width=\"3\"><circle cx=\"25\" cy=\"31\" r=\"23\"/>"
                                                      "<path d=\"M41 5a14 14 0 0 1 11 11M44 0a20 20 0 0 1 13 13\"/></g><g fill=\"#FFDF37\"><circle cx=\"25\" cy=\"25\" r=\"8\"/><path d=\"M10 47a15 13 0 0 1 30 0a23 23 0 0 1-30 0z\"/></g>");

constexpr const char* windowIconSvg = ZANTOR_SVG (19, 18,
                                                  "<g fill=\"none\" stroke=\"#EACFFF\" stroke-width=\"2\"><path d=\"M9 1h9v9\"/><path d=\"M17 2L5 14M5 7v7h7\"/></g>");

constexpr const char* videoModeSvg = ZANTOR_SVG (28, 25,
                                                 "<g fill=\"#FFFFFF\"><circle cx=\"6\" cy=\"5\" r=\"4\"/><circle cx=\"15\" cy=\"5\" r=\"4\"/><rect x=\"1\" y=\"10\" width=\"19\" height=\"14\" rx=\"2\"/><path d=\"M21 17l7-5v12z\"/></g>");

// The sheen's id must match the url(#s) that uses it. Reusing "s" in several icons causes no clash
// because each text is parsed as a document of its own.
constexpr const char* audioModeSvg = ZANTOR_SVG (39, 23, ZANTOR_SHEEN ("s", "#E3E3E3") "<g fill=\"url(#s)\"><path d=\"M2 14a10 10 0 0 1 20 0v7h-5v-8h3a8 8 0 0 0-16 0h3v8H2z\"/><rect x=\"26\" y=\"1\" width=\"12\" height=\"21\" rx=\"2\"/></g>"
                                                                                       "<g fill=\"#000000\"><circle cx=\"32\" cy=\"7\" r=\"2.5\"/><circle cx=\"32\" cy=\"15\" r=\"4\"/></g>");

constexpr const char* displayModeSvg = ZANTOR_SVG (36, 24,
                                                   "<rect x=\"1\" y=\"1\" width=\"34\" height=\"22\" rx=\"4\" fill=\"#FFFFFF\"/><g stroke=\"#C4C4C4\" stroke-width=\"2\" stroke-linecap=\"round\"><path d=\"M6 9l4-4M6 14l9-9\"/></g>");

constexpr const char* systemModeSvg = ZANTOR_SVG (30, 29, ZANTOR_SHEEN ("s", "#E3E3E3") "<g fill=\"url(#s)\"><path d=\"M6 2a5 5 0 0 0-4 7l15 15a3 3 0 0 0 4-4L6 5l3-3a5 5 0 0 0-3 0z\"/><path d=\"M25 1l4 4-3 3-10 10-3-3 10-10z\"/><path d=\"M9 18l3 3-6 7a2 2 0 0 1-3-3z\"/></g>");

// The explicit fill="none" matters: SVG fills shapes with black by default, which would swallow
// the black contact bar inside the plug.
constexpr const char* hdmiPlugSvg = ZANTOR_SVG (30, 13,
                                                "<path d=\"M1.5 1.5h27v6l-4 4h-19l-4-4z\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/><rect x=\"7\" y=\"5\" width=\"16\" height=\"2\" fill=\"#000000\"/>");

constexpr const char* frameRateSvg = ZANTOR_SVG (27, 26,
                                                 "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"><rect x=\"1\" y=\"1\" width=\"17\" height=\"17\"/><rect x=\"9\" y=\"8\" width=\"17\" height=\"17\"/></g>");

// The second arrow is the first turned by 180 degrees about the centre (15.5, 11): the tip at (31,
// 6) becomes (0, 16). Edit both to keep them symmetrical.
constexpr const char* switchingSvg = ZANTOR_SVG (31, 22,
                                                 "<g fill=\"#FFFFFF\"><path d=\"M31 6l-8-6v4H6v4h17v4z\"/><path d=\"M0 16l8-6v4h17v4H8v4z\"/></g>");

// Radius 14 plus half the 3 wide stroke is 15.5, exactly half the picture, so a larger ring or a
// thicker line would be cut off.
constexpr const char* recordingSvg = ZANTOR_SVG (31, 31,
                                                 "<circle cx=\"15.5\" cy=\"15.5\" r=\"14\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"/><circle cx=\"15.5\" cy=\"15.5\" r=\"7\" fill=\"#000000\"/>");

constexpr const char* headphonesSvg = ZANTOR_SVG (24, 24, ZANTOR_SHEEN ("s", "#E3E3E3") "<path fill=\"url(#s)\" d=\"M1 15a11 11 0 0 1 22 0v8h-6v-9h4a9 9 0 0 0-18 0h4v9H1z\"/>");

// The cones are #333333 rather than black: drawn in the black that the sub-mode buttons turn
// white, they would vanish into the white cabinet.
constexpr const char* monitorSvg = ZANTOR_SVG (14, 22, ZANTOR_SHEEN ("s", "#E3E3E3") "<rect x=\"0\" y=\"0\" width=\"14\" height=\"22\" rx=\"2\" fill=\"url(#s)\"/><g fill=\"#333333\"><circle cx=\"7\" cy=\"6\" r=\"2.5\"/><circle cx=\"7\" cy=\"15\" r=\"4\"/></g>");

// The branches leave the trunk at y = 3, 12.5 and 22, the vertical centres of the 6 high blocks
// that start at 0, 9.5 and 19.
constexpr const char* multitrackSvg = ZANTOR_SVG (25, 25,
                                                  "<g fill=\"#000000\"><circle cx=\"4\" cy=\"12.5\" r=\"4\"/><rect x=\"16\" y=\"0\" width=\"9\" height=\"6\"/><rect x=\"16\" y=\"9.5\" width=\"9\" height=\"6\"/><rect x=\"16\" y=\"19\" width=\"9\" height=\"6\"/></g>"
                                                  "<path d=\"M4 12.5H10M10 3V22M10 3H16M10 12.5H16M10 22H16\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>");

constexpr const char* brightnessSvg = ZANTOR_SVG (44, 45, ZANTOR_SHEEN ("s", "#C1C1C1") "<circle cx=\"22\" cy=\"22.5\" r=\"10\" fill=\"url(#s)\"/><g stroke=\"#FFFFFF\" stroke-width=\"3\" stroke-linecap=\"round\">"
                                                                                        "<path d=\"M22 2v5M22 38v5M2 22.5h5M37 22.5h5M7.5 8l3.5 3.5M33 34l3.5 3.5M7.5 37l3.5-3.5M33 11l3.5-3.5\"/></g>");

constexpr const char* networkSvg = ZANTOR_SVG (24, 24,
                                               "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"><circle cx=\"12\" cy=\"12\" r=\"11\"/><ellipse cx=\"12\" cy=\"12\" rx=\"5\" ry=\"11\"/><path d=\"M1 12h22M3 6h18M3 18h18\"/></g>");

constexpr const char* dateTimeSvg = ZANTOR_SVG (30, 30,
                                                "<circle cx=\"15\" cy=\"15\" r=\"13.5\" fill=\"none\" stroke=\"#000000\" stroke-width=\"3\"/><path d=\"M15 7v8h6\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2.5\" stroke-linecap=\"round\"/>");

// One continuous line draws the whole rune: (4, 11), (24, 30), (14, 40), up to (14, 2), (24, 12),
// (4, 31).
constexpr const char* bluetoothSvg = ZANTOR_SVG (29, 42,
                                                 "<path d=\"M4 11l20 19-10 10V2l10 10L4 31\" fill=\"none\" stroke=\"#000000\" stroke-width=\"4\" stroke-linejoin=\"round\"/>");

// The letter's stem and dot are subpaths of the disc's own path, and the even-odd rule turns them
// into holes that show the background. The disc is made of two half circles because an SVG arc
// whose start and end coincide draws nothing.
constexpr const char* infoSvg = ZANTOR_SVG (25, 25,
                                            "<path fill=\"#000000\" fill-rule=\"evenodd\" d=\"M12.5 0a12.5 12.5 0 1 1 0 25a12.5 12.5 0 1 1 0-25zM11 10h3v10h-3zM12.5 5a1.8 1.8 0 1 1 0 3.6a1.8 1.8 0 1 1 0-3.6z\"/>");

// The shift up by 1 applies to the outline alone. Its base lies at 40.5 + 6 = 46.5, and with half
// the 3 wide stroke it would reach 48 in a 47 high picture; shifted, it ends at 47.
constexpr const char* warningTriangleSvg = ZANTOR_SVG (56, 47,
                                                       "<path d=\"M24.5 4.5a4 4 0 0 1 7 0l21 36a4 4 0 0 1-3.5 6H7a4 4 0 0 1-3.5-6z\" fill=\"none\" stroke=\"#FFDF37\" stroke-width=\"3\" transform=\"translate(0 -1)\"/>"
                                                       "<g fill=\"#FFDF37\"><rect x=\"26.5\" y=\"15\" width=\"3\" height=\"16\" rx=\"1.5\"/><circle cx=\"28\" cy=\"37\" r=\"2\"/></g>");

// Here too the mark is a hole made by the even-odd rule, so the bar and dot must stay in the same
// path as the triangle.
constexpr const char* frameRateWarningSvg = ZANTOR_SVG (58, 51,
                                                        "<path fill=\"#F4C10D\" fill-rule=\"evenodd\" d=\"M25 3a4.5 4.5 0 0 1 8 0l24 41a4.5 4.5 0 0 1-4 7H5a4.5 4.5 0 0 1-4-7zM27 16h4v18h-4zM29 38a2.5 2.5 0 1 1 0 5a2.5 2.5 0 1 1 0-5z\"/>");

constexpr const char* hdmiConnectorSvg = ZANTOR_SVG (67, 26,
                                                     "<path d=\"M2 2h63v11l-9 11H11L2 13z\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"3\"/><rect x=\"12\" y=\"9\" width=\"43\" height=\"4\" fill=\"#FFFFFF\"/>");

constexpr const char* lightningSvg = ZANTOR_SVG (31, 37,
                                                 "<path d=\"M19 0L2 21h11l-3 16L29 14H17z\" fill=\"#FFFFFF\"/>");

#undef ZANTOR_SHEEN
#undef ZANTOR_SVG
} // namespace

namespace ZantorSettingsIcons
{
// The pointer refers to a string literal: it stays valid for the whole run, and the caller must
// not free it.
const char* svgText (Icon icon)
{
    // There is no default case, so a compiler with switch warnings enabled can report an
    // enumerator that was added without its picture.
    switch (icon)
    {
    case Icon::sceneBuilderTile:
        return sceneBuilderSvg;
    case Icon::audioMixerTile:
        return audioMixerSvg;
    case Icon::deviceConfigTile:
        return deviceConfigSvg;
    case Icon::robot:
        return robotSvg;
    case Icon::streamProfilesTile:
        return streamProfilesSvg;
    case Icon::windowIcon:
        return windowIconSvg;
    case Icon::videoMode:
        return videoModeSvg;
    case Icon::audioMode:
        return audioModeSvg;
    case Icon::displayMode:
        return displayModeSvg;
    case Icon::systemMode:
        return systemModeSvg;
    case Icon::hdmiPlug:
        return hdmiPlugSvg;
    case Icon::frameRate:
        return frameRateSvg;
    case Icon::switching:
        return switchingSvg;
    case Icon::recording:
        return recordingSvg;
    case Icon::headphones:
        return headphonesSvg;
    case Icon::monitor:
        return monitorSvg;
    case Icon::multitrack:
        return multitrackSvg;
    case Icon::brightness:
        return brightnessSvg;
    case Icon::network:
        return networkSvg;
    case Icon::dateTime:
        return dateTimeSvg;
    case Icon::bluetooth:
        return bluetoothSvg;
    case Icon::info:
        return infoSvg;
    case Icon::warningTriangle:
        return warningTriangleSvg;
    case Icon::frameRateWarning:
        return frameRateWarningSvg;
    case Icon::hdmiConnector:
        return hdmiConnectorSvg;
    case Icon::lightning:
        return lightningSvg;
    }
    // Reached only by a value without a case, such as a number cast to Icon. Returning a real
    // picture keeps the result non-null and avoids running off the end of a non-void function.
    return windowIconSvg;
}

// The caller owns the result and may recolour or resize it without affecting other users of the
// same icon.
std::unique_ptr<juce::Drawable> make (Icon icon)
{
    // The parser's result is tested because it can be null, for example when an edit leaves the
    // SVG text malformed.
    if (auto drawable = ZantorTitleBarIcons::fromSvgText (svgText (icon)))
        return drawable;
    // An empty composite draws nothing, so a picture that fails to parse appears as a blank space
    // while callers can still dereference the result without a check.
    return std::make_unique<juce::DrawableComposite>();
}
} // namespace ZantorSettingsIcons
