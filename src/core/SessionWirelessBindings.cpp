#include "core/SessionWirelessBindings.h"

#include "core/DeviceClasses.h"
#include "devices/Dolvar.h"
#include "devices/GalvoRx.h"
#include "devices/GalvoTx.h"
#include "devices/LumeoRx.h"
#include "devices/LumeoTx.h"
#include "devices/OstrelRx.h"
#include "devices/OstrelTx.h"
#include "devices/Pellan2Rx.h"
#include "devices/Pellan2Tx.h"
#include "devices/VarnelRx.h"
#include "devices/VarnelTx.h"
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

void linkGainwise (WirelessGainwise& part, WirelessState& w, BindingLinks& links)
{
    linkFields (part.gainwiseMode, w.gainwiseMode, links);
    linkFields (part.gainwiseLevel, w.gainwiseLevel, links);
}

/** Runs bind on the object when it is a Model; false (nothing bound) otherwise. */
template <typename Model, typename Bind>
bool bindModel (CommsTargeteable& object, Bind&& bind)
{
    auto* model = dynamic_cast<Model*> (&object);
    if (model == nullptr)
    {
        jassertfalse; // the factory built an object of another class than the slot's
        return false;
    }
    bind (*model);
    return true;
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

bool bindWirelessDevice (Session::DeviceSlot& slot, BindingLinks& links)
{
    if (slot.device == nullptr)
        return false;

    auto& o = *slot.device;
    auto& w = slot.wireless;
    const auto deviceClass = slot.uid.deviceClass;

    switch (deviceClass)
    {
    case DeviceClass::pellan2Rx:
        return bindModel<Pellan2Rx> (o, [&] (Pellan2Rx& d)
                                     {
                                         bindWirelessReceiver (slot, d, links);
                                         linkFields (d.buttonMode, w.buttonMode, links);
                                         linkFields (d.backlight, w.backLight, links);
                                         linkFields (d.safetyChannel, w.safetyChannel, links);
                                         linkFields (d.gainPresets, w.gainPresets, links); });

    case DeviceClass::pellan2Tx:
        return bindModel<Pellan2Tx> (o, [&] (Pellan2Tx& d)
                                     {
                                         bindWirelessTransmitter (slot, d, links);
                                         bindRecordingMode (w, d, links);
                                         linkFields (d.buttonMode, w.buttonMode, links);
                                         linkFields (d.lavGain, w.lavGain, links);
                                         linkFields (d.ledsBrightness, w.ledBrightness, links); });

    case DeviceClass::ostrelRx:
        return bindModel<OstrelRx> (o, [&] (OstrelRx& d)
                                    {
                                        bindWirelessReceiver (slot, d, links);
                                        linkGainwise (d, w, links);
                                        linkFields (d.ledsBrightness, w.ledBrightness, links);
                                        linkFields (d.pairingState1, w.pairingState1, links);
                                        linkFields (d.pairingState2, w.pairingState2, links);
                                        linkFields (d.builtInMic, w.receiverMic, links);
                                        linkFields (d.twoSources, w.modeSelectable, links); });

    case DeviceClass::ostrelTx:
        return bindModel<OstrelTx> (o, [&] (OstrelTx& d)
                                    {
                                        bindWirelessTransmitter (slot, d, links);
                                        linkGainwise (d, w, links);
                                        linkFields (d.ledsBrightness, w.ledBrightness, links); });

    case DeviceClass::varnelRx:
    case DeviceClass::pellan3Rx:
        return bindModel<VarnelRx> (o, [&] (VarnelRx& d)
                                    {
                                        bindWirelessReceiver (slot, d, links);
                                        linkFields (d.pairingState1, w.pairingState1, links);
                                        linkFields (d.pairingState2, w.pairingState2, links);
                                        linkFields (d.backlight, w.backLight, links);
                                        linkGainwise (d, w, links);
                                        linkFields (d.nestraConnected, w.nestraPresent, links);
                                        linkFields (d.nestraSerial, w.nestraId, links);
                                        linkFields (d.buttonMode, w.buttonMode, links);
                                        linkFields (d.routing, w.routing, links);
                                        linkFields (d.headsetLevel, w.headsetVolume, links);
                                        linkFields (d.headphoneLevel, w.headphoneVolume, links);
                                        linkFields (d.timecodeEnabled, w.timecodeEnabled, links);
                                        linkFields (d.frameRate, w.frameRate, links);
                                        linkFields (d.timecodeRealTime, w.timecodeRealTime, links);
                                        linkFields (d.timecodeTicks, w.timecodeFrames, links);
                                        linkFields (d.timecodeOutputs, w.timecodeConfig, links);
                                        linkFields (d.muteButton, w.plugInDetect, links);
                                        w.timecodeResetConnection = w.timecodeReset.connect ([&d]
                                                                                             { d.timecodeReset(); });
                                        linkFields (d.gainPresets, w.gainPresets, links);
                                        // The Pellan3 receiver leaves the slot's filter alone.
                                        if (deviceClass == DeviceClass::varnelRx)
                                            bindHighPassFilter (slot.highPass, d.highPassFilter, links); });

    case DeviceClass::varnelTx:
    case DeviceClass::pellan3Tx:
        return bindModel<VarnelTx> (o, [&] (VarnelTx& d)
                                    {
                                        bindWirelessTransmitter (slot, d, links);
                                        linkGainwise (d, w, links);
                                        linkFields (d.ledsBrightness, w.ledBrightness, links);
                                        bindRecordingMode (w, d, links);
                                        linkFields (d.nestraConnected, w.nestraPresent, links);
                                        linkFields (d.nestraSerial, w.nestraId, links);
                                        linkFields (d.dropoutEnabled, w.dropoutEnabled, links);
                                        linkFields (d.buttonMode, w.buttonMode, links);
                                        linkFields (d.timeoutEnabled, w.timeoutEnabled, links);
                                        bindHighPassFilter (slot.highPass, d.highPassFilter, links); });

    case DeviceClass::dolvar:
        return bindModel<Dolvar> (o, [&] (Dolvar& d)
                                  {
                                      bindWirelessTransmitter (slot, d, links);
                                      linkGainwise (d, w, links);
                                      linkFields (d.ledsBrightness, w.ledBrightness, links);
                                      bindRecordingMode (w, d, links);
                                      linkFields (d.dropoutEnabled, w.dropoutEnabled, links);
                                      linkFields (d.buttonMode, w.buttonMode, links);
                                      linkFields (d.timeoutEnabled, w.timeoutEnabled, links);
                                      linkFields (d.lockMute, w.lockMute, links);
                                      bindHighPassFilter (slot.highPass, d.highPassFilter, links); });

    case DeviceClass::lumeoRx:
        return bindModel<LumeoRx> (o, [&] (LumeoRx& d)
                                   {
                                       bindWirelessReceiver (slot, d, links);
                                       linkFields (d.pairingState1, w.pairingState1, links);
                                       linkFields (d.pairingState2, w.pairingState2, links);
                                       linkFields (d.ledsBrightness, w.ledBrightness, links);
                                       linkFields (d.routing, w.routing, links);
                                       linkFields (d.lumeoCoarseGain, w.coarseGain, links); });

    case DeviceClass::lumeoTx:
        // Only its audio input is mirrored.
        return bindModel<LumeoTx> (o, [] (LumeoTx&) {});

    case DeviceClass::galvoRx:
        return bindModel<GalvoRx> (o, [&] (GalvoRx& d)
                                   { bindWirelessReceiver (slot, d, links); });

    case DeviceClass::galvoTx:
        return bindModel<GalvoTx> (o, [&] (GalvoTx& d)
                                   { bindWirelessTransmitter (slot, d, links); });

    default:
        return false;
    }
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
