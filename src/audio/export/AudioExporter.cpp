#include "audio/export/AudioExporter.h"

#include "audio/effects/AutoGainControl.h"
#include "audio/effects/TruePeakLimiter.h"
#include "audio/export/LoudnessCalibration.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/Mp3FrameScan.h"
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/RecordingFileMetadata.h"
#include "audio/streams/FileInputAudioStream.h"
#include "audio/streams/FileOutputAudioStream.h"
#include "sync/FileWriter.h"
#include "sync/ThreadChecks.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>

namespace
{
/** Moves a sample count recorded at one rate to another rate. */
juce::int64 rescaleSampleCount (juce::int64 value, double fromRate, double toRate)
{
    if (fromRate <= 0.0 || toRate <= 0.0 || fromRate == toRate)
        return value;
    // A count from a file may be near the 64-bit limit: the rescaled one saturates there.
    const double scaled = std::round ((double)value * toRate / fromRate);
    constexpr double limit = 9.2e18;
    if (!(scaled < limit))
        return std::numeric_limits<juce::int64>::max();
    if (!(scaled > -limit))
        return std::numeric_limits<juce::int64>::min();
    return (juce::int64)scaled;
}

/** Returns (value + offset) within one day at the rate; the sum saturates without one. */
juce::int64 wrapToDay (juce::int64 value, juce::int64 offset, juce::int64 rate)
{
    // The value comes from the file (a time reference up to 2^63 - 1): each term is brought
    // into the day before they are added, so no sum or product leaves 64 bits.
    constexpr auto largest = std::numeric_limits<juce::int64>::max();
    const juce::int64 day = rate > 0 && rate <= largest / 86400 ? rate * 86400 : 0;
    if (day <= 0)
    {
        juce::int64 sum = 0;
        if (__builtin_add_overflow (value, offset, &sum))
            return offset > 0 ? largest : std::numeric_limits<juce::int64>::min();
        return sum;
    }
    const auto inDay = [day] (juce::int64 v)
    {
        const auto r = v % day;
        return r < 0 ? r + day : r;
    };
    return inDay (inDay (value) + inDay (offset));
}

bool isNoRoomError (int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

/** Returns why a target could not be written, from the system's error (0: none known) and
    whether the format's encoder failed; the user is told what to mend where it is known. */
juce::String targetFailure (int error, bool encoderFailed)
{
    if (encoderFailed)
        return AudioExporter::encoderFailedError;
    if (isNoRoomError (error))
        return AudioExporter::fullTargetError;
    const juce::String base (AudioExporter::unwritableTargetError);
    switch (error)
    {
    case 0:
        return base;
    case EACCES:
    case EPERM:
        return base + ": the folder may not be written to (permission denied)";
    case EROFS:
        return base + ": the drive is read-only";
    case ENOENT:
    case ENOTDIR:
        return base + ": the folder does not exist";
    case ENAMETOOLONG:
        return base + ": the name is too long";
    case EIO:
        return base + ": the drive reported an error";
    default:
        return base + ": " + juce::String (std::strerror (error)).toLowerCase();
    }
}

void removeWithSideFile (const juce::String& path)
{
    if (path.isEmpty())
        return;
    const juce::File file (path);
    if (file.existsAsFile())
        file.deleteFile();
    // An MP3's side file goes with it.
    if (const auto sideFile = velk::getSeekTableFile (path); sideFile.isNotEmpty())
        juce::File (sideFile).deleteFile();
}

int exportQualityIndex (const AudioExporter::ExportSettings& s)
{
    if (s.extension == ".wav")
        return 0;
    switch (s.bitRate)
    {
    case 192:
        return 1;
    case 256:
        return 2;
    case 320:
        return 3;
    default:
        return 0;
    }
}

/** The limiter holds peaks this far under the ceiling: its interpolation of the peaks and
    the gain's own movement may give a little more than it saw. */
constexpr double limiterMarginDb = 0.3;
/** A measured true peak this close under the ceiling takes the limiter too: meters that
    interpolate differently differ by about a tenth of a dB. */
constexpr double decisionMarginDb = 0.2;
} // namespace

ExportGain exportGainFor (bool normalise, int32_t loudnessTarget, double integratedLoudness, double truePeak, double ceilingDb)
{
    ExportGain result;
    if (!normalise)
    {
        if (truePeak > 0.0)
            result.gainDb = -truePeak;
    }
    else if (loudnessTarget < 0 && !std::isinf (integratedLoudness))
    {
        result.gainDb = loudnessTarget - integratedLoudness;
        result.limiter = result.gainDb + truePeak > ceilingDb;
    }
    return result;
}

juce::String AudioExporter::loudnessShortfallText (const juce::String& fileName, double reachedLufs, int targetLufs, double ceilingDb)
{
    return fileName + " reached " + juce::String (reachedLufs, 1) + " LUFS, not the " + juce::String (targetLufs) + " LUFS asked: the true-peak ceiling of " + juce::String (ceilingDb, 1) + " dBTP held it there.";
}

double exportTruePeakCeiling (const juce::String& extension)
{
    return extension == ".mp3" ? -2.5 : -1.0;
}

void placeOnIntegerSteps (float* samples, int numSamples, int bits) noexcept
{
    const float steps = (float)(1 << (bits - 1));
    const float lowest = -steps, highest = steps - 1.0f, size = 1.0f / steps;
    for (int i = 0; i < numSamples; ++i)
    {
        // NaN goes to the lowest step rather than into an undefined conversion.
        const float v = std::min (highest, std::max (lowest, samples[i] * steps));
        const int step = (int)(v + (v >= 0.0f ? 0.5f : -0.5f));
        samples[i] = ((float)step + 0.5f) * size;
    }
}

juce::File uniqueExportFile (const juce::String& outputPath, const juce::String& extension, const juce::StringArray& reserved)
{
    const auto taken = [&reserved] (const juce::File& f)
    { return f.exists() || reserved.contains (f.getFullPathName()); };
    const auto separator = juce::File::getSeparatorChar();
    const int lastSeparator = outputPath.lastIndexOfChar (separator);
    const juce::String folderText = lastSeparator < 0 ? outputPath : lastSeparator == 0 ? juce::String::charToString (separator)
                                                                                        : outputPath.substring (0, lastSeparator);
    const juce::String nameText = outputPath.substring (lastSeparator + 1);
    const int dot = nameText.lastIndexOfChar ('.');
    const juce::String base = dot < 0 ? nameText : nameText.substring (0, dot);

    if (!juce::File::isAbsolutePath (folderText))
        return {};
    const juce::File folder (folderText);
    auto candidate = folder.getChildFile (base + extension);
    if (!taken (candidate))
        return candidate;

    // Numbered as the framework numbers siblings: take2, take1_2, and on inside brackets.
    juce::String prefix = base;
    juce::int64 number = 1;
    bool brackets = false;
    if (prefix.trim().endsWithChar (')'))
    {
        brackets = true;
        const int open = prefix.lastIndexOfChar ('(');
        const int close = prefix.lastIndexOfChar (')');
        if (open > 0 && close > open && prefix.substring (open + 1, close).containsOnly ("0123456789"))
        {
            number = prefix.substring (open + 1, close).getLargeIntValue();
            prefix = prefix.substring (0, open);
        }
    }
    do
    {
        juce::String name = prefix;
        if (brackets)
            name << '(' << ++number << ')';
        else
        {
            if (juce::CharacterFunctions::isDigit (prefix.getLastCharacter()))
                name << '_';
            name << ++number;
        }
        candidate = folder.getChildFile (name + extension);
    } while (taken (candidate));
    return candidate;
}

bool renameWithoutReplacing (const juce::File& from, const juce::File& to)
{
    if (::renameat2 (AT_FDCWD, from.getFullPathName().toRawUTF8(), AT_FDCWD, to.getFullPathName().toRawUTF8(), RENAME_NOREPLACE) == 0)
        return true;
    // Drives whose file system cannot refuse a replacing rename (some network and FAT
    // drivers): look first.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    return !to.exists() && std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

//==============================================================================
AudioExporter::LoudnessInfo::~LoudnessInfo()
{
    if (meter != nullptr)
        ebur128_destroy (&meter);
}

AudioExporter::Job::Job() = default;
AudioExporter::Job::~Job() = default;

AudioExporter::AudioExporter (juce::TimeSliceThread& timeSliceThread, juce::AudioFormatManager& formats)
    : AudioExporter (timeSliceThread, formats, FileWriter::system())
{
}

AudioExporter::AudioExporter (juce::TimeSliceThread& timeSliceThread, juce::AudioFormatManager& formats, FileWriter& writer)
    : thread (timeSliceThread)
    , formatManager (formats)
    , fileWriter (writer)
{
    // The working buffers (a megabyte) are sized by the first export, not here: most runs
    // never export.
}

AudioExporter::~AudioExporter()
{
    lifeToken.reset();
    cancelPendingUpdate();
    thread.removeTimeSliceClient (this);
    // Quitting mid-export: what was begun goes, so nothing half-made stays under any name.
    for (const auto& job : jobs)
        discardJob (*job);
    jobs.clear();
}

//==============================================================================
std::unique_ptr<AudioExporter::Job> AudioExporter::makeJob (const ExportItem& item, const juce::StringPairArray& baseMetadata)
{
    const auto& s = running;
    auto job = std::make_unique<Job>();
    job->files = item.files;
    job->hasRange = item.startMs.has_value() || item.endMs.has_value();
    job->startMs = item.startMs;
    job->endMs = item.endMs;
    job->normalise = s.loudnessTarget != 0 && item.applyLoudness;

    // The source is given its files on the exporter's thread (prepareStep): opening them
    // reads the drive.
    job->source = std::make_unique<FileInputAudioStream> (thread, formatManager, true);
    job->source->blockSize.set ((uint64_t)blockSamples);
    job->source->sampleRate.set (s.sampleRate);

    const auto exportRate = (juce::int64)s.sampleRate;
    // Named on the exporter's thread (nameTargets): that looks at the folder.
    job->outputPath = item.outputPath;
    job->target = std::make_unique<FileOutputAudioStream> (thread, formatManager);

    job->metadata = baseMetadata;
    job->exportRate = exportRate;
    if (item.copyMetadata && !item.files.isEmpty())
    {
        job->metadataSource = item.files[0];
        if (item.startMs.has_value() && *item.startMs != 0 && !(item.endMs.has_value() && *item.endMs == *item.startMs))
            job->metadataOffset = (juce::int64) ((double)*item.startMs / 1000.0 * (double)exportRate);
    }

    job->target->bitDepth.set (s.bitDepth);
    job->target->quality.set (exportQualityIndex (s));
    job->target->blockSize.set ((uint64_t)blockSamples);
    job->target->sampleRate.set ((double)exportRate);
    // The target takes its channels once the source has opened (sizeJob) and opens on the
    // exporter's thread, once its metadata is read (openTarget).

    if (s.gainMode != AutoGainControl::Off)
        job->gainControl = std::make_unique<AutoGainControl> (s.gainMode, s.fixedGain, s.sampleRate, blockSamples);
    return job;
}

void AudioExporter::sizeJob (Job& job)
{
    const auto& s = running;
    job.numChannels = job.source->getNumChannels();
    job.target->numChannels.set ((uint64_t)juce::jmax (0, job.numChannels));

    const auto exportRate = job.exportRate;
    const bool floatOutput = s.bitDepth == 32 && s.extension == ".wav";
    if (job.numChannels > 0 && (job.normalise || (job.source->usesFloatingPointData() && !floatOutput)))
    {
        job.loudness = std::make_unique<LoudnessInfo>();
        job.loudness->normalise = job.normalise;
        job.loudness->meter = makeLoudnessMeter (job.numChannels, (double)juce::jmax<juce::int64> (1, exportRate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
        if (job.normalise)
        {
            // Made ready here so that the slice that decides on it allocates nothing.
            spareLimiters.push_back (std::make_unique<TruePeakLimiter>());
            spareLimiters.back()->prepare (job.numChannels, s.sampleRate, exportTruePeakCeiling (s.extension) - limiterMarginDb);
        }
    }

    const uint64_t rate = (uint64_t)juce::jmax<juce::int64> (0, exportRate);
    job.start = job.startMs.has_value() ? *job.startMs * rate / 1000 : 0;
    job.end = job.endMs.has_value() ? *job.endMs * rate / 1000 : job.source->getLengthInOutputSamples();
    if (job.numChannels > 0)
    {
        // A selection past the recording's end would wait for audio that never comes.
        job.end = juce::jmin (job.end, job.source->getLengthInOutputSamples());
        job.start = juce::jmin (job.start, job.end);
    }
    else if (job.start > job.end)
        job.start = job.end;
}

void AudioExporter::startExport (const std::vector<ExportItem>& items)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (step.load() != Idle || finishPending)
    {
        jassertfalse; // one export at a time: the application blocks the user meanwhile
        return;
    }
    // The step machine may just be leaving the thread; wait for that before the jobs change.
    thread.removeTimeSliceClient (this);

    jobs.clear();
    spareLimiters.clear();
    running = settings.get();

    // The writer writes no side file (it would take the temporary name): the exporter writes
    // it once the MP3 is closed, on its thread, so that opening the export later needs no
    // scan of its frames.
    juce::StringPairArray baseMetadata (true);
    if (running.extension == ".mp3")
        baseMetadata.set (velk::ignoreSeekTableKey, "1");

    for (const auto& item : items)
        jobs.push_back (makeJob (item, baseMetadata));
    sourcesGiven = false;

    pendingProgress = 0;
    progress.set (0.0);
    failureReason.clear();
    lastError.clear();
    lastNotices.clear();
    step = Preparing;
    cancelRequested = false;
    // Told before the thread takes the job, so that a cancel given on hearing of the start
    // always finds the job unfinished, however short it is.
    started (step.load());
    thread.addTimeSliceClient (this);
}

//==============================================================================
int AudioExporter::useTimeSlice()
{
    const auto current = step.load();
    if (cancelRequested.load() && current != Cancelled && current != Done && current != Failed && current != Idle)
        step = Cancelled;

    switch (step.load())
    {
    case Idle:
        return -1;
    case Preparing:
        if (const int wait = prepareStep(); wait > 0)
            return wait; // the sources open in their own slices meanwhile
        break;
    case Measuring:
        measureStep();
        break;
    case Processing:
        writeStep (true);
        break;
    case Copying:
        writeStep (false);
        break;
    case Finalising:
        finaliseStep();
        break;
    case Cancelled:
        removeTargets (false);
        step = Done;
        break;
    case Done:
    case Failed:
    {
        const auto result = step.load();
        if (result == Failed)
        {
            removeTargets (true);
            // What was written whole stays, complete, once its checks pass.
            for (const auto& job : jobs)
                if (job->target != nullptr && !job->finished)
                    finishJob (*job);
        }
        const bool wasCancelled = cancelRequested.exchange (false);
        const juce::String error (result == Failed ? failureReason : juce::String());
        juce::StringArray notices;
        if (result == Done && !wasCancelled)
            for (const auto& job : jobs)
                if (job->finished && job->loudnessReached.has_value() && *job->loudnessReached <= (double)running.loudnessTarget - shortfallToTell)
                {
                    // The encoder moves a file's loudness after the figure was taken (by
                    // more than a dB for noisy percussion): the user is told what the file holds.
                    auto reached = *job->loudnessReached;
                    if (running.extension == ".mp3")
                        if (const auto measured = measureFileLoudness (job->targetPath); measured.has_value())
                            reached = *measured;
                    notices.add (loudnessShortfallText (juce::File (job->targetPath).getFileName(), reached, running.loudnessTarget,
                                                        exportTruePeakCeiling (running.extension)));
                }
        finishPending = true;
        step = Idle;
        std::weak_ptr<int> alive = lifeToken;
        juce::MessageManager::callAsync ([this, alive, result, wasCancelled, error, notices]
                                         {
                                                 if (alive.lock() != nullptr)
                                                     postFinished (result, wasCancelled, error, notices); });
        break;
    }
    }
    // The framework's thread naps a millisecond after each round of its clients; a pending
    // notification ends that nap at once, so the reader, this machine and the writer run
    // back to back while an export is in flight (about a sixth of its time otherwise).
    if (step.load() != Idle)
        thread.notify();
    return 0;
}

void AudioExporter::openTarget (Job& job)
{
    auto metadata = job.metadata;
    if (job.metadataSource.isNotEmpty())
    {
        const auto exportRate = job.exportRate;
        const auto offset = job.metadataOffset;
        // The recording's stamps count at its own rate; the export counts at its rate.
        const double fileRate = job.source->getFileSampleRate();
        const bool rescale = fileRate > 0.0 && fileRate != (double)exportRate;

        juce::StringPairArray read (true);
        if (readBroadcastWaveMetadata (job.metadataSource, read, formatManager) > 0)
        {
            auto reference = read.getValue ("bwav time reference", "0").getLargeIntValue();
            if (rescale)
                reference = rescaleSampleCount (reference, fileRate, (double)exportRate);
            if (offset > 0 || rescale)
                reference = wrapToDay (reference, offset, exportRate);
            read.set ("bwav time reference", juce::String (reference));
            metadata.addArray (read);
        }

        auto ixml = metadata.getValue ("IXML", {});
        juce::int64 timestamp = 0, timeReference = 0;
        if (ixml.isNotEmpty() && (offset > 0 || rescale) && readIxmlSampleCounts (ixml, timestamp, timeReference))
        {
            timestamp = wrapToDay (rescaleSampleCount (timestamp, fileRate, (double)exportRate), offset, exportRate);
            timeReference = wrapToDay (rescaleSampleCount (timeReference, fileRate, (double)exportRate), offset, exportRate);
            writeIxmlSampleCounts (ixml, timestamp, timeReference);
            metadata.set ("IXML", ixml);
        }
        job.ixml = metadata.getValue ("IXML", {});
    }

    job.target->metadata.set (metadata);
    if (job.partPath.isNotEmpty())
    {
        job.target->path.set (job.partPath);
        job.opened = job.target->hasWriter();
    }
}

void AudioExporter::nameTargets()
{
    // What a run that ended without cleaning up (a crash, a power loss) left in the folders
    // this export writes to goes first: it would stay for good and push the names on.
    // Another export's partial file, in this process or another, is held and stays.
    juce::StringArray swept;
    for (const auto& job : jobs)
        if (juce::File::isAbsolutePath (job->outputPath))
            if (const auto folder = juce::File (job->outputPath).getParentDirectory(); !swept.contains (folder.getFullPathName()))
            {
                swept.add (folder.getFullPathName());
                removeStalePartialExports (folder);
            }

    // Two items of one export never share a name, though neither file exists yet.
    juce::StringArray reserved;
    for (const auto& job : jobs)
    {
        const auto file = uniqueExportFile (job->outputPath, running.extension, reserved);
        if (file == juce::File())
            continue;
        job->targetPath = file.getFullPathName();
        reserved.add (job->targetPath);
        job->held = createPartialExportFile (file);
        if (job->held == nullptr)
        {
            job->heldError = errno;
            continue;
        }
        job->partPath = job->held->getFile().getFullPathName();
        job->target->writeIntoHeldFile (job->held);
    }
}

int AudioExporter::prepareStep()
{
    // The sources open their files in their own slices on this thread: this step only
    // looks whether they have, so a cancel is taken between them.
    constexpr int openWaitMs = 2;
    if (!sourcesGiven)
    {
        nameTargets();
        for (const auto& job : jobs)
            job->source->files.set (job->files);
        sourcesGiven = true;
        return openWaitMs;
    }
    for (const auto& job : jobs)
        if (job->source->isOpening())
            return openWaitMs;

    int widest = 2;
    for (const auto& job : jobs)
    {
        sizeJob (*job);
        widest = juce::jmax (widest, job->numChannels);
    }
    if (workBuffer.getNumChannels() < widest)
    {
        workBuffer.setSize (widest, blockSamples + TruePeakLimiter::latency);
        interleaved.assign ((size_t)widest * blockSamples, 0.0f);
    }
    else if (workBuffer.getNumSamples() < blockSamples + TruePeakLimiter::latency)
        workBuffer.setSize (workBuffer.getNumChannels(), blockSamples + TruePeakLimiter::latency);

    for (const auto& job : jobs)
    {
        if (cancelRequested.load())
            return 0; // the next slice takes the cancel
        openTarget (*job);
    }

    bool anyLoudness = false;
    for (const auto& job : jobs)
        anyLoudness = anyLoudness || job->loudness != nullptr;

    totalSamples = 0;
    for (const auto& job : jobs)
        totalSamples += job->length() * ((job->loudness != nullptr && anyLoudness) ? 2u : 1u);
    progressTotal = totalSamples;

    for (const auto& job : jobs)
    {
        // A source that opened nothing (no file, or none a format reads) or a target that
        // did not open cannot give a file: better a failed export than one that never ends.
        // The source first: without its channels the target is not even tried.
        juce::String reason;
        if (job->numChannels == 0)
            reason = unreadableSourceError;
        else if (!job->target->hasWriter())
            reason = targetFailure (job->heldError != 0 ? job->heldError : job->target->getLastError(), false);
        // An empty selection (or an empty recording) would give a file without audio and
        // a success that is none.
        else if (job->length() == 0)
            reason = emptySelectionError;
        if (reason.isNotEmpty())
        {
            fail (reason);
            return 0;
        }
        job->source->setPosition (job->start, true);
    }

    bool anyGainControl = false;
    for (const auto& job : jobs)
        anyGainControl = anyGainControl || job->gainControl != nullptr;

    if (anyLoudness)
        step = Measuring;
    else if (!anyGainControl && running.sampleRate == 48000.0 && running.bitDepth == 32)
        step = Copying;
    else
        step = Processing;
    return 0;
}

void AudioExporter::measureStep()
{
    uint64_t measured = 0;
    for (const auto& job : jobs)
    {
        auto* info = job->loudness.get();
        if (info == nullptr || info->measured)
            continue;
        if (job->source->hasError())
            return fail (unreadableSourceError);
        const uint64_t n = juce::jmin<uint64_t> (job->length() - job->processed, (uint64_t)blockSamples);
        if (n == 0 || job->source->getNumReady() < (int64_t)n)
            continue;

        juce::AudioBuffer<float> view (workBuffer.getArrayOfWritePointers(), job->numChannels, (int)n);
        job->source->read (view);
        if (info->calibration != nullptr)
            info->calibration->addBlock (view);
        else
        {
            const int channels = job->numChannels;
            for (int c = 0; c < channels; ++c)
            {
                const float* in = view.getReadPointer (c);
                float* out = interleaved.data() + c;
                for (uint64_t i = 0; i < n; ++i)
                {
                    const float x = in[i];
                    out[i * (uint64_t)channels] = std::abs (x) > 10.0f ? 0.0f : x;
                }
            }
            if (info->meter != nullptr)
                ebur128_add_frames_float (info->meter, interleaved.data(), (size_t)n);
            measured += n;
        }
        job->processed += n;
        if (job->processed == job->length())
            finishMeasurement (*job);
    }
    postProgress (measured, totalSamples);

    for (const auto& job : jobs)
        if (job->loudness != nullptr && !job->loudness->measured)
            return;
    step = Processing;
}

std::optional<double> AudioExporter::measureFileLoudness (const juce::String& path)
{
    const auto reader = openAudioFileReader (formatManager, juce::File (path));
    if (reader == nullptr || reader->numChannels == 0 || reader->sampleRate <= 0.0)
        return std::nullopt;
    const int channels = (int)reader->numChannels;
    auto* meter = makeLoudnessMeter (channels, reader->sampleRate, EBUR128_MODE_I);
    if (meter == nullptr)
        return std::nullopt;
    juce::AudioBuffer<float> block (channels, blockSamples);
    std::vector<float> frames ((size_t)channels * blockSamples);
    bool whole = true;
    for (juce::int64 at = 0; at < reader->lengthInSamples && whole && !cancelRequested.load();)
    {
        const int n = (int)juce::jmin<juce::int64> (blockSamples, reader->lengthInSamples - at);
        whole = reader->read (&block, 0, n, at, true, true);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                frames[(size_t)i * (size_t)channels + (size_t)c] = block.getSample (c, i);
        ebur128_add_frames_float (meter, frames.data(), (size_t)n);
        at += n;
    }
    double loudness = 0.0;
    const bool measured = whole && ebur128_loudness_global (meter, &loudness) == EBUR128_SUCCESS && std::isfinite (loudness);
    ebur128_destroy (&meter);
    return measured ? std::optional<double> (loudness) : std::nullopt;
}

void AudioExporter::restartSource (Job& job)
{
    job.processed = 0;
    job.source->reset();
    job.source->setPosition (job.start, true);
}

void AudioExporter::finishMeasurement (Job& job)
{
    auto& info = *job.loudness;
    const double ceiling = exportTruePeakCeiling (running.extension);
    if (info.calibration != nullptr)
    {
        // A pass at several limited gains: on to the next one, or the gain is found.
        if (!info.calibration->finishPass())
        {
            info.calibration->startPass();
            return restartSource (job);
        }
        info.gainDb = info.calibration->getGainDb();
        job.loudnessReached = info.calibration->getLoudnessReached();
        info.calibration.reset();
    }
    else
    {
        if (info.meter != nullptr)
        {
            if (info.normalise)
            {
                double global = 0.0;
                info.integratedLoudness = ebur128_loudness_global (info.meter, &global) == EBUR128_SUCCESS ? global : -HUGE_VAL;
            }
            double highest = 0.0;
            for (int c = 0; c < job.numChannels; ++c)
            {
                double peak = 0.0;
                if (ebur128_true_peak (info.meter, (unsigned int)c, &peak) == EBUR128_SUCCESS)
                    highest = juce::jmax (highest, peak);
            }
            info.truePeak = 20.0 * std::log10 (highest);
        }
        else
            info.truePeak = -HUGE_VAL;

        const auto decided = exportGainFor (info.normalise, running.loudnessTarget, info.integratedLoudness, info.truePeak, ceiling - decisionMarginDb);
        info.gainDb = decided.gainDb;
        if (decided.limiter)
        {
            // The limiter takes level off the peaks that carry part of the loudness: the
            // gain that meets the target after it is found by further passes.
            info.calibration = std::make_unique<LoudnessCalibration> (job.numChannels, running.sampleRate, ceiling - limiterMarginDb,
                                                                      (double)running.loudnessTarget, info.gainDb, blockSamples);
            info.calibration->startPass();
            return restartSource (job);
        }
    }

    if (info.normalise && info.limiter == nullptr && info.gainDb + info.truePeak > ceiling - decisionMarginDb)
    {
        for (auto& spare : spareLimiters)
            if (spare != nullptr && spare->getNumChannels() == job.numChannels)
            {
                info.limiter = std::move (spare);
                break;
            }
        if (info.limiter == nullptr)
        {
            info.limiter = std::make_unique<TruePeakLimiter>();
            info.limiter->prepare (job.numChannels, running.sampleRate, ceiling - limiterMarginDb);
        }
        if (info.gainDb != 0.0)
        {
            // The limiter's output runs late by its look-ahead: drop that much at the start
            // and flush it at the end, so the file keeps its length and its markers.
            job.latencyToSkip = TruePeakLimiter::latency;
            job.tailToFlush = TruePeakLimiter::latency;
        }
    }
    info.measured = true;
    restartSource (job);
}

bool AudioExporter::writeLimiterTail (Job& job)
{
    if (job.target->getFreeSpace() < job.tailToFlush)
        return false;
    juce::AudioBuffer<float> view (workBuffer.getArrayOfWritePointers(), job.numChannels, job.tailToFlush);
    view.clear();
    job.loudness->limiter->process (view, (float)std::pow (10.0, job.loudness->gainDb / 20.0));
    const int skip = juce::jmin (job.latencyToSkip, job.tailToFlush);
    job.latencyToSkip -= skip;
    juce::AudioBuffer<float> out (workBuffer.getArrayOfWritePointers(), job.numChannels, skip, job.tailToFlush - skip);
    if (job.gainControl != nullptr && out.getNumSamples() > 0)
        job.gainControl->processBlock (out, emptyMidi);
    placeOnOutputSteps (out);
    if (out.getNumSamples() > 0)
        job.target->write (out);
    job.tailToFlush = 0;
    return true;
}

bool AudioExporter::writeJobBlock (Job& job, bool withProcessing, uint64_t& samplesDone)
{
    const uint64_t n = juce::jmin<uint64_t> (job.length() - job.processed, (uint64_t)blockSamples);
    if (n == 0)
    {
        if (withProcessing && job.tailToFlush > 0 && !writeLimiterTail (job))
            return false;
        job.written = true;
        return true;
    }
    if (job.source->getNumReady() < (int64_t)n || job.target->getFreeSpace() < (int64_t)n)
        return false;

    juce::AudioBuffer<float> view (workBuffer.getArrayOfWritePointers(), job.numChannels, (int)n);
    job.source->read (view);
    int skip = 0;
    if (withProcessing)
    {
        if (job.loudness != nullptr && job.loudness->gainDb != 0.0)
        {
            const auto gain = (float)std::pow (10.0, job.loudness->gainDb / 20.0);
            if (job.loudness->limiter != nullptr)
            {
                job.loudness->limiter->process (view, gain);
                skip = juce::jmin (job.latencyToSkip, (int)n);
                job.latencyToSkip -= skip;
            }
            else
                view.applyGain (gain);
        }
    }
    juce::AudioBuffer<float> out (workBuffer.getArrayOfWritePointers(), job.numChannels, skip, (int)n - skip);
    if (withProcessing && job.gainControl != nullptr && out.getNumSamples() > 0)
        job.gainControl->processBlock (out, emptyMidi);
    placeOnOutputSteps (out);
    if (out.getNumSamples() > 0)
        job.target->write (out);
    job.processed += n;
    samplesDone += n;
    if (job.processed == job.length() && (!withProcessing || job.tailToFlush == 0))
        job.written = true;
    return true;
}

void AudioExporter::placeOnOutputSteps (juce::AudioBuffer<float>& block) const
{
    if (running.extension != ".wav" || (running.bitDepth != 16 && running.bitDepth != 24))
        return;
    for (int c = 0; c < block.getNumChannels(); ++c)
        placeOnIntegerSteps (block.getWritePointer (c), block.getNumSamples(), running.bitDepth);
}

void AudioExporter::writeStep (bool withProcessing)
{
    uint64_t written = 0;
    for (const auto& job : jobs)
    {
        if (job->written)
            continue;
        if (job->source->hasError())
            return fail (unreadableSourceError);
        if (!job->target->hasWriter())
            return fail (targetFailure (job->target->getLastError(), job->target->encoderFailed()));
        writeJobBlock (*job, withProcessing, written);
    }
    postProgress (written, totalSamples);

    for (const auto& job : jobs)
        if (!job->written)
            return;
    // The markers go into the new files after either writing pass.
    step = Finalising;
}

void AudioExporter::discardJob (Job& job)
{
    // Closed here, on the exporter's thread: closing writes out the buffer and the header.
    if (job.target != nullptr)
        job.target->close();
    job.target.reset();
    if (!job.finished)
    {
        if (job.opened || job.held != nullptr)
            removeWithSideFile (job.partPath);
        job.removed = true;
    }
    job.held.reset();
}

juce::String AudioExporter::finishJob (Job& job)
{
    if (job.target == nullptr)
        return job.finished ? juce::String() : juce::String (unwritableTargetError);

    bool encoderFailed = false;
    const auto drop = [this, &job, &encoderFailed] (int error)
    {
        discardJob (job);
        return targetFailure (error, encoderFailed);
    };

    const bool whole = job.target->close();
    const int closeError = job.target->getLastError();
    encoderFailed = job.target->encoderFailed();
    const auto samples = job.target->getSamplesWritten();
    job.target.reset();
    if (!whole)
        return drop (closeError);

    const juce::File part (job.partPath);
    if (running.extension == ".wav")
    {
        // The samples must all be there: the header alone would claim them.
        const auto bytesPerFrame = (juce::int64)job.numChannels * (running.bitDepth / 8);
        if (part.getSize() < (juce::int64)samples * bytesPerFrame)
            return drop (0);

        MarkerList list;
        list.sampleRate = (double)(juce::int64)running.sampleRate;
        readRecordingMarkers (job.files, list, formatManager, false);
        MarkerList kept;
        kept.sampleRate = list.sampleRate;
        for (const auto& marker : list.markers)
            if (marker.position >= (double)job.start && marker.position <= (double)job.end)
            {
                auto moved = marker;
                moved.position -= (double)job.start;
                kept.markers.push_back (moved);
            }

        bool headerFailed = false;
        // The framework's writer leaves a float file in a form that readers warn about.
        if (running.bitDepth == 32)
            writeStandardFloatWavHeader (job.partPath, &headerFailed);
        if (headerFailed || !writeWavIxmlChunk (job.partPath, job.ixml) || !writeWavCueMarkers (job.partPath, kept))
            return drop (errno);
    }

    auto finished = juce::File (job.targetPath);
    juce::String sideFile;
    if (running.extension == ".mp3")
    {
        // Written under the temporary name first: a side file that is there is whole.
        sideFile = velk::getSeekTableFile (job.partPath);
        // The writer tells only that it failed, and errno then holds whatever a call on the
        // way left there ("invalid argument"). Beside the file just written in the same
        // folder, a side file that cannot be written is a drive that filled.
        if (sideFile.isNotEmpty() && !velk::writeSeekTable (velk::buildFrameIndex (job.partPath), sideFile, fileWriter))
            return drop (ENOSPC);
    }

    // Another program may have taken the name meanwhile: the next free one then.
    bool named = false;
    for (int attempt = 0; attempt < 8 && !named; ++attempt)
    {
        if (attempt > 0)
            finished = uniqueExportFile (job.targetPath, running.extension);
        named = renameWithoutReplacing (part, finished);
        if (!named && errno != EEXIST)
            break;
    }
    if (!named)
        return drop (errno);
    job.targetPath = finished.getFullPathName();
    job.finished = true;

    if (sideFile.isNotEmpty())
    {
        // The side file only spares a scan: one that cannot follow is dropped, not fatal.
        const juce::File side (sideFile);
        const auto finishedSide = velk::getSeekTableFile (job.targetPath);
        if (finishedSide.isEmpty() || std::rename (side.getFullPathName().toRawUTF8(), finishedSide.toRawUTF8()) != 0)
            side.deleteFile();
    }
    job.held.reset(); // nothing of it is partial now
    return {};
}

void AudioExporter::finaliseStep()
{
    for (const auto& job : jobs)
        if (!job->finished)
            if (const auto reason = finishJob (*job); reason.isNotEmpty())
                return fail (reason);
    step = Done;
}

void AudioExporter::removeTargets (bool onlyUnwritten)
{
    for (const auto& job : jobs)
    {
        if (job->finished || (onlyUnwritten && job->written))
            continue;
        discardJob (*job);
    }
}

//==============================================================================
void AudioExporter::postProgress (uint64_t samples, uint64_t total)
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        // From the thread: added up and delivered by one posted update, which allocates
        // nothing once it exists.
        if (samples > 0)
        {
            pendingProgress += samples;
            triggerAsyncUpdate();
        }
        return;
    }
    if (total != 0)
        progress.set (progress.get() + (double)samples / (double)total);
}

void AudioExporter::handleAsyncUpdate()
{
    postProgress (pendingProgress.exchange (0), progressTotal.load());
}

void AudioExporter::fail (const juce::String& reason)
{
    failureReason = reason;
    step = Failed;
}

void AudioExporter::postFinished (State result, bool cancelWasRequested, const juce::String& error, const juce::StringArray& notices)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    lastError = cancelWasRequested ? juce::String() : error;
    lastNotices = cancelWasRequested ? juce::StringArray() : notices;
    cancelPendingUpdate();
    pendingProgress = 0;
    std::vector<size_t> completed;
    for (size_t i = 0; i < jobs.size(); ++i)
        if (jobs[i]->finished)
            completed.push_back (i);
    // Every target was closed on the exporter's thread: nothing here writes a file.
    jobs.clear();
    spareLimiters.clear();
    finishPending = false;
    itemsCompleted (completed);
    finished (cancelWasRequested ? Cancelled : result);
    progress.set (1.0);
}
