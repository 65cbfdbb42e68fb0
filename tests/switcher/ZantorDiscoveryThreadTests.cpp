#include "switcher/ZantorDevices.h"

#include "MessageLoop.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

namespace
{
/** Adapters whose listing blocks until the test releases it: a system call that hangs. */
class HeldAdapters final : public NetworkAdapterProvider
{
public:
    struct Gate
    {
        juce::WaitableEvent entered{true}, released{true};
    };

    explicit HeldAdapters (std::shared_ptr<Gate> g)
        : gate (std::move (g))
    {
    }

    std::vector<NetworkAdapter> listAdapters() override
    {
        gate->entered.signal();
        gate->released.wait (30000);
        return {{"lo", "127.0.0.1", "255.0.0.0", 2, true}};
    }

private:
    const std::shared_ptr<Gate> gate;
};

// A worker held in a call that does not return is let go when discovery goes: the owner
// returns within its bound, the process goes on, and the worker is freed once it ends.
TEST (ZantorDiscoveryWorker, DestructionWhileTheWorkerIsHeldReturnsAndTheWorkerIsFreedLater)
{
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (10000)) << "what an earlier test let go has ended";
    auto gate = std::make_shared<HeldAdapters::Gate>();
    auto devices = std::make_unique<ZantorDevices> (Clock::system(), std::make_unique<HeldAdapters> (gate));
    devices->start ({});
    ASSERT_TRUE (gate->entered.wait (5000)) << "the worker is inside the adapter listing";

    const auto start = juce::Time::getMillisecondCounter();
    devices.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 4000u);
    EXPECT_EQ (RetiredThreads::shared().heldCount(), 1u) << "the worker is let go, not freed under its feet";

    gate->released.signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    testing_support::deliverPostedMessages();
}
} // namespace
