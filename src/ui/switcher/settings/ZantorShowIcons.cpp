#include "ui/switcher/settings/ZantorShowIcons.h"

#include "ui/switcher/ZantorTitleBarIcons.h"

namespace
{
constexpr const char* showPencilSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="21" viewBox="0 0 21 21">
<path d="M13.6 2.2L16.8 5.4L7.2 15L3.4 16L4.4 12.2Z" fill="#949494" stroke="#252424" stroke-width="0.5"/>
<path d="M14.6 1.2L15.9 0L19.2 3.3L17.9 4.6Z" fill="#949494" stroke="#252424" stroke-width="0.5"/>
<rect x="2" y="18.5" width="17" height="1.5" fill="#949494" stroke="#252424" stroke-width="0.5"/>
</svg>)";

constexpr const char* showAlertChairSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="47" viewBox="0 0 36 47">
<rect x="4" y="2" width="28" height="12" rx="2" fill="#FF0055"/>
<rect x="6" y="14" width="3" height="10" fill="#FF0055"/>
<rect x="27" y="14" width="3" height="10" fill="#FF0055"/>
<rect x="2" y="24" width="32" height="5" rx="1" fill="#FF0055"/>
<path d="M6 29L9 29L30 47L26 47Z" fill="#FF0055"/>
<path d="M30 29L27 29L6 47L10 47Z" fill="#FF0055"/>
</svg>)";

constexpr const char* logoPlaceholderSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="35" height="25" viewBox="0 0 35 25">
<rect x="1" y="1" width="33" height="23" rx="2" fill="none" stroke="#6C6C6C" stroke-width="2"/>
<circle cx="25" cy="8" r="3" fill="#6C6C6C"/>
<path d="M2 21L11 11L18 18L23 14L33 22" fill="none" stroke="#6C6C6C" stroke-width="2"/>
</svg>)";

constexpr const char* showSwapSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="18" viewBox="0 0 19 18">
<path d="M3 8A6 6 0 0 1 14 4.5L12 4.5L12 2.5L17 2.5L17 7.5L15 7.5L15 6A8 8 0 0 0 1 8Z" fill="#848484"/>
<path d="M16 10A6 6 0 0 1 5 13.5L7 13.5L7 15.5L2 15.5L2 10.5L4 10.5L4 12A8 8 0 0 0 18 10Z" fill="#848484"/>
</svg>)";
} // namespace

namespace ZantorShowIcons
{
std::unique_ptr<juce::Drawable> makePencil()
{
    return ZantorTitleBarIcons::fromSvgText (showPencilSvg);
}

std::unique_ptr<juce::Drawable> makeAlertChair()
{
    return ZantorTitleBarIcons::fromSvgText (showAlertChairSvg);
}

std::unique_ptr<juce::Drawable> makeLogoPlaceholder()
{
    return ZantorTitleBarIcons::fromSvgText (logoPlaceholderSvg);
}

std::unique_ptr<juce::Drawable> makeSwap()
{
    return ZantorTitleBarIcons::fromSvgText (showSwapSvg);
}
} // namespace ZantorShowIcons
