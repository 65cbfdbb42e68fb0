#include "devices/Dolvar.h"

using WirelessSetting::connectWriter;

Dolvar::Dolvar (HidDevices& devices)
    : WirelessTxDevice (devices, 0)
    , WirelessGainwise (this, &applyingDeviceValues, 21)
    , WirelessRecMode (this, &applyingDeviceValues, 5, 13, 19, 0, false)
    , WirelessLEDsBrightness (this, &applyingDeviceValues, 12, 0, false)
    , WirelessDropoutEnabled (this, &applyingDeviceValues)
{
    readsButtonRecordParameter = true;
    writesRecordOnParameter = false;

    const bool* applying = &applyingDeviceValues;
    auto& c = dolvarConnections;
    c.emplace_back (connectWriter<WirelessDevice::ButtonModeType> (buttonMode, applying, nullptr, [this] (WirelessDevice::ButtonModeType m)
                                                                   { writeParameterByte (buttonMarkerParameter, m == buttonMarker ? 1 : 0); }));
    c.emplace_back (connectWriter<HighPassFiltrable> (highPassFilter, applying, nullptr, [this] (HighPassFiltrable v)
                                                      { writeParameterByte (highPassFilterParameter, (uint8_t)v); }));
    c.emplace_back (connectWriter<bool> (timeoutEnabled, applying, nullptr, [this] (bool on)
                                         { writeParameterByte (timeoutParameter, on ? 1 : 0); }));
    c.emplace_back (connectWriter<bool> (lockMute, applying, nullptr, [this] (bool on)
                                         { writeParameterByte (lockMuteParameter, on ? 1 : 0); }));
}

Dolvar::~Dolvar()
{
    stopDeviceThreads();
}

bool Dolvar::refreshFromDevice (bool synchronous)
{
    return WirelessTxDevice::refreshFromDevice (synchronous) && refreshGainwise (synchronous);
}

void Dolvar::readAll()
{
    WirelessTxDevice::readAll();
    refreshGainwise (true);
    refreshLedsBrightness();
    refreshRecordingMode();
    refreshDropout();

    uint8_t marker = 0, filter = 0, timeout = 0, lock = 0;
    if (!readParameter (buttonMarkerParameter, &marker, 1) || !readParameter (highPassFilterParameter, &filter, 1) || !readParameter (timeoutParameter, &timeout, 1) || !readParameter (lockMuteParameter, &lock, 1))
        return;

    applyUnitValue ([this, marker, filter, timeout, lock]
                    {
                        buttonMode.set (marker == 1 ? buttonMarker : buttonNone);
                        highPassFilter.set ((HighPassFiltrable)filter);
                        timeoutEnabled.set (timeout == 1);
                        lockMute.set (lock == 1); });
}
