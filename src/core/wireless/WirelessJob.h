#pragma once

#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

/** The reply byte with which a unit accepts a maintenance request. */
constexpr uint8_t wirelessRequestAccepted = 0x41;

/** The transmitter (the Ostrel's) that has no storage of its own to check or back up. */
constexpr uint16_t transmitterWithoutStorage = 68;

/** What the wireless maintenance jobs share: one step per slice of the background thread,
    registration on start, and an end that is completed on the message thread. */
class WirelessJob : public juce::TimeSliceClient
{
public:
    /** Runs a call on the message thread (tests queue the calls and run them by hand). */
    using Poster = std::function<void (std::function<void()>)>;

    /** thread: the background thread the job registers with (not started by the job). */
    WirelessJob (juce::TimeSliceThread& thread, Clock& clock);
    /** Deregisters from the background thread; calls posted earlier then do nothing. */
    ~WirelessJob() override;

    /** Replaces how calls reach the message thread (empty: juce::MessageManager::callAsync). */
    void setPoster (Poster poster);

    /** Returns true while the job is registered with the background thread. */
    bool isRegistered() const noexcept { return registered.load(); }

protected:
    /** Registers the job with the background thread and asks for a slice at once. */
    void registerWithThread();
    /** Deregisters (message thread; waits for a running slice to end). */
    void deregisterFromThread();
    /** Posts a call to the message thread; dropped when the job is gone by then. */
    void post (std::function<void()> call);
    /** Completes an end on the message thread: deregisters unless the job was started again
        meanwhile (its state no longer idle, 0), puts the job's device id back to -1 and
        emits finished with the final state. */
    template <typename State>
    void postEnd (const std::atomic<int>& state, Property_Base<int>& deviceId, sigslot::signal<State>& finished, State finalState)
    {
        post ([this, &state, &deviceId, &finished, finalState]
              {
                  if (state.load() == 0)
                      deregisterFromThread();
                  if (deviceId.get() != -1)
                      deviceId = -1;
                  finished (finalState);
              });
    }
    /** Milliseconds on the job's clock. */
    double nowMs() const { return clock.monotonicMs(); }

    juce::TimeSliceThread& backgroundThread;
    Clock& clock;

private:
    Poster poster;
    std::shared_ptr<int> lifeToken = std::make_shared<int> (0);
    std::atomic<bool> registered{false};
};
