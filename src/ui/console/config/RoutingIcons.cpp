/*
 * Turns mix numbers, link states and source numbers into new drawables that the caller owns. Mix
 * and link pictures are SVG fragments kept here, which makeSvgDrawable() wraps in a root element
 * and parses. Source icons and the warning triangle come from makeAudioSetupIcon() instead, with
 * makeSourceIcon() choosing which one. Any of them can be null, for a value without a picture or
 * an SVG that does not parse, so callers have to check.
 */
#include "ui/console/config/RoutingIcons.h"

#include "ui/console/home/AudioSetupIcons.h"

#include <array>

namespace
{
juce::String routingNumberBadge (int x, int y, int digit)
{
    // SVG places text by its baseline, so y + 4 drops the 10-unit digit to look centred in the
    // disc.
    return "<circle cx=\"" + juce::String (x) + "\" cy=\"" + juce::String (y) + "\" r=\"7\" fill=\"#FFFFFF\"/>" + "<text x=\"" + juce::String (x) + "\" y=\"" + juce::String (y + 4) + "\" font-size=\"10\" text-anchor=\"middle\" fill=\"#000000\">" + juce::String (digit) + "</text>";
}

const char* const routingHeadphones = R"(<path d="M8 30 V24 A17 17 0 0 1 42 24 V30" fill="none" stroke="#FFFFFF" stroke-width="4"/>)"
                                      R"(<rect x="4" y="28" width="9" height="16" rx="3" fill="#FFFFFF"/><rect x="37" y="28" width="9" height="16" rx="3" fill="#FFFFFF"/>)";
const char* const routingUsb = R"(<path d="M25 4 L30 11 H27 V32 L34 26 V21 H37 V28 L27 36 V42 H23 V30 L13 23 V18 H16 V22 L23 27 V11 H20 Z" fill="#FFFFFF"/>)";
} // namespace

std::unique_ptr<juce::Drawable> makeSvgDrawable (int w, int h, const juce::String& body)
{
    // The view box equals the stated size, so body coordinates are in units of the drawable's own
    // size. The body is inserted as it is and has to be well-formed XML.
    const auto svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + juce::String (w) + " " + juce::String (h) + "\" width=\"" + juce::String (w) + "\" height=\"" + juce::String (h) + "\">" + body + "</svg>";

    if (auto xml = juce::parseXML (svg))
        return juce::Drawable::createFromSVG (*xml);

    return {};
}

std::unique_ptr<juce::Drawable> makeMixIcon (int mix)
{
    switch (mix)
    {
    case 0:
    case 1:
    case 2:
    case 3:
        // The badge counts from one while mixes count from zero: mix 2 shows a 3. All mix icons
        // share a 50 x 48 canvas, which keeps their scale equal from button to button.
        return makeSvgDrawable (50, 48, juce::String (routingHeadphones) + routingNumberBadge (25, 38, mix + 1));
    case 4:
        return makeSvgDrawable (50, 48, R"(<rect x="12" y="4" width="26" height="40" rx="4" fill="none" stroke="#FFFFFF" stroke-width="3"/>)"
                                        R"(<circle cx="25" cy="14" r="4" fill="#FFFFFF"/><circle cx="25" cy="31" r="8" fill="none" stroke="#FFFFFF" stroke-width="3"/>)");
    case 5:
        return makeSvgDrawable (50, 48, R"(<circle cx="25" cy="24" r="18" fill="none" stroke="#FFFFFF" stroke-width="3"/><circle cx="25" cy="24" r="10" fill="#FFFFFF"/>)");
    case 6:
        return makeSvgDrawable (50, 48, R"(<path d="M15 14 L35 33 L25 43 V5 L35 15 L15 34" fill="none" stroke="#FFFFFF" stroke-width="3.5"/>)");
    case 7:
        return makeSvgDrawable (50, 48, juce::String (routingUsb) + routingNumberBadge (40, 38, 1));
    case 8:
        return makeSvgDrawable (50, 48, R"(<path d="M8 8 H36 V30 H20 L12 38 V30 H8 Z" fill="#FFFFFF"/><circle cx="15" cy="19" r="2" fill="#000000"/>)"
                                        R"(<circle cx="22" cy="19" r="2" fill="#000000"/><circle cx="29" cy="19" r="2" fill="#000000"/>)" +
                                            routingNumberBadge (40, 38, 1));
    case 9:
        return makeSvgDrawable (50, 48, juce::String (routingUsb) + routingNumberBadge (40, 38, 2));
    default:
        return {};
    }
}

std::unique_ptr<juce::Drawable> makeMixLinkIcon (MixLinkIcon icon)
{
    switch (icon)
    {
    case MixLinkIcon::linked:
        return makeSvgDrawable (47, 20, R"(<rect x="2" y="3" width="24" height="14" rx="7" fill="none" stroke="#FFFFFF" stroke-width="3"/>)"
                                        R"(<rect x="21" y="3" width="24" height="14" rx="7" fill="none" stroke="#FFFFFF" stroke-width="3"/>)");
    case MixLinkIcon::unlinked:
        return makeSvgDrawable (57, 20, R"(<path d="M22 3 H9 A7 7 0 0 0 9 17 H22" fill="none" stroke="#FFFFFF" stroke-width="3"/>)"
                                        R"(<path d="M35 3 H48 A7 7 0 0 1 48 17 H35" fill="none" stroke="#FFFFFF" stroke-width="3"/>)"
                                        R"(<path d="M28.5 0 V5 M28.5 15 V20" stroke="#FFFFFF" stroke-width="2"/>)");
    case MixLinkIcon::disabled:
        return makeSvgDrawable (25, 25, R"(<path d="M3 3 L22 22 M22 3 L3 22" stroke="#FFFFFF" stroke-width="3"/>)");
    }

    // Reached just for a value outside the enumerators, since each case returns.
    return {};
}

std::unique_ptr<juce::Drawable> makeSourceIcon (int source, int inputType, bool dedicatedCombo3)
{
    if (source < 0 || source > 15)
        return {};

    const bool comboSource = source <= 6;

    // The input type is checked for combo sources alone. A fixed source such as 7 accepts any
    // value, even -1, and still gets its icon.
    if (comboSource && (inputType < 0 || inputType > 3))
        return {};

    // Tested before the source is looked at, so input type 3 gives the white headset for fixed
    // sources too. It also leaves 0 to 2 as the row numbers for the table below.
    if (inputType == 3)
        return makeWhiteHeadset();

    if (comboSource)
    {
        // Overrides input types 0 to 2 for this source. The headset comes in its original black
        // here, unlike the white one above.
        if (source == 2 && dedicatedCombo3)
            return makeAudioSetupIcon (AudioSetupIcon::headset);

        // One row per input type (microphone, instrument, line), one column per combo source.
        using I = AudioSetupIcon;
        static constexpr std::array<std::array<AudioSetupIcon, 7>, 3> comboIcons{{
            {I::microphone, I::microphone, I::microphone, I::microphone, I::microphone, I::microphone, I::microphone},
            {I::instrument, I::instrument, I::instrument, I::instrument, I::instrument, I::instrument, I::instrument},
            {I::line, I::line, I::line, I::line, I::line, I::line, I::line},
        }};
        // Both indices are in range because of the checks above. For example, input type 1 with
        // source 4 gives the instrument icon.
        return makeAudioSetupIcon (comboIcons[(size_t)inputType][(size_t)source]);
    }

    using I = AudioSetupIcon;
    static constexpr std::array<AudioSetupIcon, 9> fixedIcons{I::usb1, I::usbChat, I::usb2, I::bluetooth, I::sounds,
                                                              I::game, I::music, I::virtualA, I::virtualB};
    // Sources 7 to 15 map to entries 0 to 8, so source 10 gives entry 3, Bluetooth. The table
    // order therefore has to follow the source numbers.
    auto icon = makeAudioSetupIcon (fixedIcons[(size_t)(source - 7)]);

    if (source == 11 && icon != nullptr)
        icon->replaceColour (juce::Colours::black, juce::Colours::white);

    return icon;
}

std::unique_ptr<juce::Drawable> makeRoutingWarningIcon()
{
    return makeAudioSetupIcon (AudioSetupIcon::warning);
}
