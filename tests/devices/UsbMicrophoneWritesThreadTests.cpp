#include "HidUnitTestSupport.h"
#include "devices/HidRequests.h"
#include "devices/Rimbel.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "devices/usbmic/BelvixUsb.h"
#include "devices/usbmic/MarvenPlus.h"
#include "devices/usbmic/TalvoGo2.h"
#include "devices/usbmic/Wendro.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDeviceLease.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The user's changes on a USB microphone are exchanged on the object's own request thread:
// the window answers while a unit that has stopped answering keeps each write waiting for
// its whole reply wait, the failure is told once a write fails, an answering unit receives
// the writes in the order they were made, and the object's end does not wait for the queue.
namespace
{
using Words = std::vector<std::string>;
using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;

/** One model under test, seen through what every model has: a way to make it, three
    changes a user makes on its page, and what the unit must receive for them. */
struct Model
{
    const char* name;
    uint16_t productId;
    /** Builds the object; stepped: its timer never runs by itself. */
    std::function<std::unique_ptr<CommsTargeteable> (HidDevices&, bool stepped)> make;
    /** Makes the user's change number 0, 1 or 2. */
    std::function<void (CommsTargeteable&, int)> change;
    /** What the unit receives for the three changes, in order. */
    Words written;
};

template <typename Device>
Device& as (CommsTargeteable& d)
{
    return dynamic_cast<Device&> (d);
}

bool writeFailed (CommsTargeteable& d)
{
    if (auto* rimbel = dynamic_cast<Rimbel*> (&d))
        return rimbel->writeFailed.get();
    return dynamic_cast<UsbParameterDevice&> (d).writeFailed.get();
}

bool busy (CommsTargeteable& d)
{
    if (auto* rimbel = dynamic_cast<Rimbel*> (&d))
        return rimbel->hasQueuedReads();
    return dynamic_cast<UsbParameterDevice&> (d).hasQueuedReads();
}

template <typename Device, typename... Args>
std::unique_ptr<CommsTargeteable> made (bool stepped, Args&&... args)
{
    auto d = std::make_unique<Device> (std::forward<Args> (args)...);
    d->setSteppedByHand (stepped);
    return d;
}

const std::vector<Model>& models()
{
    static const std::vector<Model> all = {
        {"ArvolaFifthGen", 76, [] (HidDevices& h, bool stepped)
         { return made<ArvolaFifthGen> (stepped, h, false); },
         [] (CommsTargeteable& d, int step)
         {
             auto& a = as<ArvolaFifthGen> (d);
             if (step == 0)
                 a.highPassFilter.set ((HighPassFiltrable)2);
             else if (step == 1)
                 a.tone.sparkle.set (40); // the tone control's own request
             else
                 a.highPassFilter.set ((HighPassFiltrable)0);
         },
         {"w1=2", "tone-w1=40", "w1=0"}},
        {"BelvixUsb with heartbeat", 74, [] (HidDevices& h, bool stepped)
         { return made<BelvixUsb> (stepped, h, false, 0); },
         [] (CommsTargeteable& d, int step)
         {
             auto& b = as<BelvixUsb> (d);
             if (step == 0)
                 b.highPassFilter.set ((HighPassFiltrable)2);
             else if (step == 1)
                 b.inputMute.set (true);
             else
                 b.directMonitor.set (true);
         },
         {"w1=1", "w8=1", "w4=60", "w3=1"}},
        {"TalvoGo2 with heartbeat", 28, [] (HidDevices& h, bool stepped)
         { return made<TalvoGo2> (stepped, h, false, 2); },
         [] (CommsTargeteable& d, int step)
         {
             auto& t = as<TalvoGo2> (d);
             if (step == 0)
                 t.pad.set (true);
             else if (step == 1)
                 t.hfBoost.set (true);
             else
                 t.highPassFilter.set ((HighPassFiltrable)2);
         },
         {"w0=1", "w2=1", "w1=2"}},
        {"MarvenPlus with heartbeat", 53, [] (HidDevices& h, bool stepped)
         { return made<MarvenPlus> (stepped, h, false, 5, true); },
         [] (CommsTargeteable& d, int step)
         {
             auto& m = as<MarvenPlus> (d);
             if (step == 0)
                 m.parameter2.set (true);
             else if (step == 1)
                 m.highPassFilter.set ((HighPassFiltrable)1);
             else
                 m.deviceCommandRequested();
         },
         {"w2=1", "w1=1", "w10=0"}},
        {"Wendro1 with heartbeat", 62, [] (HidDevices& h, bool stepped)
         { return made<Wendro1> (stepped, h, false, 0); },
         [] (CommsTargeteable& d, int step)
         {
             auto& w = as<Wendro1> (d);
             if (step == 0)
                 w.highPassFilter.set ((HighPassFiltrable)1);
             else if (step == 1)
                 w.inputMute.set (true);
             else
                 w.parameter5.set (true);
         },
         {"w1=1", "w8=1", "w5=1"}},
        {"Wendro2", 58, [] (HidDevices& h, bool stepped)
         { return made<Wendro2> (stepped, h, false, -1); },
         [] (CommsTargeteable& d, int step)
         {
             auto& w = as<Wendro2> (d);
             if (step == 0)
                 w.parameter2.set (true);
             else if (step == 1)
                 w.directMonitorLevel.set (33);
             else
                 w.highPassFilter.set ((HighPassFiltrable)2);
         },
         {"w2=1", "w4=33", "w1=2"}},
        {"Rimbel with heartbeat", 35, [] (HidDevices& h, bool stepped)
         { return made<Rimbel> (stepped, h, false, 0); },
         [] (CommsTargeteable& d, int step)
         {
             auto& r = as<Rimbel> (d);
             if (step == 0)
                 r.channelMode.set (Rimbel::channelsSplit);
             else if (step == 1)
                 r.highPassFilter1.set ((HighPassFiltrable)2);
             else
                 r.directMonitor.set (true);
         },
         {"w0=1", "w3=2", "w2=60", "w1=1"}},
    };
    return all;
}

/** A unit of the model that answers, and the object attached to it with its first read done. */
struct Attached
{
    Attached (const Model& model, bool stepped)
    {
        mic = std::make_unique<emulators::UsbMicEmulator> (bench.backend, model.productId);
        bench.devices->scan();
        // The direct-monitoring level (the Rimbel's is parameter 2).
        mic->setParameter (model.productId == 35 ? 2 : 4, 60);
        // A gate the unit can run, so the block's read never rewrites it.
        for (uint8_t index : {3, 4})
            mic->setRegister32 (1, index, (int32_t)(2147483648.0 / 48000.0));
        device = model.make (*bench.devices, stepped);
        device->commsTarget.set (mic->deviceId());
        settled = runMessageLoopUntil ([this]
                                       { return !busy (*device); },
                                       20000) &&
                  deliverPostedMessages();
    }

    ~Attached()
    {
        device.reset();
        deliverPostedMessages();
    }

    hid_unit_testing::Bench bench;
    std::unique_ptr<emulators::UsbMicEmulator> mic;
    std::unique_ptr<CommsTargeteable> device;
    bool settled = false;
};

// Half the reply wait the program gives a unit: an exchange left on the message thread would
// hold it longer than this.
constexpr int answerBoundMs = (int)usbParameterTimeoutMs / 2;
} // namespace

TEST (UsbMicrophoneWrites, OnASilentUnitEveryModelsMessageThreadAnswersThroughSeveralChangesAndTheFailureIsTold)
{
    for (const auto& model : models())
    {
        SCOPED_TRACE (model.name);
        // The real timer and the real reply waits: the poll runs beside the user's writes.
        Attached a (model, false);
        ASSERT_TRUE (a.settled);
        EXPECT_FALSE (writeFailed (*a.device));
        a.mic->setSilent (true);

        for (int step = 0; step < 3; ++step)
        {
            SCOPED_TRACE (step);
            const auto before = juce::Time::getMillisecondCounterHiRes();
            model.change (*a.device, step);
            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, answerBoundMs) << "the change returned at once";
            EXPECT_TRUE (testing_support::deliverPostedMessages (answerBoundMs)) << "the window answers while the unit keeps the write waiting";
        }

        // Each write waits its whole reply wait, the poll's waits between them given way.
        EXPECT_TRUE (runMessageLoopUntil ([&a]
                                          { return writeFailed (*a.device); },
                                          30000))
            << "the failed write is told";

        // With writes still queued for the silent unit, the object goes without waiting for them.
        const auto before = juce::Time::getMillisecondCounterHiRes();
        a.device.reset();
        const auto goneMs = juce::Time::getMillisecondCounterHiRes() - before;
        EXPECT_LT (goneMs, 1.5 * usbParameterTimeoutMs) << "teardown does not wait for the two writes still queued";
        EXPECT_TRUE (deliverPostedMessages());
    }
}

TEST (UsbMicrophoneWrites, AnAnsweringUnitOfEveryModelReceivesTheWritesInTheOrderTheyWereMade)
{
    for (const auto& model : models())
    {
        SCOPED_TRACE (model.name);
        Attached a (model, true);
        ASSERT_TRUE (a.settled);
        a.mic->clearRequests();

        for (int step = 0; step < 3; ++step)
            model.change (*a.device, step);
        ASSERT_TRUE (runMessageLoopUntil ([&a]
                                          { return !busy (*a.device); },
                                          20000));
        EXPECT_TRUE (deliverPostedMessages());

        EXPECT_EQ (a.mic->describedRequests(), model.written) << "the unit's whole traffic: the writes, in order";
        EXPECT_FALSE (writeFailed (*a.device));
    }
}

TEST (UsbMicrophoneWrites, ARefusedWriteIsToldAndTheNextAcceptedOneOrANewAttachmentClearsIt)
{
    Attached a (models().front(), true);
    ASSERT_TRUE (a.settled);
    auto& arvola = as<ArvolaFifthGen> (*a.device);
    a.mic->refuseParameter (1);
    arvola.highPassFilter.set ((HighPassFiltrable)1);
    EXPECT_EQ (arvola.highPassFilter.get(), (HighPassFiltrable)1) << "the page shows the value at once";
    ASSERT_TRUE (runMessageLoopUntil ([&arvola]
                                      { return arvola.writeFailed.get(); }));

    arvola.tone.depth.set (20);
    ASSERT_TRUE (runMessageLoopUntil ([&arvola]
                                      { return !arvola.writeFailed.get(); }))
        << "the unit accepted the next write";
    EXPECT_EQ (a.mic->toneAmount (DepthSparklePunch::depthSlot), 20);

    // A failure belongs to its attachment: attached again, the object starts clear.
    arvola.highPassFilter.set ((HighPassFiltrable)2);
    ASSERT_TRUE (runMessageLoopUntil ([&arvola]
                                      { return arvola.writeFailed.get(); }));
    arvola.commsTarget.forceSet (a.mic->deviceId());
    EXPECT_FALSE (arvola.writeFailed.get());
    EXPECT_TRUE (runMessageLoopUntil ([&arvola]
                                      { return !arvola.hasQueuedReads(); }));
    EXPECT_TRUE (deliverPostedMessages());
}

TEST (UsbMicrophoneWrites, TheProcessingBlocksWritesWaitOnTheirOwnThreadAndTheirFailureIsTheObjects)
{
    struct Case
    {
        const char* name;
        uint16_t productId;
        std::function<std::unique_ptr<CommsTargeteable> (HidDevices&)> make;
        std::function<MicProcessingParams&(CommsTargeteable&)> processing;
    };
    const std::vector<Case> cases = {
        {"BelvixUsb", 74, [] (HidDevices& h)
         { return made<BelvixUsb> (false, h, true, -1); },
         [] (CommsTargeteable& d) -> MicProcessingParams&
         { return as<BelvixUsb> (d).processing; }},
        {"Rimbel", 35, [] (HidDevices& h)
         { return made<Rimbel> (false, h, true, -1); },
         [] (CommsTargeteable& d) -> MicProcessingParams&
         { return as<Rimbel> (d).processing1; }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        hid_unit_testing::Bench bench;
        emulators::UsbMicEmulator mic (bench.backend, c.productId);
        bench.devices->scan();
        for (uint8_t index : {3, 4})
            mic.setRegister32 (1, index, (int32_t)(2147483648.0 / 48000.0));
        auto device = c.make (*bench.devices);
        device->commsTarget.set (mic.deviceId());
        ASSERT_TRUE (runMessageLoopUntil ([&device]
                                          { return !busy (*device); },
                                          20000));
        ASSERT_TRUE (deliverPostedMessages());

        // Answering: the change reaches the unit.
        const auto requestsBefore = mic.blockRequests();
        // A gate of the program's own defaults: what the unit held (zeros here) need not be one.
        NoiseGateParams gate;
        gate.enabled = !c.processing (*device).noiseGate.get().enabled;
        c.processing (*device).noiseGate.set (gate);
        ASSERT_TRUE (runMessageLoopUntil ([&device]
                                          { return !busy (*device); },
                                          20000));
        EXPECT_TRUE (deliverPostedMessages());
        EXPECT_GT (mic.blockRequests(), requestsBefore) << "the changed gate was sent: " << ::testing::PrintToString (mic.describedRequests());
        EXPECT_FALSE (writeFailed (*device));

        // Silent: the window answers through the changes; the failure is told.
        mic.setSilent (true);
        for (int step = 0; step < 3; ++step)
        {
            gate.enabled = !gate.enabled;
            c.processing (*device).noiseGate.set (gate);
            EXPECT_TRUE (testing_support::deliverPostedMessages (answerBoundMs)) << step;
        }
        EXPECT_TRUE (runMessageLoopUntil ([&device]
                                          { return writeFailed (*device); },
                                          30000));
        device.reset();
        EXPECT_TRUE (deliverPostedMessages());
    }
}

// The Rimbel's parameter ids and its first channel's block addresses share the bytes 0 to 3,
// and so do the first bytes of their replies: only the report id tells them apart. A reply on
// the other report, before or after the right one, answers nothing.
TEST (UsbMicrophoneWrites, EachRimbelRequestTakesOnlyTheReplyOnItsOwnReport)
{
    using Crossed = emulators::UsbMicEmulator::CrossedReplies;
    for (const auto crossed : {Crossed::beforeTheReply, Crossed::afterTheReply})
    {
        SCOPED_TRACE (crossed == Crossed::beforeTheReply ? "the other report answers first" : "the other report answers after");
        hid_unit_testing::Bench bench;
        emulators::UsbMicEmulator mic (bench.backend, 35);
        bench.devices->scan();
        mic.setParameter (0, Rimbel::channelsSplit);
        mic.setParameter (1, 0);
        mic.setParameter (3, 2);
        // The first channel's gate (block 1) is on, whether read whole or by parameter; parameter
        // 1's reply, which starts with the same byte, says 0.
        mic.setBlockBody (1, {1});
        mic.setRegister (1, 0, {1});
        mic.setCrossedReplies (crossed);

        Rimbel rimbel (*bench.devices, true, -1);
        rimbel.setSteppedByHand (true);
        rimbel.commsTarget.set (mic.deviceId());
        ASSERT_TRUE (runMessageLoopUntil ([&rimbel]
                                          { return !rimbel.hasQueuedReads(); },
                                          20000));
        ASSERT_TRUE (deliverPostedMessages());
        EXPECT_EQ (rimbel.channelMode.get(), Rimbel::channelsSplit) << "the read of parameter 0 took its own reply";
        EXPECT_FALSE (rimbel.directMonitor.get());
        EXPECT_EQ (rimbel.highPassFilter1.get(), (HighPassFiltrable)2);
        EXPECT_TRUE (rimbel.processing1.noiseGate.get().enabled) << "the gate was read from the block's reply";

        // A change of the first channel's bass enhancer (block 3), answered; then a write of
        // parameter 3 that the unit refuses. A reply of the block taken for it would tell it done.
        GrundelParams bass = rimbel.processing1.bassEnhancer.get();
        bass.enabled = !bass.enabled;
        rimbel.processing1.bassEnhancer.set (bass);
        ASSERT_TRUE (runMessageLoopUntil ([&rimbel]
                                          { return !rimbel.hasQueuedReads(); },
                                          20000));
        EXPECT_TRUE (deliverPostedMessages());
        EXPECT_FALSE (rimbel.writeFailed.get()) << "the unit accepted the bass enhancer";
        EXPECT_GT (mic.blockRequests(), 0);

        mic.refuseParameter (3);
        mic.clearRequests();
        rimbel.highPassFilter1.set ((HighPassFiltrable)1);
        EXPECT_TRUE (runMessageLoopUntil ([&rimbel]
                                          { return rimbel.writeFailed.get(); },
                                          20000))
            << "the refused write is told: " << ::testing::PrintToString (mic.describedRequests());
        EXPECT_EQ (mic.describedRequests(), Words{"w3=1"});
        EXPECT_EQ (mic.parameter (3), 2);
    }
}

// The lock that keeps one unit's exchanges apart is never waited for without end: behind a
// holder that keeps it, an exchange gives up unwritten.
TEST (UsbMicrophoneWrites, AnExchangeBehindOneThatHoldsTheUnitGivesUpUnwrittenInBoundedTime)
{
    hid_unit_testing::Bench bench;
    emulators::UsbMicEmulator mic (bench.backend, 76);
    bench.devices->scan();
    HidDeviceLease lease (*bench.devices, mic.deviceId());

    // Another thread holds the unit's lock until the exchange has returned.
    std::mutex stateLock;
    std::condition_variable changed;
    bool holding = false, done = false;
    std::thread holder ([&]
                        {
                            const std::lock_guard<std::mutex> held (bench.devices->transactionLock (mic.deviceId()));
                            std::unique_lock<std::mutex> state (stateLock);
                            holding = true;
                            changed.notify_all();
                            changed.wait (state, [&] { return done; }); });
    {
        std::unique_lock<std::mutex> state (stateLock);
        changed.wait (state, [&]
                      { return holding; });
    }

    const uint8_t request[3] = {1, 0, 1};
    const auto before = juce::Time::getMillisecondCounterHiRes();
    const auto result = hidTransact (8, 1, request, sizeof (request), nullptr, 0, mic.deviceId(), *bench.devices, true, 100);
    const auto waitedMs = juce::Time::getMillisecondCounterHiRes() - before;
    {
        const std::lock_guard<std::mutex> state (stateLock);
        done = true;
    }
    changed.notify_all();
    holder.join();

    EXPECT_EQ (result, HidTransactionResult::writeFailed);
    EXPECT_GE (waitedMs, hidTransactionLockWaitMs - 50.0) << "it waited its whole limit";
    EXPECT_LT (waitedMs, hidTransactionLockWaitMs + 5000.0) << "and no longer";
    EXPECT_TRUE (mic.requests().empty()) << "nothing was written";
}
