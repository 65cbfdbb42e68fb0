/*
 * Holds the SVG artwork and resolves a product id to a drawable in three steps: the model table
 * gives the id's picture key, the key is searched for in a table built on first use, and the bytes
 * found are parsed. An id without a key, or with a key that no row carries, ends at the generic
 * picture, so the lookup always has something to return. Rows store pointers to static data and
 * not copies of it, which makes them cheap to build and lets callers keep the returned references.
 */
#include "core/DeviceImages.h"

#include "core/DevicePictureData.h"
#include "transport/hid/SupportedModels.h"

#include <array>
#include <utility>
#include <vector>

namespace
{
// Placeholder artwork drawn for this program: a body, an outline and a few details per
// model, in the proportions of the model's picture. Colours: #282c34 outline, #78808c
// body, #1e2024 detail, #c8ced6 light detail.

const char ebrelSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="377" height="1581" viewBox="0 0 377 1581">
<rect x="40" y="20" width="297" height="1541" rx="80" fill="#78808c" stroke="#282c34" stroke-width="16"/>
<circle cx="188" cy="260" r="130" fill="#1e2024"/>
<rect x="150" y="560" width="76" height="720" rx="30" fill="#c8ced6"/>
<circle cx="188" cy="1420" r="40" fill="#1e2024"/>
</svg>)";

// The raw string ends at the first closing parenthesis followed by a double quote, so an attribute
// value ending in a parenthesis, such as a url() or rgb() fill, would cut the text short. Hex
// colours avoid that; artwork that needs such values needs a custom raw string delimiter.
const char trelmoSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1206" height="375" viewBox="0 0 1206 375">
<rect x="20" y="40" width="1166" height="295" rx="60" fill="#78808c" stroke="#282c34" stroke-width="14"/>
<circle cx="200" cy="188" r="90" fill="#1e2024"/>
<rect x="380" y="150" width="600" height="76" rx="30" fill="#c8ced6"/>
<circle cx="1080" cy="188" r="40" fill="#1e2024"/>
</svg>)";

// Half-pixel centres are intentional in odd widths: 49 / 2 = 24.5 puts both circles on the middle
// axis of the body, which spans 4 to 45.
const char talvoProSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="49" height="364" viewBox="0 0 49 364">
<rect x="4" y="4" width="41" height="356" rx="18" fill="#78808c" stroke="#282c34" stroke-width="3"/>
<circle cx="24.5" cy="40" r="15" fill="#1e2024"/>
<circle cx="24.5" cy="300" r="6" fill="#c8ced6"/>
</svg>)";

// The light bar is centred too: 17 + 13 / 2 = 23.5, half of the width 47.
const char talvoGo2Svg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="47" height="251" viewBox="0 0 47 251">
<rect x="4" y="4" width="39" height="243" rx="16" fill="#78808c" stroke="#282c34" stroke-width="3"/>
<circle cx="23.5" cy="36" r="14" fill="#1e2024"/>
<rect x="17" y="140" width="13" height="40" rx="5" fill="#c8ced6"/>
</svg>)";

const char pellan2TxSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="82" height="85" viewBox="0 0 82 85">
<rect x="6" y="6" width="70" height="73" rx="14" fill="#78808c" stroke="#282c34" stroke-width="3"/>
<circle cx="41" cy="36" r="18" fill="#1e2024"/>
<rect x="26" y="64" width="30" height="6" rx="3" fill="#c8ced6"/>
</svg>)";

// Same canvas and body as the transmitter, so the two line up when shown at the same scale; the
// details alone tell them apart.
const char pellan2RxSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="82" height="85" viewBox="0 0 82 85">
<rect x="6" y="6" width="70" height="73" rx="14" fill="#78808c" stroke="#282c34" stroke-width="3"/>
<rect x="18" y="18" width="46" height="30" rx="4" fill="#1e2024"/>
<circle cx="28" cy="64" r="6" fill="#c8ced6"/>
<circle cx="54" cy="64" r="6" fill="#c8ced6"/>
</svg>)";

// Left and right details mirror each other, since 170 + 387 = 557, the full width. Changing the
// width means moving one of each pair.
const char rimbelSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="557" height="554" viewBox="0 0 557 554">
<rect x="20" y="60" width="517" height="434" rx="50" fill="#78808c" stroke="#282c34" stroke-width="12"/>
<circle cx="170" cy="230" r="80" fill="#1e2024"/>
<circle cx="387" cy="230" r="80" fill="#1e2024"/>
<circle cx="170" cy="400" r="30" fill="#c8ced6"/>
<circle cx="387" cy="400" r="30" fill="#c8ced6"/>
</svg>)";

const char quelbySvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="49" height="40" viewBox="0 0 49 40">
<rect x="2" y="4" width="45" height="32" rx="5" fill="#78808c" stroke="#282c34" stroke-width="2"/>
<circle cx="12" cy="16" r="4" fill="#1e2024"/>
<circle cx="24.5" cy="16" r="4" fill="#1e2024"/>
<circle cx="37" cy="16" r="4" fill="#1e2024"/>
<rect x="8" y="26" width="33" height="4" rx="2" fill="#c8ced6"/>
</svg>)";

const char ostrelTxSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="592" height="610" viewBox="0 0 592 610">
<rect x="40" y="40" width="512" height="530" rx="90" fill="#78808c" stroke="#282c34" stroke-width="14"/>
<circle cx="296" cy="260" r="140" fill="#1e2024"/>
<circle cx="296" cy="480" r="34" fill="#c8ced6"/>
</svg>)";

// One unit narrower than the transmitter's 592, so the body is 511 wide instead of 512 to keep the
// margin of 40 on both sides.
const char ostrelRxSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="591" height="610" viewBox="0 0 591 610">
<rect x="40" y="40" width="511" height="530" rx="90" fill="#78808c" stroke="#282c34" stroke-width="14"/>
<rect x="130" y="130" width="331" height="200" rx="20" fill="#1e2024"/>
<circle cx="200" cy="450" r="40" fill="#c8ced6"/>
<circle cx="391" cy="450" r="40" fill="#c8ced6"/>
</svg>)";

// The base is a separate shape: the body ends at y = 440 and the base starts at 460.
const char belvixUsbSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="356" height="535" viewBox="0 0 356 535">
<rect x="70" y="20" width="216" height="420" rx="100" fill="#78808c" stroke="#282c34" stroke-width="10"/>
<circle cx="178" cy="150" r="80" fill="#1e2024"/>
<rect x="60" y="460" width="236" height="55" rx="20" fill="#282c34"/>
</svg>)";

const char arvolaSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="169" height="627" viewBox="0 0 169 627">
<rect x="20" y="10" width="129" height="607" rx="60" fill="#78808c" stroke="#282c34" stroke-width="8"/>
<circle cx="84.5" cy="110" r="55" fill="#1e2024"/>
<circle cx="84.5" cy="420" r="18" fill="#c8ced6"/>
</svg>)";

const char briskoSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="610" height="634" viewBox="0 0 610 634">
<rect x="20" y="20" width="570" height="594" rx="40" fill="#78808c" stroke="#282c34" stroke-width="12"/>
<rect x="70" y="70" width="470" height="180" rx="16" fill="#1e2024"/>
<circle cx="140" cy="400" r="50" fill="#1e2024"/>
<circle cx="305" cy="400" r="50" fill="#1e2024"/>
<circle cx="470" cy="400" r="50" fill="#1e2024"/>
<rect x="90" y="520" width="430" height="40" rx="16" fill="#c8ced6"/>
</svg>)";

// Drawn once for two models; its row carries a single key that names both.
const char varnelTxSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="591" height="613" viewBox="0 0 591 613">
<rect x="40" y="40" width="511" height="533" rx="120" fill="#78808c" stroke="#282c34" stroke-width="14"/>
<circle cx="295.5" cy="280" r="150" fill="#1e2024"/>
<rect x="200" y="480" width="191" height="30" rx="15" fill="#c8ced6"/>
</svg>)";

const char varnelRxSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="591" height="609" viewBox="0 0 591 609">
<rect x="40" y="40" width="511" height="529" rx="120" fill="#78808c" stroke="#282c34" stroke-width="14"/>
<rect x="140" y="140" width="311" height="180" rx="24" fill="#1e2024"/>
<rect x="200" y="420" width="191" height="60" rx="30" fill="#c8ced6"/>
</svg>)";

// SVG paints in document order, so the dark lid, y 3 to 13, covers the top edge of the body, which
// starts at y = 8. Swapping the two rectangles would hide part of the lid.
const char nestraSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="68" height="51" viewBox="0 0 68 51">
<rect x="3" y="8" width="62" height="40" rx="10" fill="#78808c" stroke="#282c34" stroke-width="2"/>
<rect x="10" y="3" width="48" height="10" rx="5" fill="#282c34"/>
<circle cx="34" cy="32" r="4" fill="#c8ced6"/>
</svg>)";

const char pellan3TxSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="311" height="317" viewBox="0 0 311 317">
<rect x="20" y="20" width="271" height="277" rx="50" fill="#78808c" stroke="#282c34" stroke-width="8"/>
<circle cx="155.5" cy="140" r="70" fill="#1e2024"/>
<rect x="110" y="250" width="91" height="16" rx="8" fill="#c8ced6"/>
</svg>)";

// The two lights sit symmetrically, 110 + 201 = 311, the width.
const char pellan3RxSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="311" height="317" viewBox="0 0 311 317">
<rect x="20" y="20" width="271" height="277" rx="50" fill="#78808c" stroke="#282c34" stroke-width="8"/>
<rect x="70" y="70" width="171" height="100" rx="12" fill="#1e2024"/>
<circle cx="110" cy="230" r="20" fill="#c8ced6"/>
<circle cx="201" cy="230" r="20" fill="#c8ced6"/>
</svg>)";

// Fallback artwork, kept out of the picture table because it is reached by a failed lookup and not
// by a key.
const char genericSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="202" height="201" viewBox="0 0 202 201">
<rect x="16" y="16" width="170" height="169" rx="30" fill="#78808c" stroke="#282c34" stroke-width="6"/>
<circle cx="101" cy="86" r="40" fill="#1e2024"/>
<rect x="56" y="146" width="90" height="12" rx="6" fill="#c8ced6"/>
</svg>)";

// Wraps an SVG literal as a picture. The caller passes sizeof of the array, because the length is
// lost once the array decays to a pointer. Width and height repeat the numbers in the svg element
// by hand, and nothing compares them, so a change to the artwork's size must be made in both
// places.
constexpr DevicePicture svgPicture (const char* model, const char* text, size_t size, int width, int height)
{
    // sizeof counts the terminating zero, which is not part of the document: an array holding
    // "abc" has sizeof 4 and gives size 3.
    return {model, DevicePicture::Kind::svg, text, size - 1, width, height};
}

/** One picture, under the key the model table's rows name it by. */
struct PictureRow
{
    // The key is picture.model. It is compared as a whole and case-sensitively, so a shared key
    // such as "Varnel transmitter; Galvo transmitter" must be spelled the same in the model table,
    // separator included.
    DevicePicture picture;
};

const DevicePicture generic = svgPicture ("generic device", genericSvg, sizeof (genericSvg), 202, 201);

/** The picture table: the vector pictures written here, then the generated raster ones. */
const std::vector<PictureRow>& pictureRows()
{
    using namespace DevicePictureData;
    // Initialised once, on the first call, and not changed afterwards, so references to its rows
    // stay valid until the program ends.
    static const auto rows = []
    {
        // The search takes the first match, so a vector picture wins over a raster one with the
        // same key.
        std::vector<PictureRow> r{
            {svgPicture ("Ebrel", ebrelSvg, sizeof (ebrelSvg), 377, 1581)},
            {svgPicture ("Trelmo", trelmoSvg, sizeof (trelmoSvg), 1206, 375)},
            {svgPicture ("TalvoPro", talvoProSvg, sizeof (talvoProSvg), 49, 364)},
            {svgPicture ("TalvoGo2", talvoGo2Svg, sizeof (talvoGo2Svg), 47, 251)},
            {svgPicture ("Pellan2 transmitter", pellan2TxSvg, sizeof (pellan2TxSvg), 82, 85)},
            {svgPicture ("Pellan2 receiver", pellan2RxSvg, sizeof (pellan2RxSvg), 82, 85)},
            {svgPicture ("Rimbel", rimbelSvg, sizeof (rimbelSvg), 557, 554)},
            {svgPicture ("Quelby", quelbySvg, sizeof (quelbySvg), 49, 40)},
            {svgPicture ("Ostrel transmitter", ostrelTxSvg, sizeof (ostrelTxSvg), 592, 610)},
            {svgPicture ("Ostrel receiver", ostrelRxSvg, sizeof (ostrelRxSvg), 591, 610)},
            {svgPicture ("Belvix USB", belvixUsbSvg, sizeof (belvixUsbSvg), 356, 535)},
            {svgPicture ("Arvola 5th Gen", arvolaSvg, sizeof (arvolaSvg), 169, 627)},
            {svgPicture ("Brisko", briskoSvg, sizeof (briskoSvg), 610, 634)},
            {svgPicture ("Varnel transmitter; Galvo transmitter", varnelTxSvg, sizeof (varnelTxSvg), 591, 613)},
            {svgPicture ("Varnel receiver", varnelRxSvg, sizeof (varnelRxSvg), 591, 609)},
            {svgPicture ("Nestra charging cases", nestraSvg, sizeof (nestraSvg), 68, 51)},
            {svgPicture ("Pellan3 transmitter; Galvo receiver", pellan3TxSvg, sizeof (pellan3TxSvg), 311, 317)},
            {svgPicture ("Pellan3 receiver", pellan3RxSvg, sizeof (pellan3RxSvg), 311, 317)},
        };
        // The raster pictures come from the generated data, each under its own key.
        for (size_t i = 0; i < pngPictureCount; ++i)
        {
            const auto& png = pngPictures[i];
            // Copies the pointers and not the PNG bytes, which stay in the generated arrays. The
            // size is taken as it is, since binary data has no terminator to drop as the SVG texts
            // do.
            r.push_back ({{png.key, DevicePicture::Kind::png, png.data, png.size, png.width, png.height}});
        }
        return r;
    }();
    return rows;
}
} // namespace

const DevicePicture& getGenericDevicePicture()
{
    return generic;
}

const DevicePicture& getDeviceTypePicture (uint16_t deviceTypeId)
{
    const auto key = pictureKeyOf (deviceTypeId);
    // An empty key goes straight to the generic picture without searching, or even building, the
    // table.
    if (key.isNotEmpty())
        for (const auto& row : pictureRows())
            if (key == row.picture.model)
                return row.picture;
    // Reached for an empty key and also for a key that matches no row, so a misspelled key shows
    // up as the generic picture and not as an error.
    return generic;
}

std::unique_ptr<juce::Drawable> createDrawable (const DevicePicture& picture)
{
    // A default-constructed DevicePicture has null data and size 0 and ends here, before the
    // parser sees it.
    if (picture.data == nullptr || picture.size == 0)
        return nullptr;
    // JUCE recognises the format from the bytes themselves, trying the image formats and then SVG,
    // so picture.kind plays no part here.
    return juce::Drawable::createFromImageData (picture.data, picture.size);
}

std::unique_ptr<juce::Drawable> getDeviceTypeImage (uint16_t deviceTypeId)
{
    return createDrawable (getDeviceTypePicture (deviceTypeId));
}
