#pragma once

#include "sync/Signals.h"
#include "transport/osc/Logger.h"

#include <juce_osc/juce_osc.h>

namespace Osc
{
/** An OSC link to a device: sends messages and bundles, and reports what arrives on
    thread-safe signals. Its own logging slots are connected first, so they run before
    any user's slot. */
class Connection : public Logger
{
public:
    enum Status
    {
        disconnected = 0,
        connected = 1
    };

    explicit Connection (Clock& clock = Clock::system());
    ~Connection() override;

    /** Sends a bundle; true when all of it went out. */
    virtual bool send (const juce::OSCBundle& bundle) = 0;

    /** Sends a message; true when all of it went out. */
    virtual bool send (const juce::OSCMessage& message) = 0;

    sigslot::signal_mt<Status> statusChanged;
    sigslot::signal_mt<const juce::OSCMessage&> messageReceived;
    sigslot::signal_mt<const juce::OSCBundle&> bundleReceived;
    /** The bytes of a packet that could not be read. */
    sigslot::signal_mt<const juce::MemoryBlock&> rawPacketReceived;
    sigslot::signal_mt<const juce::String&> errorTextReceived;
};
} // namespace Osc
