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

    int conversions = 0;
    const auto messageThread = std::this_thread::get_id();
    bool offThread = false;
    auto watch = belvix.processing.compressor.changed.connect ([&] (const CompressorParams&)
                                                               {
                                                                   ++conversions;
                                                                   offThread |= std::this_thread::get_id() != messageThread; });

    for (uint8_t v = 1; v <= 10; ++v)
        belvix.tone.punch.set ((uint8_t)(v * 10));

    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return belvix.processing.compressor.get().threshold == -30.0f; },
                                                       3000));
    testing_support::pumpMessages (20);
    EXPECT_LE (conversions, 2);
    EXPECT_FALSE (offThread);
    EXPECT_EQ (mic.toneAmount (2), 100);
}
