#pragma once

#include "transport/osc/Connection.h"

#include <memory>

namespace Osc
{
/** OSC over UDP with the framework's receiver and sender: received packets arrive on
    the message thread and are emitted on the Connection signals; sends go to the
    configured target. */
class UdpConnection : public Connection, private juce::OSCReceiver::Listener<juce::OSCReceiver::MessageLoopCallback>
{
public:
    explicit UdpConnection (Clock& clock = Clock::system());
    ~UdpConnection() override;

    /** Listens on receivePort (0: do not listen) and sends to targetHost:targetPort.
        Returns false when either could not be set up. */
    bool connect (int receivePort, const juce::String& targetHost, int targetPort);

    /** Stops listening and forgets the target. */
    void disconnect();

    /** Logs and sends a bundle as one datagram; false without a target or on failure. */
    bool send (const juce::OSCBundle& bundle) override;

    /** Logs and sends a message as one datagram; false without a target or on failure. */
    bool send (const juce::OSCMessage& message) override;

private:
    void oscMessageReceived (const juce::OSCMessage& message) override;
    void oscBundleReceived (const juce::OSCBundle& bundle) override;

    std::unique_ptr<juce::OSCReceiver> receiver;
    std::unique_ptr<juce::OSCSender> sender;
    bool hasTarget = false;

    JUCE_DECLARE_NON_COPYABLE (UdpConnection)
};
} // namespace Osc
