#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace emulators
{
/** Returns a TCP port on 127.0.0.1 that was free a moment ago. */
int findFreeLoopbackPort();

/** Returns a UDP port on 127.0.0.1 that was free a moment ago. */
int findFreeLoopbackUdpPort();

/** A real peer program (sshd, an HTTP server, oscdump...) run on 127.0.0.1 for a test:
    started with an argument vector, its output collected, stopped on destruction. */
class LocalPeer
{
public:
    LocalPeer();
    ~LocalPeer();

    /** Starts the program; "{port}" in any argument is replaced with the port, which is
        a free loopback port unless one is given. Returns false if it could not start. */
    bool start (juce::StringArray argv, int port = 0);

    /** Waits until something accepts TCP connections on 127.0.0.1:port. */
    bool waitUntilListening (int timeoutMs = 10000) const;

    /** Waits until the collected output contains the text. */
    bool waitForOutput (const juce::String& text, int timeoutMs = 10000) const;

    /** Waits until the program has ended by itself (it is not signalled); false if it still
        runs after `timeoutMs`. Its exit is kept for interruptAndWait. */
    bool waitUntilEnded (int timeoutMs) const;

    /** Sends SIGINT and waits for the program to end by itself; returns its exit code,
        or -1 if it did not end in time (it is then killed) or ended on a signal. */
    int interruptAndWait (int timeoutMs = 10000);

    /** Stops the program (SIGTERM, then SIGKILL) and waits for it. */
    void stop();

    /** Returns true while the program runs; once it has ended, its exit is kept for
        interruptAndWait. */
    bool isRunning() const;
    /** Returns the program's process id (-1 before start or after stop). */
    int getProcessId() const;
    int getPort() const { return port; }
    juce::String getOutput() const;
    /** How the program ended ("exited with 3", "ended by signal 11"), or "still running":
        for the message of a test whose program ended too early. */
    juce::String describeEnd() const;

    /** What the loopback HTTP server does with each GET. */
    enum class HttpMode
    {
        /** Serves the folder's files and those of its subfolders (status 200, 404 for a
            missing one or a path with a part starting with '.'); a file
            "<name>.redirect" answers a request for <name> with a 302 to the location it holds.
            Beside a served file, "<name>.nolength" sends it without a length (the connection's
            end ends it) and "<name>.truncate" announces its length but sends only half. */
        serveFiles,
        /** Accepts the connection, reads the request and does not answer (it closes the
            connection after 20 s, so a client without a time-out fails instead of hanging). */
        neverAnswer,
        /** Answers 200 with the file's whole length announced, then sends the body one byte
            every 100 ms. */
        trickleBody,
        /** Like serveFiles, but each body is sent in chunks without a length. */
        chunkedBody,
        /** Like serveFiles, but only the first half of each body is sent after its whole
            length was announced, then the connection is closed. */
        truncatedBody
    };

    /** Starts a small HTTP server (python3) on 127.0.0.1 over `folder` and waits until it
        listens. Every request is logged in the output as a line "GET <path>". */
    bool startHttpServer (const juce::File& folder, HttpMode mode);

    /** Returns "http://127.0.0.1:<port>". */
    juce::String getHttpUrl() const;

    /** Returns the paths of the GET requests the HTTP server has logged so far, in order. */
    juce::StringArray getRequestedPaths() const;

    /** Returns true if the program can be found on PATH (or is an existing path). */
    static bool isAvailable (const juce::String& program);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    int port = 0;
};
} // namespace emulators
