// Questions to units outlive the window or session that asked them: the owner goes at
// once, the question's thread is freed once it ends, and its answer is dropped.
#include "HidUnitTestSupport.h"

#include "devices/FirmwareNeedAnswers.h"
#include "devices/KnownFirmware.h"
#include "devices/UnitQuestions.h"
#include "emulators/wireless/WirelessUnitEmulator.h"
#include "support/MessageLoop.h"
#include "sync/RetiredThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

using hid_unit_testing::Bench;

namespace
{
/** Holds a question until the test opens it; the hold is bounded, so an owner that waited
    for the question comes back (and the test fails) rather than hanging. */
struct QuestionGate
{
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    bool openedInTime = false;

    void pass()
    {
        std::unique_lock<std::mutex> guard (lock);
        entered = true;
        changed.notify_all();
        openedInTime = changed.wait_for (guard, std::chrono::seconds (20), [this]
                                         { return open; });
    }

    void letGo()
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            open = true;
        }
        changed.notify_all();
    }

    bool hasEntered()
    {
        std::lock_guard<std::mutex> guard (lock);
        return entered;
    }
};

/** Asks a question held at the gate whose answer sets `answered`. */
void askHeld (UnitQuestions& questions, const std::shared_ptr<QuestionGate>& gate, const std::shared_ptr<std::atomic<bool>>& answered)
{
    questions.ask ([gate, answered]() -> UnitQuestions::Answer
                   {
                       gate->pass();
                       return [answered]
                       { *answered = true; }; });
}
} // namespace

TEST (UnitQuestionThreads, TheAnswerRunsOnTheMessageThreadWhileTheAskerLives)
{
    Bench bench;
    UnitQuestions questions (*bench.devices);
    auto gate = std::make_shared<QuestionGate>();
    auto answered = std::make_shared<std::atomic<bool>> (false);
    askHeld (questions, gate, answered);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return gate->hasEntered(); }));
    EXPECT_TRUE (questions.isAsking());

    gate->letGo();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return answered->load(); }));
    EXPECT_FALSE (questions.isAsking());
}

TEST (UnitQuestionThreads, TheAskerGoingWhileAQuestionIsOutDoesNotWaitAndTheThreadIsFreedOnceItEnds)
{
    Bench bench;
    const auto before = RetiredThreads::shared().heldCount();
    auto questions = std::make_unique<UnitQuestions> (*bench.devices);
    auto gate = std::make_shared<QuestionGate>();
    auto answered = std::make_shared<std::atomic<bool>> (false);
    askHeld (*questions, gate, answered);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return gate->hasEntered(); }));

    questions.reset();
    // Gone with the question still held: its thread is let go, not waited for.
    EXPECT_EQ (RetiredThreads::shared().heldCount(), before + 1);

    gate->letGo();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilAtMost (before, 5000));
    EXPECT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_FALSE (answered->load()); // the answer of a gone asker is dropped
    std::lock_guard<std::mutex> guard (gate->lock);
    EXPECT_TRUE (gate->openedInTime);
}

TEST (UnitQuestionThreads, TheRegistryGoingEndsALetGoQuestionToASilentUnit)
{
    setKnownFirmwareList ({});
    SupportedModels::reset();
    Bench bench;
    emulators::WirelessUnitDescription description;
    description.productId = 88;
    description.serialNumber = "WL-1";
    auto unit = std::make_unique<emulators::WirelessUnitEmulator> (bench.backend, description);
    bench.devices->scan();
    ASSERT_TRUE (bench.devices->getDeviceInfo (unit->deviceId()).has_value());
    unit->setSilent (true);

    const auto before = RetiredThreads::shared().heldCount();
    auto answers = std::make_unique<FirmwareNeedAnswers> (*bench.devices, 2000);
    bool told = false;
    answers->ask (unit->deviceId(), [&told]
                  { told = true; });
    // The question is out when the unit has seen its first request.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !unit->commands().empty() || !unit->parameterRequests().empty(); }));

    answers.reset();
    EXPECT_EQ (RetiredThreads::shared().heldCount(), before + 1);

    // The registry empties itself and closes the ports before it goes: the question fails
    // at once instead of waiting out the unit's time-outs, and leaves before the registry.
    bench.devices.reset();
    EXPECT_TRUE (RetiredThreads::shared().waitUntilAtMost (before, 5000));
    EXPECT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_FALSE (told);
    unit.reset();
}
