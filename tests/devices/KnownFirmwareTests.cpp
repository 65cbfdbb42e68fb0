#include "HidUnitTestSupport.h"

#include "devices/KnownFirmware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using emulators::ScriptedReply;
using hid_unit_testing::Bench;
using hid_unit_testing::requestKeys;
using hid_unit_testing::unitDescription;

namespace
{
// Long enough for an emulated unit to answer under a sanitizer on a loaded machine (20 ms
// was not); a silent unit costs one wait per question.
constexpr uint32_t quickReplyWaitMs = 250;

/** The default list with the catalogue offering 1.5.0 for everything and the consoles 1.0.0. */
std::vector<KnownFirmware> testList (std::vector<uint16_t>* askedCatalogue = nullptr)
{
    KnownFirmwareSources sources;
    sources.catalogueVersion = [askedCatalogue] (uint16_t productId)
    {
        if (askedCatalogue != nullptr)
            askedCatalogue->push_back (productId);
        return FirmwareVersion{1, 5, 0};
    };
    sources.fourChannelConsole = {1, 0, 48};
    sources.streamingConsole = {1, 0, 56};
    sources.twoChannelConsole = {1, 0, 79};
    return defaultKnownFirmwareList (sources);
}

struct KnownFirmwareList : ::testing::Test
{
    void SetUp() override { setKnownFirmwareList (testList()); }

    void TearDown() override
    {
        setKnownFirmwareList ({});
        SupportedModels::reset();
    }
};

std::string show (FirmwareVersion v)
{
    return formatVersion (v).toStdString();
}
} // namespace

TEST (KnownFirmwareDefaults, FortyOneEntriesInTheirOrderWithTheirSources)
{
    std::vector<uint16_t> asked;
    const auto list = testList (&asked);

    const std::vector<uint16_t> order{31, 30, 46, 42, 45, 41, 35, 28, 21, 8, 26, 10, 48, 55, 114, 120, 68, 70,
                                      53, 58, 62, 51, 74, 76, 84, 99, 79, 80, 115, 121, 56, 85,
                                      86, 88, 90, 101, 95, 97, 122, 106, 105};
    ASSERT_EQ (list.size(), 41u);
    std::vector<uint16_t> ids;
    for (const auto& e : list)
        ids.push_back (e.productId);
    EXPECT_EQ (ids, order);

    // Every id not fixed and not a console comes from the catalogue, asked once, in order.
    std::vector<uint16_t> expectedAsked;
    for (auto id : order)
        if (id != 8 && id != 26 && !std::set<uint16_t>{48, 55, 114, 120, 79, 80, 115, 121, 56, 85}.count (id))
            expectedAsked.push_back (id);
    EXPECT_EQ (asked, expectedAsked);

    const auto entry = [&] (uint16_t id)
    {
        return *std::find_if (list.begin(), list.end(), [id] (const KnownFirmware& e)
                              { return e.productId == id; });
    };
    const auto expectEntry = [&] (uint16_t id, const char* latest, const char* threshold, bool active)
    {
        const auto e = entry (id);
        EXPECT_EQ (show (e.latestVersion), latest) << id;
        EXPECT_EQ (show (e.thresholdVersion), threshold) << id;
        EXPECT_EQ (e.thresholdActive, active) << id;
        EXPECT_TRUE (e.name.isEmpty()) << id;
    };
    expectEntry (31, "1.5.0", "2.2.4", true);
    expectEntry (41, "1.5.0", "2.2.4", true);
    expectEntry (21, "1.5.0", "0.0.0", false);
    expectEntry (8, "1.1.0", "0.0.0", false);
    expectEntry (26, "2.1.2", "0.0.0", false);
    expectEntry (120, "1.0.48", "0.0.0", false);
    expectEntry (70, "1.5.0", "1.2.8", true);
    expectEntry (121, "1.0.79", "0.0.0", false);
    expectEntry (85, "1.0.56", "0.0.0", false);
    expectEntry (105, "1.5.0", "0.0.0", false);
}

TEST_F (KnownFirmwareList, RestrictsTheModelsTheRegistryWatches)
{
    std::vector<uint16_t> supported;
    for (const auto& m : SupportedModels::list())
        supported.push_back (m.productId);

    // In list order; models of the table without an entry (3, 34, 60, 110, 112) are gone.
    ASSERT_FALSE (supported.empty());
    EXPECT_EQ (supported.front(), 31);
    for (uint16_t absent : {3, 34, 60, 110, 112})
        EXPECT_EQ (std::count (supported.begin(), supported.end(), absent), 0) << absent;
    EXPECT_EQ (supported.size(), 41u);

    Bench bench;
    auto galvo = bench.plug (unitDescription (110));
    auto ostrel = bench.plug (unitDescription (68));
    EXPECT_FALSE (bench.devices->getDeviceInfo (galvo->deviceId()).has_value());
    EXPECT_TRUE (bench.devices->getDeviceInfo (ostrel->deviceId()).has_value());
}

TEST_F (KnownFirmwareList, FindsACopyOfTheFirstEntryByProductId)
{
    HidDeviceInfo info;
    info.productId = 46;
    const auto found = findKnownFirmware (info);
    ASSERT_TRUE (found.has_value());
    EXPECT_EQ (found->productId, 46);
    EXPECT_TRUE (found->thresholdActive);

    info.productId = 110;
    EXPECT_FALSE (findKnownFirmware (info).has_value());
}

TEST_F (KnownFirmwareList, NeedsUpdateFollowsItsStepsAgainstEmulatedUnits)
{
    const auto none = std::vector<std::pair<uint8_t, ScriptedReply>>{};
    const auto accept = [] (uint8_t key, uint8_t byte2)
    { return ScriptedReply::answer (1, {key, 0x41, byte2}); };

    struct Case
    {
        const char* name;
        uint16_t productId;
        uint16_t release; // major, minor nibble, patch nibble
        std::vector<std::pair<uint8_t, ScriptedReply>> answers;
        bool expected;
        std::vector<int> asked;
    };
    const Case cases[] = {
        {"first-generation transmitter, any version", 30, 0x0FFF, none, true, {}},
        {"first-generation receiver, any version", 31, 0x0FFF, none, true, {}},
        {"under a bootloader id", 9, 0x0FFF, none, true, {}},
        {"fixed latest 1.1.0, unit 1.0.9", 8, 0x0109, none, true, {}},
        {"fixed latest 1.1.0, unit 1.1.0", 8, 0x0110, none, false, {}},
        {"early Lumeo 0.2.9 is left alone", 105, 0x0029, none, false, {}},
        {"Lumeo 0.3.0 is compared", 105, 0x0030, none, true, {}},
        {"at latest, no questions for its kind", 35, 0x0150, none, false, {}},
        {"console below its manifest version", 48, 0x0100, none, true, {}},
        {"Dolvar says it waits for an update", 99, 0x0150, {{0x38, accept (0x38, 0)}}, true, {0x38}},
        {"Dolvar flag clear, OTA running", 99, 0x0150, {{0x38, accept (0x38, 1)}, {0x36, accept (0x36, 1)}}, true, {0x38, 0x36}},
        {"Dolvar silent: every question asked, answer no", 99, 0x0150, none, false, {0x38, 0x36, 0x77, 0x76}},
        {"Ostrel idle: OTA then battery profile", 68, 0x0150, {{0x36, accept (0x36, 0)}, {0x77, accept (0x77, 0)}}, false, {0x36, 0x77}},
        {"Ostrel OTA refused counts as no", 68, 0x0150, {{0x36, ScriptedReply::answer (1, {0x36, 0x4E, 1})}}, false, {0x36, 0x77, 0x76}},
        {"receiver above latest, OTA running", 46, 0x0223, {{0x36, accept (0x36, 1)}}, true, {0x36}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Bench bench;
        auto unit = bench.plug (unitDescription (c.productId, c.release));
        ASSERT_TRUE (bench.devices->getDeviceInfo (unit->deviceId()).has_value());
        for (const auto& [key, reply] : c.answers)
            unit->on (1, key, reply);

        EXPECT_EQ (checkDeviceNeedsFirmwareUpdate (unit->deviceId(), *bench.devices, quickReplyWaitMs), c.expected);
        EXPECT_EQ (requestKeys (*unit), c.asked);
        EXPECT_FALSE (bench.devices->isOpen (unit->deviceId())); // the lease is released
    }

    Bench empty;
    EXPECT_FALSE (checkDeviceNeedsFirmwareUpdate (12345, *empty.devices, quickReplyWaitMs));
}

TEST_F (KnownFirmwareList, ThresholdsCountOnlyWhenActive)
{
    struct Case
    {
        uint16_t productId;
        uint16_t release;
        bool expected;
    };
    const Case cases[] = {
        {46, 0x0223, true},  // 2.2.3 below 2.2.4
        {46, 0x0224, false}, // at the threshold
        {41, 0x0100, true},
        {70, 0x0127, true}, // 1.2.7 below 1.2.8
        {70, 0x0128, false},
        {21, 0x0001, false}, // inactive threshold
        {106, 0x0029, false},
        {9, 0x0001, false}, // bootloader id: no entry, no alternate test here
    };

    for (const auto& c : cases)
    {
        Bench bench;
        auto unit = bench.plug (unitDescription (c.productId, c.release));
        EXPECT_EQ (isBelowFirmwareThreshold (unit->deviceId(), *bench.devices), c.expected) << c.productId << " " << std::hex << c.release;
        EXPECT_TRUE (unit->requests().empty());
    }

    Bench empty;
    EXPECT_FALSE (isBelowFirmwareThreshold (12345, *empty.devices));
}
