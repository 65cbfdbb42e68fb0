// The preview URL built from discovery's address and the account settings, and the log
// lines made from FFmpeg's messages.

#include "switcher/FFmpegLogging.h"
#include "ui/switcher/panels/preview/PreviewStreamUrl.h"

extern "C"
{
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

TEST (PreviewStreamUrl, OnlyDottedIpv4AddressesAreAccepted)
{
    auto expectAddress = [] (const char* text, bool accepted)
    {
        EXPECT_EQ (isDottedIpv4Address (text), accepted) << '"' << text << '"';
        EXPECT_EQ (buildPreviewStreamUrl ({}, text).has_value(), accepted) << '"' << text << '"';
    };

    expectAddress ("127.0.0.1", true);
    expectAddress ("0.0.0.0", true);
    expectAddress ("255.255.255.255", true);
    expectAddress ("", false);
    expectAddress ("1.2.3.4@x", false);
    expectAddress ("h:80/p", false);
    expectAddress ("127.0.0.1:554", false);
    expectAddress ("127.0.0.1/other", false);
    expectAddress ("127.0.0.256", false);
    expectAddress ("127.0.0", false);
    expectAddress ("127.0.0.1.", false);
    expectAddress ("127..0.1", false);
    expectAddress (" 127.0.0.1", false);
    expectAddress ("+1.2.3.4", false);
    expectAddress ("010.0.0.1", false); // read as octal by some parsers
    expectAddress ("localhost", false);
    expectAddress ("::1", false);
}

TEST (PreviewStreamUrl, AccountIsPercentEncodedSoItCannotMoveTheHost)
{
    auto expectUrl = [] (PreviewStreamSettings settings, const char* expected)
    {
        EXPECT_EQ (buildPreviewStreamUrl (settings, "127.0.0.1").value_or ("none"), juce::String (expected));
    };

    expectUrl ({}, "rtsp://zpreview:quenched@127.0.0.1:5540/");
    expectUrl ({8554, "a-b.c_d~", "Pass123"}, "rtsp://a-b.c_d~:Pass123@127.0.0.1:8554/");
    expectUrl ({5540, "u", "x@evil.example:80/"}, "rtsp://u:x%40evil.example%3A80%2F@127.0.0.1:5540/");
    expectUrl ({5540, "me:you", "p w%?#"}, "rtsp://me%3Ayou:p%20w%25%3F%23@127.0.0.1:5540/");
    expectUrl ({5540, "", ""}, "rtsp://:@127.0.0.1:5540/");
    expectUrl ({5540, juce::String::fromUTF8 ("\xc3\xa9"), "pw"}, "rtsp://%C3%A9:pw@127.0.0.1:5540/");
    expectUrl ({0, "u", "p"}, "none");
    expectUrl ({65536, "u", "p"}, "none");
}

TEST (PreviewStreamUrl, CredentialsAreRemovedFromLogLines)
{
    auto expectLine = [] (const char* line, const char* expected)
    {
        EXPECT_EQ (removeUrlCredentials (line), juce::String (expected));
    };

    expectLine ("rtsp://zpreview:quenched@127.0.0.1:5540/: Server returned 401",
                "rtsp://127.0.0.1:5540/: Server returned 401");
    expectLine ("opening 'rtsp://u:p%40w@127.0.0.1:5540/' now", "opening 'rtsp://127.0.0.1:5540/' now");
    expectLine ("rtsp://u:p@w@127.0.0.1/ raw at sign", "rtsp://127.0.0.1/ raw at sign");
    expectLine ("two rtsp://a:b@h/ and tcp://c:d@h:1", "two rtsp://h/ and tcp://h:1");
    expectLine ("tcp://127.0.0.1:5540?timeout=0 failed", "tcp://127.0.0.1:5540?timeout=0 failed");
    expectLine ("no URL here", "no URL here");
    expectLine ("Authorization: Basic enByZXZpZXc6cXVlbmNoZWQ=\r\nCSeq: 2",
                "Authorization: (removed)\r\nCSeq: 2");
}

TEST (PreviewStreamUrl, OnlyWarningsAndWorseAreLogged)
{
    EXPECT_EQ (ffmpegLogLine (AV_LOG_ERROR, "[rtsp @ 0x1] method DESCRIBE failed: 401 Unauthorized\n"),
               "FFmpeg: [rtsp @ 0x1] method DESCRIBE failed: 401 Unauthorized");
    EXPECT_EQ (ffmpegLogLine (AV_LOG_WARNING, "rtsp://u:p@1.2.3.4/ slow"), "FFmpeg: rtsp://1.2.3.4/ slow");
    EXPECT_EQ (ffmpegLogLine (AV_LOG_INFO, "stream info"), juce::String());
    EXPECT_EQ (ffmpegLogLine (AV_LOG_DEBUG, "Authorization: Basic eA=="), juce::String());
    EXPECT_EQ (ffmpegLogLine (AV_LOG_ERROR, "  \n"), juce::String());
}
