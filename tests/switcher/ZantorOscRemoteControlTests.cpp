/*
 * Checks the remote control's connection, its requests and the helpers that build its messages,
 * and runs the metering client once against the emulated switcher. To see what was sent, a test
 * connects, takes a mark, acts and then reads the messages that arrived after the mark. Replies
 * come back through the message loop, or are handed straight to handleMessage where no server is
 * needed.
 */
#include "ZantorRemoteControlRig.h"
#include "switcher/ZantorOscMetersClient.h"

#include <gtest/gtest.h>

using switcher_testing::RemoteControlRig;

TEST (ZantorOscRemoteControl, ConnectsOnlyWithAUsableHost)
{
    RemoteControlRig rig;
    for (const auto* unusable : {"", "0.0.0.0"})
    {
        rig.remote->host = unusable;
        EXPECT_FALSE (rig.remote->connect()) << unusable;
    }
    rig.remote->host = "127.0.0.1";
    ASSERT_TRUE (rig.connect());
    rig.remote->disconnect();
    EXPECT_FALSE (rig.remote->connection.isConnected());
}

TEST (ZantorOscRemoteControl, ConnectRequestsGoOutInOrderAndTheLayoutReplyIsStored)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    int layoutChanges = 0;
    // Declared after the counter, so the connection is cut before the counter its lambda refers to
    // goes away.
    sigslot::scoped_connection c = rig.remote->pipLayouts.changed.connect ([&] (const juce::String&)
                                                                           { ++layoutChanges; });
    for (int round = 1; round <= 2; ++round)
    {
        const auto mark = rig.mark();
        rig.remote->device.refresh();
        rig.remote->device.timeGet();
        rig.remote->requestShow();
        rig.remote->requestPipLayouts();
        EXPECT_EQ (rig.sentSince (mark, 4).joinIntoString (","), "/device/refresh,/device/timeGet,/show,/pipLayouts");
        // The same layouts text again still counts as a change.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return layoutChanges == round; }));
    }
    EXPECT_TRUE (rig.remote->pipLayouts.get().contains ("Single"));
}

TEST (ZantorOscRemoteControl, LayoutReplyThatIsNotAStringStoresTheEmptyText)
{
    RemoteControlRig rig;
    // Starts from a text that is not empty, so that the emptying below is visible.
    rig.remote->pipLayouts.set ("<layouts/>");
    juce::OSCMessage reply ("/pipLayouts");
    reply.addInt32 (3);
    EXPECT_TRUE (rig.remote->handleMessage (reply));
    EXPECT_EQ (rig.remote->pipLayouts.get(), "");
}

TEST (ZantorOscRemoteControl, SendHelpersFormTheirMessages)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    const auto mark = rig.mark();
    EXPECT_TRUE (rig.remote->sendInt ("/show/clearScene", 3));
    // The number goes into the address as given, so 2 stays scene 2. The media file and stream
    // helpers below take a position from 0 and add one: 0 becomes MediaFiles/1 and 4 becomes
    // stream/5.
    EXPECT_TRUE (rig.remote->sendIndexedValue ("/show/scene/%d/name", 2, "Intro"));
    EXPECT_TRUE (rig.remote->sendAddress ("/device/refresh"));
    rig.remote->sendMediaFileValue (0, "name", "Clip");
    rig.remote->sendStreamValue (4, "bit_rate", "stream_high");
    EXPECT_EQ (rig.sentSince (mark, 5).joinIntoString ("\n"),
               "/show/clearScene i:3\n/show/scene/2/name s:Intro\n/device/refresh\n/show/MediaFiles/1/name s:Clip\n/show/stream/5/bit_rate s:stream_high");

    rig.remote->disconnect();
    EXPECT_FALSE (rig.remote->sendAddress ("/device/refresh"));
}

TEST (ZantorOscMetersClient, DecodesTheEmulatorsReplyForTheRequestedMeters)
{
    emulators::SwitcherOscServer server;
    // No clock is passed and none has to be stepped, since the first request leaves as soon as
    // metering is enabled.
    ZantorOscMetersClient meters (switcher_testing::emulatorSettings (server.getPort()));
    ZantorMetersClient::setMaskBit (meters.stripMeterMask, 0, true);
    ZantorMetersClient::setMaskBit (meters.stripMeterMask, 2, true);
    ZantorMetersClient::setMaskBit (meters.processingMeterMask, 26, true);
    meters.host.set ("127.0.0.1");
    meters.meteringEnabled.set (true);

    using emulators::SwitcherOscServer;
    // Processing meter 26 is entry 28 + 26 = 54 and the last one asked for, so the strips and the
    // master are in the table once it matches.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return meters.processingMeter (26).value (3) == SwitcherOscServer::meterValue (54, 3); }));
    EXPECT_EQ (meters.masterMeter().value (0), SwitcherOscServer::meterValue (0, 0));
    EXPECT_EQ (meters.stripMeter (0).value (1), SwitcherOscServer::meterValue (1, 1));
    EXPECT_EQ (meters.stripMeter (2).value (2), SwitcherOscServer::meterValue (3, 2));
    EXPECT_EQ (meters.stripMeter (1).value (0), 0.0f); // not asked for
    meters.meteringEnabled.set (false);
    EXPECT_FALSE (meters.connection.isConnected());
}
