#include "HidUnitTestSupport.h"
#include "MessageLoop.h"

#include "devices/HidRequests.h"
#include "transport/hid/HidDeviceLease.h"

#include <gtest/gtest.h>

#include <future>

using emulators::ScriptedReply;
using hid_unit_testing::Bench;
using hid_unit_testing::unitDescription;

namespace
{
constexpr uint8_t requestReport = 9;
constexpr uint8_t replyReport = 9;

struct HidRequests : ::testing::Test
{
    Bench bench;
    std::unique_ptr<emulators::ScriptedHidDevice> unit = bench.plug (unitDescription (68));
    int id = unit->deviceId();
    std::unique_ptr<HidDeviceLease> lease = std::make_unique<HidDeviceLease> (*bench.devices, id);

    int transact (uint8_t key, std::vector<uint8_t>& reply, bool expectReply = true, uint32_t timeoutMs = 200)
    {
        const uint8_t request[] = {key, 1, 2};
        return hidTransact (requestReport, key, request, sizeof (request), reply.data(), reply.size(), id, *bench.devices, expectReply, timeoutMs);
    }
};
} // namespace

TEST_F (HidRequests, ResultCodesFollowTheUnitsBehaviour)
{
    struct Case
    {
        const char* name;
        ScriptedReply behaviour;
        uint32_t timeoutMs;
        int expected;
    };
    const Case cases[] = {
        {"instant reply", ScriptedReply::answer (replyReport, {0x30, 0x41, 7}), 200, HidTransactionResult::success},
        {"reply within the wait", ScriptedReply::after (20, replyReport, {0x30, 0x41, 7}), 500, HidTransactionResult::success},
        {"wrong key first, then the reply", ScriptedReply::wrongKeyThenRight (20, replyReport, {0x30, 0x41, 7}), 500, HidTransactionResult::success},
        {"reply after the wait", ScriptedReply::after (150, replyReport, {0x30, 0x41, 7}), 30, HidTransactionResult::noReply},
        {"silent unit", ScriptedReply::silent(), 30, HidTransactionResult::noReply},
        {"reply with another key only", ScriptedReply::answer (replyReport, {0x31, 0x41, 7}), 30, HidTransactionResult::noReply},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        unit->clearRules();
        unit->on (requestReport, 0x30, c.behaviour);

        std::vector<uint8_t> reply (16, 0xEE);
        EXPECT_EQ (transact (0x30, reply, true, c.timeoutMs), c.expected);
        if (c.expected == HidTransactionResult::success)
        {
            EXPECT_EQ (reply[0], 0x30);
            EXPECT_EQ (reply[1], 0x41);
            EXPECT_EQ (reply[2], 7);
        }

        // Late replies of this case must not leak into the next one.
        ASSERT_TRUE (unit->waitUntilAnswered (5000));
        std::vector<uint8_t> drain (64);
        while (bench.devices->read (id, drain.data(), 64, 2))
        {
        }
    }
}

TEST_F (HidRequests, WriteFailuresGiveOne)
{
    std::vector<uint8_t> reply (16);

    // Longer than the output report can carry (64 data bytes).
    std::vector<uint8_t> tooLong (65, 0x30);
    EXPECT_EQ (hidTransact (requestReport, 0x30, tooLong.data(), (uint16_t)tooLong.size(), reply.data(), reply.size(), id, *bench.devices, true, 50),
               HidTransactionResult::writeFailed);

    // A device that is not open.
    lease.reset();
    EXPECT_EQ (transact (0x30, reply), HidTransactionResult::writeFailed);
    EXPECT_TRUE (unit->requests().empty());
}

TEST_F (HidRequests, NoReplyWantedReturnsAtOnceAndLeavesTheBufferAlone)
{
    unit->on (requestReport, 0x30, ScriptedReply::answer (replyReport, {0x30, 0x41}));
    std::vector<uint8_t> reply (16, 0xAA);

    EXPECT_EQ (transact (0x30, reply, false), HidTransactionResult::success);
    EXPECT_EQ (reply, std::vector<uint8_t> (16, 0xAA));
    ASSERT_EQ (unit->requests().size(), 1u);
}

TEST_F (HidRequests, AReplyBufferOfTwoHundredFiftySixBytesIsClampedNotWrapped)
{
    unit->on (requestReport, 0x30, ScriptedReply::answer (replyReport, {0x30, 0x41, 0x99}));
    std::vector<uint8_t> reply (256, 0xAA);

    ASSERT_EQ (transact (0x30, reply), HidTransactionResult::success);
    EXPECT_EQ (reply[0], 0x30);
    EXPECT_EQ (reply[2], 0x99);
    EXPECT_EQ (reply[255], 0); // zeroed as a whole, filled up to 255 bytes at most
}

TEST_F (HidRequests, UnsolicitedReportsAreConsumedWhileWaiting)
{
    unit->sendUnsolicited (replyReport, {0x50, 1});
    unit->sendUnsolicited (replyReport, {0x51, 2});
    unit->on (requestReport, 0x30, ScriptedReply::after (10, replyReport, {0x30, 0x41}));
    std::vector<uint8_t> reply (16);

    EXPECT_EQ (transact (0x30, reply), HidTransactionResult::success);
    EXPECT_EQ (reply[0], 0x30);
    EXPECT_FALSE (bench.devices->read (id, reply.data(), 16, 5)); // nothing left behind
}

TEST_F (HidRequests, UnplugDuringALongWaitEndsItPromptly)
{
    unit->on (requestReport, 0x30, ScriptedReply::unplugAfter (20));
    std::vector<uint8_t> reply (16);

    const auto before = juce::Time::getMillisecondCounterHiRes();
    auto result = std::async (std::launch::async, [&]
                              { return transact (0x30, reply, true, 2000); });

    // The registry notices on its next scan, as its timer would.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !unit->device().isPlugged(); },
                                                       1000));
    bench.devices->scan();

    ASSERT_EQ (result.wait_for (std::chrono::milliseconds (500)), std::future_status::ready);
    EXPECT_EQ (result.get(), HidTransactionResult::noReply);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 1000.0);
}

TEST_F (HidRequests, WaitForAnyReportTakesTheFirstOne)
{
    unit->sendUnsolicited (replyReport, {0x77, 5});
    std::vector<uint8_t> buffer (16);

    EXPECT_TRUE (hidWaitForAnyReport (buffer.data(), buffer.size(), id, *bench.devices, 100));
    EXPECT_EQ (buffer[0], 0x77);
    EXPECT_FALSE (hidWaitForAnyReport (buffer.data(), buffer.size(), id, *bench.devices, 20));
    EXPECT_FALSE (hidWaitForReport (0x77, buffer.data(), buffer.size(), id, *bench.devices, 0)); // a zero wait never reads
}

TEST_F (HidRequests, RestartCommandBytes)
{
    const auto expectRestart = [&] (bool flag, uint8_t second)
    {
        const auto before = unit->requests().size();
        EXPECT_TRUE (sendRestartCommand (*bench.devices, id, flag));
        const auto requests = unit->requests();
        ASSERT_EQ (requests.size(), before + 1);
        EXPECT_EQ (requests.back().reportId, 1);
        std::vector<uint8_t> expected (64, 0);
        expected[0] = 81;
        expected[1] = second;
        EXPECT_EQ (requests.back().data, expected);
    };
    expectRestart (false, 1);
    expectRestart (true, 0);
}
