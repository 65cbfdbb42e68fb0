#include "ui/switcher/panels/preview/RTSPComponent.h"

#include "core/Session.h"
#include "switcher/ZantorDevices.h"
#include "sync/RetiredThreads.h"
#include "sync/ThreadChecks.h"

#include <juce_opengl/juce_opengl.h>

extern "C"
{
#include <libavutil/frame.h>
}

#include <cmath>
#include <iostream>

using namespace juce::gl;

namespace
{
constexpr const char* vertexShaderSource = R"(#version 150 core
const vec2 verts[4] = vec2[4] (vec2 (-1.0, -1.0), vec2 (-1.0, 1.0), vec2 (1.0, -1.0), vec2 (1.0, 1.0));
const vec2 texcoords[4] = vec2[4] (vec2 (0.0, 1.0), vec2 (0.0, 0.0), vec2 (1.0, 1.0), vec2 (1.0, 0.0));
out vec2 v_coord;
void main()
{
    v_coord = texcoords[gl_VertexID];
    gl_Position = vec4 (verts[gl_VertexID], 0.0, 1.0);
}
)";

// BT.601 for limited-range (16 to 235) video, which the switcher sends.
constexpr const char* fragmentShaderSource = R"(#version 150 core
uniform sampler2D y_tex;
uniform sampler2D u_tex;
uniform sampler2D v_tex;
in vec2 v_coord;
out vec4 fragcolor;
const vec3 offset = vec3 (-0.0625, -0.5, -0.5);
const vec3 R_cf = vec3 (1.164383, 0.000000, 1.596027);
const vec3 G_cf = vec3 (1.164383, -0.391762, -0.812968);
const vec3 B_cf = vec3 (1.164383, 2.017232, 0.000000);
void main()
{
    vec3 yuv = vec3 (texture (y_tex, v_coord).r, texture (u_tex, v_coord).r, texture (v_tex, v_coord).r) + offset;
    fragcolor = vec4 (dot (yuv, R_cf), dot (yuv, G_cf), dot (yuv, B_cf), 1.0);
}
)";

/** Compiles one shader; 1281 (after reporting it) when it does not compile. */
GLuint compileShader (GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader (kind);
    glShaderSource (shader, 1, &source, nullptr);
    glCompileShader (shader);
    GLint status = GL_FALSE;
    glGetShaderiv (shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
    {
        std::cerr << "failed to compile shader" << std::endl;
        glDeleteShader (shader);
        return RTSPComponent::noObject;
    }
    return shader;
}

int roundHalfAway (float value)
{
    return (int)std::lround (value);
}
} // namespace

RTSPComponent::RTSPComponent (Session& s, Property_Base<BaseSessionInfo::UID>& key, PreviewStreamSettings settings, Clock& clock)
    : session (s)
    , deviceKey (key)
    , stream (std::make_unique<StreamingThread> (std::move (settings), clock))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (auto& v : viewport)
        v = 0;
    setOpaque (true);
    activeConnection = active.changed.connect ([this] (bool isActive)
                                               { setActive (isActive); });
}

RTSPComponent::~RTSPComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    deviceChanged (emptySessionKey);
    setVisible (false);
    deviceBinding.stopFollowing();
    activeConnection.disconnect();
    // The run was asked to end, but a run held by a switcher that has gone quiet sees that
    // only at FFmpeg's next poll of the interrupt callback: the window does not wait for it.
    // The stream goes to the retired threads, which free it once its run has ended; from
    // here on it calls nothing of its owner's.
    stream->setPictureChanged ({});
    RetiredThreads::shared().retire (std::move (stream));
}

void RTSPComponent::setActive (bool isActive)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    deviceBinding.followKeyWhile (isActive, deviceKey, emptySessionKey, [this] (BaseSessionInfo::UID key)
                                  { deviceChanged (key); });
    setVisible (isActive);
}

void RTSPComponent::deviceChanged (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (key == emptySessionKey)
    {
        stopStream();
        return;
    }

    const auto record = session.getZantorDevices().getDevice ((uint32_t)key.id);
    if (!record || record->simulator)
    {
        // A switcher discovery does not know, or a simulator, has no stream to show; the
        // stream of the switcher shown before is not the picture of this one.
        stopStream();
        return;
    }

    streamWanted = true;
    updateViewport();
    requestStart (record->address);
}

void RTSPComponent::stopStream()
{
    stopTimer();
    streamWanted = false;
    startPending = false;
    stream->signalThreadShouldExit();
}

void RTSPComponent::requestStart (const juce::String& address)
{
    stream->address.set (address);
    // Whatever runs now belongs to the previous key or activation.
    stream->signalThreadShouldExit();
    startPending = true;
    startIfIdle();
}

void RTSPComponent::startIfIdle()
{
    if (startPending && !stream->isThreadRunning())
    {
        startPending = false;
        stream->startThread (juce::Thread::Priority::normal);
    }

    if (streamWanted)
    {
        const int interval = startPending ? pendingStartCheckMs : viewportRefreshMs;
        if (getTimerInterval() != interval)
            startTimer (interval);
    }
}

void RTSPComponent::timerCallback()
{
    updateViewport();
    startIfIdle();
}

void RTSPComponent::resized()
{
    updateViewport();
}

void RTSPComponent::setStreamSettings (const PreviewStreamSettings& settings)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    stream->setSettings (settings);
}

RTSPComponent::Viewport RTSPComponent::computeViewport (juce::Rectangle<int> bounds, int topLevelHeight, float scale)
{
    Viewport v;
    v.x = roundHalfAway ((float)bounds.getX() * scale);
    v.y = roundHalfAway ((float)(topLevelHeight - bounds.getY() - bounds.getHeight()) * scale);
    v.width = roundHalfAway ((float)bounds.getWidth() * scale);
    v.height = (int)((float)bounds.getHeight() * scale);
    return v;
}

void RTSPComponent::updateViewport()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    auto* top = getTopLevelComponent();
    const auto inTop = top->getLocalArea (this, getLocalBounds());

    float scale = 1.0f;
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        scale = (float)display->scale;

    const auto v = computeViewport (inTop, top->getHeight(), scale);
    viewport[0] = v.x;
    viewport[1] = v.y;
    viewport[2] = v.width;
    viewport[3] = v.height;
}

RTSPComponent::Viewport RTSPComponent::getViewport() const
{
    return {viewport[0].load(), viewport[1].load(), viewport[2].load(), viewport[3].load()};
}

void RTSPComponent::newOpenGLContextCreated()
{
    for (auto& texture : textures)
    {
        GLuint name = 0;
        glGenTextures (1, &name);
        texture = name;
        glBindTexture (GL_TEXTURE_2D, name);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture (GL_TEXTURE_2D, 0);
    }

    vertexShader = compileShader (GL_VERTEX_SHADER, vertexShaderSource);
    if (vertexShader == noObject)
        return;
    fragmentShader = compileShader (GL_FRAGMENT_SHADER, fragmentShaderSource);
    if (fragmentShader == noObject)
        return;

    program = glCreateProgram();
    glAttachShader (program, vertexShader);
    glAttachShader (program, fragmentShader);
    glLinkProgram (program);
    GLint linked = GL_FALSE;
    glGetProgramiv (program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        return;

    static constexpr const char* samplerNames[3] = {"y_tex", "u_tex", "v_tex"};
    for (size_t i = 0; i < 3; ++i)
        samplerLocations[i] = glGetUniformLocation (program, samplerNames[i]);
    GLuint vao = 0;
    glGenVertexArrays (1, &vao);
    vertexArray = vao;
}

void RTSPComponent::renderOpenGL()
{
    const Viewport v = getViewport();
    if (v.width <= 0 || v.height <= 0)
        return;

    glViewport (v.x, v.y, v.width, v.height);
    // Clears stay inside the picture's rectangle: the rest of the surface is the window's.
    glEnable (GL_SCISSOR_TEST);
    glScissor (v.x, v.y, v.width, v.height);

    const bool ready = program != noObject && vertexArray != noObject;
    if (stream->threadShouldExit() || !stream->connected || !ready)
    {
        glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT);
        glDisable (GL_SCISSOR_TEST);
        return;
    }

    // The sampler uniforms below belong to the program in use, so it is made current first.
    glUseProgram (program);
    glDisable (GL_DEPTH_TEST);

    bool uploaded = false;
    {
        const std::lock_guard<std::mutex> guard (stream->frameMutex);
        if (!stream->threadShouldExit() && stream->newFrame)
        {
            AVFrame* frame = std::exchange (stream->latestFrame, nullptr);
            stream->newFrame = false;
            if (frame != nullptr)
            {
                for (int i = 0; i < 3; ++i)
                {
                    const int width = i == 0 ? frame->width : frame->width / 2;
                    const int height = i == 0 ? frame->height : frame->height / 2;
                    glActiveTexture ((GLenum)(GL_TEXTURE0 + i));
                    glBindTexture (GL_TEXTURE_2D, textures[(size_t)i]);
                    glUniform1i (samplerLocations[(size_t)i], i);
                    glPixelStorei (GL_UNPACK_ROW_LENGTH, frame->linesize[i]);
                    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
                    glTexImage2D (GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, frame->data[i]);
                }
                uploaded = true;
                stream->releasePicture (frame);
            }
        }
    }

    if (!uploaded)
    {
        for (int i = 0; i < 3; ++i)
        {
            glActiveTexture ((GLenum)(GL_TEXTURE0 + i));
            glBindTexture (GL_TEXTURE_2D, textures[(size_t)i]);
            glUniform1i (samplerLocations[(size_t)i], i);
        }
    }

    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindVertexArray (vertexArray);
    glDrawArrays (GL_TRIANGLE_STRIP, 0, 4);

    for (int i = 0; i < 3; ++i)
    {
        glActiveTexture ((GLenum)(GL_TEXTURE0 + i));
        glBindTexture (GL_TEXTURE_2D, 0);
    }
    glBindVertexArray (0);
    glUseProgram (0);
    glEnable (GL_DEPTH_TEST);
    glPixelStorei (GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
    glDisable (GL_SCISSOR_TEST);
}

void RTSPComponent::openGLContextClosing()
{
    if (vertexShader != noObject)
        glDeleteShader (std::exchange (vertexShader, noObject));
    if (fragmentShader != noObject)
        glDeleteShader (std::exchange (fragmentShader, noObject));
    if (program != noObject)
        glDeleteProgram (std::exchange (program, noObject));
    if (vertexArray != noObject)
    {
        GLuint vao = std::exchange (vertexArray, noObject);
        glDeleteVertexArrays (1, &vao);
    }
    for (auto& texture : textures)
    {
        if (texture != noObject)
        {
            GLuint name = std::exchange (texture, noObject);
            glDeleteTextures (1, &name);
        }
    }
    samplerLocations = {(int32_t)noObject, (int32_t)noObject, (int32_t)noObject};
}
