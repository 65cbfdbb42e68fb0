#include "HidUnitTestSupport.h"
#include "devices/usbmic/MarvenPlus.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

// A microphone's first read when it attaches runs on the object's own request thread: the
// window never waits for the microphone, the values reach the object in order on the
// message thread, a value the user set meanwhile stands, and an object that is gone or
// attached elsewhere by the time the answer comes takes nothing from it.
namespace
{
using Words = std::vector<std::string>;
using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;

constexpr uint16_t marvenProduct = 53;

struct Microphone
{
    Microphone()
    {
        mic = std::make_unique<emulators::UsbMicEmulator> (bench.backend, marvenProduct);
        bench.devices->scan();
        mic->setParameter (1, 2);  // the filter
        mic->setParameter (3, 1);  // direct monitoring on
        mic->setParameter (4, 90); // its level
        device = std::make_unique<MarvenPlus> (*bench.devices, false, -1, true);
        device->exchangeTimeoutMs = 300;
    }

    ~Microphone()
    {
        device.reset();
        deliverPostedMessages();
    }

    void attach() { device->commsTarget.set (mic->deviceId()); }

    bool settled()
    {
        return runMessageLoopUntil ([this]
                                    { return !device->hasQueuedReads(); }) &&
               deliverPostedMessages();
    }

    /** Waits, bounded, for a request to reach the microphone without letting posted calls
        run, so the test can act between the request and the object's taking its answer. */
    bool heardWithoutDelivering (const std::string& word) { return mic->waitForRequest (word, 5000); }

    void unplug()
    {
        mic.reset();
        bench.devices->scan();
    }

    hid_unit_testing::Bench bench;
    std::unique_ptr<emulators::UsbMicEmulator> mic;
    std::unique_ptr<MarvenPlus> device;
};
} // namespace

TEST (UsbMicrophoneFirstRead, TheValuesReachTheObjectInOrderAndAreNeverEchoed)
{
    Microphone m;
    m.attach();
    ASSERT_TRUE (m.settled());
    EXPECT_EQ (m.device->highPassFilter.get(), (HighPassFiltrable)2);
    EXPECT_TRUE (m.device->directMonitor.get());
    EXPECT_EQ (m.device->directMonitorLevel.get(), 90);
    EXPECT_EQ (m.mic->describedRequests(), (Words{"r1", "r3", "r4"})) << "read in order, nothing written back";
}

TEST (UsbMicrophoneFirstRead, AValueTheUserSetWhileTheReadWasOutStands)
{
    Microphone m;
    m.attach();
    ASSERT_TRUE (m.heardWithoutDelivering ("r4"));
    m.device->directMonitorLevel.set (40);
    ASSERT_TRUE (m.settled());
    EXPECT_EQ (m.device->directMonitorLevel.get(), 40) << "the user's level stands";
    EXPECT_EQ (m.mic->parameter (4), 40) << "and reached the microphone";
    EXPECT_EQ (m.device->highPassFilter.get(), (HighPassFiltrable)2) << "the rest is the microphone's";
    EXPECT_TRUE (m.device->directMonitor.get());
}

TEST (UsbMicrophoneFirstRead, ASilentMicrophoneHoldsUpNothingAndItsUnplugEndsTheRead)
{
    Microphone m;
    m.device->exchangeTimeoutMs = 60000; // only the unplug ends this wait
    m.mic->setSilent (true);
    m.attach();
    EXPECT_TRUE (m.device->hasQueuedReads()) << "attaching returned while the read is out";
    EXPECT_EQ (m.device->highPassFilter.get(), (HighPassFiltrable)0);

    m.unplug();
    ASSERT_TRUE (m.settled());
    EXPECT_EQ (m.device->highPassFilter.get(), (HighPassFiltrable)0) << "a read that failed changes nothing";
    EXPECT_FALSE (m.device->directMonitor.get());
}

TEST (UsbMicrophoneFirstRead, AnObjectAttachedElsewhereOrGoneBeforeTheAnswerTakesNothing)
{
    {
        Microphone m;
        m.attach();
        ASSERT_TRUE (m.heardWithoutDelivering ("r4"));
        m.device->commsTarget.set (-1);
        ASSERT_TRUE (m.settled());
        EXPECT_EQ (m.device->directMonitorLevel.get(), 0) << "the answer belonged to the earlier attach";
    }
    {
        Microphone m;
        m.mic->setSilent (true);
        m.attach();
        m.device.reset(); // waits for the read, bounded by its time-out
        EXPECT_TRUE (deliverPostedMessages());
        EXPECT_EQ (m.mic->describedRequests(), (Words{"r1"}));
    }
}
