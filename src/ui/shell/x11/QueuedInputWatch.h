#pragma once

// Input that the X connection has read and the framework has not handled. The framework
// takes X events only when the connection's socket turns readable; a request that waits for
// the server's reply (a paint's sync, a pointer query) reads every event waiting before it
// into Xlib's own queue. After a long turn of the message thread, a click given during it can
// lie in that queue with nothing left on the socket to wake the loop, until the next event
// comes (a pointer move): the window's close button then does nothing. The watch looks into
// the queue a few times a second and hands what it holds to the framework's X input handler.
//
// Message thread only. Without an X display it does nothing.

#include <juce_events/juce_events.h>

class QueuedInputWatch final : private juce::Timer
{
public:
    /** How often the queue is looked at; a click held there waits at most this long. */
    static constexpr int checkIntervalMs = 100;

    /** Starts looking when the framework has an X display. */
    QueuedInputWatch();
    ~QueuedInputWatch() override;

    /** Returns how many times the watch found events waiting and handed them over. */
    int getHandOverCount() const noexcept { return handOvers; }

private:
    void timerCallback() override;

    int handOvers = 0;

    JUCE_DECLARE_NON_COPYABLE (QueuedInputWatch)
};
