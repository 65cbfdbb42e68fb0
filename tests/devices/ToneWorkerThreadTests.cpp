#include "HidUnitTestSupport.h"
#include "devices/usbmic/BelvixUsb.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

// The worker hands the newest amounts over; the records change on the message thread only.
TEST (ToneWorkerThreads, ABurstOfPunchChangesIsConvertedAtMostTwice)
{
    hid_unit_testing::Bench bench;
    emulators::UsbMicEmulator mic (bench.backend, 74);
    bench.devices->scan();

    BelvixUsb belvix (*bench.devices, false, -1);
    belvix.setSteppedByHand (true);
    belvix.commsTarget.set (mic.deviceId());

    CompressorParams c;
    c.kind = 2;
    belvix.processing.compressor.set (c);

    // Attaching reads the unit's amounts, on the microphone's request thread, and applies
    // them without handing them to the worker; let that read settle before counting the
    // burst's conversions.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !belvix.hasQueuedReads(); }));
    ASSERT_TRUE (testing_support::deliverPostedMessages());

    // The record is linked to the processing block, so every stored value is announced
    // twice (the link's echo); count the distinct values the worker's conversions store.
    int conversions = 0;
    CompressorParams lastSeen = belvix.processing.compressor.get();
    const auto messageThread = std::this_thread::get_id();
    bool offThread = false;
    auto watch = belvix.processing.compressor.changed.connect ([&] (const CompressorParams& p)
                                                               {
                                                                   offThread |= std::this_thread::get_id() != messageThread;
                                                                   if (p == lastSeen)
                                                                       return;
                                                                   lastSeen = p;
                                                                   ++conversions; });

    for (uint8_t v = 1; v <= 10; ++v)
        belvix.tone.punch.set ((uint8_t)(v * 10));

    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return belvix.processing.compressor.get().threshold == -30.0f; },
                                                       10000));
    // A third conversion, were the worker to have posted one, lands with what is posted so far.
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_LE (conversions, 2);
    EXPECT_FALSE (offThread);
    // The writes go out on the unit's own queue, after the page has shown the value: the last
    // one reaches the unit.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return mic.toneAmount (2) == 100; },
                                                       10000))
        << "the unit holds " << (int)mic.toneAmount (2);
}
