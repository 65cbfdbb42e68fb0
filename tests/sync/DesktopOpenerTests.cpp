/*
 * Checks how XdgDesktopOpener passes folders and web addresses to xdg-open, without starting a
 * program. The opener works on a recording ProcessRunner, and the tests compare the bool it
 * returns with the argument vectors that reached the recorder. The recorder keeps its answer and
 * its list between calls, so a test resets them or builds a new recorder before it counts again.
 */
#include "TempDirectory.h"
#include "sync/DesktopOpener.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Records every argument vector and answers with one exit code. */
struct OpenerRecordingRunner final : ProcessRunner
{
    std::vector<juce::StringArray> runs;
    int exitCode = 0;
    bool stillRunning = false;

    Result run (const juce::StringArray&, int) override
    {
        ADD_FAILURE() << "the opener launches; it never waits for output";
        return {};
    }

    Result launch (const juce::StringArray& argv, int) override
    {
        runs.push_back (argv);
        Result r;
        r.started = true;
        r.timedOut = stillRunning;
        // -1 stands for a process that has not ended, so an opener that read exitCode without
        // looking at timedOut would report a failure here.
        r.exitCode = stillRunning ? -1 : exitCode;
        return r;
    }
};
} // namespace

TEST (XdgDesktopOpener, HandsAFolderOverAsOneArgumentAndReportsTheOutcome)
{
    testing_support::TempDirectory tmp{"corvane-opener"};
    // A shell would split this name at the spaces and the semicolon; the comparison below holds
    // only if the whole path stays one element.
    const auto folder = tmp.dir.getChildFile ("-h Corvane; rm -rf ~");
    ASSERT_TRUE (folder.createDirectory());

    OpenerRecordingRunner runner;
    XdgDesktopOpener opener (runner);
    EXPECT_TRUE (opener.openFolder (folder));
    ASSERT_EQ (runner.runs.size(), 1u);
    EXPECT_EQ (runner.runs[0], (juce::StringArray{"xdg-open", folder.getFullPathName()}));

    runner.exitCode = 3; // xdg-open: no program for it
    EXPECT_FALSE (opener.openFolder (folder));

    runner.stillRunning = true; // a file manager kept in the foreground has it
    EXPECT_TRUE (opener.openFolder (folder));
    runner.stillRunning = false;

    // Nothing is run for a folder that is not there, or for a file.
    runner.runs.clear();
    EXPECT_FALSE (opener.openFolder (tmp.dir.getChildFile ("missing")));
    tmp.dir.getChildFile ("file").create();
    EXPECT_FALSE (opener.openFolder (tmp.dir.getChildFile ("file")));
    EXPECT_TRUE (runner.runs.empty());
}

TEST (XdgDesktopOpener, OpensOnlyWebAddresses)
{
    const struct
    {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://www.example.com/support", true},
        {"http://127.0.0.1:8080/page?x=1#top", true},
        {"HTTPS://www.example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://www.example.com/a b", false},
        {"https://www.example.com/\n--help", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        // A new recorder for each case keeps the count at 0 or 1, so a refused address shows up as
        // no launch at all.
        OpenerRecordingRunner runner;
        XdgDesktopOpener opener (runner);
        EXPECT_EQ (opener.openWebAddress (c.address), c.opened) << c.address;
        EXPECT_EQ (runner.runs.size(), c.opened ? 1u : 0u) << c.address;
        if (c.opened)
        {
            EXPECT_EQ (runner.runs[0], (juce::StringArray{"xdg-open", c.address}));
        }
    }
}
