#include "core/UsbDeviceWatch.h"
#include "emulators/usb/VirtualUsbBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Watches made and dropped on several threads at once share one detector safely, and the
// last one out takes it with it.
TEST (UsbDeviceWatchThreads, WatchesComeAndGoOnManyThreads)
{
    emulators::VirtualUsbBackend backend;
    backend.plug (Usb::makeDevice ("Mixer", "1", "0fff", "006d", "0100"));

    std::atomic<int> sawDevice{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&]
                              {
                                  for (int i = 0; i < 200; ++i)
                                  {
                                      UsbDeviceWatch watch ({{0x0fff}, {}, {}}, backend);
                                      sigslot::scoped_connection c = watch.deviceAdded.connect ([] (const Usb::Device&) {});
                                      if (watch.getDetector().getDevices().size() == 1)
                                          ++sawDevice;
                                  } });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (sawDevice.load(), 800);
    // Each detector enumerates once when it is made; a fresh watch now makes a new one.
    const int before = backend.enumerations;
    UsbDeviceWatch last ({}, backend);
    EXPECT_EQ (backend.enumerations, before + 1);
}
