#include "SwitcherFileStore.h"

#include "AudioPeers.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace emulators
{
namespace
{
bool run (const juce::StringArray& argv)
{
    return testing_support::runPeer (argv, 20000).ok();
}

/** Makes an Ed25519 key pair without a passphrase. Through the shell, because
    juce::ChildProcess drops an empty argument (the passphrase). */
bool makeKey (const juce::File& file)
{
    return run ({"/bin/sh", "-c", "ssh-keygen -q -t ed25519 -N '' -f '" + file.getFullPathName().replace ("'", "'\\''") + "'"});
}

/** Returns the ids of every process below `pid`, read from /proc in one pass: a test stops
    a store's sessions the moment a transfer shows progress, and a pass per generation of a
    tree cost a loaded machine long enough for the transfer to end first. */
juce::Array<int> descendantsOf (int pid)
{
    std::vector<std::pair<int, int>> parents; // (process, its parent)
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto name = entry.getFile().getFileName();
        if (!name.containsOnly ("0123456789"))
            continue;
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        // "pid (name) state ppid ...": the name may hold spaces, so read after its ")".
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
        if (fields.size() > 1)
            parents.emplace_back (name.getIntValue(), fields[1].getIntValue());
    }
    juce::Array<int> found{pid};
    for (int i = 0; i < found.size(); ++i)
        for (const auto& [child, parent] : parents)
            if (parent == found[i])
                found.addIfNotAlreadyThere (child);
    found.removeFirstMatchingValue (pid);
    return found;
}

constexpr const char* folderPrefix = "corvane-filestore-";

/** Returns the id of the process that made the store folder named in `text` (a path, a
    command line), or 0 when it names none. */
int storeOwnerIn (const juce::String& text)
{
    const auto at = text.indexOf (folderPrefix);
    if (at < 0)
        return 0;
    const auto pid = text.substring (at + (int)std::strlen (folderPrefix)).upToFirstOccurrenceOf ("-", false, false);
    return pid.isNotEmpty() && pid.containsOnly ("0123456789") ? pid.getIntValue() : 0;
}

bool hasEnded (int pid)
{
    return ::kill (static_cast<pid_t> (pid), 0) != 0 && errno == ESRCH;
}

/** A process that made a store and was killed (a time-out, a crash, a benchmark stopped)
    could neither end its sshd nor remove its folder, and the sessions it had stopped stay
    stopped for good: the next store ends the sshd processes of stores whose process has
    ended (each folder's name carries the id of the process that made it) and removes their
    folders. A session is found by its chroot, its privileged half by being its parent, a
    listener by its configuration's path. */
void removeLeftoversOfEndedProcesses (const juce::File& base)
{
    juce::Array<int> leftovers;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto name = entry.getFile().getFileName();
        if (!name.containsOnly ("0123456789"))
            continue;
        const auto proc = entry.getFile();
        if (proc.getChildFile ("comm").loadFileAsString().trim() != "sshd")
            continue;
        const auto root = proc.getChildFile ("root").getNativeLinkedTarget();
        // The arguments are separated by nul characters: read as bytes, then joined.
        juce::MemoryBlock arguments;
        proc.getChildFile ("cmdline").loadFileAsData (arguments);
        for (size_t i = 0; i < arguments.getSize(); ++i)
            if (arguments[i] == 0)
                arguments[i] = ' ';
        const auto commandLine = arguments.toString();
        const auto owner = std::max (storeOwnerIn (root), storeOwnerIn (commandLine));
        if (owner == 0 || !hasEnded (owner))
            continue;
        leftovers.addIfNotAlreadyThere (name.getIntValue());
        const auto stat = proc.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
        const auto parent = fields.size() > 1 ? fields[1].getIntValue() : 0;
        if (parent > 1 && parent != ::getpid() && juce::File ("/proc/" + juce::String (parent) + "/comm").loadFileAsString().trim() == "sshd")
            leftovers.addIfNotAlreadyThere (parent);
    }
    // Stopped, then killed: a listener cannot fork a session between the two.
    for (const auto pid : leftovers)
        ::kill (pid, SIGSTOP);
    for (const auto pid : leftovers)
        ::kill (pid, SIGKILL);

    for (const auto& entry : juce::RangedDirectoryIterator (base, false, juce::String (folderPrefix) + "*", juce::File::findDirectories))
        if (const auto owner = storeOwnerIn (entry.getFile().getFileName()); owner != 0 && hasEnded (owner))
            entry.getFile().deleteRecursively();
}

/** Returns the first folder from `folder` up to "/" that sshd refuses above a chroot (not
    root's, or writable by its group or others), or an empty text when there is none. */
juce::String unsafeForChroot (const juce::File& folder)
{
    for (auto f = folder;; f = f.getParentDirectory())
    {
        struct stat info
        {
        };
        if (::stat (f.getFullPathName().toRawUTF8(), &info) != 0 || info.st_uid != 0 || (info.st_mode & 022) != 0)
            return f.getFullPathName();
        if (f.isRoot())
            return {};
    }
}

/** Stops the process (SIGSTOP) and waits a bounded time until it no longer runs: once it is
    stopped it forks no more. */
void stopAndWait (int pid)
{
    ::kill (pid, SIGSTOP);
    const auto statFile = juce::File ("/proc/" + juce::String (pid) + "/stat");
    for (int i = 0; i < 1000; ++i)
    {
        const auto stat = statFile.loadFileAsString();
        const auto state = stat.fromLastOccurrenceOf (")", false, false).trim().substring (0, 1);
        if (stat.isEmpty() || state == "T" || state == "t" || state == "Z" || state == "X")
            return;
        juce::Thread::sleep (1);
    }
}
} // namespace

SwitcherFileStore::SwitcherFileStore (const juce::String& listenAddress)
    : address (listenAddress)
{
    if (!address.startsWith ("127."))
    {
        problem = "the store serves loopback addresses only";
        return;
    }
    if (::geteuid() != 0)
    {
        problem = "sshd needs root for its chroot and privilege separation";
        return;
    }
    if (!LocalPeer::isAvailable ("/usr/sbin/sshd") || !LocalPeer::isAvailable ("ssh-keygen"))
    {
        problem = "openssh-server and openssh-client are not installed (scripts/setup installs them)";
        return;
    }
    // sshd's privilege separation folder; sshd refuses to start without it.
    ::mkdir ("/run/sshd", 0755);

    if (const auto* user = ::getpwuid (::geteuid()))
        account = user->pw_name;

    // sshd refuses a chroot with a component others may write, so the tree lives below
    // the home folder rather than the shared temporary folder; a home inside such a
    // folder (a temporary one) gives way to the system's run-time folder.
    auto base = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
    base.createDirectory();
    if (const auto refused = unsafeForChroot (base); refused.isNotEmpty())
    {
        base = juce::File ("/run");
        if (const auto alsoRefused = unsafeForChroot (base); alsoRefused.isNotEmpty())
        {
            problem = "sshd takes a chroot only below folders of root's that no one else may write, and neither " + refused + " nor " + alsoRefused + " is one";
            return;
        }
    }
    removeLeftoversOfEndedProcesses (base);
    auto pattern = base.getChildFile (folderPrefix + juce::String (::getpid()) + "-XXXXXX").getFullPathName().toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
    {
        problem = "no folder for the store";
        return;
    }
    folder = juce::File (pattern);
    chroot = folder.getChildFile ("root");
    chroot.createDirectory();
    ::chmod (chroot.getFullPathName().toRawUTF8(), 0755);
    local (defaultShowFolder() + "/").createDirectory();
    // Where the switcher takes its firmware updates.
    local ("/home/" + account + "/Documents/Velk/ZANTOR/tmp/").createDirectory();

    if (!makeKey (folder.getChildFile ("host_ed25519")) || !makeKey (getPrivateKeyFile()))
    {
        problem = "ssh-keygen failed";
        return;
    }
    getPrivateKeyFile().getSiblingFile ("client_ed25519.pub").copyFileTo (folder.getChildFile ("authorized_keys"));
    if (!startSshd (findFreeLoopbackPort()))
        problem = "sshd did not start: " + peer.getOutput();
}

SwitcherFileStore::~SwitcherFileStore()
{
    kill();
    if (folder != juce::File())
        folder.deleteRecursively();
}

bool SwitcherFileStore::isRunning() const
{
    return problem.isEmpty() && peer.isRunning();
}

juce::File SwitcherFileStore::local (const juce::String& remotePath) const
{
    return juce::File (chroot.getFullPathName() + remotePath);
}

juce::String SwitcherFileStore::defaultShowFolder() const
{
    return "/home/" + account + "/Documents/Velk/ZANTOR/ZantorShows/Default";
}

bool SwitcherFileStore::writeConfig()
{
    // Always 127.0.0.1 as well: that is where the store is found to be listening.
    juce::StringArray lines{
        "ListenAddress 127.0.0.1",
        address != "127.0.0.1" ? "ListenAddress " + address : juce::String(),
        "HostKey " + folder.getChildFile ("host_ed25519").getFullPathName(),
        "PidFile none",
        "AuthorizedKeysFile " + folder.getChildFile ("authorized_keys").getFullPathName(),
        "PasswordAuthentication no",
        "KbdInteractiveAuthentication no",
        juce::String ("PubkeyAuthentication ") + (publicKey ? "yes" : "no"),
        "PermitRootLogin prohibit-password",
        "StrictModes no",
        "UsePAM no",
        "ChrootDirectory " + chroot.getFullPathName(),
        "ForceCommand internal-sftp",
        "Subsystem sftp internal-sftp",
        "MaxStartups 100",
        "MaxSessions 100",
        "LogLevel ERROR",
    };
    return folder.getChildFile ("sshd_config").replaceWithText (lines.joinIntoString ("\n") + "\n");
}

bool SwitcherFileStore::startSshd (int port)
{
    if (!writeConfig())
        return false;
    if (!peer.start ({"/usr/sbin/sshd", "-D", "-e", "-p", "{port}", "-f", folder.getChildFile ("sshd_config").getFullPathName()}, port))
        return false;
    return peer.waitUntilListening (10000);
}

bool SwitcherFileStore::changeHostKey()
{
    const auto port = peer.getPort();
    kill();
    folder.getChildFile ("host_ed25519").deleteFile();
    folder.getChildFile ("host_ed25519.pub").deleteFile();
    if (!makeKey (folder.getChildFile ("host_ed25519")))
        return false;
    return startSshd (port);
}

bool SwitcherFileStore::setPublicKeyLogin (bool allowed)
{
    const auto port = peer.getPort();
    publicKey = allowed;
    kill();
    return startSshd (port);
}

juce::Array<int> SwitcherFileStore::getSessionProcesses() const
{
    const auto pid = peer.getProcessId();
    auto found = pid > 0 ? descendantsOf (pid) : juce::Array<int>();
    found.sort();
    return found;
}

bool SwitcherFileStore::restart()
{
    return setPublicKeyLogin (publicKey);
}

void SwitcherFileStore::freeze (bool listenerToo)
{
    frozen = getSessionProcesses();
    if (listenerToo && peer.getProcessId() > 0)
        frozen.add (peer.getProcessId());
    for (auto pid : frozen)
        ::kill (pid, SIGSTOP);
}

void SwitcherFileStore::freezeProcesses (const juce::Array<int>& sessions)
{
    for (auto pid : sessions)
        if (getSessionProcesses().contains (pid) && !frozen.contains (pid) && ::kill (pid, SIGSTOP) == 0)
            frozen.add (pid);
}

void SwitcherFileStore::stopAccepting (bool refuse)
{
    const auto pid = peer.getProcessId();
    if (pid <= 0)
        return;
    if (!refuse)
    {
        if (!frozen.contains (pid) && ::kill (pid, SIGSTOP) == 0)
            frozen.add (pid);
        return;
    }
    orphans.addArray (getSessionProcesses());
    ::kill (pid, SIGKILL);
}

void SwitcherFileStore::thaw()
{
    for (auto pid : frozen)
        ::kill (pid, SIGCONT);
    frozen.clear();
}

void SwitcherFileStore::kill()
{
    thaw(); // a stopped sshd would take the stop's SIGTERM only once continued
    // Every process is stopped before any is killed: one that forked between a look at the
    // tree and the kills would live on and serve its connection with the old key (sshd's
    // sessions leave its process group, so the group's signal misses them). The listener
    // is stopped first: a client whose session was killed cannot reconnect in between.
    const auto pid = peer.getProcessId();
    juce::Array<int> sessions;
    if (pid > 0)
    {
        stopAndWait (pid);
        for (bool more = true; more;)
        {
            more = false;
            for (auto child : descendantsOf (pid))
                if (!sessions.contains (child))
                {
                    stopAndWait (child);
                    sessions.add (child);
                    more = true;
                }
        }
        ::kill (pid, SIGKILL);
    }
    for (auto child : sessions)
        ::kill (child, SIGKILL);
    for (auto child : orphans)
        ::kill (child, SIGKILL);
    orphans.clear();
    peer.stop();
}
} // namespace emulators
