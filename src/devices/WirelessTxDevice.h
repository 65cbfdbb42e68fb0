#pragma once

#include "devices/WirelessDevice.h"

/** Program-side object of a wireless transmitter. */
class WirelessTxDevice : public WirelessDevice
{
public:
    /** Onboard recording: 0 "Off", 1 "ALWAYS", 2 "BACKUP", 3 "Button" (couples with button
        mode 3); 1 and 3 enable recording. */
    enum RecordingModeType : int32_t
    {
        recordingOff = 0,
        recordingAlways = 1,
        recordingBackup = 2,
        recordingButton = 3
    };
};
