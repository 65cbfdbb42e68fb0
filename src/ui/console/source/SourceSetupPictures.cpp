/*
 * Builds the pictures of the source setup from SVG text held in the code, from the shared audio
 * setup icons and, for most wireless models, from the device images. The plain icons drawn here
 * pass through svgText and fromSvg, which parse them into a new vector drawable on each call. The
 * microphone types and the Belvix picture go through rasterOf instead, which draws the vector
 * once, keeps its pixels in a cache until the program ends and wraps them in a new drawable each
 * time. A microphone type or wireless model outside the known values gives null, so a caller has
 * to check before using the result.
 */
#include "ui/console/source/SourceSetupPictures.h"

#include "core/DeviceImages.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/DeviceClassIds.h"
#include "transport/hid/SupportedModels.h"
#include "ui/console/home/AudioSetupIcons.h"

#include <map>

namespace source_setup_pictures
{
namespace
{
// The view box equals the stated size, so one unit in `body` is one pixel at natural size. The
// body is inserted unescaped and must already be valid SVG markup.
juce::String svgText (int w, int h, const juce::String& body)
{
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 )" + juce::String (w) + " " + juce::String (h) + "\" width=\"" + juce::String (w) + "\" height=\"" + juce::String (h) + "\">" + body + "</svg>";
}

std::unique_ptr<juce::Drawable> fromSvg (int w, int h, const juce::String& body)
{
    // Text that does not parse as XML yields no drawable, which rasterOf has to allow for.
    if (auto xml = juce::parseXML (svgText (w, h, body)))
        return juce::Drawable::createFromSVG (*xml);

    return {};
}

/** Draws the vector picture once into pixels of its stored size; later calls share them. */
std::unique_ptr<juce::Drawable> rasterOf (const juce::String& key, int w, int h, const std::function<juce::String()>& body)
{
    // The cache below has no lock, so it relies on every call coming from the message thread.
    CORVANE_ASSERT_MESSAGE_THREAD();
    static std::map<juce::String, juce::Image> cache;
    // Only the key identifies a picture: once an entry is filled, `w`, `h` and `body` are ignored.
    // Two different pictures must therefore never share a key.
    auto& image = cache[key];

    if (!image.isValid())
    {
        // The image starts transparent and counts as valid from here on, so if the SVG fails to
        // parse, the blank image stays cached and is not tried again.
        image = juce::Image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);

        if (auto vector = fromSvg (w, h, body()))
            vector->drawWithin (g, {0.0f, 0.0f, (float)w, (float)h}, juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    auto picture = std::make_unique<juce::DrawableImage>();
    // juce::Image is a counted reference to its pixels, so this copy costs no pixel memory.
    picture->setImage (image);
    return picture;
}

/** A microphone of the given stored width (height 150): a grille on a body, shaded greys. */
juce::String microphoneBody (int w, bool wideHead)
{
    // Both shapes are centred by halving the space left over. At width 58 with a narrow head, the
    // head is 46.4 wide and starts at 5.8; the body is 29 wide and starts at 14.5.
    const auto fw = (float)w;
    const auto head = wideHead ? fw * 0.9f : fw * 0.8f;
    const auto body = fw * 0.5f;
    juce::String s;
    s << "<rect x=\"" << (fw - head) / 2 << "\" y=\"4\" width=\"" << head << "\" height=\"" << (wideHead ? 80 : 60) << "\" rx=\""
      << head / 2.5f << "\" fill=\"#9A9EA6\" stroke=\"#3A3D42\" stroke-width=\"3\"/>";
    // The body begins where the head ends (4 + 60 = 64, or 4 + 80 = 84) and both variants end at
    // 146, inside the 150 high picture.
    s << "<rect x=\"" << (fw - body) / 2 << "\" y=\"" << (wideHead ? 84 : 64) << "\" width=\"" << body << "\" height=\"" << (wideHead ? 62 : 82)
      << "\" rx=\"" << body / 4 << "\" fill=\"#4A4E55\"/>";
    return s;
}

struct TypePicture
{
    int width;
    bool wideHead;
};

// The index is the microphone type, so the order matters and a new type goes at the end. Entry 0
// supplies only its width, because that type has a shape of its own.
constexpr TypePicture typePictures[] = {{23, false}, {58, false}, {53, false}, {65, false}, {150, true}, {47, false}, {37, false}, {41, false}, {41, false}, {37, false}, {150, true}};
} // namespace

std::unique_ptr<juce::Drawable> makeUsbTrident()
{
    return fromSvg (23, 36, R"(<path d="M11.5 0 L16 6 H13 V24 L19 18 V14 H22 V20 L13 27 V30 H10 V22 L1 16 V11 H4 V15 L10 19 V6 H7 Z" fill="#FFFFFF"/><circle cx="11.5" cy="32.5" r="3.5" fill="#FFFFFF"/>)");
}

std::unique_ptr<juce::Drawable> makeBluetooth()
{
    return makeAudioSetupIcon (AudioSetupIcon::bluetooth);
}

std::unique_ptr<juce::Drawable> makeHeadset()
{
    return makeAudioSetupIcon (AudioSetupIcon::headset);
}

std::unique_ptr<juce::Drawable> makeMicrophone()
{
    return fromSvg (19, 28, R"(<rect x="5" y="0" width="9" height="16" rx="4.5" fill="#000000"/><path d="M2 12 Q2 21 9.5 21 Q17 21 17 12" fill="none" stroke="#000000" stroke-width="2"/><rect x="8.5" y="21" width="2" height="5" fill="#000000"/><rect x="4" y="26" width="11" height="2" fill="#000000"/>)");
}

std::unique_ptr<juce::Drawable> makeInstrumentJack()
{
    return makeAudioSetupIcon (AudioSetupIcon::instrument);
}

std::unique_ptr<juce::Drawable> makeMicrophoneType (int type)
{
    if (type < 0 || type >= (int)std::size (typePictures))
        return {};

    const auto picture = typePictures[type];

    if (type == 0)
        return rasterOf ("type0", picture.width, 150, []
                         { return juce::String (R"(<rect x="8" y="0" width="7" height="70" fill="#3A3D42"/><rect x="3" y="70" width="17" height="76" rx="4" fill="#9A9EA6" stroke="#3A3D42" stroke-width="2"/>)"); });

    // The type number is part of the key, so types 7 and 8 keep separate entries although their
    // sizes match.
    return rasterOf ("type" + juce::String (type), picture.width, 150, [picture]
                     { return microphoneBody (picture.width, picture.wideHead); });
}

std::unique_ptr<juce::Drawable> makeGenericTransmitter()
{
    return fromSvg (155, 155, R"(<rect x="0" y="0" width="155" height="155" rx="28" fill="#000000"/><path d="M40 60 L60 100 L77.5 68 L95 100 L115 60" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linejoin="round"/><circle cx="77.5" cy="122" r="7" fill="#FFFFFF"/>)");
}

std::unique_ptr<juce::Drawable> makeWirelessModel (int model)
{
    // The models' own pictures are the device pictures of their transmitters.
    switch (model)
    {
    case -1:
    case 5:
        return makeGenericTransmitter();
    case 0:
        return getDeviceTypeImage (firstProductIdOfClass (DeviceClass::pellan2Tx));
    case 1:
        return getDeviceTypeImage (firstProductIdOfClass (DeviceClass::varnelTx));
    case 2:
        return getDeviceTypeImage (firstProductIdOfClass (DeviceClass::ostrelTx));
    case 3:
        return getDeviceTypeImage (firstProductIdOfClass (DeviceClass::dolvar));
    default:
        return {};
    }
}

std::unique_ptr<juce::Drawable> makeSignalMark (int step)
{
    static const char* arcs[] = {R"(<path d="M20 36 A19 19 0 0 1 46 36" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>)",
                                 R"(<path d="M12 26 A30 30 0 0 1 54 26" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>)",
                                 R"(<path d="M4 15 A42 42 0 0 1 62 15" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>)"};
    juce::String body (R"(<circle cx="33" cy="44" r="5" fill="#FFFFFF"/>)");

    // Clamping keeps the index inside the three arcs, which run from the innermost outwards: step
    // 2 draws the dot and two arcs, -1 the dot alone, 7 all three.
    for (int i = 0; i < juce::jlimit (0, 3, step); ++i)
        body << arcs[i];

    return fromSvg (66, 49, body);
}

std::unique_ptr<juce::Drawable> makeRemoteMuteBadge()
{
    // The raw string needs its own delimiter because the gradient reference in the markup contains
    // a closing bracket followed by a quote, which would end a plain raw string.
    return fromSvg (82, 82, R"svg(<defs><linearGradient id="r" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FF0000"/><stop offset="1" stop-color="#BB0000"/></linearGradient></defs><circle cx="41" cy="41" r="41" fill="url(#r)"/><path d="M22 33 H31 L43 23 V59 L31 49 H22 Z" fill="#1A1A1A"/><path d="M49 33 L61 49 M61 33 L49 49" stroke="#1A1A1A" stroke-width="5" stroke-linecap="round"/>)svg");
}

std::unique_ptr<juce::Drawable> makeBelvixUsb()
{
    return rasterOf ("belvix", 116, 116, []
                     { return juce::String (R"(<rect x="38" y="4" width="40" height="70" rx="20" fill="#9A9EA6" stroke="#3A3D42" stroke-width="3"/><rect x="50" y="74" width="16" height="26" fill="#4A4E55"/><rect x="30" y="100" width="56" height="12" rx="6" fill="#4A4E55"/>)"); });
}
} // namespace source_setup_pictures
