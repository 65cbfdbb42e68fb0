/*
 * Holds the target unit open through a lease and sends it one-letter commands. openTheDevice takes
 * the lease for the current target id, and restartDevice gives it up once the unit has been told
 * to restart. Replies land in reply16, which the next command reuses.
 */
#include "update/WirelessUnitUpdater.h"

#include "devices/wireless/WirelessUnitQueries.h"
#include "transport/hid/HidDeviceLease.h"

WirelessUnitUpdater::WirelessUnitUpdater (HidDevices& hid, juce::TimeSliceThread& sliceThread, FirmwareDataOTA& data,
                                          FirmwareUpdaterTiming timing)
    : SteppedFirmwareUpdater (hid, sliceThread, data, timing)
{
}

WirelessUnitUpdater::~WirelessUnitUpdater()
{
    stopStepping();
    openDeviceGuard.reset();
}

void WirelessUnitUpdater::openTheDevice()
{
    // The old lease must end before the new one is made; assigning alone would let the two
    // overlap.
    openDeviceGuard.reset();
    openDeviceGuard = std::make_unique<HidDeviceLease> (hidDevices, targetDeviceId());
}

void WirelessUnitUpdater::releaseTheDevice()
{
    openDeviceGuard.reset();
}

bool WirelessUnitUpdater::sendReport1 (uint8_t letter, uint8_t byte1, uint32_t timeoutMs)
{
    return sendWirelessReport1 (letter, targetDeviceId(), hidDevices, reply16.data(), timeoutMs, byte1, clock());
}

bool WirelessUnitUpdater::restartDevice()
{
    if (openDeviceGuard == nullptr)
        openTheDevice();
    if (!sendReport1 ('R', 0, 0))
        return false;
    setProgress (-1.0);
    openDeviceGuard.reset();
    // Forgotten only after the release, so that a later search waits for the unit to enumerate
    // again.
    forgetDevice (targetDeviceId());
    pauseFor (1000);
    touch();
    return true;
}

void WirelessUnitUpdater::setProgress (double value)
{
    progressValue = value;
    postProgress (value);
}

std::unique_ptr<juce::ZipFile> WirelessUnitUpdater::openPackage (std::unique_ptr<juce::InputStream> stream)
{
    if (stream == nullptr)
        return nullptr;
    // The true flag hands the stream to the ZipFile, which deletes it.
    return std::make_unique<juce::ZipFile> (stream.release(), true);
}
