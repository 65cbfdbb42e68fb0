/*
 * Attaches microphone objects to emulated USB units and sets the first read against a user's
 * change, a detach, an unplug and a unit that stays silent. The rigs give the unit its values
 * before the object exists, so a value seen in the object can only have come through the attach. A
 * test then either settles, running the message loop until no read is queued and the posted
 * results are in, or blocks on the emulator until a given request is heard, which leaves the
 * results unapplied while it steps in. The emulator's request log shows the order of the reads and
 * whether anything was written back.
 */
#include "HidUnitTestSupport.h"
#include "devices/Rimbel.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/MarvenPlus.h"
#include "devices/usbmic/TalvoGo2.h"
#include "devices/usbmic/Wendro.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// Leaves the object unattached, so a test can still change the time-out or silence the unit before
// calling attach.
struct Microphone
{
    Microphone()
    {
        // The unit must be plugged in before the scan, which is what makes the registry list it
        // for the attach.
        mic = std::make_unique<emulators::UsbMicEmulator> (bench.backend, marvenProduct);
        bench.devices->scan();
        mic->setParameter (1, 2);  // the filter
        mic->setParameter (3, 1);  // direct monitoring on
        mic->setParameter (4, 90); // its level
        device = std::make_unique<MarvenPlus> (*bench.devices, false, -1, true);
        // Bounds each unanswered exchange, so a test that ends with a read still waiting is not
        // held up for long.
        device->exchangeTimeoutMs = 300;
    }

    // The object goes while the unit and the registry still exist, and what it has left posted
    // runs here and not during the next test, since the message queue is shared by the whole
    // process. A test may already have reset the device; resetting it again does nothing.
    ~Microphone()
    {
        device.reset();
        deliverPostedMessages();
    }

    void attach() { device->commsTarget.set (mic->deviceId()); }

    // Both halves are needed: an empty read queue ends the exchanges, and the delivery after it
    // runs whatever is still posted. The result is false if either wait runs out.
    bool settled()
    {
        return runMessageLoopUntil ([this]
                                    { return !device->hasQueuedReads(); }) &&
               deliverPostedMessages();
    }

    /** Waits, bounded, for a request to reach the microphone without letting posted calls
        run, so the test can act between the request and the object's taking its answer. */
    bool heardWithoutDelivering (const std::string& word) { return mic->waitForRequest (word, 5000); }

    // The scan lets the registry notice that the unit has gone. The emulator pointer is null
    // afterwards, so attach and the request checks can't be used any more.
    void unplug()
    {
        mic.reset();
        bench.devices->scan();
    }

    // The bench is declared first and so destroyed last, because both the emulator and the device
    // object are built on it.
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
    // The log is compared whole, so a write-back or a repeated read would fail as surely as a
    // wrong order.
    EXPECT_EQ (m.mic->describedRequests(), (Words{"r1", "r3", "r4"})) << "read in order, nothing written back";
}

TEST (UsbMicrophoneFirstRead, AValueTheUserSetWhileTheReadWasOutStands)
{
    Microphone m;
    m.attach();
    // The filter, the monitoring switch and the level are read in that order, so r4 is the last
    // request. The loop has not run since the attach, so none of the answers has been applied yet.
    ASSERT_TRUE (m.heardWithoutDelivering ("r4"));
    // The unit holds 90, and that answer is still to be applied after this 40. The read must drop
    // the level alone and keep the other two values.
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
    // Silenced before the attach, or the first request could be answered before the test looks.
    m.mic->setSilent (true);
    m.attach();
    EXPECT_TRUE (m.device->hasQueuedReads()) << "attaching returned while the read is out";
    // The unit holds 2 for the filter, so the 0 shows that nothing has been taken from it yet.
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
        // A target of -1 detaches the object between the request and the use of its answer. If the
        // old answer were still applied, the level would read 90.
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
        // The first request timed out and ended the read, so the two that would have followed were
        // never sent.
        EXPECT_EQ (m.mic->describedRequests(), (Words{"r1"}));
    }
}

// Every model's attach: a unit that does not answer holds up nothing on the message thread,
// with the reply waits the program really uses.
TEST (UsbMicrophoneFirstRead, EveryModelAttachesToASilentUnitWithoutHoldingUpTheMessageThread)
{
    // The product number must be that of the model which make builds, as it decides which unit is
    // emulated. The objects are handled through their common base, so one loop serves them all.
    struct Case
    {
        const char* name;
        uint16_t productId;
        std::function<std::unique_ptr<UsbParameterDevice> (HidDevices&)> make;
    };
    const std::vector<Case> cases = {
        {"ArvolaFifthGen", 76, [] (HidDevices& h)
         { return std::make_unique<ArvolaFifthGen> (h, false); }},
        {"BelvixUsb with heartbeat", 74, [] (HidDevices& h)
         { return std::make_unique<BelvixUsb> (h, false, 0); }},
        {"MarvenPlus with heartbeat", marvenProduct, [] (HidDevices& h)
         { return std::make_unique<MarvenPlus> (h, false, 5, true); }},
        {"TalvoGo2 with heartbeat", 28, [] (HidDevices& h)
         { return std::make_unique<TalvoGo2> (h, false, 2); }},
        {"Wendro1 with heartbeat", 62, [] (HidDevices& h)
         { return std::make_unique<Wendro1> (h, false, 0); }},
        {"Wendro2 with its command on attach", 58, [] (HidDevices& h)
         {
             auto w = std::make_unique<Wendro2> (h, false, -1);
             // Set before the object is handed back, so that it is already in force when the loop
             // attaches it.
             w->commandOnAttach.set (true);
             return w;
         }},
        {"Wendro3", 51, [] (HidDevices& h)
         { return std::make_unique<Wendro3> (h, false, -1); }},
    };

    for (const auto& c : cases)
    {
        // Adds the model's name to each failure below, which otherwise would not say which case it
        // came from.
        SCOPED_TRACE (c.name);
        // Each case has its own bench, declared before the unit and the object so that it outlives
        // both.
        hid_unit_testing::Bench bench;
        auto mic = std::make_unique<emulators::UsbMicEmulator> (bench.backend, c.productId);
        bench.devices->scan();
        mic->setSilent (true);
        auto device = c.make (*bench.devices);
        device->setSteppedByHand (true);
        // The limits below are fractions of this wait, so they mean something only if the object
        // really uses it. A shortened wait could let a blocking attach pass.
        ASSERT_EQ (device->exchangeTimeoutMs, usbParameterTimeoutMs) << "the wait a unit is really given";

        // One exchange left to wait on this thread would take its whole reply wait.
        const auto before = juce::Time::getMillisecondCounterHiRes();
        device->commsTarget.set (mic->deviceId());
        const auto attachMs = juce::Time::getMillisecondCounterHiRes() - before;
        // A quarter of the wait leaves room for a slow machine and is still well below the time of
        // a single blocked exchange.
        EXPECT_LT (attachMs, usbParameterTimeoutMs / 4.0) << "attaching returned at once";
        EXPECT_TRUE (device->hasQueuedReads()) << "while its first read is still out";

        bool delivered = false;
        // Posted after the attach, so it can run only if the message loop is free while the unit
        // stays silent. It gets the same quarter of the wait.
        juce::MessageManager::callAsync ([&delivered]
                                         { delivered = true; });
        EXPECT_TRUE (runMessageLoopUntil ([&delivered]
                                          { return delivered; },
                                          (int)usbParameterTimeoutMs / 4))
            << "the message thread answers while the unit keeps it waiting";

        // Pulled out, the unit ends the reads that wait for it; nothing is applied.
        mic.reset();
        // The registry learns of the removal here; the wait that follows is long enough for reads
        // that do not end at once.
        bench.devices->scan();
        EXPECT_TRUE (runMessageLoopUntil ([&device]
                                          { return !device->hasQueuedReads(); },
                                          20000));
        EXPECT_TRUE (deliverPostedMessages());
        // The object goes before this round's bench does, and the delivery after it keeps leftover
        // calls from running in the next case.
        device.reset();
        EXPECT_TRUE (deliverPostedMessages());
    }
}

// The Arvola's first read: its tone control's five values, then the filter, all on its
// request thread.
namespace
{
const Words arvolaFirstRead{"tone-r0", "tone-r1", "tone-r2", "r11", "r13", "r1"};

// Like the rig above but for the model with a tone control. It keeps the object's default
// time-outs, so a test that needs a failed exchange shortens them itself.
struct Arvola
{
    Arvola()
    {
        mic = std::make_unique<emulators::UsbMicEmulator> (bench.backend, 76);
        bench.devices->scan();
        // The three amounts differ from each other and from the object's initial 0, so a swapped
        // slot or a value not taken would show.
        mic->setToneAmount (DepthSparklePunch::depthSlot, 30);
        mic->setToneAmount (DepthSparklePunch::sparkleSlot, 55);
        mic->setToneAmount (DepthSparklePunch::punchSlot, 80);
        mic->setParameter (DepthSparklePunch::advancedParameter, 1);
        mic->setParameter (DepthSparklePunch::enabledParameter, 1);
        mic->setParameter (1, 2); // the filter
        device = std::make_unique<ArvolaFifthGen> (*bench.devices, false);
        device->setSteppedByHand (true);
    }

    ~Arvola()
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

    /** Waits, bounded, until the filter read reaches the unit, without letting posted calls
        run: the tone's values are read by then and not yet applied. */
    bool toneReadButNotApplied() { return mic->waitForRequest ("r1", 5000); }

    hid_unit_testing::Bench bench;
    std::unique_ptr<emulators::UsbMicEmulator> mic;
    std::unique_ptr<ArvolaFifthGen> device;
};
} // namespace

TEST (UsbMicrophoneFirstRead, TheArvolasToneAndFilterArriveOnceReadNeitherWrittenBackNorConverted)
{
    Arvola a;
    // Taken before the attach, so the comparison at the end shows whether the arriving amounts
    // changed the processing block.
    const auto processingBefore = a.device->processing.bassEnhancer.get();
    a.attach();
    // The loop has not run since the attach, so the 30 held by the unit can't be here yet.
    EXPECT_EQ (a.device->tone.depth.get(), 0) << "nothing is read on the attaching thread";
    ASSERT_TRUE (a.settled());

    EXPECT_EQ (a.device->tone.depth.get(), 30);
    EXPECT_EQ (a.device->tone.sparkle.get(), 55);
    EXPECT_EQ (a.device->tone.punch.get(), 80);
    EXPECT_TRUE (a.device->tone.advanced.get());
    EXPECT_TRUE (a.device->tone.enabled.get());
    EXPECT_EQ (a.device->highPassFilter.get(), (HighPassFiltrable)2);
    // The tone amounts go through the same log as the parameters, so this one comparison covers
    // the order of both and the absence of writes.
    EXPECT_EQ (a.mic->describedRequests(), arvolaFirstRead) << "read in order, nothing written back";
    EXPECT_TRUE (a.device->processing.bassEnhancer.get() == processingBefore) << "the unit's own amounts are not converted again";
}

TEST (UsbMicrophoneFirstRead, AToneValueTheUserSetWhileTheArvolasReadWasOutStands)
{
    Arvola a;
    // The rig switches the tone on. It is switched off here so that the user's true differs from
    // the unit's answer; otherwise the check could not tell whose value stood.
    a.mic->setParameter (DepthSparklePunch::enabledParameter, 0);
    a.attach();
    ASSERT_TRUE (a.toneReadButNotApplied());
    // The answer of 55 has already been read and waits to be applied, so it has to be dropped for
    // this amount while the 30 and the 80 read with it are still taken.
    a.device->tone.sparkle.set (10);
    a.device->tone.enabled.set (true);
    ASSERT_TRUE (a.settled());

    EXPECT_EQ (a.device->tone.sparkle.get(), 10) << "the user's amount stands";
    EXPECT_EQ (a.mic->toneAmount (DepthSparklePunch::sparkleSlot), 10) << "and reached the unit";
    EXPECT_TRUE (a.device->tone.enabled.get()) << "so does the user's switch";
    EXPECT_EQ (a.mic->parameter (DepthSparklePunch::enabledParameter), 1);
    EXPECT_EQ (a.device->tone.depth.get(), 30) << "the rest is the unit's";
    EXPECT_EQ (a.device->tone.punch.get(), 80);
    EXPECT_TRUE (a.device->tone.advanced.get());
}

TEST (UsbMicrophoneFirstRead, TheArvolasReadOfAnEarlierAttachOrOfAFailedExchangeChangesNothing)
{
    {
        Arvola a;
        a.attach();
        ASSERT_TRUE (a.toneReadButNotApplied());
        // The whole tone read is complete by now but not applied. If it still counted after the
        // detach, depth would become 30 and the filter 2.
        a.device->commsTarget.set (-1);
        ASSERT_TRUE (a.settled());
        EXPECT_EQ (a.device->tone.depth.get(), 0) << "the answer belonged to the earlier attach";
        EXPECT_EQ (a.device->highPassFilter.get(), (HighPassFiltrable)0);
    }
    {
        Arvola a;
        // The tone control has a time-out of its own beside that of the object; both are shortened
        // so that neither part of the read takes long to give up.
        a.device->tone.exchangeTimeoutMs = a.device->exchangeTimeoutMs = 50;
        // Just one of the five tone values goes unanswered. The other four could be read, which is
        // what makes the checks for "all or none" below meaningful.
        a.mic->silenceParameter (DepthSparklePunch::enabledParameter);
        a.attach();
        ASSERT_TRUE (a.settled());
        EXPECT_EQ (a.device->tone.depth.get(), 0) << "all five or none";
        EXPECT_FALSE (a.device->tone.advanced.get());
        // The filter is read after the tone, so this also shows that the failed tone read does not
        // stop the rest of the queue.
        EXPECT_EQ (a.device->highPassFilter.get(), (HighPassFiltrable)2) << "the filter is read on its own";
    }
}

// The Rimbel keeps its own request thread for its first read.
TEST (UsbMicrophoneFirstRead, TheRimbelAttachesToASilentUnitAtOnceAndKeepsWhatTheUserSetMeanwhile)
{
    constexpr uint16_t rimbelProduct = 35;
    {
        hid_unit_testing::Bench bench;
        auto mic = std::make_unique<emulators::UsbMicEmulator> (bench.backend, rimbelProduct);
        bench.devices->scan();
        // The unit's mode differs from the channelsMerged that the object starts with, so a value
        // taken from the unit would be noticed at the end.
        mic->setParameter (0, Rimbel::channelsSplit);
        mic->setSilent (true);
        Rimbel rimbel (*bench.devices, false, -1);
        rimbel.setSteppedByHand (true);
        // As with the other models, the attach limit below is worth something only if the object
        // waits the full time for a reply.
        ASSERT_EQ (rimbel.readTimeoutMs, usbParameterTimeoutMs);

        const auto before = juce::Time::getMillisecondCounterHiRes();
        rimbel.commsTarget.set (mic->deviceId());
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, usbParameterTimeoutMs / 4.0) << "attaching returned at once";
        EXPECT_TRUE (rimbel.hasQueuedReads());

        mic.reset();
        bench.devices->scan();
        ASSERT_TRUE (runMessageLoopUntil ([&rimbel]
                                          { return !rimbel.hasQueuedReads(); },
                                          20000));
        EXPECT_TRUE (deliverPostedMessages());
        EXPECT_EQ (rimbel.channelMode.get(), Rimbel::channelsMerged) << "a read that failed changes nothing";
    }
    {
        hid_unit_testing::Bench bench;
        // This unit is never unplugged, so it needs no pointer. It is declared after the bench and
        // before the object, which therefore goes first.
        emulators::UsbMicEmulator mic (bench.backend, rimbelProduct);
        bench.devices->scan();
        mic.setParameter (0, Rimbel::channelsSplit);
        mic.setParameter (3, 2); // the first input's filter
        Rimbel rimbel (*bench.devices, false, -1);
        rimbel.setSteppedByHand (true);
        rimbel.commsTarget.set (mic.deviceId());
        ASSERT_TRUE (mic.waitForRequest ("r4", 5000)); // the last read: its answer not applied yet
        // A third mode, neither the object's initial one nor the unit's, so the check below can
        // tell the user's choice from a read that was applied late and from one that changed
        // nothing.
        rimbel.channelMode.set (Rimbel::stereoInput1);
        ASSERT_TRUE (runMessageLoopUntil ([&rimbel]
                                          { return !rimbel.hasQueuedReads(); }));
        EXPECT_TRUE (deliverPostedMessages());
        EXPECT_EQ (rimbel.channelMode.get(), Rimbel::stereoInput1) << "the user's mode stands";
        EXPECT_EQ (mic.parameter (0), Rimbel::stereoInput1) << "and reached the unit";
        // The filter was not touched by the user, so the same read that had to drop the mode must
        // still deliver this value.
        EXPECT_EQ (rimbel.highPassFilter1.get(), (HighPassFiltrable)2) << "the rest is the unit's";
    }
}
