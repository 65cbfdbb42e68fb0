/*
 * Turns six SVG texts compiled into the program into juce drawables for the auto-switching page.
 * Each make function hands its constant to ZantorTitleBarIcons::fromSvgText and passes the result
 * on to the caller, who owns it; nothing is kept here between calls. Only makePlus touches the
 * drawable afterwards, to change its colour. The three strips repeat the same shapes at their own
 * coordinates, so a change to the look of one has to be carried into the other two by hand.
 */
#include "ui/switcher/settings/ZantorAutoSwitchingIcons.h"

#include "ui/switcher/ZantorTitleBarIcons.h"

namespace
{
// The two rings span x 170 to 190, so the link is centred on 180, the middle of the line that runs
// from 30 to 330. SVG paints in text order: the black number has to stay after the camera body, or
// the body would cover it.
constexpr const char* hostStripSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="425" height="35" viewBox="0 0 425 35">
<rect x="6" y="4" width="10" height="18" rx="5" fill="#FB4C41"/><rect x="10" y="22" width="2" height="9" fill="#FB4C41"/>
<rect x="30" y="16" width="300" height="3" fill="#FB4C41"/>
<rect x="170" y="11" width="14" height="13" rx="6" fill="none" stroke="#FB4C41" stroke-width="3"/>
<rect x="176" y="11" width="14" height="13" rx="6" fill="none" stroke="#FB4C41" stroke-width="3"/>
<rect x="340" y="7" width="36" height="22" rx="3" fill="#FB4C41"/><path d="M376 14L388 8L388 28L376 22Z" fill="#FB4C41"/>
<text x="352" y="25" font-size="16" fill="#000000">1</text>
<circle cx="410" cy="9" r="6" fill="none" stroke="#FFFFFF" stroke-width="2"/><path d="M398 33Q410 14 422 33" fill="none" stroke="#FFFFFF" stroke-width="2"/>
</svg>)";

// Differs from hostStripSvg in the number and in the person, who is centred on x 411 instead of
// 410 to go with the extra unit of width.
constexpr const char* guestStripSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="426" height="35" viewBox="0 0 426 35">
<rect x="6" y="4" width="10" height="18" rx="5" fill="#FB4C41"/><rect x="10" y="22" width="2" height="9" fill="#FB4C41"/>
<rect x="30" y="16" width="300" height="3" fill="#FB4C41"/>
<rect x="170" y="11" width="14" height="13" rx="6" fill="none" stroke="#FB4C41" stroke-width="3"/>
<rect x="176" y="11" width="14" height="13" rx="6" fill="none" stroke="#FB4C41" stroke-width="3"/>
<rect x="340" y="7" width="36" height="22" rx="3" fill="#FB4C41"/><path d="M376 14L388 8L388 28L376 22Z" fill="#FB4C41"/>
<text x="352" y="25" font-size="16" fill="#000000">2</text>
<circle cx="411" cy="9" r="6" fill="none" stroke="#FFFFFF" stroke-width="2"/><path d="M399 33Q411 14 423 33" fill="none" stroke="#FFFFFF" stroke-width="2"/>
</svg>)";

// The second microphone is the first moved right by 18 (6 to 24); the line and the camera move
// right by 14 (30 to 44, 340 to 354). The persons stand 36 apart, and the shoulders of the second
// end at x 472, inside the width of 479.
constexpr const char* hostGuestStripSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="479" height="35" viewBox="0 0 479 35">
<rect x="6" y="4" width="10" height="18" rx="5" fill="#FB4C41"/><rect x="10" y="22" width="2" height="9" fill="#FB4C41"/>
<rect x="24" y="4" width="10" height="18" rx="5" fill="#FB4C41"/><rect x="28" y="22" width="2" height="9" fill="#FB4C41"/>
<rect x="44" y="16" width="300" height="3" fill="#FB4C41"/>
<rect x="186" y="11" width="14" height="13" rx="6" fill="none" stroke="#FB4C41" stroke-width="3"/>
<rect x="192" y="11" width="14" height="13" rx="6" fill="none" stroke="#FB4C41" stroke-width="3"/>
<rect x="354" y="7" width="36" height="22" rx="3" fill="#FB4C41"/><path d="M390 14L402 8L402 28L390 22Z" fill="#FB4C41"/>
<text x="366" y="25" font-size="16" fill="#000000">3</text>
<circle cx="424" cy="9" r="6" fill="none" stroke="#FFFFFF" stroke-width="2"/><path d="M412 33Q424 14 436 33" fill="none" stroke="#FFFFFF" stroke-width="2"/>
<circle cx="460" cy="9" r="6" fill="none" stroke="#FFFFFF" stroke-width="2"/><path d="M448 33Q460 14 472 33" fill="none" stroke="#FFFFFF" stroke-width="2"/>
</svg>)";

// The buttons are 30 high and start every 39 units, at y 2, 41 and 80. The last ends at 110 and
// its outline reaches 111, so a fourth button or a wider step needs a larger height and viewBox.
constexpr const char* stepPictureSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="92" height="112" viewBox="0 0 92 112">
<rect x="16" y="2" width="60" height="30" rx="5" fill="#000000" stroke="#B7B7B7" stroke-width="2"/>
<path d="M34 17Q46 7 58 17Q46 27 34 17Z" fill="none" stroke="#B7B7B7" stroke-width="2"/><circle cx="46" cy="17" r="3" fill="#B7B7B7"/>
<rect x="16" y="41" width="60" height="30" rx="5" fill="#000000" stroke="#B7B7B7" stroke-width="2"/>
<text x="27" y="62" font-size="15" fill="#1FD6EF">AUTO</text>
<rect x="16" y="80" width="60" height="30" rx="5" fill="#000000" stroke="#B7B7B7" stroke-width="2"/>
<text x="31" y="101" font-size="15" fill="#FFFFFF">CUT</text>
</svg>)";

// Under the evenodd rule the cross, enclosed by both outlines, counts as outside. It is a real
// hole that shows whatever lies behind, not a shape with a colour of its own.
constexpr const char* removeSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">
<path fill-rule="evenodd" d="M14 0A14 14 0 1 1 14 28A14 14 0 1 1 14 0ZM9 7.5L7.5 9L12.5 14L7.5 19L9 20.5L14 15.5L19 20.5L20.5 19L15.5 14L20.5 9L19 7.5L14 12.5Z" fill="#585858"/>
</svg>)";

constexpr const char* plusSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="11" viewBox="0 0 10 11">
<rect x="4" y="0" width="2" height="11" fill="#000000"/><rect x="0" y="4.5" width="10" height="2" fill="#000000"/>
</svg>)";
} // namespace

namespace ZantorAutoSwitchingIcons
{
std::unique_ptr<juce::Drawable> makeHostStrip()
{
    return ZantorTitleBarIcons::fromSvgText (hostStripSvg);
}

std::unique_ptr<juce::Drawable> makeGuestStrip()
{
    return ZantorTitleBarIcons::fromSvgText (guestStripSvg);
}

std::unique_ptr<juce::Drawable> makeHostGuestStrip()
{
    return ZantorTitleBarIcons::fromSvgText (hostGuestStripSvg);
}

std::unique_ptr<juce::Drawable> makeStepPicture()
{
    return ZantorTitleBarIcons::fromSvgText (stepPictureSvg);
}

std::unique_ptr<juce::Drawable> makeRemove()
{
    return ZantorTitleBarIcons::fromSvgText (removeSvg);
}

std::unique_ptr<juce::Drawable> makePlus()
{
    auto plus = ZantorTitleBarIcons::fromSvgText (plusSvg);
    // The colour swap needs a drawable, so a null result skips it and goes to the caller as null.
    // replaceColour matches the exact colour: the bars in plusSvg must stay #000000 for the sign
    // to turn white.
    if (plus != nullptr)
        plus->replaceColour (juce::Colours::black, juce::Colours::white);
    return plus;
}
} // namespace ZantorAutoSwitchingIcons
