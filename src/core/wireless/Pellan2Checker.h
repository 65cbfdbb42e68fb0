#pragma once

#include "core/wireless/WirelessJob.h"
#include "sync/Property.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class HidDevices;
class HidDeviceLease;
class VolumeSerialProvider;

/** Watches one of a unit's buttons through its button bridge: switching the bridge on makes
    the unit report its button states, which are read until a release and then a press. */
class ButtonBridge
{
public:
    /** Opens the unit and switches its bridge on; buttonState is 11 to 16 (the button). */
    ButtonBridge (HidDevices& devices, int deviceId, int buttonState, uint32_t switchTimeoutMs = 250);
    /** Switches the bridge off while the unit is known, then releases the unit. */
    ~ButtonBridge();

    /** Switches the bridge on or off; true when the unit accepted. */
    bool setEnabled (bool on);
    /** Reads button reports for up to windowMs; returns true once a press after a release
        has been seen. */
    bool poll (int windowMs = 10);

    /** Returns the button's bit in a unit's button report (0 to 7). */
    static uint8_t buttonBit (uint16_t productId, int buttonState);

    bool enabled = false;
    bool releasedSeen = false;
    bool pressed = false;
    uint8_t bit = 0;

private:
    HidDevices& hidDevices;
    const int unitId;
    const uint32_t switchTimeoutMs;
    std::unique_ptr<HidDeviceLease> lease;
};

/** Runs the unit checks of the wireless diagnostics: firmware integrity, a transmitter's
    memory and settings, its storage, and a test of one button. */
class Pellan2Checker : public WirelessJob
{
public:
    enum State : int
    {
        idle = 0,
        integrityUpdateFlag = 2,
        integrityStep3 = 3,
        integrityOta = 4,
        batteryProfile = 5,
        readRfid = 6,
        writeNewRfid = 7,
        readRfidAgain = 8,
        restartAsDrive = 9,
        waitForDrive = 10,
        powerButton = 11,
        muteButton = 12,
        pairButton = 13,
        leftNavigation = 14,
        rightNavigation = 15,
        recordButton = 16,
        waitForPress = 17,
        waitMinimumDuration = 18,
        finishedOk = 19,
        cancelled = 20,
        failed = 21
    };

    enum Mode : int
    {
        integrityCheck = 0,
        transmitterCheck = 1,
        buttonTest = 2,
        noMode = 3
    };

    enum Finding : int
    {
        notConnected = 0,
        commsFailure = 1,
        updateFlagSet = 2,
        invalidNordicFirmware = 3,
        otaRunning = 4,
        invalidBatteryProfile = 5,
        invalidRfid = 6,
        massStorageMountError = 7,
        massStorageDetectionError = 8,
        bridgeNotEnabled = 9,
        bridgePressNotChecked = 10,
        unknown = 11
    };

    struct Limits
    {
        double minimumCheckMs = 5000;
        double driveEarliestMs = 5000;
        double driveLatestMs = 10000;
        uint32_t replyMs = 2000;
        uint32_t bridgeSwitchMs = 250;
        int pressWindowMs = 10;
    };

    Pellan2Checker (HidDevices& devices, juce::TimeSliceThread& thread, Clock& clock = Clock::system());
    ~Pellan2Checker() override;

    /** The HidDevices id of the unit; -1 when none. */
    Property_Base<int> deviceId{-1};
    /** Emitted by start(). */
    sigslot::signal<> started;
    /** Emitted on the message thread with the final state (19, 20 or 21). */
    sigslot::signal<State> finished;
    /** Share of a timed check done, 0 to 1; -1 while no measure is given (message thread). */
    Property_Base<double> progress{0.0};

    /** Starts a mode at its first state (mode 2: the state of the button to test). */
    void start (int mode, int firstState);
    /** Starts the memory-and-settings check, noting whether deviceId is a transmitter with storage. */
    void startTransmitterCheck();
    /** Ends the running check at its next slice (final state 20). */
    void cancel();
    /** One step; returns 500 ms, or 1 ms after a button step. */
    int useTimeSlice() override;

    /** Returns the findings so far, in plain English. */
    juce::StringArray getResults() const;
    /** Returns the current step. */
    State getState() const noexcept { return (State)state.load(); }
    /** Returns whether the running check was started for a transmitter with storage. */
    bool checksTransmitter() const noexcept { return transmitterChecked.load(); }

    /** Returns the text of a finding. */
    static juce::String findingText (Finding finding);
    /** Returns true for identifiers a unit must not keep: 0, FFFF0000 and FFFFFFFF. */
    static bool isInvalidRfid (uint32_t value);

    /** Sets the source of new identifiers (default: the system's random source). */
    void setRandomSource (std::function<uint32_t()> source);
    /** Sets where drives are looked up (default: the computer's volumes). */
    void setVolumeProvider (VolumeSerialProvider* provider);

    Limits limits;

private:
    bool unitConnected();
    void addError (Finding finding);
    void postProgress (double value);
    void stepIntegrity (int s);
    void stepTransmitter (int s);
    int stepButton (int s);
    void endJob();
    uint32_t drawValidRfid();
    /** Adds the finding for a failed exchange: the unit is gone, or the exchange failed. */
    void addExchangeFailure();

    HidDevices& hidDevices;
    std::atomic<int> state{idle};
    std::atomic<int> mode{noMode};
    std::atomic<bool> cancelRequested{false};
    std::atomic<int> jobDeviceId{-1};
    std::atomic<bool> transmitterChecked{false};
    std::unique_ptr<double> driveTick;
    juce::String serialText;
    mutable std::mutex resultsLock;
    juce::StringArray results;
    double checkStartMs = 0;
    std::unique_ptr<ButtonBridge> bridge;
    std::function<uint32_t()> randomSource;
    VolumeSerialProvider* volumeProvider = nullptr;
};
