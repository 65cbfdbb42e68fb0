/*
 * Ties the connection's receive signals to the inherited log, so incoming messages, bundles,
 * unreadable packets and error texts are logged when emitted.
 */
#include "transport/osc/Connection.h"

namespace Osc
{
Connection::Connection (Clock& clock)
    : Logger (clock)
{
    messageReceived.connect ([this] (const juce::OSCMessage& m)
                             { logMessage (m, false); });
    bundleReceived.connect ([this] (const juce::OSCBundle& b)
                            { logBundle (b, false); });
    // Only the failure is logged; the packet's bytes are left to other slots.
    rawPacketReceived.connect ([this] (const juce::MemoryBlock&)
                               { write ("[Receive] FORMAT ERROR!"); });
    errorTextReceived.connect ([this] (const juce::String& text)
                               { write ("[Receive] INTERNAL ERROR! " + text); });
}

Connection::~Connection() = default;
} // namespace Osc
