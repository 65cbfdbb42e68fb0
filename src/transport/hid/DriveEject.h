#pragma once

#include "sync/ProcessRunner.h"

#include <juce_core/juce_core.h>

/** Unmounts the volume mounted at mountPoint and then powers its drive off, so the device
    may be unplugged or may take its storage back. Uses udisksctl with the volume's block
    device, or umount on the mount point where udisksctl cannot be started; never a shell.
    Returns true only when the volume was unmounted (and, through udisksctl, its drive
    powered off). A mount point that is not absolute or not in mountTable gives false. */
bool ejectDrive (const juce::String& mountPoint,
                 ProcessRunner& runner = ProcessRunner::system(),
                 const juce::File& mountTable = juce::File ("/proc/self/mounts"));

/** Returns the source (usually a block device) of the volume mounted at mountPoint in a
    mounts table such as /proc/self/mounts, empty when it is not mounted. */
juce::String findMountSource (const juce::String& mountPoint, const juce::File& mountTable);
