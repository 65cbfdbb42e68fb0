#include "sync/FirmwareVersion.h"

#include <cerrno>
#include <cstdlib>

namespace
{
// A decimal text conversion as the C library does it: leading blanks, an optional sign,
// digits up to the first other character; no digits give 0. Out-of-range values saturate,
// which keeps only their low byte meaningful as before.
uint8_t lowByteOfNumber (const juce::String& part)
{
    const auto text = part.toStdString();
    errno = 0;
    const long value = std::strtol (text.c_str(), nullptr, 10);
    return (uint8_t)((unsigned long)value & 0xFFu);
}
} // namespace

FirmwareVersion FirmwareVersion::fromString (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text, ".", "");

    if (parts.size() < 3)
        return {};

    return {lowByteOfNumber (parts[0]), lowByteOfNumber (parts[1]), lowByteOfNumber (parts[2])};
}

juce::String formatVersion (FirmwareVersion version)
{
    return juce::String ((int)version.major) + "." + juce::String ((int)version.minor) + "." + juce::String ((int)version.patch);
}

FirmwareVersion parseVersion (const juce::String& text)
{
    constexpr FirmwareVersion unknown{255, 255, 255};
    if (text.isEmpty())
        return unknown;

    // Split at every dot, keeping empty parts: "1..3" has three parts, "1.2.3." four.
    juce::StringArray parts;
    int start = 0;
    for (int dot = text.indexOfChar ('.'); dot >= 0; dot = text.indexOfChar (start, '.'))
    {
        parts.add (text.substring (start, dot));
        start = dot + 1;
    }
    parts.add (text.substring (start));

    if (parts.size() != 3)
        return unknown;

    return {lowByteOfNumber (parts[0]), lowByteOfNumber (parts[1]), lowByteOfNumber (parts[2])};
}
