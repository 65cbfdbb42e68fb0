#include "devices/VarnelTx.h"

using WirelessSetting::connectWriter;

VarnelTx::VarnelTx (HidDevices& devices)
    : WirelessTxDevice (devices, 0)
    , WirelessGainwise (this, &applyingDeviceValues, 21)
    , WirelessLEDsBrightness (this, &applyingDeviceValues, 12, 0, false)
    , WirelessRecMode (this, &applyingDeviceValues, 5, 13, 19, 0, false)
    , WirelessNestra (this)
    , WirelessDropoutEnabled (this, &applyingDeviceValues)
{
    readsButtonRecordParameter = true;
    writesRecordOnParameter = false;

    const bool* applying = &applyingDeviceValues;
    varnelConnections.emplace_back (connectWriter<WirelessDevice::ButtonModeType> (buttonMode, applying, nullptr, [this] (WirelessDevice::ButtonModeType m)
                                                                                   {
                                                                                       writeParameterByte (buttonMarkerParameter, m == buttonMarker ? 1 : 0);
                                                                                       writeParameterByte (buttonMuteParameter, m == buttonMute ? 0 : 1); }));
    varnelConnections.emplace_back (connectWriter<HighPassFiltrable> (highPassFilter, applying, nullptr, [this] (HighPassFiltrable v)
                                                                      { writeParameterByte (highPassFilterParameter, (uint8_t)v); }));
    varnelConnections.emplace_back (connectWriter<bool> (timeoutEnabled, applying, nullptr, [this] (bool on)
                                                         { writeParameterByte (timeoutParameter, on ? 1 : 0); }));
}

VarnelTx::~VarnelTx()
{
    stopDeviceThreads();
}

bool VarnelTx::refreshFromDevice (bool synchronous)
{
    return WirelessTxDevice::refreshFromDevice (synchronous) && refreshNestra (synchronous) && refreshGainwise (synchronous);
}

void VarnelTx::readAll()
{
    WirelessTxDevice::readAll();
    refreshGainwise (true);
    refreshLedsBrightness();
    refreshRecordingMode();
    refreshDropout();

    uint8_t marker = 0, mute = 0, filter = 0, timeout = 0;
    if (!readParameter (buttonMarkerParameter, &marker, 1) || !readParameter (buttonMuteParameter, &mute, 1) || !readParameter (highPassFilterParameter, &filter, 1) || !readParameter (timeoutParameter, &timeout, 1))
        return;

    applyUnitValue ([this, marker, mute, filter, timeout]
                    {
                        buttonMode.set (marker == 1 ? buttonMarker : (mute == 0 ? buttonMute : buttonNone));
                        highPassFilter.set ((HighPassFiltrable)filter);
                        timeoutEnabled.set (timeout == 1); });
}

bool VarnelTx::restartDevice (int flag)
{
    // A transmitter in its charging case must not be restarted.
    if (nestraConnected.get())
        return true;
    return WirelessTxDevice::restartDevice (flag);
}
