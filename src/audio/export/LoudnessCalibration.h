#pragma once

#include "audio/effects/TruePeakLimiter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <ebur128.h>

#include <memory>
#include <vector>

/** Returns a new loudness meter for the channels at the rate (channel 0 left and, for two
    channels, channel 1 right), or null; free it with ebur128_destroy. */
ebur128_state* makeLoudnessMeter (int numChannels, double sampleRate, int mode);

/** Finds the writing gain that brings a limited export to its loudness target. The limiter
    takes level off the peaks, so the loudness after it falls short of what the gain alone
    gives, by an amount that depends on the material (little for dense sound, several dB
    for percussion). Each pass runs the whole selection through limiters at several gains
    side by side and measures each result; the next pass narrows in on the target. The gain
    settled on is one whose limited result was measured close to the target, or lies
    between two measured gains close together.

    One thread (the exporter's); a pass allocates its meters when it starts, a block none. */
class LoudnessCalibration
{
public:
    /** For a selection of the channels at the rate, limited to the ceiling (dBTP), whose
        unlimited gain to the target (LUFS) is firstGainDb. */
    LoudnessCalibration (int numChannels, double sampleRate, double ceilingDb, double targetLufs, double firstGainDb, int maxBlock);
    ~LoudnessCalibration();

    /** Starts a pass: limiters from silence and new meters at this pass's gains. */
    void startPass();
    /** Runs one block of the selection, as read (before any gain), through every gain. */
    void addBlock (const juce::AudioBuffer<float>& block);
    /** Ends the pass; returns true when the gain is settled, false when another pass is
        needed (startPass again). */
    bool finishPass();

    /** Returns the gain settled on, in dB. */
    double getGainDb() const noexcept { return settledGainDb; }
    /** Returns the loudness (LUFS) the settled gain gives after the limiter: as measured
        when it was one of the gains measured, else read off the measurements around it. */
    double getLoudnessReached() const noexcept { return reachedLufs; }
    /** Returns the passes run so far. */
    int getPasses() const noexcept { return passes; }

    /** No more passes than this; the best estimate is taken then. */
    static constexpr int maxPasses = 4;
    /** A measured gain this close to the target (LU) is taken as it is. */
    static constexpr double closeEnough = 0.1;
    /** Below this many LU per dB more gain, more gain is pointless. */
    static constexpr double minimumSlope = 0.1;
    /** The furthest a pass goes beyond the gains measured, in dB. */
    static constexpr double largestStep = 10.0;

private:
    struct Measured
    {
        double gainDb, loudness;
    };
    void settle (double gainDb);
    /** Returns the loudness the measurements give for a gain (straight between the nearest
        two, on along the last slope past them, never above the loudest measured past it). */
    double loudnessAt (double gainDb) const;
    /** Returns the gain where the measurements cross the target, and the gap (dB) of the
        pair it lies between (infinite when it lies outside them all). */
    std::pair<double, double> estimate() const;
    /** Returns true when the measurements show that more gain no longer makes it louder. */
    bool atItsLoudest() const;

    const int numChannels;
    const double sampleRate, ceilingDb, target, firstGain;
    int passes = 0;
    bool settled = false;
    double settledGainDb = 0.0;
    double reachedLufs = 0.0;
    std::vector<double> candidates;
    std::vector<Measured> measured; // sorted by gain
    std::vector<std::unique_ptr<TruePeakLimiter>> limiters;
    std::vector<ebur128_state*> meters;
    TruePeakDetector detector;
    std::vector<float> peaks;
    juce::AudioBuffer<float> scratch;
    std::vector<float> interleaved;

    JUCE_DECLARE_NON_COPYABLE (LoudnessCalibration)
};
