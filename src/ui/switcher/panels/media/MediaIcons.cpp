/*
 * Holds the media editor's symbols as SVG text and builds drawables from them on request. Each
 * make function parses its text anew and hands the result to the caller, so recolouring or
 * changing one icon leaves the others alone. The symbols use pure black throughout, which lets
 * recoloured give a whole icon another colour in one call; a new symbol in another shade would
 * keep that shade.
 */
#include "ui/switcher/panels/media/MediaIcons.h"

#include "ui/switcher/ZantorTitleBarIcons.h"

namespace MediaIcons::svg
{
// Drawn for this program.
constexpr const char* mediaSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="17" viewBox="0 0 26 17">
<path d="M1 1H25V16H1Z M4 1V16 M22 1V16" fill="none" stroke="#000000" stroke-width="1.5"/>
<path d="M11 4V11.5A2 2 0 1 1 9.5 9.6V4H15V6H11Z" fill="#000000"/>
</svg>)";

// The speaker is a fill and the two waves are strokes. Both are black, so one replacement colours
// them together.
constexpr const char* audioSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="27" viewBox="0 0 28 27">
<path d="M1 9H7L15 2V25L7 18H1Z" fill="#000000"/>
<path d="M19 8.5A6 6 0 0 1 19 18.5 M22.5 4.5A11.5 11.5 0 0 1 22.5 22.5" fill="none" stroke="#000000" stroke-width="2"/>
</svg>)";

// The corner radius of 13 is half the height of 26, which makes the ends round. The outline is 4
// wide and so reaches 2 pixels beyond the rectangle, exactly to the left and right edges of the
// picture.
constexpr const char* toggleSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="62" height="52" viewBox="0 0 62 52">
<rect x="2" y="13" width="58" height="26" rx="13" fill="none" stroke="#000000" stroke-width="4"/>
<circle cx="44" cy="26" r="9" fill="#000000"/>
</svg>)";

constexpr const char* holdSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="19" viewBox="0 0 20 19">
<path d="M10 1V9 M6 5L10 9L14 5" fill="none" stroke="#000000" stroke-width="2"/>
<rect x="1" y="11" width="18" height="7" rx="2" fill="#000000"/>
</svg>)";

constexpr const char* oneShotSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="44" height="47" viewBox="0 0 44 47">
<path d="M4 4L30 23.5L4 43Z" fill="#000000"/>
<path d="M34 14L39 10V37" fill="none" stroke="#000000" stroke-width="4"/>
</svg>)";

// The arrowhead is centred on y 2, the line of the loop's upper edge, so the two must be moved
// together.
constexpr const char* loopSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="31" height="15" viewBox="0 0 31 15">
<path d="M8 2H23A5.5 5.5 0 0 1 23 13H8A5.5 5.5 0 0 1 8 2Z" fill="none" stroke="#000000" stroke-width="2"/>
<path d="M14 0L18 2L14 4Z" fill="#000000"/>
</svg>)";

// A loop without an arrowhead, crossed by a diagonal stroke.
constexpr const char* loopOffSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="59" height="52" viewBox="0 0 59 52">
<path d="M17 16H42A10 10 0 0 1 42 36H17A10 10 0 0 1 17 16Z" fill="none" stroke="#000000" stroke-width="4"/>
<path d="M8 48L51 4" fill="none" stroke="#000000" stroke-width="4"/>
</svg>)";

constexpr const char* replaySvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="17" height="14" viewBox="0 0 17 14">
<path d="M13 7A5.5 5.5 0 1 1 9.5 1.8" fill="none" stroke="#000000" stroke-width="2"/>
<path d="M8 0L13 2L9 5Z" fill="#000000"/>
</svg>)";

// The closing bar at x 25 is 2 wide and ends exactly at the picture's edge of 26; a thicker one
// would be cut off.
constexpr const char* continueSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="18" viewBox="0 0 26 18">
<path d="M1 9H20" fill="none" stroke="#000000" stroke-width="2"/>
<path d="M17 4L23 9L17 14Z" fill="#000000"/>
<path d="M25 1V17" fill="none" stroke="#000000" stroke-width="2"/>
</svg>)";
} // namespace MediaIcons::svg

namespace MediaIcons
{
// Takes the icon over and returns the same object, so calls can be nested around a make function.
// Null passes through, which leaves the check for a missing icon to whoever draws it. Just the
// parts whose colour equals `from` change; unfilled areas stay empty.
std::unique_ptr<juce::Drawable> recoloured (std::unique_ptr<juce::Drawable> icon, juce::Colour from, juce::Colour to)
{
    if (icon != nullptr)
        icon->replaceColour (from, to);
    return icon;
}

// This and the functions below return what the SVG parser gives, without a check of their own.
std::unique_ptr<juce::Drawable> makeMediaIcon()
{
    return ZantorTitleBarIcons::fromSvgText (svg::mediaSvg);
}
std::unique_ptr<juce::Drawable> makeAudioIcon()
{
    return ZantorTitleBarIcons::fromSvgText (svg::audioSvg);
}
std::unique_ptr<juce::Drawable> makeToggleIcon()
{
    return ZantorTitleBarIcons::fromSvgText (svg::toggleSvg);
}
std::unique_ptr<juce::Drawable> makeHoldIcon()
{
    return ZantorTitleBarIcons::fromSvgText (svg::holdSvg);
}
std::unique_ptr<juce::Drawable> makeOneShotIcon()
{
    return ZantorTitleBarIcons::fromSvgText (svg::oneShotSvg);
}
std::unique_ptr<juce::Drawable> makeLoopIcon()
{
    return ZantorTitleBarIcons::fromSvgText (svg::loopSvg);
}
std::unique_ptr<juce::Drawable> makeLoopOffIcon()
{
    return ZantorTitleBarIcons::fromSvgText (svg::loopOffSvg);
}
std::unique_ptr<juce::Drawable> makeReplayIcon()
{
    return ZantorTitleBarIcons::fromSvgText (svg::replaySvg);
}
std::unique_ptr<juce::Drawable> makeContinueIcon()
{
    return ZantorTitleBarIcons::fromSvgText (svg::continueSvg);
}
} // namespace MediaIcons
