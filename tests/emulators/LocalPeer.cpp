/*
 * Runs a helper program as a child process for tests and watches it through its exit status, its
 * output file and its loopback port. Starting a program first stops the previous one, then sends
 * the new one's stdout and stderr to a file that the waiting and parsing methods read again on
 * each try. The process id and the saved exit status are the shared state: an id of -1 means there
 * is no child to signal or wait for. The HTTP server is an embedded Python script started the same
 * way, which reports its port and its requests through that output.
 */
#include "LocalPeer.h"

#include "MessageLoop.h"

#include <cstdlib>
#include <optional>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is used to hand the child this process's
// environment.
extern char** environ;

namespace emulators
{
namespace
{
// Binding to port 0 makes the kernel choose a free port, and getsockname then writes the choice
// into addr. The socket is closed before returning, so the number is not reserved. Returns 0 if
// any step fails.
int bindFreePort (int type)
{
    const int fd = ::socket (AF_INET, type, 0);
    if (fd < 0)
        return 0;

    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    addr.sin_port = 0;

    int port = 0;
    socklen_t len = sizeof (addr);
    if (::bind (fd, (sockaddr*) &addr, sizeof (addr)) == 0 && ::getsockname (fd, (sockaddr*) &addr, &len) == 0)
        port = ntohs (addr.sin_port);

    ::close (fd);
    return port;
}

// Opens a TCP connection and closes it at once without sending anything, so a server sees an empty
// connection for each successful try.
bool canConnect (int port)
{
    const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;

    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    addr.sin_port = htons ((uint16_t) port);
    const bool ok = ::connect (fd, (sockaddr*) &addr, sizeof (addr)) == 0;
    ::close (fd);
    return ok;
}

// The HTTP server's program: python3 -c <this> <port> <folder> <mode>. Loopback only.
const char* const localHttpServerScript = R"PY(
import os, sys, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

port, folder, mode = int(sys.argv[1]), sys.argv[2], sys.argv[3]

class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        print("GET " + self.path, flush=True)
        if mode == "never-answer":
            time.sleep(20)
            return
        name = self.path.split("?")[0].lstrip("/")
        path = os.path.join(folder, name)
        # Subfolders of the served folder are served; no part may climb out of it.
        if any(part == "" or part.startswith(".") for part in name.split("/")):
            self.send_error(404)
            return
        if os.path.isfile(path + ".redirect"):
            with open(path + ".redirect") as f:
                location = f.read().strip()
            self.send_response(302)
            self.send_header("Location", location)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        if mode == "chunked":
            # No length: the body ends with the zero-size chunk.
            self.protocol_version = "HTTP/1.1"
            self.close_connection = True
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.send_header("Connection", "close")
            self.end_headers()
            for i in range(0, len(body), 4096):
                part = body[i:i + 4096]
                self.wfile.write(b"%x\r\n" % len(part) + part + b"\r\n")
            self.wfile.write(b"0\r\n\r\n")
            return
        if mode == "truncated":
            # The whole length is announced, half the body sent, the connection closed.
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if os.path.isfile(path + ".nolength"):
            # No length: the body ends when the connection closes (HTTP/1.0).
            self.end_headers()
            self.wfile.write(body)
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if os.path.isfile(path + ".truncate"):
            # The whole length announced, half the body sent, then the connection closed.
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        if mode == "trickle":
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(0.1)
        else:
            self.wfile.write(body)

class Server(ThreadingHTTPServer):
    daemon_threads = True

server = Server(("127.0.0.1", port), Handler)
# Bound to a port of the kernel's choice and told: a port picked free beforehand could be
# taken by another test's peer before this one binds it, and the test would talk to that.
print("LISTENING %d" % server.server_address[1], flush=True)
server.serve_forever()
)PY";

// These words are the script's third argument and must match the ones it compares with. "files"
// matches none of its special cases, so the body is sent whole with its length.
juce::String httpModeName (LocalPeer::HttpMode mode)
{
    switch (mode)
    {
    case LocalPeer::HttpMode::serveFiles:
        return "files";
    case LocalPeer::HttpMode::neverAnswer:
        return "never-answer";
    case LocalPeer::HttpMode::trickleBody:
        return "trickle";
    case LocalPeer::HttpMode::chunkedBody:
        return "chunked";
    case LocalPeer::HttpMode::truncatedBody:
        return "truncated";
    }
    return "files";
}
} // namespace

// TCP and UDP have separate port ranges, so a port found free for one says nothing about the
// other.
int findFreeLoopbackPort() { return bindFreePort (SOCK_STREAM); }
int findFreeLoopbackUdpPort() { return bindFreePort (SOCK_DGRAM); }

namespace
{
/** The program's output, in a file made for this peer alone. The framework's temporary file
    only picks a name that does not exist yet, from a random number seeded by the clock and
    its own address: two test processes that start in the same microsecond (the sanitizer
    tree's programs all load at one address) can pick the same name before either makes the
    file, and each then reads the other's server's port and requests. */
struct PeerOutputFile
{
    PeerOutputFile()
    {
        auto pattern = (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() + "/corvane-peer-XXXXXX.log").toStdString();
        // The 4 is the length of ".log", which has to stay behind the six X characters. The call
        // replaces the X's inside pattern and creates the file in the same step, failing on a name
        // that is taken, so two processes cannot get the same file.
        const int fd = ::mkstemps (pattern.data(), 4);
        if (fd >= 0)
        {
            ::close (fd);
            file = juce::File (pattern);
        }
    }

    ~PeerOutputFile()
    {
        // A default File means that no file was created, so there is nothing to delete.
        if (file != juce::File())
            file.deleteFile();
    }

    // A copy would delete the file while the other object still uses it.
    PeerOutputFile (const PeerOutputFile&) = delete;
    PeerOutputFile& operator= (const PeerOutputFile&) = delete;

    const juce::File& getFile() const { return file; }

    juce::File file;
};
} // namespace

struct LocalPeer::Impl
{
    pid_t pid = -1;
    // Set once waitpid has reaped the program: a reaped child cannot be waited for again.
    std::optional<int> endStatus;
    PeerOutputFile outputFile;
};

LocalPeer::LocalPeer() : impl (std::make_unique<Impl>()) {}

LocalPeer::~LocalPeer() { stop(); }

bool LocalPeer::start (juce::StringArray argv, int requestedPort)
{
    // Any earlier child is ended first, and its saved status cleared, so that the new process is
    // not taken for one that has already ended.
    stop();
    impl->endStatus.reset();
    port = requestedPort != 0 ? requestedPort : findFreeLoopbackPort();

    // Lets a caller name the port before it is known: with port 40123, "--port={port}" becomes
    // "--port=40123".
    for (auto& a : argv)
        a = a.replace ("{port}", juce::String (port));

    std::vector<std::string> storage;
    for (auto& a : argv)
        storage.push_back (a.toStdString());
    // The pointers are taken once storage is complete, because a growing vector moves its strings
    // and would leave them dangling. Storage must also live until the spawn call returns.
    std::vector<char*> args;
    for (auto& s : storage)
        args.push_back (s.data());
    // The spawn call finds the end of the arguments by this null pointer.
    args.push_back (nullptr);

    const auto logPath = impl->outputFile.getFile().getFullPathName().toStdString();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Truncating drops the output of an earlier run, so text from that run cannot satisfy a wait
    // for this one. The actions run in order: stdout must be open before stderr is made a
    // duplicate of it.
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

    posix_spawnattr_t attr;
    posix_spawnattr_init (&attr);
    posix_spawnattr_setflags (&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 puts the child in a new process group whose id is its own pid. This is what lets
    // stop() signal the child together with the processes it started.
    posix_spawnattr_setpgroup (&attr, 0);

    pid_t child = -1;
    const int rc = ::posix_spawnp (&child, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attr);

    if (rc != 0)
        return false;

    impl->pid = child;
    return true;
}

bool LocalPeer::waitUntilListening (int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        if (canConnect (port))
            return true;
        // A program that has ended will not open the port any more, so the wait gives up before
        // the deadline.
        if (! isRunning())
            return false;
        juce::Thread::sleep (20);
    }
    return false;
}

bool LocalPeer::waitForOutput (const juce::String& text, int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        if (getOutput().contains (text))
            return true;
        juce::Thread::sleep (20);
    }
    // One last look catches text written during the final sleep, and makes a timeout of 0 still
    // check once.
    return getOutput().contains (text);
}

// Asking also reaps: waitpid returns 0 while the child runs and its pid once it has ended, and the
// status can be fetched just that once, so it is kept for later callers. An error counts as not
// running and leaves no status. The method can be const because it changes what impl points to,
// not the pointer.
bool LocalPeer::isRunning() const
{
    if (impl->pid <= 0 || impl->endStatus.has_value())
        return false;
    int status = 0;
    const auto reaped = ::waitpid (impl->pid, &status, WNOHANG);
    if (reaped == impl->pid)
        impl->endStatus = status;
    return reaped == 0;
}

bool LocalPeer::waitUntilEnded (int timeoutMs) const
{
    if (!isRunning())
        return true;
    // The process's descriptor becomes readable when it ends: the wait wakes at its end.
    // Through syscall: Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
    const int handle = (int) ::syscall (SYS_pidfd_open, impl->pid, 0);
    if (handle < 0)
        return !isRunning();
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // Asked again because the program may have ended while the descriptor was being opened.
    bool ended = !isRunning();
    while (!ended)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
            break;
        // Each round waits for the time that is left: with the deadline at 5000 and now at 4800,
        // at most 200 ms. The result of poll is not needed, since isRunning() decides and collects
        // the status; a wait cut short by a signal simply goes round again.
        pollfd watched { handle, POLLIN, 0 };
        ::poll (&watched, 1, (int) (deadline - now));
        ended = !isRunning();
    }
    ::close (handle);
    return ended;
}

int LocalPeer::getProcessId() const { return impl->pid; }

juce::String LocalPeer::describeEnd() const
{
    if (impl->pid <= 0)
        return "not started";
    // This call has to come before the status is read, because it is what fills it in when the
    // program has just ended.
    if (isRunning())
        return "still running";
    if (!impl->endStatus.has_value())
        return "ended, its status taken by another wait";
    const auto status = *impl->endStatus;
    if (WIFSIGNALED (status))
        return "ended by signal " + juce::String (WTERMSIG (status));
    return "exited with " + juce::String (WEXITSTATUS (status));
}

// Asks the program to end by itself and returns its exit code: 3 if it exits with 3. The result is
// -1 if nothing was started, if a signal ended it, or if it had to be stopped after the timeout.
// Unlike stop(), the signal goes to the program alone and not to its group.
int LocalPeer::interruptAndWait (int timeoutMs)
{
    if (impl->pid <= 0)
        return -1;

    const pid_t pid = impl->pid;
    const auto exitCodeOf = [] (int status) { return WIFEXITED (status) ? WEXITSTATUS (status) : -1; };
    // A reaped child's pid may already belong to another process, so no signal is sent and the
    // saved status answers.
    if (impl->endStatus.has_value())
    {
        impl->pid = -1;
        return exitCodeOf (*impl->endStatus);
    }
    ::kill (pid, SIGINT);

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            impl->pid = -1;
            return exitCodeOf (status);
        }
        juce::Thread::sleep (20);
    }

    stop();
    return -1;
}

void LocalPeer::stop()
{
    if (impl == nullptr || impl->pid <= 0)
        return;

    const pid_t pid = impl->pid;
    // Cleared first, so that later calls find no child and do not signal this pid again.
    impl->pid = -1;
    ::kill (-pid, SIGTERM);

    // Gives the program up to about two seconds (100 tries, 20 ms apart) to end after the polite
    // signal. A nonzero result means it was reaped or there is nothing to wait for.
    for (int i = 0; i < 100; ++i)
    {
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) != 0)
            return;
        juce::Thread::sleep (20);
    }

    ::kill (-pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait may block; it also keeps the child from
    // staying behind as a zombie.
    int status = 0;
    ::waitpid (pid, &status, 0);
}

juce::String LocalPeer::getOutput() const
{
    return impl->outputFile.getFile().loadFileAsString();
}

bool LocalPeer::startHttpServer (const juce::File& folder, HttpMode mode)
{
    // Debian's interpreter, not a version manager's shim that starts a shell first.
    const juce::String python = juce::File ("/usr/bin/python3").existsAsFile() ? "/usr/bin/python3" : "python3";
    if (!start ({python, "-c", localHttpServerScript, "0", folder.getFullPathName(), httpModeName (mode)}))
        return false;
    // The server says the port it bound; until then `port` names no server of ours.
    port = 0;
    // The condition sets port as a side effect: the line "LISTENING 40123" gives 40123. It also
    // holds once the server has ended, so a failed start does not use up the ten seconds; port is
    // then still 0 unless the line was printed.
    testing_support::waitUntil ([this]
                                {
                                    for (const auto& line : juce::StringArray::fromLines (getOutput()))
                                        if (line.startsWith ("LISTENING "))
                                            port = line.fromFirstOccurrenceOf (" ", false, false).getIntValue();
                                    return port > 0 || !isRunning(); },
                                10000);
    return port > 0 && canConnect (port);
}

juce::String LocalPeer::getHttpUrl() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

// The server prints each GET before handling it, so requests answered with 404 or not at all are
// listed too, in output order and with repeats. "GET /a.json?x=1" gives "/a.json?x=1", query
// included.
juce::StringArray LocalPeer::getRequestedPaths() const
{
    juce::StringArray paths;
    for (const auto& line : juce::StringArray::fromLines (getOutput()))
        if (line.startsWith ("GET "))
            paths.add (line.substring (4));
    return paths;
}

// A plain name is looked for in each PATH folder, as the spawn call does when it starts the
// program. An absolute path skips that search.
bool LocalPeer::isAvailable (const juce::String& program)
{
    if (juce::File::isAbsolutePath (program))
        return juce::File (program).existsAsFile();

    auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
    for (auto& dir : juce::StringArray::fromTokens (path, ":", ""))
        if (juce::File (dir).getChildFile (program).existsAsFile())
            return true;
    return false;
}
} // namespace emulators
