#include "ui/common/WirelessIcons.h"

#include <cstring>

namespace
{
const char* wirelessIconSvg (WirelessIcons::Icon icon)
{
    using I = WirelessIcons::Icon;
    switch (icon)
    {
    case I::merged:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="12" viewBox="0 0 36 12"><rect x="0" y="0" width="36" height="12" rx="2" fill="#767676"/></svg>)";
    case I::split:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="17" viewBox="0 0 36 17"><rect x="0" y="0" width="36" height="7" rx="2" fill="#767676"/><rect x="0" y="10" width="36" height="7" rx="2" fill="#767676"/></svg>)";
    case I::batteryOutline:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="21" viewBox="0 0 36 21"><rect x="1" y="1" width="30" height="19" rx="2" fill="none" stroke="#848484" stroke-width="2"/><rect x="32" y="7" width="4" height="7" fill="#848484"/></svg>)";
    case I::batteryFill:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="15" viewBox="0 0 26 15"><rect x="0" y="0" width="26" height="15" fill="#65c979"/></svg>)";
    case I::power:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="15" height="17" viewBox="0 0 15 17"><path d="M4 3.5A6.5 6.5 0 1 0 11 3.5" fill="none" stroke="#ffffff" stroke-width="2"/><rect x="6.5" y="0" width="2" height="8" fill="#ffffff"/></svg>)";
    case I::clock:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="14" viewBox="0 0 12 14"><path d="M6 2A6 6 0 1 1 0 8" fill="none" stroke="#000000" stroke-width="1.6"/><path d="M6 0L9 2L6 4Z" fill="#000000"/><path d="M6 5V8H8.5" fill="none" stroke="#000000" stroke-width="1.4"/></svg>)";
    case I::levelLow:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="27" height="18" viewBox="0 0 27 18"><path d="M0 18L8 13V18Z" fill="#848484"/><path d="M10 12L17 7V18H10Z" fill="none" stroke="#848484"/><path d="M19 6L27 0V18H19Z" fill="none" stroke="#848484"/></svg>)";
    case I::levelMid:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="27" height="18" viewBox="0 0 27 18"><path d="M0 18L8 13V18Z" fill="#848484"/><path d="M10 12L17 7V18H10Z" fill="#848484"/><path d="M19 6L27 0V18H19Z" fill="none" stroke="#848484"/></svg>)";
    case I::levelHigh:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="27" height="18" viewBox="0 0 27 18"><path d="M0 18L8 13V18Z" fill="#848484"/><path d="M10 12L17 7V18H10Z" fill="#848484"/><path d="M19 6L27 0V18H19Z" fill="#848484"/></svg>)";
    case I::sun:
    case I::backlight:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20"><circle cx="10" cy="10" r="4.5" fill="#848484"/><path d="M10 0V3M10 17V20M0 10H3M17 10H20M3 3L5 5M15 15L17 17M3 17L5 15M15 5L17 3" stroke="#848484" stroke-width="1.6"/></svg>)";
    case I::recordOff:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="23" viewBox="0 0 24 23"><circle cx="12" cy="11.5" r="9" fill="none" stroke="#848484" stroke-width="2"/><path d="M3 2L21 21" stroke="#848484" stroke-width="2"/></svg>)";
    case I::recordOn:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><circle cx="12" cy="12" r="10" fill="#848484"/></svg>)";
    case I::padOff:
    case I::padOn:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="23" viewBox="0 0 24 23"><path d="M2 4H22M2 11.5H22M2 19H22" stroke="#000000" stroke-width="2"/><rect x="8" y="1" width="4" height="6" fill="#000000"/><rect x="14" y="8.5" width="4" height="6" fill="#000000"/><rect x="5" y="16" width="4" height="6" fill="#000000"/></svg>)";
    case I::gainCoarse:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10" viewBox="0 0 30 10"><rect x="0" y="6" width="8" height="4" fill="#000000"/><rect x="11" y="3" width="8" height="7" fill="#000000"/><rect x="22" y="0" width="8" height="10" fill="#000000"/></svg>)";
    case I::gainFine:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="10" viewBox="0 0 32 10"><path d="M1 10V8M4 10V7M7 10V7M10 10V6M13 10V5M16 10V5M19 10V4M22 10V3M25 10V2M28 10V1M31 10V0" stroke="#000000" stroke-width="1.5"/></svg>)";
    case I::gainCamera:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="23" height="18" viewBox="0 0 23 18"><path d="M0 4H6L8 0H15L17 4H23V18H0Z" fill="#000000"/><circle cx="11.5" cy="10.5" r="4" fill="#ffffff"/></svg>)";
    case I::triangleDown:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6" viewBox="0 0 8 6"><path d="M0 0H8L4 6Z" fill="#767676"/></svg>)";
    case I::safety:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="17" viewBox="0 0 14 17"><rect x="0" y="0" width="5" height="17" fill="#000000"/><rect x="9" y="5" width="5" height="12" fill="#000000"/></svg>)";
    case I::prohibited:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="202" height="201" viewBox="0 0 202 201"><circle cx="101" cy="100.5" r="88" fill="none" stroke="#000000" stroke-width="22"/><path d="M39 38L163 163" stroke="#000000" stroke-width="22"/></svg>)";
    case I::flag:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="15" height="19" viewBox="0 0 15 19"><rect x="0" y="0" width="2" height="19" fill="#000000"/><path d="M2 1H15L12 5L15 9H2Z" fill="#000000"/></svg>)";
    case I::micMuted:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="20" viewBox="0 0 14 20"><rect x="4" y="0" width="6" height="12" rx="3" fill="#ffffff"/><path d="M1 9A6 6 0 0 0 13 9M7 15V20" fill="none" stroke="#ffffff" stroke-width="1.5"/><path d="M0 1L14 19" stroke="#ffffff" stroke-width="1.5"/></svg>)";
    case I::disc:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><circle cx="12" cy="12" r="11" fill="none" stroke="#848484" stroke-width="2"/><circle cx="12" cy="12" r="6" fill="#848484"/></svg>)";
    case I::trash:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12" viewBox="0 0 12 12"><path d="M0 2H12M4 2V0H8V2" fill="none" stroke="#000000"/><path d="M1.5 3H10.5L9.5 12H2.5Z" fill="#000000"/></svg>)";
    case I::overwrite:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="14" viewBox="0 0 14 14"><path d="M12 7A5 5 0 1 1 7 2" fill="none" stroke="#000000" stroke-width="1.6"/><path d="M7 0L10 2L7 4Z" fill="#000000"/></svg>)";
    case I::minus:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="492" height="492" viewBox="0 0 492 492"><rect x="0" y="206" width="492" height="80" fill="#000000"/></svg>)";
    case I::plus:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="492" height="492" viewBox="0 0 492 492"><rect x="0" y="206" width="492" height="80" fill="#000000"/><rect x="206" y="0" width="80" height="492" fill="#000000"/></svg>)";
    case I::gainwiseAuto:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="21" viewBox="0 0 21 21"><circle cx="10.5" cy="10.5" r="9.5" fill="none" stroke="#000000" stroke-width="2"/><path d="M6 15L10.5 5L15 15M7.8 11.5H13.2" fill="none" stroke="#000000" stroke-width="1.8"/></svg>)";
    case I::gainwiseDynamic:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="21" viewBox="0 0 21 21"><circle cx="10.5" cy="10.5" r="9.5" fill="none" stroke="#000000" stroke-width="2"/><path d="M4 12L7 8L10 13L13 6L17 11" fill="none" stroke="#000000" stroke-width="1.8"/></svg>)";
    case I::gainwiseOff:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="21" viewBox="0 0 21 21"><circle cx="10.5" cy="10.5" r="9.5" fill="none" stroke="#000000" stroke-width="2"/><path d="M5 10.5H16" stroke="#000000" stroke-width="2"/></svg>)";
    case I::info:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="11" height="11" viewBox="0 0 11 11"><circle cx="5.5" cy="5.5" r="5" fill="none" stroke="#000000"/><rect x="5" y="4.5" width="1" height="4" fill="#000000"/><rect x="5" y="2.5" width="1" height="1" fill="#000000"/></svg>)";
    case I::ostrelMic:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="94" height="96" viewBox="0 0 94 96"><rect x="32" y="4" width="30" height="54" rx="15" fill="#000000"/><path d="M20 44A27 27 0 0 0 74 44" fill="none" stroke="#000000" stroke-width="6"/><rect x="44" y="71" width="6" height="17" fill="#000000"/><rect x="30" y="88" width="34" height="6" fill="#000000"/></svg>)";
    case I::ostrelReceiver:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="45" height="20" viewBox="0 0 45 20"><rect x="0.5" y="0.5" width="44" height="19" rx="4" fill="none" stroke="#848484"/><text x="22.5" y="14" font-size="10" text-anchor="middle" fill="#848484">RX</text></svg>)";
    case I::ostrelTransmitter:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="44" height="20" viewBox="0 0 44 20"><rect x="0.5" y="0.5" width="43" height="19" rx="4" fill="none" stroke="#848484"/><text x="22" y="14" font-size="10" text-anchor="middle" fill="#848484">TX</text></svg>)";
    case I::transmitter1:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="44" height="20" viewBox="0 0 44 20"><rect x="0.5" y="0.5" width="43" height="19" rx="4" fill="none" stroke="#848484"/><text x="22" y="14" font-size="10" text-anchor="middle" fill="#848484">TX1</text></svg>)";
    case I::transmitter2:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="44" height="20" viewBox="0 0 44 20"><rect x="0.5" y="0.5" width="43" height="19" rx="4" fill="none" stroke="#848484"/><text x="22" y="14" font-size="10" text-anchor="middle" fill="#848484">TX2</text></svg>)";
    case I::alert:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="56" height="47" viewBox="0 0 56 47"><path d="M28 1L55 46H1Z" fill="#FFDF37"/><rect x="26" y="15" width="4" height="18" fill="#000000"/><rect x="26" y="37" width="4" height="4" fill="#000000"/></svg>)";
    case I::noiseReduction:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20"><path d="M1 10H4L6 4L9 16L12 7L14 13L16 10H19" fill="none" stroke="#000000" stroke-width="1.6"/></svg>)";
    case I::lumeoReceiver:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="116" height="528" viewBox="0 0 116 528"><rect x="4" y="4" width="108" height="520" rx="30" fill="#2b2b2b" stroke="#5a5a5a" stroke-width="6"/><rect x="38" y="40" width="40" height="12" rx="6" fill="#5a5a5a"/></svg>)";
    case I::lumeoTransmitter:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="388" height="740" viewBox="0 0 388 740"><rect x="8" y="8" width="372" height="724" rx="80" fill="#2b2b2b" stroke="#5a5a5a" stroke-width="12"/><circle cx="194" cy="160" r="60" fill="#5a5a5a"/></svg>)";
    case I::link:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="15" viewBox="0 0 21 15"><rect x="1" y="3" width="11" height="9" rx="4.5" fill="none" stroke="#848484" stroke-width="2"/><rect x="9" y="3" width="11" height="9" rx="4.5" fill="none" stroke="#848484" stroke-width="2"/></svg>)";
    case I::headsetGraphic:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="81" height="21" viewBox="0 0 81 21"><path d="M2 19A9 9 0 0 1 20 19" fill="none" stroke="#848484" stroke-width="2"/><rect x="0" y="13" width="4" height="7" rx="1" fill="#848484"/><rect x="18" y="13" width="4" height="7" rx="1" fill="#848484"/><path d="M20 17Q26 20 30 16M22 19Q50 21 79 10" fill="none" stroke="#848484" stroke-width="1.5"/><rect x="76" y="6" width="5" height="8" rx="2" fill="#848484"/></svg>)";
    case I::safetyRouting:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="22" viewBox="0 0 36 22"><rect x="0" y="0" width="36" height="12" rx="2" fill="#767676"/><rect x="0" y="16" width="36" height="6" rx="2" fill="#767676"/></svg>)";
    case I::timecodeRouting:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="18" viewBox="0 0 16 18"><circle cx="8" cy="7" r="6" fill="none" stroke="#767676" stroke-width="2"/><path d="M8 3V7H11" fill="none" stroke="#767676" stroke-width="1.5"/><rect x="0" y="15" width="16" height="3" rx="1" fill="#767676"/></svg>)";
    case I::headphoneMode:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="21" viewBox="0 0 21 21"><path d="M2 14V11A8.5 8.5 0 0 1 19 11V14" fill="none" stroke="#61FF00" stroke-width="2"/><rect x="0" y="12" width="5" height="9" rx="2" fill="#61FF00"/><rect x="16" y="12" width="5" height="9" rx="2" fill="#61FF00"/></svg>)";
    case I::headsetMode:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="24" viewBox="0 0 20 24"><path d="M2 14V10A8 8 0 0 1 18 10V14" fill="none" stroke="#0094FF" stroke-width="2"/><rect x="0" y="11" width="5" height="8" rx="2" fill="#0094FF"/><rect x="15" y="11" width="5" height="8" rx="2" fill="#0094FF"/><path d="M3 19Q4 23 10 23" fill="none" stroke="#0094FF" stroke-width="1.5"/><circle cx="11" cy="23" r="1" fill="#0094FF"/></svg>)";
    case I::plug:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="20" viewBox="0 0 14 20"><rect x="5.5" y="0" width="3" height="7" fill="#000000"/><rect x="2" y="7" width="10" height="7" rx="1" fill="#000000"/><rect x="5" y="14" width="4" height="6" fill="#000000"/></svg>)";
    case I::timer:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="20" viewBox="0 0 21 20"><circle cx="10.5" cy="11.5" r="7.5" fill="none" stroke="#000000" stroke-width="2"/><rect x="8.5" y="0" width="4" height="2" fill="#000000"/><path d="M10.5 7V11.5L13.5 13.5" fill="none" stroke="#000000" stroke-width="1.6"/><path d="M17 3L19 5" stroke="#000000" stroke-width="2"/></svg>)";
    case I::hpfOff:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="8" viewBox="0 0 19 8"><path d="M1 7L18 1" stroke="#666666" stroke-width="2"/></svg>)";
    case I::hpf75:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="13" viewBox="0 0 20 13"><path d="M1 1H8L4 12M17.5 1H12L11.5 6Q17.5 5 17.5 9Q17 12 11 12" fill="none" stroke="#666666" stroke-width="2"/></svg>)";
    case I::hpf150:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="20" viewBox="0 0 36 20"><path d="M2 4L5 2V18M19 2H12L11.5 9Q19 8 19 13Q18.5 18 11 18" fill="none" stroke="#666666" stroke-width="2.5"/><ellipse cx="29" cy="10" rx="5" ry="8" fill="none" stroke="#666666" stroke-width="2.5"/></svg>)";
    case I::timecodeReset:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="14" viewBox="0 0 12 14"><path d="M10.5 6A4.5 4.5 0 0 0 2 4.5M1.5 8A4.5 4.5 0 0 0 10 9.5" fill="none" stroke="#000000" stroke-width="1.5"/><path d="M0 2L3.5 1.5L2.5 5Z" fill="#000000"/><path d="M12 12L8.5 12.5L9.5 9Z" fill="#000000"/></svg>)";
    }
    return nullptr;
}
} // namespace

namespace WirelessIcons
{
std::unique_ptr<juce::Drawable> make (Icon icon)
{
    const auto* svg = wirelessIconSvg (icon);
    if (svg == nullptr)
        return {};
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

std::unique_ptr<juce::Drawable> makeRecoloured (Icon icon, juce::Colour from, juce::Colour to)
{
    auto drawable = make (icon);
    if (drawable != nullptr)
        drawable->replaceColour (from, to);
    return drawable;
}
} // namespace WirelessIcons
