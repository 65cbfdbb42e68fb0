#pragma once

#include "core/wireless/WirelessJob.h"
#include "sync/Property.h"

#include <atomic>
#include <memory>

class HidDevices;
class HidDeviceLease;

/** Formats a transmitter's storage: sends the unit its format command and waits for the
    unit to come back. */
class Pellan2DiskFormatter : public WirelessJob
{
public:
    enum State : int
    {
        idle = 0,
        checkingUnit = 1,
        formatting = 2,
        waitingForReturn = 3,
        failed = 4,
        finishedOk = 5
    };

    struct Limits
    {
        /** Budget of checking the unit and the format exchange, from the start. */
        double jobMs = 4000;
        /** Wait for the format command's reply. */
        uint32_t replyMs = 4000;
        /** Wait for the unit's return, from its confirmation. */
        double returnMs = 4000;
    };

    Pellan2DiskFormatter (HidDevices& devices, juce::TimeSliceThread& thread, Clock& clock = Clock::system());
    ~Pellan2DiskFormatter() override;

    /** The HidDevices id of the transmitter; -1 when none. */
    Property_Base<int> deviceId{-1};
    /** Emitted by start() with state 1. */
    sigslot::signal<State> started;
    /** Emitted on the message thread with the final state (4 or 5). */
    sigslot::signal<State> finished;

    /** Starts (or restarts) the format of deviceId. */
    void start();
    /** One step; returns the wait until the next slice (500 ms). */
    int useTimeSlice() override;

    /** Returns the current step. */
    State getState() const noexcept { return (State)state.load(); }
    /** Returns true for the products whose storage this job formats (30, 41, 45, 86, 95, 99). */
    static bool formatsProduct (uint16_t productId);

    Limits limits;

private:
    bool unitKnown() const;
    void endJob (State finalState);

    HidDevices& hidDevices;
    std::atomic<int> state{idle};
    std::atomic<int> jobDeviceId{-1};
    std::atomic<double> startMs{0};
    double confirmedMs = 0;
    std::unique_ptr<HidDeviceLease> lease;
};
