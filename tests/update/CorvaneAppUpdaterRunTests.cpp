/*
 * Runs the application updater from start to end against an HTTP server on the loopback address,
 * then checks the files it leaves, the events it sends and the report it holds for the user. The
 * fixture owns a temporary folder and the server; a test starts the server in one mode, puts
 * packages into the served folder, builds runs and starts their updaters. A run has its own
 * Desktop, recording opener and manual clock, so several can go on side by side. The updater works
 * on its own thread and its events arrive through the message loop, so a test has to pump that
 * loop until `finished` is counted. Most tests then deliver what is still posted before they look
 * at the last progress value, the report and the listing of the run's folder.
 */
#include "update/CorvaneAppUpdater.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/LocalPeer.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace
{
// The version in this name and in the folder's name is the "update-version" of the manifest that
// AppRun builds, and the folder is the package's name without ".zip". The three have to change
// together, or the checks look for paths the updater does not make.
const char* const appRunPackageName = "Corvane Windows v2.1.0.zip";
const char* const appRunFolderName = "Corvane Windows v2.1.0";
// Compared as text after unpacking; nothing here executes it, so it need not be a real program.
const char* const appRunInstallerBytes = "MZ installer of 2.1.0";

/** Records the folders it is asked to show; called on the updater's worker. */
struct AppRunRecordingOpener final : DesktopOpener
{
    // Answering true makes the run count the folder as shown, which it needs to end at progress
    // 1.6.
    bool openFolder (const juce::File& folder) override
    {
        // The worker adds here while the test's thread may read through opened(), so both take the
        // lock.
        const std::lock_guard<std::mutex> lock (mutex);
        folders.push_back (folder);
        return true;
    }
    bool openWebAddress (const juce::String&) override { return false; }

    // Returns a copy made under the lock, so a test can compare the list while a worker is still
    // going.
    std::vector<juce::File> opened() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return folders;
    }

    // Mutable because opened() is const and still has to lock it.
    mutable std::mutex mutex;
    std::vector<juce::File> folders;
};

/** A desktop whose xdg-open ends with its "action failed" status (4), as it does where no
    file manager is set up; the program's own opener runs it. Records what it was given. */
struct FailingXdgRunner final : ProcessRunner
{
    // Reports a command that was launched and then ended with an error, which is a different
    // result from one that never started. The second argument is ignored, and the answer comes at
    // once.
    Result run (const juce::StringArray& argv, int) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // One string per call, with blanks between the arguments and no quotes. The folder's name
        // has blanks of its own, so the test builds its expected text in the same way instead of
        // splitting this one.
        calls.add (argv.joinIntoString (" "));
        Result r;
        r.started = true;
        r.exitCode = 4;
        return r;
    }

    juce::StringArray given() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return calls;
    }

    mutable std::mutex mutex;
    juce::StringArray calls;
};

/** Everything the window sees of a run, and whether each arrived on the message thread. */
struct AppRunEvents
{
    // Connects to the updater's signals, so it has to be built before startUpdate() or early
    // events are missed. The slots keep `this`, which means the object must stay at its address;
    // AppRun therefore holds it by pointer.
    explicit AppRunEvents (VelkAppUpdater& updater)
    {
        // Runs first in each slot. The counters and the list have no lock, which is right only
        // while the slots are called on the message thread; a test that expects offMessageThread
        // to be 0 checks that very condition.
        const auto onMessageThread = [this]
        {
            if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
                ++offMessageThread;
        };
        connections.emplace_back (updater.started.connect ([this, onMessageThread]
                                                           { onMessageThread(); ++started; }));
        connections.emplace_back (updater.finished.connect ([this, onMessageThread]
                                                            { onMessageThread(); ++finished; }));
        connections.emplace_back (updater.progress.changed.connect ([this, onMessageThread] (double v)
                                                                    { onMessageThread(); progress.push_back (v); }));
    }

    // Gives -99.0 while nothing has arrived. That lies below the values the tests look for, so a
    // wait for "more than 0.25" stays false at the start, and it cannot be mistaken for the -1.0
    // that a cancel sends.
    double lastProgress() const { return progress.empty() ? -99.0 : progress.back(); }
    // Compares exactly, which suits values such as 0.375 and -1.0 that a double holds without
    // rounding.
    bool sawProgress (double value) const { return std::find (progress.begin(), progress.end(), value) != progress.end(); }

    int started = 0, finished = 0, offMessageThread = 0;
    std::vector<double> progress;
    // Declared last and so destroyed first: the slots are disconnected before the list and
    // counters they write to go away.
    std::vector<sigslot::scoped_connection> connections;
};

/** A ZIP archive holding the entries (name, content), stored uncompressed. */
juce::MemoryBlock appRunZip (const std::vector<std::pair<juce::String, juce::String>>& entries)
{
    juce::ZipFile::Builder builder;
    // The builder takes over each stream, and `true` makes the stream keep its own copy of the
    // bytes, because the MemoryBlock is a temporary that is gone before writeToStream() reads
    // them. Level 0 stores the content as it is, and the fixed time (month 0 is January) gives the
    // same archive on each call. An empty list gives an archive without entries.
    for (const auto& [name, content] : entries)
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (content.toRawUTF8(), content.getNumBytesAsUTF8()), true),
                          0, name, juce::Time (2026, 0, 1, 12, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

/** The package with an entry whose name holds a byte that is not UTF-8 (0xC0). */
juce::MemoryBlock appRunPackageWithRawName()
{
    // The builder takes names as juce::String, which holds Unicode text, so the raw byte is put in
    // afterwards. The placeholder's first letter is replaced by one byte, so the name stays 8
    // bytes long and the lengths and offsets stored in the archive still fit.
    auto zip = appRunZip ({{"Setup.exe", appRunInstallerBytes}, {"Xraw.txt", "raw"}});
    auto* bytes = static_cast<char*> (zip.getData());
    // Goes on after the first match because a ZIP holds each name twice, in the entry's own header
    // and in the central directory, and both have to agree. Writing the limit as i + 8 <= size
    // avoids the unsigned wrap that size - 8 would have for a block shorter than 8 bytes.
    for (size_t i = 0; i + 8 <= zip.getSize(); ++i)
        if (std::memcmp (bytes + i, "Xraw.txt", 8) == 0)
            bytes[i] = (char)0xC0;
    return zip;
}

// One entry at the top and one in a subfolder, so that unpacking has to create `docs` as well.
juce::MemoryBlock appRunPackage()
{
    return appRunZip ({{"Setup.exe", appRunInstallerBytes}, {"docs/readme.txt", "read me"}});
}

/** Returns the names below `folder`, relative to it, sorted and joined by ", ". */
std::string appRunListing (const juce::File& folder)
{
    // Goes through subfolders and lists folders as well as files, so a leftover at any depth
    // changes the text. An untouched run gives "Desktop, Desktop/Setup.exe".
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getRelativePathFrom (folder));
    // A directory is read in no fixed order, so the names are sorted. The sort heeds case, which
    // puts capitals first: below the unpacked folder "Setup.exe" comes before "docs", and the
    // expected texts are written in that order.
    names.sort (false);
    return names.joinIntoString (", ").toStdString();
}

/** Returns the full paths of the folders, joined by ", ". */
std::string appRunPaths (const std::vector<juce::File>& folders)
{
    // Not sorted: the paths stay in the order of the calls, so comparing the text also checks
    // which folder was shown first.
    juce::StringArray paths;
    for (const auto& f : folders)
        paths.add (f.getFullPathName());
    return paths.joinIntoString (", ").toStdString();
}

/** One update run: its own folder with a Desktop in it, a package address on the local
    server, the recording opener and a clock that moves only when told. */
struct AppRun
{
    // Without a desktopOpener the run uses its own recording one; an opener that is passed in has
    // to outlive the run. `moreMembers` is put into the manifest straight after the address, so it
    // must begin with a comma, as in `, "download-size": "300"`. Neither text is escaped, so both
    // have to be valid inside JSON as they stand.
    AppRun (const juce::File& parent, const juce::String& name, const emulators::LocalPeer& server, const juce::String& packageAddress,
            DesktopOpener* desktopOpener = nullptr, const juce::String& moreMembers = {})
        : root (parent.getChildFile (name))
        , desktop (root.getChildFile ("Desktop"))
    {
        desktop.createDirectory();
        // The user's own file, named like the package's first entry: no run may touch it.
        desktop.getChildFile ("Setup.exe").replaceWithText ("mine");

        // The environment gets pointers to this object's `opener` and `clock`, so an AppRun must
        // not move. makeRun() creates it on the heap, and the vectors of the tests move only the
        // pointer to it.
        AppUpdaterEnvironment environment;
        environment.service.address = server.getHttpUrl();
        environment.desktopFolder = desktop;
        environment.opener = desktopOpener != nullptr ? desktopOpener : &opener;
        environment.clock = &clock;
        const auto manifest = R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": "2.1.0", "download-URL": ")" + packageAddress + R"(")" + moreMembers + R"( } } } })";
        // Program version 2.0.56, no skipped version and a manifest with 2.1.0: the run has an
        // offer to download.
        updater = std::make_unique<CorvaneAppUpdater> (manifest, "", "2.0.56", environment);
        events = std::make_unique<AppRunEvents> (*updater);
    }

    // Where the package lies when its name is free on the Desktop.
    juce::File package() const { return desktop.getChildFile (appRunPackageName); }
    // A file that is gone loads as an empty string, so deletion counts as a change just as
    // overwriting does.
    bool userFileKept() const { return desktop.getChildFile ("Setup.exe").loadFileAsString() == "mine"; }

    juce::File root, desktop;
    AppRunRecordingOpener opener;
    ManualClock clock;
    // Declared after the opener and the clock it points to, and before `events`. Destruction runs
    // the other way: the slots are cut first, then the updater goes, and its opener and clock are
    // still there while it does.
    std::unique_ptr<CorvaneAppUpdater> updater;
    std::unique_ptr<AppRunEvents> events;
};

// Gives each test a fresh temporary folder and a fresh server, so requests counted in one test do
// not show up in another.
class AppUpdaterRunTest : public ::testing::Test
{
protected:
    // The server answers in one mode for a whole test: files at full speed, or a body that
    // trickles so slowly that a test can act in the middle of it. It returns void because gtest's
    // ASSERT macros leave their function with a plain return.
    void startServer (emulators::LocalPeer::HttpMode mode)
    {
        ASSERT_TRUE (server.startHttpServer (served, mode)) << server.getOutput();
    }

    void serve (const juce::String& name, const juce::MemoryBlock& body)
    {
        ASSERT_TRUE (served.getChildFile (name).replaceWithData (body.getData(), body.getSize()));
    }

    // Carries no scheme, as the manifests here have it. It needs the server's port, so the tests
    // call it after startServer().
    juce::String addressOf (const juce::String& name) const
    {
        return "127.0.0.1:" + juce::String (server.getPort()) + "/" + name;
    }

    // The name becomes a folder below the temporary one. Runs of one test need different names, or
    // they would share a Desktop and spoil each other's listing.
    std::unique_ptr<AppRun> makeRun (const juce::String& name, const juce::String& packageAddress, DesktopOpener* opener = nullptr,
                                     const juce::String& moreMembers = {})
    {
        return std::make_unique<AppRun> (temp.dir, name, server, packageAddress, opener, moreMembers);
    }

    /** Runs the message loop until every run has reported `finished`. */
    static bool runUntilFinished (const std::vector<std::unique_ptr<AppRun>>& runs, int timeoutMs = 20000)
    {
        // Looks at the count and not at a change in it, so a run that has finished before
        // satisfies the wait at once; a test that starts the same run again has to set the count
        // to 0 first. Time is measured for real here, not by the runs' manual clocks.
        return testing_support::runMessageLoopUntil ([&runs]
                                                     {
                                                         for (const auto& run : runs)
                                                             if (run->events->finished == 0)
                                                                 return false;
                                                         return true; },
                                                     timeoutMs);
    }

    // `served` is built from this member and has to stay below it. The server comes last, so it
    // goes before the folder it serves from is removed.
    testing_support::TempDirectory temp{"corvane-app-update"};
    juce::File served = temp.dir.getChildFile ("served");
    emulators::LocalPeer server;

    void SetUp() override { served.createDirectory(); }
};
} // namespace

// An offer needs a published version above the program's own 2.0.56 and above the skipped one. The
// skipped version is compared by order and not for equality: skipping 2.1.0 also hides 2.0.57,
// while skipping 2.0.56 does not. An empty or unreadable manifest gives no offer and no error.
TEST_F (AppUpdaterRunTest, OfferFollowsTheServicesManifestAgainstTheProgramAndTheSkippedVersion)
{
    startServer (emulators::LocalPeer::HttpMode::serveFiles);
    const struct
    {
        const char* manifest; // served as "velk-devices-manifest.json"
        const char* skipped;
        bool offered;
    } cases[] = {
        {R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": "2.0.56" } } } })", "", false},
        {R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": "2.0.55" } } } })", "", false},
        {R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": "2.0.57" } } } })", "", true},
        {R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": "2.0.57" } } } })", "0.0.0", true},
        {R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": "2.0.57" } } } })", "2.0.56", true},
        {R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": "2.0.57" } } } })", "2.0.57", false},
        {R"({ "corvane-manifest": { "windows": { "main-version": { "update-version": "2.0.57" } } } })", "2.1.0", false},
        {"", "", false},
        {"<html>not json</html>", "", false},
    };

    for (const auto& c : cases)
    {
        // Rewritten for each case while the same server keeps running, so the fetch below has to
        // come after it.
        served.getChildFile (devicesManifestFileName).replaceWithText (c.manifest);
        const UpdateService service{server.getHttpUrl(), 2000};
        // Built without an environment and never started: the case only asks whether there is an
        // offer.
        CorvaneAppUpdater updater (fetchManifest (devicesManifestFileName, service), c.skipped, "2.0.56");
        EXPECT_EQ (updater.isUpdateAvailable(), c.offered) << c.manifest << " skipped '" << c.skipped << "'";
    }
}

// The same package is fetched in three ways: with its length announced, without it, and through a
// redirect. The three runs have to end alike, so one loop checks them.
TEST_F (AppUpdaterRunTest, ADownloadWithOrWithoutLengthIsUnpackedIntoAFolderOfItsOwnAndShownOnce)
{
    startServer (emulators::LocalPeer::HttpMode::serveFiles);
    const auto package = appRunPackage();
    serve ("with-length.zip", package);
    serve ("no-length.zip", package);
    // An empty file beside the package, named after it, makes the server leave out the length.
    served.getChildFile ("no-length.zip.nolength").create();
    serve ("redirected.zip", package);
    // No file "moved.zip" is served, so this run can get its package only by following the
    // redirect.
    served.getChildFile ("moved.zip.redirect").replaceWithText (server.getHttpUrl() + "/redirected.zip");

    std::vector<std::unique_ptr<AppRun>> runs;
    runs.push_back (makeRun ("with-length", addressOf ("with-length.zip")));
    runs.push_back (makeRun ("no-length", addressOf ("no-length.zip")));
    runs.push_back (makeRun ("redirect", addressOf ("moved.zip")));
    // The runs are started before the loop is pumped, so they download at the same time, each into
    // its own Desktop.
    for (auto& run : runs)
        run->updater->startUpdate();
    ASSERT_TRUE (runUntilFinished (runs));
    // A run leaves its thread before it posts `finished`: all it posted has arrived now.
    ASSERT_TRUE (testing_support::deliverPostedMessages());

    for (const auto& run : runs)
    {
        SCOPED_TRACE (run->root.getFileName());
        const auto folder = run->desktop.getChildFile (appRunFolderName);
        EXPECT_EQ (run->updater->getStep(), VelkAppUpdater::Step::Idle);
        EXPECT_EQ (run->events->started, 1);
        EXPECT_EQ (run->events->finished, 1);
        EXPECT_EQ (run->events->offMessageThread, 0);
        EXPECT_EQ (run->events->lastProgress(), 1.6) << "Done";
        // The text would hold a second path if the folder had been shown twice, so equality also
        // proves a single call.
        EXPECT_EQ (appRunPaths (run->opener.opened()), folder.getFullPathName().toStdString());
        EXPECT_EQ (folder.getChildFile ("Setup.exe").loadFileAsString(), appRunInstallerBytes);
        EXPECT_EQ (folder.getChildFile ("docs/readme.txt").loadFileAsString(), "read me");
        EXPECT_EQ (run->updater->getInstallerPath(), folder.getChildFile ("Setup.exe").getFullPathName());
        // What the window tells the user: the package and the folder, and that it is for Windows.
        const auto report = run->updater->getStoredPackageReport();
        // The quotation marks belong to the check. The folder's path is the beginning of the
        // package's path, so without the closing mark the next line would pass on a report that
        // names only the package.
        EXPECT_TRUE (report.contains ("\"" + run->package().getFullPathName() + "\"")) << report;
        EXPECT_TRUE (report.contains ("\"" + folder.getFullPathName() + "\"")) << report;
        EXPECT_TRUE (report.contains ("Windows package")) << report;
        EXPECT_TRUE (report.contains ("no installer of its own")) << report;
        // Read into a block and compared byte by byte, since an archive is not text.
        juce::MemoryBlock stored;
        EXPECT_TRUE (run->package().loadFileAsData (stored));
        EXPECT_EQ (stored, package) << "the package stays beside its folder";
        EXPECT_TRUE (run->userFileKept());
        EXPECT_EQ (appRunListing (run->root), "Desktop, Desktop/Corvane Windows v2.1.0, Desktop/Corvane Windows v2.1.0.zip, Desktop/Corvane Windows v2.1.0/Setup.exe, "
                                              "Desktop/Corvane Windows v2.1.0/docs, Desktop/Corvane Windows v2.1.0/docs/readme.txt, Desktop/Setup.exe");
    }
    // Asked of the first run alone: without an announced length there is no share of the download
    // to work out.
    EXPECT_TRUE (runs[0]->events->sawProgress (0.375)) << "the announced length shows the download's end";
}

// Unpacking succeeds and only showing the folder fails. The run counts as failed, yet its files
// stay, because the report is now the user's only way to find them.
TEST_F (AppUpdaterRunTest, AFolderTheDesktopCannotOpenIsStillNamedWithThePackageAndKept)
{
    startServer (emulators::LocalPeer::HttpMode::serveFiles);
    const auto package = appRunPackage();
    serve ("Corvane.zip", package);
    // The runner and the opener are declared before `runs`, so they are still there when the
    // updater that uses them is destroyed.
    FailingXdgRunner runner;
    XdgDesktopOpener xdg (runner);
    std::vector<std::unique_ptr<AppRun>> runs;
    runs.push_back (makeRun ("no-file-manager", addressOf ("Corvane.zip"), &xdg));
    auto& run = *runs.front();

    run.updater->startUpdate();
    ASSERT_TRUE (runUntilFinished (runs));
    ASSERT_TRUE (testing_support::deliverPostedMessages()) << "what the run posted before its end has arrived";

    const auto folder = run.desktop.getChildFile (appRunFolderName);
    // The calls are joined by "|", so a second attempt or a different command would change the
    // text.
    EXPECT_EQ (runner.given().joinIntoString ("|"), "xdg-open " + folder.getFullPathName()) << "the desktop was asked once, for the folder";
    EXPECT_EQ (run.events->finished, 1);
    EXPECT_EQ (run.events->lastProgress(), 1.4) << "the run ends Failed: the folder was not shown";
    const auto report = run.updater->getStoredPackageReport();
    EXPECT_TRUE (report.contains ("\"" + run.package().getFullPathName() + "\"")) << report;
    EXPECT_TRUE (report.contains ("\"" + folder.getFullPathName() + "\"")) << report;
    EXPECT_TRUE (report.contains ("could not be opened")) << report;
    EXPECT_TRUE (report.contains ("Windows package")) << report;
    // What the report names is there, whole.
    juce::MemoryBlock stored;
    EXPECT_TRUE (run.package().loadFileAsData (stored));
    EXPECT_EQ (stored, package);
    EXPECT_EQ (folder.getChildFile ("Setup.exe").loadFileAsString(), appRunInstallerBytes);
    EXPECT_TRUE (run.userFileKept());
}

// Starts one updater twice. The first folder is taken by then, so the second run must not write
// into it but takes the name with " (2)" added.
TEST_F (AppUpdaterRunTest, AnotherRunUnpacksIntoANewFolderBesideTheFirst)
{
    startServer (emulators::LocalPeer::HttpMode::serveFiles);
    serve ("Corvane.zip", appRunPackage());
    std::vector<std::unique_ptr<AppRun>> runs;
    runs.push_back (makeRun ("twice", addressOf ("Corvane.zip")));
    auto& run = *runs.front();

    run.updater->startUpdate();
    ASSERT_TRUE (runUntilFinished (runs));
    // Without this the next wait would see the first run's count and return before the second run
    // has ended. `started` is left alone, which is why it is 2 at the end.
    run.events->finished = 0;
    run.updater->startUpdate();
    ASSERT_TRUE (runUntilFinished (runs));

    const auto second = run.desktop.getChildFile (juce::String (appRunFolderName) + " (2)");
    // Both folders in the order they were shown, so each run showed its own.
    EXPECT_EQ (appRunPaths (run.opener.opened()), appRunPaths ({run.desktop.getChildFile (appRunFolderName), second}));
    EXPECT_TRUE (second.getChildFile ("Setup.exe").existsAsFile());
    EXPECT_EQ (run.events->started, 2);
}

TEST_F (AppUpdaterRunTest, CancelDuringATrickledDownloadRemovesOnlyWhatTheRunWrote)
{
    startServer (emulators::LocalPeer::HttpMode::trickleBody);
    serve ("Corvane.zip", appRunPackage()); // about 250 bytes: 25 s at the trickle's pace
    std::vector<std::unique_ptr<AppRun>> runs;
    runs.push_back (makeRun ("cancel", addressOf ("Corvane.zip")));
    auto& run = *runs.front();

    run.updater->startUpdate();
    // Waits until part of the body has been counted, so the cancel meets a package that is partly
    // written. In the test above a finished download stands at 0.375, so a value just over 0.25
    // lies early in the download.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&run]
                                                       { return run.events->lastProgress() > 0.25; }));
    EXPECT_EQ (run.updater->getStep(), VelkAppUpdater::Step::Downloading);
    run.updater->cancelRequested();
    ASSERT_TRUE (runUntilFinished (runs));
    ASSERT_TRUE (testing_support::deliverPostedMessages()) << "what the run posted before its end has arrived";

    EXPECT_EQ (run.events->finished, 1);
    EXPECT_EQ (run.events->offMessageThread, 0);
    // The cancel is announced as -1.0 on the way, and the run still ends at 1.6 and not at the 1.4
    // of a failure.
    EXPECT_TRUE (run.events->sawProgress (-1.0));
    EXPECT_EQ (run.events->lastProgress(), 1.6) << "a clean cancel ends Done";
    EXPECT_TRUE (run.opener.opened().empty());
    EXPECT_TRUE (run.updater->getStoredPackageReport().isEmpty()) << "nothing was stored to tell of";
    EXPECT_TRUE (run.userFileKept());
    // The Desktop is as the constructor made it: the partial package is gone and the user's own
    // file is not.
    EXPECT_EQ (appRunListing (run.root), "Desktop, Desktop/Setup.exe");
}

// A start while a download is running drops that download and begins again. Both starts are
// announced, but only the second may report an end, or the window would close its progress too
// early.
TEST_F (AppUpdaterRunTest, StartingAgainDuringADownloadStartsItOverAndEndsOnce)
{
    startServer (emulators::LocalPeer::HttpMode::trickleBody);
    serve ("Corvane.zip", appRunPackage());
    std::vector<std::unique_ptr<AppRun>> runs;
    runs.push_back (makeRun ("again", addressOf ("Corvane.zip")));
    auto& run = *runs.front();

    run.updater->startUpdate();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&run]
                                                       { return run.events->lastProgress() > 0.25; }));
    run.updater->startUpdate();
    // Both downloads ask for the same path, so the number of requests is what shows that the
    // second one has reached the server.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return server.getRequestedPaths().size() == 2; }));
    // Checked before the cancel, which brings about the one `finished` counted below.
    EXPECT_EQ (run.events->finished, 0) << "the first download is dropped, not finished";

    run.updater->cancelRequested();
    ASSERT_TRUE (runUntilFinished (runs));
    ASSERT_TRUE (testing_support::deliverPostedMessages()) << "what the run posted before its end has arrived";
    EXPECT_EQ (run.events->started, 2);
    EXPECT_EQ (run.events->finished, 1);
    EXPECT_EQ (appRunListing (run.root), "Desktop, Desktop/Setup.exe");
}

// The cases fail at different places: at the server's answer, in the middle of the body, at the
// redirect, and when the package is examined. In each the Desktop has to stay as it was and the
// report has to name the cause.
TEST_F (AppUpdaterRunTest, BadAnswersAndBadPackagesFailWithNothingWrittenOutsideTheFolder)
{
    startServer (emulators::LocalPeer::HttpMode::serveFiles);
    const auto package = appRunPackage();
    serve ("truncated.zip", package);
    served.getChildFile ("truncated.zip.truncate").create();
    // 25 is the length of the text without its terminating zero.
    serve ("not-a-zip.zip", juce::MemoryBlock ("this is no archive at all", 25));
    serve ("empty.zip", appRunZip ({}));
    // The first entry is a good one, so a package unpacked up to its bad entry would leave a
    // Setup.exe behind. The listing below shows that the whole package is refused before anything
    // is written.
    serve ("escaping.zip", appRunZip ({{"Setup.exe", appRunInstallerBytes}, {"../x", "outside"}}));
    // The C++ text stands for ..\..\y. A backslash separates folders on some systems only, so the
    // name has to be refused whichever system unpacks it.
    serve ("backslash.zip", appRunZip ({{"Setup.exe", appRunInstallerBytes}, {"..\\..\\y", "outside"}}));
    serve ("raw-name.zip", appRunPackageWithRawName());
    // The target is there, so a failure of this case comes from the refusal and not from a 404.
    serve ("target.zip", package);
    // http to a host other than 127.0.0.1 is refused before any request (localhost: still loopback).
    served.getChildFile ("elsewhere.zip.redirect").replaceWithText ("http://localhost:" + juce::String (server.getPort()) + "/target.zip");

    // Each failure is told, for the window to show, by the step that failed.
    const char* const badAnswer = "The update could not be downloaded: ";
    const char* const badPackage = "The downloaded package is damaged or not one of this program's: it was not unpacked.";
    const struct
    {
        const char* name;
        const char* file;
        juce::String report; // what the run leaves to be told; a text ending in ": " is its start
    } cases[] = {
        {"404", "missing.zip", juce::String (badAnswer) + "the update service answered 404."},
        {"truncated body", "truncated.zip", juce::String (badAnswer) + "the download broke off or the package could not be stored."},
        {"not a ZIP", "not-a-zip.zip", badPackage},
        {"empty ZIP", "empty.zip", badPackage},
        {"entry ../x", "escaping.zip", badPackage},
        {"entry ..\\..\\y", "backslash.zip", badPackage},
        // Unpacked, its file could not be listed again: the framework overran its buffer
        // removing it.
        {"entry named in bytes that are not UTF-8", "raw-name.zip", badPackage},
        {"redirect to plain http elsewhere", "elsewhere.zip", badAnswer},
    };
    std::vector<std::unique_ptr<AppRun>> runs;
    // Each blank, dot and slash becomes one underscore, so the name is usable as a single folder:
    // "entry ../x" gives "entry____x". The two lists of characters have to be equally long,
    // because they are matched by position.
    for (const auto& c : cases)
        runs.push_back (makeRun (juce::String (c.name).replaceCharacters (" .\\/", "____"), addressOf (c.file)));
    for (auto& run : runs)
        run->updater->startUpdate();
    ASSERT_TRUE (runUntilFinished (runs));
    ASSERT_TRUE (testing_support::deliverPostedMessages()) << "what the run posted before its end has arrived";

    // Run i belongs to case i, since both were filled in the same order.
    for (size_t i = 0; i < runs.size(); ++i)
    {
        const auto& run = *runs[i];
        SCOPED_TRACE (cases[i].name);
        EXPECT_EQ (run.events->finished, 1);
        EXPECT_EQ (run.events->offMessageThread, 0);
        EXPECT_EQ (run.events->lastProgress(), 1.4) << "Failed";
        const auto report = run.updater->getStoredPackageReport();
        // A text ending in ": " is checked as a beginning, and the report has to be longer than
        // it, so that a reason really follows. The others have to match in full.
        if (cases[i].report.endsWith (": "))
            EXPECT_TRUE (report.startsWith (cases[i].report) && report.length() > cases[i].report.length()) << report;
        else
            EXPECT_EQ (report, cases[i].report);
        EXPECT_TRUE (run.opener.opened().empty());
        EXPECT_TRUE (run.userFileKept());
        EXPECT_EQ (appRunListing (run.root), "Desktop, Desktop/Setup.exe");
    }
    // Where ..\..\y would land if it were resolved from the Desktop. Resolved from the package's
    // own folder it would land in the run's root, which the listing above covers.
    EXPECT_FALSE (temp.dir.getChildFile ("y").exists());
    EXPECT_FALSE (server.getRequestedPaths().contains ("/target.zip")) << "the refused redirect is not followed";
}

// Where the update service publishes the package's size and SHA-256 digest, the package is
// checked against them: one that differs is not used, and an old package on the Desktop is
// used again only when its digest is the published one. An old package that cannot be
// removed is never used as it is: the fresh download goes beside it.
TEST_F (AppUpdaterRunTest, APackageIsUsedOnlyWithItsPublishedSizeAndDigest)
{
    startServer (emulators::LocalPeer::HttpMode::serveFiles);
    // Kept as bytes, because size and digest are worked out from exactly what the server hands
    // out.
    const auto package = appRunPackage();
    serve ("package.zip", package);
    const auto size = juce::String ((juce::int64)package.getSize());
    const auto digest = juce::SHA256 (package).toHexString();
    // Builds the text for AppRun's `moreMembers`. Each member begins with a comma because it
    // continues the object after the address, and an empty argument leaves its member out: members
    // ({}, "12ab") gives `, "download-sha256": "12ab"`.
    const auto members = [] (const juce::String& publishedSize, const juce::String& publishedDigest)
    {
        juce::String text;
        if (publishedSize.isNotEmpty())
            text << R"(, "download-size": ")" << publishedSize << "\"";
        if (publishedDigest.isNotEmpty())
            text << R"(, "download-sha256": ")" << publishedDigest << "\"";
        return text;
    };
    // A well-formed digest of other content, so the comparison has to refuse it and not the check
    // of its form.
    const juce::String otherDigest = juce::SHA256 (juce::String ("another package").toUTF8()).toHexString();
    const juce::String notUsed = "The downloaded package is not the one the update service published: ";

    // The "another size" case adds a digit to the text, so a size of 300 would be published as
    // 3001. In the "old" cases size and digest are right, and what varies is the thing already
    // lying under the package's name.
    const struct
    {
        const char* name;
        juce::String members;
        const char* oldPackage; // what the Desktop holds under the package's name first ("" nothing, "folder" a folder)
        juce::String report;    // empty: the run unpacks the package
        bool downloads;
    } cases[] = {
        {"size and digest as published", members (size, digest), "", {}, true},
        {"another size", members (size + "1", digest), "", notUsed + "its size differs. It was not used.", true},
        {"another digest", members (size, otherDigest), "", notUsed + "its digest differs. It was not used.", true},
        {"a digest that is none", members ({}, "12ab"), "", notUsed + "the digest it publishes is not a SHA-256 digest. It was not used.", true},
        {"an old package of the published digest", members (size, digest), "package", {}, false},
        {"an old package of another digest", members (size, digest), "old", {}, true},
        {"an old package that cannot be removed", members (size, digest), "folder", {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The server keeps its list over the whole test, so a download shows only as growth from
        // this number.
        const auto requestsBefore = server.getRequestedPaths().size();
        // Built before the old package is laid out, because the constructor creates the Desktop it
        // has to lie on.
        auto run = makeRun (juce::String (c.name).replaceCharacters (" .", "__"), addressOf ("package.zip"), nullptr, c.members);
        const juce::String old (c.oldPackage);
        if (old == "package")
        {
            // The same bytes as published: the run may unpack them without asking the server at
            // all.
            ASSERT_TRUE (run->package().replaceWithData (package.getData(), package.getSize()));
        }
        else if (old == "old")
        {
            ASSERT_TRUE (run->package().replaceWithText ("an old package"));
        }
        else if (old == "folder")
        {
            // A folder with a file in it is not removed by a plain delete, so the name stays taken
            // whoever runs the test.
            ASSERT_TRUE (run->package().createDirectory());
            ASSERT_TRUE (run->package().getChildFile ("inside").replaceWithText ("in the way"));
        }
        run->updater->startUpdate();
        std::vector<std::unique_ptr<AppRun>> runs;
        // `run` is null after the move, so the checks below go through `r`.
        runs.push_back (std::move (run));
        ASSERT_TRUE (runUntilFinished (runs));
        ASSERT_TRUE (testing_support::deliverPostedMessages());
        const auto& r = *runs[0];
        EXPECT_EQ (server.getRequestedPaths().size() > requestsBefore, c.downloads);
        if (c.report.isNotEmpty())
        {
            EXPECT_EQ (r.updater->getStoredPackageReport(), c.report);
            EXPECT_EQ (r.events->lastProgress(), 1.4) << "Failed";
            // None of the failing cases puts an old package there first, so the plain listing fits
            // them all.
            EXPECT_EQ (appRunListing (r.root), "Desktop, Desktop/Setup.exe") << "the package that is not the published one goes";
        }
        else
        {
            EXPECT_EQ (r.events->lastProgress(), 1.6) << "Done";
            // The path is asked of the updater and not built from the usual name, because a
            // package stored beside the old one need not be unpacked into the usual folder.
            EXPECT_EQ (juce::File (r.updater->getInstallerPath()).loadFileAsString(), appRunInstallerBytes);
        }
        if (old == "folder")
        {
            // What was in the way is still whole: the run went around it and did not empty it.
            EXPECT_EQ (r.package().getChildFile ("inside").loadFileAsString(), "in the way");
        }
        EXPECT_TRUE (r.userFileKept());
    }
}

// Pins the limit to the millisecond: 359999 ms are allowed and 360000 ms are not. The manual clock
// makes this possible in a few real seconds, while the trickle keeps the download from ending by
// itself.
TEST_F (AppUpdaterRunTest, ADownloadStillRunningAfter360SecondsFails)
{
    startServer (emulators::LocalPeer::HttpMode::trickleBody);
    serve ("Corvane.zip", appRunPackage());
    std::vector<std::unique_ptr<AppRun>> runs;
    runs.push_back (makeRun ("stall", addressOf ("Corvane.zip")));
    auto& run = *runs.front();

    run.updater->startUpdate();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&run]
                                                       { return run.events->lastProgress() > 0.25; }));
    // The clock has stood still since the start, so the run is now 1 ms short of its limit.
    run.clock.advanceMs (359999.0);
    // Two more steps: the second began after the first had posted, so after the clock moved.
    // Each step posts the download's share, which grows as the trickle goes on.
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    // Counted after the posted messages have been delivered, so shares sent before the clock moved
    // are not taken for new ones.
    const auto shares = run.events->progress.size();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&run, shares]
                                                       { return run.events->progress.size() >= shares + 2; },
                                                       10000));
    EXPECT_EQ (run.updater->getStep(), VelkAppUpdater::Step::Downloading);

    // Reaches 360000 ms, the 6 minutes that the report names.
    run.clock.advanceMs (1.0);
    // 5 real seconds are enough for the worker to notice, and they are fewer than the trickle
    // needs for the whole body.
    ASSERT_TRUE (runUntilFinished (runs, 5000));
    EXPECT_EQ (run.events->lastProgress(), 1.4);
    EXPECT_EQ (run.updater->getStoredPackageReport(), "The update took longer than 6 minutes and was stopped.");
    EXPECT_EQ (run.events->finished, 1);
    EXPECT_EQ (appRunListing (run.root), "Desktop, Desktop/Setup.exe");
}

// Two edges of a run's life: one that has nothing to download, and one whose updater is destroyed
// in the middle.
TEST_F (AppUpdaterRunTest, AStartWithoutAnOfferFailsAndPostedCallsOutliveNoUpdater)
{
    startServer (emulators::LocalPeer::HttpMode::trickleBody);
    serve ("Corvane.zip", appRunPackage());

    // Nothing offered: no address, so the run fails at once, and still reports its end.
    CorvaneAppUpdater idle ({}, {}, "2.0.56");
    AppRunEvents idleEvents (idle);
    idle.startUpdate();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&idleEvents]
                                                       { return idleEvents.finished == 1; }));
    EXPECT_EQ (idleEvents.lastProgress(), 1.4);
    EXPECT_EQ (idle.getStoredPackageReport(), "The update could not be downloaded: no download address is published for it.");

    // Deleted with its `started` posted and its download running: the calls find nothing.
    int startedAfterDeletion = 0;
    // Copied out of the run, which no longer exists when the folder is listed.
    juce::File root;
    {
        auto run = makeRun ("deleted", addressOf ("Corvane.zip"));
        root = run->root;
        // A plain sigslot connection, unlike the scoped ones in AppRunEvents, does not disconnect
        // when it goes out of scope. The slot would therefore still count a late call, and the
        // counter it refers to lives outside the block.
        auto connection = run->updater->started.connect ([&]
                                                         { ++startedAfterDeletion; });
        run->updater->startUpdate();
        // Without running the message loop, so that `started` stays posted.
        ASSERT_TRUE (testing_support::waitUntil ([&run]
                                                 { return run->updater->getStep() == VelkAppUpdater::Step::Downloading; },
                                                 10000))
            << "the download has begun";
    }
    // The posted `started` gets its turn only now, after the updater is gone, and has to do
    // nothing.
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (startedAfterDeletion, 0);
    EXPECT_EQ (appRunListing (root), "Desktop, Desktop/Setup.exe") << "no partial package stays";
}
