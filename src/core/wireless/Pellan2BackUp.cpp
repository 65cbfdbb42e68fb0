#include "core/wireless/Pellan2BackUp.h"

#include "devices/HidRequests.h"
#include "devices/WirelessTxDevice.h"
#include "devices/wireless/VolumeSerialProvider.h"
#include "audio/formats/RecordingFileMetadata.h"
#include "transport/hid/HidDevices.h"
#include "sync/RegularFile.h"
#include "transport/hid/SupportedModels.h"

#include <algorithm>

namespace
{
constexpr size_t copyBufferBytes = 256 * 1024;
} // namespace

Pellan2BackUp::Pellan2BackUp (HidDevices& devices, juce::TimeSliceThread& thread, Clock& c)
    : WirelessJob (thread, c)
    , hidDevices (devices)
    , destinationParent (juce::File::getSpecialLocation (juce::File::userDesktopDirectory))
{
}

Pellan2BackUp::~Pellan2BackUp()
{
    deregisterFromThread();
}

void Pellan2BackUp::start()
{
    cancelRequested = false;
    state = lookingForUnit;
    jobDeviceId = deviceId.get();
    startMs = nowMs();
    started();
    registerWithThread();
}

void Pellan2BackUp::cancel()
{
    cancelRequested = true;
    backgroundThread.notify();
}

juce::File Pellan2BackUp::getDestination() const
{
    const std::lock_guard<std::mutex> l (destinationLock);
    return destination;
}

void Pellan2BackUp::setDestinationParent (const juce::File& folder)
{
    destinationParent = folder;
}

void Pellan2BackUp::setVolumeProvider (VolumeSerialProvider* provider)
{
    volumeProvider = provider;
}

void Pellan2BackUp::setOutputOpener (OutputOpener opener)
{
    outputOpener = std::move (opener);
}

void Pellan2BackUp::setDateTimeFormatter (std::function<juce::String (juce::int64)> formatter)
{
    dateTimeFormatter = std::move (formatter);
}

juce::File Pellan2BackUp::makeBackupFolder (const juce::File& parent, const juce::String& dateText)
{
    const auto name = "BackUp " + dateText.replaceCharacters ("/:", "--");
    auto folder = parent.getChildFile (name);
    for (int n = 2; folder.exists(); ++n)
        folder = parent.getChildFile (name + " (" + juce::String (n) + ")");
    return folder;
}

int Pellan2BackUp::useTimeSlice()
{
    const auto s = state.load();
    if (s == idle || s > failed)
        return 10;

    if (cancelRequested.exchange (false) && s != finishedOk && s != failed)
    {
        endJob (failed);
        return 10;
    }

    switch (s)
    {
    case lookingForUnit:
        stepLookForUnit();
        break;
    case restarting:
        stepRestart();
        break;
    case waitingAfterRestart:
        if (nowMs() - stepMs >= limits.waitAfterRestartMs)
        {
            stepMs = nowMs();
            state = lookingForDrive;
        }
        break;
    case lookingForDrive:
        stepLookForDrive();
        break;
    case copying:
        stepCopy();
        break;
    case finishedOk:
    case failed:
        endJob ((State)s);
        break;
    default:
        break;
    }
    return 10;
}

void Pellan2BackUp::stepLookForUnit()
{
    if (nowMs() - startMs >= limits.findUnitMs)
    {
        state = failed;
        return;
    }
    const auto info = hidDevices.getDeviceInfo (jobDeviceId.load());
    if (info && isTransmitterProductId (info->productId) && info->productId != transmitterWithoutStorage)
    {
        serialText = info->serialNumber;
        state = restarting;
    }
}

void Pellan2BackUp::stepRestart()
{
    // The command goes straight to the registry: a device object is message-thread only
    // (its properties are), and this runs on the background thread.
    const bool restarted = sendRestartCommand (hidDevices, jobDeviceId.load(), true);
    if (restarted)
    {
        stepMs = nowMs();
        state = waitingAfterRestart;
    }
    else
    {
        state = failed;
    }
}

void Pellan2BackUp::stepLookForDrive()
{
    if (nowMs() - stepMs > limits.findDriveMs)
    {
        state = failed;
        return;
    }
    auto& provider = volumeProvider != nullptr ? *volumeProvider : VolumeSerialProvider::system();
    const auto root = findDeviceStringById (serialText, provider);
    if (root.isEmpty())
        return;

    driveRoot = root;
    const auto ms = clock.wallTime().toMilliseconds();
    const auto dateText = dateTimeFormatter ? dateTimeFormatter (ms) : formatLocalDateTime (ms, true, 0);
    const auto folder = makeBackupFolder (destinationParent, dateText);
    {
        const std::lock_guard<std::mutex> l (destinationLock);
        destination = folder;
    }
    if (currentInput != nullptr || currentOutput != nullptr)
        closeCurrentFile (false); // a restart during a copy begins afresh
    pending.clear();
    nextFile = 0;
    listed = false;
    state = folder.createDirectory().wasOk() ? copying : failed;
}

bool Pellan2BackUp::listDrive()
{
    const juce::File root (driveRoot);
    if (!root.isDirectory())
        return false;

    // Links on the drive are not followed: a backup copies what the unit recorded, never
    // files elsewhere on the computer that a link might point at.
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        if (file.isSymbolicLink())
            continue;
        const auto target = destination.getChildFile (file.getRelativePathFrom (root));
        if (entry.isDirectory())
        {
            if (!target.createDirectory().wasOk())
                return false;
        }
        else if (isRegularFile (file))
        {
            // A named pipe, a device node or a socket would hold the copy in its open.
            pending.push_back ({file, target});
        }
    }
    // Listings come in no particular order; copy in path order so a run is repeatable.
    std::sort (pending.begin(), pending.end(), [] (const PendingFile& a, const PendingFile& b)
               { return a.source.getFullPathName() < b.source.getFullPathName(); });
    return true;
}

void Pellan2BackUp::stepCopy()
{
    if (!listed)
    {
        listed = true;
        if (!listDrive())
            state = failed;
        return;
    }

    if (copyBuffer.empty())
        copyBuffer.resize (copyBufferBytes);

    int64_t budget = std::max<int64_t> (1, limits.bytesPerSlice);
    const auto sliceStart = juce::Time::getMillisecondCounterHiRes();
    while (budget > 0 && juce::Time::getMillisecondCounterHiRes() - sliceStart < limits.copyMsPerSlice)
    {
        if (currentInput == nullptr)
        {
            if (nextFile >= pending.size())
            {
                state = finishedOk;
                return;
            }
            const auto& file = pending[nextFile];
            if (!file.target.getParentDirectory().createDirectory().wasOk())
            {
                state = failed;
                return;
            }
            currentInput = openRegularFile (file.source); // listed as one; still one when opened
            if (outputOpener)
                currentOutput = outputOpener (file.target);
            else
            {
                auto stream = std::make_unique<juce::FileOutputStream> (file.target);
                if (stream->openedOk())
                    stream->truncate();
                currentOutput = std::move (stream);
            }
            if (currentInput == nullptr || currentOutput == nullptr || (dynamic_cast<juce::FileOutputStream*> (currentOutput.get()) != nullptr && !static_cast<juce::FileOutputStream*> (currentOutput.get())->openedOk()))
            {
                closeCurrentFile (false);
                state = failed;
                return;
            }
        }

        const auto want = (int)std::min<int64_t> (budget, (int64_t)copyBuffer.size());
        const auto got = currentInput->read (copyBuffer.data(), want);
        if (got < 0)
        {
            closeCurrentFile (false);
            state = failed;
            return;
        }
        if (got > 0 && !currentOutput->write (copyBuffer.data(), (size_t)got))
        {
            closeCurrentFile (false);
            state = failed;
            return;
        }
        budget -= std::max (got, 1);
        if (got == 0 || currentInput->isExhausted())
        {
            currentOutput->flush();
            auto* fileStream = dynamic_cast<juce::FileOutputStream*> (currentOutput.get());
            if (fileStream != nullptr && fileStream->getStatus().failed())
            {
                closeCurrentFile (false);
                state = failed;
                return;
            }
            closeCurrentFile (true);
            ++nextFile;
        }
    }
}

void Pellan2BackUp::closeCurrentFile (bool keep)
{
    currentInput.reset();
    currentOutput.reset();
    // A file cut off mid-copy would pass for a whole recording: take it away. Files copied
    // whole stay, and the drive is never touched.
    if (!keep && nextFile < pending.size())
        pending[nextFile].target.deleteFile();
}

void Pellan2BackUp::endJob (State finalState)
{
    if (currentInput != nullptr || currentOutput != nullptr)
        closeCurrentFile (false);
    pending.clear();
    nextFile = 0;
    listed = false;
    state = idle;
    jobDeviceId = -1;
    driveRoot = {};
    postEnd (state, deviceId, finished, finalState);
}
