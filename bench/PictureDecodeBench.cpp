// A picture from outside checked and decoded as an upload or a logo is (loadCheckedPicture),
// against the bytes of its file. The anchors are plain 1920x1080 pictures of the switcher's
// frame as a camera or an editor writes them (a baseline JPEG, a PNG); beside them the
// hostile shapes: a progressive JPEG of `range(0)` twelve-byte scans, a 48-byte PNG whose
// text or palette chunk claims 2 GB, and a 1x1 PNG followed by `range(0)` MB of zeros.
// "peak MB" is how far the process's resident memory rose above where it stood during one
// check (the kernel's high-water mark, reset before each check).
#include "HostileMedia.h"
#include "TempDirectory.h"
#include "switcher/MediaChecks.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
/** Returns the named value of /proc/self/status in kB (VmRSS, VmHWM), or -1. */
long statusKilobytes (const char* name)
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    const std::string key = std::string (name) + ":";
    while (std::getline (status, line))
        if (line.rfind (key, 0) == 0)
            return std::stol (line.substr (key.size()));
    return -1;
}

/** Starts a new high-water mark of resident memory at the present use. */
void resetPeakMemory()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

testing_support::TempDirectory& folder()
{
    static testing_support::TempDirectory dir ("corvane-bench-pictures");
    return dir;
}

juce::File writeBytes (const juce::String& name, const testing_support::Bytes& bytes)
{
    const auto file = folder().dir.getChildFile (name);
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

/** A 1920x1080 picture with detail in every block, so the anchor's decode does real work. */
juce::Image framePicture()
{
    juce::Image image (juce::Image::RGB, 1920, 1080, true);
    juce::Graphics g (image);
    for (int i = 0; i < 200; ++i)
    {
        g.setColour (juce::Colour ((juce::uint32) (0xff000000u | (juce::uint32) (i * 2654435761u))));
        g.fillEllipse ((float)((i * 97) % 1920), (float)((i * 53) % 1080), 300.0f, 200.0f);
    }
    return image;
}

juce::File writePicture (const juce::String& name, juce::ImageFileFormat&& format)
{
    const auto file = folder().dir.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    format.writeImageToStream (framePicture(), out);
    return file;
}

/** Checks the file in every iteration; the label says how the check ended. */
void checkRepeatedly (benchmark::State& state, const juce::File& file, const juce::String& what = {})
{
    double peakMb = 0;
    juce::String problem;
    for (auto _ : state)
    {
        const auto before = statusKilobytes ("VmRSS");
        resetPeakMemory();
        const auto picture = loadCheckedPicture (file);
        peakMb = std::max (peakMb, (double)(statusKilobytes ("VmHWM") - before) / 1024.0);
        problem = picture.problem;
        benchmark::DoNotOptimize (picture.image.isValid());
    }
    state.counters["file kB"] = (double)file.getSize() / 1024.0;
    state.counters["peak MB"] = peakMb;
    state.SetLabel ((what + (problem.isEmpty() ? "accepted" : "refused: " + problem)).toStdString());
}
} // namespace

static void BM_PictureCheckAnchorBaselineJpeg1080 (benchmark::State& state)
{
    static const auto file = writePicture ("frame.jpg", juce::JPEGImageFormat());
    checkRepeatedly (state, file);
}
BENCHMARK (BM_PictureCheckAnchorBaselineJpeg1080)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_PictureCheckAnchorPng1080 (benchmark::State& state)
{
    static const auto file = writePicture ("frame.png", juce::PNGImageFormat());
    checkRepeatedly (state, file);
}
BENCHMARK (BM_PictureCheckAnchorPng1080)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_PictureCheckProgressiveJpegOfManyScans (benchmark::State& state)
{
    const auto scans = (int)state.range (0);
    const auto file = writeBytes ("scans-" + juce::String (scans) + ".jpg", testing_support::manyScansJpeg (scans));
    checkRepeatedly (state, file);
}
BENCHMARK (BM_PictureCheckProgressiveJpegOfManyScans)->Arg (10)->Arg (1000)->Arg (4000)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_PictureCheckPngChunkClaiming2GB (benchmark::State& state)
{
    const char* const types[] = {"tEXt", "zTXt", "iTXt", "sPLT"};
    const auto* type = types[state.range (0)];
    const auto file = writeBytes (juce::String ("claim-") + type + ".png", testing_support::pngClaimingChunk (type));
    checkRepeatedly (state, file, juce::String (type) + ": ");
}
BENCHMARK (BM_PictureCheckPngChunkClaiming2GB)->DenseRange (0, 3)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_PictureCheckOnePixelPngThenZeros (benchmark::State& state)
{
    const auto file = folder().dir.getChildFile ("padded-" + juce::String (state.range (0)) + ".png");
    const auto png = testing_support::onePixelPng();
    file.replaceWithData (png.data(), png.size());
    if (::truncate (file.getFullPathName().toRawUTF8(), (off_t)png.size() + (off_t)state.range (0) * 1024 * 1024) != 0)
    {
        state.SkipWithError ("the file could not be grown");
        return;
    }
    checkRepeatedly (state, file);
}
BENCHMARK (BM_PictureCheckOnePixelPngThenZeros)->Arg (1)->Arg (256)->Unit (benchmark::kMillisecond)->UseRealTime();
