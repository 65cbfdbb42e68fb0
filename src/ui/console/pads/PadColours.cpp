/*
 * Builds the pad palette on first use and answers the index, default and contrast questions asked
 * of it. The list is a function-local static, which C++ initialises once even when several threads
 * arrive together, and it is const, so later calls just read it.
 */
#include "ui/console/pads/PadColours.h"

#include "ui/common/AppColours.h"
#include "ui/common/ColourShading.h"

#include <cmath>

namespace PadColours
{
const std::array<juce::Colour, count>& all() noexcept
{
    static const std::array<juce::Colour, count> colours = []
    {
        std::array<juce::Colour, count> list{};
        const auto headphone = AppColours::getHeadphoneColours();
        const auto indexed = AppColours::getIndexedColours();
        size_t n = 0;
        for (const auto c : headphone)
            list[n++] = c;
        // With four headphone colours n arrives here as 4, so indexed entries 0 to 7 fill slots 4
        // to 11.
        for (size_t i = 0; n < list.size(); ++i)
            list[n++] = indexed[i];
        return list;
    }();
    return colours;
}

juce::Colour get (int index) noexcept
{
    if (index < 0 || index >= count)
        return AppColours::getIndexedColour (-1);
    return all()[(size_t)index];
}

int defaultIndexFor (int padIndex) noexcept
{
    // The remainder keeps the sign of padIndex: 14 gives 2, while -1 gives -1 and is lifted to 11.
    const int m = padIndex % count;
    return m < 0 ? m + count : m;
}

float brightness (juce::Colour colour) noexcept
{
    const auto r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}

int nameColourIdOn (juce::Colour colour) noexcept
{
    // The weights add up to 1, so white scores 1 and takes 65, while pure green scores about 0.83
    // and takes 64.
    return brightness (colour) > 0.85f ? 65 : 64;
}

juce::Colour tileGradientTop (juce::Colour colour) noexcept
{
    return ColourShading::scaled (colour, ColourShading::deep);
}
} // namespace PadColours
