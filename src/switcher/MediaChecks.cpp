#include "switcher/MediaChecks.h"

#include "audio/formats/ProgramAudioFormats.h"
#include "switcher/FFmpegFunctions.h"
#include "switcher/RemoteNames.h"
#include "switcher/ZantorFrameRates.h"
#include "sync/RegularFile.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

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

VideoProbe::~VideoProbe()
{
    if (formatContext != nullptr)
        ffmpeg->avformat_close_input (&formatContext);
}

void probeVideoFile (const juce::String& path, VideoProbe& probe, FFmpegLibrary& library)
{
    const auto* ff = library.functions();
    if (ff == nullptr)
    {
        juce::Logger::writeToLog ("Video check of " + localNameOf (path) + ": " + library.getError());
        probe.error = juce::translate ("Unsupported video format");
        return;
    }

    AVFormatContext* context = nullptr;
    if (ff->avformat_open_input (&context, path.toRawUTF8(), nullptr, nullptr) < 0 || context == nullptr)
    {
        probe.error = juce::translate ("Unsupported video format");
        return;
    }

    if (probe.formatContext != nullptr)
        probe.ffmpeg->avformat_close_input (&probe.formatContext);
    probe.formatContext = context;
    probe.ffmpeg = ff;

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

std::optional<std::pair<int, int>> readImageHeaderSize (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return std::nullopt;
    if (auto png = readPngSize (in))
        return png;
    in.setPosition (0);
    return readJpegSize (in);
}

juce::String validateMediaFile (const juce::String& path, bool& needsConversion, juce::AudioFormatManager& formats, FFmpegLibrary& library)
{
    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());
    // A named pipe or a device would hold the open (and the page) for good.
    if (path.isEmpty() || !isRegularFile (file))
        return juce::translate ("File error ") + localNameOf (path);

    const auto extension = localExtensionOf (path);

    if (isVideoExtension (extension))
    {
        VideoProbe probe;
        probeVideoFile (path, probe, library);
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
        // The header decides the size before anything is decoded, so a huge picture from
        // outside never reaches the decoder.
        const auto size = readImageHeaderSize (file);
        if (!size.has_value())
            return juce::translate ("Invalid image");
        if (size->first > 1920)
            return juce::translate ("Width bigger than 1920 pixels");
        if (size->second > 1080)
            return juce::translate ("Height bigger than 1080 pixels");
        if (!juce::ImageFileFormat::loadFrom (file).isValid())
            return juce::translate ("Invalid image");
        return {};
    }

    const auto reader = openAudioFileReader (formats, file);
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

juce::String validateLogoFile (const juce::String& path, juce::AudioFormatManager& formats)
{
    // Only a picture is looked into: a video or a sound never reaches its decoder here.
    const auto extension = localExtensionOf (path);
    if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile() && !isImageExtension (extension))
        return juce::translate ("Unsupported file extension ") + extension;
    bool needsConversion = false;
    return validateMediaFile (path, needsConversion, formats);
}
