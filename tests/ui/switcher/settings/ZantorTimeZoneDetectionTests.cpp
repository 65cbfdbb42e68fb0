// Which zone the computer is in (from TZ or the /etc/localtime link) and which row of the
// switcher's zone table that names, against the system's own zone files. The whole
// auto-detection, with the process's zone set, runs in child processes beside the page's
// tests.

#include "ui/switcher/settings/ZantorTimeZoneDetection.h"

#include "switcher/ZantorTimeZones.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
bool haveZoneFiles()
{
    return juce::File ("/usr/share/zoneinfo/Europe/Berlin").existsAsFile();
}

/** A scratch folder holding a localtime link (or file) made per case. */
struct LinkFolder
{
    juce::TemporaryFile folder;

    LinkFolder() { folder.getFile().createDirectory(); }
    ~LinkFolder() { folder.getFile().deleteRecursively(); }

    juce::File linkTo (const juce::String& target, const juce::String& name = "localtime")
    {
        const auto link = folder.getFile().getChildFile (name);
        std::error_code error;
        std::filesystem::create_symlink (target.toStdString(), link.getFullPathName().toStdString(), error);
        EXPECT_FALSE (error) << error.message();
        return link;
    }
};
} // namespace

TEST (ZantorTimeZoneDetection, TheZoneNameComesFromTzBeforeTheLink)
{
    LinkFolder links;
    const auto berlinLink = links.linkTo ("/usr/share/zoneinfo/Europe/Berlin");
    const auto relativeLink = links.linkTo ("../usr/share/zoneinfo/posix/Asia/Kathmandu", "relative");
    const auto plainFile = links.folder.getFile().getChildFile ("copy");
    ASSERT_TRUE (plainFile.replaceWithText ("TZif"));
    const auto missing = links.folder.getFile().getChildFile ("none");

    struct Case
    {
        const char* tz;
        juce::File link;
        const char* expected;
    };
    const Case cases[] = {
        {"Europe/London", berlinLink, "Europe/London"},
        {":Europe/London", berlinLink, "Europe/London"},
        {"/usr/share/zoneinfo/Asia/Kathmandu", berlinLink, "Asia/Kathmandu"},
        {":/usr/share/zoneinfo/right/America/New_York", berlinLink, "America/New_York"},
        {"/etc/zones/mine", berlinLink, "/etc/zones/mine"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", berlinLink, "CET-1CEST,M3.5.0,M10.5.0/3"},
        {"", berlinLink, ""}, // set but empty is UTC, which names no row
        {nullptr, berlinLink, "Europe/Berlin"},
        {nullptr, relativeLink, "Asia/Kathmandu"},
        {nullptr, plainFile, ""},
        {nullptr, missing, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (timeZoneNameFrom (c.tz, c.link), c.expected) << (c.tz ? c.tz : "(no TZ)") << " / " << c.link.getFileName();
}

TEST (ZantorTimeZoneDetection, ARowIsFoundByItsZoneOrAnAliasOfIt)
{
    if (!haveZoneFiles())
        GTEST_SKIP() << "no zone files on this computer";
    struct Case
    {
        const char* zone;
        int row;
    };
    const Case cases[] = {
        {"Europe/Berlin", 49},
        {"Europe/London", 45},
        {"Asia/Kathmandu", 91},
        {"Etc/GMT", 44},
        {"/usr/share/zoneinfo/Etc/GMT+12", 0},
        {"US/Eastern", 20},  // a link to America/New_York
        {"Europe/Kyiv", 62}, // the row names the older Europe/Kiev, a link to it
        {"Etc/UTC", -1},     // a file of its own, left to the offset
        {"Nowhere/Atlantis", -1},
        {"CET-1CEST,M3.5.0,M10.5.0/3", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ (zantorTimeZoneRowNamed (c.zone), c.row) << c.zone;
}

TEST (ZantorTimeZoneDetection, TheFirstRowWithTheStandardOffsetWins)
{
    struct Case
    {
        int minutes;
        int row;
    };
    const Case cases[] = {
        {-720, 0},
        {-300, 18}, // Bogota, before Eastern Time
        {-210, 31}, // Newfoundland
        {0, 44},    // the plain UTC row; the detection moves past it
        {60, 48},   // Casablanca, before Berlin
        {345, 91},
        {600, 116}, // Brisbane
        {840, 136},
        {-780, -1},
        {61, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ (zantorTimeZoneRowWithOffset (c.minutes), c.row) << c.minutes;
}
