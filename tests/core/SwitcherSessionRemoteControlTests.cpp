#include "SessionTestFixture.h"
#include "ZantorSessionRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

using switcher_testing::ZantorSessionRig;

TEST_F (SessionFixture, ASwitcherSlotConnectsWithItsFourRequestsAndPushedStateReachesThePages)
{
    ZantorSessionRig rig (*session);
    ASSERT_TRUE (rig.isReady());
    rig.server.setReplyText ("/device/name", "Renamed");

    ASSERT_TRUE (rig.connect());
    EXPECT_EQ (rig.addressesSince (0).joinIntoString (","), "/device/refresh,/device/timeGet,/show,/pipLayouts");
    EXPECT_TRUE (rig.slot().zantor->connected.get());

    // The answers to the requests reach the pages' copy: the switcher's own name (renamed on
    // the switcher since discovery) and its clock.
    EXPECT_TRUE (rig.waitFor ([&]
                              { return rig.model().device.deviceName.get() == "Renamed" && rig.model().device.timeDateTime.get().toMilliseconds() != 0; }));

    // What the switcher pushes is stored in the device's model and mirrored to the pages'.
    juce::OSCMessage menu ("/menuSelected");
    menu.addString ("audio");
    rig.push (menu);
    ASSERT_TRUE (rig.waitFor ([&]
                              { return rig.model().menuSelected.get() == "audio"; }));
    EXPECT_EQ (rig.remote().menuSelected.get(), "audio");

    // A page's change on the session's copy reaches the switcher, once.
    const auto mark = rig.mark();
    rig.model().buttons[3].pressed.set (true);
    EXPECT_EQ (rig.receivedSince (mark, 1), (juce::StringArray{"/device/button i:3 i:1"}));
}

namespace
{
/** Collects the lines of a connection's traffic log. */
struct TrafficLog : juce::Logger
{
    void logMessage (const juce::String& line) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        lines.add (line);
    }
    juce::String text()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return lines.joinIntoString ("\n");
    }
    juce::StringArray lines;
    std::mutex lock;
};
} // namespace

TEST_F (SessionFixture, NoPassPhraseOrStreamKeyReachesTheTrafficLogInEitherDirection)
{
    ZantorSessionRig rig (*session);
    ASSERT_TRUE (rig.isReady());
    auto sink = std::make_unique<TrafficLog>();
    auto& log = *sink;
    rig.remote().connection.setLogSink (std::move (sink));
    ASSERT_TRUE (rig.connect());

    // Sent: a page joins a network and edits a stream profile's key.
    const auto mark = rig.mark();
    rig.model().wifiConnect ({"HomeNet", "pass-7d1e"});
    rig.model().streams[0].streamKey.set ("key-send-42aa");
    ASSERT_EQ (rig.receivedSince (mark, 2).size(), 2);

    // Received: the switcher reports a profile's key.
    juce::OSCMessage reported ("/show/stream/1/stream_key");
    reported.addString ("key-back-9f0c");
    rig.push (reported);
    ASSERT_TRUE (rig.waitFor ([&]
                              { return log.text().contains ("[Receive] /show/stream/1/stream_key"); }));

    const auto text = log.text();
    EXPECT_TRUE (text.contains ("[Send] /wifiAPs/connect")) << text;
    EXPECT_TRUE (text.contains ("[Send] /show/stream/1/stream_key")) << text;
    for (const auto* secret : {"pass-7d1e", "key-send-42aa", "key-back-9f0c"})
        EXPECT_FALSE (text.contains (secret)) << secret;
}
