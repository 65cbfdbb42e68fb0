// The live preview's drawing: its viewport in the window's GL surface, and what a 3.2 core
// context (Mesa's llvmpipe under Xvfb) reads back after the preview has rendered.

#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "emulators/preview/PreviewStreamServer.h"
#include "switcher/ZantorDevices.h"
#include "ui/switcher/panels/preview/RTSPComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>

using emulators::PreviewStreamServer;
using testing_support::runMessageLoopUntil;
using UID = BaseSessionInfo::UID;
using Viewport = RTSPComponent::Viewport;

TEST (PreviewViewport, ScaledAndFlippedToTheSurfacesBottomLeftOrigin)
{
    struct Case
    {
        juce::Rectangle<int> bounds;
        int topLevelHeight;
        float scale;
        Viewport expected;
    };
    const Case cases[] = {
        {{100, 50, 640, 360}, 1080, 1.5f, {150, 1005, 960, 540}},
        {{0, 0, 361, 361}, 361, 1.25f, {0, 0, 451, 451}}, // height truncated, width 451.25 rounded
        {{0, 0, 362, 361}, 361, 1.25f, {0, 0, 453, 451}}, // 452.5 rounds away from zero
        {{10, 20, 30, 40}, 100, 1.0f, {10, 40, 30, 40}},
        {{10, 20, 0, 0}, 100, 2.0f, {20, 160, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bounds.toString() + " scale " + juce::String (c.scale));
        const auto v = RTSPComponent::computeViewport (c.bounds, c.topLevelHeight, c.scale);
        EXPECT_EQ (v.x, c.expected.x);
        EXPECT_EQ (v.y, c.expected.y);
        EXPECT_EQ (v.width, c.expected.width);
        EXPECT_EQ (v.height, c.expected.height);
    }
}

namespace
{
constexpr const char* renderUser = "zpreview";
constexpr const char* renderPassword = "quenched";

/** The window's renderer as the scene builder is one: forwards to the preview, after
    filling the whole surface with a marker colour, and reads two pixels back. */
struct ReadbackRenderer : juce::OpenGLRenderer
{
    explicit ReadbackRenderer (RTSPComponent& p)
        : preview (p)
    {
    }

    void newOpenGLContextCreated() override
    {
        preview.newOpenGLContextCreated();
        created = preview.program != RTSPComponent::noObject && preview.vertexArray != RTSPComponent::noObject;
    }

    void renderOpenGL() override
    {
        using namespace juce::gl;
        glClearColor (1.0f, 0.0f, 0.0f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT);
        preview.renderOpenGL();

        upper = readPixel (probeX, upperY);
        lower = readPixel (probeX, lowerY);
        outside = readPixel (2, 2);
        ++frames;
    }

    void openGLContextClosing() override
    {
        preview.openGLContextClosing();
        closedClean = preview.program == RTSPComponent::noObject && preview.vertexShader == RTSPComponent::noObject && preview.fragmentShader == RTSPComponent::noObject && preview.vertexArray == RTSPComponent::noObject && preview.textures[0] == RTSPComponent::noObject && preview.textures[2] == RTSPComponent::noObject;
    }

    static uint32_t readPixel (int x, int y)
    {
        using namespace juce::gl;
        uint8_t rgba[4] = {};
        glReadPixels (x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return ((uint32_t)rgba[0] << 16) | ((uint32_t)rgba[1] << 8) | rgba[2];
    }

    /** Waits until `frames` rendered after now. */
    bool waitForFrames (int count, int timeoutMs = 5000)
    {
        const int target = frames + count;
        return runMessageLoopUntil ([&]
                                    { return frames >= target; },
                                    timeoutMs);
    }

    RTSPComponent& preview;
    std::atomic<int> probeX{0}, upperY{0}, lowerY{0};
    std::atomic<uint32_t> upper{0}, lower{0}, outside{0};
    std::atomic<int> frames{0};
    std::atomic<bool> created{false}, closedClean{false};
};

bool rgbClose (uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {16, 8, 0})
        if (std::abs ((int)((a >> shift) & 0xff) - (int)((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

juce::String rgbText (uint32_t rgb)
{
    return juce::String::toHexString ((int)rgb).paddedLeft ('0', 6);
}

struct PreviewRendering : SessionFixture
{
    static void SetUpTestSuite()
    {
        // Two halves, so a picture drawn upside down shows.
        missing = PreviewStreamServer::prepareClip ({"yuv420p", "0x3366cc", "0xcc6633"}, clip);
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            missing << "a display (run under xvfb-run)";
    }

    void SetUp() override
    {
        if (missing.isNotEmpty())
            GTEST_SKIP() << "needed: " << missing;
        SessionFixture::SetUp();
        ASSERT_TRUE (server.start (PreviewStreamServer::Mode::video, clip, renderUser, renderPassword)) << server.getOutput();

        session->getZantorDevices().applyReplies ({{"127.0.0.1", "<zantor name=\"Stage\" serial_no=\"S1\" sw_version=\"1.0.04.100\"/>", ZantorDevices::wired}});
        key = {(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.1"), DeviceClass::zantor};

        preview = std::make_unique<RTSPComponent> (*session, deviceKey, PreviewStreamSettings{server.getPort(), renderUser, renderPassword});
        window.setOpaque (true);
        window.addChildComponent (*preview);
        window.setBounds (100, 100, 400, 300);
        preview->setBounds (50, 40, 320, 180);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);

        renderer = std::make_unique<ReadbackRenderer> (*preview);
        // A quarter of the picture from its top and from its bottom, in the surface's
        // bottom-left coordinates (the viewport is 50, 80, 320, 180).
        renderer->probeX = 50 + 160;
        renderer->upperY = 80 + 135;
        renderer->lowerY = 80 + 45;
        context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
        context.setRenderer (renderer.get());
        context.setComponentPaintingEnabled (false);
        // Drawn on demand, as the scene builder draws it: when a picture arrives and when
        // the stream begins or ends.
        context.setContinuousRepainting (false);
        preview->setRepaintRequest ([this]
                                    { context.triggerRepaint(); });
        context.attachTo (window);
    }

    void TearDown() override
    {
        if (preview != nullptr)
            preview->setRepaintRequest ({});
        context.detach();
        if (renderer != nullptr)
        {
            EXPECT_TRUE (renderer->closedClean) << "every GL object deleted and its name back at 1281";
        }
        preview.reset();
        renderer.reset();
        server.stop();
        SessionFixture::TearDown();
    }

    static inline juce::String missing;
    static inline juce::File clip;
    PreviewStreamServer server;
    Property_Base<UID> deviceKey{emptySessionKey};
    UID key;
    juce::Component window;
    std::unique_ptr<RTSPComponent> preview;
    std::unique_ptr<ReadbackRenderer> renderer;
    juce::OpenGLContext context;
};
} // namespace

TEST_F (PreviewRendering, StreamedColoursReadBackWithinThreePerChannelUprightAndInsideTheViewportOnly)
{
    deviceKey = key;
    preview->active = true;
    ASSERT_TRUE (renderer->waitForFrames (2, 10000)) << "no frames rendered: no GL context";
    ASSERT_TRUE (renderer->created) << "the 3.2 core shaders did not build";
    EXPECT_EQ (preview->getViewport(), (Viewport{50, 80, 320, 180}));

    const bool drawn = runMessageLoopUntil ([&]
                                            { return rgbClose (renderer->upper, 0x3366cc, 3) && rgbClose (renderer->lower, 0xcc6633, 3); },
                                            10000);
    EXPECT_TRUE (drawn) << "read back " << rgbText (renderer->upper) << " above, " << rgbText (renderer->lower) << " below";
    EXPECT_EQ (renderer->outside.load(), 0xff0000u) << "the preview touched the surface outside its viewport";

    // Stopped: the viewport is cleared to black on the next render.
    preview->active = false;
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return renderer->upper == 0u && renderer->lower == 0u; },
                                      5000))
        << "read back " << rgbText (renderer->upper);
    EXPECT_EQ (renderer->outside.load(), 0xff0000u);
}

TEST_F (PreviewRendering, ZeroSizeDrawsNothingNotEvenBlack)
{
    preview->setBounds (50, 40, 0, 180);
    deviceKey = key;
    preview->active = true;
    ASSERT_TRUE (renderer->waitForFrames (3, 10000));
    EXPECT_EQ (preview->getViewport().width, 0);
    EXPECT_EQ (renderer->upper.load(), 0xff0000u) << "read back " << rgbText (renderer->upper);

    preview->setBounds (50, 40, 320, 0);
    ASSERT_TRUE (renderer->waitForFrames (3));
    EXPECT_EQ (renderer->lower.load(), 0xff0000u);
}
