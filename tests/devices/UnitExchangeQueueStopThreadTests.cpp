#include "devices/HidRequests.h"
#include "devices/wireless/UnitExchangeQueue.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

// A queue whose unit never answers does not hold its owner: the queue's end returns within
// its bound whatever its jobs wait for, an owner's job gives up, the others still run once
// the unit is back, and the thread let go is freed when they have run.
namespace
{
using QueueClock = std::chrono::steady_clock;

/** Generous beside the queue's own one-second wait. */
constexpr auto queueEndBound = std::chrono::seconds (3);

struct StuckJob
{
    const char* name;
    bool forOwner;
};

class QueueWithQuietUnit : public testing::TestWithParam<StuckJob>
{
};
} // namespace

TEST_P (QueueWithQuietUnit, EndsWithinItsBoundAndTheLetGoThreadIsFreedOnceReleased)
{
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    juce::WaitableEvent unitAnswers;
    std::atomic<bool> started{false}, gaveUp{false}, laterRan{false};

    auto queue = std::make_unique<UnitExchangeQueue>();
    // Stands for an exchange with a unit that stays quiet: it waits, looking whether it is
    // abandoned, until the test lets the unit answer.
    auto exchange = [&]
    {
        started = true;
        while (!unitAnswers.wait (1))
            if (AbandonableExchanges::areAbandoned())
            {
                gaveUp = true;
                return;
            }
    };
    if (GetParam().forOwner)
        queue->addForOwner (exchange);
    else
        queue->add (exchange);
    queue->add ([&]
                { laterRan = true; });

    const auto waitStart = QueueClock::now();
    while (!started && QueueClock::now() - waitStart < std::chrono::seconds (5))
        juce::Thread::yield();
    ASSERT_TRUE (started);

    const auto start = QueueClock::now();
    queue.reset();
    EXPECT_LT (QueueClock::now() - start, queueEndBound) << "the owner did not wait for the unit";

    if (GetParam().forOwner)
    {
        EXPECT_TRUE (gaveUp) << "the owner's job gave up before the owner went";
    }

    unitAnswers.signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000)) << "the let-go thread ended and was freed";
    EXPECT_TRUE (laterRan) << "a job that does not use the owner still ran";
}

INSTANTIATE_TEST_SUITE_P (UnitExchangeQueueStop, QueueWithQuietUnit,
                          testing::Values (StuckJob{"write", false}, StuckJob{"ownersRead", true}),
                          [] (const testing::TestParamInfo<StuckJob>& info)
                          { return std::string (info.param.name); });
