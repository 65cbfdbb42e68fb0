#include "core/SessionWirelessBindings.h"

#include "core/DeviceClasses.h"
#include "devices/WirelessDevice.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxDevice.h"
#include "devices/wireless/WirelessButtonMode.h"
#include "devices/wireless/WirelessNestra.h"
#include "devices/wireless/WirelessPairing.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessSingleValueSettings.h"

namespace
{
template <typename T>
void link (Property_Base<T>& deviceField, Property_Base<T>& slotField, BindingLinks& links)
{
    linkProperty (deviceField, slotField, &links);
}

/** Device to slot only: the slot takes the value now and every later change. */
template <typename T>
void follow (Property_Base<T>& deviceField, Property_Base<T>& slotField, BindingLinks& links)
{
    slotField.set (deviceField.get());
    links.emplace_back (deviceField.changed.connect ([&slotField] (const T& v)
                                                     { slotField.set (v); }));
}

/** Runs bind with the object's Part when the object has it; false when it does not. */
template <typename Part, typename Bind>
bool withPart (CommsTargeteable& object, Bind&& bind)
{
    auto* part = dynamic_cast<Part*> (&object);
    if (part == nullptr)
        return false;
    bind (*part);
    return true;
}

void connectRecordingFormatRule (WirelessState& state, BindingLinks& links)
{
    links.emplace_back (state.recordingMode.changed.connect ([&state] (WirelessTxDevice::RecordingModeType)
                                                             { applyRecordingFormatRule (state); }));
    links.emplace_back (state.recordEnable.changed.connect ([&state] (uint8_t)
                                                            { applyRecordingFormatRule (state); }));
}

//==============================================================================
// Links of the parts the models are assembled from; each returns false when the object
// lacks the part.

bool linkButtonMode (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessButtonMode> (o, [&] (WirelessButtonMode& p)
                                         { link (p.buttonMode, w.buttonMode, links); });
}

bool linkBacklight (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessBackLight> (o, [&] (WirelessBackLight& p)
                                        { link (p.backlight, w.backLight, links); });
}

bool linkSafetyChannel (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessSafetyChannel> (o, [&] (WirelessSafetyChannel& p)
                                            { link (p.safetyChannel, w.safetyChannel, links); });
}

bool linkLavGain (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessLavGain> (o, [&] (WirelessLavGain& p)
                                      { link (p.lavGain, w.lavGain, links); });
}

bool linkLedsBrightness (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessLEDsBrightness> (o, [&] (WirelessLEDsBrightness& p)
                                             { link (p.ledsBrightness, w.ledBrightness, links); });
}

bool linkGainwise (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessGainwise> (o, [&] (WirelessGainwise& p)
                                       {
                                           link (p.gainwiseMode, w.gainwiseMode, links);
                                           link (p.gainwiseLevel, w.gainwiseLevel, links); });
}

bool linkPairing (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessPairing> (o, [&] (WirelessPairing& p)
                                      {
                                          link (p.pairingState1, w.pairingState1, links);
                                          link (p.pairingState2, w.pairingState2, links); });
}

bool linkLumeoPairing (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<LumeoPairing> (o, [&] (LumeoPairing& p)
                                   {
                                       link (p.pairingState1, w.pairingState1, links);
                                       link (p.pairingState2, w.pairingState2, links); });
}

bool linkNestra (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessNestra> (o, [&] (WirelessNestra& p)
                                     {
                                         link (p.nestraConnected, w.nestraPresent, links);
                                         link (p.nestraSerial, w.nestraId, links); });
}

bool linkDropout (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessDropoutEnabled> (o, [&] (WirelessDropoutEnabled& p)
                                             { link (p.dropoutEnabled, w.dropoutEnabled, links); });
}

[[maybe_unused]] bool linkTimeoutEnabled (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessTimeoutEnabled> (o, [&] (WirelessTimeoutEnabled& p)
                                             { link (p.timeoutEnabled, w.timeoutEnabled, links); });
}

[[maybe_unused]] bool linkLockMute (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessDolvarLockMute> (o, [&] (WirelessDolvarLockMute& p)
                                             { link (p.lockMute, w.lockMute, links); });
}

bool linkHighPassFilter (CommsTargeteable& o, Session::DeviceSlot& slot, BindingLinks& links)
{
    return withPart<WirelessHpf> (o, [&] (WirelessHpf& p)
                                  { bindHighPassFilter (slot.highPass, p.highPassFilter, links); });
}

bool linkRecordingMode (CommsTargeteable& o, WirelessState& w, BindingLinks& links)
{
    return withPart<WirelessRecMode> (o, [&] (WirelessRecMode& p)
                                      { bindRecordingMode (w, p, links); });
}

bool bindReceiverBase (Session::DeviceSlot& slot, BindingLinks& links)
{
    return withPart<WirelessRxDevice> (*slot.device, [&] (WirelessRxDevice& rx)
                                       { bindWirelessReceiver (slot, rx, links); });
}

bool bindTransmitterBase (Session::DeviceSlot& slot, BindingLinks& links)
{
    return withPart<WirelessTxDevice> (*slot.device, [&] (WirelessTxDevice& tx)
                                       { bindWirelessTransmitter (slot, tx, links); });
}
} // namespace

//==============================================================================
void bindWirelessCommon (Session::DeviceSlot& slot, WirelessDevice& unit, BindingLinks& links, bool mirrorPowerToggle)
{
    auto& w = slot.wireless;
    follow (unit.batteryLevel, w.batteryLevel, links);
    link (unit.deviceClock, w.deviceTime, links);
    link (unit.deviceName, slot.name, links);
    if (mirrorPowerToggle)
        link (unit.powerToggle, w.powerToggle, links);
}

void bindWirelessReceiver (Session::DeviceSlot& slot, WirelessRxDevice& receiver, BindingLinks& links)
{
    bindWirelessCommon (slot, receiver, links);
    auto& w = slot.wireless;
    link (receiver.outputGainMode, w.outputGainMode, links);
    link (receiver.coarseGain, w.coarseGain, links);
    link (receiver.fineGain, w.fineGain, links);
    link (receiver.presetGain, w.presetGain, links);
    link (receiver.outputMode, w.mergedMode, links);
}

void bindWirelessTransmitter (Session::DeviceSlot& slot, WirelessTxDevice& transmitter, BindingLinks& links)
{
    bindWirelessCommon (slot, transmitter, links);
    auto& w = slot.wireless;
    link (transmitter.recordingFormat, w.recordEnable, links);
    link (transmitter.parameter7Setting, w.parameter7, links);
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
    link (unit.recordingMode, state.recordingMode, links);
}

bool bindWirelessDevice (Session::DeviceSlot& slot, BindingLinks& links)
{
    if (slot.device == nullptr)
        return false;

    auto& o = *slot.device;
    auto& w = slot.wireless;
    bool ok = true;

    switch (slot.uid.deviceClass)
    {
    case DeviceClass::pellan2Rx:
        ok &= bindReceiverBase (slot, links);
        ok &= linkButtonMode (o, w, links);
        ok &= linkBacklight (o, w, links);
        ok &= linkSafetyChannel (o, w, links);
        break;

    case DeviceClass::pellan2Tx:
        ok &= bindTransmitterBase (slot, links);
        ok &= linkRecordingMode (o, w, links);
        ok &= linkButtonMode (o, w, links);
        ok &= linkLavGain (o, w, links);
        ok &= linkLedsBrightness (o, w, links);
        break;

    case DeviceClass::ostrelRx:
        ok &= bindReceiverBase (slot, links);
        ok &= linkGainwise (o, w, links);
        ok &= linkLedsBrightness (o, w, links);
        ok &= linkPairing (o, w, links);
        break;

    case DeviceClass::ostrelTx:
        ok &= bindTransmitterBase (slot, links);
        ok &= linkGainwise (o, w, links);
        ok &= linkLedsBrightness (o, w, links);
        break;

    case DeviceClass::varnelRx:
    case DeviceClass::pellan3Rx:
        ok &= bindReceiverBase (slot, links);
        ok &= linkPairing (o, w, links);
        ok &= linkBacklight (o, w, links);
        ok &= linkGainwise (o, w, links);
        ok &= linkNestra (o, w, links);
        if (auto* rx = dynamic_cast<WirelessRxDevice*> (&o))
        {
            link (rx->headsetLevel, w.headsetVolume, links);
            link (rx->headphoneLevel, w.headphoneVolume, links);
        }
        if (slot.uid.deviceClass == DeviceClass::varnelRx)
            ok &= linkHighPassFilter (o, slot, links);
        break;

    case DeviceClass::varnelTx:
    case DeviceClass::pellan3Tx:
        ok &= bindTransmitterBase (slot, links);
        ok &= linkGainwise (o, w, links);
        ok &= linkLedsBrightness (o, w, links);
        ok &= linkRecordingMode (o, w, links);
        ok &= linkNestra (o, w, links);
        ok &= linkDropout (o, w, links);
        ok &= linkHighPassFilter (o, slot, links);
        break;

    case DeviceClass::dolvar:
        ok &= bindTransmitterBase (slot, links);
        ok &= linkGainwise (o, w, links);
        ok &= linkLedsBrightness (o, w, links);
        ok &= linkRecordingMode (o, w, links);
        ok &= linkDropout (o, w, links);
        ok &= linkHighPassFilter (o, slot, links);
        break;

    case DeviceClass::lumeoRx:
        ok &= bindReceiverBase (slot, links);
        ok &= linkLumeoPairing (o, w, links);
        ok &= linkLedsBrightness (o, w, links);
        break;

    case DeviceClass::lumeoTx:
        // Only its audio input is mirrored.
        break;

    case DeviceClass::galvoRx:
        ok &= bindReceiverBase (slot, links);
        break;

    case DeviceClass::galvoTx:
        ok &= bindTransmitterBase (slot, links);
        break;

    default:
        return false;
    }

    jassert (ok); // the object lacks a part its class links
    return ok;
}
