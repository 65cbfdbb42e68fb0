#pragma once

// What the switcher accepts: H.264 MP4 video at 1920x1080 and one of eight frame rates,
// pictures no larger than 1920x1080, and 48 kHz WAV audio (other audio is converted
// first). Every media file and logo passes validateMediaFile before it is queued.

#include "switcher/FFmpegLibrary.h"
#include "sync/CheckedFile.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>

struct AVFormatContext;
struct AVCodec;
struct FFmpegFunctions;
struct VideoProbeInput;

/** Returns true for ".mp4", ignoring case. */
bool isVideoExtension (const juce::String& extension);
/** Returns true for ".png", ".jpg" and ".jpeg", ignoring case. */
bool isImageExtension (const juce::String& extension);
/** Returns true for ".wav", ignoring case. */
bool isAudioExtension (const juce::String& extension);

/** Returns the table from a nominal whole frame rate to the exact rate. */
const std::map<int, float>& videoFrameRates();

/** What FFmpeg tells of a video file. */
struct VideoProbe
{
    VideoProbe();
    ~VideoProbe();
    VideoProbe (const VideoProbe&) = delete;
    VideoProbe& operator= (const VideoProbe&) = delete;

    AVFormatContext* formatContext = nullptr;
    const AVCodec* decoder = nullptr;
    int streamIndex = -1;
    float frameRate = 0.0f;
    int width = 0;
    int height = 0;
    int codecId = 0;
    /** Why the probe failed; empty on success. */
    juce::String error;
    /** The functions that opened `formatContext`, which close it. */
    const FFmpegFunctions* ffmpeg = nullptr;
    /** The checked file FFmpeg reads through, released after `formatContext`. */
    std::unique_ptr<VideoProbeInput> input;
};

/** Opens the file with FFmpeg (loaded through `library`) and reads its best video stream's
    size, rate and codec. When FFmpeg cannot be loaded the file counts as one it cannot
    open, and the loader's reason is logged. FFmpeg reads only the regular file opened here,
    only as an MP4 (QuickTime) container, with bounded probe sizes and a deadline; it opens
    nothing else, whatever the file names inside. */
void probeVideoFile (const juce::String& path, VideoProbe& probe, FFmpegLibrary& library = FFmpegLibrary::shared());
/** As probeVideoFile, reading the file as it was opened for a check. */
void probeVideoFile (const CheckedFile& file, VideoProbe& probe, FFmpegLibrary& library = FFmpegLibrary::shared());

/** Returns a picture's width and height from its PNG or JPEG header, without decoding it;
    empty when the header is not one of these or is damaged. */
std::optional<std::pair<int, int>> readImageHeaderSize (const juce::File& file);

/** A picture from outside (a file to upload, the switcher's logo or a thumbnail it sent)
    once checked: decoded, or the reason it was not. */
struct CheckedPicture
{
    /** The decoded picture; invalid when it was refused. */
    juce::Image image;
    /** Why it was refused ("Invalid image", "Width bigger than 1920 pixels", ...); empty
        when it was decoded. */
    juce::String problem;
};

/** Decodes a picture from outside, every one through the same checks: a regular file whose
    PNG or JPEG header shows a picture no larger than 1920x1080 (so a huge or damaged one
    never reaches a decoder), decoded by the decoder of the kind its header names. */
CheckedPicture loadCheckedPicture (const juce::File& file);
/** As loadCheckedPicture, reading the file as it was opened for a check. */
CheckedPicture loadCheckedPicture (const CheckedFile& file);

/** What the check of a file to send to the switcher found. */
struct MediaCheck
{
    /** The reason to show when it may not go; empty when it may. */
    juce::String error;
    /** For audio that passed: it must become a 48 kHz WAV first. */
    bool needsConversion = false;
    /** The file as it was checked, when it passed: what sends it reads this, never the
        path again. */
    std::shared_ptr<const CheckedFile> file;
};

/** Opens the file once and checks it as validateMediaFile (or, with `asLogo`,
    validateLogoFile) does; a file that passes is handed on held open. */
MediaCheck checkMediaFile (const juce::String& path, bool asLogo, juce::AudioFormatManager& formats,
                           FFmpegLibrary& library = FFmpegLibrary::shared());

/** Returns the empty text when the file may go to the switcher, else the reason to show.
    For audio that passes, `needsConversion` says whether it must become a 48 kHz WAV
    first. Audio is opened through `formats`, video through `library`. */
juce::String validateMediaFile (const juce::String& path, bool& needsConversion, juce::AudioFormatManager& formats,
                                FFmpegLibrary& library = FFmpegLibrary::shared());

/** Returns the empty text when the file may become a show's logo (a picture that passes
    validateMediaFile), else the reason to show: a video or a sound is no logo. */
juce::String validateLogoFile (const juce::String& path, juce::AudioFormatManager& formats);
