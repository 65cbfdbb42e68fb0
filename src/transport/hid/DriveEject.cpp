/*
 * Looks up the source of a mount point in the mounts table and unmounts it with command line
 * tools. The source picks the route: one under /dev/ goes to udisksctl, which unmounts and then
 * powers off. Other sources, or a udisksctl that did not start, go to umount.
 */
#include "transport/hid/DriveEject.h"

#include "transport/usb/MountTable.h"

namespace
{
constexpr int unmountTimeoutMs = 60000; // unmounting flushes what is still to be written
constexpr int powerOffTimeoutMs = 15000;
} // namespace

juce::String findMountSource (const juce::String& mountPoint, const juce::File& mountTable)
{
    const auto wanted = withoutTrailingSlash (mountPoint);
    juce::String source;
    for (const auto& line : juce::StringArray::fromLines (mountTable.loadFileAsString()))
    {
        // Splitting comes before decoding, as the table writes a space within a path as \040,
        // which would otherwise cut the path in two.
        const auto fields = juce::StringArray::fromTokens (line, " \t", "");
        if (fields.size() < 2)
            continue;
        if (withoutTrailingSlash (decodeMountField (fields[1])) == wanted)
            source = decodeMountField (fields[0]); // the last mount on a point is the visible one
    }
    return source;
}

bool ejectDrive (const juce::String& mountPoint, ProcessRunner& runner, const juce::File& mountTable)
{
    const auto point = withoutTrailingSlash (mountPoint);
    // The leading slash also keeps umount from reading the point as an option.
    if (!point.startsWithChar ('/') || point == "/" || point.containsChar (0))
        return false;

    const auto source = findMountSource (point, mountTable);
    if (source.isEmpty())
        return false;

    if (source.startsWith ("/dev/"))
    {
        const auto unmount = runner.run ({"udisksctl", "unmount", "--block-device", source, "--no-user-interaction"}, unmountTimeoutMs);
        // Once udisksctl has started, its answer is final: a failed unmount returns false without
        // trying umount.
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
            // False here means the volume is already unmounted but its drive was not powered off.
            return powerOff.succeeded();
        }
    }

    // Without udisks the volume can still be unmounted, though its drive stays powered.
    const auto unmount = runner.run ({"umount", point}, unmountTimeoutMs);
    if (!unmount.succeeded())
        juce::Logger::writeToLog ("Eject: unmounting " + point + " failed: " + unmount.output.trim());
    return unmount.succeeded();
}
