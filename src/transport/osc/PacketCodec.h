#pragma once

#include <juce_osc/juce_osc.h>

#include <cstddef>

// OSC 1.0 packets as bytes and back. The framework keeps its own OSC streams private, so
// this is our codec; it reads and writes the framework's OSCMessage and OSCBundle.
// Every size in a packet comes from the peer and is checked against the bytes present.
namespace Osc
{
/** Deepest nesting of bundles accepted from a peer; deeper packets are format errors. */
inline constexpr int maxBundleDepth = 32;

/** Reads one OSC packet (a message or a bundle) of exactly size bytes.
    Throws juce::OSCFormatError when the bytes are not one well-formed packet. */
juce::OSCBundle::Element readPacket (const void* data, size_t size);

/** Appends the message's OSC bytes to the stream; false if the stream refused a write. */
bool writeMessage (const juce::OSCMessage& message, juce::MemoryOutputStream& out);

/** Appends the bundle's OSC bytes (elements sized in place) to the stream; false on failure. */
bool writeBundle (const juce::OSCBundle& bundle, juce::MemoryOutputStream& out);
} // namespace Osc
