#pragma once

// The second connection of a large transfer: a single session's ciphering runs on one core
// and bounds its speed, so a second connection to the same switcher, on a thread of its own,
// moves part of the file while the task's own connection moves the rest. This is what the
// download's and the upload's second connections share: the login, the cut, the library's
// set-up; each does its own part in `transfer`.
//
// Threads: made, stopped and destroyed by the transfer's thread; its run alone uses its
// connection and its files; cancel() may come from any thread.

#include "switcher/Ssh2ScopedConnection.h"

#include <juce_core/juce_core.h>

#include <memory>

class SecondConnection : public juce::Thread
{
public:
    /** Where and how the second connection logs in. */
    struct Login
    {
        juce::String host, user, privateKey;
        /** How to connect; its cancellation and stop test are the connection's own. */
        SshConnectionOptions options;
    };

    /** The thread must have ended (stopOrLetGo). */
    ~SecondConnection() override;

    /** Cuts the connection: a call waiting on the switcher returns at once and the thread
        ends. Any thread. */
    void cancel();

    /** Logs in, does the transfer's part, lets go of the files, logs out. */
    void run() final;

protected:
    SecondConnection (const juce::String& threadName, Login login);

    /** Does this connection's part on the logged-in connection (blocking session). */
    virtual void transfer (Ssh2ScopedConnection& connection) = 0;
    /** Lets go of the local file, before the connection goes. */
    virtual void releaseFiles() = 0;

private:
    Login login;
    const std::shared_ptr<SshCancellation> cancellation = std::make_shared<SshCancellation>();

    JUCE_DECLARE_NON_COPYABLE (SecondConnection)
};
