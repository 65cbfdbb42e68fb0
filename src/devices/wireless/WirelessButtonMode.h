#pragma once

#include "devices/WirelessTxDevice.h"
#include "devices/wireless/WirelessAddressing.h"

#include <atomic>

/** The function of a unit's button, kept as on/off parameters whose ids the model gives:
    A "marker" (1: the button places markers) and, for variant 1, B "mute" (0: the button
    mutes). Variant 1 also couples with the recording mode: button function "Record" is the
    recording mode "Button". Other variants use parameter A alone. */
class WirelessButtonMode
{
public:
    /** recordingMode: the linked recording mode, or nullptr for none. */
    WirelessButtonMode (WirelessDevice* unit, bool* applyingFlag, int buttonModeVariant,
                        Property_Base<WirelessTxDevice::RecordingModeType>* recordingMode, uint8_t markerParameter,
                        uint8_t muteParameter, uint8_t index, bool swapped);

    Property_Base<WirelessDevice::ButtonModeType> buttonMode{WirelessDevice::buttonNone};
    std::atomic<bool> buttonModePending{false};
    /** Parameter B is written. */
    bool writesMuteParameter = true;
    /** The "Record" function exists on this unit (set by models). */
    bool recordButtonAllowed = false;
    /** Lets a change through while the unit's values are being applied. */
    bool forceWrite = false;

    /** Decodes the parameters (and the linked recording mode) into a button function. */
    WirelessDevice::ButtonModeType decode (uint8_t marker, uint8_t mute, WirelessTxDevice::RecordingModeType recording) const;

    /** Reads A (and B for variant 1) and stores the decoded function; nothing changes when a
        read fails. */
    bool refreshButtonMode (bool synchronous = true);
    /** Stores a function reported by other means (a relayed transmitter's status). */
    void applyButtonMode (uint8_t marker, uint8_t mute, WirelessTxDevice::RecordingModeType recording);

    /** The variant given at construction. */
    int variant() const noexcept { return buttonModeVariant; }

private:
    void buttonModeChanged (WirelessDevice::ButtonModeType mode);
    void linkedRecordingModeChanged();
    WirelessTxDevice::RecordingModeType linkedMode() const;

    WirelessDevice* unit;
    bool* applyingFlag;
    const int buttonModeVariant;
    Property_Base<WirelessTxDevice::RecordingModeType>* linkedRecordingMode;
    const uint8_t markerParameter, muteParameter;
    const uint8_t indexByte;
    const bool swappedAddressing;
    // The functions chosen by the user (message thread): a read queued before one is stale.
    int userWrites = 0;
    sigslot::scoped_connection handler;
    sigslot::scoped_connection link;
};
