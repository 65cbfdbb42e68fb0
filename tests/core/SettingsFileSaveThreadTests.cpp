#include "core/SettingsFile.h"

#include "MessageLoop.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace
{
/** Writes to the real file system, but each write waits while held, as a write on a busy
    disk waits for its fsync; a write can also be made to fail. */
class HeldFileWriter final : public FileWriter
{
public:
    bool write (const juce::File& file, const void* data, size_t numBytes) override
    {
        std::unique_lock<std::mutex> guard (lock);
        ++writesBegun;
        onMessageThread = onMessageThread || juce::MessageManager::existsAndIsCurrentThread();
        released.wait (guard, [this]
                       { return !held; });
        if (failing)
            return false;
        guard.unlock();
        return FileWriter::system().write (file, data, numBytes);
    }

    bool move (const juce::File& from, const juce::File& to) override { return FileWriter::system().move (from, to); }
    bool remove (const juce::File& file) override { return FileWriter::system().remove (file); }

    void hold (bool shouldHold)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            held = shouldHold;
        }
        released.notify_all();
    }

    void fail (bool shouldFail)
    {
        const std::lock_guard<std::mutex> guard (lock);
        failing = shouldFail;
    }

    int getWritesBegun()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return writesBegun;
    }

    bool wroteOnTheMessageThread()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return onMessageThread;
    }

private:
    std::mutex lock;
    std::condition_variable released;
    bool held = false;
    bool failing = false;
    int writesBegun = 0;
    bool onMessageThread = false;
};

/** A settings file's folder, its path and the held writer its delayed saves go through. */
struct SettingsFileSave : ::testing::Test
{
    testing_support::TempDirectory folder;
    const juce::File path = folder.dir.getChildFile ("Corvane.settings");
    HeldFileWriter writer;

    bool waitForWritesBegun (int count)
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     { return writer.getWritesBegun() >= count; });
    }

    juce::String storedValue (const juce::String& key) const { return SettingsFile (path, -1).getValue (key); }
};
} // namespace

// A save that waits on the disk must not stop the window: the message loop goes on, the
// changes made meanwhile are saved after it, in order, and nothing is lost.
TEST_F (SettingsFileSave, TheDelayedSaveWritesWhileTheWindowGoesOnAndChangesMadeMeanwhileFollowIt)
{
    writer.hold (true);
    {
        SettingsFile settings (path, 10, writer);
        settings.setValue ("first", "1");
        ASSERT_TRUE (waitForWritesBegun (1));

        bool delivered = false;
        juce::MessageManager::callAsync ([&]
                                         { delivered = true; });
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return delivered; }))
            << "the message loop stopped while the save waited on the disk";
        EXPECT_FALSE (writer.wroteOnTheMessageThread());

        settings.setValue ("second", "2");
        EXPECT_TRUE (settings.needsToBeSaved());

        writer.hold (false);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !settings.needsToBeSaved(); }));
        EXPECT_EQ (writer.getWritesBegun(), 2);
    }
    EXPECT_EQ (storedValue ("first"), "1");
    EXPECT_EQ (storedValue ("second"), "2");
    EXPECT_EQ (folder.dir.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left behind";
}

// A delayed write that fails keeps the changes pending and is tried again after the delay.
TEST_F (SettingsFileSave, AFailedDelayedWriteIsTriedAgain)
{
    writer.fail (true);

    SettingsFile settings (path, 10, writer);
    settings.setValue ("kept", "yes");
    ASSERT_TRUE (waitForWritesBegun (2)) << "the failed write was not tried again";
    EXPECT_TRUE (settings.needsToBeSaved());
    EXPECT_FALSE (path.exists());

    writer.fail (false);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !settings.needsToBeSaved(); }));
    EXPECT_EQ (storedValue ("kept"), "yes");
}

// Closing the program while a delayed write still runs waits for it and then writes what
// changed after it: the file holds the last values.
TEST_F (SettingsFileSave, DestroyedDuringADelayedWriteTheLastValuesReachTheFile)
{
    writer.hold (true);
    {
        SettingsFile settings (path, 10, writer);
        settings.setValue ("value", "old");
        ASSERT_TRUE (waitForWritesBegun (1));
        settings.setValue ("value", "new");
        writer.hold (false);
    }
    EXPECT_EQ (storedValue ("value"), "new");
    EXPECT_EQ (writer.getWritesBegun(), 2);
}
