#pragma once

// Times a press for the press-and-hold gesture: `start` at the press, `stop` at a release
// or a move; 500 ms after a start that was not stopped the action runs once. The framework
// timer's first tick can come early (its countdown starts from its thread's last wake-up),
// so the time is measured from the press and a tick that comes too soon waits the rest.
// Message thread only.

#include <juce_events/juce_events.h>

#include <cmath>
#include <functional>

class HoldTimer : private juce::Timer
{
public:
    /** How long a press must last to count as a hold. */
    static constexpr int holdMs = 500;

    explicit HoldTimer (std::function<void()> onHeld)
        : action (std::move (onHeld))
    {
    }

    ~HoldTimer() override { stopTimer(); }

    /** Starts timing a press, from now. */
    void start()
    {
        pressTime = juce::Time::getMillisecondCounterHiRes();
        startTimer (holdMs);
    }

    /** Stops timing; the action will not run for this press. */
    void stop() { stopTimer(); }

    /** Returns true between a start and the hold or a stop. */
    bool isTiming() const { return isTimerRunning(); }

private:
    void timerCallback() override
    {
        const double remaining = holdMs - (juce::Time::getMillisecondCounterHiRes() - pressTime);
        if (remaining >= 1.0)
        {
            startTimer ((int)std::ceil (remaining));
            return;
        }
        stopTimer();
        action();
    }

    std::function<void()> action;
    double pressTime = 0.0;
};
