#pragma once

#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

/** Turns recordings into WAV or MP3 files on a background time-slice thread, one bounded
    block per job per slice, and reports progress and its result on the message thread.

    This class holds the exporter's settings, signals, cancel flag and step machine state;
    the export steps themselves (reading, measuring, writing) are not built yet, so an
    exporter added to its thread only leaves it again.
*/
class AudioExporter : public juce::TimeSliceClient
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

    /** Refers to the thread and format manager (owns neither); does not join the thread. */
    AudioExporter (juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager);
    /** Leaves the thread, then frees the buffers. */
    ~AudioExporter() override;

    /** Settings of the next export. */
    Property_Base<ExportSettings> settings;
    /** 0 to 1; set on the message thread only. */
    Property_Base<double> progress{0.0};
    /** Emitted when an export begins. */
    sigslot::signal<State> started;
    /** Emitted on the message thread when an export ends. */
    sigslot::signal<State> finished;

    /** Asks the running export to stop; any thread. */
    void cancel() noexcept { cancelRequested = true; }
    /** Returns true once cancel() was called; any thread. */
    bool isCancelRequested() const noexcept { return cancelRequested.load(); }
    /** Returns the step machine's state. */
    State getStep() const noexcept { return step.load(); }

    /** One step of the machine on the exporter's thread. */
    int useTimeSlice() override;

private:
    juce::TimeSliceThread& thread;
    [[maybe_unused]] juce::AudioFormatManager& formatManager; // for the export steps' streams
    std::atomic<bool> cancelRequested{false};
    std::atomic<State> step{Idle};
    [[maybe_unused]] uint64_t totalSamples = 0; // the progress denominator of the export steps
    juce::AudioBuffer<float> workBuffer;
    std::vector<float> interleaved;

    JUCE_DECLARE_NON_COPYABLE (AudioExporter)
};
