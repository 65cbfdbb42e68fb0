#include "SessionTestFixture.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"

#include <functional>
#include <thread>

// The session is message-thread only, and says so by aborting when one of its members runs
// on another thread (in trees whose tests link the checks, CORVANE_ASSERT_THREADS).

namespace
{
struct SessionThreadCheck : SessionFixture
{
    void SetUp() override
    {
        if (!threadChecks::enabled)
            GTEST_SKIP() << "linked without the message-thread checks";
        // The child starts afresh instead of forking a process that runs JUCE's threads.
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        SessionFixture::SetUp();
    }

    static void runOnOwnThread (const std::function<void()>& fn)
    {
        std::thread worker (fn);
        worker.join();
    }
};
} // namespace

TEST_F (SessionThreadCheck, MembersCalledOffTheMessageThreadAbortNamingTheMember)
{
    const int id = plug (28, "B");
    const BaseSessionInfo::UID key{id, DeviceClass::talvoGo2};
    ASSERT_EQ (session->findSlotIndex (key), 0);

    EXPECT_DEATH (runOnOwnThread ([&]
                                  { session->removeDevice (key); }),
                  "Message thread only: .*Session::removeDevice");
    EXPECT_DEATH (runOnOwnThread ([&]
                                  { session->onHidDeviceRemoved (id); }),
                  "Message thread only: .*Session::onHidDeviceRemoved");
    EXPECT_DEATH (runOnOwnThread ([&]
                                  { session->getDeviceState (key); }),
                  "Message thread only: .*Session::getDeviceState");

    // The same calls on the message thread do their work.
    session->removeDevice (key);
    EXPECT_EQ (session->findSlotIndex (key), -1);
}
