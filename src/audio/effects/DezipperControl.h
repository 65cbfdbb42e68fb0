#pragma once

#include "sync/Property.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

/** A one-pole gain smoother: moves `current` towards `target` one step per sample, so a
    switch between two gains makes no click.

    Effects run on the export worker while their owner may change the rate elsewhere, so
    the coefficient pair (c, 1 − c) is published with one 64-bit exchange: a reader sees the
    old pair or the new one, never half of each. The properties lock for the same reason.
*/
class DezipperControlBase
{
public:
    using RateProperty = Property_Base<std::recursive_mutex, double>;

    /** Follows the given sample-rate property (not owned). */
    explicit DezipperControlBase (RateProperty& rateToFollow);
    virtual ~DezipperControlBase() = default;

    /** Applies the smoothed gain to two channels with one shared ramp. */
    virtual void processStereo (const float* leftIn, const float* rightIn, float* leftOut, float* rightOut, int count);
    /** Applies the smoothed gain to one channel. */
    virtual void processMono (const float* in, float* out, int count);

    /** Stores the rate in the followed property and recomputes the coefficients. */
    void setSampleRate (double fs);
    /** Returns the pair (c, 1 − c), read in one piece. */
    std::pair<float, float> getCoefficients() const noexcept;
    /** Recomputes the coefficients from the followed rate, the interval and the time constant. */
    void updateCoefficients();

    /** Samples per coefficient step. */
    Property_Base<std::recursive_mutex, int32_t> updateInterval{1};
    /** The gain that `current` moves towards. */
    Property_Base<std::recursive_mutex, float> target{1.0f};
    /** The gain applied now; effects that mix dry and wet advance it themselves. */
    float current = 1.0f;
    /** Seconds of the smoothing. */
    double timeConstant = 0.02;

protected:
    RateProperty& sampleRate;

private:
    std::atomic<uint64_t> coefficients{0};
};

/** Returns the smoother coefficient for a rate, an interval and a time constant. */
float dezipperCoefficient (double fs, int32_t updateInterval, double timeConstant) noexcept;

namespace dezipper_detail
{
/** Holds the rate before the smoother base is built, so the base can refer to it. */
struct OwnRate
{
    DezipperControlBase::RateProperty ownSampleRate{48000.0};
};
} // namespace dezipper_detail

/** The smoother with its own sample-rate property, 48000 Hz at first. */
class FxDezipperControl : private dezipper_detail::OwnRate,
                          public DezipperControlBase
{
public:
    FxDezipperControl();
    /** The rate the coefficients are computed for. */
    RateProperty& rate() noexcept { return ownSampleRate; }
};
