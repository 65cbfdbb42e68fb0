#pragma once

#include "devices/WirelessTxDevice.h"
#include "devices/wireless/WirelessAddressing.h"

#include <atomic>

/** A transmitter's recording mode, kept by the unit as three on/off parameters whose ids
    the model gives: A "record on" (always or backup), B "record always", C "record by
    button". Encoding (A, B, C): Off (0,0,0), ALWAYS (1,1,0), BACKUP (1,0,0), Button (0,0,1);
    decoding: C gives Button, else B gives ALWAYS, else A gives BACKUP, else Off. */
class WirelessRecMode
{
public:
    WirelessRecMode (WirelessDevice* unit, bool* applyingFlag, uint8_t recordOnParameter,
                     uint8_t recordAlwaysParameter, uint8_t recordButtonParameter, uint8_t index, bool swapped);

    Property_Base<WirelessTxDevice::RecordingModeType> recordingMode{WirelessTxDevice::recordingOff};
    std::atomic<bool> recordingModePending{false};
    /** The refresh also reads parameter C (set by models). */
    bool readsButtonRecordParameter = false;
    /** Parameter A is written (set by models). */
    bool writesRecordOnParameter = false;

    /** Decodes the three parameters into a mode. */
    static WirelessTxDevice::RecordingModeType decode (uint8_t recordOn, uint8_t recordAlways, uint8_t recordButton);

    /** Reads B, A and (when readsButtonRecordParameter) C and stores the decoded mode;
        nothing changes when a read fails. */
    bool refreshRecordingMode (bool synchronous = true);
    /** Stores a mode reported by other means (a relayed transmitter's status). */
    void applyRecordingMode (uint8_t recordOn, uint8_t recordAlways, uint8_t recordButton);

    /** Parameter writers; each sets the pending flag first. */
    bool writeRecordOn (bool on);
    bool writeRecordAlways (bool on);
    bool writeRecordButton (bool on);

private:
    void recordingModeChanged (WirelessTxDevice::RecordingModeType mode);
    bool write (uint8_t parameter, bool on);

    WirelessDevice* unit;
    bool* applyingFlag;
    const uint8_t recordOnParameter, recordAlwaysParameter, recordButtonParameter;
    const uint8_t indexByte;
    const bool swappedAddressing;
    sigslot::scoped_connection handler;
};
