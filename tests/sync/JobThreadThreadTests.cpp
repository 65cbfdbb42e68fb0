// Jobs on a thread of their own: they run in order, and their owner never waits for one
// stuck on a slow drive past its bound; what was queued still runs once the stuck one ends.

#include "sync/JobThread.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST (JobThread, JobsRunOnceEachInTheOrderQueued)
{
    std::mutex lock;
    std::vector<int> ran;
    JobThread jobs ("Test jobs", 2000);
    for (int i = 0; i < 50; ++i)
        jobs.add ([&, i]
                  {
                      const std::lock_guard<std::mutex> hold (lock);
                      ran.push_back (i); });

    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !jobs.isBusy(); }));
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back (i);
    const std::lock_guard<std::mutex> hold (lock);
    EXPECT_EQ (ran, expected);
}

TEST (JobThread, TheOwnerWaitsForQueuedJobsThatEndWithinTheBound)
{
    testing_support::TempDirectory folder;
    const auto doomed = folder.dir.getChildFile ("doomed");
    ASSERT_TRUE (doomed.getChildFile ("inner").createDirectory());
    {
        JobThread jobs ("Test jobs", 5000);
        jobs.add ([doomed]
                  { doomed.deleteRecursively(); });
    }
    EXPECT_FALSE (doomed.exists()) << "a queued delete is done before its owner goes";
}

TEST (JobThread, AJobHeldInAReadThatDoesNotReturnIsLetGoAndWhatFollowsItStillRuns)
{
    testing_support::TempDirectory folder;
    const auto fifo = folder.dir.getChildFile ("held.fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto after = folder.dir.getChildFile ("after.txt");
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "what an earlier test let go has ended";

    std::atomic<bool> entered{false};
    auto jobs = std::make_unique<JobThread> ("Test jobs", 200);
    jobs->add ([&entered, path = fifo.getFullPathName()]
               {
                   entered = true;
                   // As a read from a stalled drive: the open waits for a writer.
                   const int fd = ::open (path.toRawUTF8(), O_RDONLY);
                   if (fd >= 0)
                       ::close (fd); });
    jobs->add ([after]
               { after.replaceWithText ("ran"); });
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return entered.load(); }));

    const auto start = juce::Time::getMillisecondCounter();
    jobs.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u) << "the owner's wait is bounded";
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the thread is let go, not freed under its feet";
    EXPECT_FALSE (after.exists());

    // The drive answers: the held job ends and the thread finishes the queue alone.
    const int writer = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE (writer, 0);
    ::close (writer);
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "freed once its run has ended";
    EXPECT_EQ (after.loadFileAsString(), "ran");
}
