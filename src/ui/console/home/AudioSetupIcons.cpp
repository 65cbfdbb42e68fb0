/*
 * Holds the setup icons as SVG text and parses the requested one into a new drawable on each call.
 * audioSetupIconSvg() picks the text for an icon, using small helpers for the numbered pictures
 * and for the root element, and makeAudioSetupIcon() parses it. The colours are part of the text,
 * so another colour is made by recolouring the finished drawable, as makeWhiteHeadset() does.
 */
#include "ui/console/home/AudioSetupIcons.h"

namespace
{
juce::String audioSetupConnectorSvg (int digit)
{
    // The adjacent literals join into one before the + applies, and the juce::String on its right
    // makes the whole expression a juce::String. The digit sits in the small disc at the top,
    // centred on x = 15.5.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 31 51" width="31" height="51">)"
           R"(<circle cx="15.5" cy="35.5" r="14" fill="none" stroke="#FFFFFF" stroke-width="2"/>)"
           R"(<circle cx="10" cy="32" r="2" fill="#FFFFFF"/><circle cx="21" cy="32" r="2" fill="#FFFFFF"/>)"
           R"(<circle cx="15.5" cy="41" r="2" fill="#FFFFFF"/><circle cx="15.5" cy="8" r="7.5" fill="#FFFFFF"/>)"
           R"(<text x="15.5" y="11.5" font-size="10" text-anchor="middle" fill="#000000">)" +
           juce::String (digit) + "</text></svg>";
}

juce::String audioSetupBadgeSvg (int digit)
{
    // A disc of radius 10.5 fills the 21 x 21 canvas exactly, so nothing outside it can be drawn.
    // There is room for a single digit.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 21 21" width="21" height="21">)"
           R"(<circle cx="10.5" cy="10.5" r="10.5" fill="#FFFFFF"/>)"
           R"(<text x="10.5" y="15" font-size="13" text-anchor="middle" fill="#000000">)" +
           juce::String (digit) + "</text></svg>";
}

juce::String audioSetupSvg (int w, int h, const char* body)
{
    // Uses the same numbers for view box and size, so the coordinates in a body match the icon's
    // natural size. The body has to be well-formed and stay inside w x h to be seen whole.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 )" + juce::String (w) + " " + juce::String (h) + "\" width=\"" + juce::String (w) + "\" height=\"" + juce::String (h) + "\">" + body + "</svg>";
}

juce::String audioSetupIconSvg (AudioSetupIcon icon)
{
    // Has no default label, so a compiler that checks switches over enums can point out an icon
    // added without a picture.
    switch (icon)
    {
    // Connectors and badges differ just in their digit, which is the number at the end of the
    // enumerator.
    case AudioSetupIcon::connector1:
        return audioSetupConnectorSvg (1);
    case AudioSetupIcon::connector2:
        return audioSetupConnectorSvg (2);
    case AudioSetupIcon::connector3:
        return audioSetupConnectorSvg (3);
    case AudioSetupIcon::connector4:
        return audioSetupConnectorSvg (4);
    case AudioSetupIcon::badge1:
        return audioSetupBadgeSvg (1);
    case AudioSetupIcon::badge2:
        return audioSetupBadgeSvg (2);
    case AudioSetupIcon::badge3:
        return audioSetupBadgeSvg (3);
    case AudioSetupIcon::badge4:
        return audioSetupBadgeSvg (4);
    case AudioSetupIcon::usb1:
        // The trident path is the same one usb2 uses; the small mark at the lower right tells the
        // two ports apart. A change to the trident has to be made in both.
        return audioSetupSvg (25, 36, R"(<path d="M12.5 0 L17 6 H14 V24 L20 18 V14 H23 V20 L14 27 V32 H11 V22 L2 16 V11 H5 V15 L11 19 V6 H8 Z" fill="#FFFFFF"/><rect x="20" y="28" width="3" height="8" fill="#FFFFFF"/>)");
    case AudioSetupIcon::usbChat:
        return audioSetupSvg (22, 25, R"(<path d="M2 2 H20 V17 H9 L4 23 V17 H2 Z" fill="#FFFFFF"/><circle cx="6.5" cy="9.5" r="1.5" fill="#000000"/><circle cx="11" cy="9.5" r="1.5" fill="#000000"/><circle cx="15.5" cy="9.5" r="1.5" fill="#000000"/>)");
    case AudioSetupIcon::usb2:
        return audioSetupSvg (28, 36, R"(<path d="M12.5 0 L17 6 H14 V24 L20 18 V14 H23 V20 L14 27 V32 H11 V22 L2 16 V11 H5 V15 L11 19 V6 H8 Z" fill="#FFFFFF"/><path d="M21 29 H27 V31 H23 V34 H27 V36 H21 V32 H25 V31 H21 Z" fill="#FFFFFF"/>)");
    case AudioSetupIcon::bluetooth:
        return audioSetupSvg (29, 42, R"(<path d="M6 12 L22 29 L14 37 V5 L22 13 L6 30" fill="none" stroke="#FFFFFF" stroke-width="3"/>)");
    case AudioSetupIcon::sounds:
        return audioSetupSvg (33, 30, R"(<rect x="1" y="10" width="3" height="10" fill="#FFFFFF"/><rect x="6" y="5" width="3" height="20" fill="#FFFFFF"/><rect x="11" y="0" width="3" height="30" fill="#FFFFFF"/><rect x="16" y="8" width="3" height="14" fill="#FFFFFF"/><rect x="21" y="3" width="3" height="24" fill="#FFFFFF"/><rect x="26" y="11" width="3" height="8" fill="#FFFFFF"/><rect x="30" y="13" width="3" height="4" fill="#FFFFFF"/>)");
    case AudioSetupIcon::game:
        return audioSetupSvg (26, 26, R"(<path d="M4 8 H22 Q26 8 26 14 L25 20 Q24 23 21 21 L18 18 H8 L5 21 Q2 23 1 20 L0 14 Q0 8 4 8 Z" fill="#FFFFFF"/>)");
    case AudioSetupIcon::music:
        return audioSetupSvg (20, 21, R"(<path d="M6 3 L19 0 V16 A3 3 0 1 1 17 13 V5 L8 7 V18 A3 3 0 1 1 6 15 Z" fill="#FFFFFF"/>)");
    case AudioSetupIcon::virtualA:
        return audioSetupSvg (17, 18, R"(<path d="M0 18 L7 0 H10 L17 18 H14 L12 13 H5 L3 18 Z M6 10 H11 L8.5 3.5 Z" fill="#FFFFFF"/>)");
    case AudioSetupIcon::virtualB:
        return audioSetupSvg (16, 18, R"(<path d="M1 0 H9 Q14 0 14 4.5 Q14 7.5 11 8.5 Q16 9.5 16 13 Q16 18 10 18 H1 Z M4 3 V7.5 H9 Q11 7.5 11 5.2 Q11 3 9 3 Z M4 10.5 V15 H10 Q13 15 13 12.7 Q13 10.5 10 10.5 Z" fill="#FFFFFF"/>)");
    case AudioSetupIcon::headset:
        // Drawn entirely in pure black, and makeWhiteHeadset() depends on that: a shape in any
        // other colour would not be turned white with the rest.
        return audioSetupSvg (142, 171, R"(<path d="M20 90 V70 A51 51 0 0 1 122 70 V90" fill="none" stroke="#000000" stroke-width="12"/><rect x="6" y="80" width="30" height="50" rx="8" fill="#000000"/><rect x="106" y="80" width="30" height="50" rx="8" fill="#000000"/><path d="M21 130 Q21 160 70 160" fill="none" stroke="#000000" stroke-width="8"/><circle cx="76" cy="160" r="10" fill="#000000"/>)");
    case AudioSetupIcon::microphone:
        return audioSetupSvg (27, 37, R"(<rect x="8" y="0" width="11" height="20" rx="5.5" fill="#FFFFFF"/><path d="M3 15 Q3 26 13.5 26 Q24 26 24 15" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="12.5" y="26" width="2" height="8" fill="#FFFFFF"/><rect x="6" y="34" width="15" height="3" fill="#FFFFFF"/>)");
    case AudioSetupIcon::instrument:
        return audioSetupSvg (15, 36, R"(<rect x="6" y="0" width="3" height="18" fill="#FFFFFF"/><path d="M7.5 16 Q15 18 14 26 Q13 36 7.5 36 Q2 36 1 26 Q0 18 7.5 16 Z" fill="#FFFFFF"/>)");
    case AudioSetupIcon::line:
        return audioSetupSvg (28, 24, R"(<circle cx="16" cy="12" r="10" fill="none" stroke="#FFFFFF" stroke-width="2"/><path d="M0 11 H14 V8 L19 12 L14 16 V13 H0 Z" fill="#FFFFFF"/>)");
    case AudioSetupIcon::wireless:
        return audioSetupSvg (40, 30, R"(<circle cx="20" cy="26" r="3" fill="#FFFFFF"/><path d="M12 19 A11 11 0 0 1 28 19 M6 13 A19 19 0 0 1 34 13 M0 7 A27 27 0 0 1 40 7" fill="none" stroke="#FFFFFF" stroke-width="3"/>)");
    case AudioSetupIcon::gear:
        return audioSetupSvg (17, 18, R"(<circle cx="8.5" cy="9" r="6" fill="none" stroke="#FF4F4F4F" stroke-width="4" stroke-dasharray="3 2"/><circle cx="8.5" cy="9" r="2.5" fill="#FF4F4F4F"/>)");
    case AudioSetupIcon::cross:
        return audioSetupSvg (10, 10, R"(<path d="M1 1 L9 9 M9 1 L1 9" stroke="#FFFFFF" stroke-width="2"/>)");
    case AudioSetupIcon::picker:
        // Needs the svg delimiter because the body contains url(#g) followed by a quote, and that
        // pair of characters would end a plain raw string early.
        return audioSetupSvg (28, 28, R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#E3E3E3"/></linearGradient></defs><circle cx="14" cy="14" r="12" fill="none" stroke="url(#g)" stroke-opacity="0.3" stroke-width="4" stroke-dasharray="5 2"/><path d="M17 7 L21 11 L12 20 L8 20 L8 16 Z" fill="#FFFFFF"/>)svg");
    case AudioSetupIcon::chain:
        return audioSetupSvg (22, 21, R"(<rect x="1" y="6" width="12" height="9" rx="4.5" fill="none" stroke="#FFFFFF" stroke-width="2"/><rect x="9" y="6" width="12" height="9" rx="4.5" fill="none" stroke="#FFFFFF" stroke-width="2"/>)");
    case AudioSetupIcon::warning:
        // The canvas is 58 x 51. The routing page draws the triangle at about half that size, 29 x
        // 26, so fine detail would be lost there.
        return audioSetupSvg (58, 51, R"(<path d="M29 0 L58 51 H0 Z" fill="#F4C10D"/><rect x="27" y="16" width="4" height="20" fill="#000000"/><rect x="27" y="40" width="4" height="4" fill="#000000"/>)");
    }

    // A value outside the enumerators gives an empty text, which does not parse, so
    // makeAudioSetupIcon() returns null for it.
    return {};
}
} // namespace

std::unique_ptr<juce::Drawable> makeAudioSetupIcon (AudioSetupIcon icon)
{
    const auto svg = audioSetupIconSvg (icon);

    // parseXML() returns null for text that is not well-formed, and the function then falls
    // through to a null drawable. The parsed XML is needed just while the drawable is built and is
    // freed on return.
    if (auto xml = juce::parseXML (svg))
        return juce::Drawable::createFromSVG (*xml);

    return {};
}

std::unique_ptr<juce::Drawable> makeWhiteHeadset()
{
    auto headset = makeAudioSetupIcon (AudioSetupIcon::headset);

    // Recolours a drawable made for this call, so headsets handed out elsewhere stay black.
    // replaceColour() also reaches the child shapes, which covers the strokes as well as the
    // fills. A null headset is passed on to the caller.
    if (headset != nullptr)
        headset->replaceColour (juce::Colours::black, juce::Colours::white);

    return headset;
}
