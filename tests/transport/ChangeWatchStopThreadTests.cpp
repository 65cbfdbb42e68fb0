#include "sync/RetiredThreads.h"
#include "transport/ChangeWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include <sys/socket.h>
#include <unistd.h>

// A notice that does not return (its receiver stuck) does not hold the watch's owner: the
// watch goes within its bound, no notice comes after, and its thread is freed once the
// notice returns.
TEST (SystemChangeWatchStop, GoesWithinItsBoundWhileANoticeRunsOn)
{
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    int ends[2];
    ASSERT_EQ (::socketpair (AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends), 0);

    juce::WaitableEvent entered, release;
    std::atomic<int> notices{0};
    SystemChangeWatch::Sources sources;
    sources.deviceSubsystems = {"usb"};
    sources.deviceEventSocket = ends[0];
    auto watch = SystemChangeWatch::create ("Stuck watch", std::move (sources), [&]
                                            {
                                                ++notices;
                                                entered.signal();
                                                release.wait (-1); });
    ASSERT_NE (watch, nullptr);

    constexpr char usbEvent[] = "add@/devices/x\0ACTION=add\0SUBSYSTEM=usb";
    const std::string event (usbEvent, sizeof (usbEvent) - 1);
    ASSERT_EQ (::send (ends[1], event.data(), event.size(), 0), (ssize_t)event.size());
    ASSERT_TRUE (entered.wait (5000));

    const auto start = std::chrono::steady_clock::now();
    watch.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (3));

    // Another event waits on the socket: the thread let go must not notice it.
    ASSERT_EQ (::send (ends[1], event.data(), event.size(), 0), (ssize_t)event.size());
    release.signal();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000)) << "the let-go thread ended and was freed";
    EXPECT_EQ (notices.load(), 1);
    ::close (ends[1]);
}
