/*
 * Checks fixed lookup data: the time zone rows with their offsets and zone files, and the key
 * lists and shows folder paths. Rows are addressed by position, so the tests pin the row count,
 * chosen rows by number and the rising order of offsets. Adding, removing or moving a row
 * therefore shows up here as a failure.
 */
#include "switcher/ZantorNames.h"
#include "switcher/ZantorTimeZones.h"

#include <gtest/gtest.h>

#include <set>

TEST (ZantorTimeZones, RowsCarryTheirOffsets)
{
    const auto& rows = zantorTimeZones();
    // Ends the test on a wrong count, because the rows below are indexed up to 136 without a
    // further bounds check.
    ASSERT_EQ (rows.size(), 137u);

    struct Expected
    {
        int row;
        const char* text;
        int hours, minutes;
        bool west;
        int offset;
    };
    // Minutes have no sign of their own and extend the hours away from zero: -9 and 30 give -(9 *
    // 60 + 30) = -570, while 5 and 45 give 345.
    const Expected cases[] = {
        {0, "(UTC-12:00) International Date Line West", -12, 0, true, -720},
        {4, "(UTC-09:30) Marquesas Islands", -9, 30, true, -570},
        {31, "(UTC-03:30) Newfoundland", -3, 30, true, -210},
        {44, "(UTC) Coordinated Universal Time", 0, 0, false, 0},
        {45, "(UTC+00:00) Dublin, Edinburgh, Lisbon, London", 0, 0, false, 0},
        {91, "(UTC+05:45) Kathmandu", 5, 45, false, 345},
        {132, "(UTC+12:45) Chatham Islands", 12, 45, false, 765},
        {134, "(UTC+13:00) Nuku'alofa", 13, 0, false, 780},
        {136, "(UTC+14:00) Kiritimati Island", 14, 0, false, 840},
    };
    for (const auto& c : cases)
    {
        const auto& row = rows[(size_t)c.row];
        EXPECT_EQ (row.displayText, c.text) << c.row;
        EXPECT_EQ (row.hours, c.hours) << c.row;
        EXPECT_EQ (row.minutes, c.minutes) << c.row;
        EXPECT_EQ (row.westOfUtc, c.west) << c.row;
        EXPECT_EQ (row.offsetMinutes(), c.offset) << c.row;
    }
}

TEST (ZantorTimeZones, UtcRowsShareTheOffsetButNotTheZone)
{
    const auto& rows = zantorTimeZones();
    EXPECT_EQ (rows[44].zonePath, "/usr/share/zoneinfo/Etc/GMT");
    for (size_t i = 45; i <= 47; ++i)
    {
        EXPECT_EQ (rows[i].offsetMinutes(), 0) << i;
        EXPECT_NE (rows[i].zonePath, rows[44].zonePath) << i;
    }
}

TEST (ZantorTimeZones, OffsetsRiseAndEveryRowHasItsOwnZoneFile)
{
    const auto& rows = zantorTimeZones();
    std::set<juce::String> zones;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_TRUE (rows[i].zonePath.startsWith ("/usr/share/zoneinfo/")) << i;
        // insert() reports false in second when the path is already in the set, so the message
        // names the later of two equal rows.
        EXPECT_TRUE (zones.insert (rows[i].zonePath).second) << "row " << i << " repeats " << rows[i].zonePath;
        if (i > 0)
        {
            // Equal neighbours are allowed, since several zones share an offset, as rows 44 to 47
            // do at 0.
            EXPECT_GE (rows[i].offsetMinutes(), rows[i - 1].offsetMinutes()) << i;
        }
    }
}

TEST (ZantorTimeZones, LookUpByRowNumber)
{
    // Must hold before the next line dereferences the result.
    ASSERT_NE (findZantorTimeZone (4), nullptr);
    EXPECT_EQ (findZantorTimeZone (4)->offsetMinutes(), -570);
    EXPECT_EQ (findZantorTimeZone (-1), nullptr);
    // The last row is 136, so 137 is the first number past the end.
    EXPECT_EQ (findZantorTimeZone (137), nullptr);
}

TEST (ZantorNames, KeyListsInDocumentOrder)
{
    using namespace zantor_names;
    const std::tuple<const juce::StringArray&, int, const char*, const char*> lists[] = {
        {videoInputKeys(), 21, "name", "eng_key_bypass"},
        {sceneKeys(), 5, "name", "border_colour"},
        {layerKeys(), 4, "name", "transform"},
        {mediaFileKeys(), 9, "name", "next_scene_type"},
        {overlayFileKeys(), 3, "name", "transform"}};
    for (const auto& [keys, size, first, last] : lists)
    {
        // Stops before the last key is looked up at size - 1.
        ASSERT_EQ (keys.size(), size) << first << ".." << last;
        EXPECT_EQ (keys[0], first);
        EXPECT_EQ (keys[size - 1], last);
    }
    EXPECT_EQ (videoInputKeys().indexOf ("sub_source"), 2);
    EXPECT_EQ (videoInputKeys().indexOf ("chroma_key_colour"), 8);
    EXPECT_EQ (mediaFileKeys().indexOf ("press_mode"), 6);
}

TEST (ZantorNames, ShowsFolderEndsInTheSeparator)
{
    using namespace zantor_names;
    EXPECT_EQ (showsFolderInHome(), "/Documents/Velk/ZANTOR/ZantorShows/");
    // A home with or without a trailing separator gives the same path, with no doubled "/".
    EXPECT_EQ (showsFolder ("/home/zantor"), "/home/zantor/Documents/Velk/ZANTOR/ZantorShows/");
    EXPECT_EQ (showsFolder ("/home/zantor/"), "/home/zantor/Documents/Velk/ZANTOR/ZantorShows/");
    EXPECT_TRUE (showsFolder ("").endsWith ("/"));
}
