#include "switcher/MediaChecks.h"

#include "audio/formats/ProgramAudioFormats.h"
#include "switcher/FFmpegFunctions.h"
#include "switcher/PictureDecoding.h"
#include "switcher/RemoteNames.h"
#include "switcher/ZantorFrameRates.h"
#include "sync/RegularFile.h"

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace
{
bool isOneOf (const juce::String& extension, const juce::StringArray& list)
{
    return list.contains (extension, true);
}

uint32_t readBigEndian (const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

std::optional<std::pair<int, int>> readPngSize (juce::InputStream& in)
{
    uint8_t header[24];
    if (in.read (header, sizeof (header)) != (int)sizeof (header))
        return std::nullopt;
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp (header, signature, 8) != 0 || std::memcmp (header + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const auto w = readBigEndian (header + 16, 4), h = readBigEndian (header + 20, 4);
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        return std::nullopt;
    return std::make_pair ((int)w, (int)h);
}

std::optional<std::pair<int, int>> readJpegSize (juce::InputStream& in)
{
    uint8_t soi[2];
    if (in.read (soi, 2) != 2 || soi[0] != 0xFF || soi[1] != 0xD8)
        return std::nullopt;

    while (!in.isExhausted())
    {
        uint8_t marker[2];
        if (in.read (marker, 2) != 2 || marker[0] != 0xFF)
            return std::nullopt;
        while (marker[1] == 0xFF) // fill bytes
            if (in.read (marker + 1, 1) != 1)
                return std::nullopt;

        const auto m = marker[1];
        if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01)
            continue; // markers without a length
        if (m == 0xD9 || m == 0xDA)
            return std::nullopt; // image data before any frame header

        uint8_t lengthBytes[2];
        if (in.read (lengthBytes, 2) != 2)
            return std::nullopt;
        const auto length = (int)readBigEndian (lengthBytes, 2);
        if (length < 2)
            return std::nullopt;

        const bool frameHeader = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frameHeader)
        {
            uint8_t sof[5];
            if (length < 7 || in.read (sof, 5) != 5)
                return std::nullopt;
            const auto h = (int)readBigEndian (sof + 1, 2), w = (int)readBigEndian (sof + 3, 2);
            if (w == 0 || h == 0)
                return std::nullopt;
            return std::make_pair (w, h);
        }
        if (!in.setPosition (in.getPosition() + length - 2))
            return std::nullopt;
    }
    return std::nullopt;
}

enum class PictureKind
{
    png,
    jpeg
};

struct PictureHeader
{
    PictureKind kind;
    std::pair<int, int> size;
};

/** The kind and size of a PNG or JPEG picture from its header; empty for anything else. */
std::optional<PictureHeader> readPictureHeader (juce::InputStream& in)
{
    if (auto png = readPngSize (in))
        return PictureHeader{PictureKind::png, *png};
    if (!in.setPosition (0))
        return std::nullopt;
    if (auto jpeg = readJpegSize (in))
        return PictureHeader{PictureKind::jpeg, *jpeg};
    return std::nullopt;
}

/** The largest picture the switcher shows: its frame. */
constexpr int maxPictureWidth = 1920, maxPictureHeight = 1080;

/** The largest picture file read: a PNG of the whole frame stored without compression, at 16
    bits per channel with alpha (8 bytes a pixel, a filter byte a row, zlib's and the chunks'
    framing), is the largest form a frame-sized picture takes (a JPEG of it is far smaller),
    and 1 MB more leaves room for a colour profile and texts. Beyond it the bytes are no
    picture of the frame, and are not read. */
constexpr juce::int64 maxPictureFileBytes = (juce::int64)maxPictureWidth * maxPictureHeight * 8 + maxPictureHeight + 1024 * 1024;
} // namespace

bool isVideoExtension (const juce::String& extension)
{
    static const juce::StringArray list{".mp4"};
    return isOneOf (extension, list);
}

bool isImageExtension (const juce::String& extension)
{
    static const juce::StringArray list{".png", ".jpg", ".jpeg"};
    return isOneOf (extension, list);
}

bool isAudioExtension (const juce::String& extension)
{
    static const juce::StringArray list{".wav"};
    return isOneOf (extension, list);
}

const std::map<int, float>& videoFrameRates()
{
    return getSupportedFrameRates();
}

/** The file FFmpeg reads: the descriptor whose type was checked, read through our own I/O
    context so that FFmpeg opens no file by any name. */
struct VideoProbeInput
{
    ~VideoProbeInput()
    {
        if (io != nullptr)
        {
            ffmpeg->av_freep (&io->buffer);
            ffmpeg->avio_context_free (&io);
        }
    }

    std::unique_ptr<RegularFileInputStream> file;
    std::chrono::steady_clock::time_point deadline;
    const FFmpegFunctions* ffmpeg = nullptr;
    AVIOContext* io = nullptr;
};

namespace
{
/** The containers the switcher plays: FFmpeg's one demuxer of MP4 and QuickTime files. A file
    of other content (a playlist or a manifest naming other files, a concat list) is refused
    whatever its name says. */
const char* const playableContainers = "mov,mp4,m4a,3gp,3g2,mj2";
/** The protocols FFmpeg may open files by: none (the name of no protocol). A demuxer that
    opens a further file past the context's `io_open` (DASH's does) still passes this list. */
const char* const noProtocol = "none";
/** How long a video check may take: it reads the container's index (a few megabytes for a
    long film) and a few frames, which a slow drive still gives in a few seconds. */
constexpr auto videoProbeTime = std::chrono::seconds (15);
/** What the probe reads to find the container's kind, and to find the streams' parameters (a
    few frames of a 1920x1080 stream at any rate the switcher plays). */
const char* const formatProbeBytes = "1048576";
const char* const streamProbeBytes = "5000000";
const char* const streamProbeMicroseconds = "5000000";
const char* const frameRateProbeFrames = "30";

bool pastDeadline (const VideoProbeInput& input)
{
    return std::chrono::steady_clock::now() > input.deadline;
}

int readVideoInput (void* opaque, uint8_t* buffer, int size)
{
    auto& input = *static_cast<VideoProbeInput*> (opaque);
    if (pastDeadline (input))
        return AVERROR_EXIT;
    const auto got = input.file->read (buffer, size);
    if (got > 0)
        return got;
    return input.file->getStatus().failed() ? AVERROR (EIO) : AVERROR_EOF;
}

int64_t seekVideoInput (void* opaque, int64_t offset, int whence)
{
    auto& input = *static_cast<VideoProbeInput*> (opaque);
    whence &= ~AVSEEK_FORCE;
    const auto length = input.file->getTotalLength();
    if (whence == AVSEEK_SIZE)
        return length >= 0 ? length : AVERROR (EIO);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = input.file->getPosition();
    else if (whence == SEEK_END)
        base = length;
    else if (whence != SEEK_SET)
        return AVERROR (EINVAL);
    if (base < 0 || (offset > 0 && base > std::numeric_limits<int64_t>::max() - offset) || base + offset < 0)
        return AVERROR (EINVAL);
    return input.file->setPosition (base + offset) ? base + offset : AVERROR (EIO);
}

int videoProbeInterrupted (void* opaque)
{
    return pastDeadline (*static_cast<const VideoProbeInput*> (opaque)) ? 1 : 0;
}

/** FFmpeg's way to open a further file (a segment, a reference): refused, always. */
int refuseFurtherOpen (AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR (EPERM);
}
} // namespace

VideoProbe::VideoProbe() = default;

VideoProbe::~VideoProbe()
{
    if (formatContext != nullptr)
        ffmpeg->avformat_close_input (&formatContext);
    input.reset();
}

namespace
{
/** Probes what `file` reads (none: a file that cannot be opened) under the name given. */
void probeVideoInput (std::unique_ptr<RegularFileInputStream> file, const juce::String& name, VideoProbe& probe, FFmpegLibrary& library)
{
    const auto* ff = library.functions();
    if (ff == nullptr)
    {
        juce::Logger::writeToLog ("Video check of " + name + ": " + library.getError());
        probe.error = juce::translate ("Unsupported video format");
        return;
    }

    if (probe.formatContext != nullptr)
        probe.ffmpeg->avformat_close_input (&probe.formatContext);
    probe.input.reset();
    probe.ffmpeg = ff;

    // One open: FFmpeg reads the descriptor whose type was checked, so a path swapped for a
    // pipe after the check cannot hold the probe.
    auto input = std::make_unique<VideoProbeInput>();
    input->ffmpeg = ff;
    input->deadline = std::chrono::steady_clock::now() + videoProbeTime;
    input->file = std::move (file);
    constexpr int ioBufferBytes = 64 * 1024;
    auto* ioBuffer = input->file != nullptr ? static_cast<unsigned char*> (ff->av_malloc (ioBufferBytes)) : nullptr;
    if (ioBuffer != nullptr)
    {
        input->io = ff->avio_alloc_context (ioBuffer, ioBufferBytes, 0, input.get(), readVideoInput, nullptr, seekVideoInput);
        if (input->io == nullptr)
            ff->av_freep (&ioBuffer);
    }
    AVFormatContext* context = input->io != nullptr ? ff->avformat_alloc_context() : nullptr;
    if (context == nullptr)
    {
        probe.error = juce::translate ("Unsupported video format");
        return;
    }
    context->pb = input->io;
    context->io_open = refuseFurtherOpen;
    context->interrupt_callback.callback = videoProbeInterrupted;
    context->interrupt_callback.opaque = input.get();

    AVDictionary* options = nullptr;
    ff->av_dict_set (&options, "format_whitelist", playableContainers, 0);
    ff->av_dict_set (&options, "protocol_whitelist", noProtocol, 0);
    ff->av_dict_set (&options, "formatprobesize", formatProbeBytes, 0);
    ff->av_dict_set (&options, "probesize", streamProbeBytes, 0);
    ff->av_dict_set (&options, "analyzeduration", streamProbeMicroseconds, 0);
    ff->av_dict_set (&options, "fpsprobesize", frameRateProbeFrames, 0);
    // On failure the context is freed (not our I/O context, which `input` frees).
    const auto opened = ff->avformat_open_input (&context, name.toRawUTF8(), nullptr, &options);
    ff->av_dict_free (&options);
    probe.input = std::move (input);
    if (opened < 0 || context == nullptr)
    {
        probe.error = juce::translate ("Unsupported video format");
        return;
    }
    probe.formatContext = context;

    if (ff->avformat_find_stream_info (context, nullptr) < 0)
    {
        probe.error = juce::translate ("Video format error");
        return;
    }

#if LIBAVFORMAT_VERSION_MAJOR >= 59
    const AVCodec* decoder = nullptr;
#else
    AVCodec* decoder = nullptr;
#endif
    const int index = ff->av_find_best_stream (context, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0)
    {
        probe.error = juce::translate ("Video codec error");
        return;
    }

    probe.decoder = decoder;
    probe.streamIndex = index;
    const auto* parameters = context->streams[index]->codecpar;
    probe.width = parameters->width;
    probe.height = parameters->height;
    probe.codecId = (int)parameters->codec_id;
    const auto rate = ff->av_guess_frame_rate (context, context->streams[index], nullptr);
    probe.frameRate = rate.den != 0 ? (float)rate.num / (float)rate.den : 0.0f;
}
} // namespace

void probeVideoFile (const juce::String& path, VideoProbe& probe, FFmpegLibrary& library)
{
    probeVideoInput (juce::File::isAbsolutePath (path) ? openRegularFile (juce::File (path)) : nullptr, localNameOf (path), probe, library);
}

void probeVideoFile (const CheckedFile& file, VideoProbe& probe, FFmpegLibrary& library)
{
    probeVideoInput (file.reopen(), localNameOf (file.getFile().getFullPathName()), probe, library);
}

std::optional<std::pair<int, int>> readImageHeaderSize (const juce::File& file)
{
    const auto in = openRegularFile (file);
    if (in == nullptr)
        return std::nullopt;
    if (const auto header = readPictureHeader (*in))
        return header->size;
    return std::nullopt;
}

namespace
{
/** Decodes the picture `in` reads (none: a file that cannot be opened), named `file`. */
CheckedPicture decodeCheckedPicture (const std::unique_ptr<RegularFileInputStream>& in, const juce::File& file)
{
    if (in == nullptr)
        return {{}, juce::translate ("File error ") + localNameOf (file.getFullPathName())};
    const auto header = readPictureHeader (*in);
    if (!header.has_value())
        return {{}, juce::translate ("Invalid image")};
    if (header->size.first > maxPictureWidth)
        return {{}, juce::translate ("Width bigger than 1920 pixels")};
    if (header->size.second > maxPictureHeight)
        return {{}, juce::translate ("Height bigger than 1080 pixels")};
    // The file may still grow while it is read: no more than the bound is ever read.
    juce::MemoryBlock bytes;
    if (in->getTotalLength() > maxPictureFileBytes || !in->setPosition (0) || in->readIntoMemoryBlock (bytes, maxPictureFileBytes + 1) <= 0 || in->getStatus().failed() || (juce::int64)bytes.getSize() > maxPictureFileBytes)
        return {{}, juce::translate ("Invalid image")};
    // The decoder of the kind the header names (never the first one that claims the bytes),
    // held to the same frame in case the header the decoder reads differs.
    auto image = header->kind == PictureKind::png ? decodePngPicture (bytes.getData(), bytes.getSize(), maxPictureWidth, maxPictureHeight)
                                                  : decodeJpegPicture (bytes.getData(), bytes.getSize(), maxPictureWidth, maxPictureHeight);
    if (!image.isValid())
        return {{}, juce::translate ("Invalid image")};
    return {image, {}};
}
} // namespace

CheckedPicture loadCheckedPicture (const juce::File& file)
{
    // One open: the bytes decoded are the bytes whose header was checked.
    return decodeCheckedPicture (openRegularFile (file), file);
}

CheckedPicture loadCheckedPicture (const CheckedFile& file)
{
    return decodeCheckedPicture (file.reopen(), file.getFile());
}

namespace
{
juce::String checkOpenedMediaFile (const CheckedFile& checked, bool& needsConversion, juce::AudioFormatManager& formats, FFmpegLibrary& library)
{
    const auto path = checked.getFile().getFullPathName();
    const auto extension = localExtensionOf (path);

    if (isVideoExtension (extension))
    {
        VideoProbe probe;
        probeVideoFile (checked, probe, library);
        if (probe.error.isNotEmpty())
            return probe.error;

        const bool knownRate = std::any_of (videoFrameRates().begin(), videoFrameRates().end(), [&] (const auto& entry)
                                            { return std::fabs (entry.second - probe.frameRate) <= 0.01f; });
        if (!knownRate)
            return juce::String::formatted (juce::translate ("Unsupported frame rate ") + "%.2f", (double)probe.frameRate);
        if (probe.width != 1920 || probe.height != 1080)
            return juce::String::formatted (juce::translate ("Unsupported resolution ") + "%dx%d", probe.width, probe.height);
        if (probe.codecId != (int)AV_CODEC_ID_H264)
            return juce::translate ("Invalid video codec, only H264 is supported");
        return {};
    }

    if (isImageExtension (extension))
    {
        return loadCheckedPicture (checked).problem;
    }

    const auto reader = openAudioFileReader (formats, checked);
    if (reader == nullptr)
        return juce::translate ("Unsupported file extension ") + extension;
    if (reader->lengthInSamples < 0)
        return juce::translate ("Invalid audio format");

    if (extension.equalsIgnoreCase (".mp3"))
        needsConversion = true;
    else if (extension.equalsIgnoreCase (".wav") || extension.equalsIgnoreCase (".bwf"))
        needsConversion = reader->sampleRate != 48000.0;
    else
        return juce::translate ("Invalid audio extension");
    return {};
}
} // namespace

MediaCheck checkMediaFile (const juce::String& path, bool asLogo, juce::AudioFormatManager& formats, FFmpegLibrary& library)
{
    MediaCheck check;
    const auto extension = localExtensionOf (path);
    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());
    // Only a picture is looked into as a logo: a video or a sound never reaches its decoder.
    if (asLogo && file.existsAsFile() && !isImageExtension (extension))
    {
        check.error = juce::translate ("Unsupported file extension ") + extension;
        return check;
    }
    // One open, of a regular file only (a named pipe or a device would hold the check for
    // good); every look into the file reads what that open found.
    const auto opened = path.isEmpty() ? nullptr : CheckedFile::open (file);
    if (opened == nullptr)
    {
        check.error = juce::translate ("File error ") + localNameOf (path);
        return check;
    }
    check.error = checkOpenedMediaFile (*opened, check.needsConversion, formats, library);
    // A file written while it was checked may not be what the check read.
    if (check.error.isEmpty() && opened->changed())
        check.error = juce::translate ("File error ") + localNameOf (path);
    if (check.error.isEmpty())
        check.file = opened;
    return check;
}

juce::String validateMediaFile (const juce::String& path, bool& needsConversion, juce::AudioFormatManager& formats, FFmpegLibrary& library)
{
    auto check = checkMediaFile (path, false, formats, library);
    needsConversion = check.needsConversion;
    return check.error;
}

juce::String validateLogoFile (const juce::String& path, juce::AudioFormatManager& formats)
{
    return checkMediaFile (path, true, formats).error;
}
