#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One line of a mount table in the form of /proc/self/mountinfo. */
struct MountEntry
{
    int major = 0; ///< the device numbers of the mounted file system (0 for those without a block device)
    int minor = 0;
    juce::String root;       ///< the folder of the file system that is mounted
    juce::String mountPoint; ///< escapes decoded
    juce::String fileSystem; ///< "vfat", "exfat", "fuse.sshfs"
    juce::String source;     ///< escapes decoded: "/dev/sdb1", "server:/export"
};

/** Decodes the octal escapes (\040 for a space and so on) the kernel writes into the
    fields of a mount table. */
juce::String decodeMountField (const juce::String& field);

/** Parses the text of /proc/self/mountinfo, in its order; malformed lines are skipped. */
std::vector<MountEntry> parseMountInfo (const juce::String& text);

/** Returns true for a file system whose data lives on another computer. */
bool isNetworkFileSystem (const juce::String& fileSystem, const juce::String& source);

/** Returns the path without trailing slashes ("/" stays "/"). */
juce::String withoutTrailingSlash (juce::String path);
