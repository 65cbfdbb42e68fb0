/*
 * Runs two wireless jobs, a back-up and a factory reset, on a live background thread while the
 * test's own thread pumps the message loop. The fixtures start the thread, plug in an emulated
 * unit and point the back-up at temporary folders. Each test then starts a job, waits with a bound
 * for a state or an end, and checks what was reported and what is left on the thread or disk.
 */
#include "MessageLoop.h"
#include "TempDirectory.h"
#include "WirelessJobTestSupport.h"
#include "core/wireless/Pellan2BackUp.h"
#include "core/wireless/Pellan2FactoryResetter.h"

#include <gtest/gtest.h>

using namespace wireless_jobs_testing;

namespace
{
/** The jobs on a running background thread, their ends reaching the real message loop. */
struct RunningJobs : ::testing::Test
{
    RunningJobs() { thread.startThread(); }
    // Members of a derived fixture are destroyed before this runs, so its job goes away while the
    // thread is still running.
    ~RunningJobs() override { thread.stopThread (2000); }

    // Declared before the thread, so the bench is destroyed after it.
    wireless_testing::WirelessBench bench;
    juce::TimeSliceThread thread{"Corvane Background"};
};

void fillDrive (const juce::File& root, int files, size_t bytes)
{
    root.getChildFile ("REC").createDirectory();
    std::vector<char> data (bytes, 'r');
    for (int i = 0; i < files; ++i)
        root.getChildFile ("REC/F" + juce::String (i) + ".WAV").replaceWithData (data.data(), data.size());
}

struct BackUpOnThread : RunningJobs
{
    BackUpOnThread()
    {
        backup.limits.waitAfterRestartMs = 0;
        backup.limits.bytesPerSlice = 32 * 1024;
        backup.setVolumeProvider (&volumes);
        backup.setDestinationParent (desktop.dir);
        backup.finished.connect ([this] (Pellan2BackUp::State s)
                                 { ended.push_back (s); });
        // The same hex value goes to the unit as text and to the drive's volume as a number, which
        // pairs the two.
        unit = bench.plug (86, 0x0300, "1A2B3C4D");
        volumes.volumes.push_back ({drive.dir.getFullPathName(), 0x1A2B3C4D});
        backup.deviceId = unit->deviceId();
    }

    testing_support::TempDirectory desktop{"i16t-desktop"};
    testing_support::TempDirectory drive{"i16t-drive"};
    FixtureVolumes volumes;
    std::unique_ptr<emulators::WirelessUnitEmulator> unit;
    Pellan2BackUp backup{*bench.devices, thread};
    std::vector<Pellan2BackUp::State> ended;
};
} // namespace

TEST_F (BackUpOnThread, RunsToTheEndOnTheBackgroundThread)
{
    fillDrive (drive.dir, 4, 200 * 1024);
    backup.start();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return !ended.empty(); },
                                                       10000));
    // Comparing the whole list also proves that the end was reported just once.
    EXPECT_EQ (ended, std::vector<Pellan2BackUp::State>{Pellan2BackUp::finishedOk});
    EXPECT_FALSE (backup.isRegistered());
    EXPECT_EQ (backup.deviceId.get(), -1);
    EXPECT_EQ (backup.getDestination().getChildFile ("REC/F3.WAV").getSize(), 200 * 1024);
}

TEST_F (BackUpOnThread, CancelFromTheMessageThreadEndsAsFailed)
{
    fillDrive (drive.dir, 8, 1024 * 1024);
    // The drive holds 8 MiB; at 4 KiB a slice that is 2048 slices, which leaves time to see the
    // copying state and cancel within it.
    backup.limits.bytesPerSlice = 4 * 1024;
    backup.start();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return backup.getState() == Pellan2BackUp::copying; },
                                                       10000));
    backup.cancel();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return !ended.empty(); },
                                                       10000));
    EXPECT_EQ (ended, std::vector<Pellan2BackUp::State>{Pellan2BackUp::failed});
    // The source file keeps its full size after the cancel.
    EXPECT_EQ (drive.dir.getChildFile ("REC/F0.WAV").getSize(), 1024 * 1024);
}

TEST_F (RunningJobs, AJobDeletedWhileRunningLeavesTheThreadAndDropsItsEnd)
{
    auto unit = bench.plug (112);
    testing_support::TempDirectory presets{"i16t-presets"};
    // Outlives the block below, because the handler holds it by reference.
    bool ended = false;
    {
        Pellan2FactoryResetter resetter (*bench.devices, thread, Clock::system(), presets.dir);
        resetter.finished.connect ([&] (Pellan2FactoryResetter::State)
                                   { ended = true; });
        resetter.deviceId = unit->deviceId();
        resetter.start();
        // Running: its first command has reached the unit (the next waits for a later slice).
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !unit->commands().empty(); }));
    }
    // Checked with no wait: the resetter's destructor must already have taken the job off the
    // thread.
    EXPECT_EQ (thread.getNumClients(), 0);
    // An end posted before the deletion would arrive here, so the check below would catch it.
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (ended);
}
