#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <vector>

/** The highest magnitude around each sample of a signal, inter-sample peaks included: the
    signal is interpolated at a quarter, a half and three quarters of the way to the next
    sample (a windowed-sinc filter, as a true-peak meter oversamples), and each sample's
    peak is the largest of itself and the points on either side of it, over all channels.
    The peaks come `delay` samples after their samples.

    One thread at a time; processing allocates nothing. */
class TruePeakDetector
{
public:
    /** Samples of the signal each interpolated point is taken from, on either side. */
    static constexpr int halfTaps = 16;
    /** The samples a peak comes after its sample. */
    static constexpr int delay = halfTaps;

    TruePeakDetector();

    /** Sets the channel count (allocates) and starts again from silence. */
    void prepare (int numChannels);
    /** Starts again from silence. */
    void reset() noexcept;

    /** Writes one peak for each of n input samples: peaks[i] belongs to input sample
        i - delay (counted on from the previous call). */
    void process (const float* const* input, int n, float* peaks) noexcept;

private:
    static constexpr int taps = 2 * halfTaps;
    static constexpr int chunk = 256;
    static constexpr int phases = 3;
    std::array<std::array<float, taps>, phases> coefficients{};
    /** Per channel: the last taps - 1 samples, then the chunk at work. */
    std::vector<std::vector<float>> lines;
    std::array<float, chunk> chunkPeaks{};
    float lastInterval = 0.0f; // the peak between the two samples before the next one
};

/** The gain of a look-ahead limiter, from the peaks of its input: the gain each sample
    needs to stay under the ceiling is held over the look-ahead, released exponentially,
    and smoothed over the look-ahead, so that it has come down fully when its peak arrives
    `lookAhead` samples later and never steps. */
class LookAheadGain
{
public:
    /** Samples from a peak to the gain that holds it. */
    static constexpr int lookAhead = 64;

    /** Sets the release time; starts again at unity gain. */
    void prepare (double sampleRate, double releaseSeconds);
    /** Back to unity gain. */
    void reset() noexcept;

    /** For n peaks of the input before `gain`: writes the limiting gain (at most 1) that the
        input sample lookAhead samples before each peak's takes, so that gain times that
        gain keeps the sample at or under the ceiling (linear). */
    void process (const float* peaks, int n, float gain, float ceiling, float* gains) noexcept;

private:
    static constexpr int window = lookAhead + 1;
    // The smallest needed gain of the last `window` samples: a queue of candidates
    // (needed gain and sample number), rising from the front.
    std::array<float, window + 1> queueValue{};
    std::array<int64_t, window + 1> queueIndex{};
    int queueFront = 0, queueSize = 0;
    int64_t sampleNumber = 0;
    double released = 1.0;
    double releaseFactor = 0.0;
    std::array<float, lookAhead> smoothing{};
    int smoothingIndex = 0;
    double smoothingSum = lookAhead;
};

/** A true-peak limiter: multiplies its input by a gain and holds the result's peaks,
    inter-sample peaks included, at or under a ceiling, with a look-ahead so the gain is
    down before a peak arrives. The output is `latency` samples late; the first `latency`
    samples of a fresh limiter are zeros.

    One thread at a time; processing allocates nothing. */
class TruePeakLimiter
{
public:
    /** The samples the output lags behind the input. */
    static constexpr int latency = TruePeakDetector::delay + LookAheadGain::lookAhead;
    /** The release of the gain after a peak. */
    static constexpr double releaseSeconds = 0.05;

    /** Sets the channels, rate and ceiling (dBTP); allocates; starts from silence. */
    void prepare (int numChannels, double sampleRate, double ceilingDb);
    /** Starts again from silence, at unity gain. */
    void reset() noexcept;
    /** Returns the channel count given to prepare. */
    int getNumChannels() const noexcept { return (int)delayLines.size(); }

    /** Multiplies the buffer by gain and limits it in place (its first getNumChannels()
        channels). */
    void process (juce::AudioBuffer<float>& buffer, float gain) noexcept;

    /** As process, with the peaks of the input found by another detector that saw the same
        input: several limiters at different gains then share one. */
    void processWithPeaks (juce::AudioBuffer<float>& buffer, float gain, const float* peaks) noexcept;

private:
    void limitChunk (float* const* data, int start, int count, float gain, const float* chunkPeaks) noexcept;

    static constexpr int chunk = 256;
    TruePeakDetector detector;
    LookAheadGain gainStage;
    float ceiling = 1.0f;
    std::vector<std::vector<float>> delayLines; // per channel: latency samples, then the chunk
    std::vector<const float*> inputPointers;
    std::array<float, chunk> peaks{}, gains{};
};
