/*
 * Opens the libraries with dlopen, looks up each listed function with dlsym and publishes the
 * filled table. Both `functions` and `getError` pass through the same call_once, so whichever
 * comes first runs the load and later calls read members that no longer change. A failed load is
 * not tried again.
 */
#include "switcher/FFmpegLibrary.h"

#include "switcher/FFmpegFunctions.h"
#include "switcher/FFmpegLogging.h"

#include <dlfcn.h>

FFmpegLibrary::FileNames FFmpegLibrary::defaultFileNames()
{
    // The order matches the library indices in CORVANE_FFMPEG_FUNCTIONS. A major version of 60
    // would give "libavutil.so.60".
    return {"libavutil.so." AV_STRINGIFY (LIBAVUTIL_VERSION_MAJOR),
            "libswscale.so." AV_STRINGIFY (LIBSWSCALE_VERSION_MAJOR),
            "libavcodec.so." AV_STRINGIFY (LIBAVCODEC_VERSION_MAJOR),
            "libavformat.so." AV_STRINGIFY (LIBAVFORMAT_VERSION_MAJOR)};
}

FFmpegLibrary& FFmpegLibrary::shared()
{
    // Never destroyed: a retired preview stream may still free its pictures at exit.
    static auto* const library = new FFmpegLibrary();
    return *library;
}

FFmpegLibrary::FFmpegLibrary (FileNames names)
    : fileNames (std::move (names))
{
}

// Defined here because unique_ptr needs the complete FFmpegFunctions type to delete the table.
FFmpegLibrary::~FFmpegLibrary() = default;

const FFmpegFunctions* FFmpegLibrary::functions()
{
    std::call_once (once, [this]
                    { load(); });
    return table.get();
}

juce::String FFmpegLibrary::getError()
{
    std::call_once (once, [this]
                    { load(); });
    return error;
}

void FFmpegLibrary::load()
{
    for (size_t i = 0; i < handles.size(); ++i)
    {
        // RTLD_NOW makes an unresolved dependency fail here, not at some later call.
        handles[i] = dlopen (fileNames[i].toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handles[i] == nullptr)
        {
            const char* reason = dlerror();
            error = "FFmpeg could not be loaded: " + juce::String::fromUTF8 (reason != nullptr ? reason : fileNames[i].toRawUTF8());
            return;
        }
    }

    auto loaded = std::make_unique<FFmpegFunctions>();
    bool complete = true;
    auto resolve = [&] (size_t library, const char* name) -> void*
    {
        // After the first miss the remaining lookups are skipped, so the error names the first
        // missing function.
        if (!complete)
            return nullptr;
        void* symbol = dlsym (handles[library], name);
        if (symbol == nullptr)
        {
            complete = false;
            error = "FFmpeg could not be loaded: " + fileNames[library] + " has no " + name;
        }
        return symbol;
    };
#define CORVANE_FFMPEG_RESOLVE(library, name) \
    loaded->name = reinterpret_cast<decltype (loaded->name)> (resolve (library, #name));
    CORVANE_FFMPEG_FUNCTIONS (CORVANE_FFMPEG_RESOLVE)
#undef CORVANE_FFMPEG_RESOLVE
    if (!complete)
        return;

    table = std::move (loaded);
    // Set inside the load, so no caller gets the table before the allocation cap applies.
    table->av_max_alloc (maxAllocationBytes);
    routeFFmpegLogging (*table);
}
