#pragma once

// The way every concrete device firmware updater runs: a step machine on the shared
// "Firmware Updater" thread, one step per time slice, its step number, pause flag and last
// activity shared with the message thread as atomics, and every result handed back to the
// message thread through posted calls that die with the updater.
//
// Threads: useTimeSlice and the steps run on the "Firmware Updater" thread; construction,
// destruction, the slots, startUpdate and selectDevice on the message thread. The derived
// updater's destructor calls stopStepping() first, so no slice runs into freed members.

#include "sync/Clock.h"
#include "sync/LatestValuePost.h"
#include "transport/hid/HidDeviceInfo.h"
#include "update/FirmwareUpdater.h"
#include "update/UpdateProgressPhases.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class HidDevices;

/** Time sources and pacing of the concrete updaters; tests pass a ManualClock and a short
    interval, the application the defaults. */
struct FirmwareUpdaterTiming
{
    /** Where every time limit and reply wait reads the time. */
    Clock* clock = &Clock::system();
    /** Multiplies the pause between two steps (500 ms, 1000 ms...); limits are not scaled. */
    double intervalScale = 1.0;
};

/** Base of the concrete updaters: the step machine of the "Firmware Updater" thread. */
class SteppedFirmwareUpdater : public FirmwareUpdater, public juce::TimeSliceClient
{
public:
    /** Keeps the HID layer, the thread and the catalogue (none owned). */
    SteppedFirmwareUpdater (HidDevices& hidDevices, juce::TimeSliceThread& thread, FirmwareDataOTA& firmwareData,
                            FirmwareUpdaterTiming timing);
    ~SteppedFirmwareUpdater() override;

    /** Runs one step: the pause and the inactivity limit first, then the derived step. */
    int useTimeSlice() final;

    /** Returns the internal step number (0 idle). */
    int getStep() const noexcept { return step.load(); }

    /** Returns the status text a failure gets: why, and whether the device was written. */
    static juce::String failureText (const juce::String& why, bool touched);

    /** Returns true while an update runs (any step but 0). */
    bool isRunning() const noexcept { return step.load() != 0; }

    /** Returns whether this update has restarted or written the device yet. */
    bool hasTouchedDevice() const override { return deviceTouched.load(); }

protected:
    /** Performs the work of one step and returns the wait before the next slice in
        milliseconds (before scaling). Never called for the final steps. */
    virtual int performStep (int currentStep) = 0;
    /** Maps a step to its public state. */
    virtual State stateForStep (int s) const = 0;
    /** Maps a step (not a final one) to the phase of the update it belongs to. */
    virtual UpdatePhase phaseForStep (int s) const = 0;
    /** The failure and success steps. */
    virtual int failureStep() const = 0;
    virtual int successStep() const = 0;
    /** The inactivity limit in milliseconds. */
    virtual double inactivityLimitMs() const { return 20000.0; }
    /** The inactivity limit of one step (some steps wait shorter than the rest). */
    virtual double inactivityLimitMsFor (int) const { return inactivityLimitMs(); }
    /** Whether the inactivity limit runs in a step (every step but the final ones by default). */
    virtual bool limitAppliesTo (int) const { return true; }
    /** Called on the worker when the failure or success step is reached, before the update
        is reported as ended: true when the updater set a new step and the update goes on
        (another pass over the same device). */
    virtual bool continuesAfter (int) { return false; }
    /** Whether `paused` holds the step machine. */
    virtual bool honoursPause() const { return true; }
    /** Releases what the update holds open (its device), on the worker thread at the end. */
    virtual void releaseDevice() {}
    /** What a timed-out step failed waiting for ("the device did not come back"). */
    virtual juce::String timeoutReason (int timedOutStep) const;

    /** Returns the image an update of the device writes: the alternate stored image outside
        Normal mode, else what the catalogue hands over. */
    virtual std::unique_ptr<juce::InputStream> imageFor (const HidDeviceInfo& info);

    /** Stores the next step. */
    void setStep (int s) noexcept { step.store (s); }
    /** Stores the first step of an update (for startUpdate): progress 0, activity now,
        registered with the thread. Ignored while an update already runs past its download.
        A refusal (the first step is then the failure step) becomes the failure's reason. */
    void beginSteps (int firstStep, const juce::String& refusal = {});
    /** Counts now as activity: every accepted command, page, chunk and restart does. */
    void touch() noexcept;
    /** Returns the time source. */
    Clock& clock() const noexcept { return *timing.clock; }
    /** Returns the scaled interval for a nominal one. */
    int interval (int nominalMs) const noexcept;

    /** Ends the update with Failed at the next slice; `why` becomes the status text, with a
        word on whether the device has been written. */
    void fail (const juce::String& why);
    /** Marks that the device has been restarted or written: a failure from now on may
        leave it in its bootloader. */
    void markDeviceTouched() noexcept { deviceTouched.store (true); }

    /** Ends an update that never started (no image, no device) with Failed, on the message
        thread: the same final report a failed step gives. */
    void failWithoutStarting (const juce::String& why);

    /** Posts fn to the message thread; it is dropped when the updater is gone by then. */
    void post (std::function<void (SteppedFirmwareUpdater&)> fn);

    /** Posts a progress fraction; inside the transfer phase it also moves wholeProgress. */
    void postProgress (double fraction);
    /** Posts a fraction of a job that reports often (a copy block by block): at most one
        call of the job is pending, and it sets the job's latest fraction. */
    void postProgress (const std::shared_ptr<LatestValuePost<double>>& job, double fraction);
    /** Posts a state to stateChanged. */
    void postState (State s);

    /** Waits on the clock for ms milliseconds (a pause inside a step); false when the updater
        is being destroyed meanwhile. The worker only. */
    bool pauseFor (double ms);

    /** Has the message thread take a device out of the registry and waits for it (bounded),
        so that it counts as present again only once it has enumerated afresh after a
        restart. The worker only. */
    void forgetDevice (int id);

    /** Takes the updater off the thread and waits for a running slice; derived
        destructors call it first. A transfer in that slice stops at its next page or chunk. */
    void stopStepping();

    /** Returns true once the updater is being destroyed: long transfers give up. */
    bool isStopping() const noexcept { return stopping.load(); }

    /** Follows the catalogue: a download starting is step 1 (Downloading); no download
        re-announces the state of the current step. */
    void connectCatalogue();

    /** Follows deviceId from now on (onDeviceIdChanged for every change, once now). */
    void followSelection();
    /** A new selection: the device the steps talk to becomes id. Unless an update runs past
        its download (its device re-enumerating under a new id keeps the serial it was
        started with), the serial number of the new device is remembered and, while idle,
        its download requested. */
    virtual void onDeviceIdChanged (int id);
    /** The HID id the steps talk to (the selection, or the id the device came back as). */
    int targetDeviceId() const noexcept { return targetId.load(); }
    void setTargetDeviceId (int id) noexcept { targetId.store (id); }
    /** The serial number of the selected device, by which it is found again. */
    juce::String rememberedSerial() const;
    void rememberSerial (const juce::String& serial);
    /** The registry's record of the device the steps talk to. */
    std::optional<HidDeviceInfo> currentDevice() const;
    /** True when that device is known and shows the remembered serial number. */
    bool isDevicePresent() const;

    HidDevices& hidDevices;
    juce::TimeSliceThread& thread;
    std::atomic<bool> pausedFlag{false};

private:
    void finishOnWorker (int finalStep);
    /** Has the message thread enter the phase of a step when it is not the current one. */
    void announcePhaseOf (int currentStep);
    void showProgress (double fraction);

    std::atomic<int> targetId{-1};
    mutable std::mutex serialLock;
    juce::String deviceSerial;
    sigslot::scoped_connection deviceIdConnection;

    const FirmwareUpdaterTiming timing;
    UpdatePhaseProgress phases;
    // The phase last handed to the message thread, -1 before the first.
    std::atomic<int> announcedPhase{-1};
    std::atomic<int> step{0};
    std::atomic<double> lastActivityMs{0.0};
    std::atomic<bool> deviceTouched{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> forgetHandedOver{false};
    std::mutex reasonLock;
    juce::String failureReason;
    std::shared_ptr<SteppedFirmwareUpdater*> self;
    sigslot::scoped_connection pausedConnection;
    sigslot::scoped_connection downloadStartedConnection;
    sigslot::scoped_connection noDownloadConnection;

    JUCE_DECLARE_NON_COPYABLE (SteppedFirmwareUpdater)
};
