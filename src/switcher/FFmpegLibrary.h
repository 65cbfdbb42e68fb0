#pragma once

// FFmpeg is opened when something first needs it, not when the program starts: its
// libraries bring a long tree of codec libraries with them, and most sessions never probe
// a video or show the switcher's preview. The first call of `functions` opens the four
// libraries by the sonames of the headers this program was built with and resolves every
// function the program calls; the table's types come from those headers, so each call is
// checked by the compiler. A library that was opened stays open for the process's life,
// even when loading failed later on: pictures and contexts it made may outlive the code
// that asked for them, and closing a library whose initialisers ran (OpenMP, pixman)
// leaves their allocations unreachable.
//
// Threads: any thread; the first call loads, the others wait for it and then read the
// table without a lock.

#include <juce_core/juce_core.h>

#include <array>
#include <mutex>

struct FFmpegFunctions;

class FFmpegLibrary
{
public:
    /** The file names to open: libavutil, libswscale, libavcodec and libavformat, in that order. */
    using FileNames = std::array<juce::String, 4>;

    /** Returns the sonames of the FFmpeg this program was built against. */
    static FileNames defaultFileNames();

    /** The largest block FFmpeg may allocate at once, set when it is loaded. A container's
        tables are sized by counts the file claims (a 1.5 kB MP4 asks for 2 GB); every real
        table, frame or buffer of a probe or of the preview is far below this. */
    static constexpr size_t maxAllocationBytes = 256u * 1024u * 1024u;

    /** Returns the process's loader, which opens the default file names. */
    static FFmpegLibrary& shared();

    /** Opens nothing yet: the first call of `functions` does. */
    explicit FFmpegLibrary (FileNames fileNames = defaultFileNames());
    /** Closes nothing: see above. */
    ~FFmpegLibrary();

    /** Loads on the first call; returns the function table, or nullptr when a library or
        a function was missing (the reason is then `getError`). */
    const FFmpegFunctions* functions();

    /** Loads on the first call; returns why loading failed, empty when it succeeded. */
    juce::String getError();

private:
    void load();

    FileNames fileNames;
    std::once_flag once;
    std::array<void*, 4> handles{};
    std::unique_ptr<FFmpegFunctions> table;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (FFmpegLibrary)
};
