#pragma once

// The operating-system update of the consoles. A console is not flashed over HID: it is
// asked for the serial number of its own USB drive, switched into mass-storage mode so the
// drive appears on this computer, the drive is found by that serial, the downloaded archive
// and its checksum file are copied onto it (synced and read back against the checksum),
// the drive is ejected and the console told to install from it. The console then leaves
// USB, installs, and comes back without its drive.
//
// Threads: see SteppedFirmwareUpdater. Every step runs on the "Firmware Updater" thread,
// the copy included; command exchanges hold the registry's transaction lock.

#include "update/ConsoleDriveAccess.h"
#include "update/SteppedFirmwareUpdater.h"

#include <array>
#include <memory>
#include <mutex>

class HidDeviceLease;

class HalvexFirmwareUpdater : public SteppedFirmwareUpdater
{
public:
    enum Step
    {
        idle = 0,
        downloading = 1,
        identifyDrive = 2,
        ensureDriveAbsent = 3,
        enterMassStorage = 4,
        waitForDrive = 5,
        reopenDevice = 6,
        copyAndStart = 7,
        waitForRestart = 8,
        waitForReturn = 9,
        failed = 10,
        finished = 11
    };

    static constexpr uint8_t commandReportId = 1;
    static constexpr int commandLength = 63;
    static constexpr uint32_t replyMs = 2000;
    /** The drive must appear this long after the mass-storage command. */
    static constexpr double driveLimitMs = 30000.0;
    /** Every other step, counted from the same command. */
    static constexpr double updateLimitMs = 360000.0;
    /** The installation is expected to take this long (progress 0.5 to 1). */
    static constexpr double installMs = 150000.0;
    static constexpr int copyBlockBytes = 4096;
    static constexpr size_t copyBufferBytes = 16384;

    HalvexFirmwareUpdater (HidDevices& hidDevices, juce::TimeSliceThread& thread, FirmwareDataOTA& firmwareData,
                           FirmwareUpdaterTiming timing = {}, ConsoleDriveAccess drives = {});
    ~HalvexFirmwareUpdater() override;

    /** Starts at IdentifyDrive when the console is present, else fails at once. */
    void startUpdate() override;
    /** Takes the downloaded archive and emits imagesReady; without one (the download failed)
        the update ends Failed. */
    void selectDevice (int id) override;
    /** The next mass-storage command is preceded by 'R', once. */
    void reset() override;

    /** Returns the volume serial a console's 'V' answer carries: up to nine characters from
        byte 1, ending at a zero byte, every "-" removed; empty unless exactly eight
        hexadecimal digits remain. */
    static juce::String volumeSerialFromReply (const uint8_t* reply, size_t length);
    /** Returns a volume serial number as the console gives it: "%08X". */
    static juce::String formatVolumeSerial (uint32_t serial);

    /** Copies a file in 4096-byte blocks through the writer, posting progress after every
        block; false on any failed read or write. */
    bool copyFileInBlocks (const juce::File& source, const juce::File& destination);

protected:
    int performStep (int currentStep) override;
    State stateForStep (int s) const override;
    UpdatePhase phaseForStep (int s) const override;
    int failureStep() const override { return failed; }
    int successStep() const override { return finished; }
    double inactivityLimitMs() const override { return updateLimitMs; }
    double inactivityLimitMsFor (int s) const override { return s == waitForDrive ? driveLimitMs : updateLimitMs; }
    bool limitAppliesTo (int s) const override { return s >= identifyDrive && s <= waitForReturn; }
    void releaseDevice() override;
    void clearAfterUpdate() override;
    juce::String timeoutReason (int timedOutStep) const override;

private:
    void onHidDeviceAdded (int id);
    void openTheDevice();
    bool sendCommand (uint8_t letter);
    bool queryVolumeSerial();
    bool readVolumeSerial();
    juce::String findDriveByVolumeSerial() const;
    bool findConsoleDrive();
    bool isConsoleDriveAbsent() const;
    bool copyArchiveToDrive (juce::String& why);
    void postStage (int s);
    juce::String volume() const;

    const ConsoleDriveAccess drives;
    std::unique_ptr<juce::InputStream> image;
    std::unique_ptr<HidDeviceLease> openDevice;
    std::array<uint8_t, commandLength> reply{};
    mutable std::mutex textLock;
    juce::String volumeSerial, driveRoot;
    std::atomic<bool> sendResetFirst{false};
    std::atomic<int> idAtInstall{-1};
    double installStartMs = 0.0;

    sigslot::scoped_connection deviceAddedConnection;

    JUCE_DECLARE_NON_COPYABLE (HalvexFirmwareUpdater)
};
