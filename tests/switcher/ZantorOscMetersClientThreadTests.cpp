#include "ZantorRemoteControlRig.h"
#include "support/MessageLoop.h"
#include "switcher/ZantorOscMetersClient.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <atomic>

using emulators::SwitcherOscServer;

namespace
{
/** The system's time, except that once armed the meters thread is held in its next look at
    the clock (inside a poll) until the test releases it. */
class HeldClock final : public Clock
{
public:
    double monotonicMs() const override
    {
        auto* thread = juce::Thread::getCurrentThread();
        if (armed && thread != nullptr && thread->getThreadName() == "ZantorMeters")
        {
            entered.signal();
            released.wait (30000);
        }
        return juce::Time::getMillisecondCounterHiRes();
    }
    juce::Time wallTime() const override { return juce::Time::getCurrentTime(); }

    std::atomic<bool> armed{false};
    mutable juce::WaitableEvent entered{true}, released{true};
};

// A client going while its thread is held inside a poll does not wait for it: the thread is
// let go with the connection it uses and freed once it ends; the process goes on.
TEST (ZantorOscMetersClientThread, AClientGoingWhileItsPollIsHeldReturnsAndThePollIsFreedLater)
{
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "what an earlier test let go has ended";
    // The clock outlives the thread lent it: it is waited for below.
    HeldClock clock;
    SwitcherOscServer server ("127.0.0.1", 0);
    auto meters = std::make_unique<ZantorOscMetersClient> (switcher_testing::emulatorSettings (server.getPort()), clock);
    meters->host.set ("127.0.0.1");
    meters->meteringEnabled.set (true);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !server.getReceived().empty(); }))
        << "polling has begun";
    clock.armed = true;
    EXPECT_TRUE (clock.entered.wait (5000)) << "the thread is inside a poll";

    const auto start = juce::Time::getMillisecondCounter();
    meters.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the thread is let go, not freed under its feet";

    clock.released.signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    testing_support::deliverPostedMessages();
}
} // namespace
