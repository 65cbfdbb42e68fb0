#pragma once

#include <array>
#include <vector>

/** The five-point Lagrange resampler of the framework (`juce::LagrangeInterpolator`) for
    several channels that move in step: given the same calls it gives the same samples, bit
    for bit, as one framework interpolator per channel, in a little over half the time. The
    factors that depend only on the phase are worked out once for all channels, four output
    samples are worked out side by side, and the samples are read straight from the input
    rather than through a ring. (A build that fuses multiplies and adds would round
    differently from the framework; the tests compare the two.)

    Not thread-safe: one thread at a time (the stream's reader lock sees to that).
*/
class LagrangeBlockInterpolator
{
public:
    /** Sets the channel count (allocates) and resets. */
    void prepare (int numChannels);
    /** Returns the channel count given to prepare; 0 before. */
    int getNumChannels() const noexcept { return (int)history.size(); }
    /** Starts again from silence, as a new framework interpolator does: its output runs
        `latency` input samples behind its input. */
    void reset() noexcept;
    /** Starts again from silence with the first output sample taken `fraction` (0 to 1) of
        a sample after the first input sample, so that the output keeps the input's time. */
    void resetInStep (double fraction) noexcept;

    /** The input samples the output of a plain reset runs behind. */
    static constexpr int latency = 2;

    /** Writes numOutput samples into each output channel from the input channels at the
        speed (input samples per output sample); past numInputAvailable samples it reads
        zeros. Returns the input samples used, as the framework's process does without
        wrap-around. */
    int process (double speed, const float* const* input, float* const* output, int numOutput, int numInputAvailable) noexcept;

private:
    static constexpr int numPoints = 5;
    std::vector<std::array<float, numPoints>> history; // per channel, oldest sample first
    double subSamplePos = 1.0;
};
