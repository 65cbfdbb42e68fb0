#pragma once

// What the console's operating-system update needs of the computer to reach the console's
// USB drive: its removable volumes and their serial numbers, the writes of the copied
// files, the programs that eject the drive, and the mount table they are checked against.
// The application uses the computer's own; tests put the drive in a folder of theirs.

#include "sync/FileWriter.h"
#include "sync/ProcessRunner.h"
#include "transport/usb/UsbPlatform.h"

#include <juce_core/juce_core.h>

struct ConsoleDriveAccess
{
    Usb::Platform::Backend* usb = &Usb::Platform::Backend::system();
    FileWriter* files = &FileWriter::system();
    ProcessRunner* processes = &ProcessRunner::system();
    juce::File mountTable{"/proc/self/mounts"};
};
