#include "switcher/Ssh2ScopedConnection.h"

#include <libssh2.h>
#include <libssh2_sftp.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int knownHostKeyType (int hostKeyType)
{
    switch (hostKeyType)
    {
    case LIBSSH2_HOSTKEY_TYPE_RSA:
        return LIBSSH2_KNOWNHOST_KEY_SSHRSA;
    case LIBSSH2_HOSTKEY_TYPE_DSS:
        return LIBSSH2_KNOWNHOST_KEY_SSHDSS;
#ifdef LIBSSH2_HOSTKEY_TYPE_ECDSA_256
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_256:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_256;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_384:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_384;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_521:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_521;
#endif
#ifdef LIBSSH2_HOSTKEY_TYPE_ED25519
    case LIBSSH2_HOSTKEY_TYPE_ED25519:
        return LIBSSH2_KNOWNHOST_KEY_ED25519;
#endif
    default:
        return LIBSSH2_KNOWNHOST_KEY_UNKNOWN;
    }
}

/** The known-hosts name of an address and port, as OpenSSH writes it. */
juce::String knownHostName (const juce::String& host, int port)
{
    return port == 22 ? host : "[" + host + "]:" + juce::String (port);
}

/** A host key recorded for this run only: its file could not be written. */
struct HeldHostKey
{
    int type = 0;
    std::string key;
};

/** The keys held for this run, by known-hosts name; any thread, under the lock. */
struct HeldHostKeys
{
    std::mutex lock;
    std::map<std::string, HeldHostKey> keys;
};

HeldHostKeys& heldHostKeys()
{
    static HeldHostKeys held;
    return held;
}

/** What the known-hosts path is: no file yet, a file, or something that cannot be used as
    one (a folder in its place, a folder that may not be looked into); `reason` says why. */
enum class KnownHostsPath
{
    missing,
    file,
    unusable
};

KnownHostsPath examineKnownHosts (const juce::File& file, juce::String& reason)
{
    struct stat info
    {
    };
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
    {
        if (errno == ENOENT)
            return KnownHostsPath::missing;
        reason = std::strerror (errno);
        return KnownHostsPath::unusable;
    }
    if (!S_ISREG (info.st_mode))
    {
        reason = S_ISDIR (info.st_mode) ? "a folder is in its place" : "it is not a plain file";
        return KnownHostsPath::unusable;
    }
    return KnownHostsPath::file;
}

/** Puts the given methods of one kind first and every other method the library has after
    them, in the library's own order: a server that takes none of the first still agrees on
    one of the library's. */
void preferMethods (LIBSSH2_SESSION* session, int kind, std::initializer_list<const char*> first)
{
    juce::StringArray names;
    for (const auto* name : first)
        names.add (name);
    const char** supported = nullptr;
    const int count = libssh2_session_supported_algs (session, kind, &supported);
    for (int i = 0; i < count; ++i)
        names.addIfNotAlreadyThere (supported[i]);
    if (supported != nullptr)
        libssh2_free (session, (void*)supported);
    if (count > 0)
        libssh2_session_method_pref (session, kind, names.joinIntoString (",").toRawUTF8());
}

struct KnownHosts
{
    explicit KnownHosts (LIBSSH2_SESSION* session)
        : hosts (libssh2_knownhost_init (session))
    {
    }
    ~KnownHosts()
    {
        if (hosts != nullptr)
            libssh2_knownhost_free (hosts);
    }
    LIBSSH2_KNOWNHOSTS* hosts;
};
} // namespace

/** The session's socket calls, which note when a byte last came or went: a link is judged
    by its silence, not by one wait. */
struct SocketActivity
{
    static LIBSSH2_RECV_FUNC (receive)
    {
        // While the session is set up, each answer is acknowledged at once: sshd holds a
        // small reply back until its last one is acknowledged (Nagle), and a delayed
        // acknowledgement cost the SFTP start 40 ms.
        if (static_cast<Ssh2ScopedConnection*> (*abstract)->settingUp)
        {
            const int on = 1;
            ::setsockopt (socket, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof (on));
        }
        const auto n = ::recv (socket, buffer, length, flags);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK ? -EAGAIN : -errno;
        if (n > 0)
            noteByte (abstract);
        return n;
    }

    static LIBSSH2_SEND_FUNC (send)
    {
        const auto n = ::send (socket, buffer, length, flags);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK ? -EAGAIN : -errno;
        if (n > 0)
            noteByte (abstract);
        return n;
    }

    static void noteByte (void** abstract)
    {
        static_cast<Ssh2ScopedConnection*> (*abstract)->lastByteMs = juce::Time::getMillisecondCounterHiRes();
    }
};

void SshCancellation::cancel()
{
    const std::lock_guard<std::mutex> guard (lock);
    cancelled = true;
    for (auto s : sockets)
        ::shutdown (s, SHUT_RDWR);
}

bool SshCancellation::isCancelled() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return cancelled;
}

void SshCancellation::add (int socket)
{
    const std::lock_guard<std::mutex> guard (lock);
    sockets.insert (socket);
    if (cancelled)
        ::shutdown (socket, SHUT_RDWR);
}

void SshCancellation::remove (int socket)
{
    const std::lock_guard<std::mutex> guard (lock);
    sockets.erase (socket);
}

Ssh2ScopedConnection::Ssh2ScopedConnection (const juce::String& host, const juce::String& privateKey, const juce::String& user,
                                            const SshConnectionOptions& options)
    : deadLinkMs (options.deadLinkMs)
    , cancellation (options.cancellation)
{
    const juce::ScopeGuard setUp{[this]
                                 { settingUp = false; }};
    session = libssh2_session_init_ex (nullptr, nullptr, nullptr, this);
    if (session == nullptr)
        return;
    // A blocking call gives up only once the link has been silent as long as a dead one.
    libssh2_session_set_timeout (session, deadLinkMs);
    libssh2_session_callback_set (session, LIBSSH2_CALLBACK_RECV, (void*)&SocketActivity::receive);
    libssh2_session_callback_set (session, LIBSSH2_CALLBACK_SEND, (void*)&SocketActivity::send);
    preferFastMethods();

    if (!connectSocket (host, options))
        return;
    lastByteMs = juce::Time::getMillisecondCounterHiRes();
    if (const auto shaken = libssh2_session_handshake (session, socket); shaken != 0)
    {
        stalled = shaken == LIBSSH2_ERROR_TIMEOUT;
        return;
    }

    bool recordAfterLogin = false;
    if (!checkHostKey (host, options, recordAfterLogin))
        return;

    const auto userText = user.toStdString();
    const char* methods = libssh2_userauth_list (session, userText.c_str(), (unsigned int)userText.size());
    if (!juce::String (methods != nullptr ? methods : "").contains ("publickey"))
    {
        // A server that offers no key login (or lets anyone in) proves nothing of itself:
        // no connection, and its host key is not recorded as trusted.
        problem = "Switcher " + knownHostName (host, options.port) + " offers no key login; its files were not opened. Switch key login on in the switcher's SSH settings.";
        return;
    }
    const auto key = privateKey.toStdString();
    if (libssh2_userauth_publickey_frommemory (session, userText.c_str(), userText.size(), nullptr, 0, key.data(), key.size(), "") != 0)
    {
        problem = "Switcher " + knownHostName (host, options.port) + " refused the key login of " + user + ". Check the account and the private key file in the SFTP settings.";
        return;
    }

    sftp = libssh2_sftp_init (session);
    connected = sftp != nullptr;
    if (connected && recordAfterLogin)
        recordHostKey (host, options);
}

Ssh2ScopedConnection::~Ssh2ScopedConnection()
{
    // A link judged dead gets no goodbye: with its socket cut, every call below fails at once
    // and frees what it holds (one that timed out instead left the session and its sftp
    // state unfreed).
    if (stalled && socket >= 0)
        ::shutdown (socket, SHUT_RDWR);
    if (session != nullptr)
    {
        libssh2_session_set_blocking (session, 1);
        libssh2_session_set_timeout (session, 500);
    }
    if (sftp != nullptr && libssh2_sftp_shutdown (sftp) == LIBSSH2_ERROR_TIMEOUT)
        stalled = true;
    if (connected && !stalled && libssh2_session_disconnect_ex (session, SSH_DISCONNECT_BY_APPLICATION, "", "") == LIBSSH2_ERROR_TIMEOUT)
        stalled = true;
    if (session != nullptr)
        libssh2_session_free (session);
    if (socket >= 0)
    {
        if (cancellation != nullptr)
            cancellation->remove (socket);
        ::shutdown (socket, SHUT_RDWR);
        ::close (socket);
    }
}

bool Ssh2ScopedConnection::connectSocket (const juce::String& host, const SshConnectionOptions& options)
{
    in_addr address{};
    // Only a dotted IPv4 address: no name lookup.
    if (::inet_pton (AF_INET, host.toRawUTF8(), &address) != 1)
        return false;

    socket = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // A connection asked for after its owner stopped is not attempted; one cancelled while it
    // connects is seen below (a socket that is not connected yet cannot be shut down).
    if (cancellation != nullptr)
        cancellation->add (socket);
    if (cancellation != nullptr && cancellation->isCancelled())
        return false;

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr = address;
    target.sin_port = htons ((uint16_t)options.port);

    // A bounded connect, cut short when the owner stops: an unanswered connect would
    // otherwise hold the thread for the system's own time-out.
    const int flags = ::fcntl (socket, F_GETFL, 0);
    ::fcntl (socket, F_SETFL, flags | O_NONBLOCK);
    bool ok = ::connect (socket, (const sockaddr*)&target, sizeof (target)) == 0;
    if (!ok && errno == EINPROGRESS)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + options.connectTimeoutMs;
        while (juce::Time::getMillisecondCounterHiRes() < end && !(options.shouldStop && options.shouldStop()))
        {
            pollfd p{socket, POLLOUT, 0};
            if (::poll (&p, 1, 50) > 0)
            {
                int error = 0;
                socklen_t size = sizeof (error);
                ok = ::getsockopt (socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
                break;
            }
        }
    }
    ::fcntl (socket, F_SETFL, flags);
    // Requests go out at once, not held back until the last one was acknowledged: a
    // download keeps many small read requests in flight.
    const int on = 1;
    if (ok)
        ::setsockopt (socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on));
    return ok && !(cancellation != nullptr && cancellation->isCancelled());
}

bool Ssh2ScopedConnection::checkHostKey (const juce::String& host, const SshConnectionOptions& options, bool& recordAfterLogin)
{
    if (options.knownHostsFile == juce::File())
        return false;

    size_t length = 0;
    int type = 0;
    const char* key = libssh2_session_hostkey (session, &length, &type);
    if (key == nullptr)
        return false;

    KnownHosts known (session);
    if (known.hosts == nullptr)
        return false;
    if (!readKnownHosts (known.hosts, options))
        return false;

    libssh2_knownhost* found = nullptr;
    const int check = libssh2_knownhost_checkp (known.hosts, host.toRawUTF8(), options.port, key, length,
                                                LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW, &found);
    if (check == LIBSSH2_KNOWNHOST_CHECK_MATCH)
        return true;
    const auto file = options.knownHostsFile.getFullPathName();
    if (check == LIBSSH2_KNOWNHOST_CHECK_NOTFOUND)
    {
        // A key held for this run, as its file could not take it, counts as recorded.
        const auto name = knownHostName (host, options.port).toStdString();
        auto& held = heldHostKeys();
        const std::lock_guard<std::mutex> hold (held.lock);
        const auto h = held.keys.find (name);
        if (h == held.keys.end())
        {
            recordAfterLogin = true; // first use: trusted once the login succeeds
            return true;
        }
        if (h->second.type == type && h->second.key == std::string (key, length))
        {
            recordAfterLogin = true; // saved now if the file takes it this time
            return true;
        }
        hostKeyRejected = true;
        problem = "Switcher " + juce::String (name) + ": its host key differs from the one it showed earlier in this run (which could not be saved to " + file + "); the connection was refused. Another device may be answering at its address; restart the program if the switcher was reset or replaced.";
        return false;
    }

    hostKeyRejected = true;
    problem = "Switcher " + knownHostName (host, options.port) + ": its host key differs from the recorded one; the connection was refused. If the switcher was reset or replaced, remove its line from " + file + " to trust the new key; otherwise another device may be answering at its address.";
    return false;
}

bool Ssh2ScopedConnection::readKnownHosts (LIBSSH2_KNOWNHOSTS* hosts, const SshConnectionOptions& options)
{
    // Only a file that is not there at all is "no key recorded yet": one that cannot be
    // looked at may hold the key a switcher must match.
    juce::String reason;
    switch (examineKnownHosts (options.knownHostsFile, reason))
    {
    case KnownHostsPath::missing:
        return true;
    case KnownHostsPath::unusable:
        problem = "The known-hosts file " + options.knownHostsFile.getFullPathName() + " cannot be examined (" + reason + "); no switcher is trusted until it can. Put the file back, or give the folder back its permissions.";
        return false;
    case KnownHostsPath::file:
        break;
    }
    // libssh2 stops at the first line it cannot read: every host after it would count as
    // new, and recording a key would write the file back without them.
    if (libssh2_knownhost_readfile (hosts, options.knownHostsFile.getFullPathName().toRawUTF8(), LIBSSH2_KNOWNHOST_FILE_OPENSSH) >= 0)
        return true;
    problem = "The known-hosts file " + options.knownHostsFile.getFullPathName() + " cannot be read whole; no switcher is trusted until it is mended. Remove or correct the line that is not a host key (the file was left as it is).";
    return false;
}

void Ssh2ScopedConnection::recordHostKey (const juce::String& host, const SshConnectionOptions& options)
{
    size_t length = 0;
    int type = 0;
    const char* key = libssh2_session_hostkey (session, &length, &type);
    KnownHosts known (session);
    if (key == nullptr || known.hosts == nullptr)
        return;
    const auto name = knownHostName (host, options.port);
    const auto file = options.knownHostsFile.getFullPathName();

    // A key that cannot be saved is held for the rest of the run, so a changed one is still
    // refused, and the user is told.
    const auto hold = [&] (const juce::String& reason)
    {
        {
            auto& held = heldHostKeys();
            const std::lock_guard<std::mutex> lock (held.lock);
            held.keys[name.toStdString()] = {type, std::string (key, length)};
        }
        notice = "The host key of switcher " + name + " could not be saved to " + file + " (" + reason + "). It is trusted until the program ends, and a changed key is refused meanwhile; check that the folder exists, may be written and has room.";
        juce::Logger::writeToLog (notice);
    };

    // Read again, as another connection may have recorded a key meanwhile; a file that cannot
    // be read whole is never written back from what could be read.
    if (!readKnownHosts (known.hosts, options))
    {
        hold (problem);
        problem.clear();
        return;
    }
    if (libssh2_knownhost_addc (known.hosts, name.toRawUTF8(), nullptr, key, length, nullptr, 0,
                                LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | knownHostKeyType (type), nullptr) != 0)
    {
        hold ("the key could not be added");
        return;
    }

    // The whole file is written anew beside its place and renamed over it once whole, owner
    // only from its first byte.
    std::string text;
    for (libssh2_knownhost* entry = nullptr; libssh2_knownhost_get (known.hosts, &entry, entry) == 0;)
    {
        std::vector<char> line (4096);
        size_t lineLength = 0;
        if (libssh2_knownhost_writeline (known.hosts, entry, line.data(), line.size(), &lineLength, LIBSSH2_KNOWNHOST_FILE_OPENSSH) != 0)
        {
            hold ("a recorded key could not be written out");
            return;
        }
        text.append (line.data(), lineLength);
    }
    if (!options.fileWriter->writeAtomically (options.knownHostsFile, text.data(), text.size(), FileAccess::ownerOnly))
    {
        hold ("the file could not be written");
        return;
    }
    auto& held = heldHostKeys();
    const std::lock_guard<std::mutex> lock (held.lock);
    held.keys.erase (name.toStdString());
}

void Ssh2ScopedConnection::waitSocket()
{
    if (stalled || socket < 0)
        return;
    // Judged as a keep-alive judges a link: by how long nothing came or went, never by one
    // wait, so a switcher that pauses (writing its flash, a busy network) is waited for.
    const auto silentMs = juce::Time::getMillisecondCounterHiRes() - lastByteMs;
    if (silentMs >= deadLinkMs)
    {
        stalled = true;
        return;
    }
    const int directions = libssh2_session_block_directions (session);
    short events = 0;
    if ((directions & LIBSSH2_SESSION_BLOCK_INBOUND) != 0)
        events |= POLLIN;
    if ((directions & LIBSSH2_SESSION_BLOCK_OUTBOUND) != 0)
        events |= POLLOUT;
    pollfd p{socket, events, 0};
    ::poll (&p, 1, (int)juce::jlimit (1.0, 500.0, deadLinkMs - silentMs));
}

bool Ssh2ScopedConnection::isBroken()
{
    const int error = session != nullptr ? libssh2_session_last_errno (session) : 0;
    // A blocking call that ran out waited the dead-link time for an answer.
    if (error == LIBSSH2_ERROR_TIMEOUT)
        stalled = true;
    if (!connected || stalled)
        return true;
    // Only a failure of the link ends a session; the switcher's refusals and errors of our
    // own (a name too long for the buffer) leave it usable.
    switch (error)
    {
    case LIBSSH2_ERROR_SOCKET_NONE:
    case LIBSSH2_ERROR_BANNER_RECV:
    case LIBSSH2_ERROR_BANNER_SEND:
    case LIBSSH2_ERROR_INVALID_MAC:
    case LIBSSH2_ERROR_KEX_FAILURE:
    case LIBSSH2_ERROR_SOCKET_SEND:
    case LIBSSH2_ERROR_DECRYPT:
    case LIBSSH2_ERROR_SOCKET_DISCONNECT:
    case LIBSSH2_ERROR_PROTO:
    case LIBSSH2_ERROR_CHANNEL_FAILURE:
    case LIBSSH2_ERROR_CHANNEL_CLOSED:
    case LIBSSH2_ERROR_CHANNEL_EOF_SENT:
    case LIBSSH2_ERROR_SOCKET_TIMEOUT:
    case LIBSSH2_ERROR_SOCKET_RECV:
    case LIBSSH2_ERROR_ENCRYPT:
    case LIBSSH2_ERROR_BAD_SOCKET:
        return true;
    default:
        return false;
    }
}

void Ssh2ScopedConnection::preferFastMethods()
{
    // Measured against OpenSSH 9.2's sshd, the ciphers and MACs both sides have: these
    // move files fastest. The library's other methods follow, for a switcher that has none
    // of them.
    for (const auto kind : {LIBSSH2_METHOD_CRYPT_CS, LIBSSH2_METHOD_CRYPT_SC})
        preferMethods (session, kind, {"aes128-ctr"});
    for (const auto kind : {LIBSSH2_METHOD_MAC_CS, LIBSSH2_METHOD_MAC_SC})
        preferMethods (session, kind, {"hmac-sha2-256"});
}

ScopedSftpHandle::ScopedSftpHandle (Ssh2ScopedConnection& c, const juce::String& path, unsigned long flags, long mode, int type)
    : connection (c)
{
    if (connection.sftp == nullptr)
        return;
    const auto text = path.toStdString();
    for (;;)
    {
        handle = libssh2_sftp_open_ex (connection.sftp, text.c_str(), (unsigned int)text.size(), flags, mode, type);
        if (handle != nullptr || libssh2_session_last_errno (connection.session) != LIBSSH2_ERROR_EAGAIN || connection.stalled)
            break;
        connection.waitSocket();
    }
}

ScopedSftpHandle::~ScopedSftpHandle()
{
    if (handle == nullptr)
        return;
    // On a link gone silent the close is sent, not waited for (a blocking session would
    // wait out the dead-link time once more); the session's end takes the handle.
    const bool blocking = libssh2_session_get_blocking (connection.session) != 0;
    if (connection.stalled && blocking)
        libssh2_session_set_blocking (connection.session, 0);
    while (libssh2_sftp_close_handle (handle) == LIBSSH2_ERROR_EAGAIN && !connection.stalled)
        connection.waitSocket();
    if (connection.stalled && blocking)
        libssh2_session_set_blocking (connection.session, 1);
}

juce::String readPrivateKeyFile (const juce::File& file, juce::String& error)
{
    struct stat info
    {
    };
    if (file == juce::File() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || !S_ISREG (info.st_mode))
    {
        error = "The switcher login key file " + file.getFullPathName() + " is missing";
        return {};
    }
    // As ssh does: a key that others may read is not a secret any more.
    if ((info.st_mode & 077) != 0)
    {
        error = "The switcher login key file " + file.getFullPathName() + " may be read by others; it was not used";
        return {};
    }
    return file.loadFileAsString();
}
