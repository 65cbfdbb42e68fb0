// The live preview's life cycle: which switcher it streams, when a run starts and ends,
// and that nothing on the message thread waits for a run to end.

#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "emulators/preview/PreviewStreamServer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "ui/switcher/panels/VideoPanel.h"
#include "ui/switcher/panels/preview/RTSPComponent.h"

extern "C"
{
#include <libavutil/frame.h>
}

using emulators::PreviewStreamServer;
using testing_support::pumpMessages;
using testing_support::runMessageLoopUntil;
using UID = BaseSessionInfo::UID;

namespace
{
constexpr const char* lifecycleUser = "zpreview";
constexpr const char* lifecyclePassword = "quenched";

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
        preview.reset();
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

    void makePreview (int port)
    {
        preview = std::make_unique<RTSPComponent> (*session, deviceKey, PreviewStreamSettings{port, lifecycleUser, lifecyclePassword}, clock);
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

    bool waitForRunsEnded (int count, int timeoutMs = 5000)
    {
        return runMessageLoopUntil ([&]
                                    { return stream().runsEnded >= count && !stream().isThreadRunning() && !preview->isStartPending(); },
                                    timeoutMs);
    }

    static inline juce::String missing;
    static inline juce::File clip;
    ManualClock clock{1000.0};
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
    pumpMessages (100);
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
        pumpMessages (100);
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
    pumpMessages (300); // packets already on their way
    clock.advanceMs (3001);
    ASSERT_TRUE (waitForRunsEnded (1, 3000));
    EXPECT_FALSE (stream().connected);

    server.freeze (false);
    pumpMessages (1200); // more than two rounds of the component's timer
    EXPECT_EQ (stream().runsEnded, 1);
    EXPECT_FALSE (stream().isThreadRunning()) << "an ended run is not repeated by itself";

    deviceKey = emptySessionKey;
    deviceKey = local;
    EXPECT_TRUE (waitForPicture());

    // Activation is the other way to start again.
    server.freeze (true);
    pumpMessages (300);
    clock.advanceMs (3001);
    ASSERT_TRUE (waitForRunsEnded (2, 3000));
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
    pumpMessages (200);
    ASSERT_TRUE (stream().isThreadRunning()) << "held in the open by the silent listener";

    // Deactivation only asks: the run is still inside FFmpeg when the set returns.
    preview->active = false;
    EXPECT_TRUE (stream().threadShouldExit());
    EXPECT_TRUE (stream().isThreadRunning()) << "the message thread did not wait for the run";
    EXPECT_TRUE (waitForRunsEnded (1, 2000));

    // A restart while the previous run is held: the new run waits for it, off the message thread.
    preview->active = true;
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return stream().isThreadRunning(); },
                                      2000));
    pumpMessages (200);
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
