/*
 * Searches for a gain by trial: a set of candidate gains each gets its own limiter and loudness
 * meter, and the same audio goes through all of them. The caller runs startPass, addBlock for the
 * whole selection, then finishPass, and repeats this while finishPass returns false. Measurements
 * from all passes collect in one list sorted by gain, which finishPass uses either to settle or to
 * choose closer candidates.
 */
#include "audio/export/LoudnessCalibration.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Returns null for no channels or when the library cannot make the meter. With more than two
// channels, those after the first keep the library's own channel map.
ebur128_state* makeLoudnessMeter (int numChannels, double sampleRate, int mode)
{
    if (numChannels <= 0)
        return nullptr;
    auto* meter = ebur128_init ((unsigned int)numChannels, (unsigned long)std::max (1.0, sampleRate), mode);
    if (meter != nullptr)
    {
        ebur128_set_channel (meter, 0, EBUR128_LEFT);
        if (numChannels == 2)
            ebur128_set_channel (meter, 1, EBUR128_RIGHT);
    }
    return meter;
}

// With a first gain of 6 dB the first pass tries 6, 7, 8, 9.5, 11, 13, 16 and 20 dB.
LoudnessCalibration::LoudnessCalibration (int channels, double rate, double ceiling, double targetLufs, double firstGainDb, int maxBlock)
    : numChannels (channels)
    , sampleRate (rate)
    , ceilingDb (ceiling)
    , target (targetLufs)
    , firstGain (firstGainDb)
{
    // The first pass spans what a limiter can take off, from nothing to heavy percussion.
    for (const double step : {0.0, 1.0, 2.0, 3.5, 5.0, 7.0, 10.0, 14.0})
        candidates.push_back (firstGain + step);
    detector.prepare (numChannels);
    peaks.assign ((size_t)std::max (1, maxBlock), 0.0f);
    scratch.setSize (numChannels, std::max (1, maxBlock));
    interleaved.assign ((size_t)(numChannels * std::max (1, maxBlock)), 0.0f);
    // Until a pass settles, the getters report the first gain and the target itself.
    settledGainDb = firstGain;
    reachedLufs = targetLufs;
}

LoudnessCalibration::~LoudnessCalibration()
{
    for (auto* meter : meters)
        if (meter != nullptr)
            ebur128_destroy (&meter);
}

// Must come before the first block of every pass: finishPass replaces the candidates, and addBlock
// pairs limiters and meters with them by index.
void LoudnessCalibration::startPass()
{
    for (auto* meter : meters)
        if (meter != nullptr)
            ebur128_destroy (&meter);
    // ebur128_destroy nulls only the loop's copy of the pointer, so the list is emptied to keep
    // the destructor from freeing the meters again.
    meters.clear();
    detector.reset();
    // Limiters are kept between passes and only reset; the eight of the first pass cover the five
    // or seven gains of a later one.
    while (limiters.size() < candidates.size())
    {
        limiters.push_back (std::make_unique<TruePeakLimiter>());
        limiters.back()->prepare (numChannels, sampleRate, ceilingDb);
    }
    for (size_t k = 0; k < candidates.size(); ++k)
    {
        limiters[k]->reset();
        meters.push_back (makeLoudnessMeter (numChannels, sampleRate, EBUR128_MODE_I));
    }
}

void LoudnessCalibration::addBlock (const juce::AudioBuffer<float>& block)
{
    // Samples past the maxBlock given to the constructor are not measured, so blocks must be no
    // longer than that.
    const int n = std::min ({block.getNumSamples(), scratch.getNumSamples(), (int)peaks.size()});
    if (n <= 0 || block.getNumChannels() < numChannels)
        return;
    // Peaks are found once, on the block before gain, and shared by all limiters, each of which
    // receives its own gain as a linear factor.
    detector.process (block.getArrayOfReadPointers(), n, peaks.data());
    for (size_t k = 0; k < candidates.size(); ++k)
    {
        // The view borrows scratch's memory, so nothing is allocated. The limiter works in place,
        // hence a fresh copy for each candidate.
        juce::AudioBuffer<float> view (scratch.getArrayOfWritePointers(), numChannels, n);
        for (int c = 0; c < numChannels; ++c)
            view.copyFrom (c, 0, block, c, 0, n);
        limiters[k]->processWithPeaks (view, (float)std::pow (10.0, candidates[k] / 20.0), peaks.data());
        if (meters[k] == nullptr)
            continue;
        for (int c = 0; c < numChannels; ++c)
        {
            const float* in = view.getReadPointer (c);
            float* out = interleaved.data() + c;
            for (int i = 0; i < n; ++i)
                out[(size_t)i * (size_t)numChannels] = in[i];
        }
        ebur128_add_frames_float (meters[k], interleaved.data(), (size_t)n);
    }
}

// For a target of -16 between 8 dB at -16.5 and 9.5 dB at -15.5, t is 0.5, giving 8.75 dB with a
// gap of 1.5.
std::pair<double, double> LoudnessCalibration::estimate() const
{
    const double infinite = std::numeric_limits<double>::infinity();
    if (measured.empty())
        return {firstGain, infinite};
    if (measured.size() == 1)
        return {measured.front().gainDb + (target - measured.front().loudness), infinite};
    for (size_t k = 0; k + 1 < measured.size(); ++k)
    {
        const auto& a = measured[k];
        const auto& b = measured[k + 1];
        if (a.loudness <= target && target <= b.loudness)
        {
            const double span = b.loudness - a.loudness;
            const double t = span > 1.0e-9 ? (target - a.loudness) / span : 0.5;
            return {a.gainDb + t * (b.gainDb - a.gainDb), b.gainDb - a.gainDb};
        }
    }
    // Outside the gains measured: on along the slope of the nearest two (more gain gives
    // at most as much more loudness), a bounded step at a time.
    const bool above = target > measured.back().loudness;
    const auto& a = above ? measured[measured.size() - 2] : measured[0];
    const auto& b = above ? measured.back() : measured[1];
    // The lower bound keeps a nearly flat slope from blowing up the division. At slope 0.5, a
    // target 2 LU away means a 4 dB step.
    const double slope = std::clamp ((b.loudness - a.loudness) / std::max (1.0e-9, b.gainDb - a.gainDb), minimumSlope, 1.0);
    const auto& from = above ? b : a;
    const double step = std::clamp ((target - from.loudness) / slope, -largestStep, largestStep);
    return {from.gainDb + step, infinite};
}

bool LoudnessCalibration::atItsLoudest() const
{
    // Squeezed to the ceiling, the material gets no louder for more gain: the target lies
    // beyond what it can give.
    if (measured.size() < 2 || target <= measured.back().loudness)
        return false;
    // From 16 dB at -15.0 to 20 dB at -14.7 the slope is 0.075, which counts as flat.
    const auto& a = measured[measured.size() - 2];
    const auto& b = measured.back();
    return (b.loudness - a.loudness) / std::max (1.0e-9, b.gainDb - a.gainDb) < minimumSlope;
}

bool LoudnessCalibration::finishPass()
{
    ++passes;
    for (size_t k = 0; k < candidates.size(); ++k)
    {
        // A silent result reads as minus infinity and is left out, since it would spoil the
        // interpolation.
        double loudness = -std::numeric_limits<double>::infinity();
        if (meters[k] == nullptr || ebur128_loudness_global (meters[k], &loudness) != EBUR128_SUCCESS || !std::isfinite (loudness))
            continue;
        measured.push_back ({candidates[k], loudness});
    }
    // Later gains fall among earlier ones, and the neighbour comparisons below need them in order.
    std::sort (measured.begin(), measured.end(), [] (const Measured& a, const Measured& b)
               { return a.gainDb < b.gainDb; });
    if (measured.empty())
    {
        settle (firstGain); // silence: nothing to measure, nothing to limit
        return true;
    }

    const auto nearest = std::min_element (measured.begin(), measured.end(), [this] (const Measured& a, const Measured& b)
                                           { return std::abs (a.loudness - target) < std::abs (b.loudness - target); });
    if (std::abs (nearest->loudness - target) <= closeEnough)
    {
        settle (nearest->gainDb);
        return true;
    }
    if (atItsLoudest())
    {
        // The least gain that gives all but the most it can: no more squeezing than that.
        const double loudest = measured.back().loudness;
        // Always finds one, as the last measurement itself qualifies.
        const auto least = std::find_if (measured.begin(), measured.end(), [loudest] (const Measured& m)
                                         { return m.loudness >= loudest - 0.2; });
        settle (least->gainDb);
        return true;
    }
    const auto [gain, gap] = estimate();
    // Between two gains half a dB apart the loudness runs all but straight.
    if (gap <= 0.5 || passes >= maxPasses)
    {
        settle (gain);
        return true;
    }

    candidates.clear();
    // A gap of 1.5 dB gives a spread of 0.25, so an estimate of 8.75 is followed by 8.25 to 9.25
    // dB.
    const double spread = std::isfinite (gap) ? std::min (gap / 4.0, 0.25) : 1.0;
    for (const double step : {-2.0, -1.0, 0.0, 1.0, 2.0})
        candidates.push_back (gain + step * spread);
    // With no pair around the target, the pass also reaches 4 and 8 dB above the estimate.
    if (!std::isfinite (gap))
        for (const double step : {4.0, 8.0})
            candidates.push_back (gain + step * spread);
    return false;
}

void LoudnessCalibration::settle (double gainDb)
{
    settled = true;
    settledGainDb = gainDb;
    // loudnessAt needs at least one measurement, so silence reports the target.
    reachedLufs = measured.empty() ? target : loudnessAt (gainDb);
}

double LoudnessCalibration::loudnessAt (double gainDb) const
{
    // Exact comparison works because a gain settled from a measurement is passed on unchanged.
    for (const auto& m : measured)
        if (m.gainDb == gainDb)
            return m.loudness;
    if (measured.size() == 1)
        return std::min (target, measured.front().loudness + (gainDb - measured.front().gainDb));
    for (size_t k = 0; k + 1 < measured.size(); ++k)
    {
        const auto& a = measured[k];
        const auto& b = measured[k + 1];
        if (a.gainDb <= gainDb && gainDb <= b.gainDb)
        {
            const double span = b.gainDb - a.gainDb;
            const double t = span > 1.0e-9 ? (gainDb - a.gainDb) / span : 0.5;
            return a.loudness + t * (b.loudness - a.loudness);
        }
    }
    // Past the gains measured: the limiter gives at most a dB per dB, and less the harder
    // it works, so the estimate is taken no further than the target it aimed at.
    const bool above = gainDb > measured.back().gainDb;
    const auto& a = above ? measured[measured.size() - 2] : measured[0];
    const auto& b = above ? measured.back() : measured[1];
    // Nothing is divided by this slope, so it may be zero. At 0.5, going 4 dB past -17 gives -15,
    // cut back to a target of -16.
    const double slope = std::clamp ((b.loudness - a.loudness) / std::max (1.0e-9, b.gainDb - a.gainDb), 0.0, 1.0);
    const auto& from = above ? b : a;
    return std::min (target, from.loudness + slope * (gainDb - from.gainDb));
}
