// The switcher's meter replies: one blob of level pairs and two masks of which sources
// follow. Decoding any blob must stay inside it and inside the meter table.
#include "switcher/ZantorOscMetersClient.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // One client for the run: it never connects (metering stays off), replies are handed in.
    static auto client = std::make_unique<ZantorOscMetersClient>();

    juce::OSCMessage reply ("/meters/reply");
    reply.addBlob (juce::MemoryBlock (data, size));
    const bool read = client->handleReply (reply);
    // A reply too short for the master meter is refused whole.
    if (read && size < 16)
        __builtin_trap();

    // The blob as any other argument: refused.
    juce::OSCMessage asNumber ("/meters/reply");
    asNumber.addInt32 ((int32_t)size);
    if (client->handleReply (asNumber))
        __builtin_trap();
    return 0;
}
