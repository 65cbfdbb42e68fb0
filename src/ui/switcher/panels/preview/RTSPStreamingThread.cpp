#include "ui/switcher/panels/preview/RTSPStreamingThread.h"

#include "switcher/FFmpegFunctions.h"

namespace
{
/** The protocols a preview URL may lead FFmpeg to: RTSP with RTP over UDP or TCP. */
constexpr const char* allowedProtocols = "rtsp,rtp,udp,tcp";

int64_t nowMs (Clock& clock)
{
    return (int64_t)clock.monotonicMs();
}

/** Frees what a run opened, in the order FFmpeg expects, whatever point it reached. */
struct RunResources
{
    const FFmpegFunctions& ff;
    AVFormatContext* format = nullptr;
    bool inputOpen = false;
    AVCodecContext* codec = nullptr;

    ~RunResources()
    {
        ff.avcodec_free_context (&codec);
        if (inputOpen)
        {
            ff.av_read_pause (format);
            ff.avformat_close_input (&format);
        }
        else
        {
            ff.avformat_free_context (format);
        }
    }
};

/** True when every plane the format has is present and not empty. */
bool hasPlanes (const FFmpegFunctions& ff, const AVFrame& frame)
{
    const int planes = ff.av_pix_fmt_count_planes ((AVPixelFormat)frame.format);
    if (planes <= 0)
        return false;
    for (int i = 0; i < planes; ++i)
        if (frame.data[i] == nullptr || frame.linesize[i] == 0)
            return false;
    return true;
}

/** True for a picture the renderer can upload as it is: 8-bit planar 4:2:0 whose lines
    hold at least the width the renderer reads. */
bool isUploadable (const AVFrame& frame)
{
    const int widths[3] = {frame.width, frame.width / 2, frame.width / 2};
    for (int i = 0; i < 3; ++i)
        if (frame.linesize[i] < widths[i])
            return false;
    return true;
}
} // namespace

RTSPStreamingThread::RTSPStreamingThread (PreviewStreamSettings s, Clock& c, FFmpegLibrary& ffmpeg)
    : juce::Thread ("ZantorRTSP")
    , settings (std::move (s))
    , clock (c)
    , library (ffmpeg)
{
}

RTSPStreamingThread::~RTSPStreamingThread()
{
    // The owner frees the stream only once its run has ended (a run still held goes to the
    // retired threads instead), so nothing is waited for here.
    jassert (!isThreadRunning());

    connected = false;
    // Anything allocated was allocated through the loaded libraries: a stream that never
    // got that far does not load them now.
    if (packet != nullptr || decodeFrame != nullptr || latestFrame != nullptr || converter != nullptr)
    {
        const auto& ff = *library.functions();
        ff.av_packet_free (&packet);
        ff.av_frame_free (&decodeFrame);
        ff.av_frame_free (&latestFrame);
        ff.sws_freeContext (converter);
    }
}

void RTSPStreamingThread::setSettings (const PreviewStreamSettings& newSettings)
{
    const std::lock_guard<std::mutex> guard (settingsMutex);
    settings = newSettings;
}

int RTSPStreamingThread::rtspInterruptCallback (void* opaque)
{
    auto* self = static_cast<RTSPStreamingThread*> (opaque);
    if (self == nullptr || self->threadShouldExit())
        return 1;

    // Once a limit has passed the run is over: FFmpeg answers an abort by flushing what its
    // parsers hold, and that last packet must not count as the stream coming back.
    if (self->limitPassed)
        return 1;

    const auto now = nowMs (self->clock);
    const bool passed = self->connected ? now - self->lastPacketMs.load() > stallLimitMs
                                        : now - self->connectStartMs.load() > connectLimitMs;
    if (passed)
        self->limitPassed = true;
    return passed ? 1 : 0;
}

bool RTSPStreamingThread::publishFrame (const AVFrame& frame)
{
    const auto* loaded = library.functions();
    if (loaded == nullptr)
        return false;
    const auto& ff = *loaded;

    if (frame.width <= 0 || frame.height <= 0 || frame.format < 0 || !hasPlanes (ff, frame))
        return false;

    AVFrame* picture = nullptr;
    if (frame.format == AV_PIX_FMT_YUV420P)
    {
        if (!isUploadable (frame))
            return false;
        picture = ff.av_frame_clone (&frame);
    }
    else
    {
        // Other decoders' outputs (4:2:2, 4:4:4, NV12, 10-bit, full range) become the one
        // format the renderer draws; a format swscale cannot read ends the run.
        if (!ff.sws_isSupportedInput ((AVPixelFormat)frame.format))
            return false;
        converter = ff.sws_getCachedContext (converter, frame.width, frame.height, (AVPixelFormat)frame.format,
                                             frame.width, frame.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                             nullptr, nullptr, nullptr);
        if (converter == nullptr)
            return false;
        picture = ff.av_frame_alloc();
        if (picture == nullptr)
            return false;
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = frame.width;
        picture->height = frame.height;
        if (ff.av_frame_get_buffer (picture, 0) < 0 || ff.sws_scale (converter, frame.data, frame.linesize, 0, frame.height, picture->data, picture->linesize) != frame.height)
            ff.av_frame_free (&picture);
    }

    if (picture == nullptr)
        return false;

    {
        const std::lock_guard<std::mutex> guard (frameMutex);
        ff.av_frame_free (&latestFrame);
        latestFrame = picture;
        newFrame = true;
    }
    notifyPictureChanged();
    return true;
}

void RTSPStreamingThread::setPictureChanged (std::function<void()> callback)
{
    const std::lock_guard<std::mutex> guard (callbackMutex);
    pictureChanged = std::move (callback);
}

void RTSPStreamingThread::notifyPictureChanged()
{
    const std::lock_guard<std::mutex> guard (callbackMutex);
    if (pictureChanged)
        pictureChanged();
}

AVFrame* RTSPStreamingThread::takeLatestFrame()
{
    const std::lock_guard<std::mutex> guard (frameMutex);
    if (!newFrame)
        return nullptr;
    newFrame = false;
    return std::exchange (latestFrame, nullptr);
}

void RTSPStreamingThread::releasePicture (AVFrame* picture)
{
    // A picture exists only once the libraries have loaded.
    if (picture != nullptr)
        library.functions()->av_frame_free (&picture);
}

void RTSPStreamingThread::run()
{
    dropLatestFrame();
    runOnce();
    connected = false;
    // A picture nobody took belongs to a stream that has ended; the next run, perhaps of
    // another switcher, must not show it.
    dropLatestFrame();
    notifyPictureChanged();
    ++runsEnded;
}

void RTSPStreamingThread::dropLatestFrame()
{
    const std::lock_guard<std::mutex> guard (frameMutex);
    if (latestFrame != nullptr)
        library.functions()->av_frame_free (&latestFrame);
    newFrame = false;
}

void RTSPStreamingThread::runOnce()
{
    connected = false;
    limitPassed = false;

    PreviewStreamSettings account;
    {
        const std::lock_guard<std::mutex> guard (settingsMutex);
        account = settings;
    }
    const auto url = buildPreviewStreamUrl (account, address.get());
    if (!url)
        return;

    const auto* loaded = library.functions();
    if (loaded == nullptr)
    {
        juce::Logger::writeToLog ("Preview stream: " + library.getError());
        return;
    }
    const auto& ff = *loaded;
    if (packet == nullptr)
        packet = ff.av_packet_alloc();
    if (decodeFrame == nullptr)
        decodeFrame = ff.av_frame_alloc();
    if (packet == nullptr || decodeFrame == nullptr)
        return;

    RunResources run{ff};
    run.format = ff.avformat_alloc_context();
    if (run.format == nullptr)
        return;

    run.format->interrupt_callback.callback = &RTSPStreamingThread::rtspInterruptCallback;
    run.format->interrupt_callback.opaque = this;

    AVDictionary* options = nullptr;
    ff.av_dict_set (&options, "protocol_whitelist", allowedProtocols, 0);

    connectStartMs = nowMs (clock);
    const int opened = ff.avformat_open_input (&run.format, url->toRawUTF8(), nullptr, &options);
    ff.av_dict_free (&options);
    if (opened != 0)
    {
        // avformat_open_input frees the context itself on failure.
        run.format = nullptr;
        return;
    }
    run.inputOpen = true;

    if (ff.avformat_find_stream_info (run.format, nullptr) < 0)
        return;

    int videoIndex = -1;
    for (unsigned i = 0; i < run.format->nb_streams; ++i)
    {
        const auto* parameters = run.format->streams[i]->codecpar;
        if (parameters != nullptr && parameters->codec_type == AVMEDIA_TYPE_VIDEO)
        {
            videoIndex = (int)i;
            break;
        }
    }
    if (videoIndex < 0)
        return;

    const auto* decoder = ff.avcodec_find_decoder (run.format->streams[videoIndex]->codecpar->codec_id);
    if (decoder == nullptr)
        return;
    run.codec = ff.avcodec_alloc_context3 (decoder);
    if (run.codec == nullptr || ff.avcodec_parameters_to_context (run.codec, run.format->streams[videoIndex]->codecpar) < 0)
        return;

    // Software decoding on slice threads only: frame threads hold pictures back by one
    // frame per thread, which a live preview cannot afford.
    run.codec->thread_type = FF_THREAD_SLICE;
    run.codec->thread_count = 0;
    if (ff.avcodec_open2 (run.codec, decoder, nullptr) < 0)
        return;

    lastPacketMs = nowMs (clock);
    connected = true;
    notifyPictureChanged();

    while (!threadShouldExit() && !limitPassed)
    {
        if (ff.av_read_frame (run.format, packet) < 0)
            break;
        lastPacketMs = nowMs (clock);

        bool failed = false;
        if (packet->stream_index == videoIndex)
        {
            if (ff.avcodec_send_packet (run.codec, packet) < 0)
            {
                failed = true;
            }
            else
            {
                while (ff.avcodec_receive_frame (run.codec, decodeFrame) == 0)
                {
                    const bool used = publishFrame (*decodeFrame);
                    ff.av_frame_unref (decodeFrame);
                    if (!used)
                    {
                        failed = true;
                        break;
                    }
                }
            }
        }
        ff.av_packet_unref (packet);
        if (failed)
            break;

        juce::Thread::sleep (1);
    }

    connected = false;
}
