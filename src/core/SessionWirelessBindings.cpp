#include "core/SessionWirelessBindings.h"

#include "core/DeviceClasses.h"
#include "devices/WirelessDevice.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxDevice.h"
#include "devices/WirelessTxThruDevice.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessSingleValueSettings.h"
#include "transport/hid/SupportedModels.h"

#include <algorithm>

namespace
{

/** Device to slot only: the slot takes the value now and every later change. */
template <typename T>
void follow (Property_Base<T>& deviceField, Property_Base<T>& slotField, BindingLinks& links)
{
    slotField.set (deviceField.get());
    links.emplace_back (deviceField.changed.connect ([&slotField] (const T& v)
                                                     { slotField.set (v); }));
}

void connectRecordingFormatRule (WirelessState& state, BindingLinks& links)
{
    links.emplace_back (state.recordingMode.changed.connect ([&state] (WirelessTxDevice::RecordingModeType)
                                                             { applyRecordingFormatRule (state); }));
    links.emplace_back (state.recordEnable.changed.connect ([&state] (uint8_t)
                                                            { applyRecordingFormatRule (state); }));
}

} // namespace

//==============================================================================
void bindWirelessCommon (Session::DeviceSlot& slot, WirelessDevice& unit, BindingLinks& links, bool mirrorPowerToggle)
{
    auto& w = slot.wireless;
    follow (unit.batteryLevel, w.batteryLevel, links);
    linkFields (unit.deviceClock, w.deviceTime, links);
    linkFields (unit.deviceName, slot.name, links);
    if (mirrorPowerToggle)
        linkFields (unit.powerToggle, w.powerToggle, links);
}

void bindWirelessReceiver (Session::DeviceSlot& slot, WirelessRxDevice& receiver, BindingLinks& links)
{
    bindWirelessCommon (slot, receiver, links);
    auto& w = slot.wireless;
    linkFields (receiver.outputGainMode, w.outputGainMode, links);
    linkFields (receiver.coarseGain, w.coarseGain, links);
    linkFields (receiver.fineGain, w.fineGain, links);
    linkFields (receiver.presetGain, w.presetGain, links);
    linkFields (receiver.outputMode, w.mergedMode, links);
}

void bindWirelessTransmitter (Session::DeviceSlot& slot, WirelessTxDevice& transmitter, BindingLinks& links)
{
    bindWirelessCommon (slot, transmitter, links);
    auto& w = slot.wireless;
    linkFields (transmitter.recordingFormat, w.recordEnable, links);
    linkFields (transmitter.parameter7Setting, w.parameter7, links);
}

void applyRecordingFormatRule (WirelessState& state)
{
    const auto mode = state.recordingMode.get();
    if ((mode == WirelessTxDevice::recordingAlways || mode == WirelessTxDevice::recordingButton) && state.recordEnable.get() != 1)
        state.recordEnable.set (1);
}

void bindRecordingMode (WirelessState& state, WirelessRecMode& unit, BindingLinks& links)
{
    connectRecordingFormatRule (state, links);
    linkFields (unit.recordingMode, state.recordingMode, links);
}

void linkGainwise (WirelessGainwise& part, WirelessState& w, BindingLinks& links)
{
    linkFields (part.gainwiseMode, w.gainwiseMode, links);
    linkFields (part.gainwiseLevel, w.gainwiseLevel, links);
}

bool bindWirelessDevice (Session::DeviceSlot& slot, BindingLinks& links)
{
    const auto deviceClass = slot.uid.deviceClass;
    return DeviceClass::isWireless (deviceClass) && !DeviceClass::isRelayedTransmitter (deviceClass) && bindDeviceToSlot (slot, links);
}

//==============================================================================
namespace
{
bool keepsButtonModeOnReceiver (uint16_t transmitterType)
{
    return isLineTransmitter (transmitterType, WirelessLine::varnel);
}

bool isPellan2TransmitterType (uint16_t transmitterType)
{
    return isLineTransmitter (transmitterType, WirelessLine::pellan2);
}

/** Keeps the session's list of entries that differ from their transmitter up to date. */
void updateTransmitterEntry (Session::DeviceSlot& slot, WirelessTxThruDevice& transmitter, const TransmitterEntryLists& lists)
{
    auto& w = slot.wireless;
    if (keepsButtonModeOnReceiver (w.transmitterTypeId.get()))
        transmitter.buttonMode.set (w.buttonMode.get());

    const auto& applying = lists.applying;
    if (std::find (applying.begin(), applying.end(), slot.uid) != applying.end() || transmitter.applying.get())
        return;

    auto keys = lists.pending.get();
    const auto it = std::find (keys.begin(), keys.end(), slot.uid);
    if (transmitterMatchesReceiver (slot, transmitter))
    {
        if (it != keys.end())
            keys.erase (it);
    }
    else if (it == keys.end())
    {
        keys.push_back (slot.uid);
    }
    lists.pending.set (keys);
}
} // namespace

void copyTransmitterToSlot (Session::DeviceSlot& slot, WirelessTxThruDevice& transmitter)
{
    auto& w = slot.wireless;
    slot.name.set (transmitter.deviceName.get());
    w.batteryLevel.set (transmitter.batteryLevel.get());
    w.deviceTime.set (transmitter.deviceClock.get());
    w.recordEnable.set (transmitter.recordingFormat.get());
    w.ledBrightness.set (transmitter.ledsBrightness.get());
    w.lavGain.set (transmitter.lavGain.get());
    w.transmitterTypeId.set (transmitter.transmitterType.get());
    w.gainwiseMode.set (transmitter.gainwiseMode.get());
    w.buttonMode.set (transmitter.buttonMode.get());
    w.recordingMode.set (transmitter.recordingMode.get());
    w.lockMute.set (transmitter.lockMute.get());
}

bool transmitterMatchesReceiver (const Session::DeviceSlot& slot, const WirelessTxThruDevice& transmitter)
{
    const auto& w = slot.wireless;
    if (w.recordingMode.get() != transmitter.recordingMode.get() || w.recordEnable.get() != transmitter.recordingFormat.get())
        return false;
    // These types hand the entry's button mode to the transmitter object at every change,
    // so the button mode is not what makes their entry differ.
    return keepsButtonModeOnReceiver (w.transmitterTypeId.get()) || w.buttonMode.get() == transmitter.buttonMode.get();
}

void bindTransmitterEntry (Session::DeviceSlot& slot, WirelessTxThruDevice& transmitter, BindingLinks& links, TransmitterEntryLists lists)
{
    auto& w = slot.wireless;
    copyTransmitterToSlot (slot, transmitter);

    bindWirelessCommon (slot, transmitter, links, false);
    linkFields (transmitter.lavGain, w.lavGain, links);
    linkFields (transmitter.transmitterType, w.transmitterTypeId, links);
    linkGainwise (transmitter, w, links);
    linkFields (transmitter.ledsBrightness, w.ledBrightness, links);
    linkFields (transmitter.timeoutEnabled, w.timeoutEnabled, links);
    linkFields (transmitter.lockMute, w.lockMute, links);
    linkFields (transmitter.noiseReduction, w.noiseReduction, links);
    bindHighPassFilter (slot.highPass, transmitter.highPassFilter, links);

    // What the user edits here is applied to the receiver by the session; until then the
    // entry only follows the transmitter.
    follow (transmitter.recordingMode, w.recordingMode, links);
    follow (transmitter.buttonMode, w.buttonMode, links);
    follow (transmitter.recordingFormat, w.recordEnable, links);

    auto* s = &slot;
    auto* tx = &transmitter;
    links.emplace_back (w.recordEnable.changed.connect ([s, tx, lists] (uint8_t)
                                                        {
                                                            updateTransmitterEntry (*s, *tx, lists);
                                                            applyRecordingFormatRule (s->wireless); }));
    links.emplace_back (w.recordingMode.changed.connect ([s, tx, lists] (WirelessTxDevice::RecordingModeType m)
                                                         {
                                                             updateTransmitterEntry (*s, *tx, lists);
                                                             auto& state = s->wireless;
                                                             applyRecordingFormatRule (state);
                                                             if (!isPellan2TransmitterType (state.transmitterTypeId.get()))
                                                                 return;
                                                             if (m == WirelessTxDevice::recordingButton)
                                                                 state.buttonMode.set (WirelessDevice::buttonRecord);
                                                             else if (state.buttonMode.get() == WirelessDevice::buttonRecord)
                                                                 state.buttonMode.set (WirelessDevice::buttonNone); }));
    links.emplace_back (w.buttonMode.changed.connect ([s, tx, lists] (WirelessDevice::ButtonModeType b)
                                                      {
                                                          updateTransmitterEntry (*s, *tx, lists);
                                                          auto& state = s->wireless;
                                                          applyRecordingFormatRule (state);
                                                          if (!isPellan2TransmitterType (state.transmitterTypeId.get()))
                                                              return;
                                                          if (b == WirelessDevice::buttonRecord)
                                                              state.recordingMode.set (WirelessTxDevice::recordingButton);
                                                          else if (state.recordingMode.get() == WirelessTxDevice::recordingButton)
                                                              state.recordingMode.set (WirelessTxDevice::recordingOff); }));
}

WirelessTxThruDevice* findRelayedTransmitter (Session& session, int receiverId, int index)
{
    if (index < 0 || index > 1)
        return nullptr;

    for (auto deviceClass : {DeviceClass::pellan2Rx, DeviceClass::ostrelRx, DeviceClass::varnelRx, DeviceClass::pellan3Rx,
                             DeviceClass::lumeoRx, DeviceClass::galvoRx})
    {
        auto* receiver = dynamic_cast<WirelessRxDevice*> (session.getDeviceState ({receiverId, deviceClass}).device.get());
        if (receiver == nullptr)
            continue;
        if (auto& relayed = receiver->transmitters[(size_t)index])
            return dynamic_cast<WirelessTxThruDevice*> (&relayed->transmitter());
        return nullptr;
    }
    return nullptr;
}
