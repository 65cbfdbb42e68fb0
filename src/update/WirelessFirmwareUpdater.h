#pragma once

// Firmware updates of the wireless systems' transmitters and receivers over the USB HID
// interface of the unit plugged in. A unit holds up to three images, flashed in this order:
// the main processor's (an Intel HEX image written through a RAM loader the program uploads
// first, only for models that have one), the radio chip's (Intel HEX), and the OTA image
// (a raw file streamed in blocks, applied by the unit itself). The images come from the
// model's firmware package, a ZIP file. HEX images are written only where the unit's flash
// differs, sector by sector with flow control; each sector is checked by CRC-32 afterwards.
//
// The class is abstract: the model updaters supply the device types, the package, the image
// key words and a few switches (WirelessUpdaterModels.h).
//
// Threads: see SteppedFirmwareUpdater. Every exchange runs on the "Firmware Updater" thread;
// request-and-reply exchanges hold the registry's transaction lock throughout. The unit is
// followed by its serial number when it re-enumerates.

#include "update/WirelessUnitUpdater.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class WirelessFirmwareUpdater : public WirelessUnitUpdater
{
public:
    /** Steps of an update (mapWirelessUpdateStep gives their public states). */
    enum Step
    {
        notStarted = 0,
        awaitingDownload = 1,
        waitForDevice = 2,
        enterUpdateMode = 3,
        loadRamLoader = 4,
        waitLoaderReady = 5,
        flashMainImage = 6,
        flashRadioImage = 7,
        sendOtaImage = 8,
        commit = 9,
        waitForReturn = 10,
        returned = 11,
        passFailed = 12,
        passSucceeded = 13
    };

    /** What an image of the package is, by the keys that find it. */
    enum ImageKind
    {
        radioRx = 0,
        radioTx = 1,
        otaRx = 2,
        otaTx = 3,
        nvsRx = 4,
        mainRx = 5,
        nvsTx = 6,
        mainTx = 7
    };

    /** Failed attempts in a row that a step allows; one more ends the pass. */
    static constexpr int maxRetries = 5;
    /** The watchdog of the waiting steps. */
    static constexpr double watchdogMs = 15000.0;

    WirelessFirmwareUpdater (HidDevices& hidDevices, juce::TimeSliceThread& thread, FirmwareDataOTA& firmwareData,
                             FirmwareUpdaterTiming timing = {});
    ~WirelessFirmwareUpdater() override;

    /** Starts at WaitForDevice for a supported device, else at the failure step. */
    void startUpdate() override;
    /** Sets the role from the device type (unknown ids keep the previous role). Models call
        this first, then take their package and emit imagesReady. */
    void selectDevice (int id) override;
    void reset() override {}

    /** Returns the role of the selected device: 0 receiver, 1 transmitter, 2 other. */
    int getDeviceRole() const noexcept { return deviceRole.load(); }

    /** Returns the keys of an image kind. */
    juce::StringArray keysFor (int kind) const;

protected:
    // The model's hooks, in the order of their use.
    virtual bool isSupportedDevice (int id) const = 0;
    virtual juce::StringArray getRadioRxImageKeys() const { return {"pellan2.5_nordic_rx"}; }
    virtual juce::StringArray getRadioTxImageKeys() const { return {"pellan2.5_nordic_tx"}; }
    virtual juce::StringArray getRxImageKeys() const { return {}; }
    virtual juce::StringArray getTxImageKeys() const { return {}; }
    virtual juce::StringArray getNoRadioRxImageKeys() const { return {"NessaFp", "-no-nrf"}; }
    virtual juce::StringArray getNoRadioTxImageKeys() const { return {"NessaPp", "-no-nrf"}; }
    /** The package the images come from (nullptr: none). */
    virtual juce::ZipFile* getImageSet() const = 0;
    virtual bool sendsStartCommand() const { return false; }
    virtual bool usesOtaFlag() const { return true; }
    virtual bool hasMainImage() const { return false; }
    virtual bool sendsRadioPrepare() const { return true; }
    virtual bool waitsBeforeCommit() const { return true; }
    virtual bool needsAnotherPass() const { return false; }
    /** Called once the unit is found in WaitForDevice. */
    virtual void prepare() {}
    /** Called before an image step opens its image. */
    virtual void beforeImage (int /*role*/) {}
    /** Called at the end of every pass. */
    virtual void passFinished (bool /*anotherPass*/) {}

    int performStep (int currentStep) override;
    State stateForStep (int s) const override { return mapWirelessUpdateStep (s); }
    UpdatePhase phaseForStep (int s) const override;
    int failureStep() const override { return passFailed; }
    int successStep() const override { return passSucceeded; }
    double inactivityLimitMs() const override { return watchdogMs; }
    bool limitAppliesTo (int s) const override;
    bool continuesAfter (int finalStep) override;
    juce::String timeoutReason (int timedOutStep) const override;

private:
    /** An image of the package, read and checked. */
    struct LoadedImage
    {
        bool found = false;
        std::vector<WirelessImageSector> sectors;
        juce::String problem; ///< why it cannot be written; empty when it can
    };

    std::unique_ptr<juce::InputStream> openImageStream (int kind) const;
    LoadedImage loadHexImage (int kind) const;
    int mainKind() const;
    int radioKind() const;
    /** Loads the pass's HEX images and checks the package before the unit is touched;
        false (with the failure set) when an image is missing or damaged. */
    bool loadPassImages();

    // The exchanges (true on success).
    bool sendCommand (uint8_t letter, const uint8_t* payload, int length);
    bool enterTheUpdateMode();
    bool sendLengthPrefixedImage (juce::InputStream& stream);
    bool sendDataReports (const uint8_t* bytes, size_t count, bool withLength);
    bool writeSector (const WirelessImageSector& sector, bool radio);
    bool verifySector (uint32_t address, std::vector<uint8_t> bytes, bool& match, bool radio);
    bool waitForAck (uint8_t command, bool matchCommand, uint32_t value, bool matchValue);
    bool waitForCredit (uint32_t offset, uint32_t startAddress, uint32_t& credit);
    bool sendTheOtaImage (int kind);
    bool sendOtaBlock (const uint8_t* block, uint8_t& status, bool& done);
    bool sendApply();
    bool sendPassRestart();

    void runFlashStep (bool radio);
    void failAttempt (int failedStep, int stepAfterFailure, const juce::String& why);

    std::atomic<int> deviceRole{2};
    /** Failed attempts in a row, per step: a later step's failure that sends the unit back
        through an earlier step is not cleared by that earlier step's success. */
    std::array<int, passSucceeded + 1> failedAttempts{};
    int& retryCount (int s) { return failedAttempts[(size_t)s]; }
    bool unitFound = false; ///< the unit was found in this pass: it is restarted at its end
    std::array<uint8_t, WirelessUpdate::loaderReplyLength> reply12{};
    std::vector<WirelessImageSector> mainSectors, radioSectors;

    JUCE_DECLARE_NON_COPYABLE (WirelessFirmwareUpdater)
};
