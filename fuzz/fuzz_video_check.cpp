// A video file is checked before it goes to the switcher: FFmpeg reads it (validateMediaFile
// with the program's FFmpeg). The input is the file, named "clip.mp4"; beside it lie a named
// pipe "feed" and a file "other.mp4", and every "@DIR@" in the input becomes their folder, so
// that a playlist, a manifest or a list in the input can name them. The check may read only
// the clip: an open of anything else ends the run (a pipe would hold it until the time-out),
// as do a crash, a read out of bounds and work or memory beyond the options' limits.
#include "FuzzScratch.h"
#include "switcher/MediaChecks.h"

#include <sys/inotify.h>

#include <string>

namespace
{
const char* const scratchPrefix = "corvane-fuzz-video-";

/** FFmpeg's messages go to the program's log: silent here. */
struct SilentLogger final : juce::Logger
{
    void logMessage (const juce::String&) override {}
};

struct Folder
{
    Folder()
        : path (fuzz_scratch::folderOfThisProcess (scratchPrefix))
    {
        juce::Logger::setCurrentLogger (&logger);
        ::mkfifo ((path + "/feed").c_str(), 0600);
        fuzz_scratch::writeFile (path + "/other.mp4", reinterpret_cast<const uint8_t*> ("other"), 5);
        watch = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch (watch, path.c_str(), IN_OPEN) < 0)
            __builtin_trap();
        openedOtherThanTheClip();
    }

    /** Reads the opens seen since the last call: true when any was not of the clip. */
    bool openedOtherThanTheClip()
    {
        bool other = false;
        alignas (inotify_event) char events[8192];
        for (ssize_t got; (got = ::read (watch, events, sizeof (events))) > 0;)
            for (char* p = events; p < events + got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (p);
                if (event->len > 0 && std::strcmp (event->name, "clip.mp4") != 0)
                    other = true;
                p += sizeof (inotify_event) + event->len;
            }
        return other;
    }

    const std::string path;
    int watch = -1;
    SilentLogger logger;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Never destroyed: its logger stays the current one to the end.
    static auto& folder = *new Folder();
    static juce::AudioFormatManager formats;

    std::string bytes (reinterpret_cast<const char*> (data), size);
    for (size_t at = 0; (at = bytes.find ("@DIR@", at)) != std::string::npos; at += folder.path.size())
        bytes.replace (at, 5, folder.path);
    const auto clip = folder.path + "/clip.mp4";
    if (!fuzz_scratch::writeFile (clip, reinterpret_cast<const uint8_t*> (bytes.data()), bytes.size()))
        return 0;
    folder.openedOtherThanTheClip();

    bool needsConversion = false;
    const auto problem = validateMediaFile (juce::String (clip), needsConversion, formats);
    if (folder.openedOtherThanTheClip())
        __builtin_trap(); // the check opened a file the clip names
    (void)problem;
    return 0;
}
