#include "switcher/SecondConnection.h"

#include <libssh2.h>

SecondConnection::SecondConnection (const juce::String& threadName, Login l)
    : juce::Thread (threadName)
    , login (std::move (l))
{
    login.options.cancellation = cancellation;
    login.options.shouldStop = [this]
    { return threadShouldExit(); };
}

SecondConnection::~SecondConnection()
{
    jassert (!isThreadRunning());
}

void SecondConnection::cancel()
{
    cancellation->cancel();
}

void SecondConnection::run()
{
    // Counted, so that the library stays set up while this runs, even past its starter.
    libssh2_init (0);
    {
        Ssh2ScopedConnection connection (login.host, login.privateKey, login.user, login.options);
        login.privateKey = {};
        // The task's own connection goes on alone then; a refusal of this one (a host key
        // other than the one the first was shown) is still worth knowing of.
        if (connection.problem.isNotEmpty())
            juce::Logger::writeToLog (connection.problem);
        if (connection.connected && !threadShouldExit())
            transfer (connection);
        releaseFiles();
    }
    libssh2_exit();
}
