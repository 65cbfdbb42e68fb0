#include "core/SessionBindings.h"

#include "audio/CommsInputDevice.h"
#include "core/DeviceClasses.h"
#include "core/SessionConsoleBindings.h"
#include "core/SessionWirelessBindings.h"
#include "devices/ProcessingModelDefaults.h"
#include "devices/Rimbel.h"
#include "devices/console/Halvex.h"
#include "devices/console/Quelby.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/MarvenPlus.h"
#include "devices/usbmic/TalvoGo2.h"
#include "devices/usbmic/Wendro.h"
#include "switcher/Zantor.h"

namespace
{

/** The links every USB microphone with a single processing block shares. */
template <typename Microphone>
void bindMonoMicrophone (Session::DeviceSlot& slot, Microphone& mic, BindingLinks& links)
{
    bindDirectMonitor (slot.directMonitor, slot.directMonitorLevel, mic.directMonitor, mic.directMonitorLevel, links);
    bindProcessing (slot.processing, mic.processing, links);
    bindHighPassFilter (slot.highPass, mic.highPassFilter, links);
}

bool bindRimbel (Session::DeviceSlot& slot, Rimbel& rimbel, BindingLinks& links)
{
    linkFields (rimbel.channelMode, slot.rimbelChannelMode, links);
    bindDirectMonitor (slot.directMonitor, slot.directMonitorLevel, rimbel.directMonitor, rimbel.directMonitorLevel, links);
    bindDirectMonitor (slot.directMonitor2, slot.directMonitorLevel2, rimbel.parameter5, rimbel.parameter6, links);
    bindProcessing (slot.processing, rimbel.processing1, links);
    bindProcessing (slot.processing2, rimbel.processing2, links);
    bindHighPassFilter (slot.highPass, rimbel.highPassFilter1, links);
    bindHighPassFilter (slot.highPass2, rimbel.highPassFilter2, links);
    return true;
}

bool bindTalvoGo2 (Session::DeviceSlot& slot, TalvoGo2& mic, BindingLinks& links)
{
    linkFields (mic.pad, slot.usbMicFlags[0], links);
    linkFields (mic.hfBoost, slot.usbMicFlags[1], links);
    linkFields (mic.parameter5, slot.usbMicFlags[2], links);
    bindMonoMicrophone (slot, mic, links);
    return true;
}

bool bindWendroWithInputMute (Session::DeviceSlot& slot, WendroWithInputMute& mic, size_t muteSwitch, size_t parameter5Switch, BindingLinks& links)
{
    linkFields (mic.inputMute, slot.usbMicFlags[muteSwitch], links);
    linkFields (mic.parameter5, slot.usbMicFlags[parameter5Switch], links);
    bindMonoMicrophone (slot, mic, links);
    return true;
}

bool bindWendro2 (Session::DeviceSlot& slot, Wendro2& mic, BindingLinks& links)
{
    linkFields (mic.parameter2, slot.usbMicFlags[3], links);
    linkFields (mic.parameter5, slot.usbMicFlags[4], links);
    bindMonoMicrophone (slot, mic, links);
    return true;
}

bool bindMarvenPlus (Session::DeviceSlot& slot, MarvenPlus& mic, BindingLinks& links)
{
    linkFields (mic.parameter2, slot.usbMicFlags[9], links);
    linkFields (mic.parameter5, slot.usbMicFlags[10], links);
    // The page's "save to microphone" reaches the object through the slot's own forwarding.
    slot.saveToMicrophoneConnection = slot.saveToMicrophone.connect ([&mic]
                                                                     { mic.deviceCommandRequested(); });
    bindMonoMicrophone (slot, mic, links);
    return true;
}

bool bindBelvixUsb (Session::DeviceSlot& slot, BelvixUsb& mic, BindingLinks& links)
{
    linkFields (mic.parameter5, slot.usbMicFlags2[0], links);
    linkFields (mic.inputMute, slot.usbMicFlags2[1], links);
    bindProcessing (slot.processing, mic.processing, links);
    bindHighPassFilter (slot.highPass, mic.highPassFilter, links);
    bindDirectMonitor (slot.directMonitor, slot.directMonitorLevel, mic.directMonitor, mic.directMonitorLevel, links);
    linkToneProperties (mic.tone, slot.depthSparklePunch, links);
    return true;
}

bool bindArvolaFifthGen (Session::DeviceSlot& slot, ArvolaFifthGen& mic, BindingLinks& links)
{
    linkFields (mic.floatMode, slot.usbMicFlags2[2], links);
    bindProcessing (slot.processing, mic.processing, links);
    bindHighPassFilter (slot.highPass, mic.highPassFilter, links);
    linkToneProperties (mic.tone, slot.depthSparklePunch, links);
    return true;
}

/** Runs bind on the object when it is a Device; false (nothing bound) otherwise. */
template <typename Device, typename Bind>
bool bindAs (CommsTargeteable& object, Bind&& bind)
{
    if (auto* device = dynamic_cast<Device*> (&object))
        return bind (*device);
    jassertfalse; // the factory built an object of another class than the slot's
    return false;
}
} // namespace

//==============================================================================
void bindProcessing (MicProcessingParams& slotBlock, MicProcessingParams& deviceBlock, BindingLinks& links)
{
    bindCompressorProperty (deviceBlock.compressor, slotBlock.compressor, &links);
    bindNoiseGateProperty (deviceBlock.noiseGate, slotBlock.noiseGate, &links);
    bindShimraExciterProperty (deviceBlock.exciter, slotBlock.exciter, &links);
    bindGrundelProperty (deviceBlock.bassEnhancer, slotBlock.bassEnhancer, &links);
    slotBlock.requestConnection = slotBlock.request.connect ([&deviceBlock]
                                                             { deviceBlock.request(); });
}

void unbindProcessing (MicProcessingParams& slotBlock)
{
    slotBlock.requestConnection.disconnect();
}

void bindDirectMonitor (Property_Base<bool>& slotOn, Property_Base<uint8_t>& slotLevel, Property_Base<bool>& deviceOn, Property_Base<uint8_t>& deviceLevel, BindingLinks& links)
{
    linkFields (deviceOn, slotOn, links);
    linkFields (deviceLevel, slotLevel, links);
}

void bindHighPassFilter (Property_Base<HighPassFiltrable>& slotField, Property_Base<HighPassFiltrable>& deviceField, BindingLinks& links)
{
    linkFields (deviceField, slotField, links);
}

void bindAudioInput (AudioInputState& slotInput, CommsInputDevice& input, BindingLinks& links)
{
    linkFields (input.levelDb, slotInput.volume, links);
    linkFields (input.minDb, slotInput.volumeMin, links);
    linkFields (input.maxDb, slotInput.volumeMax, links);
    linkFields (input.stepDb, slotInput.volumeStep, links);
    linkFields (input.available, slotInput.volumeAvailable, links);
}

void linkToneProperties (DepthSparklePunchInfo& tone, DepthSparklePunchInfo& slotTone, BindingLinks& links)
{
    linkFields (tone.depth, slotTone.depth, links);
    linkFields (tone.sparkle, slotTone.sparkle, links);
    linkFields (tone.punch, slotTone.punch, links);
    linkFields (tone.advanced, slotTone.advanced, links);
    linkFields (tone.enabled, slotTone.enabled, links);
}

void bindZantor (Session::DeviceSlot& slot, Zantor& switcher, BindingLinks& links)
{
    auto& mirror = slot.zantor;
    switcher.linkAllWith (mirror.info); // undone by unlinkAllWith in unbindSlot
    linkFields (switcher.device.deviceName, slot.name, links);

    // The flag follows the device object only: a page cannot make a switcher connected.
    mirror.connected.set (switcher.connected.get());
    links.emplace_back (switcher.connected.changed.connect ([&mirror] (bool on)
                                                            { mirror.connected.set (on); }));

    links.emplace_back (mirror.connectRequested.connect ([&switcher]
                                                         { switcher.connectRequested(); }));
    links.emplace_back (mirror.disconnectRequested.connect ([&switcher]
                                                            { switcher.disconnectRequested(); }));
    links.emplace_back (switcher.connectionReady.connect ([&mirror]
                                                          { mirror.connectionReady(); }));
    links.emplace_back (switcher.connectionFailed.connect ([&mirror] (const juce::String& text)
                                                           { mirror.connectionFailed (text); }));
}

//==============================================================================
bool bindDeviceToSlot (Session::DeviceSlot& slot, BindingLinks& links)
{
    if (slot.device == nullptr)
        return false;

    auto& object = *slot.device;
    switch (slot.uid.deviceClass)
    {
    case DeviceClass::halvex:
    case DeviceClass::brisko:
        return bindAs<Halvex> (object, [&] (Halvex& d)
                               {
                                   bindConsole (slot.console, d, links);
                                   bindHalvex (slot.halvex, d, links);
                                   return true; });
    case DeviceClass::quelby:
        return bindAs<Quelby> (object, [&] (Quelby& d)
                               {
                                   bindConsole (slot.console, d, links);
                                   bindQuelby (slot.quelby, d, links);
                                   return true; });
    case DeviceClass::rimbel:
        return bindAs<Rimbel> (object, [&] (Rimbel& d)
                               { return bindRimbel (slot, d, links); });
    case DeviceClass::talvoGo2:
        return bindAs<TalvoGo2> (object, [&] (TalvoGo2& d)
                                 { return bindTalvoGo2 (slot, d, links); });
    case DeviceClass::wendro3:
        return bindAs<Wendro3> (object, [&] (Wendro3& d)
                                { return bindWendroWithInputMute (slot, d, 7, 8, links); });
    case DeviceClass::marvenPlus:
        return bindAs<MarvenPlus> (object, [&] (MarvenPlus& d)
                                   { return bindMarvenPlus (slot, d, links); });
    case DeviceClass::wendro2:
        return bindAs<Wendro2> (object, [&] (Wendro2& d)
                                { return bindWendro2 (slot, d, links); });
    case DeviceClass::wendro1:
        return bindAs<Wendro1> (object, [&] (Wendro1& d)
                                { return bindWendroWithInputMute (slot, d, 5, 6, links); });
    case DeviceClass::belvixUsb:
        return bindAs<BelvixUsb> (object, [&] (BelvixUsb& d)
                                  { return bindBelvixUsb (slot, d, links); });
    case DeviceClass::arvolaFifthGen:
        return bindAs<ArvolaFifthGen> (object, [&] (ArvolaFifthGen& d)
                                       { return bindArvolaFifthGen (slot, d, links); });
    case DeviceClass::zantor:
        return bindAs<Zantor> (object, [&] (Zantor& d)
                               { bindZantor (slot, d, links); return true; });
    default:
        if (DeviceClass::isWireless (slot.uid.deviceClass) && !DeviceClass::isRelayedTransmitter (slot.uid.deviceClass))
            return bindWirelessDevice (slot, links);
        return false;
    }
}

void unbindSlot (Session::DeviceSlot& slot, BindingLinks& links)
{
    // The switcher's model links live on the two models' signals, not in the list.
    if (slot.uid.deviceClass == DeviceClass::zantor)
        if (auto* switcher = dynamic_cast<Zantor*> (slot.device.get()))
            switcher->unlinkAllWith (slot.zantor.info);
    links.clear();
    unbindProcessing (slot.processing);
    unbindProcessing (slot.processing2);
    unbindConsoleProcessing (slot.halvex);
    unbindConsoleProcessing (slot.quelby);
    slot.saveToMicrophoneConnection.disconnect();
    slot.wireless.timecodeResetConnection.disconnect();
}
