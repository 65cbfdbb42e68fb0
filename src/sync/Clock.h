#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** The source of time for everything that measures elapsed time or reads the wall clock.

    Product code takes a Clock& (defaulting to Clock::system()) instead of calling
    juce::Time directly, so tests can step time without sleeping.
*/
class Clock
{
public:
    virtual ~Clock() = default;

    /** Returns monotonic milliseconds since an arbitrary origin. */
    virtual double monotonicMs() const = 0;

    /** Returns the wall-clock time. */
    virtual juce::Time wallTime() const = 0;

    /** Returns the process-wide clock backed by the system's timers. */
    static Clock& system();
};

/** A clock that moves only when told to; for tests and simulations. */
class ManualClock final : public Clock
{
public:
    explicit ManualClock (double startMs = 0.0, juce::Time startWall = juce::Time (2026, 0, 1, 12, 0))
        : nowMs (startMs), wall (startWall) {}

    double monotonicMs() const override { return nowMs.load(); }
    juce::Time wallTime() const override { return wall + juce::RelativeTime::milliseconds ((juce::int64) (nowMs.load() - startMsValue)); }

    /** Moves both the monotonic and the wall clock forward. */
    void advanceMs (double ms) { nowMs = nowMs.load() + ms; }

    /** Sets the wall clock; monotonic time is untouched. */
    void setWallTime (juce::Time t) { wall = t; startMsValue = nowMs.load(); }

private:
    std::atomic<double> nowMs;
    juce::Time wall;
    double startMsValue = nowMs.load();
};
