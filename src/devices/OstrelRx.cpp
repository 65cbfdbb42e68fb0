#include "devices/OstrelRx.h"

#include "devices/OstrelTx.h"
#include "devices/WirelessTxThruDevice.h"

OstrelRx::OstrelRx (HidDevices& devices)
    : WirelessRxDevice (devices, WirelessTxThruDevice::factory())
    , WirelessGainwise (this, &applyingDeviceValues, 21)
    , WirelessLEDsBrightness (this, &applyingDeviceValues, 17, 0, false)
    , WirelessPairing (this, &applyingDeviceValues)
{
    ostrelConnections.emplace_back (WirelessSetting::connectWriter<uint8_t> (builtInMic, &applyingDeviceValues, nullptr, [this] (uint8_t v)
                                                                             { writeParameterByte (builtInMicParameter, v); }));
    // Connected after the base's attach handler, so the links are remade once the unit
    // has been attached (and read).
    ostrelConnections.emplace_back (commsTarget.changed.connect ([this] (int target)
                                                                 { remakeLinks (target); }));
}

OstrelRx::~OstrelRx()
{
    stopDeviceThreads();
    links.clear();
}

bool OstrelRx::refreshFromDevice (bool synchronous)
{
    return WirelessRxDevice::refreshFromDevice (synchronous) && refreshPairing (synchronous);
}

void OstrelRx::readAll()
{
    WirelessRxDevice::readAll();
    refreshGainwise (true);
    refreshLedsBrightness();
    uint8_t mic = 0;
    if (readParameter (builtInMicParameter, &mic, 1))
        applyUnitValue ([this, mic]
                        { builtInMic.set (mic); });
    applyUnitValue ([this]
                    { recomputeTwoSources(); });
}

bool OstrelRx::isFirmwareBelow (uint8_t major, uint8_t minor, uint8_t patch)
{
    return isOstrelFirmwareBelowLongReports (major, minor, patch);
}

void OstrelRx::recomputeTwoSources()
{
    const int pairedCount = (pairingState1.get() == WirelessDevice::paired ? 1 : 0) + (pairingState2.get() == WirelessDevice::paired ? 1 : 0);
    twoSources.set (pairedCount == 2 || (pairedCount == 1 && builtInMic.get() == 1));
}

void OstrelRx::remakeLinks (int target)
{
    links.clear();
    twoSources.set (true);
    if (target == -1)
        return;

    // Until the receiver has been read nothing is recomputed, so merged output is never
    // forced on a guess.
    const auto recompute = [this]
    {
        if (isInitialUpdateDone())
            recomputeTwoSources();
    };
    links.emplace_back (builtInMic.changed.connect ([recompute] (uint8_t)
                                                    { recompute(); }));
    links.emplace_back (pairingState1.changed.connect ([recompute] (WirelessDevice::PairingState)
                                                       { recompute(); }));
    links.emplace_back (pairingState2.changed.connect ([recompute] (WirelessDevice::PairingState)
                                                       { recompute(); }));
    // Merged output goes to the unit like any change of outputMode: not while the unit's own
    // values are being applied, when the unit keeps the mode it reported.
    links.emplace_back (twoSources.changed.connect ([this] (bool two)
                                                    {
                                                        if (!two && outputMode.get() != 1)
                                                            outputMode.set (1); }));
    recompute();
}
