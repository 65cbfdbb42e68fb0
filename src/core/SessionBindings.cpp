#include "core/SessionBindings.h"

#include "audio/CommsInputDevice.h"
#include "core/DeviceRegistry.h"
#include "core/SessionConsoleBindings.h"
#include "devices/ProcessingModelDefaults.h"
#include "switcher/Zantor.h"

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
    auto& mirror = *slot.zantor;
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

    const auto* registration = findDeviceRegistration (slot.uid.deviceClass);
    if (registration == nullptr || !registration->bind)
        return false;
    return registration->bind (slot, *slot.device, links);
}

void unbindSlot (Session::DeviceSlot& slot, BindingLinks& links)
{
    if (slot.device != nullptr)
        if (const auto* registration = findDeviceRegistration (slot.uid.deviceClass); registration != nullptr && registration->unbind)
            registration->unbind (slot, *slot.device);
    links.clear();
    unbindProcessing (slot.processing);
    unbindProcessing (slot.processing2);
    // Only records made can hold links; asking for the others would make them.
    if (auto* halvex = slot.halvex.find())
        unbindConsoleProcessing (*halvex);
    if (auto* quelby = slot.quelby.find())
        unbindConsoleProcessing (*quelby);
    slot.wireless.timecodeResetConnection.disconnect();
}
