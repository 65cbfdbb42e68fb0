#include "Windowing.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#ifdef CORVANE_KEEP_GL_DRIVER
#include <dlfcn.h>
#endif

namespace
{
/** Gives the test process a HOME of its own, removed when the tests are done: the program
    keeps its settings, caches and downloads under HOME, and a test run leaves the user's
    own untouched. The caches that only save time (GStreamer's plugin registry, Mesa's
    shaders) stay the user's, so that each test process does not rebuild them. */
class ProcessHome
{
public:
    ProcessHome()
    {
        const auto* cache = std::getenv ("XDG_CACHE_HOME");
        const auto* home = std::getenv ("HOME");
        const std::string userCache = cache != nullptr && cache[0] == '/' ? cache : std::string (home != nullptr ? home : "/tmp") + "/.cache";
        // Beside the user's caches rather than in /tmp: sshd refuses a login whose files lie
        // below a folder that others may write to, and the switcher's file store lives here.
        ::mkdir (userCache.c_str(), 0755);
        removeHomesOfEndedProcesses (userCache);
        std::string pattern = userCache + "/" + prefix + std::to_string (::getpid()) + "-XXXXXX";
        if (::mkdtemp (pattern.data()) == nullptr)
            return;
        folder = pattern;
        utsname machine{};
        ::uname (&machine);
        keep ("GST_REGISTRY", userCache + "/gstreamer-1.0/registry." + machine.machine + ".bin");
        keep ("MESA_SHADER_CACHE_DIR", userCache);
        // GLib would keep its settings in dconf under the new HOME, written at exit.
        keep ("GSETTINGS_BACKEND", "memory");
        ::setenv ("HOME", folder.c_str(), 1);
        ::setenv ("XDG_CACHE_HOME", (folder + "/.cache").c_str(), 1);
        ::setenv ("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (folder + "/.local/share").c_str(), 1);
    }

    ~ProcessHome()
    {
        if (!folder.empty())
            juce::File (folder).deleteRecursively();
    }

private:
    static constexpr const char* prefix = "corvane-test-home-";

    /** A test process killed from outside (a time-out) cannot remove its HOME: the next one
        removes the HOMEs whose process has ended. */
    static void removeHomesOfEndedProcesses (const std::string& userCache)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (userCache), false, juce::String (prefix) + "*",
                                                                juce::File::findDirectories))
        {
            const auto pid = entry.getFile().getFileName().fromFirstOccurrenceOf (prefix, false, false).upToFirstOccurrenceOf ("-", false, false);
            if (pid.isEmpty() || !pid.containsOnly ("0123456789"))
                continue;
            if (::kill (static_cast<pid_t> (pid.getLargeIntValue()), 0) != 0 && errno == ESRCH)
                entry.getFile().deleteRecursively();
        }
    }

    static void keep (const char* name, const std::string& value)
    {
        if (std::getenv (name) == nullptr)
            ::setenv (name, value.c_str(), 1);
    }

    std::string folder;
};
} // namespace

// Every test executable runs with JUCE initialised on the main thread, which is the
// message thread for the whole run, and with a HOME of its own.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const ProcessHome home;
#ifdef CORVANE_KEEP_GL_DRIVER
    // Mesa unloads its driver when the last GL context goes, before LeakSanitizer looks at
    // the heap: what the driver still held then looks leaked, from nameless frames. Held open
    // here, the driver stays to the end and its memory stays reachable through it. Where the
    // test display's software driver is missing, nothing is held and nothing changes.
    dlopen (CORVANE_KEEP_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE);
#endif
    juce::ScopedJuceInitialiser_GUI juce;
    testing_support::startWindowingAsAnApplication();
    return RUN_ALL_TESTS();
}
