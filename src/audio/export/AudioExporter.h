#pragma once

#include "audio/export/PartialExportFiles.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <ebur128.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AutoGainControl;
class FileInputAudioStream;
class FileWriter;
class FileOutputAudioStream;
class LoudnessCalibration;
class TruePeakLimiter;

/** Turns recordings into WAV or MP3 files on a background time-slice thread, one bounded
    block per job per slice, and reports progress and its result on the message thread.

    On the way it can measure the loudness of each selection (libebur128) and normalise it,
    add the true-peak limiter when the gain would lift the true peak above its ceiling (and
    then find the gain that meets the target after it), run the
    gain stage, carry the recording's broadcast-wave and iXML time stamps over to the start
    of the selection, and copy the markers into the new file.

    Threads: startExport, settings, progress and the signals belong to the message thread;
    useTimeSlice runs on the exporter's thread. The jobs are built on the message thread
    before the exporter joins its thread and destroyed there after the step machine is back
    at Idle; in between only the thread touches them. Nothing that reads a file runs on the
    message thread: the sources are given their files, and open them, on the exporter's
    thread in the Preparing step, which waits (in short slices) until every one has opened
    or failed before it sizes the jobs from them. `step` and `cancelRequested` are the only
    state both threads change. Nothing is allocated per slice: the working buffers are sized
    once the sources have opened, before the first pass, for the job with the most channels
    (a job that needs the limiter makes its loudness meters at the start of each further
    measuring pass).
*/
class AudioExporter : public juce::TimeSliceClient,
                      private juce::AsyncUpdater
{
public:
    /** The exporter's steps; `started` carries Preparing, `finished` Cancelled, Done or Failed. */
    enum State : int32_t
    {
        Idle = 0,
        Preparing = 1,
        Measuring = 2,
        Processing = 3,
        Copying = 4,
        Finalising = 5,
        Cancelled = 6,
        Done = 7,
        Failed = 8
    };

    /** The settings of one export. */
    struct ExportSettings
    {
        juce::String extension;     ///< ".wav" or ".mp3"
        double sampleRate = 0.0;    ///< export rate in Hz
        int32_t bitRate = 0;        ///< MP3 kbit/s: 128, 192, 256 or 320
        int32_t bitDepth = 24;      ///< 24 (integer) or 32 (floating point)
        int32_t loudnessTarget = 0; ///< LUFS; 0 is off
        int32_t gainMode = 1;       ///< 1 Off, 2 Auto, 3 Dynamic, 4 Fixed
        int32_t fixedGain = 0;      ///< dB for the automatic gain control

        /** Compared members, for the property's set rule. */
        auto tie() const { return std::tie (extension, sampleRate, bitRate, bitDepth, loudnessTarget, gainMode, fixedGain); }
    };

    /** One recording to export. */
    struct ExportItem
    {
        juce::StringArray files; ///< played one after the other as one recording
        juce::String outputPath; ///< folder and name; its own extension is ignored
        bool applyLoudness = false;
        std::optional<uint64_t> startMs;
        std::optional<uint64_t> endMs;
        bool copyMetadata = false;
    };

    /** The loudness measurement of one job and the gain it leads to. */
    struct LoudnessInfo
    {
        LoudnessInfo() = default;
        /** Frees the meter. */
        ~LoudnessInfo();

        ebur128_state* meter = nullptr;
        std::unique_ptr<TruePeakLimiter> limiter;
        /** While the limited loudness is being brought to the target (passes after the first). */
        std::unique_ptr<LoudnessCalibration> calibration;
        bool measured = false;           ///< every measuring pass is done
        double integratedLoudness = 0.0; ///< LUFS, minus infinity for silence
        double truePeak = 0.0;           ///< highest true peak of all channels, dBTP
        double gainDb = 0.0;             ///< gain of the writing pass
        bool normalise = false;          ///< loudness normalisation asked for this job

        JUCE_DECLARE_NON_COPYABLE (LoudnessInfo)
    };

    /** One export item at work; destroyed gain control first, source last. */
    struct Job
    {
        Job();
        ~Job();

        /** The partial file, held locked from its making until it is renamed or removed (so
            a clean-up in any process leaves it); outlives the target that writes it. */
        std::shared_ptr<HeldFile> held;
        std::unique_ptr<FileInputAudioStream> source;
        std::unique_ptr<FileOutputAudioStream> target;
        std::unique_ptr<LoudnessInfo> loudness;
        uint64_t processed = 0; ///< samples done in the current pass
        uint64_t start = 0;     ///< first sample of the selection at the export rate
        uint64_t end = 0;       ///< end of the selection (exclusive) at the export rate
        std::unique_ptr<AutoGainControl> gainControl;

        juce::StringArray files; ///< the recording's files, for the markers
        juce::String outputPath; ///< the item's folder and name, named on the exporter's thread
        juce::String targetPath; ///< the finished file's name
        juce::String partPath;   ///< the file the target writes, renamed once whole
        int heldError = 0;       ///< errno of a partial file that could not be made
        juce::String ixml;       ///< the iXML document the new file takes
        int numChannels = 0;     ///< the source's channels, once it has opened
        bool normalise = false;  ///< loudness normalisation asked for this item
        bool hasRange = false;   ///< the item gave a start or an end
        int latencyToSkip = 0;   ///< limiter output still to drop at the start
        int tailToFlush = 0;     ///< limiter output still owed at the end
        bool written = false;    ///< the writing pass is complete
        bool removed = false;    ///< the file was taken away again (cancel, failure)
        bool finished = false;   ///< the file is whole under its finished name
        bool opened = false;     ///< the target made its temporary file
        /** The loudness the writing pass gives (LUFS) when the limiter's gain was found by
            measuring: short of the target when the true-peak ceiling kept it from it. */
        std::optional<double> loudnessReached;
        /** The item's selection, worked out in samples once the source has opened. */
        std::optional<uint64_t> startMs, endMs;
        // What the exporter's thread reads and opens before the first pass (the file's
        // own metadata is read there, never on the message thread).
        juce::StringPairArray metadata{true}; ///< the target's metadata, before the copied values
        juce::String metadataSource;          ///< the file whose values are copied; empty: none
        juce::int64 metadataOffset = 0;       ///< the selection's start at the export rate
        juce::int64 exportRate = 0;           ///< the export's sample rate

        /** Returns the length of the selection. */
        uint64_t length() const noexcept { return end - start; }

        JUCE_DECLARE_NON_COPYABLE (Job)
    };

    /** Refers to the thread, format manager and writer (owns none); does not join the thread.
        The writer writes the files made beside the audio (an MP3's side file). */
    AudioExporter (juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager);
    /** As above, with the writer of the side files given. */
    AudioExporter (juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager, FileWriter& fileWriter);
    /** Leaves the thread, then frees the buffers and the jobs. */
    ~AudioExporter() override;

    /** Settings of the next export. */
    Property_Base<ExportSettings> settings;
    /** 0 to 1; set on the message thread only. */
    Property_Base<double> progress{0.0};
    /** Emitted when an export begins. */
    sigslot::signal<State> started;
    /** Emitted on the message thread when an export ends. */
    sigslot::signal<State> finished;
    /** Emitted on the message thread just before `finished`, with the positions (in the
        items handed to startExport) of the items whose file is complete and stays; a
        cancelled or failed item is not among them. */
    sigslot::signal<const std::vector<size_t>&> itemsCompleted;

    /** Builds one job per item and starts the step machine; message thread, while idle.
        Every outcome arrives through `finished`. */
    void startExport (const std::vector<ExportItem>& items);

    /** Asks the running export to stop; any thread. */
    void cancel() noexcept { cancelRequested = true; }
    /** Returns true once cancel() was called; any thread. */
    bool isCancelRequested() const noexcept { return cancelRequested.load(); }
    /** Returns the step machine's state. */
    State getStep() const noexcept { return step.load(); }
    /** Returns why the last export failed (empty unless it ended with Failed); message thread. */
    const juce::String& getLastError() const noexcept { return lastError; }
    /** Returns what the last export that ended Done gave other than it was asked, one line
        per file (a loudness target the true-peak ceiling kept out of reach); message thread. */
    const juce::StringArray& getLastNotices() const noexcept { return lastNotices; }

    /** Returns the line that tells of a file short of its loudness target: the loudness it
        reached and that the true-peak ceiling (dBTP) held it there. */
    static juce::String loudnessShortfallText (const juce::String& fileName, double reachedLufs, int targetLufs, double ceilingDb);
    /** A file this far (LU) or more under its target is told of. */
    static constexpr double shortfallToTell = 0.5;

    /** The reasons a failed export gives. */
    static constexpr const char* emptySelectionError = "Nothing to export: the selection is empty";
    static constexpr const char* unreadableSourceError = "The recording could not be read";
    static constexpr const char* unwritableTargetError = "The export file could not be written";
    static constexpr const char* fullTargetError = "The export file could not be written: the drive is full";
    static constexpr const char* encoderFailedError = "The MP3 encoder failed: the export file would be incomplete";

    /** One step of the machine on the exporter's thread. */
    int useTimeSlice() override;

    /** The block of one slice per job, in samples. */
    static constexpr int blockSamples = 32768;

private:
    /** Gives the sources their files, waits until all have opened or failed, then sizes
        the jobs, opens the targets and picks the first pass; returns the wait before the
        next slice. */
    /** Sweeps the folders of the export and names each job's files, its partial file made
        and held; on the exporter's thread (a folder on a slow drive lists slowly). */
    void nameTargets();
    int prepareStep();
    /** Works out a job's channels, loudness record, target channels and range from its
        opened source; the exporter's thread. */
    void sizeJob (Job& job);
    /** Reads the metadata the job copies and opens its target; the exporter's thread. */
    void openTarget (Job& job);
    void measureStep();
    void writeStep (bool withProcessing);
    void finaliseStep();
    void removeTargets (bool onlyUnwritten);
    /** Closes a job's file on the exporter's thread, completes it (a float WAV's standard
        header, the iXML and the markers, an MP3's side file), checks every write and gives
        it its finished name; returns the reason it failed, or nothing. A failed job's
        file is removed. */
    juce::String finishJob (Job& job);
    /** Closes a job's target (if open) and removes what it wrote. */
    void discardJob (Job& job);
    bool writeJobBlock (Job& job, bool withProcessing, uint64_t& samplesDone);
    bool writeLimiterTail (Job& job);
    void finishMeasurement (Job& job);
    /** Returns the integrated loudness of a finished file, read back; none when it cannot
        be read whole. The exporter's thread. */
    std::optional<double> measureFileLoudness (const juce::String& path);
    /** Reads the job's selection again from its start. */
    void restartSource (Job& job);
    /** Puts a block on the output's sample steps when the output is integer PCM. */
    void placeOnOutputSteps (juce::AudioBuffer<float>& block) const;
    void handleAsyncUpdate() override;
    void postProgress (uint64_t samples, uint64_t total);
    void postFinished (State result, bool cancelWasRequested, const juce::String& error, const juce::StringArray& notices);
    /** Ends the export with Failed for the given reason; the exporter's thread. */
    void fail (const juce::String& reason);
    std::unique_ptr<Job> makeJob (const ExportItem& item, const juce::StringPairArray& baseMetadata);

    juce::TimeSliceThread& thread;
    juce::AudioFormatManager& formatManager;
    FileWriter& fileWriter;
    std::atomic<bool> cancelRequested{false};
    std::atomic<State> step{Idle};
    uint64_t totalSamples = 0;
    std::vector<std::unique_ptr<Job>> jobs;
    juce::AudioBuffer<float> workBuffer;
    std::vector<float> interleaved;
    ExportSettings running; // the settings of the running export, read by the thread
    std::atomic<uint64_t> pendingProgress{0};
    std::atomic<uint64_t> progressTotal{0};
    std::shared_ptr<int> lifeToken = std::make_shared<int> (0);
    std::vector<std::unique_ptr<TruePeakLimiter>> spareLimiters; // made ready by sizeJob
    // The thread's: the Preparing step has given the sources their files.
    bool sourcesGiven = false;
    juce::MidiBuffer emptyMidi;
    bool finishPending = false;          // message thread: a result is on its way
    juce::String failureReason;          // the thread's, while the jobs are in flight
    juce::String lastError;              // message thread
    juce::StringArray lastNotices;       // message thread

    JUCE_DECLARE_NON_COPYABLE (AudioExporter)
};

/** The gain of an export's writing pass and whether the limiter is needed. */
struct ExportGain
{
    double gainDb = 0.0;
    bool limiter = false;
};

/** Returns the writing gain from a measurement: with normalise, the step to a (negative)
    loudness target, with the limiter when the true peak would rise above the ceiling
    (dBTP); without, just enough reduction to bring a true peak above 0 dBTP down to 0. */
ExportGain exportGainFor (bool normalise, int32_t loudnessTarget, double integratedLoudness, double truePeak, double ceilingDb = -1.0);

/** Returns the highest true peak (dBTP) a normalised export of the format may have: -1, and
    for MP3 1.5 dB lower, which the encoder's own overshoot on transients takes up again. */
double exportTruePeakCeiling (const juce::String& extension);

/** Puts each sample at the middle of its step at an integer bit depth (16 or 24), clipped
    to the steps there are. The framework's writer scales a float by 2^31 - 1 and drops
    the bits below the depth, which takes a sample of exactly a step's value one step down
    at and above half scale; from the middle it lands on the step the sample rounds to, so
    a recording's own samples come out as they were. */
void placeOnIntegerSteps (float* samples, int numSamples, int bits) noexcept;

/** Returns the file an export writes for an output path: its folder and base name with the
    extension, numbered on when that exists or is among `reserved` (take2, take1_2,
    "take (3)"). */
juce::File uniqueExportFile (const juce::String& outputPath, const juce::String& extension, const juce::StringArray& reserved = {});

/** Gives a whole file (or folder) its name; never replaces one that took the name meanwhile.
    Returns false when the name is taken or the rename fails. */
bool renameWithoutReplacing (const juce::File& from, const juce::File& to);
