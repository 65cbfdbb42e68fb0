/*
 * Produces the table that says how each wireless device object is created and how it is tied to
 * its slot. An entry pairs a class number with a `make` function, a `bind` function and a few
 * construction settings. The bind functions run the shared receiver or transmitter link first and
 * then add fields, except the one for LumeoTx, which links nothing. VarnelRx and VarnelTx each
 * serve two classes, so a change to their bindings reaches both.
 */
#include "core/DeviceRegistry.h"

#include "core/ApplicationFolders.h"
#include "core/SessionWirelessBindings.h"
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

// The wireless receivers and transmitters, classes 5 to 18: each links the common receiver
// or transmitter link (core/SessionWirelessBindings.h) and then its model's own fields.
// The transmitters seen through a receiver (19, 20) have no object of their own; the
// session binds them to the receiver's transmitter object.

namespace
{
// Every entry of the table is built here, directly or through the two helpers below. What is not
// set, such as `unbind` and the construction settings, keeps the defaults of DeviceRegistration.
DeviceRegistration wirelessRegistration (uint32_t deviceClass, DeviceRegistration::Make make, DeviceRegistration::Bind bind)
{
    DeviceRegistration r;
    r.deviceClass = deviceClass;
    r.make = std::move (make);
    r.bind = std::move (bind);
    return r;
}

/** A transmitter that reads its unit when polling starts: `skipInitialUpdate` 0, its
    base's default, so `make` passes nothing for it. */
DeviceRegistration wirelessTransmitterRegistration (uint32_t deviceClass, DeviceRegistration::Make make, DeviceRegistration::Bind bind)
{
    auto r = wirelessRegistration (deviceClass, std::move (make), std::move (bind));
    r.construction.skipInitialUpdate = 0;
    return r;
}

/** A receiver with gain presets, built with the session's camera gain table. */
DeviceRegistration receiverWithPresetsRegistration (uint32_t deviceClass, std::optional<bool> timecodeOptional, DeviceRegistration::Make make,
                                                    DeviceRegistration::Bind bind)
{
    auto r = wirelessRegistration (deviceClass, std::move (make), std::move (bind));
    r.construction.takesCameraGainTable = true;
    // Three states: nullopt for a model whose `make` does not read the setting (Pellan2),
    // otherwise false (Varnel) or true (Pellan3) for makeVarnelRx.
    r.construction.timecodeOptional = timecodeOptional;
    return r;
}

std::unique_ptr<CommsTargeteable> makePellan2Rx (const DeviceFactoryContext& context, const DeviceConstruction&)
{
    // The data folder is looked up when the object is made, not when the table is built. The
    // construction settings are ignored here because this constructor takes no timecode argument.
    return std::make_unique<Pellan2Rx> (context.hidDevices, context.cameraGainTable, WirelessGainPresets::Storage{getApplicationDataFolder()});
}

std::unique_ptr<CommsTargeteable> makeVarnelRx (const DeviceFactoryContext& context, const DeviceConstruction& a)
{
    // Serves both the Varnel and the Pellan3 receiver; `timecodeOptional` is the only argument
    // taken from the registration. An unset value counts as false, the Varnel setting.
    return std::make_unique<VarnelRx> (context.hidDevices, context.cameraGainTable, a.timecodeOptional.value_or (false),
                                       WirelessGainPresets::Storage{getApplicationDataFolder()});
}

void bindPellan2Rx (Session::DeviceSlot& slot, Pellan2Rx& d, BindingLinks& links)
{
    auto& w = slot.wireless;
    bindWirelessReceiver (slot, d, links);
    // linkFields takes the unit's field first and the slot's second. bindRecordingMode and
    // bindHighPassFilter take the slot's side first, so check the order when moving lines between
    // them.
    linkFields (d.buttonMode, w.buttonMode, links);
    linkFields (d.backlight, w.backLight, links);
    linkFields (d.safetyChannel, w.safetyChannel, links);
    linkFields (d.gainPresets, w.gainPresets, links);
}

void bindPellan2Tx (Session::DeviceSlot& slot, Pellan2Tx& d, BindingLinks& links)
{
    auto& w = slot.wireless;
    bindWirelessTransmitter (slot, d, links);
    // The recording format is already linked by bindWirelessTransmitter when this adds the rule
    // that can change it: with recording mode 3, for example, the slot's format has to be 1.
    bindRecordingMode (w, d, links);
    linkFields (d.buttonMode, w.buttonMode, links);
    linkFields (d.lavGain, w.lavGain, links);
    linkFields (d.ledsBrightness, w.ledBrightness, links);
}

void bindOstrelRx (Session::DeviceSlot& slot, OstrelRx& d, BindingLinks& links)
{
    auto& w = slot.wireless;
    bindWirelessReceiver (slot, d, links);
    linkGainwise (d, w, links);
    linkFields (d.ledsBrightness, w.ledBrightness, links);
    linkFields (d.pairingState1, w.pairingState1, links);
    linkFields (d.pairingState2, w.pairingState2, links);
    // The slot keeps these two under other names: `builtInMic` as `receiverMic` and `twoSources`
    // as `modeSelectable`.
    linkFields (d.builtInMic, w.receiverMic, links);
    linkFields (d.twoSources, w.modeSelectable, links);
}

void bindOstrelTx (Session::DeviceSlot& slot, OstrelTx& d, BindingLinks& links)
{
    auto& w = slot.wireless;
    // No recording mode or button mode is linked for this model, so the recording format rule is
    // not installed either; the format itself is still linked by the common transmitter link.
    bindWirelessTransmitter (slot, d, links);
    linkGainwise (d, w, links);
    linkFields (d.ledsBrightness, w.ledBrightness, links);
}

/** The Varnel and Pellan3 receivers; only the Varnel one mirrors its high-pass filter. */
auto bindVarnelRx (bool mirrorsHighPass)
{
    // The flag is captured by value because the lambda runs long after this function has returned.
    // The result is already wrapped by bindsAs, so the table uses it as it is, unlike the plain
    // bind functions.
    return bindsAs<VarnelRx> ([mirrorsHighPass] (Session::DeviceSlot& slot, VarnelRx& d, BindingLinks& links)
                              {
                                  auto& w = slot.wireless;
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
                                  // The slot's names differ for two of the timecode fields: ticks
                                  // are held as `timecodeFrames` and outputs as `timecodeConfig`.
                                  linkFields (d.timecodeTicks, w.timecodeFrames, links);
                                  linkFields (d.timecodeOutputs, w.timecodeConfig, links);
                                  linkFields (d.muteButton, w.plugInDetect, links);
                                  // A reset is an event, not a value, so it goes one way, from
                                  // slot to unit, through a signal connection. The connection is
                                  // stored in the slot and not in `links`, and the lambda holds a
                                  // reference to the unit: it must be disconnected or replaced
                                  // before the unit is destroyed.
                                  w.timecodeResetConnection = w.timecodeReset.connect ([&d]
                                                                                       { d.timecodeReset(); });
                                  linkFields (d.gainPresets, w.gainPresets, links);
                                  // True for the Varnel class, false for Pellan3, whose slot then
                                  // keeps a `highPass` record that this binding leaves unlinked.
                                  if (mirrorsHighPass)
                                      bindHighPassFilter (slot.highPass, d.highPassFilter, links); });
}

// Used for the varnelTx and pellan3Tx classes alike. Unlike the receivers there is no flag here,
// so the high-pass filter is linked for both.
void bindVarnelTx (Session::DeviceSlot& slot, VarnelTx& d, BindingLinks& links)
{
    auto& w = slot.wireless;
    bindWirelessTransmitter (slot, d, links);
    linkGainwise (d, w, links);
    linkFields (d.ledsBrightness, w.ledBrightness, links);
    bindRecordingMode (w, d, links);
    linkFields (d.nestraConnected, w.nestraPresent, links);
    linkFields (d.nestraSerial, w.nestraId, links);
    linkFields (d.dropoutEnabled, w.dropoutEnabled, links);
    linkFields (d.buttonMode, w.buttonMode, links);
    linkFields (d.timeoutEnabled, w.timeoutEnabled, links);
    bindHighPassFilter (slot.highPass, d.highPassFilter, links);
}

// The same links as bindVarnelTx, without the two nestra fields and with `lockMute` added. The two
// functions are separate, so a link meant for both has to be added twice.
void bindDolvar (Session::DeviceSlot& slot, Dolvar& d, BindingLinks& links)
{
    auto& w = slot.wireless;
    bindWirelessTransmitter (slot, d, links);
    linkGainwise (d, w, links);
    linkFields (d.ledsBrightness, w.ledBrightness, links);
    bindRecordingMode (w, d, links);
    linkFields (d.dropoutEnabled, w.dropoutEnabled, links);
    linkFields (d.buttonMode, w.buttonMode, links);
    linkFields (d.timeoutEnabled, w.timeoutEnabled, links);
    linkFields (d.lockMute, w.lockMute, links);
    bindHighPassFilter (slot.highPass, d.highPassFilter, links);
}

void bindLumeoRx (Session::DeviceSlot& slot, LumeoRx& d, BindingLinks& links)
{
    auto& w = slot.wireless;
    bindWirelessReceiver (slot, d, links);
    linkFields (d.pairingState1, w.pairingState1, links);
    linkFields (d.pairingState2, w.pairingState2, links);
    linkFields (d.ledsBrightness, w.ledBrightness, links);
    linkFields (d.routing, w.routing, links);
    // The common receiver link already ties the slot's `coarseGain` to the unit's general coarse
    // gain; this ties the same slot field to the model's own one as well.
    linkFields (d.lumeoCoarseGain, w.coarseGain, links);
}

/** Only its audio input is mirrored. */
void bindLumeoTx (Session::DeviceSlot&, LumeoTx&, BindingLinks&)
{
}

void bindGalvoRx (Session::DeviceSlot& slot, GalvoRx& d, BindingLinks& links)
{
    // The common receiver link covers all that is mirrored for this model. The function still
    // exists so that bindsAs can be given the concrete type, as for the other models.
    bindWirelessReceiver (slot, d, links);
}

void bindGalvoTx (Session::DeviceSlot& slot, GalvoTx& d, BindingLinks& links)
{
    bindWirelessTransmitter (slot, d, links);
}
} // namespace

std::vector<DeviceRegistration> wirelessRegistrations()
{
    using namespace DeviceClass;
    // Lower-case names such as `varnelRx` are class numbers from DeviceClass, capitalised ones
    // such as `VarnelRx` are device types. The pellan3Rx entry shows how the parts combine: it
    // passes true for `timecodeOptional`, makeVarnelRx builds a VarnelRx with it, and bindVarnelRx
    // (false) links that object without the high-pass filter. Transmitters entered through plain
    // wirelessRegistration (varnelTx, pellan3Tx, dolvar) leave `skipInitialUpdate` unset instead
    // of 0.
    return {
        receiverWithPresetsRegistration (pellan2Rx, std::nullopt, makePellan2Rx, bindsAs<Pellan2Rx> (bindPellan2Rx)),
        wirelessTransmitterRegistration (pellan2Tx, makesFromHid<Pellan2Tx>(), bindsAs<Pellan2Tx> (bindPellan2Tx)),
        wirelessRegistration (ostrelRx, makesFromHid<OstrelRx>(), bindsAs<OstrelRx> (bindOstrelRx)),
        wirelessTransmitterRegistration (ostrelTx, makesFromHid<OstrelTx>(), bindsAs<OstrelTx> (bindOstrelTx)),
        receiverWithPresetsRegistration (varnelRx, false, makeVarnelRx, bindVarnelRx (true)),
        wirelessRegistration (varnelTx, makesFromHid<VarnelTx>(), bindsAs<VarnelTx> (bindVarnelTx)),
        wirelessRegistration (pellan3Tx, makesFromHid<VarnelTx>(), bindsAs<VarnelTx> (bindVarnelTx)),
        receiverWithPresetsRegistration (pellan3Rx, true, makeVarnelRx, bindVarnelRx (false)),
        wirelessRegistration (dolvar, makesFromHid<Dolvar>(), bindsAs<Dolvar> (bindDolvar)),
        wirelessRegistration (lumeoRx, makesFromHid<LumeoRx>(), bindsAs<LumeoRx> (bindLumeoRx)),
        wirelessTransmitterRegistration (lumeoTx, makesFromHid<LumeoTx>(), bindsAs<LumeoTx> (bindLumeoTx)),
        wirelessRegistration (galvoRx, makesFromHid<GalvoRx>(), bindsAs<GalvoRx> (bindGalvoRx)),
        wirelessTransmitterRegistration (galvoTx, makesFromHid<GalvoTx>(), bindsAs<GalvoTx> (bindGalvoTx)),
    };
}
