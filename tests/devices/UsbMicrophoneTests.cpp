/*
 * Drives the USB microphone objects against an emulated unit and checks the exact requests they
 * send and the property values they end up with. A bench pairs the emulator with a device list; a
 * test builds a device object on that list, has its timer stepped by hand, then attaches it
 * through commsTarget. First reads and user writes run off the message thread and their results
 * return as posted messages, so tests settle before checking. Polls run when a test calls
 * hiResTimerCallback(), which sends its requests before returning. In the request log, r8 reads
 * parameter 8 and w6=0 writes 0 to parameter 6; tests clear it before the step they measure.
 */
#include "HidUnitTestSupport.h"
#include "devices/ProcessingModelDefaults.h"
#include "devices/Rimbel.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/MarvenPlus.h"
#include "devices/usbmic/TalvoGo2.h"
#include "devices/usbmic/Wendro.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>

using emulators::UsbMicEmulator;
using Words = std::vector<std::string>;

namespace
{
// Timeout given to the objects under test, so that a read of a silenced parameter fails after 30
// ms instead of holding the test for the object's own timeout.
constexpr uint32_t shortWaitMs = 30;

// Parameter, tone and float-mode words only; processing-block words are counted apart.
Words parameterWords (const UsbMicEmulator& mic)
{
    // rfind with position 0 can match only at the start, so it works as a prefix test: "fx-w0.1"
    // is left out, "w6=0" is kept, and the order of the remaining words is unchanged.
    Words out;
    for (auto& w : mic.describedRequests())
        if (w.rfind ("fx-", 0) != 0)
            out.push_back (w);
    return out;
}

// One emulated microphone on its own bench. The member order matters: mic is built from
// bench.backend, so bench must be constructed first and destroyed last. The constructor presets
// registers 3 and 4 of blocks 1 and 5 (channel * 4 + 1 for channels 0 and 1) to 2147483648 /
// 48000, truncated to 44739.
struct MicBench
{
    explicit MicBench (uint16_t productId)
        : mic (bench.backend, productId)
    {
        // Scans in the constructor body, when the emulator already exists on the backend, so the
        // device list can hold the unit before a test attaches to it.
        bench.devices->scan();
        // A gate the device can run, so the block read never rewrites it.
        for (uint8_t channel : {0, 1})
            for (uint8_t index : {3, 4})
                mic.setRegister32 ((uint8_t)(channel * 4 + 1), index, (int32_t)(2147483648.0 / 48000.0));
    }

    hid_unit_testing::Bench bench;
    UsbMicEmulator mic;
};

// Call this before attaching, because attaching starts the first read and, for polling models, the
// timer. It suits types that have exchangeTimeoutMs; Rimbel names its wait readTimeoutMs and is
// set up by hand. The tone member has a separate timeout, which tests set themselves when it
// matters.
template <typename Device>
void prepare (Device& d)
{
    d.setSteppedByHand (true);
    d.exchangeTimeoutMs = shortWaitMs;
}

/** Waits, bounded, until the object's exchanges off the message thread (the first read when
    it attaches, the user's writes) are done and their results applied. */
void settle (const UsbParameterDevice& device)
{
    // The queue must drain before messages are delivered: the exchanges post their results, so
    // delivering first could miss the last ones. A failed ASSERT here leaves just this helper, and
    // the calling test carries on with its failure recorded.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !device.hasQueuedReads(); }));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
}

/** The same for the Rimbel. */
void settle (const Rimbel& rimbel)
{
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !rimbel.hasQueuedReads(); }));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
}

/** Attaches the object to the unit and lets its first read settle. */
void attachAndSettle (UsbParameterDevice& device, const UsbMicEmulator& mic)
{
    // Setting the target is what starts the attach and its first read; there is no separate
    // connect call.
    device.commsTarget.set (mic.deviceId());
    settle (device);
}

/** The same for the Rimbel, whose first read runs on its own request thread too. */
void attachAndSettle (Rimbel& rimbel, const UsbMicEmulator& mic)
{
    rimbel.commsTarget.set (mic.deviceId());
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !rimbel.hasQueuedReads(); }));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
}

// Requests of one complete tone refresh, in order. They open the attach sequence of the Belvix and
// Arvola rows below. Parameter 11 holds the advanced switch, and 13 is the last read, which the
// failed-refresh test silences.
const Words toneRefresh{"tone-r0", "tone-r1", "tone-r2", "r11", "r13"};

// Takes the first list by value and appends to that copy, so the shared toneRefresh constant stays
// as it is for the next row.
Words concat (Words a, const Words& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
/** A local mute change, then a device that reports the old value once: the first poll is
    dropped, the next is applied and not echoed. */
template <typename Device>
void expectFirstPollAfterALocalMuteDropped (Device& device, emulators::UsbMicEmulator& mic)
{
    // The write has to reach the unit before parameter 8 is put back to 0. Without settling, the
    // late write of 1 could overwrite that 0 and the poll would have no old value to report.
    device.inputMute.set (true);
    settle (device);
    EXPECT_EQ (mic.parameter (8), 1);
    mic.setParameter (8, 0);

    device.hiResTimerCallback();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (device.inputMute.get()) << "first poll after the local change is dropped";

    // Clears the log so that it covers the second poll alone. If the applied value were echoed, a
    // w8=0 would follow the r8.
    mic.clearRequests();
    device.hiResTimerCallback();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !device.inputMute.get(); },
                                                       2000));
    EXPECT_EQ (parameterWords (mic), (Words{"r8"})) << "an applied poll is never echoed";
}
} // namespace

TEST (UsbMicrophones, AttachAndPollSequencesPerClass)
{
    // One row of the table: how to build the object and the requests expected at attach and on two
    // successive timer ticks. A period of 0 means the model must not poll, and its tick lists are
    // then not checked.
    struct Case
    {
        const char* name;
        uint16_t productId;
        // Each factory receives the clock so that all rows share one signature; models without a
        // clock parameter ignore it.
        std::function<std::unique_ptr<CommsTargeteable> (HidDevices&, ManualClock&)> make;
        int period;
        Words attach;
        Words firstTick;
        Words secondTick;
        // Processing-block reads are counted here because parameterWords() filters them out of the
        // attach list.
        int blockReadsAtAttach;
    };

    // Takes the concrete pointer type, since setSteppedByHand() is called before the object is
    // handed over as a CommsTargeteable. The returned unique_ptr owns the object.
    auto prepared = [] (auto* d)
    {
        d->setSteppedByHand (true);
        return std::unique_ptr<CommsTargeteable> (d);
    };

    // A heartbeat of -1 turns the heartbeat off, while 0 is a real value that is sent: the Belvix
    // row with 0 expects w6=0 at attach and on both ticks, the row with -1 expects none. Rimbel
    // sends its heartbeat as w7, first on a tick and not at attach.
    const std::vector<Case> cases = {
        {"BelvixUsb heartbeat 0", 74, [&] (HidDevices& h, ManualClock&)
         {
             auto* d = new BelvixUsb (h, false, 0);
             d->exchangeTimeoutMs = d->tone.exchangeTimeoutMs = shortWaitMs;
             return prepared (d);
         },
         500,
         concat (toneRefresh, {"w6=0", "r8", "r3", "r4", "r1"}),
         {"w6=0", "r8"},
         {"w6=0", "r8"},
         0},
        {"BelvixUsb no heartbeat", 74, [&] (HidDevices& h, ManualClock&)
         { return prepared (new BelvixUsb (h, false, -1)); },
         500,
         concat (toneRefresh, {"r8", "r3", "r4", "r1"}),
         {"r8"},
         {"r8"},
         0},
        {"ArvolaFifthGen", 76, [&] (HidDevices& h, ManualClock&)
         { return prepared (new ArvolaFifthGen (h, false)); },
         100,
         concat (toneRefresh, {"r1"}),
         {"float?"},
         {"float?"},
         0},
        {"MarvenPlus heartbeat 5", 53, [&] (HidDevices& h, ManualClock&)
         { return prepared (new MarvenPlus (h, false, 5, true)); },
         100,
         {"w6=5", "r1", "r3", "r4"},
         {"w6=5"},
         {"w6=5"},
         0},
        {"TalvoGo2 heartbeat 2", 28, [&] (HidDevices& h, ManualClock&)
         { return prepared (new TalvoGo2 (h, false, 2)); },
         1000,
         {"w6=2", "r0", "r1", "r2", "r3", "r4"},
         {"w6=2", "r0", "r2"},
         {"w6=2", "r0", "r2"},
         0},
        {"TalvoGo2 no heartbeat", 28, [&] (HidDevices& h, ManualClock&)
         { return prepared (new TalvoGo2 (h, false, -1)); },
         1000,
         {"r0", "r1", "r2", "r3", "r4"},
         {"r0", "r2"},
         {"r0", "r2"},
         0},
        {"Wendro1 heartbeat 0", 62, [&] (HidDevices& h, ManualClock& c)
         { return prepared (new Wendro1 (h, false, 0, c)); },
         500,
         {"w6=0", "r8", "r1", "r3", "r4"},
         {"r8"},
         {"r8", "w6=0"},
         20},
        {"Wendro3 no heartbeat", 51, [&] (HidDevices& h, ManualClock& c)
         { return prepared (new Wendro3 (h, false, -1, c)); },
         0,
         {"r8", "r1", "r3", "r4"},
         {},
         {},
         20},
        {"Wendro2 no heartbeat", 58, [&] (HidDevices& h, ManualClock& c)
         { return prepared (new Wendro2 (h, false, -1, c)); },
         0,
         {"r1", "r3", "r4", "r2"},
         {},
         {},
         20},
        {"Rimbel heartbeat 1", 35, [&] (HidDevices& h, ManualClock& c)
         { return prepared (new Rimbel (h, false, 1, c)); },
         50,
         {"r0", "r1", "r2", "r5", "r6", "r3", "r4"},
         {"w7=1"},
         {},
         0},
    };

    for (const auto& c : cases)
    {
        // Adds the row's name to any failure message, since all rows share the same assertions.
        SCOPED_TRACE (c.name);
        MicBench b (c.productId);
        // Declared before the device so that it is destroyed after it; clocked models are built
        // with a reference to it.
        ManualClock clock;
        auto device = c.make (*b.bench.devices, clock);
        device->commsTarget.set (b.mic.deviceId());
        // The first reads of some models run on the object's own request thread.
        if (auto* reader = dynamic_cast<UsbParameterDevice*> (device.get()))
        {
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return !reader->hasQueuedReads(); }));
        }
        // Rimbel needs its own branch because it is not reached through the UsbParameterDevice
        // cast, though it offers the same hasQueuedReads() check.
        if (auto* rimbel = dynamic_cast<Rimbel*> (device.get()))
        {
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return !rimbel->hasQueuedReads(); }));
        }

        EXPECT_EQ (parameterWords (b.mic), c.attach);
        EXPECT_EQ (b.mic.blockRequests(), c.blockReadsAtAttach);
        // The timer side is found by a cast as well, because CommsTargeteable is all the factory
        // returns. The ASSERT guards the dereferences that follow.
        auto* timer = dynamic_cast<SteppablePollTimer*> (device.get());
        ASSERT_NE (timer, nullptr);
        EXPECT_EQ (timer->isPolling(), c.period != 0);
        if (c.period != 0)
        {
            EXPECT_EQ (timer->pollPeriodMs(), c.period);
            b.mic.clearRequests();
            // The clock moves before the callback because some heartbeats are timed by it and not
            // by the tick count. Wendro1 has a 500 ms period: at 500 the tick sends r8 alone, at
            // 1000 it sends r8 and then w6=0. Rimbel sends w7=1 at 50 and nothing at 100.
            clock.advanceMs (c.period);
            timer->hiResTimerCallback();
            EXPECT_EQ (parameterWords (b.mic), c.firstTick);
            b.mic.clearRequests();
            clock.advanceMs (c.period);
            timer->hiResTimerCallback();
            EXPECT_EQ (parameterWords (b.mic), c.secondTick);
        }
        testing_support::deliverPostedMessages(); // deliver posted values while the object lives
    }
}

// BelvixUsb attaches to product 74 but not 75, and Wendro3 to 51 but not 52. Both objects are
// given heartbeat 0, so the empty logs also show that no heartbeat goes to a product the class
// does not handle. requests() is checked unfiltered, which covers block traffic too.
TEST (UsbMicrophones, OtherProductsLeaveTheObjectDetached)
{
    MicBench b (75);
    BelvixUsb belvix (*b.bench.devices, true, 0);
    prepare (belvix);
    attachAndSettle (belvix, b.mic);
    EXPECT_FALSE (belvix.isPolling());
    EXPECT_FALSE (belvix.tone.connected.get());
    EXPECT_TRUE (b.mic.requests().empty());

    MicBench w (52);
    Wendro3 wendro (*w.bench.devices, false, 0);
    prepare (wendro);
    attachAndSettle (wendro, w.mic);
    EXPECT_TRUE (w.mic.requests().empty());
}

TEST (UsbMicrophones, BelvixDropsThePollThatMayPredateALocalMuteChange)
{
    MicBench b (74);
    BelvixUsb belvix (*b.bench.devices, false, -1);
    prepare (belvix);
    attachAndSettle (belvix, b.mic);

    expectFirstPollAfterALocalMuteDropped (belvix, b.mic);
}

TEST (UsbMicrophones, WendroDropsThePollOrRefreshThatMayPredateALocalMuteChange)
{
    MicBench b (62);
    ManualClock clock;
    // The clock is never advanced in this test, so the heartbeat does not fall due and the helper
    // can expect r8 alone.
    Wendro1 wendro (*b.bench.devices, false, 0, clock);
    prepare (wendro);
    attachAndSettle (wendro, b.mic);

    expectFirstPollAfterALocalMuteDropped (wendro, b.mic);

    // A refresh applies its value at once, and drops it the same way.
    wendro.inputMute.set (true);
    // Lets the write of 1 land before the emulator is set back to 0; otherwise the refresh might
    // read the new value and prove nothing.
    settle (wendro);
    b.mic.setParameter (8, 0);
    wendro.deviceCommandRequested();
    settle (wendro);
    EXPECT_TRUE (wendro.inputMute.get()) << "first refresh after the local change is dropped";
    // Just one refresh is dropped per local change, so the second must take the 0 the unit still
    // reports.
    wendro.deviceCommandRequested();
    settle (wendro);
    EXPECT_FALSE (wendro.inputMute.get());
}

TEST (UsbMicrophones, TalvoGo2SwitchesTurnedOnTheMicrophoneArriveWithThePollAndAreNotWrittenBack)
{
    MicBench b (28);
    TalvoGo2 talvo (*b.bench.devices, false, -1);
    prepare (talvo);
    attachAndSettle (talvo, b.mic);
    // Both switches must start off, or the wait for them to turn on would end at once without any
    // poll being applied.
    ASSERT_FALSE (talvo.pad.get());
    ASSERT_FALSE (talvo.hfBoost.get());

    b.mic.setParameter (0, 1);
    b.mic.setParameter (2, 1);
    b.mic.clearRequests();
    talvo.hiResTimerCallback();
    // The callback reads parameters 0 and 2 but only posts their values, so the switches change
    // once the message loop runs.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return talvo.pad.get() && talvo.hfBoost.get(); }));
    EXPECT_EQ (parameterWords (b.mic), (Words{"r0", "r2"})) << "a polled switch is never echoed";

    // A read that fails posts nothing: the switches keep what they showed.
    b.mic.setParameter (0, 0);
    // Parameter 0 still answers, now with 0, but parameter 2 does not. The pad must stay on, which
    // shows that one failed read discards the other value of the same poll.
    b.mic.silenceParameter (2);
    talvo.hiResTimerCallback();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (talvo.pad.get());
}

TEST (UsbMicrophones, TalvoGo2KeepsASwitchChangedHereOverAPollReadBeforeItAndTakesTheOther)
{
    MicBench b (28);
    TalvoGo2 talvo (*b.bench.devices, false, -1);
    prepare (talvo);
    attachAndSettle (talvo, b.mic);

    // A poll reads the pad off and the boost turned on at the microphone; before its values
    // arrive, the user turns the pad on.
    b.mic.setParameter (2, 1);
    // The callback has read pad 0 and boost 1 when it returns, but the values are still waiting as
    // a message. Setting the pad next therefore falls between the read and its delivery.
    talvo.hiResTimerCallback();
    talvo.pad.set (true);
    ASSERT_TRUE (b.mic.waitForRequest ("w0=1", 5000)) << "the user's change reaches the microphone";
    // The boost turning on proves that the poll's message was delivered, so the pad check that
    // follows is not merely too early.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return talvo.hfBoost.get(); }));
    EXPECT_TRUE (talvo.pad.get()) << "a poll read before the user's change does not turn it back";

    // The next poll reads what the microphone holds since, and writes nothing.
    b.mic.clearRequests();
    // The unit holds 1 for both switches by now. Reading r0 and r2 with no write after them shows
    // that the kept value is not sent a second time.
    talvo.hiResTimerCallback();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (talvo.pad.get());
    EXPECT_EQ (parameterWords (b.mic), (Words{"r0", "r2"}));

    // A poll begun before the microphone was attached again is not applied either.
    b.mic.setParameter (0, 0);
    // This poll reads 0, and the unit is set back to 1 before the re-attach. The pad would turn
    // off only if the stale poll were applied. forceSet() is used because the target id is the
    // same as before.
    talvo.hiResTimerCallback();
    b.mic.setParameter (0, 1);
    talvo.commsTarget.forceSet (b.mic.deviceId());
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (talvo.pad.get());
}

// Parameters are read in the order 8, 3, 4, 1, and 4 is silent. Parameter 3 answers 1 before the
// failure, yet the direct monitor stays off; parameter 1 comes after it, so the high-pass filter
// stays off too. parameter5 is not part of the refresh and keeps its local value.
TEST (UsbMicrophones, BelvixRefreshStopsAtTheFirstFailedRead)
{
    MicBench b (74);
    b.mic.setParameter (3, 1);
    b.mic.setParameter (1, 1);
    b.mic.silenceParameter (4);
    BelvixUsb belvix (*b.bench.devices, false, -1);
    prepare (belvix);
    belvix.parameter5.set (true);
    b.mic.clearRequests();
    attachAndSettle (belvix, b.mic);
    EXPECT_FALSE (belvix.directMonitor.get());
    EXPECT_EQ (belvix.highPassFilter.get(), highPassOff);
    EXPECT_TRUE (belvix.parameter5.get());
}

TEST (UsbMicrophones, HandlersWriteTheirParameters)
{
    MicBench b (74);
    BelvixUsb belvix (*b.bench.devices, false, -1);
    prepare (belvix);
    attachAndSettle (belvix, b.mic);
    b.mic.clearRequests();

    belvix.highPassFilter.set (highPass2);
    belvix.directMonitorLevel.set (40);
    belvix.directMonitor.set (true);
    settle (belvix);
    // Order and repeats are both checked: the level is expected twice, ahead of the w3=1 that
    // turns the monitor on. Dropping the repeated write or moving the switch first would fail
    // here.
    EXPECT_EQ (parameterWords (b.mic), (Words{"w1=1", "w4=40", "w4=40", "w3=1"}));
}

TEST (UsbMicrophones, RimbelLevelsCoalesceOnTheTimer)
{
    MicBench b (35);
    ManualClock clock;
    Rimbel rimbel (*b.bench.devices, false, -1, clock);
    rimbel.setSteppedByHand (true);
    attachAndSettle (rimbel, b.mic);
    b.mic.clearRequests();

    // Three level changes before a tick must become one write of the latest value, w2=30. Levels
    // wait for the timer, so the log stays empty until the callback runs.
    rimbel.directMonitorLevel.set (10);
    rimbel.directMonitorLevel.set (20);
    rimbel.directMonitorLevel.set (30);
    rimbel.parameter6.set (255); // the none marker: never handed over
    EXPECT_TRUE (b.mic.requests().empty()) << "nothing sent from the message thread";

    rimbel.hiResTimerCallback();
    EXPECT_EQ (parameterWords (b.mic), (Words{"w2=30"}));
    for (const auto& r : b.mic.requests())
        EXPECT_EQ (r.reportId, 10);

    b.mic.clearRequests();
    // A level already sent is not sent again on the next tick, and heartbeat -1 adds nothing, so
    // the log stays empty.
    rimbel.hiResTimerCallback();
    EXPECT_TRUE (b.mic.requests().empty()) << "no heartbeat without a value";

    rimbel.parameter6.set (7);
    // No tick is run after this. Both writes go out through the request queue, which is why
    // settling is enough to see them, with w6=7 ahead of w5=1.
    rimbel.parameter5.set (true); // sends the current parameter 6 first, from here
    settle (rimbel);
    EXPECT_EQ (parameterWords (b.mic), (Words{"w6=7", "w5=1"}));
}

TEST (UsbMicrophones, RimbelRefreshSetsNothingWhenTheLastReadFails)
{
    MicBench b (35);
    b.mic.setParameter (0, 1);
    // Parameter 4 is the last read in Rimbel's attach order. Parameter 0 has answered 1 long
    // before that, but values are applied only after the whole refresh succeeds, so the channel
    // mode keeps its initial value.
    b.mic.silenceParameter (4);
    Rimbel rimbel (*b.bench.devices, false, -1);
    rimbel.setSteppedByHand (true);
    rimbel.readTimeoutMs = shortWaitMs;
    attachAndSettle (rimbel, b.mic);
    EXPECT_EQ (rimbel.channelMode.get(), Rimbel::channelsMerged);
}

TEST (UsbMicrophones, WendroCommandOnAttachIsSentOnceWithoutItsOwnRefresh)
{
    MicBench b (58);
    Wendro2 wendro (*b.bench.devices, false, -1);
    prepare (wendro);
    // The flag is set before attaching because the attach acts on it and then clears it. The
    // command w9=0 goes first and one refresh of four reads follows; a second set of reads would
    // mean the command had triggered its own refresh.
    wendro.commandOnAttach.set (true);
    attachAndSettle (wendro, b.mic);
    EXPECT_EQ (parameterWords (b.mic), (Words{"w9=0", "r1", "r3", "r4", "r2"}));
    EXPECT_FALSE (wendro.commandOnAttach.get());

    b.mic.clearRequests();
    wendro.deviceCommandRequested();
    settle (wendro);
    EXPECT_EQ (parameterWords (b.mic), (Words{"w9=0", "r1", "r3", "r4", "r2"}));

    // Wendro2 does not attach to product 59. The flag must still be cleared, so the request cannot
    // linger until a later attach, and nothing may be sent.
    MicBench other (59);
    Wendro2 detached (*other.bench.devices, false, -1);
    prepare (detached);
    detached.commandOnAttach.set (true);
    attachAndSettle (detached, other.mic);
    EXPECT_FALSE (detached.commandOnAttach.get());
    EXPECT_TRUE (other.mic.requests().empty());
}

TEST (UsbMicrophones, ProcessingRecordsReachTheDeviceThroughTheBlock)
{
    MicBench b (74);
    // The second constructor argument is true here, and the attach makes 20 block reads. The
    // Belvix rows of the table pass false and expect none.
    BelvixUsb belvix (*b.bench.devices, true, -1);
    prepare (belvix);
    belvix.fx.transactionTimeoutMs = shortWaitMs;
    attachAndSettle (belvix, b.mic);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !belvix.hasQueuedReads(); }));
    EXPECT_EQ (b.mic.blockRequests(), 20);

    b.mic.clearRequests();
    // Records are read and set as a whole: copy the current one, change a field, set it back. Just
    // the one register that differs is written, as fx-w0.1 shows.
    auto c = belvix.processing.compressor.get();
    c.threshold = -60;
    belvix.processing.compressor.set (c);
    settle (belvix);
    // Uses describedRequests(), because parameterWords() would drop the very word being checked.
    EXPECT_EQ (b.mic.describedRequests(), (Words{"fx-w0.1"}));
    EXPECT_EQ (b.mic.register32 (0, 1), 2147287040);
}

TEST (ToneWorker, PunchConvertsToCompressorAndGateOnTheMessageThread)
{
    MicBench b (74);
    BelvixUsb belvix (*b.bench.devices, false, -1);
    prepare (belvix);
    belvix.tone.exchangeTimeoutMs = shortWaitMs;
    attachAndSettle (belvix, b.mic);
    auto c = belvix.processing.compressor.get();
    c.kind = 2;
    belvix.processing.compressor.set (c);

    b.mic.clearRequests();
    belvix.tone.punch.set (100);
    // The amount is written off the message thread, so this wait needs no message loop. The
    // converted records arrive on the message thread and need the loop to run afterwards.
    ASSERT_TRUE (b.mic.waitForRequest ("tone-w2=100", 5000));
    EXPECT_EQ (parameterWords (b.mic), (Words{"tone-w2=100"}));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return belvix.processing.compressor.get().threshold == -30.0f; },
                                                       2000));
    // Compare with the values for punch 0 in ConversionsFollowTheFormulas: going from 0 to 100
    // takes the compressor threshold from -14 to -30 and its gain from 0 to 3, and the gate
    // threshold from -45 to -35 and its range from 0 to -13.
    EXPECT_FLOAT_EQ (belvix.processing.compressor.get().gain, 3.0f);
    EXPECT_FLOAT_EQ (belvix.processing.noiseGate.get().threshold, -35.0f);
    EXPECT_FLOAT_EQ (belvix.processing.noiseGate.get().range, -13.0f);
    EXPECT_FALSE (belvix.processing.noiseGate.get().enabled) << "Belvix keeps the gate off";

    // The same punch on Arvola must switch the gate on, so the conversion depends on the model.
    MicBench a (76);
    ArvolaFifthGen arvola (*a.bench.devices, false);
    prepare (arvola);
    arvola.tone.exchangeTimeoutMs = shortWaitMs;
    attachAndSettle (arvola, a.mic);
    arvola.tone.punch.set (100);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return arvola.processing.noiseGate.get().enabled; },
                                                       2000));
}

TEST (ToneWorker, AdvancedModeOnlyStoresTheAmount)
{
    MicBench b (74);
    BelvixUsb belvix (*b.bench.devices, false, -1);
    prepare (belvix);
    attachAndSettle (belvix, b.mic);
    belvix.tone.advanced.set (true);
    // Lets the write of the advanced switch finish before the log is cleared, so that tone-w0=50
    // is the only word left to find.
    settle (belvix);
    b.mic.clearRequests();
    belvix.tone.depth.set (50);
    testing_support::runMessageLoopUntil ([&]
                                          { return !parameterWords (b.mic).empty(); });
    // Delivers whatever was posted before looking at the bass enhancer; a wrongly posted
    // conversion would otherwise go unseen.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (parameterWords (b.mic), (Words{"tone-w0=50"}));
    EXPECT_EQ (b.mic.toneAmount (0), 50);
    EXPECT_FALSE (belvix.processing.bassEnhancer.get().enabled);
}

TEST (ToneWorker, LeavingAdvancedOnBelvixResetsAndConvertsTheModelAmounts)
{
    MicBench b (74);
    // Set on the unit before attaching, so the first refresh turns tone.advanced on. Without that,
    // setting it to false would be no change to act on.
    b.mic.setParameter (11, 1);
    BelvixUsb belvix (*b.bench.devices, false, -1);
    prepare (belvix);
    attachAndSettle (belvix, b.mic);
    ASSERT_TRUE (belvix.tone.advanced.get());

    b.mic.clearRequests();
    belvix.tone.advanced.set (false);
    settle (belvix);
    // The amounts 75, 80 and 70 are written after the switch, then converted. Depth 75 gives a
    // drive of 67.5 and sparkle 80 gives harmonics of 72, both 0.9 times the amount. The tune
    // values do not come from the amounts but from the defaults for product 74.
    EXPECT_EQ (parameterWords (b.mic), (Words{"w11=0", "tone-w0=75", "tone-w1=80", "tone-w2=70"}));
    // The converted amounts arrive one record at a time: wait for the last of them.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return belvix.processing.bassEnhancer.get().drive == 67.5f
                                                                && belvix.processing.exciter.get().harmonics == 72.0f; },
                                                       2000));
    EXPECT_FLOAT_EQ (belvix.processing.exciter.get().harmonics, 72.0f);
    EXPECT_EQ (belvix.processing.exciter.get().tune, 3500.0f) << "model defaults of 74 first";
    EXPECT_EQ (belvix.processing.bassEnhancer.get().tune, 90.0f);
}

TEST (ToneWorker, RefreshWithAFailedReadSetsNothing)
{
    MicBench b (74);
    b.mic.setToneAmount (0, 40);
    // Parameter 13 is the last read of the tone refresh. Depth 40 is read first and successfully,
    // but must not be applied when a later read fails.
    b.mic.silenceParameter (13);
    BelvixUsb belvix (*b.bench.devices, false, -1);
    prepare (belvix);
    belvix.tone.exchangeTimeoutMs = shortWaitMs;
    attachAndSettle (belvix, b.mic);
    EXPECT_EQ (belvix.tone.depth.get(), 0);
}

TEST (ToneWorker, ConversionsFollowTheFormulas)
{
    // The empty braces pass a default record for the conversion to start from. Punch is checked at
    // 0, and depth and sparkle show the 0.9 scale: 100 gives 90 and 50 gives 45.
    const auto g0 = DepthSparklePunch::punchToNoiseGate ({}, 0, false);
    EXPECT_FLOAT_EQ (g0.threshold, -45.0f);
    EXPECT_FLOAT_EQ (g0.range, 0.0f);
    const auto c0 = DepthSparklePunch::punchToCompressor ({}, 0);
    EXPECT_FLOAT_EQ (c0.threshold, -14.0f);
    EXPECT_FLOAT_EQ (c0.gain, 0.0f);
    EXPECT_FLOAT_EQ (DepthSparklePunch::depthToBassEnhancer ({}, 100).drive, 90.0f);
    EXPECT_FLOAT_EQ (DepthSparklePunch::sparkleToExciter ({}, 50).harmonics, 45.0f);
}

TEST (UsbMicrophones, ArvolaFloatModeArrivesThroughThePostedCall)
{
    MicBench b (84);
    ArvolaFifthGen arvola (*b.bench.devices, false);
    prepare (arvola);
    attachAndSettle (arvola, b.mic);
    b.mic.setFloatMode (true);
    // The callback asks the unit for its float mode and posts the answer. The property must still
    // be false right after it returns and change only once the message loop runs.
    arvola.hiResTimerCallback();
    EXPECT_FALSE (arvola.floatMode.get()) << "set on the message thread, not in the callback";
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return arvola.floatMode.get(); },
                                                       2000));
    for (const auto& r : b.mic.requests())
    {
        // The empty check comes first so that data[0] is never read from a request without bytes.
        // Requests starting with another byte may use other report ids.
        if (!r.data.empty() && r.data[0] == 0x4E)
        {
            EXPECT_EQ (r.reportId, 2);
        }
    }
}

TEST (UsbMicrophones, APostedValueAfterTheObjectIsGoneIsIgnored)
{
    MicBench b (74);
    b.mic.setParameter (8, 1);
    {
        // The inner scope destroys the object while its polled value is still queued. The bench
        // lives outside, so the device list outlasts the object built on it. There is no value
        // left to compare afterwards: the test passes if delivery does not touch the destroyed
        // object.
        BelvixUsb belvix (*b.bench.devices, false, -1);
        prepare (belvix);
        attachAndSettle (belvix, b.mic);
        belvix.hiResTimerCallback(); // posts the polled value
    }
    testing_support::deliverPostedMessages(); // the posted call finds its object gone
    SUCCEED();
}
