#include "HidUnitTestSupport.h"
#include "devices/usbmic/SonvarFx.h"
#include "emulators/usbmic/UsbMicEmulator.h"
#include "support/MessageLoop.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

// The processing block's read at attach runs on the block's own request thread: attaching
// never waits for the microphone, the four records arrive once read, a record the user
// changed meanwhile stands, and a microphone that is silent, unplugged, or whose block goes
// before the answer, crashes nothing.
namespace
{
using Words = std::vector<std::string>;
using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;

constexpr uint16_t parameterCommandProduct = 74;

struct Block
{
    Block()
    {
        mic = std::make_unique<emulators::UsbMicEmulator> (bench.backend, parameterCommandProduct);
        bench.devices->scan();
        // Hold and release of 1 s: a gate the device can run.
        for (uint8_t index : {3, 4})
            mic->setRegister32 (1, index, (int32_t)(2147483648.0 / 48000.0));
        fx = std::make_unique<SonvarFx> (*bench.devices, 0);
        fx->transactionTimeoutMs = 2000;
    }

    ~Block()
    {
        fx.reset();
        deliverPostedMessages();
    }

    void attach()
    {
        fx->deviceId.set (mic->deviceId());
        fx->active.set (true);
    }

    bool settled()
    {
        return runMessageLoopUntil ([this]
                                    { return !fx->hasQueuedReads(); }) &&
               deliverPostedMessages();
    }

    hid_unit_testing::Bench bench;
    std::unique_ptr<emulators::UsbMicEmulator> mic;
    std::unique_ptr<SonvarFx> fx;
};
} // namespace

TEST (SonvarFxRead, TheRecordsArriveOnceReadAndNothingIsSentBack)
{
    Block b;
    b.mic->setRegister32 (1, 1, 0); // gate attack register: any value the device holds
    b.attach();
    EXPECT_TRUE (b.fx->hasQueuedReads()) << "attaching does not wait for the microphone";
    ASSERT_TRUE (b.settled());

    const auto words = b.mic->describedRequests();
    ASSERT_EQ (words.size(), 20u) << "compressor 6, gate 7, exciter 4, bass enhancer 3 reads";
    EXPECT_EQ (words.front(), "fx-r0.0");
    EXPECT_EQ (words[6], "fx-r1.0");
    EXPECT_EQ (words.back(), "fx-r3.2");
    EXPECT_EQ (b.fx->compressor.get().kind, 2);
    EXPECT_NEAR (b.fx->noiseGate.get().hold, 1.0f, 1e-4);
}

// The user changes the gate while the read is out: the page keeps the user's gate (and the
// device gets it); the records the user left alone still arrive.
TEST (SonvarFxRead, ARecordTheUserChangedMeanwhileStands)
{
    Block b;
    b.attach();
    ASSERT_TRUE (b.mic->waitForRequest ("fx-r0.0", 5000));
    auto gate = b.fx->noiseGate.get();
    gate.threshold = -33.0f;
    gate.enabled = true;
    b.fx->noiseGate.set (gate);
    ASSERT_TRUE (b.settled());

    EXPECT_EQ (b.fx->noiseGate.get(), gate);
    EXPECT_EQ (b.fx->compressor.get().kind, 2) << "the compressor the user left alone arrived";
    const auto words = b.mic->describedRequests();
    EXPECT_NE (std::find (words.begin(), words.end(), "fx-w1.1"), words.end()) << "the user's threshold was sent";
}

// A silent microphone: the read fails on the block's thread, the records keep their values;
// unplugging the microphone while the read waits ends it.
TEST (SonvarFxRead, ASilentMicrophoneHoldsUpNothingAndItsUnplugEndsTheRead)
{
    {
        Block b;
        b.fx->transactionTimeoutMs = 100;
        b.mic->setSilent (true);
        const auto before = b.fx->compressor.get();
        b.attach();
        ASSERT_TRUE (b.settled());
        EXPECT_EQ (b.fx->compressor.get(), before);
        EXPECT_EQ (b.mic->describedRequests(), (Words{"fx-r0.0"})) << "the read stops at its first failure";
    }
    {
        Block b;
        b.fx->transactionTimeoutMs = 60000; // only the unplug ends this wait
        b.mic->setSilent (true);
        b.attach();
        ASSERT_TRUE (b.mic->waitForRequest ("fx-r0.0", 5000));
        b.mic.reset();
        b.bench.devices->scan();
        ASSERT_TRUE (b.settled());
        EXPECT_EQ (b.fx->compressor.get().kind, 0) << "nothing was read";
    }
}

// The block goes while a microphone that never answers holds its read: it goes within the
// queue's bound, the read gives up and its thread is freed.
TEST (SonvarFxRead, ABlockGoesWithinItsBoundWhileTheMicrophoneNeverAnswers)
{
    ASSERT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    Block b;
    b.fx->transactionTimeoutMs = 600000; // no time-out of the exchange runs out here
    b.mic->setSilent (true);
    b.attach();
    ASSERT_TRUE (b.mic->waitForRequest ("fx-r0.0", 5000));
    const auto start = std::chrono::steady_clock::now();
    b.fx.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (3));
    EXPECT_TRUE (RetiredThreads::shared().waitUntilEmpty (5000));
    EXPECT_EQ (b.mic->describedRequests(), (Words{"fx-r0.0"})) << "nothing more was asked of the microphone";
}

// The block goes, or is switched off, while the answer is on its way: nothing is taken
// from it and nothing crashes.
TEST (SonvarFxRead, ABlockGoneOrSwitchedOffBeforeTheAnswerTakesNothing)
{
    {
        Block b;
        b.fx->transactionTimeoutMs = 300;
        b.mic->setSilent (true);
        b.attach();
        ASSERT_TRUE (b.mic->waitForRequest ("fx-r0.0", 5000));
        b.fx.reset();
        deliverPostedMessages();
    }
    {
        Block b;
        b.attach();
        ASSERT_TRUE (b.mic->waitForRequest ("fx-r0.0", 5000));
        b.fx->active.set (false);
        const auto before = b.fx->compressor.get();
        ASSERT_TRUE (b.settled());
        EXPECT_EQ (b.fx->compressor.get(), before) << "a read of an attachment that ended is dropped";
    }
}
