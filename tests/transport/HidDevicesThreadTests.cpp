/*
 * Drives one HidDevices registry from several threads at once, over virtual devices whose faults
 * and replies each test scripts. Two tests park a write on a device that never completes it, then
 * check that other calls still finish and that the parked write ends in failure. The third runs
 * many write-then-read exchanges in parallel and counts replies that went astray. Devices are
 * plugged in before the registry is built, and leases are taken before any write.
 */
#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDeviceLease.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using emulators::VirtualHidBackend;
using emulators::VirtualHidDeviceDescription;

namespace
{
// The path is the handle a test later passes to unplug(). Product id 31 and the serial must match
// what idOf() uses, or the id would name no plugged device.
VirtualHidDeviceDescription unit (juce::String path, juce::String serial)
{
    VirtualHidDeviceDescription deviceDescription;
    deviceDescription.path = path;
    deviceDescription.productId = 31;
    deviceDescription.serialNumber = serial;
    return deviceDescription;
}

int idOf (juce::String serial)
{
    return HidDevices::makeDeviceId (makerUsbVendorId, 31, serial);
}

/** Runs f on another thread and returns whether it finished within the limit; a call that
    blocks fails the test instead of hanging it. */
template <typename F>
bool finishesWithin (int ms, F&& f)
{
    auto done = std::async (std::launch::async, std::forward<F> (f));
    return done.wait_for (std::chrono::milliseconds (ms)) == std::future_status::ready;
}
} // namespace

TEST (HidRegistryThreads, AStuckWriteHoldsUpNeitherTheMessageThreadNorOtherDevices)
{
    VirtualHidBackend backend;
    auto stuck = backend.plug (unit ("stuck", "S1"));
    auto healthy = backend.plug (unit ("healthy", "H1"));
    stuck->setFaults ({.writeTimesOut = true});
    // The request's first payload byte arrives as report[1], so writing 0x17 yields the reply
    // {0x17, 0x99}.
    healthy->setOutputHandler ([] (emulators::VirtualHidDevice& d, const std::vector<uint8_t>& report)
                               { d.sendInputReport (4, {report[1], 0x99}); });

    HidDevices devices (backend);
    devices.stopTimer();
    HidDeviceLease stuckLease (devices, idOf ("S1"));
    HidDeviceLease healthyLease (devices, idOf ("H1"));

    // Starts true so that the final check passes only if the write really returned false.
    std::atomic<bool> stuckWriteResult{true};
    std::thread writer ([&]
                        {
        const uint8_t request = 0x42;
        stuckWriteResult = devices.write (idOf ("S1"), 3, &request, 1, 60000); });
    // Nothing below proves anything until the write is actually hanging. Its 60000 ms limit far
    // exceeds the other waits here, so it won't expire by itself meanwhile.
    ASSERT_TRUE (stuck->waitForBlockedWrites (1, 5000));

    // The message thread's look-ups and scans, and another device's exchange, are over while
    // the stuck write still hangs: a lock held across that write would make each of them wait
    // until the write gave up, and it would no longer be hanging here.
    EXPECT_TRUE (devices.getDeviceInfo (idOf ("S1")).has_value());
    EXPECT_TRUE (devices.getDeviceInfo (idOf ("H1")).has_value());
    EXPECT_EQ (stuck->writesHanging(), 1);
    devices.scan();
    EXPECT_EQ (stuck->writesHanging(), 1);
    const uint8_t request = 0x17;
    uint8_t reply[255] = {};
    EXPECT_TRUE (devices.write (idOf ("H1"), 3, &request, 1));
    EXPECT_TRUE (devices.read (idOf ("H1"), reply, 2, 1000));
    EXPECT_EQ (reply[0], 0x17);
    EXPECT_EQ (reply[1], 0x99);
    EXPECT_EQ (stuck->writesHanging(), 1);

    // Must come before join(), which would otherwise sit out the rest of the write's limit.
    stuck->releaseBlockedWrites();
    writer.join();
    EXPECT_FALSE (stuckWriteResult.load());
}

TEST (HidRegistryThreads, UnpluggingWakesAWriteInProgress)
{
    VirtualHidBackend backend;
    auto stuck = backend.plug (unit ("stuck", "S1"));
    stuck->setFaults ({.writeTimesOut = true});
    HidDevices devices (backend);
    devices.stopTimer();
    auto lease = std::make_unique<HidDeviceLease> (devices, idOf ("S1"));

    std::atomic<bool> result{true};
    std::thread writer ([&]
                        {
        const uint8_t request = 1;
        result = devices.write (idOf ("S1"), 3, &request, 1, 60000); });
    ASSERT_TRUE (stuck->waitForBlockedWrites (1, 5000));

    int removedId = 0;
    sigslot::scoped_connection c = devices.deviceRemoved.connect ([&] (int id)
                                                                  { removedId = id; });
    backend.unplug ("stuck");
    // Two seconds against the write's sixty: the scan can't pass by outlasting the write's own
    // limit.
    EXPECT_TRUE (finishesWithin (2000, [&]
                                 { devices.scan(); }));
    writer.join();
    EXPECT_FALSE (result.load());
    EXPECT_EQ (removedId, idOf ("S1"));
    lease.reset();
}

TEST (HidRegistryThreads, TransactionsOnSeveralDevicesFromSeveralThreadsGetTheirOwnReplies)
{
    VirtualHidBackend backend;
    std::vector<std::shared_ptr<emulators::VirtualHidDevice>> units;
    for (int i = 0; i < 3; ++i)
    {
        units.push_back (backend.plug (unit ("u" + juce::String (i), "U" + juce::String (i))));
        // Each unit echoes the request key with its own number.
        units.back()->setOutputHandler ([i] (emulators::VirtualHidDevice& d, const std::vector<uint8_t>& report)
                                        { d.sendInputReport (4, {report[1], (uint8_t)i}); });
    }
    HidDevices devices (backend);
    devices.stopTimer();

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back ([&, t]
                              {
            for (int n = 0; n < 50; ++n)
            {
                // Four threads share three units, so threads 0 and 3 pick the same unit at equal
                // n; t = 2, n = 5 gives 7 % 3 = 1, "U1".
                const int u = (t + n) % 3;
                const int id = idOf ("U" + juce::String (u));
                HidDeviceLease lease (devices, id);
                // Held across both write and read, so another thread on this unit can't slip its
                // own exchange in between and take the reply.
                const std::lock_guard<std::mutex> transaction (devices.transactionLock (id));
                // Unique per exchange: the largest is 3 * 50 + 49 = 199, which still fits a byte.
                const uint8_t key = (uint8_t) (t * 50 + n);
                uint8_t reply[255] = {};
                // A wrong reply[0] means another exchange's answer, a wrong reply[1] another
                // unit's.
                if (! devices.write (id, 3, &key, 1) || ! devices.read (id, reply, 2, 1000) || reply[0] != key || reply[1] != u)
                    ++failures;
            } });
    }
    // Look-ups run alongside without the transaction lock; their results don't matter, only that
    // they disturb no exchange.
    std::thread lookups ([&]
                         {
        for (int n = 0; n < 200; ++n)
            devices.getDeviceInfo (idOf ("U1")); });
    for (auto& t : threads)
        t.join();
    lookups.join();
    EXPECT_EQ (failures.load(), 0);
}
