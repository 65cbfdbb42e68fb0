#include "sync/Property.h"
#include "sync/ThreadChecks.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

// The message-thread check: a single-thread property set from another thread ends the
// process with a line naming the member; the message thread and the locking form pass.
// Only meaningful in a tree whose tests link the checks (CORVANE_ASSERT_THREADS).

namespace
{
void runOnOwnThread (const std::function<void()>& fn)
{
    std::thread worker (fn);
    worker.join();
}

struct ThreadChecks : ::testing::Test
{
    void SetUp() override
    {
        if (!threadChecks::enabled)
            GTEST_SKIP() << "linked without the message-thread checks";
        // The child starts afresh instead of forking a process that runs JUCE's threads.
        GTEST_FLAG_SET (death_test_style, "threadsafe");
    }
};

struct SetCase
{
    const char* name;
    std::function<void (Property_Base<int>&)> set;
    const char* member;
};
} // namespace

TEST_F (ThreadChecks, SettingASingleThreadPropertyOffTheMessageThreadAborts)
{
    const SetCase cases[] = {
        {"set", [] (Property_Base<int>& p)
         { p.set (1); },
         "Property_Base<.*>::set"},
        {"forceSet", [] (Property_Base<int>& p)
         { p.forceSet (0); },
         "Property_Base<.*>::forceSet"},
        {"assignment", [] (Property_Base<int>& p)
         { p = 2; },
         "Property_Base<.*>::set"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Property_Base<int> property{0};
        EXPECT_DEATH (runOnOwnThread ([&]
                                      { c.set (property); }),
                      std::string ("Message thread only: .*") + c.member + ".* was called on an unnamed thread");
    }
}

TEST_F (ThreadChecks, TheMessageNamesAJuceThread)
{
    Property_Base<bool> property{false};
    EXPECT_DEATH (
        {
            juce::Thread::launch ([&]
                                  { property.set (true); });
            juce::Thread::sleep (5000);
        },
        "was called on thread \"");
}

TEST_F (ThreadChecks, TheMessageThreadSetsWithoutComplaint)
{
    ASSERT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
    Property_Base<int> property{0};
    int seen = 0;
    sigslot::scoped_connection c = property.changed.connect ([&] (int v)
                                                             { seen = v; });
    property.set (3);
    property.forceSet (3);
    EXPECT_EQ (seen, 3);
}

TEST_F (ThreadChecks, ALockingPropertyMaySetFromAnyThread)
{
    Property_Base<std::recursive_mutex, juce::String> address{"127.0.0.1:1000"};
    runOnOwnThread ([&]
                    {
                        address.set ("127.0.0.1:1001");
                        address.forceSet ("127.0.0.1:1002"); });
    EXPECT_EQ (address.get(), "127.0.0.1:1002");
}

// Before the MessageManager exists (and after it is gone) only the main thread, where JUCE
// puts its message thread, may set. Run in a child: the rest of this process needs JUCE.
// _Exit skips the leak checker, which would otherwise count JUCE's singletons.
TEST_F (ThreadChecks, WithoutAMessageManagerTheMainThreadSetsAndOthersAbort)
{
    EXPECT_EXIT (
        {
            juce::MessageManager::deleteInstance();
            Property_Base<int> property{0};
            property.set (1);
            std::_Exit (property.get() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");

    EXPECT_DEATH (
        {
            juce::MessageManager::deleteInstance();
            Property_Base<int> property{0};
            runOnOwnThread ([&]
                            { property.set (1); });
        },
        "Message thread only: .*Property_Base<.*>::set");
}
