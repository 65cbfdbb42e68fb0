#pragma once

// The switcher's side of the live preview for tests: GStreamer's RTSP server on 127.0.0.1
// (a Python program over gst-rtsp-server) serving clips that ffmpeg makes, behind a
// basic-auth account. Also the two peers that are not servers at all: a port that refuses
// and a listener that accepts and never answers.

#include "emulators/LocalPeer.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace emulators
{
/** One clip: a solid colour (or two, upper and lower half) in a pixel format, 30 frames a second with a key frame each second. */
struct PreviewClip
{
    juce::String pixelFormat{"yuv420p"};
    juce::String colour{"0x3366cc"};
    /** When set, the lower half of the picture has this colour. */
    juce::String bottomColour;
    int width = 320;
    int height = 180;
    int seconds = 30;
};

class PreviewStreamServer
{
public:
    /** What the server's one mount offers. */
    enum class Mode
    {
        video,      ///< the clip's H.264 stream
        audioFirst, ///< an audio stream, then the clip's video stream
        audioOnly,  ///< an audio stream and no video
        live        ///< a live picture stamped with its send time; the clip's name is "WIDTHxHEIGHT"
    };

    PreviewStreamServer();
    ~PreviewStreamServer();

    /** Returns an empty text when ffmpeg (with libx264) and GStreamer's RTSP server for
        Python are present, else what is missing. */
    static juce::String missingTools();

    /** Makes the clip (once per description) in a folder kept for the process; returns the file. */
    static juce::File makeClip (const PreviewClip& clip);

    /** Makes the clip into `file` when the tools are present; returns what is missing
        (empty when the clip is ready), for a test to skip with. */
    static juce::String prepareClip (const PreviewClip& clip, juce::File& file);

    /** Starts the server on a free port of `address` (a loopback one); true once it listens. */
    bool start (Mode mode, const juce::File& clip, const juce::String& user, const juce::String& password,
                const juce::String& address = "127.0.0.1");

    /** Freezes (SIGSTOP) or thaws (SIGCONT) the server process. */
    void freeze (bool frozen);

    /** Stops the server. */
    void stop();

    int getPort() const { return peer.getPort(); }
    /** Returns the number of DESCRIBE requests the server has seen. */
    int describeCount() const;
    juce::String getOutput() const { return peer.getOutput(); }

private:
    LocalPeer peer;
    bool frozen = false;
};

/** A TCP listener on 127.0.0.1 that never accepts: the kernel completes each connection
    and keeps what the client sends, and nothing ever answers. */
class SilentListener
{
public:
    SilentListener();
    ~SilentListener();
    int getPort() const { return port; }
    /** The connections the kernel completed and holds for the listener (none is ever
        accepted, so a client that gave up still counts); -1 when it cannot tell. */
    int queuedConnections() const;

private:
    int fd = -1;
    int port = 0;
};
} // namespace emulators
