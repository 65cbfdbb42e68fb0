#include "ui/switcher/ZantorLookAndFeel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Two threads asking first at the same moment get one typeface object. Each test runs in a
// process of its own, so this is the first request of the process.
TEST (ZantorTypefaceThreads, TwoFirstRequestsGetTheSameObject)
{
    std::atomic<bool> go{false};
    juce::Typeface* seen[2] = {nullptr, nullptr};
    auto ask = [&] (int i)
    {
        while (!go.load())
            std::this_thread::yield();
        seen[i] = getZantorTypeface().get();
    };
    std::thread a (ask, 0);
    std::thread b (ask, 1);
    go = true;
    a.join();
    b.join();

    ASSERT_NE (seen[0], nullptr);
    EXPECT_EQ (seen[0], seen[1]);
    EXPECT_EQ (getZantorTypeface().get(), seen[0]);
}
