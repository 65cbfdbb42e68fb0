// Threads let go before their run has ended: the one who lets go never waits, and each is
// freed once its own run has ended, on the holder's thread.

#include "MessageLoop.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
/** What a thread under test tells after it has gone. */
struct Fate
{
    std::atomic<bool> freed{false};
    std::atomic<bool> sawExitRequest{false};
    std::thread::id freedOn;
};

/** A thread whose run is held (as in a blocking call) until the test lets it end; it sees
    the exit request only then. */
class HeldThread final : public juce::Thread
{
public:
    explicit HeldThread (std::shared_ptr<Fate> f)
        : juce::Thread ("Held run")
        , fate (std::move (f))
    {
    }

    ~HeldThread() override
    {
        jassert (!isThreadRunning());
        fate->freedOn = std::this_thread::get_id();
        fate->freed = true;
    }

    void letEnd() { release.signal(); }

private:
    void run() override
    {
        release.wait (-1);
        fate->sawExitRequest = threadShouldExit();
    }

    std::shared_ptr<Fate> fate;
    juce::WaitableEvent release;
};

/** Starts a held thread; the test keeps a pointer to let it end after retiring it. */
std::unique_ptr<HeldThread> startHeld (std::shared_ptr<Fate> fate)
{
    auto thread = std::make_unique<HeldThread> (std::move (fate));
    thread->startThread();
    return thread;
}
} // namespace

TEST (RetiredThreads, ARunStillHeldIsTakenOverAndFreedOnceItEndsElsewhere)
{
    RetiredThreads holder;
    const auto fate = std::make_shared<Fate>();
    auto thread = startHeld (fate);
    auto* held = thread.get();

    holder.retire (std::move (thread));
    EXPECT_EQ (holder.heldCount(), 1u);
    EXPECT_FALSE (fate->freed) << "not freed under its running run";

    held->letEnd();
    ASSERT_TRUE (holder.waitUntilEmpty (5000));
    EXPECT_TRUE (fate->freed);
    EXPECT_TRUE (fate->sawExitRequest) << "retiring asks the run to end";
    EXPECT_NE (fate->freedOn, std::this_thread::get_id()) << "freed on the holder's thread";
}

TEST (RetiredThreads, AThreadWhoseRunHasEndedIsFreedAtOnce)
{
    RetiredThreads holder;
    struct Case
    {
        const char* name;
        bool started;
    };
    for (const auto& c : {Case{"never started", false}, Case{"run ended", true}})
    {
        SCOPED_TRACE (c.name);
        const auto fate = std::make_shared<Fate>();
        auto thread = std::make_unique<HeldThread> (fate);
        if (c.started)
        {
            thread->startThread();
            thread->letEnd();
            ASSERT_TRUE (thread->waitForThreadToExit (5000));
        }
        holder.retire (std::move (thread));
        EXPECT_TRUE (fate->freed);
        EXPECT_EQ (fate->freedOn, std::this_thread::get_id());
        EXPECT_EQ (holder.heldCount(), 0u);
    }
    holder.retire (nullptr);
    EXPECT_EQ (holder.heldCount(), 0u);
}

TEST (RetiredThreads, ARunThatStaysHeldDoesNotHoldUpTheFreeingOfOthers)
{
    RetiredThreads holder;
    const auto firstFate = std::make_shared<Fate>();
    const auto secondFate = std::make_shared<Fate>();
    auto first = startHeld (firstFate);
    auto second = startHeld (secondFate);
    auto* firstHeld = first.get();
    auto* secondHeld = second.get();
    holder.retire (std::move (first));
    holder.retire (std::move (second));
    EXPECT_EQ (holder.heldCount(), 2u);

    secondHeld->letEnd();
    ASSERT_TRUE (holder.waitUntilAtMost (1, 5000));
    EXPECT_TRUE (secondFate->freed) << "the one that ended is freed while the first still runs";
    EXPECT_FALSE (firstFate->freed);
    EXPECT_EQ (holder.heldCount(), 1u);

    firstHeld->letEnd();
    EXPECT_TRUE (holder.waitUntilEmpty (5000));
    EXPECT_TRUE (firstFate->freed);
}

namespace
{
/** A time-slice thread whose run, once asked to end, is held a while more (a starved
    machine); it counts the slices its client gets. */
class SlowToEndSliceThread final : public juce::TimeSliceThread
{
public:
    explicit SlowToEndSliceThread (std::shared_ptr<juce::WaitableEvent> r)
        : juce::TimeSliceThread ("Slow slice thread")
        , release (std::move (r))
    {
    }

private:
    void run() override
    {
        juce::TimeSliceThread::run();
        release->wait (-1);
    }

    std::shared_ptr<juce::WaitableEvent> release;
};

struct CountingClient final : juce::TimeSliceClient
{
    int useTimeSlice() override
    {
        ++slices;
        return 1;
    }
    std::atomic<int> slices{0};
};
} // namespace

// A time-slice thread that does not end in time is let go, not killed (a kill aborts the
// process): its client is off it before the stop returns, and it is freed once its run ends.
TEST (RetiredThreads, ASliceThreadSlowToEndIsLetGoWithItsClientsRemoved)
{
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    auto release = std::make_shared<juce::WaitableEvent>();
    CountingClient client;
    std::unique_ptr<juce::TimeSliceThread> thread = std::make_unique<SlowToEndSliceThread> (release);
    thread->addTimeSliceClient (&client);
    thread->startThread();
    ASSERT_TRUE (testing_support::waitUntil ([&client]
                                             { return client.slices.load() > 0; }));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE (stopSliceThread (thread, 200)) << "the run had not ended";
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (2));
    EXPECT_EQ (thread, nullptr);
    const int slicesAtStop = client.slices.load();

    release->signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000)) << "freed once its run ended";
    EXPECT_EQ (client.slices.load(), slicesAtStop) << "no slice after the stop";
}
