#include "emulators/LocalPeer.h"

#include "ApplicationOnPrivateDisplay.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
/** Returns true while someone holds the lock file (the system's advisory lock). */
bool isHeld (const juce::File& lockFile)
{
    const int fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool held = ::flock (fd, LOCK_EX | LOCK_NB) != 0;
    ::close (fd);
    return held;
}

/** Holds one named lock from another process, as a running sibling application does. */
bool holdLock (emulators::LocalPeer& holder, const juce::File& lockFile)
{
    if (!holder.start ({"flock", lockFile.getFullPathName(), "sleep", "120"}))
        return false;
    for (int i = 0; i < 400; ++i)
    {
        if (isHeld (lockFile))
            return true;
        juce::Thread::sleep (10);
    }
    return false;
}

class ApplicationStartLocks : public testing_support::ApplicationOnPrivateDisplay
{
protected:
    void SetUp() override
    {
        if (!emulators::LocalPeer::isAvailable ("flock"))
            GTEST_SKIP() << "needs flock";
        ApplicationOnPrivateDisplay::SetUp();
    }
};
} // namespace

TEST_F (ApplicationStartLocks, RunningSiblingApplicationStopsStartWithTheErrorMessage)
{
    emulators::LocalPeer ulbrek, zeltra;
    ASSERT_TRUE (holdLock (zeltra, runtime.dir.getChildFile ("Zeltra")));
    ASSERT_TRUE (holdLock (ulbrek, runtime.dir.getChildFile ("Ulbrek")));

    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));

    EXPECT_TRUE (app.waitForOutput ("Error: Ulbrek is running, please close it before running Corvane.", 30000)) << app.getOutput();
    EXPECT_TRUE (display->waitForWindow ("Error", app)) << app.getOutput();
    EXPECT_EQ (display->countWindows ("Corvane", app.getProcessId()), 0) << "nothing else is built";
    EXPECT_FALSE (settingsFile().exists());

    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}

TEST_F (ApplicationStartLocks, SecondCopyWaitsWithoutAWindowUntilTheFirstHasQuit)
{
    emulators::LocalPeer first;
    ASSERT_TRUE (startApplication (first));
    ASSERT_TRUE (display->waitForWindow ("Corvane", first)) << first.getOutput();
    ASSERT_TRUE (isHeld (runtime.dir.getChildFile ("Corvane")));

    emulators::LocalPeer second;
    ASSERT_TRUE (startApplication (second));
    ASSERT_TRUE (second.waitForOutput ("waiting for it to quit", 30000)) << second.getOutput();
    for (int i = 0; i < 30; ++i)
    {
        juce::Thread::sleep (50);
        ASSERT_TRUE (second.isRunning()) << second.getOutput();
        ASSERT_EQ (display->countWindows ("Corvane", second.getProcessId()), 0) << "the second copy must wait without a window";
    }

    EXPECT_EQ (first.interruptAndWait (20000), 0) << first.getOutput();
    EXPECT_TRUE (display->waitForWindow ("Corvane", second)) << "the second copy starts once the first has quit\n"
                                                            << second.getOutput();
    EXPECT_EQ (second.interruptAndWait (20000), 0) << second.getOutput();
}

TEST_F (ApplicationStartLocks, AWaitingCopyEndsOnCtrlC)
{
    emulators::LocalPeer firstCopy;
    ASSERT_TRUE (holdLock (firstCopy, runtime.dir.getChildFile ("Corvane")));

    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));
    ASSERT_TRUE (app.waitForOutput ("Another copy of Corvane is running; waiting for it to quit.", 30000)) << app.getOutput();
    juce::Thread::sleep (200); // the log line comes just before the wait itself begins

    EXPECT_EQ (display->countWindows ("Corvane", app.getProcessId()), 0);
    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
    EXPECT_FALSE (settingsFile().exists());
}
