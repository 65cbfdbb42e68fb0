// The live preview's life cycle: which switcher it streams, when a run starts and ends,
// and that nothing on the message thread waits for a run to end.

#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "emulators/preview/PreviewStreamServer.h"
#include "emulators/switcher/QuietTcpPeer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "sync/RetiredThreads.h"
#include "ui/switcher/panels/VideoPanel.h"
#include "ui/switcher/panels/preview/RTSPComponent.h"

extern "C"
{
#include <libavutil/frame.h>
}

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

using emulators::PreviewStreamServer;
using testing_support::runMessageLoopUntil;
using UID = BaseSessionInfo::UID;

namespace
{
constexpr const char* lifecycleUser = "zpreview";
constexpr const char* lifecyclePassword = "quenched";

/** A clock whose reads wait while it is shut: a run that reads it is held right there, as
    long as the test needs and whatever it has been asked, as a run inside a blocking call
    to a switcher that never answers is. */
class GatedClock final : public Clock
{
public:
    double monotonicMs() const override
    {
        std::unique_lock<std::mutex> hold (lock);
        ++readers;
        changed.notify_all();
        changed.wait (hold, [this]
                      { return open; });
        --readers;
        return 1000.0;
    }

    juce::Time wallTime() const override { return juce::Time (2026, 0, 1, 12, 0); }

    void shut()
    {
        const std::lock_guard<std::mutex> hold (lock);
        open = false;
    }

    void release()
    {
        const std::lock_guard<std::mutex> hold (lock);
        open = true;
        changed.notify_all();
    }

    /** Waits until a read is held at the gate. */
    bool waitForHeldReader (int timeoutMs)
    {
        std::unique_lock<std::mutex> hold (lock);
        return changed.wait_for (hold, std::chrono::milliseconds (timeoutMs), [this]
                                 { return readers > 0; });
    }

private:
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    mutable int readers = 0;
    bool open = true;
};

struct PreviewLifecycle : SessionFixture
{
    static void SetUpTestSuite()
    {
        missing = PreviewStreamServer::prepareClip ({}, clip);
    }

    void SetUp() override
    {
        if (missing.isNotEmpty())
            GTEST_SKIP() << "needed: " << missing;
        SessionFixture::SetUp();
    }

    void TearDown() override
    {
        gatedClock.release();
        preview.reset();
        // A stream let go while its run was held reads this fixture's clock until it ends.
        EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
        server.stop();
        SessionFixture::TearDown();
    }

    /** Makes discovery know a switcher at the address; returns its device key. */
    UID discover (const juce::String& address, bool simulator = false)
    {
        session->getZantorDevices().applyReplies (
            {{address, juce::String ("<zantor name=\"Stage\" serial_no=\"S-") + address + "\" sw_version=\"1.0.04.100\"" + (simulator ? " simulator=\"1\"" : "") + "/>",
              ZantorDevices::wired}});
        return {(int32_t)ZantorDevices::parseIpv4Address (address), DeviceClass::zantor};
    }

    void makePreview (int port) { makePreview (port, clock); }

    void makePreview (int port, Clock& streamClock)
    {
        preview = std::make_unique<RTSPComponent> (*session, deviceKey, PreviewStreamSettings{port, lifecycleUser, lifecyclePassword}, streamClock);
        preview->setBounds (0, 0, 320, 180);
    }

    RTSPComponent::StreamingThread& stream() { return preview->getStream(); }

    bool waitForPicture (int timeoutMs = 10000)
    {
        return runMessageLoopUntil ([&]
                                    {
                                        if (auto* frame = stream().takeLatestFrame())
                                        {
                                            av_frame_free (&frame);
                                            return true;
                                        }
                                        return false; },
                                    timeoutMs);
    }

    /** True once `count` runs have ended and no run is under way or waiting to start. */
    bool endedRuns (int count) { return stream().runsEnded >= count && !stream().isThreadRunning() && !preview->isStartPending(); }

    bool waitForRunsEnded (int count, int timeoutMs = 5000)
    {
        return runMessageLoopUntil ([&]
                                    { return endedRuns (count); },
                                    timeoutMs);
    }

    /** Moves the clock past the three seconds without a packet, counted from the stream's
        last packet, and waits (bounded) for the run to end. A packet still on its way when
        the server froze may arrive after the move and count as the last one: then the clock
        is moved past the limit again, from it. */
    bool stallPastTheLimit (int runs)
    {
        for (int moves = 0; moves < 20; ++moves)
        {
            clock.advanceMs (3001);
            const auto movedTo = (int64_t)clock.monotonicMs();
            const bool over = runMessageLoopUntil ([&]
                                                   { return endedRuns (runs) || stream().lastPacketMs.load() >= movedTo; },
                                                   10000);
            if (!over)
                return false;
            if (endedRuns (runs))
                return true;
        }
        return false;
    }

    static inline juce::String missing;
    static inline juce::File clip;
    /** Counts the repaint requests the stream makes, wherever they come from. */
    std::shared_ptr<std::atomic<int>> countRepaintRequests()
    {
        auto calls = std::make_shared<std::atomic<int>> (0);
        preview->setRepaintRequest ([calls]
                                    { ++*calls; });
        return calls;
    }

    ManualClock clock{1000.0};
    GatedClock gatedClock;
    PreviewStreamServer server;
    Property_Base<UID> deviceKey{emptySessionKey};
    std::unique_ptr<RTSPComponent> preview;
};
} // namespace

TEST_F (PreviewLifecycle, ActiveWithoutASwitcherStartsNothingUntilAKnownKeyArrives)
{
    ASSERT_TRUE (server.start (PreviewStreamServer::Mode::video, clip, lifecycleUser, lifecyclePassword));
    makePreview (server.getPort());
    const auto key = discover ("127.0.0.1");

    preview->active = true;
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_TRUE (preview->isVisible());
    EXPECT_FALSE (stream().isThreadRunning());
    EXPECT_EQ (stream().runsEnded, 0);

    deviceKey = key;
    EXPECT_TRUE (waitForPicture());
    EXPECT_TRUE (stream().connected);
    EXPECT_EQ (stream().address.get(), "127.0.0.1");

    preview->active = false;
    EXPECT_FALSE (preview->isVisible());
    EXPECT_TRUE (waitForRunsEnded (1));
    EXPECT_FALSE (stream().connected);
}

TEST_F (PreviewLifecycle, KeyChangeRestartsAndUnknownOrSimulatorKeysStop)
{
    ASSERT_TRUE (server.start (PreviewStreamServer::Mode::video, clip, lifecycleUser, lifecyclePassword));
    makePreview (server.getPort());
    const auto local = discover ("127.0.0.1");
    // Discovery hands over whatever address the reply came from; one that is not a
    // dotted IPv4 address starts a run that ends before FFmpeg is asked anything.
    const auto malformed = discover ("1.2.3.4@x");
    const auto simulator = discover ("127.0.0.9", true);
    const UID unknown{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.77"), DeviceClass::zantor};

    deviceKey = local;
    preview->active = true;
    ASSERT_TRUE (waitForPicture());

    deviceKey = malformed;
    ASSERT_TRUE (waitForRunsEnded (2)) << "the old run ends and the new one fails at once";
    EXPECT_EQ (stream().address.get(), "1.2.3.4@x");
    EXPECT_FALSE (stream().connected);

    deviceKey = local;
    ASSERT_TRUE (waitForPicture()) << "back to a good switcher: streaming again";

    struct Case
    {
        const char* name;
        UID key;
    };
    for (const auto& c : {Case{"unknown key", unknown}, Case{"simulator", simulator}, Case{"no switcher", emptySessionKey}})
    {
        SCOPED_TRACE (c.name);
        const int before = stream().runsEnded;
        deviceKey = c.key;
        ASSERT_TRUE (waitForRunsEnded (before + 1));
        // A restart would come from the component's timer, whichever period it ran at.
        ASSERT_TRUE (testing_support::runTimersDueWithin (RTSPComponent::viewportRefreshMs));
        ASSERT_TRUE (testing_support::deliverPostedMessages());
        EXPECT_EQ (stream().runsEnded, before + 1) << "stopped, not restarted";
        EXPECT_FALSE (stream().isThreadRunning());
        EXPECT_EQ (stream().takeLatestFrame(), nullptr);

        deviceKey = local;
        ASSERT_TRUE (waitForPicture());
    }
}

TEST_F (PreviewLifecycle, StalledStreamEndsByTheThreeSecondRuleAndWaitsForTheNextKeyChange)
{
    ASSERT_TRUE (server.start (PreviewStreamServer::Mode::video, clip, lifecycleUser, lifecyclePassword));
    makePreview (server.getPort());
    const auto local = discover ("127.0.0.1");
    deviceKey = local;
    preview->active = true;
    ASSERT_TRUE (waitForPicture());

    server.freeze (true);
    ASSERT_TRUE (stallPastTheLimit (1));
    EXPECT_FALSE (stream().connected);

    server.freeze (false);
    // Two rounds of the component's timer, which runs while the stream is wanted.
    for (int round = 0; round < 2; ++round)
        ASSERT_TRUE (testing_support::runTimersDueWithin (RTSPComponent::viewportRefreshMs));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (stream().runsEnded, 1);
    EXPECT_FALSE (stream().isThreadRunning()) << "an ended run is not repeated by itself";

    deviceKey = emptySessionKey;
    deviceKey = local;
    EXPECT_TRUE (waitForPicture());

    // Activation is the other way to start again.
    server.freeze (true);
    ASSERT_TRUE (stallPastTheLimit (2));
    server.freeze (false);
    preview->active = false;
    preview->active = true;
    EXPECT_TRUE (waitForPicture());
}

TEST_F (PreviewLifecycle, StoppingOrSwitchingDuringAStalledOpenDoesNotWaitForTheRun)
{
    emulators::SilentListener listener;
    makePreview (listener.getPort());
    const auto local = discover ("127.0.0.1");
    deviceKey = local;
    preview->active = true;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return stream().isThreadRunning(); },
                                      2000));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return listener.queuedConnections() >= 1; },
                                      2000))
        << "the run connected and waits for an answer";
    ASSERT_TRUE (stream().isThreadRunning()) << "held in the open by the silent listener";

    // Deactivation only asks: the run is still inside FFmpeg when the set returns.
    preview->active = false;
    EXPECT_TRUE (stream().threadShouldExit());
    EXPECT_TRUE (stream().isThreadRunning()) << "the message thread did not wait for the run";
    EXPECT_TRUE (waitForRunsEnded (1, 2000));
    const int queued = listener.queuedConnections();

    // A restart while the previous run is held: the new run waits for it, off the message thread.
    preview->active = true;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return stream().isThreadRunning(); },
                                      2000));
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return listener.queuedConnections() > queued; },
                                      2000))
        << "the new run is held in its open too";
    deviceKey = emptySessionKey;
    deviceKey = local;
    EXPECT_TRUE (preview->isStartPending() || stream().runsEnded == 2);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return stream().runsEnded == 2 && stream().isThreadRunning() && !preview->isStartPending(); },
                                      2000))
        << "the new run started once the old one had ended";

    // Destroying the component while a run is held ends it too.
    preview.reset();
}

TEST_F (PreviewLifecycle, TheScenePreviewPullsTheStreamWithTheSessionsAccountAndPort)
{
    // An account other than the built-in one: only the session's settings can reach it.
    ASSERT_TRUE (server.start (PreviewStreamServer::Mode::video, clip, "stage", "pw:2@x"));
    ZantorConnectionSettings settings;
    settings.preview = {server.getPort(), "stage", "pw:2@x"};
    session->setZantorSettings (settings);

    Property_Base<UIVideoModeType> mode{noView};
    SceneEditCopy scene;
    OverlayEditCopy overlay;
    MediaEditCopy media;
    VideoPanel video (*session, deviceKey, scene, overlay, media, mode);
    video.setBounds (0, 0, 320, 180);
    video.active.set (true);
    deviceKey = discover ("127.0.0.1");

    auto& thread = video.getPreview().getStream();
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      {
                                          if (auto* frame = thread.takeLatestFrame())
                                          {
                                              av_frame_free (&frame);
                                              return true;
                                          }
                                          return false; },
                                      10000));
    EXPECT_TRUE (thread.connected);
    video.active.set (false);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return !thread.isThreadRunning() && !video.getPreview().isStartPending(); },
                                      5000));
}

// Closing the preview (its window going) while the run is held: the close does not wait for
// the run, which ends later and is freed then, and what it calls on its way out reaches
// nobody.
TEST_F (PreviewLifecycle, ClosingWhileTheRunIsHeldReturnsAtOnceAndTheStreamIsFreedOnceItEnds)
{
    emulators::SilentListener listener;
    gatedClock.shut();
    makePreview (listener.getPort(), gatedClock);
    const auto calls = countRepaintRequests();
    deviceKey = discover ("127.0.0.1");
    preview->active = true;
    ASSERT_TRUE (gatedClock.waitForHeldReader (5000)) << "the run is held at its first clock read";

    auto& thread = stream();
    preview.reset();
    // Still held: the stream is the retired threads' now, and its run goes on.
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the close did not wait for the run";
    EXPECT_TRUE (thread.isThreadRunning());
    EXPECT_TRUE (thread.threadShouldExit());
    const int callsAtClose = calls->load();

    gatedClock.release();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000)) << "freed once its run ended";
    EXPECT_EQ (calls->load(), callsAtClose) << "the run's end asked nobody for a repaint";
}

// The same against a switcher that takes the connection and never answers: FFmpeg waits
// inside its read (the test's clock stands still, so no time limit passes). The connection
// is closed once the run ends, and a preview opened again streams as before.
TEST_F (PreviewLifecycle, ClosingWhileStuckOnASilentSwitcherFreesTheStreamAndAReopenedPreviewShowsPictures)
{
    ASSERT_TRUE (server.start (PreviewStreamServer::Mode::video, clip, lifecycleUser, lifecyclePassword));
    emulators::QuietTcpPeer quiet;
    ASSERT_NE (quiet.port(), 0);
    makePreview (quiet.port());
    const auto calls = countRepaintRequests();
    deviceKey = discover ("127.0.0.1");
    preview->active = true;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return quiet.connectionsTaken() == 1; },
                                      5000));
    ASSERT_TRUE (stream().isThreadRunning());

    preview.reset();
    const int callsAtClose = calls->load();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000)) << "the run ended and its stream was freed";
    EXPECT_EQ (calls->load(), callsAtClose) << "the run's end asked nobody for a repaint";
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return quiet.connectionsClosed() == 1; },
                                      5000))
        << "the stream's connection was closed, not left open";

    makePreview (server.getPort());
    preview->active = true;
    EXPECT_TRUE (waitForPicture()) << "a preview opened again shows the switcher's pictures";
}
