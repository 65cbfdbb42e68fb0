/*
 * Picks the firmware package and the image key words for each wireless model, while the base class
 * runs the update itself. selectDevice opens the packages a unit needs and then calls imagesReady;
 * during the run the base asks the overrides for keys and package. The data-only models answer
 * from a fixed table row. The Pellan2 answers from flags: startUpdate and prepare set those of the
 * unit, beforeImage and passFinished those of the pass.
 */
#include "update/WirelessUpdaterModels.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "update/EmbeddedFirmware.h"

namespace
{
// Packs the version so that a plain integer comparison orders it: 1.9.3 becomes 0x010903, below
// 2.0.0 at 0x020000. Minor and patch must each fit in a byte.
uint32_t versionKeyOf (const HidDeviceInfo& info)
{
    return (uint32_t)info.versionMajor << 16 | (uint32_t)info.versionMinor << 8 | info.versionPatch;
}

bool isPellan2Unit (uint16_t type)
{
    return updatePathOf (type) == UpdatePath::pellan2 && findModel (type) != nullptr;
}

bool isLaterPellan2Hardware (uint16_t type)
{
    return isPellan2Unit (type) && modelHas (type, ModelFeature::laterHardware);
}

bool isFirstPellan2Hardware (uint16_t type)
{
    return isPellan2Unit (type) && !modelHas (type, ModelFeature::laterHardware);
}
} // namespace

// Updaters keep a reference to their row, so the rows have static storage and outlive them. An
// updater should not be built during the static initialisation of another source file, when a row
// may not exist yet.
const WirelessModel Pellan3FirmwareUpdater::model{UpdatePath::pellan3, {"pellan3_rx", "_ota"}, {"pellan3_tx", "_ota"}};
const WirelessModel OstrelFirmwareUpdater::model{UpdatePath::ostrel, {"ostrel_rx", "_ota"}, {"ostrel_tx", "_ota"}};
const WirelessModel VarnelFirmwareUpdater::model{UpdatePath::varnel, {"varnel_rx", "_ota"}, {"varnel_tx", "_ota"}};
const WirelessModel DolvarFirmwareUpdater::model{UpdatePath::dolvar, {}, {"dolvar_tx", "_ota"}};
const WirelessModel GalvoFirmwareUpdater::model{UpdatePath::galvo, {"galvo_rx", "_ota"}, {"galvo_tx", "_ota"}};

//==============================================================================
WirelessModelUpdater::WirelessModelUpdater (const WirelessModel& m, HidDevices& hid, juce::TimeSliceThread& t, FirmwareDataOTA& d,
                                            FirmwareUpdaterTiming timing)
    : WirelessFirmwareUpdater (hid, t, d, timing)
    , model (m)
{
}

WirelessModelUpdater::~WirelessModelUpdater()
{
    // Stepping has to end here and not in the base destructor: after this body the package is
    // destroyed and virtual calls no longer reach this class's overrides.
    stopStepping();
}

bool WirelessModelUpdater::isSupportedDevice (int id) const
{
    const auto info = hidDevices.getDeviceInfo (id);
    return info && findModel (info->productId) != nullptr && updatePathOf (info->productId) == model.path;
}

void WirelessModelUpdater::selectDevice (int id)
{
    if (isRunning() && getStep() != awaitingDownload)
        return; // the package belongs to the running update
    WirelessFirmwareUpdater::selectDevice (id);
    const auto info = hidDevices.getDeviceInfo (id);
    if (!info)
    {
        failWithoutStarting ("the device is no longer connected");
        return;
    }
    package = openPackage (imageFor (*info));
    // A failed opening has already replaced the earlier package with null, so getImageSet cannot
    // hand out one that belonged to another unit.
    if (package == nullptr)
    {
        failWithoutStarting ("no firmware package is available for this device");
        return;
    }
    imagesReady();
}

//==============================================================================
Pellan2FirmwareUpdater::Pellan2FirmwareUpdater (HidDevices& hid, juce::TimeSliceThread& t, FirmwareDataOTA& d, FirmwareUpdaterTiming timing)
    : WirelessFirmwareUpdater (hid, t, d, timing)
{
}

Pellan2FirmwareUpdater::~Pellan2FirmwareUpdater()
{
    stopStepping();
}

bool Pellan2FirmwareUpdater::isSupportedDevice (int id) const
{
    const auto info = hidDevices.getDeviceInfo (id);
    return info && isPellan2Unit (info->productId);
}

// Leaves the flags as startUpdate set them when the unit is gone. On the first hardware, 1.8.0 is
// below two only, 1.9.3 is below two and at least 1.9.3, and 2.0.0 is only the latter; later
// hardware sets isRevisionTwoFive alone.
void Pellan2FirmwareUpdater::readUnitFlags()
{
    const auto info = currentDevice();
    if (!info)
        return;
    const auto type = info->productId;
    const auto version = versionKeyOf (*info);
    isRevisionTwoFive.store (isLaterPellan2Hardware (type));
    isBelowTwo.store (isFirstPellan2Hardware (type) && version < 0x020000);
    isAtLeastOneNineThree.store (isFirstPellan2Hardware (type) && version >= 0x010903);
}

void Pellan2FirmwareUpdater::startUpdate()
{
    if (isRunning() && getStep() != awaitingDownload)
        return;
    // A run that failed in its second pass leaves inSecondPass set; without this reset the next
    // run would skip the intermediate package.
    usesIntermediate.store (false);
    inSecondPass.store (false);
    if (const auto info = hidDevices.getDeviceInfo (deviceId.get()))
    {
        const auto version = versionKeyOf (*info);
        isRevisionTwoFive.store (isLaterPellan2Hardware (info->productId));
        isBelowTwo.store (isFirstPellan2Hardware (info->productId) && version < 0x020000);
        isAtLeastOneNineThree.store (isFirstPellan2Hardware (info->productId) && version >= 0x010903);
    }
    WirelessFirmwareUpdater::startUpdate();
}

void Pellan2FirmwareUpdater::selectDevice (int id)
{
    if (isRunning() && getStep() != awaitingDownload)
        return;
    WirelessFirmwareUpdater::selectDevice (id);
    const auto info = hidDevices.getDeviceInfo (id);
    if (!info)
    {
        failWithoutStarting ("the device is no longer connected");
        return;
    }

    if (isLaterPellan2Hardware (info->productId))
    {
        revisionTwoFivePackage = openPackage (imageFor (*info));
        if (revisionTwoFivePackage == nullptr)
        {
            failWithoutStarting ("no firmware package is available for this device");
            return;
        }
    }
    else
    {
        // Tested on the fresh device info, as isBelowTwo may still describe an earlier unit until
        // startUpdate runs. Both packages are opened now, so a missing one is found before the
        // first pass changes the unit.
        if (isFirstPellan2Hardware (info->productId) && versionKeyOf (*info) < 0x020000)
        {
            intermediatePackage = openPackage (getPellan2IntermediatePackage());
            if (intermediatePackage == nullptr)
            {
                failWithoutStarting ("the program carries no intermediate firmware for units below 2.0.0");
                return;
            }
        }
        mainPackage = openPackage (imageFor (*info));
        if (mainPackage == nullptr)
        {
            failWithoutStarting ("no firmware package is available for this device");
            return;
        }
    }
    imagesReady();
}

juce::StringArray Pellan2FirmwareUpdater::getRadioRxImageKeys() const
{
    // A first-hardware unit at 1.9.5 gets the other key in the intermediate pass and this one in
    // the second pass.
    if (isRevisionTwoFive.load() || (!usesIntermediate.load() && isAtLeastOneNineThree.load()))
        return {"pellan2.5_nordic_rx"};
    return {"nRF52Fp"};
}

juce::StringArray Pellan2FirmwareUpdater::getRadioTxImageKeys() const
{
    if (isRevisionTwoFive.load() || (!usesIntermediate.load() && isAtLeastOneNineThree.load()))
        return {"pellan2.5_nordic_tx"};
    return {"nRF52Pp"};
}

juce::StringArray Pellan2FirmwareUpdater::getRxImageKeys() const
{
    return isRevisionTwoFive.load() ? juce::StringArray{"pellan25_rx", "_ota"} : juce::StringArray{"pellan2_rx", "_ota"};
}

juce::StringArray Pellan2FirmwareUpdater::getTxImageKeys() const
{
    return isRevisionTwoFive.load() ? juce::StringArray{"pellan25_tx", "_ota"} : juce::StringArray{"pellan2_tx", "_ota"};
}

juce::StringArray Pellan2FirmwareUpdater::getNoRadioRxImageKeys() const
{
    // Same switch as for the radio keys: a unit at 1.9.5 takes the NessaFp image from the
    // intermediate package, then MarlaRx from the current one.
    return usesCurrentMainImage() ? juce::StringArray{"MarlaRx"} : juce::StringArray{"NessaFp", "-no-nrf"};
}

juce::StringArray Pellan2FirmwareUpdater::getNoRadioTxImageKeys() const
{
    return usesCurrentMainImage() ? juce::StringArray{"MarlaTx"} : juce::StringArray{"NessaPp", "-no-nrf"};
}

// The package stays owned by this updater; the pointer is valid until selectDevice replaces it,
// and null if none was opened.
juce::ZipFile* Pellan2FirmwareUpdater::getImageSet() const
{
    if (isRevisionTwoFive.load())
        return revisionTwoFivePackage.get();
    if (usesIntermediate.load())
        return intermediatePackage.get();
    return mainPackage.get();
}

void Pellan2FirmwareUpdater::beforeImage (int)
{
    // For a unit below 2.0.0 the first pass sets this, which makes needsAnotherPass true;
    // passFinished (true) then sets inSecondPass, and the next call here switches to the main
    // package.
    usesIntermediate.store (isBelowTwo.load() && !inSecondPass.load());
}

void Pellan2FirmwareUpdater::passFinished (bool anotherPass)
{
    inSecondPass.store (anotherPass);
    if (!anotherPass)
        usesIntermediate.store (false);
}
