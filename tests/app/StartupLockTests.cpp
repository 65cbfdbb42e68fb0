/*
 * Starts the real application beside other processes that hold lock files in its runtime folder,
 * then checks what it prints, which windows it opens and how it exits. holdLock has a second
 * process take a lock and polls with isHeld until the lock shows as taken; only then does a test
 * start the application, or the two would race. The application's processes are ended with
 * interruptAndWait, and exit status 0 is expected of them.
 */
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
    // The probe can come before the other process has made the file, so it creates the file
    // itself. O_CLOEXEC keeps the descriptor out of any process started meanwhile.
    const int fd = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // LOCK_NB makes a taken lock fail at once instead of blocking. When the probe does get the
    // lock, the close below gives it back; the flock command waits by default, so it sits through
    // that moment and then takes its turn.
    const bool held = ::flock (fd, LOCK_EX | LOCK_NB) != 0;
    ::close (fd);
    return held;
}

/** Holds one named lock from another process, as a running sibling application does. */
bool holdLock (emulators::LocalPeer& holder, const juce::File& lockFile)
{
    if (!holder.start ({"flock", lockFile.getFullPathName(), "sleep", "120"}))
        return false;
    // 400 rounds of 10 ms give the other process about 4 s to take the lock.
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
        // The skip returns from SetUp, so the base class sets nothing up and the test body does
        // not run.
        if (!emulators::LocalPeer::isAvailable ("flock"))
            GTEST_SKIP() << "needs flock";
        ApplicationOnPrivateDisplay::SetUp();
    }
};
} // namespace

TEST_F (ApplicationStartLocks, RunningSiblingApplicationStopsStartWithTheErrorMessage)
{
    emulators::LocalPeer ulbrek, zeltra;
    // Both locks are held, Zeltra's taken first, yet the message expected below names Ulbrek: the
    // order of locking must not decide which sibling is reported.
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

TEST_F (ApplicationStartLocks, ASecondStartEndsAtOnceAndBringsTheRunningCopyToTheFront)
{
    emulators::LocalPeer first;
    ASSERT_TRUE (startApplication (first));
    ASSERT_TRUE (display->waitForWindow ("Corvane", first)) << first.getOutput();
    const auto firstWindow = display->findWindows ("Corvane", first.getProcessId());
    ASSERT_EQ (firstWindow.size(), 1);

    // The watch begins before the second start, so a request made early in that start is not
    // missed.
    testing_support::PrivateDisplay::ActivationWatch windowManager (*display);
    emulators::LocalPeer second;
    ASSERT_TRUE (startApplication (second));
    EXPECT_TRUE (second.waitUntilEnded (10000)) << "the second start must end by itself\n"
                                             << second.getOutput();
    EXPECT_EQ (second.interruptAndWait (1000), 0) << second.getOutput();
    EXPECT_TRUE (second.getOutput().contains ("Another copy of Corvane is running; it is brought to the front.")) << second.getOutput();

    EXPECT_TRUE (windowManager.waitForRequest (firstWindow[0], 10000)) << "the running copy asks to come to the front";
    EXPECT_TRUE (first.isRunning());
    EXPECT_EQ (display->findWindows ("Corvane"), firstWindow) << "one window, the first copy's";
    EXPECT_EQ (first.interruptAndWait (20000), 0) << first.getOutput();
}

TEST_F (ApplicationStartLocks, AStartBesideAHolderThatDoesNotAnswerTellsTheUserWhatToDo)
{
    // The lock is held but nobody answers the knock, as with a copy stuck while quitting.
    emulators::LocalPeer firstCopy;
    ASSERT_TRUE (holdLock (firstCopy, runtime.dir.getChildFile ("Corvane")));

    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));
    EXPECT_TRUE (app.waitForOutput ("Another copy of Corvane is running; it did not answer.", 15000)) << app.getOutput();
    EXPECT_TRUE (app.waitForOutput ("Corvane is already running: Another copy of Corvane is running but did not come to the front", 5000)) << app.getOutput();
    EXPECT_TRUE (display->waitForWindow ("Corvane is already running", app)) << "the user is told, in a window\n"
                                                                             << app.getOutput();
    EXPECT_EQ (display->countWindows ("Corvane", app.getProcessId()), 0) << "nothing else is built";
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}
