#include "WirelessModelTestSupport.h"

#include "devices/Pellan2Tx.h"
#include "devices/VarnelRx.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

using wireless_testing::ModelUnit;
using wireless_testing::sharedCameraTable;
using Heads = std::vector<std::vector<int>>;

// A change on a page that must first read the unit (timecode switched on or off on a Varnel
// receiver; a Pellan2 transmitter's recording mode, which moves what its button does) reads
// it on the unit's own request queue: the page goes on at once, the unit receives the read
// after the writes made before it and the writes that follow from it after it, a silent
// unit's read fails as it always did, a function the user chose meanwhile stands, and an
// unplug or the object's end mid-read loses nothing and crashes nothing.
namespace
{
/** A model object on an emulated unit, with its exchanges on its request queue and its
    results posted to the message thread, as in the application. */
template <typename D>
struct QueuedModel : ModelUnit<D>
{
    template <typename... Args>
    explicit QueuedModel (Args&&... args)
        : ModelUnit<D> (std::forward<Args> (args)...)
    {
    }

    ~QueuedModel()
    {
        this->device.reset();
        testing_support::deliverPostedMessages();
    }

    /** Attaches with the first full read on the queue, waits for it, forgets the traffic. */
    void attachQueued()
    {
        this->device->setInlineExchanges (false);
        this->device->setPoster ([] (std::function<void()> call)
                                 { juce::MessageManager::callAsync (std::move (call)); });
        this->attach();
        ASSERT_TRUE (settle());
        this->unit->clearLog();
    }

    /** Waits, bounded, until nothing is queued or on its way back (a result may queue more). */
    bool settle()
    {
        for (int round = 0; round < 10; ++round)
        {
            if (!testing_support::runMessageLoopUntil ([this]
                                                       { return !this->device->hasQueuedRequests(); },
                                                       10000))
                return false;
            testing_support::deliverPostedMessages();
            if (!this->device->hasQueuedRequests())
                return true;
        }
        return false;
    }

    /** Runs the loop until the unit has heard a read of the parameter. */
    bool readHeard (uint8_t id)
    {
        return testing_support::runMessageLoopUntil ([this, id]
                                                     {
                                                         for (const auto& r : this->unit->parameterReads())
                                                             if (r.id() == id)
                                                                 return true;
                                                         return false; });
    }

    /** The first three bytes of every request the unit heard, in order: [id][1][sub-index]
        for a read, [id][index][first byte] for a write. */
    Heads requestHeads() const
    {
        Heads heads;
        for (const auto& r : this->unit->parameterRequests())
            heads.push_back (r.head (3));
        return heads;
    }
};

struct QueuedVarnel : QueuedModel<VarnelRx>
{
    QueuedVarnel()
        : QueuedModel<VarnelRx> (88, 0x0300, sharedCameraTable(), false)
    {
        store ({0, 1, 3, 4, 5, 6, 7, 10, 19, 21, 24, 25, 32, 36, 37, 39});
        unit->setParameter (40, {0x02, 0x10, 0, 0, 0});
    }
};

struct QueuedPellan2Tx : QueuedModel<Pellan2Tx>
{
    QueuedPellan2Tx()
        : QueuedModel<Pellan2Tx> (30)
    {
        for (uint8_t id = 0; id < 40; ++id)
            unit->setParameter (id, {0});
        unit->setParameter (4, {1}); // the button does not mute
    }
};

constexpr uint8_t outputs = VarnelRx::timecodeOutputsParameter;
constexpr uint8_t record = VarnelRx::timecodeRecordParameter;
} // namespace

TEST (WirelessQueuedReads, TimecodeOnReadsTheOutputsAfterTheWritesBeforeAndWritesTheRecordAndTheBit)
{
    QueuedVarnel v;
    v.unit->setParameter (outputs, {0x02});
    v.attachQueued();
    ASSERT_FALSE (v.device->timecodeEnabled.get());

    v.device->frameRate = VarnelRx::fps30; // written first (rate code 6): the read comes after it
    v.device->timecodeEnabled = true;
    ASSERT_TRUE (v.settle());

    EXPECT_EQ (v.requestHeads(), (Heads{{record, 0, 6}, {outputs, 1, 0}, {record, 0, 6}, {outputs, 0, 0x82}}));
    EXPECT_EQ (v.device->timecodeOutputs.get(), 0x82);
    EXPECT_EQ (v.unit->parameter (outputs).front(), 0x82) << "what the unit holds";
}

TEST (WirelessQueuedReads, TimecodeOffClearsTheOutputsAndFallsBackToMerged)
{
    QueuedVarnel v;
    v.unit->setParameter (6, {5});
    v.unit->setParameter (outputs, {0x84});
    v.attachQueued();
    ASSERT_EQ (v.device->routing.get(), 5);

    v.device->timecodeEnabled = false;
    ASSERT_TRUE (v.settle());
    EXPECT_EQ (v.device->timecodeOutputs.get(), 0);
    EXPECT_EQ (v.device->routing.get(), VarnelRx::routingMerged);
    EXPECT_EQ (wireless_testing::writeHeads (*v.unit, 3), (Heads{{outputs, 0, 0}, {6, 0, 1}, {20, 0, 0}}));
}

// The read of a silent unit fails: the outputs stay as they were and are not written, and
// switching off still falls back to merged (as when the read waited on the message thread).
TEST (WirelessQueuedReads, ASilentUnitsFailedReadWritesNoOutputsButTheRoutingStillFallsBack)
{
    QueuedVarnel v;
    v.unit->setParameter (6, {5});
    v.unit->setParameter (outputs, {0x84});
    v.attachQueued();
    v.unit->setSilent (true);

    v.device->timecodeEnabled = false;
    ASSERT_TRUE (v.readHeard (outputs)) << "the loop runs while the read waits for its reply";
    ASSERT_TRUE (v.settle());
    EXPECT_EQ (v.device->routing.get(), VarnelRx::routingMerged);
    EXPECT_EQ (v.device->timecodeOutputs.get(), 0x84);
    for (const auto& w : v.unit->parameterWrites())
        EXPECT_NE (w.id(), outputs) << "nothing read, nothing written";
}

TEST (WirelessQueuedReads, AUnitUnpluggedMidReadKeepsTheUsersSwitchAndWritesNothing)
{
    QueuedVarnel v;
    v.attachQueued();
    v.device->timeouts.readMs = 60000; // only the unplug ends this wait
    v.unit->setSilent (true);

    v.device->timecodeEnabled = true;
    ASSERT_TRUE (v.readHeard (outputs));
    v.unit.reset();
    v.bench.devices->scan();
    ASSERT_TRUE (v.settle());
    EXPECT_TRUE (v.device->timecodeEnabled.get());
    EXPECT_EQ (v.device->timecodeOutputs.get(), 0);
}

TEST (WirelessQueuedReads, TheObjectGoingBeforeTheReplyDropsTheResult)
{
    QueuedVarnel v;
    v.attachQueued();
    v.unit->setSilent (true);

    v.device->timecodeEnabled = true;
    ASSERT_TRUE (v.readHeard (outputs));
    v.device.reset(); // the read gives up its wait: the object's end does not wait for it
    v.unit->setSilent (false);
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (v.unit->parameterWrites().empty());
}

TEST (WirelessQueuedReads, ButtonRecordingReadsTheButtonAfterTheRecordingWritesThenWritesItBack)
{
    QueuedPellan2Tx t;
    t.attachQueued();
    ASSERT_EQ (t.device->buttonMode.get(), WirelessDevice::buttonNone);

    t.device->recordingMode = WirelessTxDevice::recordingButton;
    ASSERT_TRUE (t.settle());
    EXPECT_EQ (t.device->buttonMode.get(), WirelessDevice::buttonRecord);
    // The recording mode's B, A and C; the button's marker and mute read; both written back.
    EXPECT_EQ (t.requestHeads(), (Heads{{13, 0, 0}, {5, 0, 0}, {15, 0, 1}, {10, 1, 0}, {4, 1, 0}, {10, 0, 0}, {4, 0, 1}}));
}

TEST (WirelessQueuedReads, AButtonFunctionChosenWhileTheReadIsOutStands)
{
    QueuedPellan2Tx t;
    t.attachQueued();
    // The queue's thread posts: its calls are held here, under a lock, and run by hand.
    std::mutex heldLock;
    std::deque<std::function<void()>> held;
    t.device->setPoster ([&] (std::function<void()> call)
                         {
                             const std::lock_guard<std::mutex> hold (heldLock);
                             held.push_back (std::move (call)); });

    t.device->recordingMode = WirelessTxDevice::recordingButton;
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       {
                                                           const std::lock_guard<std::mutex> hold (heldLock);
                                                           return !held.empty(); }));
    t.device->buttonMode = WirelessDevice::buttonMarker; // the user's choice, after the read
    auto runHeld = [&]
    {
        for (;;)
        {
            std::function<void()> call;
            {
                const std::lock_guard<std::mutex> hold (heldLock);
                if (held.empty())
                    return true;
                call = std::move (held.front());
                held.pop_front();
            }
            call();
        }
    };
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return runHeld() && !t.device->hasQueuedRequests() && runHeld(); }));
    EXPECT_EQ (t.device->buttonMode.get(), WirelessDevice::buttonMarker);
    EXPECT_EQ (t.device->recordingMode.get(), WirelessTxDevice::recordingOff) << "leaving the button's recording";
    EXPECT_EQ (t.unit->parameter (10).front(), 1) << "the unit keeps the marker";
    EXPECT_EQ (t.unit->parameter (4).front(), 1);
}
