#include "transport/hid/DriveEject.h"

#include <string>

namespace
{
constexpr int unmountTimeoutMs = 60000; // unmounting flushes what is still to be written
constexpr int powerOffTimeoutMs = 15000;

/** Decodes the octal escapes (\040 for a space and so on) of a mounts table field. */
juce::String decodeMountField (const juce::String& field)
{
    const std::string in = field.toStdString();
    std::string out;
    for (size_t i = 0; i < in.size(); ++i)
    {
        const auto isOctal = [&] (size_t k)
        { return k < in.size() && in[k] >= '0' && in[k] <= '7'; };
        if (in[i] == '\\' && isOctal (i + 1) && isOctal (i + 2) && isOctal (i + 3))
        {
            out += (char)(((in[i + 1] - '0') << 6) | ((in[i + 2] - '0') << 3) | (in[i + 3] - '0'));
            i += 3;
        }
        else
        {
            out += in[i];
        }
    }
    return juce::String::fromUTF8 (out.data(), (int)out.size());
}

juce::String normalised (juce::String path)
{
    while (path.length() > 1 && path.endsWithChar ('/'))
        path = path.dropLastCharacters (1);
    return path;
}
} // namespace

juce::String findMountSource (const juce::String& mountPoint, const juce::File& mountTable)
{
    const auto wanted = normalised (mountPoint);
    juce::String source;
    for (const auto& line : juce::StringArray::fromLines (mountTable.loadFileAsString()))
    {
        const auto fields = juce::StringArray::fromTokens (line, " \t", "");
        if (fields.size() < 2)
            continue;
        if (normalised (decodeMountField (fields[1])) == wanted)
            source = decodeMountField (fields[0]); // the last mount on a point is the visible one
    }
    return source;
}

bool ejectDrive (const juce::String& mountPoint, ProcessRunner& runner, const juce::File& mountTable)
{
    const auto point = normalised (mountPoint);
    if (!point.startsWithChar ('/') || point == "/" || point.containsChar (0))
        return false;

    const auto source = findMountSource (point, mountTable);
    if (source.isEmpty())
        return false;

    if (source.startsWith ("/dev/"))
    {
        const auto unmount = runner.run ({"udisksctl", "unmount", "--block-device", source, "--no-user-interaction"}, unmountTimeoutMs);
        if (unmount.started)
        {
            if (!unmount.succeeded())
            {
                juce::Logger::writeToLog ("Eject: unmounting " + point + " failed: " + unmount.output.trim());
                return false;
            }
            const auto powerOff = runner.run ({"udisksctl", "power-off", "--block-device", source, "--no-user-interaction"}, powerOffTimeoutMs);
            if (!powerOff.succeeded())
                juce::Logger::writeToLog ("Eject: powering off the drive of " + point + " failed: " + powerOff.output.trim());
            return powerOff.succeeded();
        }
    }

    // Without udisks the volume can still be unmounted, though its drive stays powered.
    const auto unmount = runner.run ({"umount", point}, unmountTimeoutMs);
    if (!unmount.succeeded())
        juce::Logger::writeToLog ("Eject: unmounting " + point + " failed: " + unmount.output.trim());
    return unmount.succeeded();
}
