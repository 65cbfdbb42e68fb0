/*
 * Runs a Python RTSP server as a child process for preview tests, makes the clips it serves with
 * ffmpeg, and offers a TCP listener that never answers. A test normally calls prepareClip first,
 * which checks the tools and then makes or reuses a clip, and passes the resulting file to start.
 * Clips are cached in one temporary folder per process. The server's state is read back from its
 * printed output: start waits for a word in it, and describeCount counts lines of it.
 */
#include "emulators/preview/PreviewStreamServer.h"

#include "EmulatorFixtures.h"

#include <mutex>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace emulators
{
namespace
{
// The import check in missingTools and the server itself use this same interpreter, so a passed
// check holds for the Python that start launches.
const juce::String python = juce::File ("/usr/bin/python3").existsAsFile() ? "/usr/bin/python3" : "python3";

juce::File serverScript()
{
    return juce::File (CORVANE_EMULATOR_FIXTURES).getChildFile ("preview/rtsp_preview_server.py");
}

bool runQuietly (const juce::StringArray& argv, int timeoutMs = 60000)
{
    juce::ChildProcess process;
    if (!process.start (argv, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return false;
    // Draining the output before waiting keeps the child from blocking on a full pipe.
    process.readAllProcessOutput();
    if (!process.waitForProcessToFinish (timeoutMs))
    {
        process.kill();
        return false;
    }
    return process.getExitCode() == 0;
}

juce::File clipFolder()
{
    static const juce::File folder = []
    {
        auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("corvane-preview-clips-" + juce::String (::getpid()));
        dir.createDirectory();
        // The handler works out the path again because `folder` is already destroyed when it runs:
        // its destructor is registered after this call, and exit works in reverse order. The
        // process id in the name keeps test programs that run at the same time apart.
        std::atexit ([]
                     { juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("corvane-preview-clips-" + juce::String (::getpid()))
                           .deleteRecursively(); });
        return dir;
    }();
    return folder;
}

const char* modeName (PreviewStreamServer::Mode mode)
{
    switch (mode)
    {
    case PreviewStreamServer::Mode::video:
        return "video";
    case PreviewStreamServer::Mode::audioFirst:
        return "audio-first";
    case PreviewStreamServer::Mode::audioOnly:
        return "audio-only";
    case PreviewStreamServer::Mode::live:
        return "live";
    }
    return "video";
}
} // namespace

PreviewStreamServer::PreviewStreamServer() = default;

PreviewStreamServer::~PreviewStreamServer()
{
    stop();
}

juce::String PreviewStreamServer::missingTools()
{
    // Worked out once per process, so a tool installed while the tests run is not noticed.
    static const juce::String missing = []
    {
        juce::String text;
        if (!LocalPeer::isAvailable ("ffmpeg"))
            text << "ffmpeg; ";
        if (!runQuietly ({python, "-c", "import gi; gi.require_version('GstRtspServer', '1.0'); from gi.repository import GstRtspServer"}))
            text << "GStreamer's RTSP server for Python (gir1.2-gst-rtsp-server-1.0, python3-gi); ";
        return text;
    }();
    return missing;
}

juce::File PreviewStreamServer::makeClip (const PreviewClip& clip)
{
    // Held while ffmpeg runs, so a second thread asking for the same clip waits and then finds the
    // finished file.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard (lock);

    // The name carries every field of the description, as it is the cache key; the default clip is
    // "yuv420p-0x3366cc--320x180-30.mp4". A new field must be added here too, or differing clips
    // would share a file.
    const auto name = clip.pixelFormat + "-" + clip.colour + "-" + clip.bottomColour + "-" + juce::String (clip.width) + "x" + juce::String (clip.height) + "-" + juce::String (clip.seconds) + ".mp4";
    auto file = clipFolder().getChildFile (name);
    if (file.existsAsFile())
        return file;

    const auto source = "color=c=" + clip.colour + ":s=" + juce::String (clip.width) + "x" + juce::String (clip.height) + ":r=30:d=" + juce::String (clip.seconds);
    // The box covers the lower half: at height 180 it starts at row 90 and is 90 rows high.
    const auto filter = clip.bottomColour.isEmpty() ? source : source + ",drawbox=x=0:y=ih/2:w=iw:h=ih/2:color=" + clip.bottomColour + ":t=fill";
    if (!runQuietly ({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", filter,
                      "-c:v", "libx264", "-pix_fmt", clip.pixelFormat, "-g", "30", "-bf", "0",
                      "-tune", "zerolatency", file.getFullPathName()}))
    {
        // A partly written file would pass the existsAsFile check above and be served as a
        // finished clip.
        file.deleteFile();
        return {};
    }
    return file;
}

juce::String PreviewStreamServer::prepareClip (const PreviewClip& clip, juce::File& file)
{
    // `file` is left untouched when a tool is missing, but becomes an empty File when ffmpeg
    // fails.
    if (auto missing = missingTools(); missing.isNotEmpty())
        return missing;
    file = makeClip (clip);
    return file.existsAsFile() ? juce::String() : juce::String ("ffmpeg with libx264 could not make the clip");
}

bool PreviewStreamServer::start (Mode mode, const juce::File& clip, const juce::String& user, const juce::String& password,
                                 const juce::String& address)
{
    stop();
    // In live mode `clip` names a picture size, not a file, so its last path part alone is passed
    // on, such as "640x360".
    const auto source = mode == Mode::live ? clip.getFileName() : clip.getFullPathName();
    return peer.start ({python, serverScript().getFullPathName(), "{port}", user, password, modeName (mode), source, address}) && peer.waitForOutput ("listening", 15000);
}

void PreviewStreamServer::freeze (bool shouldFreeze)
{
    const int pid = peer.getProcessId();
    if (pid > 0 && shouldFreeze != frozen)
    {
        ::kill (pid, shouldFreeze ? SIGSTOP : SIGCONT);
        frozen = shouldFreeze;
    }
}

void PreviewStreamServer::stop()
{
    // A process halted by SIGSTOP acts on no signal but SIGKILL until it continues, so it is
    // thawed before it is stopped.
    freeze (false);
    peer.stop();
}

int PreviewStreamServer::describeCount() const
{
    int count = 0;
    for (const auto& line : juce::StringArray::fromLines (peer.getOutput()))
        if (line.trim() == "describe")
            ++count;
    return count;
}

SilentListener::SilentListener()
{
    fd = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reports; `port` stays 0 if
    // any step fails.
    addr.sin_port = 0;
    socklen_t length = sizeof (addr);
    if (fd >= 0 && ::bind (fd, (sockaddr*)&addr, sizeof (addr)) == 0 && ::listen (fd, 8) == 0 && ::getsockname (fd, (sockaddr*)&addr, &length) == 0)
        port = ntohs (addr.sin_port);
}

int SilentListener::queuedConnections() const
{
    // For a listening socket Linux reports the length of its accept queue as the unacked count.
    tcp_info info{};
    socklen_t length = sizeof (info);
    if (fd < 0 || ::getsockopt (fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return -1;
    return (int)info.tcpi_unacked;
}

SilentListener::~SilentListener()
{
    if (fd >= 0)
        ::close (fd);
}
} // namespace emulators
