/*
 * Runs generated pictures, sound and video through the media checks and compares the exact problem
 * text, which is empty when a file passes. The fixture makes its common files once, in a temporary
 * folder all its tests share, and some tests add files there, so new names must not clash. Most
 * verdicts come through check(), which calls validateMediaFile; the picture tests also call
 * loadCheckedPicture and expect the same answer. PeakMemory, named pipes and an inotify watch
 * cover what the text cannot show: memory growth, blocking and the opening of other files.
 */
#include "switcher/MediaChecks.h"

#include "AudioPeers.h"
#include "CapturedLogs.h"
#include "HostileMedia.h"
#include "TempDirectory.h"
#include "audio/formats/CheckedWavAudioFormat.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

#include <chrono>
#include <fstream>
#include <future>
#include <set>
#include <string>

namespace
{
/** Runs a fixture-making program; false when it is missing, fails or takes too long. */
bool make (const juce::StringArray& argv)
{
    return testing_support::runPeer (argv, 60000).ok();
}

/** Returns the named value of /proc/self/status in kB (VmRSS, VmHWM), or -1. */
long statusKilobytes (const char* name)
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    // The colon makes the prefix match a whole field name. std::stol then skips the blanks before
    // the number and stops at the unit.
    const std::string key = std::string (name) + ":";
    while (std::getline (status, line))
        if (line.rfind (key, 0) == 0)
            return std::stol (line.substr (key.size()));
    return -1;
}

/** Measures how far the process's resident memory rises above where it stood while the
    object lives (the kernel's high-water mark, reset at the start). */
struct PeakMemory
{
    PeakMemory()
    {
        // On Linux, writing 5 here resets the high-water mark to the current resident size;
        // without it an earlier peak of the process would count as a rise. The temporary stream
        // closes at the end of the statement, so the write has happened before anything is
        // measured.
        std::ofstream ("/proc/self/clear_refs") << "5";
    }

    /** Returns the rise so far in MB. */
    long riseMb() const { return (statusKilobytes ("VmHWM") - start) / 1024; }

    // Set before the constructor's body runs, so the baseline is read just before the reset. Both
    // readings are in kB and the division drops the remainder: a rise of 65535 kB reads as 63 MB,
    // 65536 kB as 64.
    const long start = statusKilobytes ("VmRSS");
};

bool writeBytes (const juce::File& file, const testing_support::Bytes& bytes)
{
    return file.replaceWithData (bytes.data(), bytes.size());
}

/** Writes the bytes, then grows the file with zeros (a sparse file) to `totalBytes`. */
bool writeBytesGrownTo (const juce::File& file, const testing_support::Bytes& bytes, off_t totalBytes)
{
    // The bytes go first, because replacing the content afterwards would undo the growth. The size
    // given is the final length of the file, not an amount added to it.
    return writeBytes (file, bytes) && ::truncate (file.getFullPathName().toRawUTF8(), totalBytes) == 0;
}

/** A progressive JPEG as libjpeg's own encoder writes one (its standard scan script). */
testing_support::Bytes progressiveJpeg (int width, int height)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error (&errors);
    jpeg_create_compress (&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer and size 0, libjpeg allocates the memory itself and enlarges it
    // as needed; releasing it is left to the caller.
    jpeg_mem_dest (&info, &buffer, &size);
    info.image_width = (JDIMENSION)width;
    info.image_height = (JDIMENSION)height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. The progressive scan
    // script comes after them, as the defaults would reset it to a single sequential scan.
    jpeg_set_defaults (&info);
    jpeg_simple_progression (&info);
    jpeg_start_compress (&info, TRUE);
    std::vector<unsigned char> row ((size_t)width * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height)
    {
        for (int x = 0; x < width; ++x)
        {
            // The casts keep the low byte, so the pattern repeats every 256 pixels and differs per
            // channel. At x = 300 in row 5 the pixel is red 44, green 5 and blue 41 (300 ^ 5 =
            // 297, less 256).
            row[(size_t)x * 3] = (unsigned char)x;
            row[(size_t)x * 3 + 1] = (unsigned char)info.next_scanline;
            row[(size_t)x * 3 + 2] = (unsigned char)(x ^ (int)info.next_scanline);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines (&info, rows, 1);
    }
    // Finishing writes out the last data and sets the final buffer and size, so the copy below
    // must come after it.
    jpeg_finish_compress (&info);
    jpeg_destroy_compress (&info);
    testing_support::Bytes bytes (buffer, buffer + size);
    // The buffer came from malloc inside libjpeg, and jpeg_destroy_compress does not release it.
    std::free (buffer);
    return bytes;
}

std::string dashManifestNamingByUrl (const std::string& target)
{
    return testing_support::dashManifestNaming ("file://" + target);
}

/** Few-frame fixtures, made once for the whole suite. */
class MediaChecks : public ::testing::Test
{
protected:
    // Each step is combined into `made` with &=, which does not short-circuit: a failed step does
    // not stop the later ones, but one failure is enough for SetUp to skip every test of the
    // fixture.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<testing_support::TempDirectory> ("corvane-media");
        const auto dir = folder->dir;
        // Three frames are enough, since the tests ask about frame rate, size and codec. Rates are
        // given as fractions where the decimal is not exact: 30000/1001 is about 29.97 and
        // 24000/1001 about 23.976.
        auto video = [&] (const char* name, const char* size, const char* rate, const char* codec)
        {
            made &= make ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", juce::String ("testsrc=size=") + size + ":rate=" + rate,
                           "-frames:v", "3", "-c:v", codec, "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                           dir.getChildFile (name).getFullPathName()});
        };
        video ("h264-1080-2997.mp4", "1920x1080", "30000/1001", "libx264");
        video ("h264-1080-23976.mp4", "1920x1080", "24000/1001", "libx264");
        video ("h264-720-2997.mp4", "1280x720", "30000/1001", "libx264");
        video ("h265-1080-25.mp4", "1920x1080", "25", "libx265");
        // Wrong in both rate and size, so the message it gets shows which of the two is judged
        // first.
        video ("h264-720-15.mp4", "1280x720", "15", "libx264");
        video ("CLIP.MP4", "1920x1080", "50", "libx264");

        juce::MemoryBlock whole;
        dir.getChildFile ("h264-1080-2997.mp4").loadFileAsData (whole);
        // ffmpeg by default writes an MP4's index after the media data, so the first 2000 bytes
        // lack it and the file cannot be opened as a video. The minimum keeps the copy within the
        // block when ffmpeg wrote less or nothing.
        dir.getChildFile ("truncated.mp4").replaceWithData (whole.getData(), std::min<size_t> (whole.getSize(), 2000));

        made &= make ({"sox", "-n", "-r", "48000", "-b", "24", "-c", "2", dir.getChildFile ("48k.wav").getFullPathName(), "synth", "0.1",
                       "sine", "440"});
        made &= make ({"sox", "-n", "-r", "44100", "-b", "16", "-c", "1", dir.getChildFile ("44k.wav").getFullPathName(), "synth", "0.1",
                       "sine", "440"});
        made &= make ({"sox", "-n", "-r", "48000", "-c", "1", dir.getChildFile ("tone.flac").getFullPathName(), "synth", "0.1", "sine",
                       "440"});
        made &= make ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-c:a", "libmp3lame",
                       dir.getChildFile ("tone.mp3").getFullPathName()});

        // Takes the format by rvalue reference so that a temporary can be passed and used through
        // its base class. The stream is closed when the lambda returns, which leaves the file
        // complete for the tests.
        auto picture = [&] (const char* name, int w, int h, juce::ImageFileFormat&& format)
        {
            juce::Image image (juce::Image::RGB, w, h, true);
            juce::FileOutputStream out (dir.getChildFile (name));
            made &= out.openedOk() && format.writeImageToStream (image, out);
        };
        // The sizes sit around the 1920x1080 limit. tall.png is exactly 1920 wide, so only its
        // height is at fault; full.jpg meets both limits exactly and must pass; tall.jpeg is a
        // single row too high.
        picture ("wide.png", 2000, 500, juce::PNGImageFormat());
        picture ("tall.png", 1920, 1200, juce::PNGImageFormat());
        picture ("small.png", 800, 600, juce::PNGImageFormat());
        picture ("full.jpg", 1920, 1080, juce::JPEGImageFormat());
        picture ("tall.jpeg", 1000, 1081, juce::JPEGImageFormat());
        dir.getChildFile ("fake.png").replaceWithText ("this is not a picture");
        // A folder with a video's extension, so that the name alone would let it through.
        dir.getChildFile ("a folder.mp4").createDirectory();
    }

    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test sees a
        // half-made set of files.
        if (!made)
            GTEST_SKIP() << "ffmpeg (with libx264, libx265 and libmp3lame) and sox are needed to make the fixtures";
        // The manager takes ownership of the formats. GoogleTest builds a new fixture object per
        // test, so they are registered afresh each time and never twice in one manager. The flag
        // marks WAV as the default format.
        formats.registerFormat (new velk::CheckedWavAudioFormat(), true);
        formats.registerFormat (new velk::LAMEEncoderAudioFormat(), false);
    }

    // Gives the problem text for a file in the shared folder. The conversion flag is copied out
    // only when the caller asks for it, and it starts as false here, so what the caller's variable
    // held before has no influence.
    juce::String check (const char* name, bool* conversion = nullptr)
    {
        bool needsConversion = false;
        auto text = validateMediaFile (folder->dir.getChildFile (name).getFullPathName(), needsConversion, formats);
        if (conversion != nullptr)
            *conversion = needsConversion;
        return text;
    }

    juce::AudioFormatManager formats;
    static inline std::unique_ptr<testing_support::TempDirectory> folder;
    // Starts true and can only turn false, since every fixture step is ANDed into it.
    static inline bool made = true;
};
} // namespace

TEST_F (MediaChecks, VideoIsJudgedByFrameRateThenSizeThenCodec)
{
    // Apart from h264-720-15.mp4 and the cut file, each refused clip breaks one rule only. That
    // clip is 720 lines high as well as 15 frames a second, and must get the frame rate message.
    const std::pair<const char*, const char*> cases[] = {
        {"h264-1080-2997.mp4", ""},
        {"h264-1080-23976.mp4", ""},
        {"CLIP.MP4", ""},
        {"h264-720-2997.mp4", "Unsupported resolution 1280x720"},
        {"h265-1080-25.mp4", "Invalid video codec, only H264 is supported"},
        {"h264-720-15.mp4", "Unsupported frame rate 15.00"},
        {"truncated.mp4", "Unsupported video format"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ (check (name), expected) << name;
}

// A program whose FFmpeg cannot be loaded judges a good video as one it cannot open, says
// why in the log, and still checks pictures and sound.
TEST_F (MediaChecks, VideoIsAnUnsupportedFormatWhenFFmpegCannotBeLoaded)
{
    struct Case
    {
        const char* what;
        const char* avformatFile;
        const char* reason;
    };
    // Kept in a variable because the table below holds a raw pointer into this string. Loading
    // libavutil in the place of libavformat gives a file that opens but lacks a needed function,
    // which is a different failure from a missing file.
    const auto utilFile = FFmpegLibrary::defaultFileNames()[0];
    const Case cases[] = {
        {"a library missing", "libcorvane-no-such-avformat.so.1", "libcorvane-no-such-avformat.so.1: cannot open shared object file"},
        {"a function missing", utilFile.toRawUTF8(), "has no av_find_best_stream"},
    };
    const auto video = folder->dir.getChildFile ("h264-1080-2997.mp4").getFullPathName();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto names = FFmpegLibrary::defaultFileNames();
        // Index 3 is libavformat; the other three names stay valid, so the reason reported must
        // concern this one.
        names[3] = c.avformatFile;
        FFmpegLibrary broken (names);
        // Has to exist before the check runs, as the log lines are expected from that call.
        testing_support::CapturedLogs logs;

        bool conversion = false;
        EXPECT_EQ (validateMediaFile (video, conversion, formats, broken), "Unsupported video format");
        EXPECT_EQ (broken.functions(), nullptr);
        EXPECT_TRUE (broken.getError().contains (c.reason)) << broken.getError();
        EXPECT_TRUE (logs.text().contains ("Video check of h264-1080-2997.mp4: FFmpeg could not be loaded: ")) << logs.text();
        EXPECT_TRUE (logs.text().contains (c.reason)) << logs.text();

        // The same broken library is passed on purpose: pictures and sound must pass without
        // FFmpeg.
        EXPECT_EQ (validateMediaFile (folder->dir.getChildFile ("small.png").getFullPathName(), conversion, formats, broken), "");
        EXPECT_EQ (validateMediaFile (folder->dir.getChildFile ("48k.wav").getFullPathName(), conversion, formats, broken), "");
    }
    // The broken libraries were separate objects, so the one used by default must be unaffected.
    EXPECT_EQ (check ("h264-1080-2997.mp4"), "") << "the program's own FFmpeg loads";
}

TEST_F (MediaChecks, PicturesAreBoundedByTheirHeaderBeforeDecoding)
{
    const std::pair<const char*, const char*> cases[] = {
        {"wide.png", "Width bigger than 1920 pixels"},
        {"tall.png", "Height bigger than 1080 pixels"},
        {"tall.jpeg", "Height bigger than 1080 pixels"},
        {"small.png", ""},
        {"full.jpg", ""},
        {"fake.png", "Invalid image"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ (check (name), expected) << name;

    // The reader reports the size even when it is past the limit: wide.png is refused above, yet
    // its 2000x500 is returned here. Applying the bounds is the job of the checks, not of the
    // reader.
    EXPECT_EQ (readImageHeaderSize (folder->dir.getChildFile ("wide.png")), std::make_pair (2000, 500));
    EXPECT_EQ (readImageHeaderSize (folder->dir.getChildFile ("full.jpg")), std::make_pair (1920, 1080));
    EXPECT_FALSE (readImageHeaderSize (folder->dir.getChildFile ("fake.png")).has_value());
}

// Pictures from outside (a file to upload, the switcher's logo or thumbnails) all pass the
// same checks before a decoder sees them: a PNG or JPEG header within the switcher's frame,
// decoded by that kind's decoder, and the decoded picture checked.
TEST_F (MediaChecks, EveryPictureFromOutsideIsDecodedOnlyPastTheHeaderChecks)
{
    const auto dir = folder->dir;
    // A picture the framework would decode, but not of a kind the switcher takes: a 1x1 GIF.
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0, '!', 0xf9, 4, 1, 0, 0, 0, 0,
                           ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    // Stored under a .png name, so the extension passes and the content has to give it away.
    ASSERT_TRUE (dir.getChildFile ("gif.png").replaceWithData (gif, sizeof (gif)));
    ASSERT_TRUE (juce::ImageFileFormat::loadFrom (dir.getChildFile ("gif.png")).isValid()) << "the framework decodes it";
    // A header that passes with a body cut short.
    juce::MemoryBlock whole;
    ASSERT_TRUE (dir.getChildFile ("small.png").loadFileAsData (whole));
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk. 40 bytes keep those 33, so
    // the 800x600 size can still be read, and end 7 bytes into the next chunk.
    ASSERT_TRUE (dir.getChildFile ("cut.png").replaceWithData (whole.getData(), 40));
    // A JPEG header that passes, then the end: the library's fatal error must stop the decode.
    const uint8_t headerOnly[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 8, 0x00, 0x10, 0x00, 0x10, 1, 1, 0x11, 0, 0xFF, 0xD9};
    ASSERT_TRUE (dir.getChildFile ("header-only.jpg").replaceWithData (headerOnly, sizeof (headerOnly)));
    const auto pipe = dir.getChildFile ("pipe.png");
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test; the
    // check has to notice that it is not a regular file.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        const char* name;
        const char* problem;
        // The width expected of the decoded picture, with 0 meaning that no picture may come back.
        int width;
    };
    const Case cases[] = {
        {"small.png", "", 800},
        {"full.jpg", "", 1920},
        {"wide.png", "Width bigger than 1920 pixels", 0},
        {"tall.jpeg", "Height bigger than 1080 pixels", 0},
        {"gif.png", "Invalid image", 0},
        {"fake.png", "Invalid image", 0},
        {"cut.png", "Invalid image", 0},
        {"header-only.jpg", "Invalid image", 0},
        {"pipe.png", "File error pipe.png", 0},
    };
    for (const auto& c : cases)
    {
        const auto picture = loadCheckedPicture (dir.getChildFile (c.name));
        EXPECT_EQ (picture.problem, c.problem) << c.name;
        EXPECT_EQ (picture.image.isValid() ? picture.image.getWidth() : 0, c.width) << c.name;
        EXPECT_EQ (check (c.name), c.problem) << c.name << ": an upload is judged alike";
    }
    ASSERT_TRUE (pipe.deleteFile());
}

// Every PNG chunk's length is held to the bytes the file has before libpng sees it: libpng
// sizes a text or palette chunk's buffer by the length it claims. A file larger than any
// picture of the switcher's frame can be is refused before it is read.
TEST_F (MediaChecks, PngsClaimingMoreThanTheyHoldAreRefusedWithinBoundedMemory)
{
    using namespace testing_support;
    const auto dir = folder->dir;
    const auto good = onePixelPng();
    auto withoutEnd = good;
    // An IEND chunk has no data: 4 bytes of length, 4 of type and 4 of checksum make the 12
    // removed.
    withoutEnd.resize (good.size() - 12); // IEND gone: a file cut short
    auto idatClaimingMore = good;
    // The signature and IHDR take 8 + 25 = 33 bytes, so the IDAT length starts at offset 33. PNG
    // lengths are big-endian, which puts the low byte at 33 + 3; setting it to 0xF0 claims at
    // least 240 bytes.
    idatClaimingMore[33 + 3] = 0xF0; // the IDAT length's low byte: more than the file holds
    auto trailing = good;
    trailing.insert (trailing.end(), 1024, 0);

    struct Case
    {
        const char* what;
        testing_support::Bytes bytes;
        off_t grownTo; // 0: as it is
        const char* problem;
    };
    // The same valid pixel passes with 1024 zeros after it and fails once grown to 20 MB, so the
    // size of the file is what decides there. Claimed lengths are refused however small the file
    // is.
    const Case cases[] = {
        {"one pixel", good, 0, ""},
        {"one pixel and a kilobyte of zeros after its end", trailing, 0, ""},
        {"tEXt claiming 2 GB", pngClaimingChunk ("tEXt"), 0, "Invalid image"},
        {"zTXt claiming 2 GB", pngClaimingChunk ("zTXt"), 0, "Invalid image"},
        {"iTXt claiming 2 GB", pngClaimingChunk ("iTXt"), 0, "Invalid image"},
        {"sPLT claiming 2 GB", pngClaimingChunk ("sPLT"), 0, "Invalid image"},
        {"a length past the 31 bits a chunk may have", pngClaimingChunk ("tEXt", 0xFFFFFFF0u), 0, "Invalid image"},
        {"image data claiming more than the file holds", idatClaimingMore, 0, "Invalid image"},
        {"no end chunk", withoutEnd, 0, "Invalid image"},
        {"one pixel followed by 20 MB of zeros", good, 20 * 1024 * 1024, "Invalid image"},
        {"one pixel followed by 1 GB of zeros", good, (off_t)1 << 30, "Invalid image"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = dir.getChildFile ("hostile.png");
        // The name is reused, and writing replaces the whole content, so nothing of the previous
        // case is left behind.
        ASSERT_TRUE (c.grownTo == 0 ? writeBytes (file, c.bytes) : writeBytesGrownTo (file, c.bytes, c.grownTo));
        // Made after the file is written and read before check() runs, so only the work of
        // loadCheckedPicture is measured.
        const PeakMemory memory;
        const auto picture = loadCheckedPicture (file);
        EXPECT_EQ (picture.problem, c.problem);
        // A full 1920x1080 picture at 4 bytes a pixel is about 8 MB, so 64 leaves ample room for
        // real work while a buffer of the claimed 2 GB, once filled, would stand out.
        EXPECT_LT (memory.riseMb(), 64) << "a check holds no more than the file's bytes and its pixels";
        if (picture.problem.isEmpty())
        {
            ASSERT_TRUE (picture.image.isValid());
            EXPECT_EQ (picture.image.getWidth(), 1);
            EXPECT_EQ (picture.image.getPixelAt (0, 0).getARGB(), 0xffff0000u);
        }
        EXPECT_EQ (check ("hostile.png"), c.problem) << "an upload is judged alike";
    }
}

// Each scan of a progressive JPEG is a pass over every block of the picture: past a bounded
// number of scans (a photograph has about ten) the decode ends and the picture is refused.
TEST_F (MediaChecks, JpegsOfManyScansAreRefusedAndRealOnesDecoded)
{
    using namespace testing_support;
    const auto dir = folder->dir;
    struct Case
    {
        const char* what;
        testing_support::Bytes bytes;
        off_t grownTo;
        const char* problem;
        int width;
    };
    // Twenty scans pass and a hundred and one do not, so the limit may lie anywhere between
    // without breaking this test. The last case has one scan and tiny dimensions, leaving its 1 GB
    // length as the reason to refuse it.
    const Case cases[] = {
        {"a progressive 1920x1080 photograph as libjpeg writes one", progressiveJpeg (1920, 1080), 0, "", 1920},
        {"twenty tiny scans", manyScansJpeg (20), 0, "", 1920},
        {"a hundred and one tiny scans", manyScansJpeg (101), 0, "Invalid image", 0},
        {"a thousand tiny scans (12 kB)", manyScansJpeg (1000), 0, "Invalid image", 0},
        {"twenty thousand tiny scans (252 kB)", manyScansJpeg (20000), 0, "Invalid image", 0},
        {"a small picture's header followed by 1 GB of zeros", manyScansJpeg (1, 16, 16), (off_t)1 << 30, "Invalid image", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = dir.getChildFile ("hostile.jpg");
        ASSERT_TRUE (c.grownTo == 0 ? writeBytes (file, c.bytes) : writeBytesGrownTo (file, c.bytes, c.grownTo));
        const PeakMemory memory;
        const auto picture = loadCheckedPicture (file);
        EXPECT_EQ (picture.problem, c.problem);
        EXPECT_EQ (picture.image.isValid() ? picture.image.getWidth() : 0, c.width);
        EXPECT_LT (memory.riseMb(), 64);
        EXPECT_EQ (check ("hostile.jpg"), c.problem) << "an upload is judged alike";
    }
}

TEST_F (MediaChecks, ACheckedPictureKeepsItsColours)
{
    const auto dir = folder->dir;
    // The final argument clears the picture, so every pixel not set below is fully transparent;
    // (2, 1) is checked for that at the end.
    juce::Image drawn (juce::Image::ARGB, 4, 2, true);
    drawn.setPixelAt (0, 0, juce::Colour (0xffff0000));
    drawn.setPixelAt (1, 0, juce::Colour (0x8000ff00)); // half transparent
    drawn.setPixelAt (3, 1, juce::Colour (0xff0000ff));
    {
        // The inner scope closes the stream, so the file is written out in full before it is
        // loaded.
        juce::FileOutputStream out (dir.getChildFile ("colours.png"));
        ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (drawn, out));
    }
    const auto png = loadCheckedPicture (dir.getChildFile ("colours.png"));
    ASSERT_TRUE (png.image.isValid()) << png.problem;
    EXPECT_EQ (png.image.getWidth(), 4);
    EXPECT_EQ (png.image.getHeight(), 2);
    EXPECT_EQ (png.image.getPixelAt (0, 0).getARGB(), 0xffff0000u);
    EXPECT_EQ (png.image.getPixelAt (1, 0).getAlpha(), 0x80);
    // With premultiplied alpha, green 255 at alpha 128 is stored as about half, and dividing it
    // back out loses a little: a stored 127 returns as 127 * 255 / 128 = 253. Hence the tolerance,
    // while alpha itself must be exact.
    EXPECT_NEAR (png.image.getPixelAt (1, 0).getGreen(), 0xff, 6) << "kept through the premultiplied store";
    EXPECT_EQ (png.image.getPixelAt (3, 1).getARGB(), 0xff0000ffu);
    EXPECT_EQ (png.image.getPixelAt (2, 1).getAlpha(), 0) << "a clear pixel stays clear";

    // One flat colour at the highest quality leaves little for lossy compression to change, so a
    // tolerance of 6 covers the rounding but would still expose swapped channels.
    juce::Image flat (juce::Image::RGB, 16, 16, true);
    flat.clear (flat.getBounds(), juce::Colour (0xff20c040));
    {
        juce::FileOutputStream out (dir.getChildFile ("flat.jpg"));
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (1.0f);
        ASSERT_TRUE (out.openedOk() && jpeg.writeImageToStream (flat, out));
    }
    const auto jpg = loadCheckedPicture (dir.getChildFile ("flat.jpg"));
    ASSERT_TRUE (jpg.image.isValid()) << jpg.problem;
    const auto c = jpg.image.getPixelAt (8, 8);
    EXPECT_NEAR (c.getRed(), 0x20, 6);
    EXPECT_NEAR (c.getGreen(), 0xc0, 6);
    EXPECT_NEAR (c.getBlue(), 0x40, 6);
}

TEST_F (MediaChecks, AudioPassesAndSaysWhetherItMustBeConverted)
{
    // Starts as the opposite of the first expected answer, so a flag that was never written would
    // fail. The next file flips it again, for the same reason.
    bool conversion = true;
    EXPECT_EQ (check ("48k.wav", &conversion), "");
    EXPECT_FALSE (conversion);
    EXPECT_EQ (check ("44k.wav", &conversion), "");
    EXPECT_TRUE (conversion);
    EXPECT_EQ (check ("tone.mp3", &conversion), "");
    EXPECT_TRUE (conversion);
    // A genuine FLAC file: it is refused for its extension, not for its content.
    EXPECT_EQ (check ("tone.flac"), "Unsupported file extension .flac");
}

TEST_F (MediaChecks, MissingFilesAndFoldersAreFileErrors)
{
    // The message carries the file's name only, not its path, for a folder as well as for a
    // missing file.
    EXPECT_EQ (check ("a folder.mp4"), "File error a folder.mp4");
    EXPECT_EQ (check ("nothing here.wav"), "File error nothing here.wav");
    bool conversion = false;
    EXPECT_EQ (validateMediaFile ({}, conversion, formats), "File error ");
}

TEST_F (MediaChecks, TheVideoProbeReadsTheFileItCheckedAndNeverOpensAPipe)
{
    VideoProbe probe;
    probeVideoFile (folder->dir.getChildFile ("h264-1080-2997.mp4").getFullPathName(), probe);
    EXPECT_EQ (probe.error, "");
    EXPECT_EQ (probe.width, 1920);
    EXPECT_EQ (probe.height, 1080);

    // Named like a video but a pipe with no writer: an open by name would wait for one.
    testing_support::TempDirectory dir ("corvane-media-pipe");
    const auto pipe = dir.dir.getChildFile ("clip.mp4");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    VideoProbe piped;
    probeVideoFile (pipe.getFullPathName(), piped);
    // The probe words a pipe like any video it cannot open, whereas the picture check calls it a
    // file error.
    EXPECT_EQ (piped.error, "Unsupported video format");
}

// FFmpeg chooses a demuxer by content: a ".mp4" holding a playlist, a manifest or a concat
// list would make it open the files named inside (a pipe there holds the check for good, a
// playlist naming itself grows without end). The check reads only the file it was given, and
// only as an MP4.
TEST_F (MediaChecks, VideoTextsNamingOtherFilesAreRefusedWithoutOpeningThem)
{
    using namespace testing_support;
    struct Case
    {
        const char* what;
        // Makes the clip's content from the full path of the target.
        std::string (*text) (const std::string&);
        const char* target; // in the clip's folder; "clip.mp4" is the clip itself
    };
    const Case cases[] = {
        {"an HLS playlist naming itself", hlsPlaylistNaming, "clip.mp4"},
        {"an HLS playlist naming a pipe", hlsPlaylistNaming, "feed"},
        {"an HLS playlist naming another local file", hlsPlaylistNaming, "other.mp4"},
        {"a DASH manifest naming a pipe", dashManifestNaming, "feed"},
        {"a DASH manifest naming another local file", dashManifestNaming, "other.mp4"},
        {"a DASH manifest naming another local file by its URL", dashManifestNamingByUrl, "other.mp4"},
        {"a concat list naming another local file", concatListNaming, "other.mp4"},
        {"a concat list naming a pipe", concatListNaming, "feed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempDirectory dir ("corvane-media-names");
        const auto clip = dir.dir.getChildFile ("clip.mp4"), pipe = dir.dir.getChildFile ("feed");
        // A good copy under another name: a check that followed the reference would find a valid
        // 1080-line video and could pass the clip.
        ASSERT_TRUE (folder->dir.getChildFile ("h264-1080-2997.mp4").copyFileTo (dir.dir.getChildFile ("other.mp4")));
        ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
        // Written before the watch is set up, so the opens made while preparing the folder are not
        // recorded.
        ASSERT_TRUE (clip.replaceWithText (c.text (dir.dir.getChildFile (c.target).getFullPathName().toStdString())));

        // Non-blocking, so that reading the events later ends when the queue is empty instead of
        // waiting for more.
        const int watch = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE (watch, 0);
        // Watching the folder reports opens of the entries in it by name, the pipe and the other
        // video included.
        ASSERT_GE (::inotify_add_watch (watch, dir.dir.getFullPathName().toRawUTF8(), IN_OPEN), 0);

        const PeakMemory memory;
        // Runs on a thread of its own so that the wait can time out; called directly, a check
        // blocked on the pipe would hang the whole test.
        auto checked = std::async (std::launch::async, [&]
                                   {
                                       bool conversion = false;
                                       return validateMediaFile (clip.getFullPathName(), conversion, formats); });
        if (checked.wait_for (std::chrono::seconds (60)) != std::future_status::ready)
        {
            // Let a reader stuck on the pipe go, so that the test can end.
            const int writer = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
            // A non-blocking open for writing fails at once when nobody reads the pipe. When it
            // succeeds, a reader waiting in open is released, and closing this end gives it end of
            // file.
            if (writer >= 0)
                ::close (writer);
            ADD_FAILURE() << "the check did not return";
        }
        // get() waits for the check to finish, so every open it made is in the queue before the
        // events are read.
        EXPECT_EQ (checked.get(), "Unsupported video format");
        EXPECT_LT (memory.riseMb(), 256);

        std::set<std::string> opened;
        // Aligned for inotify_event because the bytes are read through a pointer to that type. One
        // read can return several events, but never part of one.
        alignas (inotify_event) char events[8192];
        for (ssize_t got; (got = ::read (watch, events, sizeof (events))) > 0;)
            for (char* p = events; p < events + got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (p);
                // An event about the folder itself carries no name and is passed over.
                if (event->len > 0)
                    opened.insert (event->name);
                // Events vary in length: `len` counts the name with its padding zeros. For
                // clip.mp4 that is 9 bytes padded to 16, which with the 16-byte header moves on by
                // 32.
                p += sizeof (inotify_event) + event->len;
            }
        ::close (watch);
        // The set merges repeated opens of the clip. Equality also demands that the clip was
        // opened at all, so a check that refused it by name alone would fail here.
        EXPECT_EQ (opened, std::set<std::string>{"clip.mp4"}) << "only the clip itself is opened";
        ASSERT_TRUE (pipe.deleteFile());
    }
}

TEST (MediaFamilies, ExtensionsIgnoringCase)
{
    EXPECT_TRUE (isVideoExtension (".MP4"));
    EXPECT_FALSE (isVideoExtension (".mov"));
    EXPECT_TRUE (isImageExtension (".JPeg"));
    EXPECT_FALSE (isImageExtension (".gif"));
    EXPECT_TRUE (isAudioExtension (".Wav"));
    // This family leaves out .mp3, although validateMediaFile accepts such a file as sound that
    // needs conversion.
    EXPECT_FALSE (isAudioExtension (".mp3"));
    // Looked up by the whole number 23, for a rate of 24000/1001 rounded to two decimals. at()
    // throws for an absent key, which fails the test.
    EXPECT_FLOAT_EQ (videoFrameRates().at (23), 23.98f);
    EXPECT_EQ (videoFrameRates().size(), 8u);
}
