#pragma once

// The scene builder's live picture: follows the switcher of its window's device key while
// `active` holds, pulls that switcher's preview stream and draws the newest picture with
// OpenGL. It owns no context: the window's OpenGL renderer calls newOpenGLContextCreated,
// renderOpenGL and openGLContextClosing from its own callbacks of those names, and the
// picture goes into this component's rectangle of the window through `viewport`.
//
// Threads: construction, destruction, `active`, the device key and the layout run on the
// message thread (asserted); none of them waits for the network: a stop only asks the run
// to end, a restart starts the stream once the previous run has ended (checked every
// 20 ms), and destruction hands a stream whose run has not ended yet to the retired
// threads (sync/RetiredThreads.h), which free it later; the clock given must outlive that
// run (the system clock does). The three GL operations run on the OpenGL render thread; they share with the
// message thread only the atomics of `viewport` and the stream's hand-over.

#include "core/BaseSessionInfo.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/preview/PreviewStreamUrl.h"
#include "ui/switcher/panels/preview/RTSPStreamingThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class Session;

class RTSPComponent : public juce::Component,
                      private juce::Timer
{
public:
    using StreamingThread = RTSPStreamingThread;

    /** The GL name that stands for no object. */
    static constexpr uint32_t noObject = 1281;
    /** How often a start that waits for the previous run to end looks again, and how
        often the viewport is recomputed while a stream is wanted. */
    static constexpr int pendingStartCheckMs = 20, viewportRefreshMs = 500;

    /** The GL viewport of the picture, in physical pixels with the origin bottom left. */
    struct Viewport
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;

        bool operator== (const Viewport&) const = default;
    };

    /** Follows `deviceKey` (the window's) through the session's discovery; starts nothing.
        `clock` times the stream's connect and stall limits. */
    RTSPComponent (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, PreviewStreamSettings settings = {}, Clock& clock = Clock::system());
    /** Asks the stream to end without waiting for it: a run still held is freed once it has
        ended, and calls nothing of this component's or the repaint request's meanwhile. */
    ~RTSPComponent() override;

    /** True while the live picture is wanted; set by the host. */
    Property_Base<bool> active{false};

    /** Creates the three textures, the two shaders, the program and the vertex array.
        OpenGL render thread, with the context current. */
    void newOpenGLContextCreated();
    /** Uploads the newest picture if one waits and draws the last one into the viewport;
        clears it to opaque black while no stream is connected; draws nothing at zero size.
        OpenGL render thread. */
    void renderOpenGL();
    /** Deletes the GL objects that exist and sets their names back to 1281. OpenGL render thread. */
    void openGLContextClosing();

    /** Draws nothing: the picture comes from renderOpenGL. */
    void paint (juce::Graphics&) override {}
    /** Recomputes the viewport. */
    void resized() override;

    /** Returns the viewport as the renderer will read it. */
    Viewport getViewport() const;
    /** Returns the viewport of a rectangle in a top-level component `topLevelHeight`
        logical pixels high, on a display of scale `scale`. */
    static Viewport computeViewport (juce::Rectangle<int> bounds, int topLevelHeight, float scale);

    /** Replaces the stream account and port; used from the next start on. */
    void setStreamSettings (const PreviewStreamSettings& settings);

    /** Asks for a draw (the owner's GL context's repaint) whenever the picture changes:
        called on the streaming thread. An empty function stops the requests. */
    void setRepaintRequest (std::function<void()> request) { stream->setPictureChanged (std::move (request)); }

    /** Returns the stream; tests watch its run through it. */
    StreamingThread& getStream() { return *stream; }

    /** Returns true while a start waits for the previous run to end. */
    bool isStartPending() const { return startPending; }

    /** The GL names, 1281 while an object does not exist (read on the render thread). */
    uint32_t vertexShader = noObject, fragmentShader = noObject, program = noObject, vertexArray = noObject;
    std::array<uint32_t, 3> textures{noObject, noObject, noObject};
    std::array<int32_t, 3> samplerLocations{(int32_t)noObject, (int32_t)noObject, (int32_t)noObject};

private:
    void setActive (bool isActive);
    void deviceChanged (BaseSessionInfo::UID key);
    void updateViewport();
    void timerCallback() override;
    void stopStream();
    void requestStart (const juce::String& address);
    void startIfIdle();

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    std::unique_ptr<StreamingThread> stream;
    std::array<std::atomic<int>, 4> viewport{};
    RecordBinding deviceBinding;
    sigslot::scoped_connection activeConnection;
    bool startPending = false;
    bool streamWanted = false;
    int timerTicks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RTSPComponent)
};
