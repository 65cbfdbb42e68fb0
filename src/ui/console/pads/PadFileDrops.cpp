/*
 * Decides whether a drag is acceptable by testing the console's state and the file count first, so
 * the disk is touched just for a lone file on a console ready to take it.
 */
#include "ui/console/pads/PadFileDrops.h"

#include "core/DeviceDefaultRecords.h"

namespace PadFileDrops
{
bool accepts (const juce::StringArray& files, bool dropsEnabled, const ConsoleState& console, juce::AudioFormatManager& formats)
{
    if (!dropsEnabled || (int)console.transferMode.get() != 2 || console.drivePath.get().isEmpty())
        return false;
    if (files.size() != 1)
        return false;

    // The format is matched by extension alone; the contents are not read here.
    const juce::File file (files[0]);
    return file.existsAsFile() && file.getSize() > 0 && formats.findFormatForFileExtension (file.getFileExtension()) != nullptr;
}

juce::String baseName (const juce::String& path)
{
    // Folders split on the platform's separators: the framework's own rule.
    return juce::File::createFileWithoutCheckingPath (path).getFileNameWithoutExtension();
}
} // namespace PadFileDrops
