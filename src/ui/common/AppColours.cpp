/*
 * Turns numeric ids into colours and gradients from tables fixed at compile time. The single
 * look-ups check the index and make the colour from a packed value on the spot, while the arrays
 * handed out as spans and the gradient lists are built once, on first request, and then shared. A
 * gradient takes two steps: an id selects a stop list, and makeGradient stretches such a list over
 * a rectangle. Ids outside a table do not fail; they give transparent black or an empty list,
 * which makeGradient in turn makes transparent.
 */
#include "ui/common/AppColours.h"

#include <array>
#include <cstdint>

namespace
{
// Ids the palette gives no colour.
constexpr uint32_t none = 0x00000000u;

// Each value is packed as alpha, red, green, blue, and its place in the table is its id, so
// inserting or removing an entry renumbers all those after it. Id 21, 0x37ffffff, is white at
// alpha 55 of 255. With entries missing at the end the array would still compile, the rest filled
// with zero, the same value as none.
constexpr std::array<uint32_t, 259> palette{
    0xff000000u, 0xffffffffu, 0x00000000u, 0x00ffffffu, 0xff4b4b4bu, 0xffffffffu, 0xffffffffu, 0xffa5a5a5u, // 0-7
    0xffffffffu, 0xff4a4a4au, 0xffffffffu, 0xff545554u, 0xff353535u, 0xffdadadau, 0xff444548u, 0xff2a65d9u, // 8-15
    0xffaf9862u, 0xffe4e4e4u, 0xff8c8c8cu, 0xff9f9f9fu, 0xfff3f3f3u, 0x37ffffffu, 0xff656565u, 0xff3f3f3fu, // 16-23
    0xff4681cdu, 0xff65c979u, 0xffcd5e46u, 0xffcececeu, 0xff2d2d2du, 0xff000000u, 0xff1e1e1eu, 0xff424242u, // 24-31
    0xff212121u, 0xff232323u, 0xffab9975u, 0xffe8e0ceu, 0xff161616u, 0xff666666u, 0xff787c7cu, 0xff3e77eau, // 32-39
    0xffd45947u, 0xffffffffu, 0xffff0000u, 0xff3d8ae4u, 0xff008937u, 0xff424242u, 0xff1e1e1eu, 0xff5296dbu, // 40-47
    0xffaf9763u, 0xff545454u, 0xff505050u, 0xff151515u, 0xff414141u, 0xff24fd02u, 0xffffe600u, 0xffff1111u, // 48-55
    0xff151515u, 0xff24ff00u, 0xffffe600u, 0xffff0000u, 0xff1a1a1au, 0xff424242u, 0xff000000u, 0xff414141u, // 56-63
    0xffffffffu, 0xff131313u, 0xff42accdu, 0xfff4c10du, 0xffd88100u, 0xff24ff00u, 0xff5f5f5fu, 0xff1e1e1eu, // 64-71
    0xffa50059u, 0xff1a8200u, 0xff0068bcu, 0xffc88400u, 0xff1000cbu, 0xffad0000u, 0xff202020u, 0xff24ff00u, // 72-79
    0xffff0000u, 0xffffc700u, 0xff8c8c8cu, 0xff0e0e0eu, 0xffb60000u, 0x0fff0000u, 0xff2d2d2du, 0xffffffffu, // 80-87
    0xff001b24u, 0xff494949u, 0xff000000u, 0xff3d3d3du, 0xff828282u, 0xff0066ffu, 0xffe3e3e3u, 0xffffffffu, // 88-95
    0xff0645bfu, 0xffd12a2au, 0xff2ad159u, 0xffa49060u, 0xffffb800u, 0xff2d2d2du, 0xff414141u, 0xffffffffu, // 96-103
    0xff24ff00u, 0xff414141u, 0xff000000u, 0xff414141u, 0xff2d2d2du, 0xffb49d71u, 0xff343434u, 0xff2d2d2du, // 104-111
    0xffddddddu, 0xff127e00u, 0xff0645bfu, 0xff851111u, 0xffc16623u, 0xffc69b02u, 0xff2d2d2du, 0xff000000u, // 112-119
    0xff414141u, 0xff0a0a0au, 0xff323232u, 0xff6a6a6au, 0xff1d1d1du, 0xffffffffu, 0xff383838u, 0xff292929u, // 120-127
    0xff000000u, 0xff252525u, 0xff3a3a3au, 0xff212121u, 0xff747474u, 0xff868686u, 0xff4b4b4bu, 0xffc4c4c4u, // 128-135
    0xff424242u, 0xff2d2d2du, 0xff2b2b2bu, 0xff505050u, none, 0xffaa5200u, 0xff0be101u, 0xff3a3a3au,        // 136-143
    0xffcd2323u, 0xffe41111u, 0xffbdbdbdu, 0xff323232u, 0xff414141u, 0x004e4e4eu, 0xff2b2b2bu, 0xffd29700u, // 144-151
    0xff303030u, 0xff0f0f0fu, 0xff2d2d2du, 0xff010101u, 0xffffc700u, 0xff42ba24u, 0x1900ffd1u, 0xff151515u, // 152-159
    0xff424242u, 0xff2d2d2du, 0xff494949u, 0xffffffffu, 0xff909090u, 0xff202020u, 0xff2d2d2du, 0xff424242u, // 160-167
    0xffc1c1c1u, 0xff414141u, 0xff656565u, 0xff3d3d3du, 0xff171717u, 0xff141414u, none, none,               // 168-175
    none, none, none, none, 0xff505050u, 0xff3d3d3du, 0xff101010u, 0xff595959u,                             // 176-183
    0xff202020u, 0xff4e4e4eu, 0xff26b1ffu, 0xff6b6b6bu, 0xff4d4d4du, 0xff979797u, 0xff4f4f4fu, 0xff646464u, // 184-191
    0xff3f3f3fu, 0xff0067a0u, 0xff6bcaffu, 0xff00456bu, 0xffb4b4b4u, 0xff929292u, 0xff1b3f53u, 0xfff0faffu, // 192-199
    0xff0085ffu, none, 0xffaeaeaeu, none, none, none, 0xffc4c4c4u, none,                                    // 200-207
    0xff394558u, 0xff161d2fu, 0xffedededu, none, 0xff312c21u, 0xff676051u, none, 0xff575148u,               // 208-215
    0xff28251du, 0xff343028u, 0xff000000u, 0xff1b1b1bu, 0xff333333u, 0xff3d3d3du, 0xffcc0a0au, 0xffcc0a0au, // 216-223
    0xffc4c4c4u, 0xffffa800u, 0xffe0e0e0u, 0xffb57f22u, 0xff626262u, 0xff430a0au, 0xfffff0f0u, none,        // 224-231
    none, none, none, none, none, none, none, none,                                                         // 232-239
    none, none, none, none, 0xff131313u, 0xff3d3d3du, 0xff171717u, 0xffffda1bu,                             // 240-247
    0xff6d6f6eu, 0xffd4d7d6u, 0xffbdff00u, 0xff262626u, 0xff333333u, 0xff9146ffu, 0xffebab07u, 0xff2d8cffu, // 248-255
    0xffe40000u, 0xff34c700u, 0xff818181u,                                                                  // 256-258
};

// The span types of the getters fix the lengths at 12 and 4, so a longer or shorter table stops
// the build until the header changes too.
constexpr std::array<uint32_t, 12> indexedColourValues{
    0xffdd1919u, 0xffff7a00u, 0xffffb800u, 0xffffe600u, 0xff7ecc00u, 0xff00b800u, 0xff00daa6u, 0xff00cbf8u, 0xff0047ffu, 0xff7000ffu, 0xffad00ffu, 0xffff00e5u};

constexpr std::array<uint32_t, 4> headphoneColourValues{
    0xffd43580u, 0xff59dd20u, 0xff00c0e0u, 0xfffdba0eu};

// One stop in a form that can be a compile-time constant; gradientList turns it into a colour and
// position pair.
struct RawStop
{
    uint32_t argb;
    float position;
};

// A fixed-size row, so that lists of different lengths share one constant table. The slots past
// count are zero and are not stops.
struct RawGradient
{
    // Has to equal the number of stops written in the row: a lower count drops the last ones, a
    // higher one up to 5 adds transparent black stops at position 0.
    int count;
    RawStop stops[5];
};

// Lists 12 to 23 run through the hues of the indexed colours, brighter to darker; list 25
// is the level-meter scale.
constexpr std::array<RawGradient, 26> gradients{{
    {1, {{0xff000000u, 0.0f}}},                                                                                        // 0
    {1, {{0xff1a1a1au, 0.0f}}},                                                                                        // 1
    {1, {{0xff414141u, 0.0f}}},                                                                                        // 2
    {2, {{0xff1f1f1fu, 0.0f}, {0xff4b4b4bu, 1.0f}}},                                                                   // 3
    {2, {{0xff565656u, 0.0f}, {0xff292929u, 1.0f}}},                                                                   // 4
    {2, {{0xffe64185u, 0.0f}, {0xffc1287bu, 1.0f}}},                                                                   // 5
    {2, {{0xff86dd51u, 0.0f}, {0xff42bd2bu, 1.0f}}},                                                                   // 6
    {2, {{0xff00c0e0u, 0.0f}, {0xff0098c3u, 1.0f}}},                                                                   // 7
    {2, {{0xffffc839u, 0.0f}, {0xffff9533u, 1.0f}}},                                                                   // 8
    {2, {{0xff2b55eau, 0.0f}, {0xff002ed2u, 1.0f}}},                                                                   // 9
    {2, {{0xffcf3232u, 0.0f}, {0xff941717u, 1.0f}}},                                                                   // 10
    {2, {{0xff404040u, 0.0f}, {0xff0b0b0bu, 1.0f}}},                                                                   // 11
    {2, {{0xffff0000u, 0.0f}, {0xffbc0000u, 1.0f}}},                                                                   // 12
    {2, {{0xffff8a00u, 0.0f}, {0xffb96400u, 1.0f}}},                                                                   // 13
    {2, {{0xffffc700u, 0.0f}, {0xffc29800u, 1.0f}}},                                                                   // 14
    {2, {{0xffffe600u, 0.0f}, {0xffddc700u, 1.0f}}},                                                                   // 15
    {2, {{0xff9eff00u, 0.0f}, {0xff76be00u, 1.0f}}},                                                                   // 16
    {2, {{0xff24ff00u, 0.0f}, {0xff1abd00u, 1.0f}}},                                                                   // 17
    {2, {{0xff00ffc2u, 0.0f}, {0xff00c294u, 1.0f}}},                                                                   // 18
    {2, {{0xff00d1ffu, 0.0f}, {0xff009abcu, 1.0f}}},                                                                   // 19
    {2, {{0xff000affu, 0.0f}, {0xff0008bfu, 1.0f}}},                                                                   // 20
    {2, {{0xff7000ffu, 0.0f}, {0xff4f00b5u, 1.0f}}},                                                                   // 21
    {2, {{0xffad00ffu, 0.0f}, {0xff7c00b7u, 1.0f}}},                                                                   // 22
    {2, {{0xffff00f5u, 0.0f}, {0xffb700afu, 1.0f}}},                                                                   // 23
    {1, {{0xff151515u, 0.0f}}},                                                                                        // 24
    {5, {{0xff24ff00u, 0.0f}, {0xff24ff00u, 0.69f}, {0xffffe600u, 0.77f}, {0xffffe600u, 0.91f}, {0xffff0000u, 1.0f}}}, // 25
}};

// N is deduced from the table, so the result keeps its length and index order.
template <size_t N>
std::array<juce::Colour, N> toColours (const std::array<uint32_t, N>& values)
{
    std::array<juce::Colour, N> colours;
    for (size_t i = 0; i < N; ++i)
        colours[i] = juce::Colour (values[i]);
    return colours;
}

// Each Id is a separate instantiation with its own static list, so asking for gradient 25 builds
// its five stops and leaves the other lists unbuilt.
template <size_t Id>
const AppColours::GradientStops& gradientList()
{
    // Built on first use only; the initialisation of a local static is thread-safe.
    static const AppColours::GradientStops stops = []
    {
        const auto& raw = gradients[Id];
        AppColours::GradientStops built;
        built.reserve ((size_t)raw.count);
        for (int i = 0; i < raw.count; ++i)
            built.emplace_back (juce::Colour (raw.stops[i].argb), raw.stops[i].position);
        return built;
    }();
    return stops;
}

// A template argument must be known at compile time, but callers bring an id at run time.
// Expanding the pack gives one function pointer per id, in order, so slot 7 of the array holds
// gradientList<7>.
template <size_t... Ids>
constexpr auto makeGradientGetters (std::index_sequence<Ids...>)
{
    return std::array<const AppColours::GradientStops& (*)(), sizeof...(Ids)>{&gradientList<Ids>...};
}

// Taking the length from gradients keeps the two in step: a 27th row gets its getter once the
// array size there says 27.
constexpr auto gradientGetters = makeGradientGetters (std::make_index_sequence<gradients.size()>());
} // namespace

juce::Colour AppColours::get (int id) noexcept
{
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index. Id 259 gives the same transparent black as id 140, whose entry is none, so a caller
    // cannot tell the two cases apart.
    if (id < 0 || id >= (int)palette.size())
        return juce::Colour (none);
    return juce::Colour (palette[(size_t)id]);
}

juce::Colour AppColours::getIndexedColour (int index) noexcept
{
    // An index of 12 is refused, not wrapped round to 0.
    if (index < 0 || index >= (int)indexedColourValues.size())
        return juce::Colour (none);
    return juce::Colour (indexedColourValues[(size_t)index]);
}

std::span<const juce::Colour, 12> AppColours::getIndexedColours() noexcept
{
    // The span only points at the colours, so they must outlive the call; a non-static array would
    // leave it dangling.
    static const auto colours = toColours (indexedColourValues);
    return colours;
}

std::span<const juce::Colour, 4> AppColours::getHeadphoneColours() noexcept
{
    static const auto colours = toColours (headphoneColourValues);
    return colours;
}

const AppColours::GradientStops& AppColours::getGradientColours (int id)
{
    if (id < 0 || id >= (int)gradientGetters.size())
    {
        // The result is a reference and needs an object that lives on, so all ids outside 0 to 25
        // share this one empty list.
        static const GradientStops empty;
        return empty;
    }
    // The call through the pointer builds the list the first time an id is asked for.
    return gradientGetters[(size_t)id]();
}

// The list arrives by value, so passing a shared one from getGradientColours copies it and leaves
// the original untouched.
juce::ColourGradient AppColours::makeGradient (GradientStops stops, juce::Rectangle<float> area, bool reversed)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // Fewer than two stops give no pair of ends to blend, and on an empty list front() and back()
    // would be undefined.
    if (stops.size() < 2)
    {
        // Both ends get the same colour, which makes the fill flat wherever the line between them
        // runs.
        const auto colour = stops.empty() ? juce::Colour (none) : stops.front().first;
        return juce::ColourGradient (colour, x, y, colour, x + w, y + h, false);
    }

    // Reversing swaps the end colours here and mirrors the inner positions below. Both have to
    // happen, or the ends and the middle would run in opposite directions.
    const auto top = reversed ? stops.back().first : stops.front().first;
    const auto bottom = reversed ? stops.front().first : stops.back().first;
    // The same x at both ends makes the blend purely vertical.
    juce::ColourGradient gradient (top, x + w / 2.0f, y, bottom, x + w / 2.0f, y + h, false);

    // The first and the last stop always sit at the ends, whatever their positions say.
    for (size_t i = 1; i + 1 < stops.size(); ++i)
    {
        // For list 25 over an area with y 10 and height 100, the stop at 0.77 lands at y 87, or
        // when reversed at 1 - 0.77 = 0.23, which is y 33. addColour inserts by position, so a
        // reversed list may be added in falling order.
        const auto position = (double)stops[i].second;
        gradient.addColour (reversed ? 1.0 - position : position, stops[i].first);
    }
    return gradient;
}
