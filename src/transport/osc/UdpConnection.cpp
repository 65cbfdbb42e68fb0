/*
 * Joins one UDP receiver and one sender to Connection: connect sets up both, received packets pass
 * through the listener callbacks to messageReceived and bundleReceived, and hasTarget gates both
 * forms of send.
 */
#include "transport/osc/UdpConnection.h"

namespace Osc
{
UdpConnection::UdpConnection (Clock& clock)
    : Connection (clock)
    , receiver (std::make_unique<juce::OSCReceiver>())
    , sender (std::make_unique<juce::OSCSender>())
{
    receiver->addListener (this);
}

UdpConnection::~UdpConnection()
{
    // The listener goes first, so the receiver holds no pointer to this object while it shuts
    // down.
    receiver->removeListener (this);
    receiver->disconnect();
    receiver.reset();
    sender.reset();
}

bool UdpConnection::connect (int receivePort, const juce::String& targetHost, int targetPort)
{
    disconnect();
    if (receivePort != 0 && !receiver->connect (receivePort))
        return false;
    // An empty host gives false without trying the sender; a receiver connected above keeps
    // listening.
    hasTarget = targetHost.isNotEmpty() && sender->connect (targetHost, targetPort);
    return hasTarget;
}

void UdpConnection::disconnect()
{
    receiver->disconnect();
    sender->disconnect();
    hasTarget = false;
}

bool UdpConnection::send (const juce::OSCBundle& bundle)
{
    // Logged ahead of the target check, so a bundle that cannot be sent is passed to the log too.
    logBundle (bundle, true);
    return hasTarget && sender->send (bundle);
}

bool UdpConnection::send (const juce::OSCMessage& message)
{
    logMessage (message, true);
    return hasTarget && sender->send (message);
}

void UdpConnection::oscMessageReceived (const juce::OSCMessage& message)
{
    messageReceived (message);
}

void UdpConnection::oscBundleReceived (const juce::OSCBundle& bundle)
{
    bundleReceived (bundle);
}
} // namespace Osc
