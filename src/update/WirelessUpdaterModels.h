#pragma once

// One wireless updater per wireless system model: the device types it serves, the package
// its images come from and the key words of its OTA images. Five models differ only in
// that data (one table row each); the Pellan2 also upgrades units below 2.0.0 in two passes,
// an intermediate firmware first.
//
// Threads: see WirelessFirmwareUpdater. The packages are replaced only by selectDevice on
// the message thread, never while an update runs; the Pellan2's flags are atomics because
// both threads touch them.

#include "update/WirelessFirmwareUpdater.h"

#include "transport/hid/SupportedModels.h"

#include <initializer_list>

/** The data that sets one data-only model apart. */
struct WirelessModel
{
    /** The model table's update path of the units this model's updater serves. */
    UpdatePath path;
    juce::StringArray rxImageKeys; ///< empty: the model has no receiver
    juce::StringArray txImageKeys;
};

/** A wireless updater whose model differs from the others only in its data. */
class WirelessModelUpdater : public WirelessFirmwareUpdater
{
public:
    WirelessModelUpdater (const WirelessModel& model, HidDevices& hidDevices, juce::TimeSliceThread& thread,
                          FirmwareDataOTA& firmwareData, FirmwareUpdaterTiming timing);
    ~WirelessModelUpdater() override;

    /** Sets the role, takes the package (the download, else the stored one) and emits
        imagesReady; a device without a package ends Failed at once. */
    void selectDevice (int id) override;

protected:
    bool isSupportedDevice (int id) const override;
    juce::StringArray getRxImageKeys() const override { return model.rxImageKeys; }
    juce::StringArray getTxImageKeys() const override { return model.txImageKeys; }
    juce::ZipFile* getImageSet() const override { return package.get(); }

private:
    const WirelessModel& model;
    std::unique_ptr<juce::ZipFile> package;
};

class Pellan3FirmwareUpdater : public WirelessModelUpdater
{
public:
    static const WirelessModel model;
    Pellan3FirmwareUpdater (HidDevices& h, juce::TimeSliceThread& t, FirmwareDataOTA& d, FirmwareUpdaterTiming timing = {})
        : WirelessModelUpdater (model, h, t, d, timing)
    {
    }
};

class OstrelFirmwareUpdater : public WirelessModelUpdater
{
public:
    static const WirelessModel model;
    OstrelFirmwareUpdater (HidDevices& h, juce::TimeSliceThread& t, FirmwareDataOTA& d, FirmwareUpdaterTiming timing = {})
        : WirelessModelUpdater (model, h, t, d, timing)
    {
    }
};

class VarnelFirmwareUpdater : public WirelessModelUpdater
{
public:
    static const WirelessModel model;
    VarnelFirmwareUpdater (HidDevices& h, juce::TimeSliceThread& t, FirmwareDataOTA& d, FirmwareUpdaterTiming timing = {})
        : WirelessModelUpdater (model, h, t, d, timing)
    {
    }
};

/** Transmitters only (device type 99). */
class DolvarFirmwareUpdater : public WirelessModelUpdater
{
public:
    static const WirelessModel model;
    DolvarFirmwareUpdater (HidDevices& h, juce::TimeSliceThread& t, FirmwareDataOTA& d, FirmwareUpdaterTiming timing = {})
        : WirelessModelUpdater (model, h, t, d, timing)
    {
    }
};

class GalvoFirmwareUpdater : public WirelessModelUpdater
{
public:
    static const WirelessModel model;
    GalvoFirmwareUpdater (HidDevices& h, juce::TimeSliceThread& t, FirmwareDataOTA& d, FirmwareUpdaterTiming timing = {})
        : WirelessModelUpdater (model, h, t, d, timing)
    {
    }
};

/** The Pellan2 (device types 30, 31, 45, 46, and 41, 42 for the later hardware). Units 30,
    31, 45 and 46 below 2.0.0 take two passes: the intermediate package (always the stored
    one) with its main-processor image, then the current package. */
class Pellan2FirmwareUpdater : public WirelessFirmwareUpdater
{
public:
    Pellan2FirmwareUpdater (HidDevices& hidDevices, juce::TimeSliceThread& thread, FirmwareDataOTA& firmwareData,
                            FirmwareUpdaterTiming timing = {});
    ~Pellan2FirmwareUpdater() override;

    /** Clears the pass flags and reads the unit's flags, then starts as every wireless updater. */
    void startUpdate() override;
    /** Takes the packages the unit needs and emits imagesReady; a device without its
        packages ends Failed at once. */
    void selectDevice (int id) override;

    /** Returns true while the current pass flashes the intermediate package. */
    bool isUsingIntermediate() const noexcept { return usesIntermediate.load(); }
    /** Returns true while the second pass of a two-pass upgrade runs. */
    bool isInSecondPass() const noexcept { return inSecondPass.load(); }

protected:
    bool isSupportedDevice (int id) const override;
    juce::StringArray getRadioRxImageKeys() const override;
    juce::StringArray getRadioTxImageKeys() const override;
    juce::StringArray getRxImageKeys() const override;
    juce::StringArray getTxImageKeys() const override;
    juce::StringArray getNoRadioRxImageKeys() const override;
    juce::StringArray getNoRadioTxImageKeys() const override;
    juce::ZipFile* getImageSet() const override;
    bool sendsStartCommand() const override { return !isRevisionTwoFive.load() && isBelowTwo.load(); }
    bool usesOtaFlag() const override { return isRevisionTwoFive.load(); }
    bool hasMainImage() const override { return !isRevisionTwoFive.load(); }
    bool sendsRadioPrepare() const override { return isRevisionTwoFive.load(); }
    bool waitsBeforeCommit() const override { return isRevisionTwoFive.load(); }
    bool needsAnotherPass() const override { return usesIntermediate.load() && !inSecondPass.load(); }
    void prepare() override { readUnitFlags(); }
    void beforeImage (int role) override;
    void passFinished (bool anotherPass) override;

private:
    void readUnitFlags();
    bool usesCurrentMainImage() const { return isAtLeastOneNineThree.load() && !usesIntermediate.load(); }

    std::unique_ptr<juce::ZipFile> mainPackage, revisionTwoFivePackage, intermediatePackage;
    std::atomic<bool> isRevisionTwoFive{false}, isBelowTwo{false}, isAtLeastOneNineThree{false};
    std::atomic<bool> usesIntermediate{false}, inSecondPass{false};
};
