// FFmpeg opened on first use: the build's own libraries load once, whichever threads ask
// first, and a loader that cannot load says why.

#include "switcher/FFmpegFunctions.h"
#include "switcher/FFmpegLibrary.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST (FFmpegLibraryLoad, ThreadsAskingAtOnceAllGetTheOneTableOfTheBuildsLibraries)
{
    FFmpegLibrary library;
    constexpr int askers = 8;
    // One slot per thread, sized up front: the threads write to separate elements without a lock,
    // and the vector does not reallocate under them.
    std::vector<const FFmpegFunctions*> seen (askers, nullptr);
    std::vector<std::thread> threads;
    // The index is captured by value, since the loop changes it while the threads run.
    for (int i = 0; i < askers; ++i)
        threads.emplace_back ([&, i]
                              { seen[(size_t)i] = library.functions(); });
    for (auto& thread : threads)
        thread.join();

    // Fatal on failure, because the table is called through below.
    ASSERT_NE (seen[0], nullptr) << library.getError();
    for (const auto* table : seen)
        EXPECT_EQ (table, seen[0]);
    EXPECT_TRUE (library.getError().isEmpty());

    // The table works: a frame comes and goes through it.
    auto* frame = seen[0]->av_frame_alloc();
    ASSERT_NE (frame, nullptr);
    // av_frame_free takes the address of the pointer and sets it to null.
    seen[0]->av_frame_free (&frame);
    EXPECT_EQ (frame, nullptr);
}

TEST (FFmpegLibraryLoad, TheSonamesAreTheHeadersMajorVersions)
{
    // The order matters: other tests swap a library by its index, 1 for swscale and 3 for
    // avformat.
    const auto names = FFmpegLibrary::defaultFileNames();
    EXPECT_EQ (names[0], "libavutil.so." + juce::String (LIBAVUTIL_VERSION_MAJOR));
    EXPECT_EQ (names[1], "libswscale.so." + juce::String (LIBSWSCALE_VERSION_MAJOR));
    EXPECT_EQ (names[2], "libavcodec.so." + juce::String (LIBAVCODEC_VERSION_MAJOR));
    EXPECT_EQ (names[3], "libavformat.so." + juce::String (LIBAVFORMAT_VERSION_MAJOR));
}

TEST (FFmpegLibraryLoad, AMissingLibraryLeavesNoTableAndTheSameReasonForEveryAsker)
{
    auto names = FFmpegLibrary::defaultFileNames();
    names[1] = "libcorvane-no-such-swscale.so.1";
    FFmpegLibrary library (names);
    std::vector<std::thread> threads;
    // The slots start as a non-null marker that is never dereferenced, so a null at the end can
    // only have come from functions().
    std::vector<const FFmpegFunctions*> seen (4, reinterpret_cast<const FFmpegFunctions*> (1));
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&, i]
                              { seen[i] = library.functions(); });
    for (auto& thread : threads)
        thread.join();

    for (const auto* table : seen)
        EXPECT_EQ (table, nullptr);
    // Only the start is compared, as the loader's own wording may follow the file name.
    EXPECT_TRUE (library.getError().startsWith ("FFmpeg could not be loaded: libcorvane-no-such-swscale.so.1")) << library.getError();
}
