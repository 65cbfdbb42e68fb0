#include "HidUnitTestSupport.h"

#include "devices/HidRequests.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDeviceLease.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using emulators::ScriptedReply;
using hid_unit_testing::Bench;
using hid_unit_testing::unitDescription;

TEST (HidRequestThreads, TwoThreadsNeverInterleaveTheirExchanges)
{
    Bench bench;
    auto first = bench.plug (unitDescription (68, 0x0100, "A"));
    auto second = bench.plug (unitDescription (70, 0x0100, "B"));
    HidDeviceLease leaseA (*bench.devices, first->deviceId());
    HidDeviceLease leaseB (*bench.devices, second->deviceId());

    // Both threads talk to the first unit; the second thread also to the other unit.
    first->on (9, 0x10, ScriptedReply::after (3, 9, {0x10, 0x41, 1}));
    first->on (9, 0x20, ScriptedReply::after (3, 9, {0x20, 0x41, 2}));
    second->on (9, 0x20, ScriptedReply::after (3, 9, {0x20, 0x41, 3}));

    const auto run = [&] (uint8_t key, std::vector<int>& results, std::vector<uint8_t>& lastBytes, bool alternate)
    {
        for (int i = 0; i < 15; ++i)
        {
            const int id = alternate && i % 2 == 1 ? second->deviceId() : first->deviceId();
            const uint8_t request[] = {key};
            std::vector<uint8_t> reply (16);
            results.push_back (hidTransact (9, key, request, 1, reply.data(), reply.size(), id, *bench.devices, true, 1000));
            lastBytes.push_back (reply[2]);
        }
    };

    std::vector<int> resultsA, resultsB;
    std::vector<uint8_t> bytesA, bytesB;
    std::thread a ([&]
                   { run (0x10, resultsA, bytesA, false); });
    std::thread b ([&]
                   { run (0x20, resultsB, bytesB, true); });
    a.join();
    b.join();

    EXPECT_EQ (first->overlaps(), 0);
    EXPECT_EQ (second->overlaps(), 0);
    for (size_t i = 0; i < resultsA.size(); ++i)
    {
        EXPECT_EQ (resultsA[i], HidTransactionResult::success);
        EXPECT_EQ (bytesA[i], 1);
    }
    for (size_t i = 0; i < resultsB.size(); ++i)
    {
        EXPECT_EQ (resultsB[i], HidTransactionResult::success);
        EXPECT_EQ (bytesB[i], i % 2 == 1 ? 3 : 2); // its own reply, from the unit it asked
    }
}

TEST (HidRequestThreads, TheEmulatorSeesExchangesThatDoInterleave)
{
    // The check the test above relies on: two requests without the transaction lock.
    Bench bench;
    auto unit = bench.plug (unitDescription (68));
    HidDeviceLease lease (*bench.devices, unit->deviceId());
    unit->onAny (9, ScriptedReply::after (50, 9, {0x10, 0x41}));

    const uint8_t request[] = {0x10};
    ASSERT_TRUE (bench.devices->write (unit->deviceId(), 9, request, 1));
    ASSERT_TRUE (bench.devices->write (unit->deviceId(), 9, request, 1));

    EXPECT_EQ (unit->overlaps(), 1);
}

// A unit that has gone quiet keeps its own exchange waiting, never another unit's: a page's
// write to an answering unit goes through at once, and unplugging the quiet unit ends its
// wait with the no-reply result.
TEST (HidRequestThreads, ASilentUnitHoldsUpNoOtherUnit)
{
    Bench bench;
    auto quiet = bench.plug (unitDescription (68, 0x0100, "Q"));
    auto answering = bench.plug (unitDescription (70, 0x0100, "A"));
    quiet->onAny (9, ScriptedReply::silent());
    answering->on (9, 0x20, ScriptedReply::answer (9, {0x20, 0x41, 7}));
    const auto quietId = quiet->deviceId();
    HidDeviceLease quietLease (*bench.devices, quietId);
    HidDeviceLease answeringLease (*bench.devices, answering->deviceId());

    std::atomic<bool> quietDone{false};
    std::atomic<int> quietResult{-1};
    std::thread waiting ([&]
                         {
                             const uint8_t request[] = {0x10};
                             uint8_t reply[16] = {};
                             quietResult = hidTransact (9, 0x10, request, 1, reply, sizeof (reply), quietId, *bench.devices, true, 10000);
                             quietDone = true; });
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return quiet->requests().size() == 1; }));

    const uint8_t request[] = {0x20};
    uint8_t reply[16] = {};
    EXPECT_EQ (hidTransact (9, 0x20, request, 1, reply, sizeof (reply), answering->deviceId(), *bench.devices, true, 20000),
               HidTransactionResult::success);
    EXPECT_EQ (reply[2], 7);
    EXPECT_FALSE (quietDone.load()) << "the answering unit's exchange did not wait for the quiet one";

    bench.devices->removeDevice (quietId); // unplugged while its exchange waits
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return quietDone.load(); }));
    waiting.join();
    EXPECT_EQ (quietResult.load(), HidTransactionResult::noReply);
    EXPECT_EQ (answering->overlaps(), 0);
}

// A poll's exchange gives way while the unit's other requests wait: those go first and the
// poll's follows; while they keep waiting it gives up unwritten at the lock's limit, or at
// once when its work is abandoned (its object is going).
TEST (HidRequestThreads, AnExchangeThatGivesWayGoesAfterTheWaitingRequestsOrGivesUpUnwritten)
{
    enum class Then
    {
        waitingRequestGoes,
        othersKeepWaiting,
        pollAbandoned
    };
    struct Case
    {
        const char* what;
        Then then;
        std::vector<int> received;
        int pollResult;
    };
    const Case cases[] = {
        {"the waiting request goes first", Then::waitingRequestGoes, {0x20, 0x10}, HidTransactionResult::success},
        {"others keep waiting past the limit", Then::othersKeepWaiting, {}, HidTransactionResult::writeFailed},
        {"the poll's work is abandoned", Then::pollAbandoned, {}, HidTransactionResult::writeFailed},
    };
    for (const auto& c : cases)
    {
        Bench bench;
        auto unit = bench.plug (unitDescription (68));
        unit->on (9, 0x10, ScriptedReply::answer (9, {0x10, 0x41}));
        unit->on (9, 0x20, ScriptedReply::answer (9, {0x20, 0x41}));
        const auto id = unit->deviceId();
        HidDeviceLease lease (*bench.devices, id);

        std::atomic<bool> othersWaiting{true}, abandoned{false}, pollWaits{false}, pollDone{false};
        std::atomic<int> pollResult{-1};
        double pollMs = 0;
        std::thread poll ([&]
                          {
                              const AbandonableExchanges givesUp (abandoned);
                              const ExchangesGiveWay givesWay ([&]
                                                               {
                                                                   pollWaits = true;
                                                                   return othersWaiting.load(); });
                              const auto start = juce::Time::getMillisecondCounterHiRes();
                              const uint8_t request[] = {0x10};
                              uint8_t reply[16] = {};
                              pollResult = hidTransact (9, 0x10, request, 1, reply, sizeof (reply), id, *bench.devices, true, 2000);
                              pollMs = juce::Time::getMillisecondCounterHiRes() - start;
                              pollDone = true; });
        ASSERT_TRUE (testing_support::waitUntil ([&]
                                                 { return pollWaits.load(); }))
            << c.what;
        EXPECT_FALSE (pollDone.load()) << c.what;

        if (c.then == Then::waitingRequestGoes)
        {
            const uint8_t request[] = {0x20};
            uint8_t reply[16] = {};
            EXPECT_EQ (hidTransact (9, 0x20, request, 1, reply, sizeof (reply), id, *bench.devices, true, 2000), HidTransactionResult::success) << c.what;
            othersWaiting = false;
        }
        else if (c.then == Then::pollAbandoned)
            abandoned = true;

        EXPECT_TRUE (testing_support::waitUntil ([&]
                                                 { return pollDone.load(); },
                                                 (int)hidTransactionLockWaitMs + 20000))
            << c.what;
        poll.join();
        EXPECT_EQ (pollResult.load(), c.pollResult) << c.what;
        EXPECT_EQ (hid_unit_testing::requestKeys (*unit), c.received) << c.what;
        if (c.then == Then::othersKeepWaiting)
        {
            EXPECT_GE (pollMs, (double)hidTransactionLockWaitMs - 50.0) << c.what;
        }
        if (c.then == Then::pollAbandoned)
        {
            EXPECT_LT (pollMs, (double)hidTransactionLockWaitMs) << c.what;
        }
    }
}
