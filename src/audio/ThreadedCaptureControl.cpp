/*
 * Runs a Mixer on a thread of its own and keeps a locked copy of its state, range and levels for
 * the message thread. setLevel stores the value in pendingWrites and signals an eventfd; run()
 * wakes from poll, makes the writes, handles mixer events and copies the levels back. Mixer calls
 * are made without the lock, so slow hardware does not hold up the getters. The state goes from
 * opening to the result of open(), and to gone when the loop ends by itself.
 */
#include "audio/ThreadedCaptureControl.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace CaptureVolume::Platform
{
ThreadedControl::ThreadedControl (std::unique_ptr<Mixer> m)
    : mixer (std::move (m))
{
    wakeFd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0 || mixer == nullptr)
    {
        state = State::gone;
        return;
    }
    thread = std::thread ([this]
                          {
                              // Named for the idle and profile listings (at most 15 characters).
                              ::pthread_setname_np (::pthread_self(), "Capture Control");
                              run(); });
}

ThreadedControl::~ThreadedControl()
{
    // Set before the wake, so that the woken thread sees it. The descriptor may be closed only
    // after the join, because the thread polls it.
    stopping = true;
    wake();
    if (thread.joinable())
        thread.join();
    if (wakeFd >= 0)
        ::close (wakeFd);
    // The mixer closes here, after its thread has ended.
}

State ThreadedControl::getState()
{
    const std::lock_guard<std::mutex> guard (lock);
    return state;
}

Range ThreadedControl::getRange()
{
    const std::lock_guard<std::mutex> guard (lock);
    return range;
}

std::optional<float> ThreadedControl::getLevel (int channel)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (state != State::open)
        return std::nullopt;
    return levels[slotOf (channel)];
}

bool ThreadedControl::setLevel (int channel, float dB)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (state != State::open)
            return false;
        const auto slot = slotOf (channel);
        // The level just read, handed back, needs no trip to the hardware.
        if (!pendingWrites[slot].has_value() && levels[slot] == dB)
            return true;
        // A newer value replaces one not yet taken: -10 and then -8 before the thread wakes writes
        // only -8.
        pendingWrites[slot] = dB;
        levels[slot] = dB;
    }
    wake();
    return true;
}

size_t ThreadedControl::slotOf (int channel)
{
    // Channels 1 and 2 have their own slots; 3 or -1 falls back to slot 0, the whole input.
    return channel > 0 && (size_t)channel < channelCount ? (size_t)channel : 0;
}

void ThreadedControl::wake()
{
    if (wakeFd < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write (wakeFd, &one, sizeof (one));
}

void ThreadedControl::takeLevels()
{
    std::array<std::optional<float>, channelCount> read;
    for (size_t slot = 0; slot < channelCount; ++slot)
        read[slot] = mixer->readLevel ((int)slot);

    const std::lock_guard<std::mutex> guard (lock);
    // pendingWrites is checked after the reading, under the lock, so a level set meanwhile
    // survives. A failed read keeps the last level.
    for (size_t slot = 0; slot < channelCount; ++slot)
        if (read[slot].has_value() && !pendingWrites[slot].has_value())
            levels[slot] = *read[slot];
}

void ThreadedControl::run()
{
    const auto opened = mixer->open();
    if (opened == State::open)
    {
        const auto found = mixer->getRange();
        {
            const std::lock_guard<std::mutex> guard (lock);
            range = found;
        }
        takeLevels();
    }
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Published after the range and levels, so whoever sees open finds both filled in.
        state = opened;
    }
    if (opened != State::open)
        return;

    while (!stopping)
    {
        auto polled = mixer->getPollDescriptors();
        const auto mixerCount = polled.size();
        polled.push_back ({wakeFd, POLLIN, 0});

        if (::poll (polled.data(), (nfds_t)polled.size(), -1) < 0 && errno != EINTR)
            break;
        if (stopping)
            break;

        if ((polled.back().revents & POLLIN) != 0)
        {
            uint64_t count = 0;
            [[maybe_unused]] const auto taken = ::read (wakeFd, &count, sizeof (count));
        }

        decltype (pendingWrites) writes;
        {
            const std::lock_guard<std::mutex> guard (lock);
            // Copied and cleared under one lock: a level set after this waits for the next round
            // instead of being lost.
            writes = pendingWrites;
            pendingWrites = {};
        }
        for (size_t slot = 0; slot < channelCount; ++slot)
            if (writes[slot].has_value())
                mixer->writeLevel ((int)slot, *writes[slot]);

        // Drops the wake descriptor, which was added last, so the mixer gets back only its own.
        polled.resize (mixerCount);
        bool changed = false;
        for (const auto& p : polled)
            changed = changed || p.revents != 0;
        if (changed && !mixer->handleEvents (polled))
            break;

        takeLevels();
    }

    if (!stopping)
    {
        const std::lock_guard<std::mutex> guard (lock);
        state = State::gone;
    }
}
} // namespace CaptureVolume::Platform
