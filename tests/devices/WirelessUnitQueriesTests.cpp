/*
 * Runs the wireless unit queries against a scripted HID device and checks both what they return
 * and which bytes they write. A test attaches reply rules by report id and first byte, calls a
 * query by device id, then reads back the recorded requests. Scripted answers share one layout:
 * byte 0 repeats the command, byte 1 is 0x41 for accepted or 0x4E for refused, and byte 2, where
 * present, carries the value. A command without a rule gets no answer, which is how the tests play
 * a silent unit.
 */
#include "HidUnitTestSupport.h"

#include "devices/wireless/WirelessUnitQueries.h"

#include <gtest/gtest.h>

#include <array>

using emulators::ScriptedReply;
using hid_unit_testing::Bench;
using hid_unit_testing::requestKeys;
using hid_unit_testing::unitDescription;

namespace
{
// Cases without a reply are expected to run this wait out, so a larger value slows the whole
// suite.
constexpr uint32_t quickReplyWaitMs = 30;

ScriptedReply accept (uint8_t key, uint8_t byte2 = 0)
{
    return ScriptedReply::answer (1, {key, 0x41, byte2});
}

// Byte 2 is a plausible value here too, so a query that skipped the check of byte 1 would take a
// refusal for an answer.
ScriptedReply refuse (uint8_t key)
{
    return ScriptedReply::answer (1, {key, 0x4E, 0});
}

struct WirelessQueries : ::testing::Test
{
    // The order of these members matters: the unit is plugged into the bench and the id is read
    // from the unit. GoogleTest builds a new fixture for each test, so rules and recorded requests
    // do not carry over.
    Bench bench;
    std::unique_ptr<emulators::ScriptedHidDevice> unit = bench.plug (unitDescription (99));
    int id = unit->deviceId();
};
} // namespace

TEST_F (WirelessQueries, RequestsAreSixteenCommandBytesOnReportOne)
{
    bool flag = false;
    // No rule is set, so this goes unanswered; the result is ignored because only the written
    // bytes count here.
    queryFirmwareUpdateFlag (id, flag, *bench.devices, quickReplyWaitMs);
    sendPowerToggleCommand (id, *bench.devices, true, quickReplyWaitMs);

    const auto requests = unit->requests();
    ASSERT_EQ (requests.size(), 2u);
    for (const auto& r : requests)
        EXPECT_EQ (r.reportId, 1);

    // The whole 64-byte payload is compared, so a stray non-zero byte after the command or its
    // argument fails the test.
    std::vector<uint8_t> flagQuery (64, 0);
    flagQuery[0] = 0x38;
    EXPECT_EQ (requests[0].data, flagQuery);

    std::vector<uint8_t> powerOn (64, 0);
    powerOn[0] = 0x59;
    powerOn[1] = 0x01;
    EXPECT_EQ (requests[1].data, powerOn);

    EXPECT_FALSE (bench.devices->isOpen (id)); // each query's lease is released
}

TEST_F (WirelessQueries, FlagQueriesReadByteTwoOnlyWhenAccepted)
{
    struct Case
    {
        const char* name;
        uint8_t command;
        ScriptedReply behaviour;
        bool expectedResult;
        bool expectedFlag; // starts true; left untouched on failure
    };
    // The two commands read byte 2 in opposite senses: for 0x38 a 0 means true and 1 means false,
    // while for 0x36 a 2 means true and 0 means false.
    const Case cases[] = {
        {"update flag set", 0x38, accept (0x38, 0), true, true},
        {"update flag clear", 0x38, accept (0x38, 1), true, false},
        {"update flag refused", 0x38, refuse (0x38), false, true},
        {"update flag silent", 0x38, ScriptedReply::silent(), false, true},
        {"ota running", 0x36, accept (0x36, 2), true, true},
        {"ota idle", 0x36, accept (0x36, 0), true, false},
        {"ota refused", 0x36, refuse (0x36), false, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one unit, so a rule left from the previous case could otherwise answer
        // this one.
        unit->clearRules();
        unit->on (1, c.command, c.behaviour);

        bool flag = true;
        const bool result = c.command == 0x38 ? queryFirmwareUpdateFlag (id, flag, *bench.devices, quickReplyWaitMs)
                                              : queryOtaRunning (id, flag, *bench.devices, quickReplyWaitMs);
        EXPECT_EQ (result, c.expectedResult);
        EXPECT_EQ (flag, c.expectedFlag);
    }
}

TEST_F (WirelessQueries, BatteryProfileFallsBackToTheSecondCommand)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<uint8_t, ScriptedReply>> rules;
        bool expected;
        std::vector<int> asked;
    };
    // An accepted 0x77 with value 0 settles the result without a second request. Value 1 or
    // silence leads on to 0x76, where acceptance alone decides, whatever its byte 2.
    const Case cases[] = {
        {"first accepted with 0", {{0x77, accept (0x77, 0)}}, true, {0x77}},
        {"first accepted with 1, second accepted", {{0x77, accept (0x77, 1)}, {0x76, accept (0x76)}}, true, {0x77, 0x76}},
        {"first silent, second accepted", {{0x76, accept (0x76)}}, true, {0x77, 0x76}},
        {"first silent, second refused", {{0x76, refuse (0x76)}}, false, {0x77, 0x76}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A bench per case keeps the request log to that case; on the shared unit, the keys of
        // earlier cases would pile up in the comparison below.
        Bench fresh;
        auto u = fresh.plug (unitDescription (99));
        for (const auto& [key, reply] : c.rules)
            u->on (1, key, reply);

        EXPECT_EQ (checkBatteryProfile (u->deviceId(), *fresh.devices, quickReplyWaitMs), c.expected);
        EXPECT_EQ (requestKeys (*u), c.asked);
    }
}

TEST_F (WirelessQueries, PowerOffWaitsForAcceptancePowerOnDoesNot)
{
    // On: no reply awaited.
    EXPECT_TRUE (sendPowerToggleCommand (id, *bench.devices, true, quickReplyWaitMs));

    // Off: needs the unit's acceptance.
    EXPECT_FALSE (sendPowerToggleCommand (id, *bench.devices, false, quickReplyWaitMs));
    // The scripted answer ends at the acceptance byte, so switching off must not depend on a value
    // in byte 2.
    unit->on (1, 0x4E, ScriptedReply::answer (1, {0x4E, 0x41}));
    EXPECT_TRUE (sendPowerToggleCommand (id, *bench.devices, false, quickReplyWaitMs));

    const auto requests = unit->requests();
    // Power-on, the unanswered power-off and the accepted one: a failed attempt is written once
    // and not repeated.
    ASSERT_EQ (requests.size(), 3u);
    EXPECT_EQ (requests[2].data[0], 0x4E);
    EXPECT_EQ (requests[2].data[1], 0x01);

    // A unit that is gone cannot be switched.
    unit->unplug();
    // The rescan lets the registry notice the unplug. Even power-on, which awaits no reply, must
    // then fail.
    bench.devices->scan();
    EXPECT_FALSE (sendPowerToggleCommand (id, *bench.devices, true, quickReplyWaitMs));
}

TEST_F (WirelessQueries, TheGeneralCommandWaitsForItsReplyUnlessTheUnitNeverAnswersIt)
{
    std::array<uint8_t, 16> reply{};
    // Restart, commit and apply are never answered: written is enough.
    for (uint8_t letter : {(uint8_t)'R', (uint8_t)'Y', (uint8_t)'Z'})
        EXPECT_TRUE (sendWirelessReport1 (letter, id, *bench.devices, reply.data(), quickReplyWaitMs)) << letter;

    // Without a rule 'U' stays silent, and unlike the three letters above that counts as failure.
    EXPECT_FALSE (sendWirelessReport1 ('U', id, *bench.devices, reply.data(), quickReplyWaitMs, 2)) << "no reply";
    unit->on (1, 'U', ScriptedReply::answer (1, {'U', 0x41, 0x04, 0x01}));
    EXPECT_TRUE (sendWirelessReport1 ('U', id, *bench.devices, reply.data(), quickReplyWaitMs, 2));
    EXPECT_EQ (reply[2], 0x04);
    EXPECT_EQ (reply[3], 0x01);
    unit->on (1, 'T', refuse ('T'));
    EXPECT_FALSE (sendWirelessReport1 ('T', id, *bench.devices, reply.data(), quickReplyWaitMs, 1));

    const auto requests = unit->requests();
    // Three letters without replies, 'U' twice and 'T' once; index 4 is therefore the answered
    // 'U'.
    ASSERT_EQ (requests.size(), 6u);
    EXPECT_EQ (requests[4].data[0], 'U');
    EXPECT_EQ (requests[4].data[1], 2) << "the second byte is the command's argument";
    EXPECT_FALSE (bench.devices->isOpen (id));
}

TEST_F (WirelessQueries, ThePowerToggleSettingIsByteTwoOfAnAcceptedAnswer)
{
    bool on = false;
    EXPECT_FALSE (queryPowerToggleSetting (id, on, *bench.devices, quickReplyWaitMs));
    unit->on (1, 0x42, accept (0x42, 1));
    EXPECT_TRUE (queryPowerToggleSetting (id, on, *bench.devices, quickReplyWaitMs));
    EXPECT_TRUE (on);
    // Removes the rule answering 1 before the same command is given one answering 0.
    unit->clearRules();
    unit->on (1, 0x42, accept (0x42, 0));
    EXPECT_TRUE (queryPowerToggleSetting (id, on, *bench.devices, quickReplyWaitMs));
    EXPECT_FALSE (on);
    unit->clearRules();
    unit->on (1, 0x42, refuse (0x42));
    // Starts from true because the refusal carries 0 in byte 2: copying that byte by mistake would
    // turn the setting false.
    on = true;
    EXPECT_FALSE (queryPowerToggleSetting (id, on, *bench.devices, quickReplyWaitMs));
    EXPECT_TRUE (on) << "left as it was";
}
