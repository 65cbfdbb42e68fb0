#pragma once

// One SSH session to a switcher with its SFTP subsystem open: connected, logged in with
// the private key text and checked against the recorded host key in the constructor, shut
// down in the destructor. Created, used and destroyed by one thread; only its cancellation
// comes from another.

#include "sync/FileWriter.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>

struct _LIBSSH2_SESSION;
struct _LIBSSH2_SFTP;
struct _LIBSSH2_SFTP_HANDLE;
struct _LIBSSH2_KNOWNHOSTS;

/** Lets another thread end the blocking waits of connections: cancel() shuts down the
    sockets of the connections that use it, and of any opened after, so that a call waiting
    on a peer that went quiet returns with an error at once. Any thread. */
class SshCancellation
{
public:
    /** Shuts down every registered socket and each one registered from now on. */
    void cancel();
    /** Returns true once cancel() was called. */
    bool isCancelled() const;
    /** Registers a connection's socket (shut down at once when already cancelled). */
    void add (int socket);
    /** Unregisters a socket before it is closed, so that its number is never shut down
        once reused. */
    void remove (int socket);

private:
    mutable std::mutex lock;
    std::set<int> sockets;
    bool cancelled = false;
};

/** How connections reach a switcher. */
struct SshConnectionOptions
{
    int port = 22;
    /** The owner-only file of recorded host keys, one per address and port. Connections
        are refused when it is not set. */
    juce::File knownHostsFile;
    /** The TCP connect gives up after this long. */
    int connectTimeoutMs = 3000;
    /** A link on which no byte came or went for this long, while an answer is awaited, is
        taken for dead: a shorter pause (a busy network, a switcher writing its flash) only
        delays the call. */
    int deadLinkMs = 15000;
    /** Asked while connecting; true ends the connect early (the owner is stopping). */
    std::function<bool()> shouldStop;
    /** When set, another thread can end the connection's waits (the owner is stopping). */
    std::shared_ptr<SshCancellation> cancellation;
    /** Writes the known-hosts file (whole, through a temporary file and a rename). */
    FileWriter* fileWriter = &FileWriter::system();
};

class Ssh2ScopedConnection
{
public:
    /** Connects to the dotted IPv4 host and logs in as the user with the key text. */
    Ssh2ScopedConnection (const juce::String& host, const juce::String& privateKey, const juce::String& user,
                          const SshConnectionOptions& options = {});
    virtual ~Ssh2ScopedConnection();

    /** Waits up to 500 ms until the socket is ready in the directions the session waits
        for; once no byte has come or gone for the dead-link time it marks the connection
        stalled, and later waits return at once. */
    void waitSocket();
    /** Returns true when the session cannot be used any more: it never connected, its link
        went silent for the dead-link time, or its last call failed on the link itself
        rather than on an answer of the switcher's. */
    bool isBroken();

    _LIBSSH2_SESSION* session = nullptr;
    int socket = -1;
    _LIBSSH2_SFTP* sftp = nullptr;
    /** True only when every step of the constructor succeeded. */
    bool connected = false;
    /** Set when the link was silent for the dead-link time; never cleared. */
    bool stalled = false;
    /** How long a silent link is waited for (the options' dead-link time). */
    const int deadLinkMs;
    /** True when the server's host key differed from the recorded one. */
    bool hostKeyRejected = false;
    /** Why the connection was refused, said for the user with what to do: a changed host key,
        a known-hosts file that cannot be read whole, a switcher that offers no key login.
        Empty when connected or when the switcher was merely not reached. */
    juce::String problem;
    /** A warning for the user on a connection that was made: a first host key that could
        not be saved, trusted for this run only. Empty otherwise. */
    juce::String notice;

private:
    bool connectSocket (const juce::String& host, const SshConnectionOptions& options);
    void preferFastMethods();
    bool checkHostKey (const juce::String& host, const SshConnectionOptions& options, bool& recordAfterLogin);
    void recordHostKey (const juce::String& host, const SshConnectionOptions& options);
    bool readKnownHosts (_LIBSSH2_KNOWNHOSTS* hosts, const SshConnectionOptions& options);

    std::shared_ptr<SshCancellation> cancellation;
    /** When a byte last came or went on the socket (the millisecond counter). */
    double lastByteMs = 0.0;
    /** True while the constructor sets the session up. */
    bool settingUp = true;

    friend struct SocketActivity;
    JUCE_DECLARE_NON_COPYABLE (Ssh2ScopedConnection)
};

/** One open SFTP file or folder handle of a connection, closed on destruction. */
class ScopedSftpHandle
{
public:
    /** Opens the path (type 0 a file, 1 a folder), retrying while the session would block. */
    ScopedSftpHandle (Ssh2ScopedConnection& connection, const juce::String& path, unsigned long flags, long mode, int type);
    ~ScopedSftpHandle();

    _LIBSSH2_SFTP_HANDLE* get() const { return handle; }
    bool isOpen() const { return handle != nullptr; }

private:
    Ssh2ScopedConnection& connection;
    _LIBSSH2_SFTP_HANDLE* handle = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ScopedSftpHandle)
};

/** Returns the contents of a private key file, or an empty text (with the reason in
    `error`) when it is missing or others than its owner may read or write it. */
juce::String readPrivateKeyFile (const juce::File& file, juce::String& error);
