#include "media/PadAssigner.h"

#include "audio/formats/ProgramAudioFormats.h"
#include "sync/RetiredThreads.h"
#include "sync/ThreadChecks.h"

#include <juce_events/juce_events.h>

namespace
{
/** How long the assigner's end waits for its idle thread: nothing is left for it to run. */
constexpr int threadStopWaitMs = 1000;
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
    session.getSyncClient().removeListener (this);
    remountPadStorage.removeListener (this);
    thread->removeTimeSliceClient (this);
    exporterConnection.disconnect();
    exporter.reset(); // leaves the thread itself
    stopSliceThread (thread, threadStopWaitMs);
    output.reset();
    input.reset();
    // Quitting during an assignment leaves the pad as it was.
    if (!completionPosted.load() && !isExport && incoming != juce::File())
        tidyUp (committed);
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

bool PadAssigner::canReadSoundFile (juce::AudioFormatManager& formats, const juce::String& path)
{
    const auto reader = openSoundFile (formats, path);
    if (reader == nullptr)
        return false;
    return reader->getFormatName() == "WAV file" || (reader->getFormatName() == "MP3 file" && reader->sampleRate >= 44100.0);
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
    if (result == AudioExporter::Cancelled)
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
        setError (TransferFailed);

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
    if (folder.getParentDirectory() != volume || !folder.getFileName().containsOnly ("0123456789"))
        return;
    folder.deleteRecursively (false);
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
    committed = false;
    swapped = false;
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

    const auto plain = canReadSoundFile (formatManager, source);
    const auto dot = source.lastIndexOfChar ('.');
    const bool mp3Extension = dot > juce::jmax (source.lastIndexOfChar ('/'), source.lastIndexOfChar ('\\')) && source.substring (dot).toLowerCase() == ".mp3";
    const bool keepAsMp3 = plain && mp3Extension;

    padIndex = index;
    drive = getDrive (deviceKey);
    const auto destination = getPadSoundFileName (deviceKey, index, keepAsMp3);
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
    if (destination.isEmpty() || destination == source)
        return;
    padFolder = juce::File (destination).getParentDirectory();
    incoming = drive.getChildFile ("." + padFolder.getFileName() + ".incoming");
    previous = drive.getChildFile ("." + padFolder.getFileName() + ".previous");

    const juce::File sourceFile (juce::File::isAbsolutePath (source) ? source : juce::String());
    const auto free = session.getFreeSpace (drive);
    const auto size = sourceFile.existsAsFile() ? sourceFile.getSize() : 0;
    const bool readable = isValidAudioFile (formatManager, source);
    const bool fits = size < free;
    needsConversion = fits && readable && !plain;

    // The pad keeps its sound and its record until the new one has arrived.
    if (fits && readable)
        sourcePath = source;
    destinationPath = destination;

    progress.set (0.0);
    cancelRequested = false;
    setError (!fits ? NotEnoughSpace : (!readable ? UnsupportedFile : None));
    startWork (fits && readable ? AssignRequested : Failed);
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
    sourcePath = source;
    input = std::make_unique<juce::FileInputStream> (juce::File (source));

    const auto pad = pads.get (index);
    auto name = legalPadName (pad != nullptr ? pad->padName.get() : juce::String(), index);
    const auto sourceName = fileNamePart (source);
    const auto extension = sourceName.containsChar ('.') ? sourceName.fromLastOccurrenceOf (".", true, false) : juce::String();

    totalBytes = input->getTotalLength();
    bytesCopied = 0;

    const juce::File folder (destinationFolder);
    auto target = folder.getChildFile (name + extension);
    while (target.existsAsFile())
    {
        name = nextName (name);
        target = folder.getChildFile (name + extension);
    }
    destinationPath = target.getFullPathName();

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
    if (padHasSoundFile (index) && formatManager.findFormatForFileExtension (juce::File (path).getFileExtension()) != nullptr)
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

void PadAssigner::removeLeftovers()
{
    // What an assignment cut short (the program killed) may have left: a half-written new
    // sound goes; a pad folder moved aside comes back unless the pad has a folder again.
    incoming.deleteRecursively (false);
    if (previous.isDirectory())
    {
        if (!padFolder.exists())
            previous.moveFileTo (padFolder);
        else
            previous.deleteRecursively (false);
    }
}

void PadAssigner::placeOnPad()
{
    // The new sound is whole in its own folder: the pad's folder moves aside for it, so
    // that a failure from here on can still put the old one back.
    if (padFolder.exists() && !padFolder.moveFileTo (previous))
    {
        failOnWorker();
        return;
    }
    swapped = true;
    if (!incoming.moveFileTo (padFolder))
    {
        failOnWorker();
        return;
    }
    enterRemounting();
}

void PadAssigner::tidyUp (bool keepNewSound)
{
    if (keepNewSound)
    {
        previous.deleteRecursively (false);
    }
    else if (swapped)
    {
        padFolder.deleteRecursively (false);
        if (previous.isDirectory())
            previous.moveFileTo (padFolder);
    }
    incoming.deleteRecursively (false);
    swapped = false;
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
        if (!flushed || copyTarget.getSize() != total)
        {
            failOnWorker();
            return;
        }
        if (toDevice)
            placeOnPad();
        else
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
    const auto result = state.load();
    const bool cancelled = cancelRequested.load() && !committed;
    if (isExport)
    {
        // A copy that did not end well leaves no part of a file under the pad's name.
        if ((result != Finished || cancelled) && juce::File::isAbsolutePath (destinationPath))
            juce::File (destinationPath).deleteFile();
    }
    else if (incoming != juce::File())
    {
        const bool putBack = swapped && !committed;
        tidyUp (committed);
        // The console may have seen the new sound: it looks at the old one again.
        if (putBack)
            remountPadStorage.setAsync (true);
    }
    completionPosted = true;
    post ([this, result, cancelled]
          {
              thread->removeTimeSliceClient (this);
              progress.set (1.0);
              destinationPath = {};
              sourcePath = {};
              needsConversion = false;
              state = Idle;
              finished (cancelled ? Cancelling : result); });
}

int PadAssigner::useTimeSlice()
{
    auto current = state.load();
    if (cancelRequested.load() && current != Idle && current != Failed && current != Finished && current != Cancelling)
    {
        state = Cancelling;
        current = Cancelling;
    }

    switch (current)
    {
    case Idle:
        return -1;

    case AssignRequested:
    {
        // A pad cleared before this sound was asked for loses its old folder first.
        if (pendingFolderDeletes->load() > 0)
            return 5;
        removeLeftovers();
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
                      exporter->startExport ({item});
                      if (conversionCancelled)
                          exporter->cancel(); });
            break;
        }
        auto in = std::make_unique<juce::FileInputStream> (juce::File (sourcePath));
        destination.create();
        auto out = std::make_unique<juce::FileOutputStream> (destination, 16384);
        if (in->failedToOpen() || out->failedToOpen() || !out->setPosition (0) || out->truncate().failed())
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
        const juce::File destination (destinationPath);
        destination.create();
        auto out = std::make_unique<juce::FileOutputStream> (destination, 16384);
        auto* in = dynamic_cast<juce::FileInputStream*> (input.get());
        if (in == nullptr || in->failedToOpen() || out->failedToOpen())
        {
            failOnWorker();
            break;
        }
        output = std::move (out);
        copyTarget = destination;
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
        if (remountAnswered.load())
        {
            if (!isExport)
            {
                // The console has the new sound: the record names it, then the old folder goes.
                committed = true;
                const auto fileName = juce::File (destinationPath).getFileName();
                post ([this, index = padIndex, fileName, name = padName]
                      {
                          if (auto pad = pads.get (index))
                          {
                              pad->padFilePath.setNow (getDevicePadFilePath (index, fileName));
                              pad->padName.setNow (name);
                              pad->padIsInternal.setNow (false);
                          } });
            }
            state = Finished;
        }
        else if (juce::Time::getMillisecondCounter() - remountStarted.load() > (juce::uint32)remountTimeoutMs.load())
            failOnWorker();
        break;
    }
    return 1;
}
