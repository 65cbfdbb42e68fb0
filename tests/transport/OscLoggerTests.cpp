#include "OscTcpTestSupport.h"
#include "transport/osc/Connection.h"
#include "transport/osc/Logger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace
{
using osc_test::LineSink;

using osc_test::messageWith;

// 15:07:09.041 local time, as in the switcher's documentation of its log.
const juce::Time sampleTime (2026, 2, 14, 15, 7, 9, 41, true);

struct OscLoggerLines : ::testing::Test
{
    OscLoggerLines()
    {
        clock.setWallTime (sampleTime);
        logger.setLogSink (std::make_unique<LineSink> (lines));
    }

    ManualClock clock;
    Osc::Logger logger{clock};
    juce::StringArray lines;
};

TEST (OscLogTimePrefix, IsTwelveHourClockThenMilliseconds)
{
    const std::vector<std::pair<juce::Time, const char*>> cases = {
        {sampleTime, "3:07:09pm.41: "},
        {juce::Time (2026, 0, 1, 0, 5, 0, 0, true), "12:05:00am.0: "},
        {juce::Time (2026, 0, 1, 12, 0, 59, 999, true), "12:00:59pm.999: "},
        {juce::Time (2026, 0, 1, 9, 30, 1, 7, true), "9:30:01am.7: "},
    };
    for (auto& [time, expected] : cases)
        EXPECT_EQ (Osc::formatLogTimePrefix (time), expected);
}

TEST_F (OscLoggerLines, MessageLinesCarryPrefixDirectionAndArguments)
{
    struct Case
    {
        juce::OSCMessage message;
        bool sent;
        const char* expected;
    };
    const Case cases[] = {
        {messageWith ("/show/load", {juce::OSCArgument ("Studio")}), true, "3:07:09pm.41: [Send] /show/load Studio"},
        {messageWith ("/videoIn/1/name", {juce::OSCArgument ("Camera 1")}), true, "3:07:09pm.41: [Send] /videoIn/1/name Camera 1"},
        {messageWith ("/x", {juce::OSCArgument (5), juce::OSCArgument (0.5f)}), true, "3:07:09pm.41: [Send] /x 5 0.5"},
        {messageWith ("/x", {}), false, "3:07:09pm.41: [Receive] /x"},
        {messageWith ("/b", {juce::OSCArgument (juce::MemoryBlock ("hi", 2))}), false, "3:07:09pm.41: [Receive] /b hi"},
        {messageWith ("/c", {juce::OSCArgument (juce::OSCColour{1, 2, 3, 4}), juce::OSCArgument (2)}), false, "3:07:09pm.41: [Receive] /c  2"},
    };
    for (auto& c : cases)
    {
        lines.clear();
        logger.logMessage (c.message, c.sent);
        ASSERT_EQ (lines.size(), 1);
        EXPECT_EQ (lines[0], c.expected);
    }
}

TEST_F (OscLoggerLines, FrequentAddressesAreNotLogged)
{
    for (auto* address : {"/diskStatus", "/diskStatus/1", "/meters", "/meters/request", "/meters/reply", "/metersX", "/inputPresent", "/inputPresent/3"})
    {
        logger.logMessage (messageWith (address, {juce::OSCArgument (1)}), true);
        logger.logMessage (messageWith (address, {juce::OSCArgument (1)}), false);
    }
    EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");

    logger.logMessage (messageWith ("/disk", {}), true);
    EXPECT_EQ (lines.size(), 1);
}

TEST_F (OscLoggerLines, SecretArgumentsAreNeverLogged)
{
    logger.logMessage (messageWith ("/wifiAPs/connect", {juce::OSCArgument ("HomeNet"), juce::OSCArgument ("hunter2")}), true);
    logger.logMessage (messageWith ("/streamProfiles/2/stream_key", {juce::OSCArgument ("live_abc123")}), true);
    logger.logMessage (messageWith ("/stream_key", {juce::OSCArgument ("live_abc123")}), false);
    logger.logMessage (messageWith ("/stream_key", {juce::OSCArgument (juce::MemoryBlock ("live_abc123", 11))}), false);

    EXPECT_EQ (lines.joinIntoString ("\n"), "3:07:09pm.41: [Send] /wifiAPs/connect [redacted]\n"
                                            "3:07:09pm.41: [Send] /streamProfiles/2/stream_key [redacted]\n"
                                            "3:07:09pm.41: [Receive] /stream_key [redacted]\n"
                                            "3:07:09pm.41: [Receive] /stream_key [redacted]");

    for (auto* address : {"/wifiAPs/connect", "/a/stream_key", "/stream_key"})
        EXPECT_TRUE (Osc::isSecretAddress (address)) << address;
    for (auto* address : {"/wifiAPs/list", "/wifiAPs/connect/status", "/stream_key/enabled", "/streamKeyX"})
        EXPECT_FALSE (Osc::isSecretAddress (address)) << address;
}

TEST_F (OscLoggerLines, SecretAttributesInsideTextsAreRedacted)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(<Stream name="A" stream_key="live_abc123" server="rtmp://x"/>)", R"(<Stream name="A" stream_key="[redacted]" server="rtmp://x"/>)"},
        {R"(<S stream_key = 'k1'/><S stream_key="k2"/>)", R"(<S stream_key = '[redacted]'/><S stream_key="[redacted]"/>)"},
        {R"(<S my_stream_key="shown" stream_key=""/>)", R"(<S my_stream_key="shown" stream_key="[redacted]"/>)"},
        {R"(<S stream_key="cut off)", R"(<S stream_key="[redacted])"},
        {"stream_key without a value", "stream_key without a value"},
    };
    for (const auto& [text, logged] : cases)
    {
        lines.clear();
        logger.logMessage (messageWith ("/show", {juce::OSCArgument (juce::String (text))}), false);
        EXPECT_EQ (lines.joinIntoString (""), juce::String ("3:07:09pm.41: [Receive] /show ") + logged) << text;
    }
}

TEST_F (OscLoggerLines, AServersLoginIsRedactedFromEveryText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"rtmp://user:hunter2@127.0.0.1/live", "rtmp://[redacted]@127.0.0.1/live"},
        {"rtmps://only-user@127.0.0.1:443/app?x=1", "rtmps://[redacted]@127.0.0.1:443/app?x=1"},
        {"rtmp://us@er:p@ss@127.0.0.1", "rtmp://[redacted]@127.0.0.1"},
        {"rtmp://127.0.0.1/live/a@b", "rtmp://127.0.0.1/live/a@b"},
        {"rtmp://127.0.0.1:1935/live", "rtmp://127.0.0.1:1935/live"},
        {"mail me at a@b", "mail me at a@b"},
        {"rtmp://a:1@h/x and srt://b:2@h", "rtmp://[redacted]@h/x and srt://[redacted]@h"},
        {R"(<Stream server="rtmp://u:pw@127.0.0.1/live" stream_key="k"/>)", R"(<Stream server="rtmp://[redacted]@127.0.0.1/live" stream_key="[redacted]"/>)"},
    };
    for (const auto& [text, logged] : cases)
    {
        lines.clear();
        logger.logMessage (messageWith ("/show/stream/3/server", {juce::OSCArgument (juce::String (text))}), true);
        logger.logMessage (messageWith ("/show", {juce::OSCArgument (juce::MemoryBlock (text, strlen (text)))}), false);
        EXPECT_EQ (lines.joinIntoString ("\n"), juce::String ("3:07:09pm.41: [Send] /show/stream/3/server ") + logged + "\n3:07:09pm.41: [Receive] /show " + logged) << text;
    }
}

TEST_F (OscLoggerLines, BundleIsOneLineWithoutContent)
{
    juce::OSCBundle bundle;
    bundle.addElement (messageWith ("/x", {juce::OSCArgument (1)}));
    logger.logBundle (bundle, true);
    logger.logBundle (bundle, false);
    EXPECT_EQ (lines.joinIntoString ("\n"), "3:07:09pm.41: [Send] [OSC Bundle]\n3:07:09pm.41: [Receive] [OSC Bundle]");
}

TEST (OscLogger, WithoutSinkNothingHappens)
{
    Osc::Logger logger;
    EXPECT_FALSE (logger.hasLogSink());
    logger.logMessage (messageWith ("/x", {juce::OSCArgument (1)}), true);
    logger.write ("text");
}

// A connection whose sends do nothing, to reach the logging slots of the base.
struct SilentConnection : Osc::Connection
{
    using Osc::Connection::Connection;
    bool send (const juce::OSCBundle&) override { return false; }
    bool send (const juce::OSCMessage&) override { return false; }
};

TEST (OscConnectionLogging, ReceivedTrafficIsLoggedBeforeUsersSeeIt)
{
    ManualClock clock;
    clock.setWallTime (sampleTime);
    SilentConnection connection (clock);
    juce::StringArray lines;
    connection.setLogSink (std::make_unique<LineSink> (lines));

    int linesSeenByUser = -1;
    connection.messageReceived.connect ([&] (const juce::OSCMessage&)
                                        { linesSeenByUser = lines.size(); });

    connection.messageReceived (messageWith ("/x", {juce::OSCArgument (3)}));
    connection.bundleReceived (juce::OSCBundle());
    connection.rawPacketReceived (juce::MemoryBlock ("zz", 2));
    connection.errorTextReceived ("bad thing");

    EXPECT_EQ (linesSeenByUser, 1);
    EXPECT_EQ (lines.joinIntoString ("\n"), "3:07:09pm.41: [Receive] /x 3\n"
                                            "3:07:09pm.41: [Receive] [OSC Bundle]\n"
                                            "3:07:09pm.41: [Receive] FORMAT ERROR!\n"
                                            "3:07:09pm.41: [Receive] INTERNAL ERROR! bad thing");
}
} // namespace
