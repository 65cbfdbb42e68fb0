#pragma once

// Firmware updates of the USB microphones and interfaces, the camera microphones, the
// charging cases and the hub over their HID bootloader protocol: restart the device into its
// bootloader (it shows a second product id with the same serial number), identify the
// bootloader, write the image page by page, restart it and wait until it is back in its
// normal firmware. Models without a bootloader id are written in place; the TalvoPro's early
// bootloaders are replaced first with the bootloader image stored in the program.
//
// Threads: see SteppedFirmwareUpdater. The device is followed by its serial number, not by
// its id, which changes with each restart.

#include "sync/FirmwareVersion.h"
#include "update/SteppedFirmwareUpdater.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>

class HidDeviceLease;
struct HidDeviceInfo;

class DefaultFirmwareUpdater : public SteppedFirmwareUpdater
{
public:
    /** Steps of an update (see stateForStep for their public states). */
    enum Step
    {
        idle = 0,
        downloading = 1,
        waitForApplication = 2,
        restartIntoBootloader = 3,
        waitForBootloader = 4,
        identifyBootloader = 5,
        prepareBootloaderUpgrade = 6,
        waitAfterPrepare = 7,
        writeBootloaderImage = 8,
        waitAfterBootloaderUpgrade = 9,
        settleAfterBootloaderUpgrade = 10,
        writeMainImage = 11,
        waitForReturn = 12,
        failed = 13,
        succeeded = 14
    };

    /** The shortest image the header check accepts. */
    static constexpr int minimumImageLength = 38;
    /** Output report of commands, and of page data. */
    static constexpr uint8_t commandReportId = 2;
    static constexpr uint8_t pageReportId = 3;

    /** Keeps the HID layer, the "Firmware Updater" thread and the catalogue (none owned). */
    DefaultFirmwareUpdater (HidDevices& hidDevices, juce::TimeSliceThread& thread, FirmwareDataOTA& firmwareData,
                            FirmwareUpdaterTiming timing = {});
    ~DefaultFirmwareUpdater() override;

    /** Starts at step 4 for a device in its bootloader, else at 2; at the failure step when
        the device or its image is not usable (a TalvoGo2 also needs firmware 1.0.0 or
        newer, a device written in place an image its 16-bit length can announce). */
    void startUpdate() override;
    /** Loads the main image (and, for a TalvoPro, the bootloader image), checks their
        headers and emits imagesReady; a device without an image ends Failed at once. */
    void selectDevice (int id) override;
    void reset() override {}

    /** Returns the version word of an image header (offset 32, 16-bit little-endian: major
        in the high byte, minor in bits 7 to 4, patch in bits 3 to 0); nothing when the
        image is shorter than the header. Leaves the stream at its start. */
    static std::optional<FirmwareVersion> readImageVersion (juce::InputStream& image);

protected:
    int performStep (int currentStep) override;
    State stateForStep (int s) const override;
    UpdatePhase phaseForStep (int s) const override;
    int failureStep() const override { return failed; }
    int successStep() const override { return succeeded; }
    void releaseDevice() override;
    void clearAfterUpdate() override;
    juce::String timeoutReason (int timedOutStep) const override;

private:
    void onDeviceIdChanged (int id) override;
    void onHidDeviceAdded (int id);

    /** One command: report 2 with the character and eight argument bytes; returns 0 reply,
        1 write failed, 2 no reply (also when the device vanished). */
    int exchange (uint8_t reportId, const uint8_t* data, uint16_t length, uint8_t replyKey, uint32_t timeoutMs);
    bool command (uint8_t character, uint16_t argument = 0, bool acceptNotNeeded = false);
    bool readBootloaderInfo();
    bool sendRestart();
    bool writeImage (juce::InputStream* image, int64_t length);
    bool needsBootloaderUpgrade() const;
    bool isBackInApplicationMode() const;
    bool isTheDeviceInItsBootloader() const;
    void reopenDevice();

    std::unique_ptr<juce::InputStream> mainImage, bootloaderImage;
    int64_t mainImageLength = 0, bootloaderImageLength = 0;
    std::unique_ptr<HidDeviceLease> openDevice;
    bool directPageWrite = false;
    std::array<uint8_t, 9> reply{};
    uint16_t pageSize = 0;
    uint8_t lastStatus = 0;

    sigslot::scoped_connection deviceAddedConnection;

    JUCE_DECLARE_NON_COPYABLE (DefaultFirmwareUpdater)
};
