/*
 * Builds one registration for each class of USB microphone or interface: the values its device is
 * constructed with, and the functions that make it, link it and restore its values. Making takes
 * the HID devices from the factory context and the values from the DeviceConstruction passed in.
 * Binding then ties the new object's properties to the slot's shared properties and to the family
 * record, adding the ties to the caller's links. The factory-value functions get no device object;
 * they write the slot's side alone. microphoneWriteFailed goes the other way, from a slot to a
 * flag inside its device object.
 */
#include "core/DeviceRegistry.h"

#include "core/MicrophoneWriteState.h"
#include "core/PostUpdateReset.h"
#include "devices/ProcessingModelDefaults.h"
#include "devices/Rimbel.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/MarvenPlus.h"
#include "devices/usbmic/TalvoGo2.h"
#include "devices/usbmic/UsbParameterDevice.h"
#include "devices/usbmic/Wendro.h"
#include "transport/hid/SupportedModels.h"

#include <cmath>

// The USB microphones and interfaces: each is built with its processing switch and heartbeat,
// and links its own switches, kept in its family's slot record (declared with its device
// class), besides the shared links below. Some also name the values their mirror takes
// after a factory reset.

namespace
{
/** The links every USB microphone with a single processing block shares. */
template <typename Microphone>
void bindMonoMicrophone (Session::DeviceSlot& slot, Microphone& mic, BindingLinks& links)
{
    // Relies on member names, not on a base class: a type fits if it has directMonitor,
    // directMonitorLevel, processing and highPassFilter. Rimbel has two of each block and
    // ArvolaFifthGen links no direct monitor, so both spell out their own links.
    bindDirectMonitor (slot.directMonitor, slot.directMonitorLevel, mic.directMonitor, mic.directMonitorLevel, links);
    bindProcessing (slot.processing, mic.processing, links);
    bindHighPassFilter (slot.highPass, mic.highPassFilter, links);
}

// Input 1 goes to the slot's plain fields and input 2 to those ending in 2. The device's
// parameter5 and parameter6 serve as the second input's monitor switch and level, so they pair
// with directMonitor2 and directMonitorLevel2.
void bindRimbel (Session::DeviceSlot& slot, Rimbel& rimbel, BindingLinks& links)
{
    // get makes the record at the first bind; a later bind of the same slot finds that record
    // again, so what pages have connected to it stays valid.
    linkFields (rimbel.channelMode, slot.familyRecords.get<RimbelSlotRecord>().channelMode, links);
    bindDirectMonitor (slot.directMonitor, slot.directMonitorLevel, rimbel.directMonitor, rimbel.directMonitorLevel, links);
    bindDirectMonitor (slot.directMonitor2, slot.directMonitorLevel2, rimbel.parameter5, rimbel.parameter6, links);
    bindProcessing (slot.processing, rimbel.processing1, links);
    bindProcessing (slot.processing2, rimbel.processing2, links);
    bindHighPassFilter (slot.highPass, rimbel.highPassFilter1, links);
    bindHighPassFilter (slot.highPass2, rimbel.highPassFilter2, links);
}

void bindTalvoGo2 (Session::DeviceSlot& slot, TalvoGo2& mic, BindingLinks& links)
{
    // The positions carry the meaning: 0 is the pad, 1 the high-frequency boost, 2 parameter5.
    // talvoGo2FactoryValues uses the same positions, so a change of order must be made in both.
    auto& switches = slot.familyRecords.get<TalvoGo2SlotRecord>();
    linkFields (mic.pad, switches[0], links);
    linkFields (mic.hfBoost, switches[1], links);
    linkFields (mic.parameter5, switches[2], links);
    bindMonoMicrophone (slot, mic, links);
}

/** The Wendro3 and Wendro1 link their mute and parameter 5 to the switches of their model's record. */
template <typename Record>
void bindWendroWithInputMute (Session::DeviceSlot& slot, WendroWithInputMute& mic, BindingLinks& links)
{
    // Record can't be deduced from the arguments, so the registration names it. Both models arrive
    // here as their common base, while each keeps a record type of its own.
    auto& switches = slot.familyRecords.get<Record>().switches;
    linkFields (mic.inputMute, switches[0], links);
    linkFields (mic.parameter5, switches[1], links);
    bindMonoMicrophone (slot, mic, links);
}

void bindWendro2 (Session::DeviceSlot& slot, Wendro2& mic, BindingLinks& links)
{
    // Position 0 holds parameter2 here, where the Wendro3 and Wendro1 keep their input mute;
    // position 1 is parameter5 in all three.
    auto& switches = slot.familyRecords.get<Wendro2SlotRecord>().switches;
    linkFields (mic.parameter2, switches[0], links);
    linkFields (mic.parameter5, switches[1], links);
    bindMonoMicrophone (slot, mic, links);
}

// Besides the links, this makes a connection whose lambda holds the microphone by reference. It
// must be cut before the object goes away, which is why this class also registers an unbind
// function.
void bindMarvenPlus (Session::DeviceSlot& slot, MarvenPlus& mic, BindingLinks& links)
{
    auto& record = slot.familyRecords.get<MarvenPlusSlotRecord>();
    linkFields (mic.parameter2, record.parameter2, links);
    linkFields (mic.parameter5, record.parameter5, links);
    // The page's "save to microphone" reaches the object through the record's own
    // forwarding, which the unbinding drops.
    record.saveToMicrophoneConnection = record.saveToMicrophone.connect ([&mic]
                                                                         { mic.deviceCommandRequested(); });
    bindMonoMicrophone (slot, mic, links);
}

// Uses find, not get, so unbinding a slot without this record doesn't create one. The device
// argument isn't needed, because the connection is kept in the record.
void unbindMarvenPlus (Session::DeviceSlot& slot, CommsTargeteable&)
{
    if (auto* record = slot.familyRecords.find<MarvenPlusSlotRecord>())
        record->saveToMicrophoneConnection.disconnect();
}

void bindBelvixUsb (Session::DeviceSlot& slot, BelvixUsb& mic, BindingLinks& links)
{
    // The input mute and parameter5 are named fields of this record, not numbered switches as on
    // the Wendro models. The tone goes to the slot itself, in depthSparklePunch, which the
    // ArvolaFifthGen shares.
    auto& record = slot.familyRecords.get<BelvixUsbSlotRecord>();
    linkFields (mic.parameter5, record.parameter5, links);
    linkFields (mic.inputMute, record.inputMute, links);
    bindProcessing (slot.processing, mic.processing, links);
    bindHighPassFilter (slot.highPass, mic.highPassFilter, links);
    bindDirectMonitor (slot.directMonitor, slot.directMonitorLevel, mic.directMonitor, mic.directMonitorLevel, links);
    linkToneProperties (mic.tone, slot.depthSparklePunch, links);
}

void bindArvolaFifthGen (Session::DeviceSlot& slot, ArvolaFifthGen& mic, BindingLinks& links)
{
    linkFields (mic.floatMode, slot.familyRecords.get<ArvolaFifthGenSlotRecord>().floatMode, links);
    bindProcessing (slot.processing, mic.processing, links);
    bindHighPassFilter (slot.highPass, mic.highPassFilter, links);
    linkToneProperties (mic.tone, slot.depthSparklePunch, links);
}

void rimbelFactoryValues (Session& session, Session::DeviceSlot& slot, BaseSessionInfo::UID key)
{
    // The level is a fifth of the way up the first input's range, rounded to a whole number: a
    // range of 0 to 58 gives 11.6, so 12, and -12 to 48 gives 0. Both inputs get this level, so
    // the second input's own range plays no part.
    const auto low = slot.audioInput.volumeMin.get(), high = slot.audioInput.volumeMax.get();
    const auto level = std::round (low + 0.2f * (high - low));
    slot.audioInput.volume.set (level);
    slot.audioInput2.volume.set (level);
    slot.highPass.set (highPassOff);
    slot.highPass2.set (highPassOff);
    slot.directMonitor.set (true);
    slot.directMonitor2.set (true);
    slot.directMonitorLevel.set (40);
    slot.directMonitorLevel2.set (40);
    // The record is reached through the session and the key, not through the slot as in binding.
    session.getFamilyRecord<RimbelSlotRecord> (key).channelMode.set (Rimbel::channelsMerged);
}

void talvoGo2FactoryValues (Session& session, Session::DeviceSlot& slot, BaseSessionInfo::UID key)
{
    slot.audioInput.volume.set (0.0f);
    slot.highPass.set (highPassOff);
    slot.directMonitor.set (true);
    slot.directMonitorLevel.set (40);
    // The page's two switches: the pad and the high-frequency boost.
    auto& switches = session.getFamilyRecord<TalvoGo2SlotRecord> (key);
    // Positions as linked in bindTalvoGo2; parameter5 at position 2 keeps its value.
    switches[0].set (false);
    switches[1].set (false);
}

void marvenPlusFactoryValues (Session&, Session::DeviceSlot& slot, BaseSessionInfo::UID)
{
    slot.audioInput.volume.set (12.0f);
    slot.highPass.set (highPassOff);
    // The model defaults go in first, because the four switches below belong to the same
    // processing block and must have the last word. The defaults are looked up by product id, and
    // the class's first product stands for the whole class.
    resetToModelDefaults (slot.processing, firstProductIdOfClass (DeviceClass::marvenPlus));
    setParamsEnabled (slot.processing.noiseGate, false);
    setParamsEnabled (slot.processing.compressor, true);
    setParamsEnabled (slot.processing.bassEnhancer, true);
    setParamsEnabled (slot.processing.exciter, true);
}

void belvixUsbFactoryValues (Session&, Session::DeviceSlot& slot, BaseSessionInfo::UID)
{
    slot.audioInput.volume.set (50.0f);
    slot.highPass.set (highPassOff);
    // Here the model defaults stand as they are; no effect is switched on or off afterwards.
    resetToModelDefaults (slot.processing, firstProductIdOfClass (DeviceClass::belvixUsb));
    resetTone (slot.depthSparklePunch, {75, 80, 70, true});
}

void arvolaFifthGenFactoryValues (Session&, Session::DeviceSlot& slot, BaseSessionInfo::UID)
{
    slot.audioInput.volume.set (24.0f);
    slot.highPass.set (highPassOff);
    resetToModelDefaults (slot.processing, firstProductIdOfClass (DeviceClass::arvolaFifthGen));
    resetTone (slot.depthSparklePunch, {70, 74, 70, false});
}

/** A microphone built from the HID layer, its processing switch and its heartbeat. */
template <typename Microphone, typename Bind>
DeviceRegistration microphoneRegistration (uint32_t deviceClass, bool processingActive, int heartbeat, Bind bind,
                                           PostUpdateReset reset = PostUpdateReset::none)
{
    // The make lambda captures nothing: the type comes from the template, and the values are read
    // from the DeviceConstruction it is given. It dereferences both of them, so a class registered
    // here must have its processing switch and heartbeat set, even where the heartbeat is -1.
    DeviceRegistration r;
    r.deviceClass = deviceClass;
    r.construction.processingActive = processingActive;
    r.construction.heartbeatValue = heartbeat;
    r.make = [] (const DeviceFactoryContext& context, const DeviceConstruction& a)
    { return std::make_unique<Microphone> (context.hidDevices, *a.processingActive, *a.heartbeatValue); };
    r.bind = bindsAs<Microphone> (bind);
    r.postUpdateReset = reset;
    return r;
}

// Written out because the constructor takes a fourth value, levelWritable, and because the save
// connection needs an unbind function; microphoneRegistration covers neither.
DeviceRegistration marvenPlusRegistration()
{
    // Its input level can be written too.
    DeviceRegistration r;
    r.deviceClass = DeviceClass::marvenPlus;
    r.construction.processingActive = true;
    r.construction.heartbeatValue = -1;
    r.construction.levelWritable = true;
    r.bind = bindsAs<MarvenPlus> (bindMarvenPlus);
    r.unbind = unbindMarvenPlus;
    r.factoryValues = marvenPlusFactoryValues;
    r.make = [] (const DeviceFactoryContext& context, const DeviceConstruction& a)
    { return std::make_unique<MarvenPlus> (context.hidDevices, *a.processingActive, *a.heartbeatValue, *a.levelWritable); };
    return r;
}

DeviceRegistration arvolaFifthGenRegistration()
{
    // Its processing has no heartbeat; its post-update reset is listed under the interface of
    // its class's first product, which has the same serial.
    DeviceRegistration r;
    r.deviceClass = DeviceClass::arvolaFifthGen;
    // heartbeatValue stays unset, and the make function below doesn't read it. A constructor that
    // wanted a heartbeat would need it set here first.
    r.construction.processingActive = true;
    r.make = [] (const DeviceFactoryContext& context, const DeviceConstruction& a)
    { return std::make_unique<ArvolaFifthGen> (context.hidDevices, *a.processingActive); };
    r.bind = bindsAs<ArvolaFifthGen> (bindArvolaFifthGen);
    r.postUpdateReset = PostUpdateReset::arvolaDefaults;
    r.resetListedUnderFirstProduct = true;
    r.factoryValues = arvolaFifthGenFactoryValues;
    return r;
}
} // namespace

std::vector<DeviceRegistration> microphoneRegistrations()
{
    using namespace DeviceClass;
    using Reset = PostUpdateReset;
    std::vector<DeviceRegistration> r;
    // r.back() means the entry just added, so the lines that complete an entry must stay directly
    // below its push_back. Put another entry between them and the Rimbel's two inputs, for
    // example, would be set on the wrong class.
    r.push_back (microphoneRegistration<Rimbel> (rimbel, false, -1, bindRimbel));
    r.back().twoAudioInputs = true;
    r.back().factoryValues = rimbelFactoryValues;
    r.push_back (microphoneRegistration<TalvoGo2> (talvoGo2, false, -1, bindTalvoGo2));
    r.back().factoryValues = talvoGo2FactoryValues;
    r.push_back (microphoneRegistration<Wendro3> (wendro3, false, -1, bindWendroWithInputMute<Wendro3SlotRecord>, Reset::commandOnAttach));
    r.push_back (marvenPlusRegistration());
    r.push_back (microphoneRegistration<Wendro2> (wendro2, false, -1, bindWendro2, Reset::commandOnAttach));
    r.push_back (microphoneRegistration<Wendro1> (wendro1, false, -1, bindWendroWithInputMute<Wendro1SlotRecord>, Reset::commandOnAttach));
    r.push_back (microphoneRegistration<BelvixUsb> (belvixUsb, true, -1, bindBelvixUsb, Reset::belvixDefaults));
    r.back().factoryValues = belvixUsbFactoryValues;
    r.push_back (arvolaFifthGenRegistration());
    return r;
}

Property_Base<bool>* microphoneWriteFailed (Session::DeviceSlot& slot)
{
    // Every model of the parameter family and the interface keep their processing block's
    // failures in the same flag.
    if (auto* mic = dynamic_cast<UsbParameterDevice*> (slot.device.get()))
        return &mic->writeFailed;
    // An empty slot also gets this far: dynamic_cast of a null pointer yields null, so both tests
    // fail and the result is nullptr.
    if (auto* rimbel = dynamic_cast<Rimbel*> (slot.device.get()))
        return &rimbel->writeFailed;
    return nullptr;
}
