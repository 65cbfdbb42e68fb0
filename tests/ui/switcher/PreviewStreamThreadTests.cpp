// The preview stream's worker against GStreamer's RTSP server on 127.0.0.1, and its
// hand-over, conversion and time limits on their own.

#include "emulators/LocalPeer.h"
#include "emulators/preview/PreviewStreamServer.h"
#include "switcher/FFmpegLogging.h"
#include "sync/Clock.h"
#include "ui/switcher/panels/preview/PreviewStreamUrl.h"
#include "ui/switcher/panels/preview/RTSPStreamingThread.h"

#include "MessageLoop.h"

// These are C headers without C++ guards of their own; without this block the linker would look
// for mangled names.
extern "C"
{
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>

using emulators::PreviewClip;
using emulators::PreviewStreamServer;
using testing_support::runMessageLoopUntil;

namespace
{
constexpr const char* streamUser = "zpreview";
// The password holds characters that separate the parts of a URL, so a login with it works only if
// the URL builder escapes them.
constexpr const char* streamPassword = "s3cr:t@pw";

struct PreviewFrameDeleter
{
    // av_frame_free takes the address of a pointer and sets it to null; here that is the
    // parameter's own copy, which is enough because the unique_ptr is giving the frame up.
    void operator() (AVFrame* frame) const { av_frame_free (&frame); }
};
using PreviewFramePtr = std::unique_ptr<AVFrame, PreviewFrameDeleter>;

/** A picture of one pixel format with every byte of plane i set to values[i]. */
PreviewFramePtr makePicture (AVPixelFormat format, int width, int height, std::array<uint8_t, 4> values = {100, 60, 200, 0})
{
    PreviewFramePtr frame (av_frame_alloc());
    // av_frame_get_buffer reads the format and size to decide on the planes, so all three are set
    // before it. If it fails, the caller gets nullptr.
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer (frame.get(), 0) < 0)
        return nullptr;
    const auto* description = av_pix_fmt_desc_get (format);
    for (int plane = 0; plane < 4 && frame->data[plane] != nullptr; ++plane)
    {
        // Chroma planes can have fewer rows than the picture. At height 36, 4:2:0 shifts by 1 and
        // gives 18 rows, while 4:4:4 shifts by 0 and keeps 36. Luma and RGB planes have full
        // height.
        const int rows = (plane == 0 || (description->flags & AV_PIX_FMT_FLAG_RGB) != 0) ? height : AV_CEIL_RSHIFT (height, description->log2_chroma_h);
        // The fill covers whole lines, padding included, and works in bytes, not samples.
        std::memset (frame->data[plane], values[(size_t)plane], (size_t)(frame->linesize[plane] * rows));
    }
    return frame;
}

/** Collects the program's log lines from any thread. */
struct PreviewLogCapture : juce::Logger
{
    // The logger is installed as a plain pointer that JUCE does not own, so the destructor must
    // clear it. It clears to none and does not put back an earlier logger, so captures cannot be
    // nested.
    PreviewLogCapture() { juce::Logger::setCurrentLogger (this); }
    ~PreviewLogCapture() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        lines.add (message);
    }

    juce::StringArray get()
    {
        // Returns a copy made under the lock, so a test can go through the lines while the worker
        // still adds more.
        const std::lock_guard<std::mutex> guard (lock);
        return lines;
    }

    std::mutex lock;
    juce::StringArray lines;
};

/** Asks a run to end and waits (bounded) until it has. */
bool endPreviewRun (RTSPStreamingThread& stream, int timeoutMs = 5000)
{
    // The request comes first, since the wait by itself stops nothing. A run that has already
    // ended gives true at once; false means the thread is still running after the timeout.
    stream.signalThreadShouldExit();
    return stream.waitForThreadToExit (timeoutMs);
}
} // namespace

//==============================================================================
// Hand-over and conversion, without a network.

TEST (PreviewStreamHandOver, OnlyTheNewestPictureWaitsAndTheReplacedOneIsFreed)
{
    RTSPStreamingThread stream;
    // No thread is started; the hand-over is called directly. The picture is a temporary freed at
    // the end of the statement, so the stream must not depend on it afterwards.
    ASSERT_TRUE (stream.publishFrame (*makePicture (AV_PIX_FMT_YUV420P, 64, 32, {1, 2, 3, 0})));
    ASSERT_TRUE (stream.publishFrame (*makePicture (AV_PIX_FMT_YUV420P, 64, 32, {9, 8, 7, 0})));

    // The caller owns what it takes, hence the owning pointer. The luma tells the pictures apart:
    // 9 is the second, 1 would be the first.
    PreviewFramePtr taken (stream.takeLatestFrame());
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ (taken->data[0][0], 9);
    EXPECT_EQ (stream.takeLatestFrame(), nullptr) << "a taken picture is gone from the hand-over";

    // One more left untaken: the thread frees it when destroyed (the sanitizer run checks).
    ASSERT_TRUE (stream.publishFrame (*makePicture (AV_PIX_FMT_YUV420P, 64, 32)));
}

TEST (PreviewStreamHandOver, OtherFormatsAreConvertedToPlanarYuv420)
{
    struct Case
    {
        AVPixelFormat format;
        std::array<uint8_t, 4> values;
        uint8_t luma, chromaU, chromaV;
    };
    // In the 10-bit row each sample is two bytes and the fill writes the same value to both. A
    // byte of 100 would make 0x6464, or 25700, far above the 10-bit maximum of 1023; zero stays
    // valid.
    const Case cases[] = {
        {AV_PIX_FMT_YUV444P, {100, 60, 200, 0}, 100, 60, 200},
        {AV_PIX_FMT_YUV422P, {100, 60, 200, 0}, 100, 60, 200},
        {AV_PIX_FMT_YUVJ420P, {128, 128, 128, 0}, 126, 128, 128}, // full range to limited: 16 + 128 * 219 / 255
        {AV_PIX_FMT_NV12, {100, 60, 0, 0}, 100, 60, 60},          // the second plane interleaves U and V
        {AV_PIX_FMT_YUV420P10LE, {0, 0, 0, 0}, 0, 0, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (av_get_pix_fmt_name (c.format));
        // A new stream for each row, so a picture from an earlier format cannot pass for this one.
        RTSPStreamingThread stream;
        auto source = makePicture (c.format, 64, 36, c.values);
        ASSERT_NE (source, nullptr);
        ASSERT_TRUE (stream.publishFrame (*source));

        PreviewFramePtr picture (stream.takeLatestFrame());
        ASSERT_NE (picture, nullptr);
        EXPECT_EQ (picture->format, AV_PIX_FMT_YUV420P);
        EXPECT_EQ (picture->width, 64);
        EXPECT_EQ (picture->height, 36);
        for (int plane = 0; plane < 3; ++plane)
        {
            ASSERT_NE (picture->data[plane], nullptr);
            // Lines may be padded, so only a minimum holds: 64 bytes for luma and half of that for
            // the halved chroma planes.
            EXPECT_GE (picture->linesize[plane], plane == 0 ? 64 : 32);
        }
        // Rows are stepped by linesize, not by width, because of the padding. Luma row 10, column
        // 10 and chroma row 5, column 5 are the same spot of the picture; the tolerance of 2
        // leaves room for rounding.
        EXPECT_NEAR (picture->data[0][10 * picture->linesize[0] + 10], c.luma, 2);
        EXPECT_NEAR (picture->data[1][5 * picture->linesize[1] + 5], c.chromaU, 2);
        EXPECT_NEAR (picture->data[2][5 * picture->linesize[2] + 5], c.chromaV, 2);
    }
}

TEST (PreviewStreamHandOver, PicturesWithoutUsablePlanesAreRefused)
{
    RTSPStreamingThread stream;

    // Each picture here is whole but for one field, so only that field can explain the refusal.
    // The field is put back before the picture is freed.
    auto missingChroma = makePicture (AV_PIX_FMT_YUV420P, 64, 32);
    auto* kept = missingChroma->data[1];
    missingChroma->data[1] = nullptr;
    EXPECT_FALSE (stream.publishFrame (*missingChroma));
    missingChroma->data[1] = kept;

    auto shortLines = makePicture (AV_PIX_FMT_YUV420P, 64, 32);
    // 16 bytes cannot hold a line of 64 luma samples; copying by width would run from one line
    // into the next.
    shortLines->linesize[0] = 16;
    EXPECT_FALSE (stream.publishFrame (*shortLines));
    shortLines->linesize[0] = 64;

    auto noSize = makePicture (AV_PIX_FMT_YUV420P, 64, 32);
    noSize->width = 0;
    EXPECT_FALSE (stream.publishFrame (*noSize));
    noSize->width = 64;

    // A hardware surface holds no planes in memory; the preview does not decode to one.
    auto hardware = makePicture (AV_PIX_FMT_YUV420P, 64, 32);
    // Only the format changes and the planes stay filled, so the refusal has to come from the
    // format itself.
    hardware->format = AV_PIX_FMT_VAAPI;
    EXPECT_FALSE (stream.publishFrame (*hardware));
    hardware->format = AV_PIX_FMT_YUV420P;

    // None of the refused pictures may have reached the hand-over, not even in part.
    EXPECT_EQ (stream.takeLatestFrame(), nullptr);
}

//==============================================================================
// The interrupt callback's rules, on a clock the test moves.

TEST (PreviewStreamInterrupt, AbortsOnExitAfterTwoSecondsUnconnectedAndAfterThreeSilentSecondsConnected)
{
    // A result of 1 tells FFmpeg to give up the blocking call. Without a stream to ask, the
    // callback answers with an abort and does not follow the pointer.
    EXPECT_EQ (RTSPStreamingThread::rtspInterruptCallback (nullptr), 1);

    struct Case
    {
        bool connected;
        double elapsedMs;
        int expected;
    };
    const Case cases[] = {
        {false, 0, 0},
        {false, 2000, 0}, // exactly the limit still goes on
        {false, 2001, 1},
        {true, 2001, 0}, // connected: the connect limit no longer applies
        {true, 3000, 0},
        {true, 3001, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.connected ? "connected, " : "opening, ") + juce::String (c.elapsedMs) + " ms");
        ManualClock clock (10000.0);
        // The clock is moved after the stream is built and the stream must see it, so the clock is
        // declared first and outlives it.
        RTSPStreamingThread stream ({}, clock);
        // Both start times are equal, so the connected flag alone decides which limit counts: 2001
        // ms aborts an opening stream but not a connected one.
        stream.connectStartMs = 10000;
        stream.lastPacketMs = 10000;
        stream.connected = c.connected;
        clock.advanceMs (c.elapsedMs);
        EXPECT_EQ (RTSPStreamingThread::rtspInterruptCallback (&stream), c.expected);
    }

    // FFmpeg answers an abort by flushing its parsers, which hands out one more packet:
    // that packet must not bring a stalled stream back.
    ManualClock clock (10000.0);
    RTSPStreamingThread stalled ({}, clock);
    stalled.lastPacketMs = 10000;
    stalled.connected = true;
    clock.advanceMs (3001);
    ASSERT_EQ (RTSPStreamingThread::rtspInterruptCallback (&stalled), 1);
    // With the packet time moved to 13001, the clock's present time, the silence measures 0 ms. A
    // fresh calculation would answer 0, so the 1 expected next must come from the remembered
    // abort.
    stalled.lastPacketMs = 13001;
    EXPECT_EQ (RTSPStreamingThread::rtspInterruptCallback (&stalled), 1) << "a passed limit stays passed";

    RTSPStreamingThread asked;
    asked.connected = true;
    // The exit flag can be set without a running thread, so the rule is tested on the callback
    // alone.
    asked.signalThreadShouldExit();
    EXPECT_EQ (RTSPStreamingThread::rtspInterruptCallback (&asked), 1) << "an exit request aborts at once";
}

//==============================================================================
// Against the loopback server.

struct PreviewStreamLoopback : ::testing::Test
{
    static void SetUpTestSuite()
    {
        // The clips are made once for the whole suite. An empty result means success; otherwise it
        // names what is needed, and the second clip is not tried.
        missing = PreviewStreamServer::prepareClip ({}, clip420);
        if (missing.isEmpty())
            missing = PreviewStreamServer::prepareClip ({"yuv444p"}, clip444);
    }

    void SetUp() override
    {
        if (missing.isNotEmpty())
            GTEST_SKIP() << "needed: " << missing;
    }

    /** Starts a run against 127.0.0.1 on the port with the password. */
    void startRun (int port, const juce::String& pw = streamPassword, FFmpegLibrary& ffmpeg = FFmpegLibrary::shared())
    {
        // The stream works with the clock and the loader it is given here, so both must outlive
        // it. The address is set before the thread starts, so the run finds it from the beginning.
        stream = std::make_unique<RTSPStreamingThread> (PreviewStreamSettings{port, streamUser, pw}, clock, ffmpeg);
        stream->address.set ("127.0.0.1");
        stream->startThread();
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, and after tests that have already reset their
        // stream, so there may be nothing to end.
        if (stream != nullptr)
        {
            EXPECT_TRUE (endPreviewRun (*stream));
        }
        stream.reset();
        server.stop();
    }

    /** Waits for a picture; nullptr if the run ended or the time passed first. */
    PreviewFramePtr waitForPicture (int timeoutMs = 10000)
    {
        PreviewFramePtr picture;
        runMessageLoopUntil ([&]
                             {
                                 // The hand-over is emptied on each poll, and an ended run stops
                                 // the wait early, so a failed open does not cost the full
                                 // timeout.
                                 picture.reset (stream->takeLatestFrame());
                                 return picture != nullptr || stream->runsEnded > 0; },
                             timeoutMs);
        return picture;
    }

    /** Waits until the run has taken the clock's time just before its open. */
    bool waitForOpen (double atMs = 5000.0)
    {
        // The limit counts from this recorded time. If a test moved the clock before the open, the
        // run would start from the later time and the limit would move with it.
        return runMessageLoopUntil ([&]
                                    { return stream->connectStartMs == (int64_t)atMs; },
                                    2000);
    }

    bool waitForRunEnd (int timeoutMs = 10000)
    {
        // The end is counted by the thread itself, so it may still be running for a moment.
        // Starting a thread that has not exited would begin no new run.
        return runMessageLoopUntil ([&]
                                    { return stream->runsEnded > 0 && !stream->isThreadRunning(); },
                                    timeoutMs);
    }

    static inline juce::String missing;
    static inline juce::File clip420, clip444;
    // Members are destroyed in reverse order, so the stream declared last goes before the server
    // and the clock it reads.
    ManualClock clock{5000.0};
    PreviewStreamServer server;
    std::unique_ptr<RTSPStreamingThread> stream;
};

TEST_F (PreviewStreamLoopback, ServedStreamsTable)
{
    struct Case
    {
        const char* name;
        PreviewStreamServer::Mode mode;
        bool use444;
        const char* serverPassword;
        bool picture;
    };
    const Case cases[] = {
        {"good stream", PreviewStreamServer::Mode::video, false, streamPassword, true},
        {"audio first, video second", PreviewStreamServer::Mode::audioFirst, false, streamPassword, true},
        {"4:4:4 video, converted", PreviewStreamServer::Mode::video, true, streamPassword, true},
        {"wrong password", PreviewStreamServer::Mode::video, false, "other", false},
        {"no video stream", PreviewStreamServer::Mode::audioOnly, false, streamPassword, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (server.start (c.mode, c.use444 ? clip444 : clip420, streamUser, c.serverPassword)) << server.getOutput();
        // Collected on every poll, because connected is false again once a run has ended; a look
        // afterwards would miss a short connection.
        bool everConnected = false;
        startRun (server.getPort());

        if (c.picture)
        {
            auto picture = waitForPicture();
            ASSERT_NE (picture, nullptr) << server.getOutput();
            EXPECT_TRUE (stream->connected);
            EXPECT_EQ (picture->format, AV_PIX_FMT_YUV420P);
            EXPECT_EQ (picture->width, 320);
            EXPECT_EQ (picture->height, 180);
            // The clip is 0x3366cc: limited-range BT.601 luma 100.
            EXPECT_NEAR (picture->data[0][90 * picture->linesize[0] + 160], 100, 3);
        }
        else
        {
            // The clock never moves: these runs end by themselves, not by a time limit.
            runMessageLoopUntil ([&]
                                 { everConnected |= stream->connected.load();
                                   return stream->runsEnded > 0; },
                                 10000);
            EXPECT_TRUE (waitForRunEnd());
            EXPECT_FALSE (everConnected);
            EXPECT_EQ (stream->takeLatestFrame(), nullptr);
        }

        EXPECT_TRUE (endPreviewRun (*stream));
        EXPECT_FALSE (stream->connected);
        EXPECT_FALSE (PreviewFramePtr (stream->takeLatestFrame())) << "an ended run leaves no picture behind";
        // The rows share one server object, so each ends its stream and stops the server before
        // the next starts it in another mode.
        stream.reset();
        server.stop();
    }
}

TEST_F (PreviewStreamLoopback, RefusedPortEndsAtOnceWithoutTheTimeLimit)
{
    startRun (emulators::findFreeLoopbackPort());
    EXPECT_TRUE (waitForRunEnd (5000)) << "the clock is frozen, so only the refusal can end the run";
    EXPECT_FALSE (stream->connected);
}

TEST_F (PreviewStreamLoopback, SilentListenerEndsByTheTwoSecondRuleAndNotBefore)
{
    emulators::SilentListener listener;
    ASSERT_GT (listener.getPort(), 0);
    startRun (listener.getPort());
    ASSERT_TRUE (waitForOpen());

    // From 5000 to 7000 is exactly the limit. The 400 ms of real time give the interrupt callback
    // the chance to be asked and still say no.
    clock.advanceMs (2000);
    EXPECT_FALSE (runMessageLoopUntil ([&]
                                       { return stream->runsEnded > 0; },
                                       400))
        << "2000 ms still goes on";

    clock.advanceMs (1);
    EXPECT_TRUE (waitForRunEnd (3000));
    EXPECT_FALSE (stream->connected);

    // The thread can run again.
    stream->startThread();
    // The second run opens at 7001, so waiting for that value cannot be satisfied by the 5000 left
    // from the first run.
    ASSERT_TRUE (waitForOpen (clock.monotonicMs()));
    clock.advanceMs (2001);
    // The count goes on over restarts. waitForRunEnd asks only for more than zero, which the first
    // run already meets, so the second end is awaited as 2.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return stream->runsEnded == 2 && !stream->isThreadRunning(); },
                                      3000));
}

TEST_F (PreviewStreamLoopback, StopRequestDuringAStalledOpenEndsTheRun)
{
    emulators::SilentListener listener;
    startRun (listener.getPort());
    ASSERT_TRUE (waitForOpen());
    // The stop must arrive in the middle of the open, so the test first waits until the connection
    // has reached the listener.
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return listener.queuedConnections() >= 1; },
                                      2000))
        << "the open connected and waits for an answer";
    ASSERT_TRUE (stream->isThreadRunning());

    stream->signalThreadShouldExit();
    // The clock stands still, so the two-second limit cannot end this run; only the exit request
    // can.
    EXPECT_TRUE (stream->waitForThreadToExit (1000)) << "the interrupt callback aborts the open";
    // A run that was asked to stop is counted like one that ends by itself.
    EXPECT_EQ (stream->runsEnded, 1);
}

TEST_F (PreviewStreamLoopback, FrozenServerEndsTheRunByTheThreeSecondRule)
{
    ASSERT_TRUE (server.start (PreviewStreamServer::Mode::video, clip420, streamUser, streamPassword));
    startRun (server.getPort());
    // A first picture proves that the stream is connected, so the three-second limit applies from
    // here on and not the one for opening.
    ASSERT_NE (waitForPicture(), nullptr);

    server.freeze (true);
    // Packets already on their way are still read, each at the clock's time, and the limit
    // counts from the last of them: while one came after the move, move again from it.
    for (int moves = 0; moves < 20; ++moves)
    {
        // The target is worked out before the move. From 5000 the clock goes to 8000: a last
        // packet still at 5000 means 3000 ms of silence and ends the loop, while one at 8000
        // restarts the count, so the clock moves again.
        const auto movedTo = (int64_t)clock.monotonicMs() + 3000;
        clock.advanceMs (3000);
        EXPECT_FALSE (runMessageLoopUntil ([&]
                                           { return stream->runsEnded > 0; },
                                           400))
            << "3000 ms without a packet still goes on";
        if (stream->lastPacketMs.load() < movedTo)
            break;
    }

    // The silence is now 3001 ms, the first value past the limit.
    clock.advanceMs (1);
    EXPECT_TRUE (waitForRunEnd (3000));
    EXPECT_FALSE (stream->connected);
    // The server is thawed again before TearDown stops it.
    server.freeze (false);
}

// A program whose FFmpeg cannot be loaded shows black, as for a stream it cannot open,
// says why in the log, and hands over no picture; the same server then serves a stream
// whose FFmpeg loads.
TEST_F (PreviewStreamLoopback, AStreamWhoseFFmpegCannotBeLoadedEndsUnconnectedWithTheReasonLogged)
{
    PreviewLogCapture log;
    ASSERT_TRUE (server.start (PreviewStreamServer::Mode::video, clip420, streamUser, streamPassword));
    auto names = FFmpegLibrary::defaultFileNames();
    // One name that cannot be found is enough to make the loading fail; the others keep their
    // defaults.
    names[3] = "libcorvane-no-such-avformat.so.1";
    FFmpegLibrary broken (names);

    startRun (server.getPort(), streamPassword, broken);
    ASSERT_TRUE (waitForRunEnd());
    EXPECT_FALSE (stream->connected);
    EXPECT_EQ (stream->takeLatestFrame(), nullptr);
    // A picture that would otherwise be accepted is refused too. It can still be made here because
    // makePicture uses the FFmpeg linked into the test, not the broken loader.
    EXPECT_FALSE (stream->publishFrame (*makePicture (AV_PIX_FMT_YUV420P, 64, 32)));
    EXPECT_EQ (stream->takeLatestFrame(), nullptr);
    const auto lines = log.get().joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("Preview stream: FFmpeg could not be loaded: libcorvane-no-such-avformat.so.1")) << lines;
    stream.reset(); // before the loader it was given

    // This run uses the shared loader, which shows that the failure stayed with the broken one and
    // did not affect the server or later streams.
    startRun (server.getPort());
    EXPECT_NE (waitForPicture(), nullptr);
}

TEST_F (PreviewStreamLoopback, FFmpegMessagesReachTheLogWithoutTheAccount)
{
    PreviewLogCapture log;
    // The server expects another password, so the run fails at the login and ends without the
    // clock moving.
    ASSERT_TRUE (server.start (PreviewStreamServer::Mode::video, clip420, streamUser, "other"));
    startRun (server.getPort());
    ASSERT_TRUE (waitForRunEnd());

    // Deliver a message that quotes the URL, as FFmpeg's own errors do.
    const auto url = buildPreviewStreamUrl ({server.getPort(), streamUser, streamPassword}, "127.0.0.1");
    ASSERT_TRUE (url.has_value());
    // The null context adds no prefix of its own, so the logged line can be compared in full
    // below.
    av_log (nullptr, AV_LOG_ERROR, "%s: Server returned 401 Unauthorized\n", url->toRawUTF8());

    const auto lines = log.get();
    // The loop alone would also pass on an empty log; this flag proves that FFmpeg lines were
    // there to examine.
    bool sawFFmpeg = false;
    for (const auto& line : lines)
    {
        sawFFmpeg |= line.startsWith ("FFmpeg: ");
        EXPECT_FALSE (line.contains (streamPassword)) << line;
        // Inside a URL the password appears escaped, so looking for the plain form alone would
        // miss it.
        EXPECT_FALSE (line.contains (percentEncodeUrlPart (streamPassword))) << line;
        EXPECT_FALSE (line.contains (streamUser + juce::String (":"))) << line;
    }
    EXPECT_TRUE (sawFFmpeg) << lines.joinIntoString ("\n");
    // The array compares whole lines: the account and the final newline must be gone, while the
    // host, port and message remain.
    EXPECT_TRUE (lines.contains ("FFmpeg: rtsp://127.0.0.1:" + juce::String (server.getPort()) + "/: Server returned 401 Unauthorized"))
        << lines.joinIntoString ("\n");
}
