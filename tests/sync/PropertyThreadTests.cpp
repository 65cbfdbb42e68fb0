#include "sync/Property.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The locked text property: the message thread sets it while a worker reads it and
// connects to it; every read sees one whole value.
TEST (PropertyThreads, LockedTextIsReadWholeWhileSet)
{
    Property_Base<std::recursive_mutex, juce::String> address{"127.0.0.1:1000"};
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};
    std::atomic<int> workerSeen{0};

    std::thread worker ([&]
                        {
                            sigslot::scoped_connection c = address.changed.connect ([&] (const juce::String&) { ++workerSeen; });
                            while (! stop)
                            {
                                const auto text = address.get();
                                if (! text.startsWith ("127.0.0.1:"))
                                    ++badReads;
                            } });

    for (int i = 0; i < 20000; ++i)
        address = "127.0.0.1:" + juce::String (1000 + i % 7);
    stop = true;
    worker.join();

    EXPECT_EQ (badReads.load(), 0);
    EXPECT_EQ (address.get(), "127.0.0.1:" + juce::String (1000 + 19999 % 7));
}
