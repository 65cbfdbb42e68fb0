/*
 * Hands out waits by a call count clamped to the last entry: the defaults give 500, 1000, 2000,
 * 2000 ms.
 */
#include "switcher/RelinkBackOff.h"

#include <algorithm>
#include <utility>

std::vector<int> defaultRelinkDelaysMs()
{
    return {500, 1000, 2000};
}

RelinkBackOff::RelinkBackOff (std::vector<int> delaysMs)
    : delays (std::move (delaysMs))
{
}

int RelinkBackOff::nextDelayMs()
{
    if (delays.empty())
        return 1000;
    const auto delay = delays[(size_t)std::min (attempts, (int)delays.size() - 1)];
    ++attempts;
    return delay;
}
