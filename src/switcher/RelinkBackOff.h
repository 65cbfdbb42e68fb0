#pragma once

// How long a link to a switcher waits before each new attempt once it was lost: the
// remote-control link and the file link both take their waits from here, so a switcher
// that is down is asked alike by both, a few times at first and then at a slow pace.
//
// Threads: one owner thread per object.

#include <vector>

/** The waits before each new attempt, in milliseconds; the last one repeats. */
std::vector<int> defaultRelinkDelaysMs();

class RelinkBackOff
{
public:
    /** Takes the waits before each attempt; the last repeats (1000 ms when none is given). */
    explicit RelinkBackOff (std::vector<int> delaysMs = defaultRelinkDelaysMs());

    /** Returns the wait before the next attempt and counts that attempt. */
    int nextDelayMs();
    /** Starts the waits over from the first (the link was made). */
    void reset() { attempts = 0; }

private:
    std::vector<int> delays;
    int attempts = 0;
};
