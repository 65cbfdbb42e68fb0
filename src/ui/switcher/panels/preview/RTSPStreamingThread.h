#pragma once

// The worker that pulls the switcher's live preview: one run is one connection attempt
// and, when it succeeds, one stream, decoded until it fails, stalls or is asked to end.
// Only the newest picture is kept; the renderer takes it under frameMutex.
//
// Threads: the message thread sets `address`, starts the thread and asks it to exit;
// nothing there waits for the network: an exit request makes the interrupt callback abort
// whatever FFmpeg call is blocking, so a run ends within one of FFmpeg's 100 ms polls.
// The streaming thread runs `run` and the interrupt callback. The OpenGL render thread
// reads `connected` and the exit request without a lock and takes the newest picture.
// Time limits read the given Clock: 2 s to get connected, then 3 s without a packet.
// FFmpeg is loaded through the given FFmpegLibrary at the first run that has a URL to open
// (or the first picture handed over); a run whose FFmpeg cannot be loaded ends as one that
// cannot open its stream, with the loader's reason in the log.
// An owner that goes while a run is still held hands the stream to the retired threads
// (sync/RetiredThreads.h), which free it once the run has ended: the clock must outlive
// that run, and the owner clears the picture-changed callback first.

#include "switcher/FFmpegLibrary.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "ui/switcher/panels/preview/PreviewStreamUrl.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

struct AVFrame;
struct AVPacket;
struct SwsContext;

class RTSPStreamingThread : public juce::Thread
{
public:
    /** Longest time from the start of an open until the decoder is ready. */
    static constexpr int64_t connectLimitMs = 2000;
    /** Longest time without any packet once connected. */
    static constexpr int64_t stallLimitMs = 3000;

    /** Names the thread "ZantorRTSP"; not started. The packet and frame are allocated at the
        first run that opens a stream, so that building a preview loads no FFmpeg. */
    explicit RTSPStreamingThread (PreviewStreamSettings settings = {}, Clock& clock = Clock::system(),
                                  FFmpegLibrary& ffmpeg = FFmpegLibrary::shared());
    /** Frees the packet, the frames and any untaken picture; called once the run has ended. */
    ~RTSPStreamingThread() override;

    /** The switcher's dotted IPv4 address; read once at the start of each run. */
    Property_Base<std::recursive_mutex, juce::String> address;

    /** True from the decoder's opening until the read loop has ended. */
    std::atomic<bool> connected{false};
    /** Clock milliseconds taken just before the stream is opened. */
    std::atomic<int64_t> connectStartMs{0};
    /** Clock milliseconds of the last packet read (or of the connection). */
    std::atomic<int64_t> lastPacketMs{0};
    /** Set by the interrupt callback when a time limit has passed; the run then ends. */
    std::atomic<bool> limitPassed{false};

    /** Guards latestFrame and newFrame. */
    std::mutex frameMutex;
    /** True while latestFrame holds a picture the renderer has not taken. */
    bool newFrame = false;
    /** The newest picture, 8-bit planar YUV 4:2:0; the renderer takes and frees it. */
    AVFrame* latestFrame = nullptr;

    /** Replaces the account and port used from the next run on (message thread, between runs). */
    void setSettings (const PreviewStreamSettings& newSettings);

    /** Returns 1 (abort) when the thread is asked to exit or a time limit has passed,
        else 0. Installed as FFmpeg's interrupt callback with the thread as `opaque`. */
    static int rtspInterruptCallback (void* opaque);

    /** Hands a decoded picture over as the newest one (a new reference, no pixel copy);
        other formats than 8-bit planar YUV 4:2:0 are converted first. Returns false when
        the picture can be neither used nor converted. Streaming thread. */
    bool publishFrame (const AVFrame& frame);

    /** Takes the newest picture if one is waiting (the caller frees it with releasePicture);
        nullptr otherwise. Any thread; this is the renderer's hand-over. */
    AVFrame* takeLatestFrame();

    /** Frees a picture taken from this stream; nullptr does nothing. Any thread. */
    void releasePicture (AVFrame* picture);

    /** Called on the streaming thread when a new picture waits and when a connection begins
        or ends, so that the owner draws only then. Any thread; once this returns, the
        previous callback is no longer running and is never called again. */
    void setPictureChanged (std::function<void()> callback);

    /** The number of runs that ended; a test's way to see a run finish. */
    std::atomic<int> runsEnded{0};

private:
    void run() override;
    /** One connection attempt and its stream; returns when it ends. */
    void runOnce();
    /** Frees the untaken picture, if any. */
    void dropLatestFrame();

    /** Tells the owner that what it draws has changed. */
    void notifyPictureChanged();

    std::mutex callbackMutex;
    std::function<void()> pictureChanged;
    std::mutex settingsMutex;
    PreviewStreamSettings settings;
    Clock& clock;
    FFmpegLibrary& library;
    AVPacket* packet = nullptr;
    AVFrame* decodeFrame = nullptr;
    SwsContext* converter = nullptr;

    JUCE_DECLARE_NON_COPYABLE (RTSPStreamingThread)
};
