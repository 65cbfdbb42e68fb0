/*
 * Exercises the system-facing helpers: a clock moved by hand, whole-file replacement, child
 * processes and a local server. The file tests work in a temporary directory and count its files
 * afterwards to catch leftovers. Failures are forced through the hooks of a test writer or through
 * real limits of the process, and the process tests start real programs.
 */
#include "TempDirectory.h"
#include "TestFileWriter.h"
#include "emulators/LocalPeer.h"
#include "sync/Clock.h"
#include "sync/FileWriter.h"
#include "sync/ProcessRunner.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
using TempDir = testing_support::TempDirectory;
} // namespace

TEST (ManualClock, MovesOnlyWhenAdvanced)
{
    ManualClock clock (1000.0, juce::Time (2026, 11, 17, 9, 30));
    // Kept as a starting point, because one step has to move both clocks alike: 1000 becomes 1250
    // on the monotonic side and the wall time differs by 250 ms.
    const auto wall = clock.wallTime();
    EXPECT_DOUBLE_EQ (clock.monotonicMs(), 1000.0);

    clock.advanceMs (250.0);
    EXPECT_DOUBLE_EQ (clock.monotonicMs(), 1250.0);
    EXPECT_EQ ((clock.wallTime() - wall).inMilliseconds(), 250);
}

TEST (FileWriterAtomic, ReplacesTheFileWhole)
{
    TempDir tmp;
    const auto target = tmp.dir.getChildFile ("a.settings");
    ASSERT_TRUE (FileWriter::system().writeTextAtomically (target, "first"));
    ASSERT_TRUE (FileWriter::system().writeTextAtomically (target, "second"));
    EXPECT_EQ (target.loadFileAsString(), "second");
    EXPECT_EQ (tmp.dir.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left behind";
}

TEST (FileWriterAtomic, AFailedWriteOrRenameKeepsThePreviousFile)
{
    TempDir tmp;
    const auto target = tmp.dir.getChildFile ("a.settings");
    ASSERT_TRUE (FileWriter::system().writeTextAtomically (target, "previous"));

    testing_support::FailingFileWriter failWrite;
    failWrite.failWrite = [] (const juce::File&) { return true; };
    EXPECT_FALSE (failWrite.writeTextAtomically (target, "replacement text"));
    EXPECT_EQ (target.loadFileAsString(), "previous");

    // Here the write itself is allowed and only the move fails, so whatever was written beside the
    // target has to be cleaned up for the count of 1 to hold.
    testing_support::FailingFileWriter failMove;
    failMove.failMove = [] (const juce::File&) { return true; };
    EXPECT_FALSE (failMove.writeTextAtomically (target, "replacement text"));
    EXPECT_EQ (target.loadFileAsString(), "previous");
    EXPECT_EQ (tmp.dir.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST (FileWriterAtomic, AWriteCutShortByAFullDiskFailsAndKeepsThePreviousFile)
{
    TempDir tmp;
    const auto target = tmp.dir.getChildFile ("a.settings");
    ASSERT_TRUE (FileWriter::system().writeTextAtomically (target, "previous"));

    // No file of this process may grow past 8 bytes, as on a disk that is full: the write
    // is cut short without an error of its own.
    rlimit old{};
    ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &old), 0);
    // Growing a file past the limit raises SIGXFSZ, whose default action ends the process.
    // Ignored, the signal leaves the write to fail or come up short instead.
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit full = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The text
    // "previous" is exactly 8 bytes and the replacement is 25, so the new text cannot fit.
    full.rlim_cur = 8;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &full), 0);
    // The result is stored and checked only after the limit and the handler are back, since a test
    // report written to a file would run into the same limit.
    const bool written = FileWriter::system().writeTextAtomically (target, "a longer replacement text");
    ::setrlimit (RLIMIT_FSIZE, &old);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_FALSE (written) << "a short write is a failure";
    EXPECT_EQ (target.loadFileAsString(), "previous");
    EXPECT_EQ (tmp.dir.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left behind";
}

TEST (FileWriterAtomic, AFileHoldingASecretIsTheUsersAloneFromItsFirstByte)
{
    TempDir tmp;
    const auto target = tmp.dir.getChildFile ("secret.settings");
    // Returns the permission bits, with the set-id and sticky bits, or -1 when stat fails, which
    // no real mode equals.
    const auto modeOf = [] (const juce::File& file)
    {
        // The keyword struct is needed because the function of the same name hides the type.
        struct stat info
        {
        };
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int)(info.st_mode & 07777) : -1;
    };

    // Even a umask that lets everyone read (and one left readable by an older version).
    const auto previousMask = ::umask (0);
    ASSERT_TRUE (target.replaceWithText ("older"));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0666), 0);
    // Starts at -1, so the 0600 expected below also proves that the hook ran.
    int modeWhileWriting = -1;
    testing_support::FailingFileWriter watching;
    watching.failWrite = [&] (const juce::File& file)
    {
        modeWhileWriting = modeOf (file);
        return false; // watches, never fails
    };
    // The target has mode 0666 up to here; replacing it must give 0600 and not carry the old mode
    // over.
    EXPECT_TRUE (FileWriter::system().writeTextAtomically (target, "password=1", FileAccess::ownerOnly));
    EXPECT_EQ (modeOf (target), 0600);
    EXPECT_TRUE (watching.writeTextAtomically (target, "password=2", FileAccess::ownerOnly));
    ::umask (previousMask);

    EXPECT_EQ (target.loadFileAsString(), "password=2");
    EXPECT_EQ (modeOf (target), 0600);
    EXPECT_EQ (modeWhileWriting, 0600) << "the temporary file is private before a byte is written";
    EXPECT_EQ (tmp.dir.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left behind";
}

TEST (ProcessRunner, RunsAnArgumentVectorWithoutAShell)
{
    // A shell would expand the variable and run the second command.
    auto result = ProcessRunner::system().run ({ "echo", "$HOME; echo injected" }, 5000);
    ASSERT_TRUE (result.succeeded());
    EXPECT_EQ (result.output.trim(), "$HOME; echo injected");
}

TEST (ProcessRunner, ReportsExitCodesMissingProgramsAndTimeOuts)
{
    EXPECT_EQ (ProcessRunner::system().run ({ "false" }, 5000).exitCode, 1);
    EXPECT_FALSE (ProcessRunner::system().run ({ "/nonexistent/program" }, 5000).succeeded());

    const auto slow = ProcessRunner::system().run ({ "sleep", "30" }, 50);
    EXPECT_TRUE (slow.timedOut);
    EXPECT_FALSE (slow.succeeded());
}

TEST (ProcessRunner, LaunchReadsNothingAndLeavesALongRunnerRunning)
{
    auto& runner = ProcessRunner::system();
    EXPECT_TRUE (runner.launch ({"true"}, 5000).succeeded());
    EXPECT_EQ (runner.launch ({"false"}, 5000).exitCode, 1);
    // This flag tells a program that could not be started from one that ran and failed, as the
    // line above does with exit code 1.
    EXPECT_FALSE (runner.launch ({"/nonexistent/program"}, 5000).started);

    const auto running = runner.launch ({"sleep", "3"}, 50);
    EXPECT_TRUE (running.started);
    EXPECT_TRUE (running.timedOut);

    // The program ends at once but leaves a child with its output: run would wait for the
    // child, launch does not.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (runner.launch ({"sh", "-c", "sleep 20 & exit 0"}, 5000).succeeded());
    // The bound of 10 s lies between the two outcomes: the shell ends at once, while waiting for
    // its child would take 20 s.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 10000.0);
}

TEST (LocalPeer, StartsARealServerOnLoopbackAndStopsIt)
{
    TempDir tmp;
    tmp.dir.getChildFile ("manifest.json").replaceWithText ("{\"ok\":true}");

    emulators::LocalPeer server;
    // {port} is a placeholder for the number that getPort returns below.
    ASSERT_TRUE (server.start ({ "python3", "-m", "http.server", "{port}", "--bind", "127.0.0.1",
                                 "--directory", tmp.dir.getFullPathName() }));
    // A started process may not accept connections yet, so the request has to wait for the socket.
    ASSERT_TRUE (server.waitUntilListening()) << server.getOutput();

    juce::URL url ("http://127.0.0.1:" + juce::String (server.getPort()) + "/manifest.json");
    EXPECT_EQ (url.readEntireTextStream(), "{\"ok\":true}");

    server.stop();
    EXPECT_FALSE (server.isRunning());
}
