/*
 * Checks a UDP connection over loopback without a second party: it targets its own port and so
 * hears the message and the bundle it sends. A second test sends without connecting first and
 * expects both kinds to be refused.
 */
#include "emulators/LocalPeer.h"
#include "support/MessageLoop.h"
#include "transport/osc/UdpConnection.h"

#include <gtest/gtest.h>

using testing_support::runMessageLoopUntil;

namespace
{
TEST (OscUdpConnection, DeliversDatagramsOnTheMessageThread)
{
    Osc::UdpConnection connection;
    std::vector<juce::String> received;
    connection.messageReceived.connect ([&] (const juce::OSCMessage& m)
                                        {
                                            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
                                            received.push_back (m.getAddressPattern().toString() + " " + m[0].getString()); });
    int bundles = 0;
    connection.bundleReceived.connect ([&] (const juce::OSCBundle&)
                                       { ++bundles; });

    // Sending to its own port: the same connection hears what it sends.
    const int port = emulators::findFreeLoopbackUdpPort();
    // The free port serves as both the local and the target port.
    ASSERT_TRUE (connection.connect (port, "127.0.0.1", port));

    juce::OSCMessage message{juce::OSCAddressPattern ("/videoIn/1/name")};
    message.addString ("Camera 1");
    ASSERT_TRUE (connection.send (message));
    juce::OSCBundle bundle;
    bundle.addElement (message);
    ASSERT_TRUE (connection.send (bundle));

    // The bundle holds the same message, yet received must stay at 1: a bundle is reported whole
    // and not also unpacked into messageReceived. Either datagram may come first.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return received.size() == 1 && bundles == 1; }));
    EXPECT_EQ (received[0], "/videoIn/1/name Camera 1");
}

TEST (OscUdpConnection, SendsFailWithoutTarget)
{
    Osc::UdpConnection connection;
    EXPECT_FALSE (connection.send (juce::OSCMessage (juce::OSCAddressPattern ("/x"))));
    EXPECT_FALSE (connection.send (juce::OSCBundle()));
}
} // namespace
