// The session's watch of the mounted drives: consoles claim the drive that is their own
// storage, and every other drive carrying the console's recordings folder is listed as a
// removable-drive slot of its own.

#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "devices/console/SyncTreeDevice.h"
#include "sync/ThreadChecks.h"
#include "transport/usb/UsbDriveMatcher.h"
#include "transport/usb/UsbPlatform.h"

#include <algorithm>

namespace
{
/** The console's recordings folder and its pads folder at the root of a drive. */
const char* const recordingsFolderName = "Tandrel";
const char* const padsFolderName = "pads";
} // namespace

void Session::setStoragePlatform (Usb::Platform::Backend* backend, DriveMatcher* matcher)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    storageBackend = backend;
    driveMatcher = matcher;
    followVolumeChanges();
    updateDriveWatchTimer();
}

void Session::followVolumeChanges()
{
    volumeWatch.reset();
    cancelPendingUpdate();
    removableVolumesMounted = true; // until the first look at this platform says otherwise
    auto& backend = storageBackend != nullptr ? *storageBackend : Usb::Platform::Backend::system();
    volumeWatch = backend.watchVolumes ([this]
                                        { triggerAsyncUpdate(); });
}

void Session::handleAsyncUpdate()
{
    watchStorageDrives();
    updateDriveWatchTimer();
}

bool Session::driveWatchNeedsPolling() const
{
    // A drive that could not be examined is on a mounted volume, and is looked at again.
    if (volumeWatch == nullptr || removableVolumesMounted)
        return true;
    // A console's drive mode and a listed drive are followed from the timer.
    return std::any_of (slots.begin(), slots.end(), [] (const DeviceSlot& slot)
                        { return slot.uid != emptySessionKey && (DeviceClass::isConsole (slot.uid.deviceClass) || slot.uid.deviceClass == DeviceClass::consoleDrive); });
}

void Session::updateDriveWatchTimer()
{
    if (!driveWatchNeedsPolling())
        stopTimer (driveWatchTimerId);
    else if (!isTimerRunning (driveWatchTimerId))
        startTimer (driveWatchTimerId, 500);
}

void Session::forgetDriveLists()
{
    consoleDrives.clear();
    padsDrives.clear();
}

void Session::watchStorageDrives()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto& backend = storageBackend != nullptr ? *storageBackend : Usb::Platform::Backend::system();
    auto& matcher = driveMatcher != nullptr ? *driveMatcher : static_cast<DriveMatcher&> (UsbDriveMatcher::system());

    // The removable volumes come sorted by mount point; "/" and network file systems are
    // never among them.
    std::vector<juce::String> recordings, pads;
    removableVolumesMounted = false;
    for (const auto& volume : backend.listRemovableVolumes())
    {
        if (volume.mountPoint.isEmpty())
            continue;
        removableVolumesMounted = true;
        const juce::File root (volume.mountPoint);
        if (const auto entry = root.getChildFile (recordingsFolderName); entry.exists())
            recordings.push_back (entry.getFullPathName());
        if (const auto entry = root.getChildFile (padsFolderName); entry.exists())
            pads.push_back (entry.getFullPathName());
    }

    if (recordings == consoleDrives && pads == padsDrives)
        return;
    consoleDrives = recordings;
    padsDrives = pads;

    // Each console claims its own drive, which then gets no slot of its own.
    juce::StringArray unclaimed, padsArray;
    for (const auto& path : recordings)
        unclaimed.add (path);
    for (const auto& path : pads)
        padsArray.add (path);

    for (auto& slot : slots)
    {
        if (!DeviceClass::isConsole (slot.uid.deviceClass) || slot.device == nullptr)
            continue;
        auto* console = dynamic_cast<SyncTreeDevice*> (slot.device.get());
        if (console == nullptr)
            continue;

        console->setDriveMatcher (&matcher);
        juce::StringArray claimed;
        if (!console->updateMassStorageDrive (unclaimed, padsArray, claimed))
        {
            // A drive could not be examined: look at everything afresh at the next tick.
            forgetDriveLists();
            return;
        }
        for (const auto& path : claimed)
            unclaimed.removeString (path);
    }

    // Drives that are gone, or that a console has claimed, leave the list...
    for (auto& slot : slots)
    {
        if (slot.uid.deviceClass != DeviceClass::consoleDrive || slot.uid == emptySessionKey)
            continue;
        if (unclaimed.contains (slot.storageDrivePath.get()))
            continue;
        const auto key = slot.uid;
        slot.present.set (false);
        slot.storageDrivePath.set ({});
        deviceListChanged (key);
        slot.uid = emptySessionKey;
    }

    // ...and new ones join it while there are free slots.
    for (const auto& path : unclaimed)
    {
        const bool listed = std::any_of (slots.begin(), slots.end(), [&] (const DeviceSlot& s)
                                         { return s.uid.deviceClass == DeviceClass::consoleDrive && s.storageDrivePath.get() == path; });
        if (listed)
            continue;

        const int index = findFreeSlot();
        if (index < 0)
            return;
        auto& slot = slots[(size_t)index];
        slot.uid = {index, DeviceClass::consoleDrive};
        slot.present.set (true);
        slot.storageDrivePath.set (path);
        deviceListChanged (slot.uid);
    }
}
