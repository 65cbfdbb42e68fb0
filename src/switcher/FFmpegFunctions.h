#pragma once

// The FFmpeg functions the program calls, each typed from FFmpeg's own declaration. One
// list names each function with the library that exports it; the table and its
// resolution (FFmpegLibrary.cpp) are both made from that list.

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

// X (library index, function): 0 libavutil, 1 libswscale, 2 libavcodec, 3 libavformat.
#define CORVANE_FFMPEG_FUNCTIONS(X)      \
    X (0, av_dict_free)                  \
    X (0, av_dict_set)                   \
    X (0, av_frame_alloc)                \
    X (0, av_frame_clone)                \
    X (0, av_frame_free)                 \
    X (0, av_frame_get_buffer)           \
    X (0, av_frame_unref)                \
    X (0, av_freep)                      \
    X (0, av_log_format_line2)           \
    X (0, av_log_set_callback)           \
    X (0, av_malloc)                     \
    X (0, av_max_alloc)                  \
    X (0, av_pix_fmt_count_planes)       \
    X (1, sws_freeContext)               \
    X (1, sws_getCachedContext)          \
    X (1, sws_isSupportedInput)          \
    X (1, sws_scale)                     \
    X (2, av_packet_alloc)               \
    X (2, av_packet_free)                \
    X (2, av_packet_unref)               \
    X (2, avcodec_alloc_context3)        \
    X (2, avcodec_find_decoder)          \
    X (2, avcodec_free_context)          \
    X (2, avcodec_open2)                 \
    X (2, avcodec_parameters_to_context) \
    X (2, avcodec_receive_frame)         \
    X (2, avcodec_send_packet)           \
    X (3, av_find_best_stream)           \
    X (3, av_guess_frame_rate)           \
    X (3, av_read_frame)                 \
    X (3, av_read_pause)                 \
    X (3, avformat_alloc_context)        \
    X (3, avformat_close_input)          \
    X (3, avformat_find_stream_info)     \
    X (3, avformat_free_context)         \
    X (3, avformat_open_input)           \
    X (3, avio_alloc_context)            \
    X (3, avio_context_free)

/** One pointer per function, named as the function; all set once the libraries loaded. */
struct FFmpegFunctions
{
#define CORVANE_FFMPEG_POINTER(library, name) decltype (&::name) name = nullptr;
    CORVANE_FFMPEG_FUNCTIONS (CORVANE_FFMPEG_POINTER)
#undef CORVANE_FFMPEG_POINTER
};
