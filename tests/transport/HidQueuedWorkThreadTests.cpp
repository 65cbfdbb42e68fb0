// Work queued to a device that outlives the object that queued it holds the registry: the
// registry's end lets such work fail at once and waits for it, and the device's next user
// waits for exactly the work held before it came.

#include "emulators/hid/VirtualHidBackend.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using emulators::VirtualHidBackend;
using emulators::VirtualHidDeviceDescription;

namespace
{
VirtualHidDeviceDescription queuedUnit (juce::String serial)
{
    VirtualHidDeviceDescription deviceDescription;
    deviceDescription.path = "unit-" + serial;
    deviceDescription.productId = 31;
    deviceDescription.serialNumber = serial;
    return deviceDescription;
}

int queuedUnitId (juce::String serial)
{
    return HidDevices::makeDeviceId (makerUsbVendorId, 31, serial);
}

bool isReady (const std::future<void>& f, int waitMs = 0)
{
    return f.wait_for (std::chrono::milliseconds (waitMs)) == std::future_status::ready;
}
} // namespace

// The held work goes on until the registry no longer knows its device, as a reply wait does;
// the registry's end makes that happen first and returns only once the work has let go.
TEST (HidQueuedWork, TheRegistrysEndLetsHeldWorkFailAtOnceAndWaitsForIt)
{
    VirtualHidBackend backend;
    auto device = backend.plug (queuedUnit ("Q1"));
    auto devices = std::make_unique<HidDevices> (backend);
    devices->stopTimer();
    const auto id = queuedUnitId ("Q1");
    ASSERT_TRUE (devices->getDeviceInfo (id).has_value());

    std::atomic<bool> lettingGo{false};
    std::promise<void> holding;
    std::thread work ([&, registry = devices.get(), hold = devices->holdForQueuedWork (id)]() mutable
                      {
                          holding.set_value();
                          while (registry->getDeviceInfo (id).has_value())
                              std::this_thread::sleep_for (std::chrono::milliseconds (1));
                          lettingGo = true;
                          hold.reset(); });
    holding.get_future().wait();

    devices.reset();
    EXPECT_TRUE (lettingGo) << "the registry went only after the work had let go";
    work.join();
}

// A hold taken after the mark is not waited for (it may itself wait for the work before it);
// other devices' work is not waited for either.
TEST (HidQueuedWork, TheNextUserWaitsOnlyForTheWorkHeldBeforeItsMark)
{
    VirtualHidBackend backend;
    auto first = backend.plug (queuedUnit ("Q1"));
    auto second = backend.plug (queuedUnit ("Q2"));
    HidDevices devices (backend);
    devices.stopTimer();
    const auto id = queuedUnitId ("Q1");

    EXPECT_EQ (devices.markQueuedWork (id), 0u) << "nothing held";
    auto before = devices.holdForQueuedWork (id);
    auto elsewhere = devices.holdForQueuedWork (queuedUnitId ("Q2"));
    const auto mark = devices.markQueuedWork (id);
    ASSERT_NE (mark, 0u);
    auto after = devices.holdForQueuedWork (id);

    auto waited = std::async (std::launch::async, [&]
                              { devices.waitForQueuedWork (id, mark); });
    EXPECT_FALSE (isReady (waited)) << "the work before the mark is still held";
    before.reset();
    EXPECT_TRUE (isReady (waited, 5000));
    EXPECT_NE (devices.markQueuedWork (queuedUnitId ("Q2")), 0u);
    elsewhere.reset();
    after.reset();
    EXPECT_EQ (devices.markQueuedWork (id), 0u);
}

// The registry goes while the work of a next user, itself held, still waits for the work
// before it: the wait ends with the registry, and so does that work.
TEST (HidQueuedWork, AWaitForHeldWorkEndsWhenTheRegistryGoes)
{
    VirtualHidBackend backend;
    auto device = backend.plug (queuedUnit ("Q1"));
    auto devices = std::make_unique<HidDevices> (backend);
    devices->stopTimer();
    const auto id = queuedUnitId ("Q1");

    std::promise<void> holding;
    std::thread work ([&, registry = devices.get(), hold = devices->holdForQueuedWork (id)]() mutable
                      {
                          holding.set_value();
                          while (registry->getDeviceInfo (id).has_value())
                              std::this_thread::sleep_for (std::chrono::milliseconds (1));
                          hold.reset(); });
    holding.get_future().wait();
    const auto mark = devices->markQueuedWork (id);
    auto waited = std::async (std::launch::async, [registry = devices.get(), id, mark, hold = devices->holdForQueuedWork (id)]() mutable
                              {
                                  registry->waitForQueuedWork (id, mark);
                                  hold.reset(); });
    EXPECT_FALSE (isReady (waited));

    devices.reset();
    EXPECT_TRUE (isReady (waited, 5000));
    work.join();
}
