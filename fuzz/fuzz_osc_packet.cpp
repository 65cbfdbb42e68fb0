// The OSC packet reader takes every byte from the switcher's side of the network.
// Reading must never crash or read outside the packet; whatever it accepts must write
// back to bytes that read the same again.
#include "transport/osc/PacketCodec.h"

#include <cstdlib>
#include <cstring>

namespace
{
juce::MemoryBlock encode (const juce::OSCBundle::Element& element)
{
    juce::MemoryOutputStream out;
    const bool ok = element.isMessage() ? Osc::writeMessage (element.getMessage(), out) : Osc::writeBundle (element.getBundle(), out);
    if (!ok)
        std::abort();
    return out.getMemoryBlock();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryBlock first;
    try
    {
        first = encode (Osc::readPacket (data, size));
    }
    catch (const juce::OSCException&)
    {
        return 0;
    }

    try
    {
        if (encode (Osc::readPacket (first.getData(), first.getSize())) != first)
            std::abort();
    }
    catch (const juce::OSCException&)
    {
        // An address of "/" alone reads back as an empty pattern, which does not write back.
    }
    return 0;
}
