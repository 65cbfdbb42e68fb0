#pragma once

// What the updaters of the wireless units share: the unit held open for the update, the
// one-letter commands on report 1 and their reply, the OTA offset the unit asks for, the
// progress as the steps build it up, and the restart out of the update mode.
//
// Threads: see SteppedFirmwareUpdater; everything here runs on the updater thread.

#include "update/SteppedFirmwareUpdater.h"
#include "update/WirelessUpdateProtocol.h"

#include <array>
#include <memory>

class HidDeviceLease;

class WirelessUnitUpdater : public SteppedFirmwareUpdater
{
public:
    WirelessUnitUpdater (HidDevices& hidDevices, juce::TimeSliceThread& thread, FirmwareDataOTA& firmwareData, FirmwareUpdaterTiming timing);
    ~WirelessUnitUpdater() override;

protected:
    /** Holds the unit open (replacing a reference held before). */
    void openTheDevice();
    /** Lets go of it. */
    void releaseTheDevice();
    bool isHoldingTheDevice() const noexcept { return openDeviceGuard != nullptr; }

    /** A report-1 command with its second byte; 'R', 'Y' and 'Z' are not answered. The reply
        is in reply16. */
    bool sendReport1 (uint8_t letter, uint8_t byte1, uint32_t timeoutMs);

    /** Restarts the unit out of its update mode ('R'): progress turns indeterminate, the unit
        is forgotten until it enumerates afresh, and the waits start over. False when the
        command could not be written. */
    bool restartDevice();

    /** Posts a progress value and keeps it for the steps that add to it. */
    void setProgress (double value);
    double currentProgress() const noexcept { return progressValue; }
    /** Starts the steps' count afresh (startUpdate sets the property itself). */
    void restartProgressCount() noexcept { progressValue = 0.0; }

    void releaseDevice() override { releaseTheDevice(); }
    void clearAfterUpdate() override { rememberSerial ({}); }

    /** Opens a firmware package over a stream, owning it; nullptr when there is none. */
    static std::unique_ptr<juce::ZipFile> openPackage (std::unique_ptr<juce::InputStream> stream);

    std::array<uint8_t, WirelessUpdate::commandLength> reply16{};
    uint32_t otaOffset = 0;

private:
    std::unique_ptr<HidDeviceLease> openDeviceGuard;
    double progressValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE (WirelessUnitUpdater)
};
