#include "devices/wireless/WirelessRecMode.h"

WirelessRecMode::WirelessRecMode (WirelessDevice* unit_, bool* applying, uint8_t a, uint8_t b, uint8_t c, uint8_t index, bool swapped)
    : unit (unit_)
    , applyingFlag (applying)
    , recordOnParameter (a)
    , recordAlwaysParameter (b)
    , recordButtonParameter (c)
    , indexByte (index)
    , swappedAddressing (swapped)
{
    handler = recordingMode.changed.connect ([this] (WirelessTxDevice::RecordingModeType m)
                                             { recordingModeChanged (m); });
}

WirelessTxDevice::RecordingModeType WirelessRecMode::decode (uint8_t recordOn, uint8_t recordAlways, uint8_t recordButton)
{
    if (recordButton == 1)
        return WirelessTxDevice::recordingButton;
    if (recordAlways == 1)
        return WirelessTxDevice::recordingAlways;
    if (recordOn == 1)
        return WirelessTxDevice::recordingBackup;
    return WirelessTxDevice::recordingOff;
}

bool WirelessRecMode::write (uint8_t parameter, bool on)
{
    recordingModePending = true;
    return writeAddressedParameter (*unit, parameter, indexByte, on ? 1 : 0, swappedAddressing);
}

bool WirelessRecMode::writeRecordOn (bool on)
{
    return write (recordOnParameter, on);
}
bool WirelessRecMode::writeRecordAlways (bool on)
{
    return write (recordAlwaysParameter, on);
}
bool WirelessRecMode::writeRecordButton (bool on)
{
    return write (recordButtonParameter, on);
}

void WirelessRecMode::recordingModeChanged (WirelessTxDevice::RecordingModeType m)
{
    if (*applyingFlag)
        return;
    if (!writeRecordAlways (m == WirelessTxDevice::recordingAlways))
        return;
    if (writesRecordOnParameter && !writeRecordOn (m == WirelessTxDevice::recordingAlways || m == WirelessTxDevice::recordingBackup))
        return;
    writeRecordButton (m == WirelessTxDevice::recordingButton);
}

bool WirelessRecMode::refreshRecordingMode (bool)
{
    const auto read = [this] (uint8_t parameter, uint8_t& value)
    { return readAddressedParameter (*unit, {parameter, indexByte, swappedAddressing}, value); };

    uint8_t a = 0, b = 0, c = 0;
    if (!read (recordAlwaysParameter, b) || !read (recordOnParameter, a))
        return false;
    if (readsButtonRecordParameter && !read (recordButtonParameter, c))
        return false;
    unit->applyUnitValue ([this, a, b, c]
                          {
                              const WirelessDevice::ScopedFlag applying (applyingFlag);
                              recordingMode.set (decode (a, b, c)); });
    return true;
}

void WirelessRecMode::applyRecordingMode (uint8_t recordOn, uint8_t recordAlways, uint8_t recordButton)
{
    const WirelessDevice::ScopedFlag applying (applyingFlag);
    recordingMode.set (decode (recordOn, recordAlways, readsButtonRecordParameter ? recordButton : 0));
}
