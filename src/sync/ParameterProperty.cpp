/*
 * Converts parameters between stored 0..1 values and real values, and turns real values into
 * display text. Apart from the gain curve, the curves towards real values use v as given, so
 * callers clamp it first, as the property classes do with clampUnit; the inverse curves clamp
 * their result. The text functions take a real value already worked out and share the formatting
 * helpers.
 */
#include "sync/ParameterProperty.h"

#include <algorithm>
#include <cstdio>

namespace TdSyncEffects
{
float clampUnit (float v) noexcept
{
    // std::clamp hands NaN back unchanged, so it is caught first.
    if (std::isnan (v))
        return 0.0f;

    return std::clamp (v, 0.0f, 1.0f);
}

float nearest (float x) noexcept
{
    return std::round (x);
}

namespace Curves
{
namespace
{
float ratioInRange (float minimum, float maximum, float x) noexcept
{
    // In an empty range, x equal to minimum gives 0 / 0, NaN, and so 0.
    return clampUnit ((x - minimum) / (maximum - minimum));
}
} // namespace

float linearReal (float minimum, float maximum, float v) noexcept
{
    return minimum + (maximum - minimum) * v;
}

float linearNormalised (float minimum, float maximum, float x) noexcept
{
    return ratioInRange (minimum, maximum, x);
}

float gainReal (float minimum, float maximum, float v) noexcept
{
    // On a range of -20 to 20, v = 0.504 counts as 0.5 and gives 0.
    const auto w = clampUnit (nearest (v * 100.0f) / 100.0f);
    return minimum + (maximum - minimum) * w;
}

float slopeReal (float minimum, float maximum, float v) noexcept
{
    return nearest (minimum + (maximum - minimum) * v);
}

float panReal (float minimum, float maximum, float v) noexcept
{
    // On a range of 0 to 100, v = 0.51 gives g = 51 and so 2; v = 0 gives -100.
    const auto g = static_cast<int> (nearest (minimum + (maximum - minimum) * v));
    return g == 50 ? 0.0f : static_cast<float> (2 * (g - 50));
}

float squareReal (float minimum, float maximum, float v) noexcept
{
    return minimum + (maximum - minimum) * v * v;
}

float squareNormalised (float minimum, float maximum, float x) noexcept
{
    // Clamped before the root, so values below the range give 0 rather than NaN.
    return clampUnit (std::sqrt (ratioInRange (minimum, maximum, x)));
}

float logReal (float minimum, float decades, float v) noexcept
{
    // With minimum 1 and decades 2, v = 0.5 gives 10 and v = 1 gives 100.
    return minimum * std::pow (10.0f, v * decades);
}

float logNormalised (float minimum, float decades, float x) noexcept
{
    // The negated comparisons catch NaN as well as zero and negatives.
    if (!(x > 0.0f) || !(decades > 0.0f) || !(minimum > 0.0f))
        return 0.0f;

    return clampUnit (std::log10 (x / minimum) / decades);
}

float gateRangeReal (float minimum, float maximum, float v) noexcept
{
    // v above 1 would make the root NaN. On 0 to 100, v = 0.75 gives 50, which gateRangeNormalised
    // turns back into 0.75.
    return nearest (minimum + (maximum - minimum) * std::sqrt (1.0f - v));
}

float gateRangeNormalised (float minimum, float maximum, float x) noexcept
{
    const auto r = ratioInRange (minimum, maximum, x);
    return clampUnit (1.0f - r * r);
}
} // namespace Curves

namespace Texts
{
namespace
{
juce::String format (const char* pattern, double value, bool pointNotComma)
{
    char buffer[64] = {};
    std::snprintf (buffer, sizeof (buffer), pattern, value);
    juce::String text (buffer);
    // snprintf writes the C locale's decimal separator, which may be a comma.
    return pointNotComma ? text.replaceCharacter (',', '.') : text;
}

juce::String formatInt (const char* pattern, int value, bool pointNotComma)
{
    char buffer[64] = {};
    std::snprintf (buffer, sizeof (buffer), pattern, value);
    juce::String text (buffer);
    return pointNotComma ? text.replaceCharacter (',', '.') : text;
}

int truncated (float real) noexcept
{
    // Out-of-range reals cannot come from the curves; keep the conversion defined anyway.
    if (std::isnan (real))
        return 0;

    // Both bounds fit a 32-bit int; the cast drops the fraction, so 55.9 becomes 55.
    return static_cast<int> (std::clamp (real, -2.0e9f, 2.0e9f));
}
} // namespace

juce::String plain (float minimum, float maximum, float real)
{
    if (minimum == 0.0f && maximum == 100.0f)
        return formatInt ("%d%%", truncated (real), false);

    return format ("%3.2f", real, true);
}

juce::String pan (float real)
{
    // Rounded before the cast, so -1.99 shows as 2 on the left, not 1.
    const auto c = truncated (nearest (real));

    if (c == 0)
        return "C";

    return c < 0 ? formatInt ("L: %d%%", -c, false) : formatInt ("R: %d%%", c, false);
}

juce::String slope (float real)
{
    return formatInt ("%ddB/Oct", truncated (real), true);
}

juce::String release (float real)
{
    return format ("%4.1fms", real, true);
}

juce::String attack (float real)
{
    return format ("%3.2fms", real, true);
}

juce::String deesserFrequency (float real)
{
    return format ("%.1fHz", real, true);
}

juce::String ratio (float real)
{
    return format ("%2.1f : 1", real, true);
}

juce::String gain (float real)
{
    return format ("%3.1fdB", real, true);
}

juce::String frequency (float minimum, float maximum, float real)
{
    return format (maximum - minimum < 10.0f ? "%.2fHz" : "%.1fHz", real, true);
}

juce::String gateRange (float real, bool relative)
{
    if (!relative)
        return format ("%3.1fdB", real, false);

    // Relative to 100 (not to the maximum): the gate's range as an attenuation.
    if (real == 100.0f)
        return format ("%3.1fdB", 0.0, false);

    // The pattern supplies the minus, so 40 shows "-60.0dB"; 100 would read "-0.0dB" without the
    // case above.
    return format ("-%3.1fdB", 100.0 - static_cast<double> (real), false);
}
} // namespace Texts
} // namespace TdSyncEffects
