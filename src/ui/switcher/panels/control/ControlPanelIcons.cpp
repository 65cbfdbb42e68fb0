/*
 * Builds a new drawable from constant SVG text on each call and hands it to the caller, who may
 * recolour it without touching another caller's picture.
 */
#include "ui/switcher/panels/control/ControlPanelIcons.h"

#include "ui/switcher/audio/ZantorAudioIcons.h"

namespace
{
// The fade-to-black panel replaces exactly #ffffff with its grey, so a part drawn in another shade
// would keep its own colour.
constexpr const char* infoSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"25\" height=\"25\" viewBox=\"0 0 25 25\">"
                                "<circle cx=\"12.5\" cy=\"12.5\" r=\"11.5\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/>"
                                "<circle cx=\"12.5\" cy=\"7.5\" r=\"1.6\" fill=\"#ffffff\"/>"
                                "<rect x=\"11\" y=\"10.5\" width=\"3\" height=\"9\" rx=\"1\" fill=\"#ffffff\"/></svg>";

// The outline stays 2 px inside the edges because half of the 3 px stroke, 1.5 px, falls outside
// the path and would otherwise be cut.
constexpr const char* moveArrowSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"74\" height=\"79\" viewBox=\"0 0 74 79\">"
                                     "<path d=\"M37 2 L72 38 L50 38 L50 77 L24 77 L24 38 L2 38 Z\" fill=\"none\" stroke=\"#ffffff\" "
                                     "stroke-width=\"3\" stroke-linejoin=\"round\"/></svg>";

// The even-odd rule turns the two inner rectangles into slots in the body. Each part is #000000,
// the one colour the DELETED message replaces.
constexpr const char* binSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14\" height=\"15\" viewBox=\"0 0 14 15\">"
                               "<rect x=\"5\" y=\"0\" width=\"4\" height=\"1.5\" fill=\"#000000\"/>"
                               "<rect x=\"0\" y=\"2\" width=\"14\" height=\"1.5\" fill=\"#000000\"/>"
                               "<path d=\"M1.5 4.5 L12.5 4.5 L11.5 15 L2.5 15 Z M4.5 6 L4.5 13.5 L5.5 13.5 L5.5 6 Z "
                               "M8.5 6 L8.5 13.5 L9.5 13.5 L9.5 6 Z\" fill=\"#000000\" fill-rule=\"evenodd\"/></svg>";
} // namespace

namespace ControlPanelIcons
{
std::unique_ptr<juce::Drawable> makeInfoIcon()
{
    return makeSvgDrawable (infoSvg);
}

std::unique_ptr<juce::Drawable> makeMoveArrow()
{
    return makeSvgDrawable (moveArrowSvg);
}

std::unique_ptr<juce::Drawable> makeBinIcon()
{
    return makeSvgDrawable (binSvg);
}
} // namespace ControlPanelIcons
