#pragma once

// Firmware updates of the Rimbel, the compact audio interface, which keeps its USB identity:
// announce the image length, stream the image in chunks of up to 1024 bytes that the device
// acknowledges with its running byte count, let the device confirm the whole, restart it and
// wait until the same device is back. A failed transfer is tried up to four times.
//
// Threads: see SteppedFirmwareUpdater. The restart hands the device's removal from the
// registry to the message thread and waits for it.

#include "update/SteppedFirmwareUpdater.h"

#include <array>
#include <memory>
#include <mutex>

class HidDeviceLease;

class OtaFirmwareUpdater : public SteppedFirmwareUpdater
{
public:
    enum Step
    {
        idle = 0,
        downloading = 1,
        waitForDevice = 2,
        openTheDevice = 3,
        transfer = 4,
        waitForReturn = 5,
        failed = 6,
        succeeded = 7
    };

    static constexpr uint8_t commandReportId = 2;
    static constexpr uint8_t chunkReportId = 4;
    static constexpr int commandLength = 12;
    static constexpr int chunkLength = 1026;
    static constexpr int maxChunkBytes = 1024;
    static constexpr int transferAttempts = 4;

    OtaFirmwareUpdater (HidDevices& hidDevices, juce::TimeSliceThread& thread, FirmwareDataOTA& firmwareData,
                        FirmwareUpdaterTiming timing = {});
    ~OtaFirmwareUpdater() override;

    /** Starts at step 2 (the device and image are checked by the steps). */
    void startUpdate() override;
    /** Takes the image (the alternate stored one outside Normal mode) and emits imagesReady;
        a device without an image ends Failed at once. */
    void selectDevice (int id) override;
    void reset() override {}

protected:
    int performStep (int currentStep) override;
    State stateForStep (int s) const override;
    UpdatePhase phaseForStep (int s) const override;
    int failureStep() const override { return failed; }
    int successStep() const override { return succeeded; }
    bool honoursPause() const override { return false; }
    void releaseDevice() override;
    juce::String timeoutReason (int timedOutStep) const override;

private:
    void onDeviceIdChanged (int id) override;
    bool isSameDevice() const;
    bool transferImage (juce::String& why);
    bool waitForAcknowledgement (uint32_t bytesSent);
    void restartDevice();

    std::unique_ptr<juce::InputStream> image;
    std::unique_ptr<HidDeviceLease> openDevice;
    int attempts = 0;

    JUCE_DECLARE_NON_COPYABLE (OtaFirmwareUpdater)
};
