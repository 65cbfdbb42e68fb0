#include "sync/ChannelProcessingPreset.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace TdSyncEffects
{
namespace
{
using Slot = ChannelProcessingPreset::Slot;

/** The default slots, worked out in single precision. */
const std::array<Slot, ChannelProcessingPreset::numSlots>& defaultSlots()
{
    static const auto slots = []
    {
        const auto logOf = [] (float x, float range)
        { return std::log10 (x) / std::log10 (range); };

        const auto releaseDefault = logOf (4.2f, 40.0f);
        const auto attackDefault = logOf (7.0f, 100.0f);

        return std::array<Slot, ChannelProcessingPreset::numSlots>{
            // depth, sparkle, punch: line, instrument, dynamic
            0.75f, 0.8f, 0.7f,
            // depth, sparkle, punch: the other sources
            0.7f, 0.75f, 0.7f,
            // advanced
            false,
            // sonvar
            true, std::sqrt (0.65909094f), 0.55f, std::sqrt (0.11904762f), 0.55f,
            // compressor
            true, 0.6666667f, std::sqrt (0.16666667f), attackDefault, releaseDefault, 0.22222222f,
            // de-esser
            true, std::sqrt (0.5714286f), 0.6666667f, std::sqrt (0.22222222f), attackDefault, releaseDefault, 0.0f,
            // noise gate
            true, 0.25f, logOf (300.0f, 10000.0f), logOf (1.0f, 40.0f), logOf (4.0f, 40.0f), 1.0f - std::sqrt (0.09f), 0.2f,
            // equaliser
            true,
            // low band
            true, std::sqrt (0.44444445f), 0.020202022f, 0.5f,
            // mid band
            true, std::sqrt (0.11111111f), 0.040404044f, 0.5f,
            // high band
            true, std::sqrt (0.8f), 0.020202022f, 0.5f,
            // high-pass filter
            true, std::sqrt (0.2777778f), 0.33333334f,
            // panning
            true, 0.5f, 0.0f, 1.0f};
    }();

    return slots;
}

/** Six significant digits, fixed or exponent notation as the size asks, no trailing zeros. */
juce::String numberText (float v)
{
    char buffer[32] = {};
    std::snprintf (buffer, sizeof (buffer), "%g", static_cast<double> (v));
    // The console reads a point whatever the process locale says.
    return juce::String (buffer).replaceCharacter (',', '.');
}

/** Returns the item past leading white space and one sign. */
juce::String::CharPointerType afterSign (const juce::String& item)
{
    auto p = item.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    return p;
}

/** The decimal number at the start of an item; 0 when it does not start with one. */
float leadingNumber (const juce::String& item)
{
    const auto p = afterSign (item);

    // Only digits start a decimal number: no "nan", "inf" or hexadecimal.
    if (!(p.isDigit() || (*p == '.' && p[1] >= '0' && p[1] <= '9')))
        return 0.0f;

    const auto value = item.getDoubleValue();

    // Out of single precision's range reads as its largest value rather than overflowing.
    return static_cast<float> (juce::jlimit (-(double)FLT_MAX, (double)FLT_MAX, value));
}

/** True when the integer at the start of an item is not zero (any length of digits). */
bool leadingIntegerIsNonZero (const juce::String& item)
{
    for (auto p = afterSign (item); p.isDigit(); ++p)
        if (*p != '0')
            return true;

    return false;
}
} // namespace

ChannelProcessingPreset::ChannelProcessingPreset()
    : slots (defaultSlots())
{
}

juce::String ChannelProcessingPreset::toText() const
{
    auto text = name;

    for (const auto& slot : slots)
        text << "|" << (std::holds_alternative<bool> (slot) ? juce::String (std::get<bool> (slot) ? "1" : "0") : numberText (std::get<float> (slot)));

    return text;
}

ChannelProcessingPreset ChannelProcessingPreset::fromText (const juce::String& text)
{
    ChannelProcessingPreset preset;

    // Without a separator the text is not a preset at all, not even a name.
    if (!text.containsChar ('|'))
        return preset;

    juce::StringArray items;
    items.addTokens (text, "|", {});
    preset.name = items[0];

    for (size_t k = 0; k < numSlots && (int)k + 1 < items.size(); ++k)
    {
        const auto& item = items.getReference ((int)k + 1);

        if (std::holds_alternative<bool> (preset.slots[k]))
            preset.slots[k] = leadingIntegerIsNonZero (item);
        else
            preset.slots[k] = leadingNumber (item);
    }

    return preset;
}
} // namespace TdSyncEffects
