#pragma once

#include "../devices/WirelessTestSupport.h"
#include "devices/wireless/VolumeSerialProvider.h"
#include "sync/Clock.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>

namespace wireless_jobs_testing
{
/** A background thread that is never started: tests run the slices by hand. */
struct JobRig
{
    template <typename Job>
    void prepare (Job& job)
    {
        job.setPoster ([this] (std::function<void()> call)
                       { posted.push_back (std::move (call)); });
    }

    void deliver()
    {
        while (!posted.empty())
        {
            auto call = std::move (posted.front());
            posted.pop_front();
            call();
        }
    }

    /** Runs slices, each after advancing the clock by stepMs, until the job deregisters
        (its end delivered) or maxSlices ran. Returns the slices run. */
    template <typename Job>
    int runUntilEnded (Job& job, double stepMs, int maxSlices = 10000)
    {
        for (int i = 0; i < maxSlices; ++i)
        {
            job.useTimeSlice();
            deliver();
            if (!job.isRegistered())
                return i + 1;
            clock.advanceMs (stepMs);
        }
        return maxSlices;
    }

    wireless_testing::WirelessBench bench;
    ManualClock clock{1000.0};
    juce::TimeSliceThread thread{"Corvane Background"};
    std::deque<std::function<void()>> posted;
};

struct FixtureVolumes : VolumeSerialProvider
{
    std::vector<DriveVolume> listDriveVolumes() override { return volumes; }
    std::vector<DriveVolume> volumes;
};

} // namespace wireless_jobs_testing
