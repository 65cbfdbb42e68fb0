/*
 * Runs one worker thread that stores rising values into a shared LatestValuePost while the message
 * loop takes them out. When store() returns true the worker posts one call, and that call's take()
 * fetches the value. The received list is touched only on the message thread, while the two
 * counters are atomic because both threads meet there.
 */
#include "sync/LatestValuePost.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

TEST (LatestValuePost, AFastWorkerLeavesOneCallPendingAndTheListenerEndsAtItsLastValue)
{
    constexpr int last = 200000;
    auto job = std::make_shared<LatestValuePost<int>>();
    std::vector<int> received;
    std::atomic<int> pending{0}, mostPending{0};

    std::thread worker ([&]
                        {
                            for (int v = 1; v <= last; ++v)
                                if (job->store (v))
                                {
                                    // Counted before the post, so the call's decrement can never
                                    // run first and hide an overlap.
                                    const auto now = ++pending;
                                    for (auto most = mostPending.load(); now > most && !mostPending.compare_exchange_weak (most, now);)
                                        ;
                                    juce::MessageManager::callAsync ([&, job]
                                                                     {
                                                                         --pending;
                                                                         received.push_back (job->take()); });
                                } });

    const bool ended = testing_support::runMessageLoopUntil ([&]
                                                             { return !received.empty() && received.back() == last; },
                                                             20000);
    // The posted calls refer to locals of this test, so the worker is joined and its calls are
    // delivered before a failed ASSERT_TRUE (ended) can leave.
    worker.join();
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    ASSERT_TRUE (ended);
    EXPECT_EQ (mostPending.load(), 1) << "never more than one call on its way";
    EXPECT_TRUE (std::is_sorted (received.begin(), received.end())) << "values arrive in the order stored";
    EXPECT_EQ (received.back(), last);
    EXPECT_LT (received.size(), (size_t)last) << "the worker outran the message thread";
}
