#pragma once

// The switcher's file store: OpenSSH's sshd on 127.0.0.1 with keys made for this run,
// serving internal-sftp chrooted in a temporary tree that holds the switcher's
// "/home/<account>/Documents/Velk/ZANTOR/ZantorShows/Default/" folders. The account is
// the user running the tests (sshd can log in only real accounts); sshd needs root for
// the chroot and its privilege separation, so the store is not available otherwise.

#include "emulators/LocalPeer.h"

#include <juce_core/juce_core.h>

namespace emulators
{
class SwitcherFileStore
{
public:
    /** Starts sshd on 127.0.0.1 and, when it is another one, on the loopback `address` too
        (where an emulated switcher at that address keeps its files). */
    explicit SwitcherFileStore (const juce::String& address = "127.0.0.1");
    ~SwitcherFileStore();

    /** Returns true when sshd runs and accepts connections. */
    bool isRunning() const;
    /** Returns why the store could not start (for a test's skip message). */
    const juce::String& getProblem() const { return problem; }

    int getPort() const { return peer.getPort(); }
    /** The login account. */
    juce::String getAccount() const { return account; }
    /** The client's private key file (owner-only). */
    juce::File getPrivateKeyFile() const { return folder.getChildFile ("client_ed25519"); }

    /** Returns the local folder behind a path as the switcher's clients see it. */
    juce::File local (const juce::String& remotePath) const;
    /** The default show folder, as the client names it (no trailing slash). */
    juce::String defaultShowFolder() const;

    /** Restarts sshd on the same port with a new host key. */
    bool changeHostKey();
    /** Restarts sshd with public-key login switched on or off. */
    bool setPublicKeyLogin (bool allowed);
    /** Returns the ids of the processes sshd runs for its sessions now, in order. */
    juce::Array<int> getSessionProcesses() const;
    /** Stops sshd's session processes (SIGSTOP), its listener too when `listenerToo`: the
        connections stay open and silent, new ones wait unanswered. */
    void freeze (bool listenerToo);
    /** Stops the given session processes (SIGSTOP) until thaw(), leaving the others. */
    void freezeProcesses (const juce::Array<int>& sessions);
    /** Lets every process that freeze stopped go on (SIGCONT). */
    void thaw();
    /** Takes no new connection from now on, the sessions going on: with `refuse` the
        listener is killed (a connection is refused), else it is stopped (a connection is
        never answered). kill() ends the sessions, restart() listens again. */
    void stopAccepting (bool refuse);
    /** Kills sshd and every session process it started, at once. */
    void kill();
    /** Starts sshd again on the same port with the same keys (after kill). */
    bool restart();

private:
    bool writeConfig();
    bool startSshd (int port);

    juce::File folder;
    juce::File chroot;
    juce::String account;
    juce::String address;
    bool publicKey = true;
    juce::String problem;
    LocalPeer peer;
    juce::Array<int> frozen;
    /** Sessions whose listener was killed by stopAccepting: no longer found below it. */
    juce::Array<int> orphans;
};
} // namespace emulators
