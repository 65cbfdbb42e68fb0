// The date and time page against a switcher in a real session slot (the emulator on
// 127.0.0.1): binding asks for the switcher's time once, its reports are shown in either
// clock, the clock switch and the zone list send what the user chose, the switcher's zone
// report selects nothing outside the table, no switcher means nothing is sent. The
// auto-detection runs in child processes of this program, each with its own TZ and a fixed
// clock, checking exactly what the switcher received.

#include "ZantorSettingsPageRig.h"

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorTimeZones.h"
#include "ui/switcher/settings/ZantorTimeAndDatePanel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace switcher_testing;

namespace
{
using UID = BaseSessionInfo::UID;
using Page = ZantorSystemPanel::TimeAndDatePanel;

struct DateTimePageTest : ZantorFramePageFixture<Page, false>
{
    /** The switcher reports its clock as it answers a time request. */
    static bool reportTime (ZantorSessionRig& r, const std::array<int, 6>& f)
    {
        juce::OSCMessage message ("/device/timeReq");
        for (const int field : f)
            message.addInt32 (field);
        const juce::Time expected (f[2], f[1], f[0], f[3], f[4], f[5], 0, true);
        return report (r, message, [&]
                       { return r.model().device.timeDateTime.get() == expected; });
    }

    /** Activates the page once the connection's own requests have been answered; returns
        once the switcher has its time request and has answered it, with a mark taken before
        the activation. */
    size_t activate()
    {
        const auto mark = settledMark (*rig);
        panel->active.set (true);
        rig->receivedSince (mark, 1);
        EXPECT_TRUE (rig->waitUntilAnswersHandled());
        return mark;
    }

    /** The emulator's answer to every time request: 19 December 2026, 12:00. */
    static constexpr const char* emulatorsClock = "19 Dec 2026\n12:00 PM";
};

juce::String zoneLine (int row)
{
    return "/device/time_zone i:" + juce::String (row);
}
} // namespace

TEST_F (DateTimePageTest, BindingAsksForTheTimeOnceAndEveryRebindingAgain)
{
    EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (panel->getTimeText(), "");
    auto mark = activate();
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray{"/device/timeGet"});
    EXPECT_EQ (panel->getTimeText(), emulatorsClock);

    // Hidden, the page is unbound: the switcher's next report does not reach it.
    panel->active.set (false);
    EXPECT_FALSE (panel->isVisible());
    ASSERT_TRUE (reportTime (*rig, {5, 2, 2026, 21, 5, 0}));
    EXPECT_EQ (panel->getTimeText(), emulatorsClock);

    // Shown again it asks again, and shows the answer.
    mark = activate();
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray{"/device/timeGet"});
    EXPECT_EQ (panel->getTimeText(), emulatorsClock);
    ASSERT_TRUE (reportTime (*rig, {5, 2, 2026, 21, 5, 0}));
    EXPECT_EQ (panel->getTimeText(), "5 Mar 2026\n9:05 PM");

    // Another switcher: it is asked, the first is not, and the first's reports stay away.
    auto& booth = useSecondSwitcher();
    mark = settledMark (*rig);
    const auto boothMark = settledMark (booth);
    selected.set (booth.key);
    EXPECT_EQ (booth.receivedSince (boothMark, 1), juce::StringArray{"/device/timeGet"});
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
    EXPECT_EQ (panel->getTimeText(), emulatorsClock);
    ASSERT_TRUE (reportTime (booth, {1, 0, 2026, 0, 30, 0}));
    EXPECT_EQ (panel->getTimeText(), "1 Jan 2026\n12:30 AM");
    ASSERT_TRUE (reportTime (*rig, {9, 6, 2026, 9, 5, 59}));
    EXPECT_EQ (panel->getTimeText(), "1 Jan 2026\n12:30 AM");
}

TEST_F (DateTimePageTest, TheSwitchersClockIsShownInBothFormats)
{
    activate();
    struct Case
    {
        std::array<int, 6> fields;
        const char* twelveHours;
        const char* twentyFourHours;
    };
    const Case cases[] = {
        {{5, 2, 2026, 21, 5, 0}, "5 Mar 2026\n9:05 PM", "5 Mar 2026\n21:05"},
        {{1, 0, 2026, 0, 30, 0}, "1 Jan 2026\n12:30 AM", "1 Jan 2026\n0:30"},
        {{31, 11, 2025, 12, 0, 0}, "31 Dec 2025\n12:00 PM", "31 Dec 2025\n12:00"},
        {{9, 6, 2026, 9, 5, 59}, "9 Jul 2026\n9:05 AM", "9 Jul 2026\n9:05"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.twentyFourHours);
        ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/time24H", 0), [&]
                             { return !model().device.time24H.get(); }));
        ASSERT_TRUE (reportTime (*rig, c.fields));
        EXPECT_EQ (panel->getTimeText(), c.twelveHours);
        EXPECT_FALSE (panel->getClockSwitch().getToggleState());
        ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/time24H", 1), [&]
                             { return model().device.time24H.get(); }));
        EXPECT_EQ (panel->getTimeText(), c.twentyFourHours);
        EXPECT_TRUE (panel->getClockSwitch().getToggleState());
    }
}

TEST_F (DateTimePageTest, TheClockSwitchSendsTheOtherClockAndRedrawsTheTime)
{
    activate();
    ASSERT_TRUE (reportTime (*rig, {5, 2, 2026, 21, 5, 0}));
    auto mark = settledMark (*rig);
    clickOn (window, panel->getClockSwitch());
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray{"/device/time24H i:1"});
    EXPECT_TRUE (panel->getClockSwitch().getToggleState());
    EXPECT_EQ (panel->getTimeText(), "5 Mar 2026\n21:05");

    mark = rig->mark();
    clickOn (window, panel->getClockSwitch());
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray{"/device/time24H i:0"});
    EXPECT_FALSE (panel->getClockSwitch().getToggleState());
    EXPECT_EQ (panel->getTimeText(), "5 Mar 2026\n9:05 PM");
}

TEST_F (DateTimePageTest, TheZoneReportSelectsOnlyRowsOfTheTableAndTheListSendsTheChoice)
{
    activate();
    auto& list = panel->getTimeZoneList();
    ASSERT_EQ (list.getNumItems(), 137);
    EXPECT_EQ (list.getItemText (0), "(UTC-12:00) International Date Line West");
    EXPECT_EQ (list.getItemId (136), 137);

    auto mark = settledMark (*rig);
    struct Case
    {
        int reported;
        int selectedId;
    };
    for (const auto& c : {Case{45, 46}, Case{200, 0}, Case{136, 137}, Case{-1, 0}, Case{137, 0}})
    {
        ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/time_zone", c.reported), [&]
                             { return model().device.timeZone.get() == c.reported; }));
        EXPECT_EQ (list.getSelectedId(), c.selectedId) << c.reported;
    }
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/time_zone", 45), [&]
                         { return model().device.timeZone.get() == 45; }));
    EXPECT_EQ (list.getText(), "(UTC+00:00) Dublin, Edinburgh, Lisbon, London");
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray()) << "reports go nowhere back";

    // The user's choice: only the zone goes out, the date and time stay on the switcher.
    mark = rig->mark();
    list.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray{zoneLine (0)});
    mark = rig->mark();
    list.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray()) << "the row already chosen";
}

TEST_F (DateTimePageTest, WithoutASwitcherNothingIsSentAndTheTextStays)
{
    activate();
    ASSERT_TRUE (reportTime (*rig, {5, 2, 2026, 21, 5, 0}));
    selected.set (emptySessionKey);
    const auto mark = settledMark (*rig);
    clickOn (window, panel->getClockSwitch());
    panel->getTimeZoneList().setSelectedItemIndex (3, juce::sendNotificationSync);
    clickOn (window, panel->getAutoDetectButton());
    ASSERT_TRUE (reportTime (*rig, {9, 6, 2026, 9, 5, 59}));
    EXPECT_EQ (panel->getTimeText(), "5 Mar 2026\n9:05 PM");
    EXPECT_EQ (rig->quietSince (mark), juce::StringArray());
}

TEST_F (DateTimePageTest, ThePageGoesWhileBoundAndTheSwitchersReportsFindNothing)
{
    activate();
    window.removeAllChildren();
    panel.reset();
    ASSERT_TRUE (reportTime (*rig, {5, 2, 2026, 21, 5, 0}));
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/time_zone", 12), [&]
                         { return model().device.timeZone.get() == 12; }));
}

//==============================================================================
// Auto-detection, one child process per case.

namespace
{
constexpr const char* childCaseVariable = "CORVANE_ZANTOR_AUTODETECT_CASE";
constexpr const char* childSuite = "ZantorAutoDetectInChild";

struct AutoDetectCase
{
    const char* name;
    const char* tz;
    int year, month, day, hours, minutes, seconds; // the computer's clock, UTC
    int zoneAlreadySet;                            // reported by the switcher first; -1 none
    std::vector<juce::String> expected;
};

const std::vector<AutoDetectCase>& autoDetectCases()
{
    static const std::vector<AutoDetectCase> cases{
        {"Utc", "UTC", 2026, 2, 5, 21, 5, 0, -1, {zoneLine (45), "/device/timeDateTime i:5 i:2 i:2026 i:21 i:5 i:0"}},
        {"LondonInJuly", "Europe/London", 2026, 6, 15, 12, 0, 0, -1, {zoneLine (45), "/device/timeDateTime i:15 i:6 i:2026 i:13 i:0 i:0"}},
        {"Berlin", "Europe/Berlin", 2026, 6, 15, 12, 0, 0, -1, {zoneLine (49), "/device/timeDateTime i:15 i:6 i:2026 i:14 i:0 i:0"}},
        {"Kathmandu", "Asia/Kathmandu", 2026, 6, 15, 12, 0, 0, -1, {zoneLine (91), "/device/timeDateTime i:15 i:6 i:2026 i:17 i:45 i:0"}},
        {"AnAliasOfEasternTime", ":US/Eastern", 2026, 0, 15, 12, 0, 0, -1, {zoneLine (20), "/device/timeDateTime i:15 i:0 i:2026 i:7 i:0 i:0"}},
        // A rule names no zone: the first row with the standard offset, UTC+1.
        {"AnUnnamedCentralEuropeanRule", "CET-1CEST,M3.5.0,M10.5.0/3", 2026, 6, 15, 12, 0, 0, -1, {zoneLine (48), "/device/timeDateTime i:15 i:6 i:2026 i:14 i:0 i:0"}},
        {"ThirteenHoursWestHasNoRow", "ZZZ13", 2026, 6, 15, 12, 0, 0, -1, {"/device/timeDateTime i:14 i:6 i:2026 i:23 i:0 i:0"}},
        {"TheZoneAlreadySet", "Europe/Berlin", 2026, 6, 15, 12, 0, 0, 49, {"/device/timeDateTime i:15 i:6 i:2026 i:14 i:0 i:0"}},
        {"NewYearsDayIsMonthZero", "UTC", 2026, 0, 1, 0, 0, 30, -1, {zoneLine (45), "/device/timeDateTime i:1 i:0 i:2026 i:0 i:0 i:30"}},
    };
    return cases;
}

/** The page in a process whose zone is the case's: "Auto-detect" with the case's clock. */
class AutoDetectInChild : public ZantorFramePageFixture<Page, false>
{
public:
    explicit AutoDetectInChild (const AutoDetectCase& c)
        : which (c)
    {
    }

    void TestBody() override
    {
        if (which.zoneAlreadySet >= 0)
        {
            ASSERT_TRUE (report (*rig, juce::OSCMessage ("/device/time_zone", which.zoneAlreadySet), [&]
                                 { return model().device.timeZone.get() == which.zoneAlreadySet; }));
        }
        clock.setWallTime (juce::Time (which.year, which.month, which.day, which.hours, which.minutes, which.seconds, 0, false));
        panel->computerTime.clock = &clock;
        const auto before = settledMark (*rig);
        panel->active.set (true);
        rig->receivedSince (before, 1); // the time request, answered before the click
        const auto mark = settledMark (*rig);
        clickOn (window, panel->getAutoDetectButton());
        juce::StringArray expected;
        for (const auto& line : which.expected)
            expected.add (line);
        EXPECT_EQ (rig->receivedSince (mark, which.expected.size()).joinIntoString ("\n"), expected.joinIntoString ("\n"));
        EXPECT_EQ (panel->getTimeZoneList().getSelectedItemIndex(), model().device.timeZone.get()) << "the list follows";
    }

private:
    const AutoDetectCase& which;
    ManualClock clock;
};

// Registered only in the child that names its case, so a normal run does not see it.
const bool childRegistered = []
{
    const char* wanted = std::getenv (childCaseVariable);
    if (wanted == nullptr)
        return false;
    for (const auto& c : autoDetectCases())
        if (juce::String (c.name) == wanted)
            ::testing::RegisterTest (childSuite, c.name, nullptr, nullptr, __FILE__, __LINE__, [&c]() -> AutoDetectInChild*
                                     { return new AutoDetectInChild (c); });
    return true;
}();
} // namespace

TEST (ZantorAutoDetect, EachZoneInAChildProcessSendsExactlyItsZoneAndTime)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    for (const auto& c : autoDetectCases())
    {
        SCOPED_TRACE (c.name);
        // `timeout` bounds the child, so reading all it writes ends too.
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (juce::StringArray{"timeout", "-k", "5", "120", "env",
                                                    juce::String ("TZ=") + c.tz,
                                                    juce::String (childCaseVariable) + "=" + c.name,
                                                    program,
                                                    juce::String ("--gtest_filter=") + childSuite + "." + c.name},
                                  juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        const auto output = child.readAllProcessOutput();
        EXPECT_TRUE (child.waitForProcessToFinish (10000));
        EXPECT_EQ (child.getExitCode(), 0u) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
    }
}
