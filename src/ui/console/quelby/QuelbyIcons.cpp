/*
 * Turns an icon's enum value into SVG text and parses that text into a new drawable on each call,
 * with no cache. The input pictures mostly come from the shared audio setup set and are recoloured
 * from black to white on the way out. A picture that can't be made comes back as null instead of
 * raising an error, so callers have to allow for that.
 */
#include "ui/console/quelby/QuelbyIcons.h"

#include "ui/console/home/AudioSetupIcons.h"

namespace
{
// Wraps the shapes in an svg element whose view box equals its size, so one drawing unit is one
// pixel: 24 and 18 give the view box 0 0 24 18. The body is inserted as it stands and must be
// well-formed XML.
juce::String svgOf (int w, int h, const char* body)
{
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 )" + juce::String (w) + " " + juce::String (h) + "\" width=\"" + juce::String (w) + "\" height=\"" + juce::String (h) + "\">" + body + "</svg>";
}

juce::String quelbyIconSvg (QuelbyIcon icon)
{
    switch (icon)
    {
    case QuelbyIcon::stream:
        return svgOf (24, 18, R"(<circle cx="12" cy="9" r="2.5" fill="#FFFFFF"/>)"
                              R"(<path d="M7 3.5 A7.5 7.5 0 0 0 7 14.5 M17 3.5 A7.5 7.5 0 0 1 17 14.5 M3.5 0.8 A12 12 0 0 0 3.5 17.2 M20.5 0.8 A12 12 0 0 1 20.5 17.2" fill="none" stroke="#FFFFFF" stroke-width="1.8" stroke-linecap="round"/>)");
    case QuelbyIcon::headphones:
        // The next two pieces use the ~ delimiter because url(#g) followed by a quote would end a
        // plain raw string early.
        return svgOf (24, 23, R"(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#B8B8B8"/></linearGradient></defs>)"
                              R"~(<path d="M3 15 V12 A9 9 0 0 1 21 12 V15" fill="none" stroke="url(#g)" stroke-width="2.4"/>)~"
                              R"~(<rect x="1" y="13" width="6" height="10" rx="2" fill="url(#g)"/><rect x="17" y="13" width="6" height="10" rx="2" fill="url(#g)"/>)~");
    case QuelbyIcon::hdmi:
        return svgOf (27, 11, R"(<path d="M1 1 H26 V6 L22 10 H5 L1 6 Z" fill="none" stroke="#FFFFFF" stroke-width="1.6"/><rect x="6" y="4" width="15" height="2" fill="#FFFFFF"/>)");
    case QuelbyIcon::linked:
        // The links leave a gap from 22 to 25, and the bar from 14 to 33 bridges it.
        return svgOf (47, 20, R"(<rect x="2" y="5" width="20" height="10" rx="5" fill="none" stroke="#DB950D" stroke-width="3"/>)"
                              R"(<rect x="25" y="5" width="20" height="10" rx="5" fill="none" stroke="#DB950D" stroke-width="3"/><rect x="14" y="8.5" width="19" height="3" fill="#DB950D"/>)");
    case QuelbyIcon::unlinked:
        // Here the second link starts at 35, which leaves a 13 unit gap for the slash and makes
        // the picture 10 wider than the linked one.
        return svgOf (57, 20, R"(<rect x="2" y="5" width="20" height="10" rx="5" fill="none" stroke="#DB950D" stroke-width="3"/>)"
                              R"(<rect x="35" y="5" width="20" height="10" rx="5" fill="none" stroke="#DB950D" stroke-width="3"/>)"
                              R"(<path d="M26 3 L31 17" stroke="#DB950D" stroke-width="2"/>)");
    case QuelbyIcon::setup:
        return svgOf (16, 17, R"(<path d="M3 1 V16 M8 1 V16 M13 1 V16" stroke="#FFFFFF" stroke-width="1.5"/>)"
                              R"(<rect x="1" y="10" width="4" height="3" fill="#FFFFFF"/><rect x="6" y="4" width="4" height="3" fill="#FFFFFF"/><rect x="11" y="8" width="4" height="3" fill="#FFFFFF"/>)");
    case QuelbyIcon::onMark:
        return svgOf (18, 14, R"(<path d="M1.5 7.5 L6.5 12.5 L16.5 1.5" fill="none" stroke="#05FF00" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>)");
    case QuelbyIcon::offMark:
        return svgOf (22, 18, R"(<path d="M1 6 H5 L10 1.5 V16.5 L5 12 H1 Z" fill="#FF0000"/>)"
                              R"(<path d="M14 6 L20 12 M20 6 L14 12" stroke="#FF0000" stroke-width="2" stroke-linecap="round"/>)");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // about an icon without a case.
    return {};
}

std::unique_ptr<juce::Drawable> fromSvg (const juce::String& svg)
{
    // Text that doesn't parse as XML gives null.
    if (auto xml = juce::parseXML (svg))
        return juce::Drawable::createFromSVG (*xml);
    return {};
}

std::unique_ptr<juce::Drawable> whitened (std::unique_ptr<juce::Drawable> drawable)
{
    // Only exact black is exchanged, so other colours in the picture stay. A null drawable passes
    // through unchanged.
    if (drawable != nullptr)
        drawable->replaceColour (juce::Colours::black, juce::Colours::white);
    return drawable;
}
} // namespace

std::unique_ptr<juce::Drawable> makeQuelbyIcon (QuelbyIcon icon)
{
    return fromSvg (quelbyIconSvg (icon));
}

std::unique_ptr<juce::Drawable> makeQuelbyInputIcon (int stripIndex)
{
    switch (stripIndex)
    {
    case 0:
        return whitened (makeAudioSetupIcon (AudioSetupIcon::microphone));
    case 1:
        return makeWhiteHeadset();
    case 2:
        return whitened (makeAudioSetupIcon (AudioSetupIcon::wireless));
    case 3:
        return whitened (makeAudioSetupIcon (AudioSetupIcon::sounds));
    case 4:
        return whitened (makeAudioSetupIcon (AudioSetupIcon::usb1));
    case 5:
        // Already drawn in white above, so it skips the recolouring.
        return makeQuelbyIcon (QuelbyIcon::hdmi);
    case 6:
        return whitened (makeAudioSetupIcon (AudioSetupIcon::usb2));
    default:
        return {};
    }
}
