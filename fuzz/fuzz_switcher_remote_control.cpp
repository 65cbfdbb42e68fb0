// Every message a switcher sends reaches the remote control's dispatcher. The bytes are read
// as an OSC packet (a bundle's messages one by one) and handed to one long-lived remote
// control whose connection is closed, as the first reply after a connect would find it.
// Handling must never crash, and what it stores stays within what the model can hold.
#include "switcher/ZantorOscRemoteControl.h"
#include "transport/osc/PacketCodec.h"

#include <cmath>
#include <memory>

namespace
{
void check (const ZantorOscRemoteControl& remote)
{
    for (const auto& input : remote.videoInputs)
    {
        const int source = (int)input.source.get();
        if (source < ZantorInfo::videoHdmi1 || source > ZantorInfo::videoNone)
            __builtin_trap();
        for (const auto* value : {&input.engHue, &input.engA, &input.engB, &input.engKeyLift, &input.engKeyGain, &input.engLumaSup,
                                  &input.engLumaComp, &input.engMaskX, &input.engMaskY, &input.engMaskW, &input.engMaskH})
            if (!std::isfinite (value->get()))
                __builtin_trap();
    }
    for (const auto& [index, element] : remote.device.pipLayoutElements.get())
        if (index < 0 || element.value < 0 || element.value > 3)
            __builtin_trap();
    if (remote.connection.isConnected())
        __builtin_trap();
}

void handle (ZantorOscRemoteControl& remote, const juce::OSCBundle::Element& element)
{
    if (element.isMessage())
        remote.handleMessage (element.getMessage());
    else
        for (const auto& inner : element.getBundle())
            handle (remote, inner);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Never destroyed: at exit the framework's own statics may already be gone.
    static const auto* framework = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (framework);
    static auto remote = std::make_unique<ZantorOscRemoteControl>();

    try
    {
        handle (*remote, Osc::readPacket (data, size));
    }
    catch (const juce::OSCException&)
    {
        return 0;
    }
    check (*remote);
    return 0;
}
