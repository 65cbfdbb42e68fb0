/*
 * Translates between one button function and the parameter bytes that hold it on the unit. A
 * change of buttonMode writes the bytes and then adjusts the linked recording mode. Refreshes and
 * reported values go the other way through decode, with the applying flag raised so that storing a
 * value does not send it back. A change of the linked recording mode queues a read, whose decoded
 * result passes through the same change handler with forceWrite set and so does reach the unit.
 */
#include "devices/wireless/WirelessButtonMode.h"

WirelessButtonMode::WirelessButtonMode (WirelessDevice* unit_, bool* applying, int variant,
                                        Property_Base<WirelessTxDevice::RecordingModeType>* linked, uint8_t marker,
                                        uint8_t mute, uint8_t index, bool swapped)
    : unit (unit_)
    , applyingFlag (applying)
    , buttonModeVariant (variant)
    , linkedRecordingMode (linked)
    , markerParameter (marker)
    , muteParameter (mute)
    , indexByte (index)
    , swappedAddressing (swapped)
{
    handler = buttonMode.changed.connect ([this] (WirelessDevice::ButtonModeType b)
                                          { buttonModeChanged (b); });
    if (linkedRecordingMode != nullptr)
        link = linkedRecordingMode->changed.connect ([this] (WirelessTxDevice::RecordingModeType)
                                                     { linkedRecordingModeChanged(); });
}

WirelessTxDevice::RecordingModeType WirelessButtonMode::linkedMode() const
{
    // Without a link the mode counts as off, so a refresh never decodes to Record.
    return linkedRecordingMode != nullptr ? linkedRecordingMode->get() : WirelessTxDevice::recordingOff;
}

WirelessDevice::ButtonModeType WirelessButtonMode::decode (uint8_t marker, uint8_t mute, WirelessTxDevice::RecordingModeType recording) const
{
    if (buttonModeVariant == 1)
    {
        // Tested first and by recording mode, because the bytes cannot tell Record from None: both
        // are written as marker 0, mute 1. Marker 0 with mute 0 gives Mute, unless recording is
        // Button and Record is allowed.
        if (recording == WirelessTxDevice::recordingButton && recordButtonAllowed)
            return WirelessDevice::buttonRecord;
        if (marker == 1)
            return WirelessDevice::buttonMarker;
        if (mute == 0)
            return WirelessDevice::buttonMute;
        return WirelessDevice::buttonNone;
    }
    return marker == 1 ? WirelessDevice::buttonMarker : WirelessDevice::buttonNone;
}

void WirelessButtonMode::buttonModeChanged (WirelessDevice::ButtonModeType b)
{
    if (*applyingFlag && !forceWrite)
        return;
    // A forced write-back is not a user's choice. Counting comes before the linked mode changes
    // below, so that the read queued by that change captures the new count and is not taken for
    // stale.
    if (!forceWrite)
        ++userWrites;

    // Record and the recording mode Button go together: picking Marker while recording is Button
    // turns recording off, and picking Record on variant 1 turns it to Button.
    const auto current = linkedMode();
    auto candidate = current;
    if ((b == WirelessDevice::buttonNone || b == WirelessDevice::buttonMarker) && current == WirelessTxDevice::recordingButton)
        candidate = WirelessTxDevice::recordingOff;
    else if (b == WirelessDevice::buttonMute && buttonModeVariant == 1 && current == WirelessTxDevice::recordingButton)
        candidate = WirelessTxDevice::recordingOff;
    else if (b == WirelessDevice::buttonRecord && buttonModeVariant == 1 && recordButtonAllowed)
        candidate = WirelessTxDevice::recordingButton;

    buttonModePending = true;
    writeAddressedParameter (*unit, markerParameter, indexByte, b == WirelessDevice::buttonMarker ? 1 : 0, swappedAddressing);

    if (writesMuteParameter)
    {
        buttonModePending = true;
        // Zero means muting, so on variant 1 Mute sends marker 0 and mute 0, while Marker sends 1
        // and 1.
        const uint8_t mute = (b == WirelessDevice::buttonMute && buttonModeVariant == 1) ? 0 : 1;
        writeAddressedParameter (*unit, muteParameter, indexByte, mute, swappedAddressing);
    }

    // Changed last, since its handler queues a read of the parameters written above.
    if (linkedRecordingMode != nullptr && candidate != linkedRecordingMode->get())
        linkedRecordingMode->set (candidate);
}

bool WirelessButtonMode::refreshButtonMode (bool)
{
    uint8_t marker = 0, mute = 1;
    if (!readAddressedParameter (*unit, {markerParameter, indexByte, swappedAddressing}, marker))
        return false;
    if (buttonModeVariant == 1 && !readAddressedParameter (*unit, {muteParameter, indexByte, swappedAddressing}, mute))
        return false;
    // The linked mode is looked up when the value is stored, not when the bytes were read.
    unit->applyUnitValue ([this, marker, mute]
                          {
                              const WirelessDevice::ScopedFlag applying (applyingFlag);
                              buttonMode.set (decode (marker, mute, linkedMode())); });
    return true;
}

// Decodes with the recording mode the caller passes, not with the linked property.
void WirelessButtonMode::applyButtonMode (uint8_t marker, uint8_t mute, WirelessTxDevice::RecordingModeType recording)
{
    const WirelessDevice::ScopedFlag applying (applyingFlag);
    buttonMode.set (decode (marker, mute, recording));
}

void WirelessButtonMode::linkedRecordingModeChanged()
{
    // Choosing or leaving "Button" recording changes what the button does: the parameters
    // are read on the unit's queue and the new function is written back once they are in,
    // unless the user has chosen a function meanwhile.
    unit->readOnUnitQueue ([this, writes = userWrites]() -> WirelessDevice::UnitReadResult
                           {
                               uint8_t marker = 0, mute = 1;
                               if (!readAddressedParameter (*unit, {markerParameter, indexByte, swappedAddressing}, marker))
                                   return {};
                               if (buttonModeVariant == 1 && !readAddressedParameter (*unit, {muteParameter, indexByte, swappedAddressing}, mute))
                                   return {};
                               return [this, writes, marker, mute]
                               {
                                   // A choice made since the read was queued has raised the
                                   // counter; storing these older bytes would undo it.
                                   if (writes != userWrites)
                                       return;
                                   // Without this flag buttonModeChanged would return at once,
                                   // because applying is raised too. Leaving Button with marker 0
                                   // and mute 1 turns Record into None.
                                   const WirelessDevice::ScopedFlag forcing (&forceWrite);
                                   const WirelessDevice::ScopedFlag applying (applyingFlag);
                                   buttonMode.set (decode (marker, mute, linkedMode()));
                               }; });
}
