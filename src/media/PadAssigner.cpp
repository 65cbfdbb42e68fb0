#include "media/PadAssigner.h"

#include "audio/export/PartialExportFiles.h"
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "sync/RegularFile.h"
#include "sync/RetiredThreads.h"
#include "sync/ThreadChecks.h"

#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
/** How long the assigner's end waits for its idle thread: nothing is left for it to run. */
constexpr int threadStopWaitMs = 1000;

/** The bytes a converted sound's WAV takes beside its samples (header and chunks). */
constexpr juce::int64 convertedHeaderBytes = 4096;

/** The hidden folders an assignment keeps beside a pad's numbered folder on the volume. */
juce::File incomingFolder (const juce::File& volume, int padNumber)
{
    return volume.getChildFile ("." + juce::String (padNumber) + ".incoming");
}
juce::File previousFolder (const juce::File& volume, int padNumber)
{
    return volume.getChildFile ("." + juce::String (padNumber) + ".previous");
}
juce::File replacedFolder (const juce::File& volume, int padNumber)
{
    return volume.getChildFile ("." + juce::String (padNumber) + ".replaced");
}

/** Present from just before a new sound is placed until just before the pad's record is
    changed to name it: while it is there, what the placement changed is undone. It holds how
    the sound was placed (one of the texts below). */
juce::File pendingMarker (const juce::File& volume, int padNumber)
{
    return volume.getChildFile ("." + juce::String (padNumber) + ".pending");
}
constexpr const char* placedAsNewFolder = "new folder";
constexpr const char* placedBeside = "beside";
constexpr const char* placedBySwap = "swap";
} // namespace

PadAssigner::PadAssigner (PadAssignerSession& s, juce::AudioFormatManager& formats)
    : session (s)
    , formatManager (formats)
    , pads (s.getSyncClient())
    , remountPadStorage (s.getSyncClient(), {"SYSTEM"}, "remountPadStorage", false)
{
    exporter = std::make_unique<AudioExporter> (*thread, formatManager);
    AudioExporter::ExportSettings settings;
    settings.extension = ".wav";
    settings.sampleRate = 48000.0;
    settings.bitRate = 0;
    settings.bitDepth = 24;
    settings.loudnessTarget = 0;
    settings.gainMode = 1;
    settings.fixedGain = 0;
    exporter->settings.set (settings);
    exporterConnection = exporter->finished.connect ([this] (AudioExporter::State result)
                                                     { onExporterFinished (result); });

    remountPadStorage.addListener (this);
    session.getSyncClient().addListener (this);
    thread->startThread();
}

PadAssigner::~PadAssigner()
{
    driveWatch.disconnect();
    session.getSyncClient().removeListener (this);
    remountPadStorage.removeListener (this);
    thread->removeTimeSliceClient (this);
    exporterConnection.disconnect();
    exporter.reset(); // leaves the thread itself
    stopSliceThread (thread, threadStopWaitMs);
    output.reset();
    input.reset();
    if (completionPosted.load())
        return;
    if (isExport)
    {
        // Quitting during an export leaves no part of a file in the folder.
        if (!exportNamed && copyTarget != juce::File())
            copyTarget.deleteFile();
        heldCopy.reset();
    }
    else if (incoming != juce::File())
    {
        // Quitting during an assignment leaves the pad as its record names it: the record's
        // change, made on this thread, is the only commit.
        if (commitVerdict.load() == recordChanged)
            tidyAfterCommit();
        else
            rollBack();
        if (clearHandOver.load() == clearAsked)
            removePadFolder (drive, clearPath);
    }
}

void PadAssigner::cancel()
{
    // Only a running conversion is the exporter's to stop: once the converted file is in
    // place (remounting), the assigner's own flag removes it.
    if (needsConversion && state.load() == Converting && !conversionDone.load())
    {
        exporter->cancel();
        conversionCancelled = true; // also when the conversion's start is still on its way
    }
    else
        cancelRequested = true;
}

juce::String PadAssigner::getDevicePadFilePath (int index, const juce::String& fileName)
{
    return "/Application/emmc-data/pads/" + juce::String (index + 1) + "/" + fileName;
}

namespace
{
std::unique_ptr<juce::AudioFormatReader> openSoundFile (juce::AudioFormatManager& formatManager, const juce::String& path)
{
    if (path.isEmpty() || !juce::File::isAbsolutePath (path))
        return nullptr;
    return openAudioFileReader (formatManager, juce::File (path));
}
} // namespace

namespace
{
/** A WAV whose header tells its real length, or an MP3 of at least 44.1 kHz. */
bool playsAsItIs (const juce::AudioFormatReader& reader)
{
    if (reader.getFormatName() == "WAV file")
        return !velk::claimsMoreThanItHolds (reader);
    return reader.getFormatName() == "MP3 file" && reader.sampleRate >= 44100.0;
}

/** Returns the bytes of the 48 kHz 24-bit WAV the exporter makes of what the reader holds. */
juce::int64 convertedBytes (const juce::AudioFormatReader& reader)
{
    const auto frames = (juce::int64)std::ceil ((double)reader.lengthInSamples * 48000.0 / reader.sampleRate);
    return frames * (juce::int64)reader.numChannels * 3 + convertedHeaderBytes;
}
} // namespace

bool PadAssigner::canReadSoundFile (juce::AudioFormatManager& formats, const juce::String& path)
{
    const auto reader = openSoundFile (formats, path);
    return reader != nullptr && playsAsItIs (*reader);
}

bool PadAssigner::isValidAudioFile (juce::AudioFormatManager& formats, const juce::String& path)
{
    const auto reader = openSoundFile (formats, path);
    return reader != nullptr && reader->sampleRate > 0.0 && reader->lengthInSamples > 0;
}

void PadAssigner::onExporterFinished (AudioExporter::State result)
{
    // Only the conversion this assigner started is its to end.
    if (state.load() != Converting)
        return;
    if (consoleGone.load() && result != AudioExporter::Done)
    {
        // Stopped because its volume went.
        setError (ConsoleUnplugged);
        state = Failed;
    }
    else if (result == AudioExporter::Cancelled)
    {
        cancelRequested = true;
    }
    else if (result == AudioExporter::Done)
    {
        // The converted file is whole: the worker puts it on the pad.
        conversionDone = true;
    }
    else
    {
        setError (TransferFailed);
        state = Failed;
    }
}

void PadAssigner::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    // The worker takes the answer (a cancel or a time-out may come first).
    if (!remountPadStorage.get() && state.load() == Remounting)
        remountAnswered = true;
}

void PadAssigner::connectionClosed()
{
    // The console that was to remount is gone: the operation cannot end well.
    auto expected = Remounting;
    if (!remountAnswered.load() && state.compare_exchange_strong (expected, Failed))
        setError (consoleGone.load() ? ConsoleUnplugged : TransferFailed);

    auto parent = pads.getParent();
    if (parent.isValid())
        parent.removeAllChildren (nullptr);
}

// ---------------------------------------------------------------------------------------
// Operations (message thread)

namespace
{
/** Returns the file name part of a path, after its last "/" or "\\". */
juce::String fileNamePart (const juce::String& path)
{
    return path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
}

/** Returns the name of an exported pad sound: the pad's name made a legal file name. */
juce::String legalPadName (const juce::String& padName, int padIndex)
{
    auto name = juce::File::createLegalFileName (padName.replaceCharacters ("/\\", "__")).trim();
    while (name.startsWithChar ('.'))
        name = name.substring (1);
    return name.isNotEmpty() ? name : "Pad " + juce::String (padIndex + 1);
}

/** Returns the name with its trailing number counted up: Take0 gives Take01, Take7 Take8. */
juce::String nextName (const juce::String& name)
{
    int digits = 0;
    while (digits < name.length() && juce::CharacterFunctions::isDigit (name[name.length() - 1 - digits]))
        ++digits;
    const auto n = name.getLastCharacters (digits).getLargeIntValue();
    if (n == 0)
        return name + "1";
    return name.dropLastCharacters ((int)juce::String (n).length()) + juce::String (n + 1);
}
} // namespace

juce::File PadAssigner::getDrive (uint64_t deviceKey)
{
    const auto path = session.getConsoleDrivePath (deviceKey).get();
    if (!juce::File::isAbsolutePath (path))
        return {};
    const juce::File folder (path);
    return folder.isDirectory() ? folder : juce::File();
}

bool PadAssigner::padHasSoundFile (int index) const
{
    const auto pad = pads.get (index);
    if (pad == nullptr)
        return false;
    const auto type = pad->padType.get();
    return type == TdSyncTypes::Pad::soundPad || (type == TdSyncTypes::Pad::mixerPad && pad->padMixerMode.get() == TdSyncTypes::Pad::censor && pad->padMixerCensorCustom.get());
}

juce::String PadAssigner::getPadSoundFileName (uint64_t deviceKey, int index, bool keepAsMp3)
{
    const auto volume = getDrive (deviceKey);
    if (volume == juce::File() || index < 0)
        return {};
    return volume.getChildFile (juce::String (index + 1)).getChildFile (keepAsMp3 ? "sound.mp3" : "sound.wav").getFullPathName();
}

juce::String PadAssigner::getCurrentPadSoundPath (uint64_t deviceKey, int index)
{
    const auto pad = pads.get (index);
    const auto volume = getDrive (deviceKey);
    if (pad == nullptr || volume == juce::File() || index < 0)
        return {};
    const auto name = fileNamePart (pad->padFilePath.get());
    if (name.isEmpty() || name == "." || name == "..")
        return {};
    return volume.getChildFile (juce::String (index + 1)).getChildFile (name).getFullPathName();
}

void PadAssigner::removePadFolder (const juce::File& volume, const juce::String& path)
{
    if (!juce::File::isAbsolutePath (path) || volume == juce::File())
        return;
    const juce::File file (path);
    if (file.isDirectory())
        return;
    // Only a pad's own folder directly inside the volume goes, and a link only as a link.
    const auto folder = file.getParentDirectory();
    const auto name = folder.getFileName();
    if (folder.getParentDirectory() != volume || name.isEmpty() || !name.containsOnly ("0123456789"))
        return;
    folder.deleteRecursively (false);
    // The pad has no sound now: nothing an assignment left of it may come back.
    const auto number = name.getIntValue();
    if (juce::String (number) == name)
        for (const auto& leftover : {incomingFolder (volume, number), previousFolder (volume, number), replacedFolder (volume, number), pendingMarker (volume, number)})
            leftover.deleteRecursively (false);
}

void PadAssigner::settleLeftovers (const juce::File& volume, int padNumber, const juce::String& recordFileName)
{
    const auto folder = volume.getChildFile (juce::String (padNumber));
    const auto previous = previousFolder (volume, padNumber);
    const bool named = recordFileName.isNotEmpty() && recordFileName != "." && recordFileName != "..";
    const auto holdsRecordFile = [&] (const juce::File& f)
    { return named && f.getChildFile (recordFileName).existsAsFile(); };

    // A sound never placed, and an old folder whose delete was cut short after its commit.
    incomingFolder (volume, padNumber).deleteRecursively (false);
    replacedFolder (volume, padNumber).deleteRecursively (false);

    // A placement the record was never about to name is undone. Without the marker, what the
    // pad's folder holds under the record's name is the pad's sound, as the console plays it
    // (a volume left so by an earlier version, which wrote no marker, settles the same way).
    const auto marker = pendingMarker (volume, padNumber);
    const bool pending = marker.existsAsFile();
    const auto placedAs = pending ? marker.loadFileAsString().trim() : juce::String();

    if (previous.isDirectory())
    {
        if (!named)
        {
            previous.deleteRecursively (false); // the pad was cleared
        }
        else if (pending || !folder.exists() || (!holdsRecordFile (folder) && holdsRecordFile (previous)))
        {
            // The record never came to name the new sound: the old folder comes back.
            if (folder.deleteRecursively (false) && !folder.exists() && renameWithoutReplacing (previous, folder))
                marker.deleteFile();
            return;
        }
        else if (holdsRecordFile (folder))
        {
            previous.deleteRecursively (false);
        }
    }
    else if (pending && placedAs == placedAsNewFolder && !folder.isSymbolicLink())
    {
        // The pad had no folder before the sound was placed.
        folder.deleteRecursively (false);
    }
    marker.deleteFile();

    // A sound placed beside the record's and never named by it, or the one it replaced.
    if (holdsRecordFile (folder) && !folder.isSymbolicLink())
        for (const auto* other : {"sound.wav", "sound.mp3"})
            if (recordFileName != other)
                folder.getChildFile (other).deleteFile();
}

std::vector<std::pair<int, juce::String>> PadAssigner::recordFileNames() const
{
    std::vector<std::pair<int, juce::String>> names;
    for (const auto& element : pads.getElements())
        if (element.second != nullptr)
            names.emplace_back (element.first, fileNamePart (element.second->padFilePath.get()));
    return names;
}

void PadAssigner::watchDrive (uint64_t deviceKey)
{
    auto& path = session.getConsoleDrivePath (deviceKey);
    drivePathAtStart = path.get();
    consoleGone = false;
    driveWatch = path.changed.connect ([this] (const juce::String& now)
                                       {
                                           if (now == drivePathAtStart || consoleGone.load())
                                               return;
                                           consoleGone = true;
                                           // A conversion writes onto the volume too: it stops now.
                                           if (needsConversion && state.load() == Converting && !conversionDone.load())
                                               exporter->cancel(); });
}

void PadAssigner::setError (ErrorType error)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    errorType.set (error);
}

void PadAssigner::post (std::function<void()> call)
{
    std::weak_ptr<int> alive = lifeToken;
    juce::MessageManager::callAsync ([alive, call = std::move (call)]
                                     {
                                         if (alive.lock() != nullptr)
                                             call(); });
}

void PadAssigner::startWork (State first)
{
    completionPosted = false;
    conversionDone = false;
    remountAnswered = false;
    commitVerdict = noVerdict;
    commitPosted = false;
    committed = false;
    placement = Placement::none;
    rollbackFailed = false;
    exportNamed = false;
    copyOutcome = nullptr;
    clearHandOver = clearOpen;
    copyProgress = std::make_shared<LatestValuePost<double>>();
    conversionProgress = std::make_shared<LatestValuePost<bool>>();
    state = first;
    thread->addTimeSliceClient (this);
    stateChanged (first);
}

void PadAssigner::assignSoundFile (uint64_t deviceKey, int index, const juce::String& source)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (state.load() != Idle)
        return;
    isExport = false;
    conversionCancelled = false;

    padIndex = index;
    drive = getDrive (deviceKey);
    // The sound is opened and checked on the worker (a slow drive or a pipe never holds the
    // window): it decides which of the two names the pad's sound takes.
    const auto destination = getPadSoundFileName (deviceKey, index, false);
    const auto mp3Destination = getPadSoundFileName (deviceKey, index, true);
    padName = juce::File::isAbsolutePath (source) ? juce::File (source).getFileNameWithoutExtension() : source;

    padFolder = incoming = previous = juce::File();
    if (drive == juce::File())
    {
        // No mounted volume to write to: nothing is touched, the operation fails.
        progress.set (0.0);
        cancelRequested = false;
        needsConversion = false;
        setError (NoPadStorage);
        startWork (Failed);
        return;
    }
    if (destination.isEmpty() || mp3Destination.isEmpty() || destination == source || mp3Destination == source)
        return;
    padFolder = juce::File (destination).getParentDirectory();
    incoming = drive.getChildFile ("." + padFolder.getFileName() + ".incoming");
    previous = drive.getChildFile ("." + padFolder.getFileName() + ".previous");

    // The pad keeps its sound and its record until the new one has arrived.
    sourcePath = source;
    destinationPath = destination;
    mp3DestinationPath = mp3Destination;
    freeSpace = session.getFreeSpace (drive);
    needsConversion = false;
    soundChecked = false;
    recordNames = recordFileNames();
    watchDrive (deviceKey);
    progress.set (0.0);
    cancelRequested = false;
    setError (None);
    checkingSound.set (true);
    startWork (AssignRequested);
}

bool PadAssigner::checkSoundOnWorker()
{
    const auto reader = openSoundFile (formatManager, sourcePath);
    const bool plain = reader != nullptr && playsAsItIs (*reader);
    const auto dot = sourcePath.lastIndexOfChar ('.');
    const bool mp3Extension = dot > juce::jmax (sourcePath.lastIndexOfChar ('/'), sourcePath.lastIndexOfChar ('\\')) && sourcePath.substring (dot).toLowerCase() == ".mp3";
    if (plain && mp3Extension)
        destinationPath = mp3DestinationPath;

    const juce::File sourceFile (juce::File::isAbsolutePath (sourcePath) ? sourcePath : juce::String());
    const bool readable = reader != nullptr && reader->sampleRate > 0.0 && reader->lengthInSamples > 0;
    // A converted sound takes what its real length comes to at 48 kHz 24-bit, whatever the
    // source's own size.
    const auto size = readable && !plain ? convertedBytes (*reader) : (sourceFile.existsAsFile() ? sourceFile.getSize() : 0);
    const bool fits = size < freeSpace;
    needsConversion = fits && readable && !plain;
    if (fits && readable)
    {
        post ([this]
              { checkingSound.set (false); });
        return true;
    }
    const auto error = !fits ? NotEnoughSpace : UnsupportedFile;
    post ([this, error]
          {
              checkingSound.set (false);
              setError (error); });
    return false;
}

void PadAssigner::exportPadSound (uint64_t deviceKey, int index, const juce::String& destinationFolder)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (state.load() != Idle)
        return;
    isExport = true;
    needsConversion = false;
    padFolder = incoming = previous = juce::File();
    padIndex = index;
    drive = getDrive (deviceKey);

    const auto source = getCurrentPadSoundPath (deviceKey, index);
    if (drive == juce::File() || source.isEmpty() || source == destinationFolder || !juce::File::isAbsolutePath (destinationFolder))
    {
        if (drive == juce::File())
        {
            progress.set (0.0);
            cancelRequested = false;
            setError (NoPadStorage);
            startWork (Failed);
        }
        return;
    }
    // The worker opens it, once the pad's leftovers are settled and it is known to be a
    // regular file.
    sourcePath = source;

    const auto pad = pads.get (index);
    auto name = legalPadName (pad != nullptr ? pad->padName.get() : juce::String(), index);
    const auto sourceName = fileNamePart (source);
    exportExtension = sourceName.containsChar ('.') ? sourceName.fromLastOccurrenceOf (".", true, false) : juce::String();
    totalBytes = 0;
    bytesCopied = 0;

    const juce::File folder (destinationFolder);
    auto target = folder.getChildFile (name + exportExtension);
    while (target.existsAsFile())
    {
        name = nextName (name);
        target = folder.getChildFile (name + exportExtension);
    }
    padName = name;
    exportTarget = target;
    copyTarget = juce::File();
    destinationPath = target.getFullPathName();
    recordNames = recordFileNames();
    watchDrive (deviceKey);

    progress.set (0.0);
    cancelRequested = false;
    setError (None);
    startWork (ExportRequested);
}

void PadAssigner::clearPadSound (uint64_t deviceKey, int index)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto path = getCurrentPadSoundPath (deviceKey, index);
    if (path.isEmpty())
        return;
    if (auto pad = pads.get (index))
        pad->padFilePath.setNow ({});
    // Only a sound's folder goes; a path that names no sound file is left alone.
    const bool removesFolder = padHasSoundFile (index) && formatManager.findFormatForFileExtension (juce::File (path).getFileExtension()) != nullptr;

    // A sound being put on this very pad stops first (its record is not changed now), and
    // the folder goes once the assignment has put the pad's folder back: a delete meanwhile
    // would take the new sound, which the commit would then name.
    if (!isExport && state.load() != Idle && index == padIndex && getDrive (deviceKey) == drive)
    {
        if (!removesFolder)
        {
            cancel();
            return;
        }
        if (clearHandOver.load() == clearOpen)
        {
            clearPath = path;
            auto expected = (int)clearOpen;
            if (clearHandOver.compare_exchange_strong (expected, clearAsked) || expected == clearAsked)
            {
                cancel();
                return;
            }
        }
        else if (clearHandOver.load() == clearAsked)
        {
            cancel();
            return;
        }
        // The assignment has ended on its thread: its folders are settled, the clear runs as any.
    }
    if (removesFolder)
    {
        ++*pendingFolderDeletes;
        // A clear the user asked for is finished, not cut short: the delete uses nothing of
        // this object, so it may end after it on a slow drive.
        folderDeletes.add ([this, alive = std::weak_ptr<int> (lifeToken), pending = pendingFolderDeletes, volume = getDrive (deviceKey), path]
                           {
                               removePadFolder (volume, path);
                               juce::MessageManager::callAsync ([this, alive]
                                                                {
                                                                    if (alive.lock() != nullptr)
                                                                        remountPadStorage.setAsync (true); });
                               --*pending; });
    }
}

// ---------------------------------------------------------------------------------------
// The step machine ("PadAssigner" thread)

void PadAssigner::failOnWorker()
{
    state = Failed;
    post ([this]
          { setError (TransferFailed); });
}

void PadAssigner::enterRemounting()
{
    remountStarted = juce::Time::getMillisecondCounter();
    state = Remounting;
    remountPadStorage.setAsync (true);
}

void PadAssigner::failUnplugged()
{
    state = Failed;
    post ([this]
          { setError (ConsoleUnplugged); });
}

void PadAssigner::placeOnPad()
{
    // The new sound is whole in its own folder. The file the pad's record names stays
    // where it names it until the record names the new one.
    const auto fileName = juce::File (destinationPath).getFileName();
    placedFile = padFolder.getChildFile (fileName);
    const auto marker = pendingMarker (drive, padFolder.getFileName().getIntValue());
    const bool asNewFolder = !padFolder.exists() && !padFolder.isSymbolicLink();
    const bool beside = !asNewFolder && padFolder.isDirectory() && !padFolder.isSymbolicLink() && !placedFile.exists() && !placedFile.isSymbolicLink();
    // Written before anything of the pad's folder changes: a placement cut short from here on
    // (a kill, a power loss) is undone by the next start, whatever the two folders hold.
    if (!marker.replaceWithText (asNewFolder ? placedAsNewFolder : (beside ? placedBeside : placedBySwap)))
    {
        failOnWorker();
        return;
    }
    if (asNewFolder)
    {
        if (!renameWithoutReplacing (incoming, padFolder))
        {
            failOnWorker();
            return;
        }
        placement = Placement::newFolder;
    }
    else if (beside)
    {
        // The record names another file (or none here): the new one goes beside it.
        if (!renameWithoutReplacing (incoming.getChildFile (fileName), placedFile))
        {
            failOnWorker();
            return;
        }
        placement = Placement::besideOld;
        incoming.deleteRecursively (false);
    }
    else
    {
        // The old sound has the new one's name: the pad's folder moves aside, so that a
        // failure from here on can still put it back.
        if (previous.exists() || !renameWithoutReplacing (padFolder, previous))
        {
            failOnWorker();
            return;
        }
        placement = Placement::swapped;
        if (!renameWithoutReplacing (incoming, padFolder))
        {
            failOnWorker();
            return;
        }
    }
    enterRemounting();
}

bool PadAssigner::rollBack()
{
    const auto marker = pendingMarker (drive, padFolder.getFileName().getIntValue());
    // A delete of what is not there "succeeds": on a volume that is away nothing was undone.
    const bool volumeThere = drive.isDirectory();
    bool ok = true;
    switch (placement)
    {
    case Placement::none:
        break;
    case Placement::newFolder:
        ok = volumeThere && padFolder.deleteRecursively (false) && !padFolder.exists();
        break;
    case Placement::besideOld:
        ok = volumeThere && placedFile.deleteFile() && !placedFile.exists();
        break;
    case Placement::swapped:
        // The marker goes just before the record's change: back first, so that a rollback cut
        // short still settles to the old sound.
        if (volumeThere && !marker.existsAsFile())
            marker.replaceWithText (placedBySwap);
        ok = volumeThere && padFolder.deleteRecursively (false) && !padFolder.exists() && renameWithoutReplacing (previous, padFolder);
        break;
    }
    if (ok)
    {
        placement = Placement::none;
        marker.deleteFile();
    }
    // A sound never placed: it loses nothing when its delete fails.
    incoming.deleteRecursively (false);
    return ok;
}

void PadAssigner::tidyAfterCommit()
{
    if (placement == Placement::swapped)
    {
        // Renamed first: a folder under this name is never taken for the pad's sound, even
        // when its delete is cut short.
        const auto replaced = drive.getChildFile ("." + padFolder.getFileName() + ".replaced");
        replaced.deleteRecursively (false);
        if (beforeOldSoundGoes)
            beforeOldSoundGoes();
        // Should the rename fail (the volume gone), the volume reads as committed all the same:
        // the marker went before the record's change.
        if (renameWithoutReplacing (previous, replaced))
            replaced.deleteRecursively (false);
    }
    else if (placement == Placement::besideOld)
    {
        // The folder then holds only the new sound.
        for (const auto& entry : padFolder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            if (entry != placedFile)
                entry.deleteRecursively (false);
    }
    placement = Placement::none;
    incoming.deleteRecursively (false);
    pendingMarker (drive, padFolder.getFileName().getIntValue()).deleteFile();
}

void PadAssigner::clearAfterAssignment()
{
    removePadFolder (drive, clearPath);
    remountPadStorage.setAsync (true);
}

void PadAssigner::copyStep (bool toDevice)
{
    if (input == nullptr || output == nullptr)
    {
        failOnWorker();
        return;
    }
    const auto total = toDevice ? input->getTotalLength() : totalBytes;
    const auto remaining = toDevice ? input->getNumBytesRemaining() : totalBytes - bytesCopied;
    const auto n = (int)juce::jmin<juce::int64> (remaining, (juce::int64)copyBuffer.size());
    if (n > 0)
    {
        const auto got = input->read (copyBuffer.data(), n);
        if (got != n || !output->write (copyBuffer.data(), (size_t)n))
        {
            failOnWorker();
            return;
        }
        bytesCopied += n;
    }
    const bool done = toDevice ? input->isExhausted() || input->getNumBytesRemaining() <= 0 : bytesCopied >= totalBytes;
    if (done)
    {
        output->flush();
        const auto* file = dynamic_cast<juce::FileOutputStream*> (output.get());
        const bool flushed = file == nullptr || file->getStatus().ok();
        // The stream drops a short last write (a full volume) without a word: the size of
        // the closed file says whether every byte arrived.
        output.reset();
        const bool written = copyOutcome == nullptr || (copyOutcome->closed && !copyOutcome->failed);
        if (!flushed || !written || copyTarget.getSize() != total)
        {
            failOnWorker();
            return;
        }
        if (toDevice)
        {
            placeOnPad();
            return;
        }
        // The copy is whole under its hidden name: it takes a free name, never another file's.
        auto target = exportTarget;
        auto name = padName;
        for (int tries = 0; !renameWithoutReplacing (copyTarget, target); ++tries)
        {
            if (!target.exists() || tries >= 100)
            {
                failOnWorker();
                return;
            }
            name = nextName (name);
            target = target.getSiblingFile (name + exportExtension);
        }
        exportNamed = true;
        heldCopy.reset();
        destinationPath = target.getFullPathName();
        enterRemounting();
        return;
    }
    const double value = total > 0 ? (double)(toDevice ? total - input->getNumBytesRemaining() : bytesCopied) / (double)total : 1.0;
    if (copyProgress->store (value))
        post ([this, job = copyProgress]
              { progress.set (job->take()); });
}

void PadAssigner::complete()
{
    if (completionPosted.load())
        return;
    output.reset();
    input.reset();
    auto result = state.load();
    committed = commitVerdict.load() == recordChanged;
    bool cancelled = cancelRequested.load() && !committed;
    if (isExport)
    {
        // A copy that did not end well leaves no part of a file under its hidden name.
        if (!exportNamed && copyTarget != juce::File())
            copyTarget.deleteFile();
        heldCopy.reset();
        if (exportNamed && (result != Finished || cancelled))
        {
            // The copy is whole under its own name, so it is the user's file, however the
            // wait for the console's remount ended (an unplug, its time-out, a cancel): the
            // export is done.
            result = Finished;
            cancelled = false;
            post ([this]
                  { setError (None); });
        }
    }
    else if (incoming != juce::File())
    {
        if (committed)
        {
            tidyAfterCommit();
        }
        else
        {
            const bool putBack = placement != Placement::none;
            if (!rollBack())
            {
                // The old sound stays aside (its volume is away): the record still names it,
                // and the next operation on the volume puts it back.
                rollbackFailed = true;
                result = Failed;
                cancelled = false;
                post ([this]
                      { setError (RollbackFailed); });
            }
            else if (putBack)
            {
                // The console may have seen the new sound: it looks at the old one again.
                remountPadStorage.setAsync (true);
            }
        }
        // A clear of this pad asked for meanwhile, now that its folder is settled.
        if (clearHandOver.exchange (clearClosed) == clearAsked)
            clearAfterAssignment();
    }
    clearHandOver = clearClosed;
    completionPosted = true;
    post ([this, result, cancelled]
          {
              driveWatch.disconnect();
              thread->removeTimeSliceClient (this);
              progress.set (1.0);
              checkingSound.set (false);
              destinationPath = {};
              sourcePath = {};
              needsConversion = false;
              state = Idle;
              finished (cancelled ? Cancelling : result); });
}

int PadAssigner::useTimeSlice()
{
    auto current = state.load();
    // Once the record's change is on its way, its answer decides (it is refused when a
    // cancel came first).
    const bool awaitingVerdict = current == Remounting && commitPosted;
    if (cancelRequested.load() && !awaitingVerdict && current != Idle && current != Failed && current != Finished && current != Cancelling)
    {
        state = Cancelling;
        current = Cancelling;
    }
    // The console's storage went: nothing more is written to it or read from it. A
    // conversion is stopped through its exporter.
    if (consoleGone.load() && !awaitingVerdict && (current == AssignRequested || current == ExportRequested || current == CopyingToDevice || current == CopyingFromDevice || current == Remounting || (current == Converting && conversionDone.load())))
    {
        failUnplugged();
        current = Failed;
    }

    switch (current)
    {
    case Idle:
        return -1;

    case AssignRequested:
    {
        // The sound is checked before anything of the volume is touched: one refused leaves
        // the pad as it was.
        if (!soundChecked)
        {
            soundChecked = true;
            if (!checkSoundOnWorker())
            {
                state = Failed;
                break;
            }
        }
        // A pad cleared before this sound was asked for loses its old folder first.
        if (pendingFolderDeletes->load() > 0)
            return 5;
        for (const auto& [index, name] : recordNames)
            settleLeftovers (drive, index + 1, name);
        if (incoming.createDirectory().failed())
        {
            failOnWorker();
            break;
        }
        const auto destination = incoming.getChildFile (juce::File (destinationPath).getFileName());
        if (needsConversion)
        {
            destinationPath = juce::File (destinationPath).withFileExtension (".wav").getFullPathName();
            AudioExporter::ExportItem item;
            item.files.add (sourcePath);
            item.outputPath = destination.withFileExtension (".wav").getFullPathName();
            state = Converting;
            post ([this, item]
                  {
                      // A cancel that reached the assigner's own flag first has ended it.
                      if (state.load() != Converting)
                          return;
                      if (consoleGone.load())
                      {
                          setError (ConsoleUnplugged);
                          state = Failed;
                          return;
                      }
                      exporter->startExport ({item});
                      if (conversionCancelled)
                          exporter->cancel(); });
            break;
        }
        // Opened once, as a regular file: a pipe put under the sound's name since it was
        // checked can neither hold the copy nor be copied.
        auto in = openRegularFile (juce::File (sourcePath));
        if (in == nullptr)
        {
            failOnWorker();
            break;
        }
        destination.create();
        auto out = std::make_unique<juce::FileOutputStream> (destination, 16384);
        if (out->failedToOpen() || !out->setPosition (0) || out->truncate().failed())
        {
            failOnWorker();
            break;
        }
        input = std::move (in);
        output = std::move (out);
        copyTarget = destination;
        state = CopyingToDevice;
        break;
    }

    case ExportRequested:
    {
        if (pendingFolderDeletes->load() > 0)
            return 5;
        // The pad's sound is the one its record names, wherever a cut-short assignment left it.
        for (const auto& [index, name] : recordNames)
            settleLeftovers (drive, index + 1, name);
        // A pipe or a device under the sound's name would hold the open for good: it is
        // opened once, as a regular file, and what is copied is what that open found.
        auto in = openRegularFile (juce::File (sourcePath));
        if (in == nullptr || in->getTotalLength() < 0)
        {
            failOnWorker();
            break;
        }
        totalBytes = in->getTotalLength();
        bytesCopied = 0;
        // Written under the exporter's hidden name, held locked (an export into the same
        // folder meanwhile, in any process, must not take it for a crash's leftover) and
        // renamed once whole. What a crash left there goes first.
        removeStalePartialExports (exportTarget.getParentDirectory());
        heldCopy = createPartialExportFile (exportTarget);
        copyOutcome = std::make_shared<CheckedFileOutputStream::Outcome>();
        auto out = heldCopy != nullptr ? CheckedFileOutputStream::writeInto (*heldCopy, copyOutcome, 16384) : nullptr;
        if (out == nullptr)
        {
            failOnWorker();
            break;
        }
        copyTarget = heldCopy->getFile();
        input = std::move (in);
        output = std::move (out);
        state = CopyingFromDevice;
        break;
    }

    case CopyingToDevice:
    case CopyingFromDevice:
        copyStep (current == CopyingToDevice);
        break;

    case Converting:
        if (conversionDone.load())
        {
            placeOnPad();
            break;
        }
        // The exporter's own progress is read when the call runs.
        if (conversionProgress->store (true))
            post ([this, job = conversionProgress]
                  {
                      job->take();
                      progress.set (exporter->progress.get()); });
        break;

    case Cancelling:
        // What was written goes when the operation completes.
        output.reset();
        state = Finished;
        break;

    case Failed:
    case Finished:
        complete();
        break;

    case Remounting:
        if (commitPosted)
        {
            const auto verdict = commitVerdict.load();
            if (verdict == recordChanged)
            {
                committed = true;
                state = Finished;
            }
            else if (verdict == recordKept)
            {
                if (consoleGone.load())
                    failUnplugged();
                else if (cancelRequested.load())
                    state = Cancelling;
                else
                    failOnWorker();
            }
        }
        else if (remountAnswered.load())
        {
            if (isExport)
            {
                state = Finished;
                break;
            }
            // The console has the new sound: the record names it (unless the operation was
            // cancelled, its pad cleared or its console gone meanwhile), then the old goes.
            // The marker goes first, so the volume tells this state from a placement that was
            // never to be named; where it cannot go, the old sound stays the pad's.
            const auto marker = pendingMarker (drive, padFolder.getFileName().getIntValue());
            if (!drive.isDirectory() || !marker.deleteFile() || marker.exists())
            {
                failOnWorker();
                break;
            }
            commitPosted = true;
            const auto fileName = juce::File (destinationPath).getFileName();
            post ([this, index = padIndex, fileName, name = padName]
                  {
                      auto pad = pads.get (index);
                      if (pad == nullptr || cancelRequested.load() || clearHandOver.load() == clearAsked || consoleGone.load())
                      {
                          commitVerdict = recordKept;
                          return;
                      }
                      pad->padFilePath.setNow (getDevicePadFilePath (index, fileName));
                      pad->padName.setNow (name);
                      pad->padIsInternal.setNow (false);
                      commitVerdict = recordChanged; });
        }
        else if (juce::Time::getMillisecondCounter() - remountStarted.load() > (juce::uint32)remountTimeoutMs.load())
            failOnWorker();
        break;
    }
    return 1;
}
