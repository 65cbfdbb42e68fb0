/*
 * Finds inter-sample peaks by interpolation, turns them into a smoothed gain and multiplies a
 * delayed copy of the input by it. TruePeakDetector gives one peak per input sample, LookAheadGain
 * gives one gain per peak, and TruePeakLimiter applies these to its delay lines. The delays add
 * up: 16 samples in the detector and 64 in the gain stage make the 80 of the delay lines. Each
 * stage carries its history between calls, so results do not depend on block sizes, and prepare
 * must come before the first process.
 */
#include "audio/effects/TruePeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
/** Four neighbouring samples side by side; each lane takes the very operations a lone
    sample would, so a result does not depend on where a block was cut. */
typedef float PeakLanes __attribute__ ((vector_size (16)));

// Sums the power series of the modified Bessel function I0, getting each term from the last by a
// factor of (x / 2k)². For x = 2 the terms are 1, 1, 0.25, 0.028 and so on, approaching 2.28.
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 50; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        // Every term is positive, so once one is this small against the sum and the factors have
        // dropped below 1, the rest no longer matter.
        if (term < 1.0e-12 * sum)
            break;
    }
    return sum;
}
} // namespace

//==============================================================================
TruePeakDetector::TruePeakDetector()
{
    // A Kaiser-windowed sinc reaching halfTaps samples either side, long enough to follow
    // content close to the top of the band; each phase sums to 1 so that a constant stays
    // constant.
    constexpr double beta = 8.0;
    for (int j = 0; j < phases; ++j)
    {
        const double fraction = (j + 1) / 4.0;
        double sum = 0.0;
        std::array<double, taps> h{};
        for (int k = 0; k < taps; ++k)
        {
            // The distance in samples from tap k to the wanted point. Tap 15 is the sample before
            // the point and tap 16 the one after: at fraction 0.5 they lie at 0.5 and -0.5.
            const double distance = fraction - (double)(k - (halfTaps - 1));
            const double x = juce::MathConstants<double>::pi * distance;
            const double sinc = std::abs (distance) < 1.0e-12 ? 1.0 : std::sin (x) / x;
            const double r = distance / (double)halfTaps;
            const double window = std::abs (r) >= 1.0 ? 0.0 : besselI0 (beta * std::sqrt (1.0 - r * r)) / besselI0 (beta);
            h[(size_t)k] = sinc * window;
            sum += h[(size_t)k];
        }
        for (int k = 0; k < taps; ++k)
            coefficients[(size_t)j][(size_t)k] = (float)(h[(size_t)k] / sum);
    }
}

void TruePeakDetector::prepare (int numChannels)
{
    // The taps - 1 samples of history in front let the first sample of a chunk fill a whole
    // filter. With no channels the detector reports peaks of 0.
    lines.assign ((size_t)std::max (0, numChannels), std::vector<float> ((size_t)(taps - 1 + chunk), 0.0f));
    reset();
}

void TruePeakDetector::reset() noexcept
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
    lastInterval = 0.0f;
}

void TruePeakDetector::process (const float* const* input, int n, float* peaks) noexcept
{
    for (int done = 0; done < n;)
    {
        const int count = std::min (chunk, n - done);
        // The largest interpolated point between each sample and the next, over the
        // channels: between samples i + halfTaps - 1 and i + halfTaps of the line.
        std::fill (chunkPeaks.begin(), chunkPeaks.begin() + count, 0.0f);
        for (size_t c = 0; c < lines.size(); ++c)
        {
            float* line = lines[c].data();
            // New input goes behind the history, so input i sits at index i + 31. The filter for
            // output i spans indices i to i + 31 and its sample is at i + 15, which is where the
            // delay of 16 comes from.
            std::memcpy (line + taps - 1, input[c] + done, sizeof (float) * (size_t)count);
            int i = 0;
            for (; i + 4 <= count; i += 4)
            {
                PeakLanes acc[phases] = {};
                for (int k = 0; k < taps; ++k)
                {
                    PeakLanes v;
                    // Copied because line + i + k is seldom aligned to 16 bytes. Lane L receives
                    // line[i + k + L], so it builds the result for sample i + L.
                    std::memcpy (&v, line + i + k, sizeof (v));
                    for (int j = 0; j < phases; ++j)
                        acc[j] += v * coefficients[(size_t)j][(size_t)k];
                }
                for (int lane = 0; lane < 4; ++lane)
                {
                    float m = chunkPeaks[(size_t)(i + lane)];
                    for (int j = 0; j < phases; ++j)
                        m = std::max (m, std::abs (acc[j][lane]));
                    chunkPeaks[(size_t)(i + lane)] = m;
                }
            }
            // Takes the samples left when count is not a multiple of 4, adding the taps in the
            // same order as the lanes do. A count of 10 leaves two.
            for (; i < count; ++i)
            {
                float acc[phases] = {};
                for (int k = 0; k < taps; ++k)
                    for (int j = 0; j < phases; ++j)
                        acc[j] += line[i + k] * coefficients[(size_t)j][(size_t)k];
                float m = chunkPeaks[(size_t)i];
                for (int j = 0; j < phases; ++j)
                    m = std::max (m, std::abs (acc[j]));
                chunkPeaks[(size_t)i] = m;
            }
        }

        // A sample's peak: itself and the points on either side of it.
        for (int i = 0; i < count; ++i)
        {
            float sample = 0.0f;
            for (const auto& line : lines)
                sample = std::max (sample, std::abs (line[(size_t)(i + halfTaps - 1)]));
            peaks[done + i] = std::max ({sample, lastInterval, chunkPeaks[(size_t)i]});
            // The interval after this sample is the one before the next. As a member it also joins
            // the last sample of a chunk or call to the first of the following one.
            lastInterval = chunkPeaks[(size_t)i];
        }
        // Keeps the newest 31 samples as history for the next chunk. The ranges overlap when count
        // is below 31, hence memmove.
        for (auto& line : lines)
            std::memmove (line.data(), line.data() + count, sizeof (float) * (size_t)(taps - 1));
        done += count;
    }
}

//==============================================================================
void LookAheadGain::prepare (double sampleRate, double releaseSeconds)
{
    // The share of the remaining distance recovered per sample: 0.05 s at 48000 Hz is 2400
    // samples, about 0.0004. The lower bound of one sample prevents a division by zero.
    releaseFactor = 1.0 - std::exp (-1.0 / std::max (1.0, releaseSeconds * sampleRate));
    reset();
}

void LookAheadGain::reset() noexcept
{
    queueFront = queueSize = 0;
    sampleNumber = 0;
    released = 1.0;
    smoothing.fill (1.0f);
    smoothingIndex = 0;
    // Must equal the sum of the smoothing array, here 64 ones, because process only adjusts it by
    // differences.
    smoothingSum = lookAhead;
}

void LookAheadGain::process (const float* peaks, int n, float gain, float ceiling, float* gains) noexcept
{
    // One slot more than the window, since a new entry is added before the expired one is removed.
    constexpr int capacity = window + 1;
    for (int i = 0; i < n; ++i)
    {
        const float level = peaks[i] * gain;
        // A level of 1.0 under a ceiling of 0.5 needs 0.5. Silence takes the other branch, so
        // nothing is divided by zero.
        const float needed = level > ceiling ? ceiling / level : 1.0f;

        // The smallest need of the window: later, smaller needs make earlier ones moot.
        while (queueSize > 0 && queueValue[(size_t)((queueFront + queueSize - 1) % capacity)] >= needed)
            --queueSize;
        const int back = (queueFront + queueSize) % capacity;
        queueValue[(size_t)back] = needed;
        queueIndex[(size_t)back] = sampleNumber;
        ++queueSize;
        // The entry just added is never old enough to expire, so the loop stops and the queue has
        // a front to read below.
        while (queueIndex[(size_t)queueFront] <= sampleNumber - window)
        {
            queueFront = (queueFront + 1) % capacity;
            --queueSize;
        }
        const float lowest = queueValue[(size_t)queueFront];

        // Down at once, up slowly (in double: in float the steps round away short of
        // home); never above what the window needs.
        released = lowest <= released ? (double)lowest : released + ((double)lowest - released) * releaseFactor;
        if ((double)lowest - released < 1.0e-7)
            released = lowest; // the last step home: at rest the gain is exactly 1

        // The mean over the look-ahead: every value in it holds the peak it ends at.
        const auto stored = (float)released; // rounds to at most `lowest`, a float itself
        // Replaces the value from 64 samples ago. A lone peak needing 0.5 at sample 0 is held
        // through sample 64, when it leaves the delay: the mean then covers samples 1 to 64, all
        // 0.5. A window one shorter would already have begun to release there.
        smoothingSum += (double)stored - (double)smoothing[(size_t)smoothingIndex];
        smoothing[(size_t)smoothingIndex] = stored;
        smoothingIndex = (smoothingIndex + 1) % lookAhead;
        gains[i] = std::min (1.0f, (float)(smoothingSum / lookAhead));
        ++sampleNumber;
    }
}

//==============================================================================
void TruePeakLimiter::prepare (int numChannels, double sampleRate, double ceilingDb)
{
    detector.prepare (numChannels);
    gainStage.prepare (sampleRate, releaseSeconds);
    ceiling = (float)std::pow (10.0, ceilingDb / 20.0);
    delayLines.assign ((size_t)std::max (0, numChannels), std::vector<float> ((size_t)(latency + chunk), 0.0f));
    // Sized here so that process can fill the pointers without allocating.
    inputPointers.assign (delayLines.size(), nullptr);
    reset();
}

void TruePeakLimiter::reset() noexcept
{
    detector.reset();
    gainStage.reset();
    for (auto& line : delayLines)
        std::fill (line.begin(), line.end(), 0.0f);
}

void TruePeakLimiter::process (juce::AudioBuffer<float>& buffer, float gain) noexcept
{
    jassert (buffer.getNumChannels() >= getNumChannels());
    auto* const* data = buffer.getArrayOfWritePointers();
    const int n = buffer.getNumSamples();
    for (int done = 0; done < n;)
    {
        const int count = std::min (chunk, n - done);
        for (size_t c = 0; c < inputPointers.size(); ++c)
            inputPointers[c] = data[c] + done;
        // The detector has to read the chunk first, as limitChunk overwrites the same samples with
        // output.
        detector.process (inputPointers.data(), count, peaks.data());
        limitChunk (data, done, count, gain, peaks.data());
        done += count;
    }
    buffer.setNotClear();
}

// The own detector is not fed here, so its history stands still. inputPeaks needs one value per
// buffer sample, measured before gain and with the detector's usual delay.
void TruePeakLimiter::processWithPeaks (juce::AudioBuffer<float>& buffer, float gain, const float* inputPeaks) noexcept
{
    jassert (buffer.getNumChannels() >= getNumChannels());
    auto* const* data = buffer.getArrayOfWritePointers();
    const int n = buffer.getNumSamples();
    for (int done = 0; done < n;)
    {
        const int count = std::min (chunk, n - done);
        limitChunk (data, done, count, gain, inputPeaks + done);
        done += count;
    }
    buffer.setNotClear();
}

// count may not exceed chunk: gains and the room behind the history in each delay line hold no
// more. The same gain must scale the peaks and the audio, or the ceiling would be missed.
void TruePeakLimiter::limitChunk (float* const* data, int start, int count, float gain, const float* chunkPeaks) noexcept
{
    gainStage.process (chunkPeaks, count, gain, ceiling, gains.data());
    for (size_t c = 0; c < delayLines.size(); ++c)
    {
        float* line = delayLines[c].data();
        float* io = data[c] + start;
        // The input is saved before io is overwritten. Reading line from its start then gives the
        // sample from 80 positions earlier, the one gains[i] was worked out for.
        std::memcpy (line + latency, io, sizeof (float) * (size_t)count);
        for (int i = 0; i < count; ++i)
            io[i] = line[i] * (gain * gains[(size_t)i]);
        // The newest 80 samples become the history of the next chunk; with a count below 80 the
        // ranges overlap.
        std::memmove (line, line + count, sizeof (float) * (size_t)latency);
    }
}
