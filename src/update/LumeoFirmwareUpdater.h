#pragma once

// Firmware updates of a Lumeo wireless system through the unit plugged in over USB (a
// receiver, 106, or a transmitter, 105): first the transmitters reached through it that
// run older firmware than the program knows, then the plugged-in unit itself. There is no
// flash to write, only OTA images streamed in blocks: a transmitter's on report 65 (the unit
// passes them on), the plugged-in unit's on report 7. Each target is switched into its
// update mode, sent its image and restarted; the unit is followed by its serial number
// while it re-enumerates.
//
// A transmitter that cannot be updated is left for the next target, and the update ends
// Failed naming it, so a user never reads success for a system that is only partly new.
//
// Threads: see SteppedFirmwareUpdater. The targets are asked for their versions on the
// updater thread, at the first step, so the message thread never waits for them.

#include "sync/FirmwareVersion.h"
#include "update/WirelessUnitUpdater.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

class LumeoFirmwareUpdater : public WirelessUnitUpdater
{
public:
    enum Step
    {
        notStarted = 0,
        awaitingDownload = 1,
        waitForDevice = 2,
        enterUpdateMode = 3,
        sendOtaImage = 4,
        waitForRestart = 5,
        waitForReturn = 6,
        updateFailed = 7,
        updateSucceeded = 8
    };

    /** What an update writes, in this order. */
    enum Target
    {
        firstTransmitter = 0,
        secondTransmitter = 1,
        pluggedInUnit = 2
    };

    /** Failed attempts in a row a kind of step allows; one more ends the update. */
    static constexpr int maxRetries = 5;
    /** The watchdog of the waiting steps. */
    static constexpr double watchdogMs = 105000.0;
    /** Polls of the transmitter's update mode after 'T'. */
    static constexpr int updateModePolls = 6;
    static constexpr uint8_t transmitterBlockReportId = 65;

    LumeoFirmwareUpdater (HidDevices& hidDevices, juce::TimeSliceThread& thread, FirmwareDataOTA& firmwareData,
                          FirmwareUpdaterTiming timing = {});
    ~LumeoFirmwareUpdater() override;

    /** Starts at WaitForDevice for a Lumeo unit at 0.3.0 or newer, else fails at once. The
        targets are chosen afresh at the first step. */
    void startUpdate() override;
    /** Takes the package (downloaded or stored) and emits imagesReady. */
    void selectDevice (int id) override;
    /** The next update writes all three targets, whatever the transmitters report. */
    void reset() override;

    /** Returns the targets of the running (or last) update, in order. */
    std::vector<int> getTargets() const;

    /** Returns the text shown for a target ("TX1", "TX2", "RX"). */
    static juce::String targetText (int target);
    /** Returns the package key of a target's image. A plugged-in transmitter (105) is
        written with the transmitters' image. */
    static juce::String imageKeyFor (int target, uint16_t pluggedInType);
    /** Returns the block length for a target with the plugged-in unit at this version. */
    static int blockLengthFor (int target, FirmwareVersion unitVersion);
    /** Returns the pause after an accepted block, in milliseconds. */
    static int blockPauseMsFor (int target, FirmwareVersion unitVersion);
    /** Returns the version a transmitter's 16-bit version word carries (major in bits 8 to
        15, minor in 4 to 7, patch in 0 to 3). */
    static FirmwareVersion versionOfWord (uint32_t word);

protected:
    int performStep (int currentStep) override;
    State stateForStep (int s) const override;
    UpdatePhase phaseForStep (int s) const override;
    int failureStep() const override { return updateFailed; }
    int successStep() const override { return updateSucceeded; }
    double inactivityLimitMs() const override { return watchdogMs; }
    bool limitAppliesTo (int s) const override;
    bool continuesAfter (int finalStep) override;
    juce::String timeoutReason (int timedOutStep) const override;

private:
    bool transmitterNeedsUpdate (int target);
    void chooseTargets();
    int nextTarget (int after) const;
    void moveToNextTarget();
    bool isTransmitterTarget() const { return currentTarget != pluggedInUnit; }

    bool enterTargetUpdateMode();
    bool sendLumeoOtaImage();
    void leaveTarget();
    /** A failed attempt at the current target: the update ends after too many in a row,
        else a transmitter is left for the next target and the unit restarted. */
    void failAttempt (int& failures, const juce::String& what);

    std::unique_ptr<juce::ZipFile> package;

    mutable std::mutex targetLock;
    std::vector<int> targets;
    int currentTarget = pluggedInUnit;
    bool allTargetsNext = false;
    bool targetsChosen = false;
    /** Update-mode and image failures are counted apart: each kind clears only its own. */
    int modeFailures = 0, imageFailures = 0;
    bool unitReached = false;
    juce::StringArray leftTargets;

    JUCE_DECLARE_NON_COPYABLE (LumeoFirmwareUpdater)
};
