// The show page and its logo column against the switcher emulator's OSC server and its
// file store (sshd on 127.0.0.1): import, export and the default show through the
// confirmation and chooser seams, and the logo's fetch, upload, display and corner.

#include "../ZantorWindowRig.h"

#include "HeldCheck.h"
#include "OpenAlert.h"
#include "SftpCycles.h"
#include "TempDirectory.h"
#include "core/ZantorShowExporter.h"
#include "core/ZantorShowImporter.h"
#include "emulators/switcher/SwitcherFileStore.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/settings/ZantorLogo.h"
#include "ui/switcher/settings/ZantorShowButton.h"
#include "ui/switcher/settings/ZantorShowComponent.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using switcher_testing::click;
using switcher_testing::FolderChooserProbe;
using switcher_testing::ZantorSessionRig;

namespace
{
// Returns false when the file can't be opened or the encoder fails, so callers wrap it in
// ASSERT_TRUE. The tests tell pictures apart by the width passed here, such as 30 for the logo on
// the card and 40 for an upload.
bool writePicture (const juce::File& file, int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    image.clear (image.getBounds(), colour);
    // A juce::FileOutputStream on an existing file starts at its end. Without the delete, a second
    // picture written to the same path would be appended after the first, and readers would still
    // find the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

// Walks the subfolders too and joins the relative paths with commas, so one string comparison
// covers both the names and the absence of extra files.
juce::String filesBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        names.add (file.getRelativePathFrom (folder));
    // The order in which a folder is searched is not defined, so the names are sorted. The sort is
    // by character code, which puts "x(2)/a" before "x/a" because '(' comes before '/'.
    names.sort (false);
    return names.joinIntoString (",");
}

/** Points the logo copies into a folder of the test while it lives. */
struct ScopedCacheHome
{
    // The old value is read in the initialiser list, before the body overwrites the variable.
    explicit ScopedCacheHome (const juce::File& folder)
        : previous (juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {}))
    {
        ::setenv ("XDG_CACHE_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedCacheHome()
    {
        // A variable that was set but empty reads the same as an unset one here, and is removed on
        // the way out.
        if (previous.isEmpty())
            ::unsetenv ("XDG_CACHE_HOME");
        else
            ::setenv ("XDG_CACHE_HOME", previous.toRawUTF8(), 1);
    }
    juce::String previous;
};

/** A session whose switcher has the emulator's OSC server and the sshd file store behind
    its file client; the client's cycle and the page's clock are one manual clock. */
struct ZantorShowPageTest : SessionFixture
{
    void SetUp() override
    {
        // The base fixture comes first because the lines below already use its session.
        SessionFixture::SetUp();
        store = std::make_unique<emulators::SwitcherFileStore>();
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is. It
        // then meets a null page, rig and client, so it must not use them unchecked.
        if (!store->isRunning())
            GTEST_SKIP() << "no local sshd: " << store->getProblem();
        session->setClock (clock);
        ZantorSessionRig::Options options;
        SftpClientSettings sftp;
        sftp.port = store->getPort();
        sftp.privateKeyFile = store->getPrivateKeyFile();
        // The recorded host keys go into the test's own temporary folder, so one test's record
        // does not reach the next.
        sftp.knownHostsFile = work.dir.getChildFile ("ZantorKnownHosts");
        options.sftp = sftp;
        options.loginAccount = store->getAccount();
        rig = std::make_unique<ZantorSessionRig> (*session, options);
        ASSERT_TRUE (rig->isReady());
        ASSERT_TRUE (rig->connect());
        // Borrowed from the session and not owned here. It must not be used after the base
        // fixture's TearDown.
        client = &session->findZantorSFTPClient (rig->key);
        // The client's first loading has to end before the page is built, so that the tests start
        // from a settled client with no work of the connection left over.
        ASSERT_TRUE (cycleUntil ([&]
                                 { return !client->loading.get(); }));
        // Connected after the first loading, so the list holds only failures from here on.
        watches.emplace_back (client->taskFailed.connect ([this] (ZantorSFTPClient::Task t)
                                                          { failed.push_back (t); }));

        // The page is built with an empty key and while inactive. Setting the key and then the
        // active flag afterwards takes it through the same changes as a page that is opened on a
        // connected switcher.
        page = std::make_unique<ZantorShowComponent> (*session, deviceKey, active, chooser, clock);
        deviceKey.set (rig->key);
        active.set (true);
    }

    void TearDown() override
    {
        // A test that stopped early may leave alerts open. Each is ended with result 0, and the
        // loop goes on until no alert is left.
        while (auto* alert = testing_support::openAlert())
            alert->exitModalState (0);
        // The answers of the alerts just ended run in posted calls. They are delivered while the
        // page still exists, since they may belong to it.
        testing_support::deliverPostedMessages();
        // The order follows who uses whom: the page works on the rig's model and the session's
        // client, the client talks to the store. The store therefore goes last, after the base
        // fixture has taken down the session.
        page.reset();
        rig.reset();
        SessionFixture::TearDown();
        store.reset();
    }

    // Steps the manual clock until the condition holds and returns false when the given number of
    // cycles runs out. No real time has to pass for the client's timing, so a wait that needs
    // longer gets more cycles, not a sleep.
    bool cycleUntil (const std::function<bool()>& condition, int cycles = 60)
    {
        return testing_support::cycleUntil (*client, clock, condition, cycles);
    }

    /** Answers the open alert; false when none is open or it lacks the button. */
    bool answer (const juce::String& text)
    {
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return testing_support::openAlertButton (text) != nullptr; },
                                                   2000))
            return false;
        // Taken before the click, because the alert may be deleted while it closes. The safe
        // pointer then turns null, which the wait below accepts as closed.
        juce::Component::SafePointer<juce::AlertWindow> alert (testing_support::openAlert());
        testing_support::openAlertButton (text)->triggerClick();
        // The click ends the alert's modal state; its answer runs in a call posted then.
        return testing_support::runMessageLoopUntil ([&]
                                                     { return alert == nullptr || !alert->isCurrentlyModal (false); }) &&
               testing_support::deliverPostedMessages();
    }

    // Turns a path on the card into the file on this machine that the store serves for it. The
    // name is appended without a separator, so the client's folder strings have to end in one.
    juce::File inShowFolder (const juce::String& name) const { return store->local (client->getCurrentShowFolder() + name); }
    juce::File inShowsFolder (const juce::String& name) const { return store->local (client->getShowsFolder() + name); }
    ZantorInfo& model() { return rig->model(); }
    ZANTORProgressOverlay& overlay() { return page->getOverlay(); }

    // The names of the shows the emulator was told to load, in the order received. Only the last
    // argument of a message is read, and a message with no arguments or with a last one that is no
    // string is left out; the size check also keeps the index from becoming -1.
    juce::StringArray showLoads() const
    {
        juce::StringArray loads;
        for (const auto& m : rig->server.getReceived())
            if (m.getAddressPattern().toString() == "/show/load" && m.size() >= 1 && m[m.size() - 1].isString())
                loads.add (m[m.size() - 1].getString());
        return loads;
    }

    // Declared before the cache home, which is initialised from it. Members are destroyed in
    // reverse, so the environment variable is restored before the folder goes.
    testing_support::TempDirectory work{"corvane-showpage"};
    ScopedCacheHome cacheHome{work.dir.getChildFile ("cache")};
    // Months count from 0 in juce::Time, so month 4 is May and this moment prints as 2026-05-03
    // 10:20:30, as the export folder names show.
    ManualClock clock{5000, juce::Time (2026, 4, 3, 10, 20, 30)};
    std::unique_ptr<emulators::SwitcherFileStore> store;
    std::unique_ptr<ZantorSessionRig> rig;
    ZantorSFTPClient* client = nullptr;
    // Stands in for the native choosers: it hands back the answer set beforehand and records the
    // title of each request. A test must set the answer before the click that opens a chooser.
    FolderChooserProbe chooser;
    // The page follows this property and the next one, and the tests change them to switch its
    // device. Both, like the chooser and the clock, are declared before the page so that they
    // outlive it.
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};
    Property_Base<bool> active{false};
    std::unique_ptr<ZantorShowComponent> page;
    std::vector<ZantorSFTPClient::Task> failed;
};
} // namespace

//==============================================================================
// Import

TEST_F (ZantorShowPageTest, AFolderImportsEndToEndAndLoadsTheNewShow)
{
    // Stands for the media of the show that was on the card before; the import has to remove it.
    inShowFolder ("old.png").replaceWithText ("old");
    const auto folder = work.dir.getChildFile ("Evening show");
    ASSERT_TRUE (folder.getChildFile ("logos").createDirectory());
    ASSERT_TRUE (writePicture (folder.getChildFile ("logos/brand.png"), 64, 36, juce::Colours::red));
    ASSERT_TRUE (writePicture (folder.getChildFile ("still.png"), 64, 36, juce::Colours::blue));
    ASSERT_TRUE (folder.getChildFile ("Evening.zantorx").replaceWithText ("<ZantorShow name=\"Evening\"/>"));
    // The folder has one show file at its top, a picture beside it and a picture in a subfolder,
    // so the import has to sort the show file from the media and keep the subfolder.
    chooser.answer = folder;

    click (page->getImportButton());
    ASSERT_TRUE (answer (juce::translate ("Continue")));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return overlay().active.get(); }));
    // The folder is checked first (off the message thread), then its files go.
    EXPECT_EQ (overlay().title.get(), "Checking Evening show");
    // Only a folder that passed the check gets this title, so the wait also shows that the check
    // ended well.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return overlay().title.get() == "Importing Evening show"; }));
    EXPECT_FALSE (overlay().finished.get());
    EXPECT_EQ (chooser.titles, juce::StringArray ("Please select the directory to import from"));

    // Each step of the clock lets the client run one cycle, and a loaded machine spends
    // several steps on one upload: the bound is generous, the wait ends when the import does.
    ASSERT_TRUE (cycleUntil ([&]
                             { return !overlay().active.get(); },
                             300))
        << "the overlay shows: " << overlay().title.get();
    // The import sends two loads: the default show first, and the imported show by its file name
    // last.
    EXPECT_EQ (showLoads().joinIntoString (","), "__DefaultShow__,Evening.zantorx");
    // The show file lands in the folder of the shows, while the media go to the current show's
    // folder with their relative paths, so logos/brand.png stays below logos.
    EXPECT_TRUE (inShowsFolder ("Evening.zantorx").existsAsFile());
    EXPECT_TRUE (inShowFolder ("still.png").existsAsFile());
    EXPECT_TRUE (inShowFolder ("logos/brand.png").existsAsFile());
    EXPECT_FALSE (inShowFolder ("old.png").exists()) << "the card's media were replaced";
}

TEST_F (ZantorShowPageTest, TwoShowFilesAreRefusedWithCloseAndTheCardIsUnchanged)
{
    inShowFolder ("old.png").replaceWithText ("old");
    const auto folder = work.dir.getChildFile ("Twice");
    ASSERT_TRUE (folder.createDirectory());
    // Two show files side by side leave open which one is meant, and the whole folder is refused.
    folder.getChildFile ("a.zantorx").replaceWithText ("<ZantorShow/>");
    folder.getChildFile ("b.zantorx").replaceWithText ("<ZantorShow/>");
    chooser.answer = folder;

    click (page->getImportButton());
    ASSERT_TRUE (answer (juce::translate ("Continue")));
    ASSERT_TRUE (cycleUntil ([&]
                             { return overlay().finished.get(); },
                             10));
    // The overlay has two flags. Active means it is up; finished means the work has ended with a
    // message that waits for Close. A refusal has both set, while a success ends with active off
    // and finished never set.
    EXPECT_TRUE (overlay().active.get());
    EXPECT_EQ (overlay().title.get(), "Invalid show folder");
    EXPECT_TRUE (overlay().getCloseButton().isVisible());
    // Not even the default show was loaded, although a real import begins with that, so the
    // refusal came before the switcher was touched.
    EXPECT_TRUE (showLoads().isEmpty());
    EXPECT_TRUE (inShowFolder ("old.png").existsAsFile());

    click (overlay().getCloseButton());
    // The effect of the close button may arrive as a posted call, so the queue is emptied before
    // the overlay's visibility is read.
    testing_support::deliverPostedMessages();
    EXPECT_FALSE (overlay().isVisible());
}

TEST_F (ZantorShowPageTest, CancelledQuestionsSendNothing)
{
    // Remembers how much the emulator has received so far; the last check looks only at what came
    // after it.
    const auto mark = rig->mark();
    // The warning answered Cancel.
    click (page->getImportButton());
    ASSERT_TRUE (answer (juce::translate ("Cancel")));
    // The folder chooser opens only after Continue, so a cancelled warning leaves no title behind.
    EXPECT_TRUE (chooser.titles.isEmpty());
    // Continue, then the folder chooser cancelled.
    chooser.answer = juce::File();
    click (page->getImportButton());
    ASSERT_TRUE (answer (juce::translate ("Continue")));
    // The result is not tested here because the count below fails with a clearer message.
    testing_support::runMessageLoopUntil ([&]
                                          { return chooser.titles.size() >= 1; });
    // Lets anything the page might do with the empty answer run, so that the checks for nothing
    // happening are made after it had its chance.
    testing_support::deliverPostedMessages();
    EXPECT_EQ (chooser.titles.size(), 1);
    // The export's and the logo's choosers cancelled.
    click (page->getExportButton());
    // The file chooser has an answer of its own. The export just clicked still gets the empty
    // folder set further up, so both of these choosers are cancelled.
    chooser.fileAnswer = juce::File();
    click (page->getChangeButton());
    testing_support::runMessageLoopUntil ([&]
                                          { return chooser.titles.size() >= 3; });
    testing_support::deliverPostedMessages();
    // One title from the import, one from the export and one from the logo. The cancelled warning
    // added none.
    EXPECT_EQ (chooser.titles.size(), 3);
    // A single entry for three choosers: only the logo's file chooser passes a filter.
    EXPECT_EQ (chooser.wildcards, juce::StringArray ("*.png;*.jpg;*.jpeg;"));
    EXPECT_FALSE (overlay().active.get());
    EXPECT_EQ (client->hasPendingTasks(), 0);
    EXPECT_TRUE (rig->addressesSince (mark).isEmpty()) << rig->addressesSince (mark).joinIntoString (",");
}

//==============================================================================
// The default show

TEST_F (ZantorShowPageTest, TheDefaultShowLoadsAfterContinueAndNeverWhileStreaming)
{
    // The same question is asked twice, first refused and then confirmed. The single load expected
    // afterwards has to come from the second one.
    click (page->getDefaultShowButton());
    ASSERT_TRUE (answer (juce::translate ("Cancel")));
    click (page->getDefaultShowButton());
    ASSERT_TRUE (answer (juce::translate ("Continue")));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return showLoads().size() == 1; }));
    EXPECT_EQ (showLoads().joinIntoString (","), "__DefaultShow__");

    // Asked, then streaming starts before the answer.
    click (page->getDefaultShowButton());
    // The alert is already open when the switcher reports that it is live. The page must therefore
    // look at the live state again when the answer comes, and not only when the button is clicked.
    rig->push (juce::OSCMessage ("/show/live", 1));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return model().live.get(); }));
    ASSERT_TRUE (answer (juce::translate ("Continue")));
    ASSERT_TRUE (rig->waitUntilDelivered()); // whatever the answer sent
    // Still the one load from before the stream; the confirmed question added none.
    EXPECT_EQ (showLoads().size(), 1);
}

//==============================================================================
// Export

TEST_F (ZantorShowPageTest, TwoExportsInOneSecondMakeTwoFoldersEachWithOneShowFile)
{
    inShowFolder ("still.png").replaceWithText ("still");
    // The file name and the show's name differ in case on purpose: the export finds the file by
    // showFile and writes it under showName, so morning.zantorx comes out as Morning.zantorx.
    inShowsFolder ("morning.zantorx").replaceWithText ("<ZantorShow/>");
    model().showFile.set ("morning.zantorx");
    model().showName.set ("Morning");
    // The client has to know the card's content before the export starts, so this waits for its
    // list to hold something.
    ASSERT_TRUE (cycleUntil ([&]
                             { return client->items.size() >= 1; }));
    const auto out = work.dir.getChildFile ("exports");
    ASSERT_TRUE (out.createDirectory());
    chooser.answer = out;

    // The titles the overlay shows as it comes up: an export's downloads start at once and
    // may be done within the same turn of the message loop.
    juce::StringArray shown;
    // Declared after the list it writes to, so the connection is cut before the list is destroyed.
    sigslot::scoped_connection watchOverlay = overlay().active.changed.connect ([&] (bool active)
                                                                                {
        if (active)
            shown.add (overlay().title.get()); });
    for (int i = 0; i < 2; ++i)
    {
        // The waits in the loop move the clock on. Setting the time back gives the second export
        // the same time stamp as the first, which forces the name clash.
        clock.setWallTime (juce::Time (2026, 4, 3, 10, 20, 30)); // both in one second
        click (page->getExportButton());
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return shown.size() > i; }));
        EXPECT_EQ (shown[i], "Exporting Morning");
        // Stops on either outcome, so a failed export ends the wait at once and its message is
        // printed below, instead of the cycles running out.
        ASSERT_TRUE (cycleUntil ([&]
                                 { return !overlay().active.get() || overlay().finished.get(); }));
        EXPECT_FALSE (overlay().finished.get()) << overlay().title.get();
    }
    // The second folder gets "(2)" after the time stamp, and sorts first because '(' comes before
    // '/'. The month reads 05 for the clock's month 4.
    EXPECT_EQ (filesBelow (out), "Morning_2026-05-03_10-20-30(2)/Morning.zantorx,Morning_2026-05-03_10-20-30(2)/still.png,"
                                 "Morning_2026-05-03_10-20-30/Morning.zantorx,Morning_2026-05-03_10-20-30/still.png");
    for (const auto& folder : out.findChildFiles (juce::File::findDirectories, false))
    {
        // The renamed show file must be the only one: a second copy under its old name would make
        // the folder invalid for a later import, which refuses two.
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*.zantorx").size(), 1) << folder.getFileName();
        struct stat info
        {
        };
        ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
        // The mask drops the file type bits and keeps the permissions. 0700 leaves the folder to
        // its owner alone.
        EXPECT_EQ (info.st_mode & 0777, 0700u) << "the show file holds the stream keys";
    }
}

TEST_F (ZantorShowPageTest, ExportFolderNamesStayInsideTheChosenFolder)
{
    const auto chosen = work.dir.getChildFile ("chosen");
    ASSERT_TRUE (chosen.createDirectory());
    // Month 0 is January, hence 01 in the expected names.
    const juce::Time at (2026, 0, 2, 3, 4, 5);
    struct Case
    {
        juce::String showName;
        juce::String folder;
    };
    // Slashes and backslashes are dropped while dots stay: "../x" becomes "..x", an ordinary name
    // that no longer climbs. An empty show name leaves only the underscore and the time stamp,
    // which is still a usable folder name.
    for (const auto& c : {Case{"../x", "..x_2026-01-02_03-04-05"}, Case{"", "_2026-01-02_03-04-05"}, Case{"a/b\\c", "abc_2026-01-02_03-04-05"},
                          Case{"/tmp/x", "tmpx_2026-01-02_03-04-05"}})
    {
        const auto target = ZantorShowComponent::exportFolderFor (chosen, c.showName, at);
        EXPECT_EQ (target.getParentDirectory(), chosen) << c.showName;
        EXPECT_EQ (target.getFileName(), c.folder) << c.showName;
    }
    // Takes the name that the first case produced, so the same arguments now have to give another
    // one. The function only picks a name; creating the folder is left to its caller, which is why
    // the result must not exist yet.
    ASSERT_TRUE (chosen.getChildFile ("..x_2026-01-02_03-04-05").createDirectory());
    const auto sibling = ZantorShowComponent::exportFolderFor (chosen, "../x", at);
    EXPECT_EQ (sibling.getParentDirectory(), chosen);
    EXPECT_FALSE (sibling.exists()) << "an existing folder is never reused or deleted";
}

//==============================================================================
// The logo

TEST_F (ZantorShowPageTest, APageAndALogoOpenedAfterARefusalShowTheReason)
{
    const juce::String problem ("Switcher [127.0.0.1]:22: its host key differs from the recorded one; the connection was refused.");
    // The old page goes before the problem is set, so the new page cannot have heard of it through
    // a change and has to read the current value.
    page.reset();
    client->connectionProblem.set (problem);

    page = std::make_unique<ZantorShowComponent> (*session, deviceKey, active, chooser, clock);
    // The key already holds the rig's device. Passing through the empty key makes setting it a
    // real change for the new page.
    deviceKey.set (emptySessionKey);
    deviceKey.set (rig->key);
    EXPECT_TRUE (overlay().active.get());
    EXPECT_EQ (overlay().title.get(), problem);
    EXPECT_EQ (page->getLogo().getProblemText(), problem) << "the logo view says why it has no logo";
    EXPECT_EQ (page->getLogo().getTooltip(), problem);

    // Mended: the reason goes from the logo view.
    client->connectionProblem.set ({});
    // The logo view follows the property, so clearing it takes the text away without a new page.
    EXPECT_TRUE (page->getLogo().getProblemText().isEmpty());
}

TEST_F (ZantorShowPageTest, AListedLogoShowsInBothThumbnailsAndAMissingOneIsReportedOnce)
{
    ASSERT_TRUE (inShowFolder ("logos").createDirectory());
    ASSERT_TRUE (writePicture (inShowFolder ("logos/brand.png"), 30, 20, juce::Colours::green));
    // A second logo view on the same device. It and the page's view each need the picture, and the
    // test checks that both get it.
    ZantorShowButton button (*session, deviceKey, juce::Font (16.0f), &chooser, clock);
    deviceKey.set (emptySessionKey);
    deviceKey.set (rig->key);

    model().logoFile.set ("brand.png");
    ASSERT_TRUE (cycleUntil ([&]
                             { return page->getLogo().getImageComponent().isVisible() && button.getLogo().getImageComponent().isVisible(); }));
    // 30 is the width of the picture written to the card, so this is that picture and not a
    // placeholder.
    EXPECT_EQ (page->getLogo().getImageComponent().getImage().getWidth(), 30);
    struct stat info
    {
    };
    // The copies folder lies below the cache home that the fixture redirects, so its permissions
    // are those the code gave it in this test. Only its owner may enter it.
    ASSERT_EQ (::stat (ZantorLogo::copiesFolder().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    int missing = 0;
    sigslot::scoped_connection count = button.getLogo().missingLogo.connect ([&]
                                                                             { ++missing; });
    model().logoFile.set ("gone.png");
    // The overlay finishes only when the fetch of the missing file has failed, which takes some of
    // the client's cycles.
    ASSERT_TRUE (cycleUntil ([&]
                             { return overlay().finished.get(); }));
    EXPECT_EQ (overlay().title.get(), "Missing logo file gone.png on uSD card.");
    EXPECT_FALSE (page->getLogo().getImageComponent().isVisible());
    EXPECT_FALSE (button.getLogo().getImageComponent().isVisible());
    click (overlay().getCloseButton());
    testing_support::deliverPostedMessages();
    // The condition is never true, so this simply runs four more cycles and gives a second report
    // the time to appear.
    cycleUntil ([]
                { return false; },
                4);
    EXPECT_FALSE (overlay().active.get()) << "reported once";
    // Counted on the button's view, while the overlay above belongs to the page: each of them
    // reports the loss once.
    EXPECT_EQ (missing, 1);
}

// The logo comes from the switcher: it passes the checks a local upload passes before a
// decoder sees it (a GIF the framework would decode, or one past the switcher's frame, shows
// nothing), and a good one after it shows.
TEST_F (ZantorShowPageTest, ALogoWhoseHeaderIsNoPictureTheSwitcherTakesShowsNothing)
{
    ASSERT_TRUE (inShowFolder ("logos").createDirectory());
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0, '!', 0xf9, 4, 1, 0, 0, 0, 0,
                           ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    // The content is a GIF under a .png name, so a check of the extension alone would let it
    // through.
    ASSERT_TRUE (inShowFolder ("logos/gif.png").replaceWithData (gif, sizeof (gif)));
    // Too wide at 4000 pixels against the limit of 1920, yet only 8 high, so the width is what
    // decides.
    ASSERT_TRUE (writePicture (inShowFolder ("logos/huge.png"), 4000, 8, juce::Colours::red));
    ASSERT_TRUE (writePicture (inShowFolder ("logos/good.png"), 30, 20, juce::Colours::green));

    for (const char* name : {"gif.png", "huge.png"})
    {
        model().logoFile.set (name);
        // The download is pending as soon as the name is set. Without this check the wait below
        // could end at once on a fetch that never began.
        ASSERT_TRUE (page->getLogo().isDownloadPending()) << name;
        ASSERT_TRUE (cycleUntil ([&]
                                 { return !page->getLogo().isDownloadPending(); }))
            << name << ": fetched and judged";
        // The copy is there but not shown, which tells a picture refused after its download from
        // one that failed to arrive.
        EXPECT_TRUE (page->getLogo().getLocalCopy().existsAsFile()) << name << ": the copy arrived";
        EXPECT_FALSE (page->getLogo().getImageComponent().isVisible()) << name;
    }
    model().logoFile.set ("good.png");
    ASSERT_TRUE (cycleUntil ([&]
                             { return page->getLogo().getImageComponent().isVisible(); }));
    EXPECT_EQ (page->getLogo().getImageComponent().getImage().getWidth(), 30);
}

TEST_F (ZantorShowPageTest, ALogoNameThatIsNoPlainFileNameTouchesNothing)
{
    const auto outside = work.dir.getChildFile ("outside.png");
    ASSERT_TRUE (writePicture (outside, 10, 10, juce::Colours::white));
    // In turn: a path that climbs out, an absolute path to a real picture, a path with a
    // subfolder, the parent folder, and a name of 260 characters, more than the 255 bytes that
    // common file systems allow.
    const juce::StringArray names{"../../etc/x", outside.getFullPathName(), "x/y.png", "..", juce::String::repeatedString ("a", 256) + ".png"};
    for (const auto& name : names)
    {
        model().logoFile.set (name);
        // Looked at right after the set, with no cycle in between: the name is refused before
        // anything is queued, not by a download that fails.
        EXPECT_EQ (client->hasPendingTasks(), 0) << name;
        EXPECT_FALSE (page->getLogo().getImageComponent().isVisible()) << name;
        EXPECT_EQ (page->getLogo().getLocalCopy(), juce::File()) << name;
    }
    // juce::File::getChildFile returns an absolute path as it is, so a view that joined the name
    // to its folder unchecked would have worked on this very file.
    EXPECT_TRUE (outside.existsAsFile());
}

TEST_F (ZantorShowPageTest, ATooWidePictureIsRefusedBeforeTheLogoIsTouched)
{
    ASSERT_TRUE (inShowFolder ("logos").createDirectory());
    ASSERT_TRUE (writePicture (inShowFolder ("logos/brand.png"), 30, 20, juce::Colours::green));
    model().logoFile.set ("brand.png");
    ASSERT_TRUE (cycleUntil ([&]
                             { return page->getLogo().getImageComponent().isVisible(); }));
    const auto wide = work.dir.getChildFile ("wide.png");
    ASSERT_TRUE (writePicture (wide, 2000, 500, juce::Colours::red));
    chooser.fileAnswer = wide;
    const auto mark = rig->mark();
    click (page->getChangeButton());
    // Only the message loop runs here and no client cycle: the picture is judged on this machine,
    // before any transfer.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return overlay().finished.get(); }));
    EXPECT_EQ (overlay().title.get(), "Width bigger than 1920 pixels");
    // Messages still under way have to arrive before their absence means anything.
    ASSERT_TRUE (rig->waitUntilDelivered());
    EXPECT_EQ (model().logoFile.get(), "brand.png");
    EXPECT_FALSE (rig->addressesSince (mark).contains ("/show/logoFile"));
    EXPECT_EQ (client->hasPendingTasks(), 0);
}

TEST_F (ZantorShowPageTest, ALogoCheckHeldByItsDriveLeavesTheWindowAnsweringAndItsResultShowsOnceTheFileAnswers)
{
    testing_support::HeldCheck held;
    // The client calls this hook ahead of its file check, and the hook blocks there until it is
    // released. That plays a drive that does not respond.
    client->beforeFileCheck = held.hold();
    struct Case
    {
        const char* label;
        int width;
        const char* result; // empty: uploaded
    };
    const Case cases[] = {
        {"refused", 2000, "Width bigger than 1920 pixels"},
        {"uploaded", 40, ""},
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.label);
        // Both signals are still set from the case before. Left so, the second case would seem
        // held and be let go at once.
        held.gate->entered.reset();
        held.gate->released.reset();
        const auto picture = work.dir.getChildFile (juce::String (k.label) + ".png");
        ASSERT_TRUE (writePicture (picture, k.width, 20, juce::Colours::red));
        chooser.fileAnswer = picture;
        click (page->getChangeButton());
        ASSERT_TRUE (held.waitUntilHeld());
        // The held check sits on another thread; on the message thread it would freeze the window
        // until the release.
        EXPECT_FALSE (held.heldOnMessageThread());
        EXPECT_TRUE (testing_support::windowAnswers()) << "the window answers while the file does not";
        EXPECT_EQ (overlay().title.get(), "Checking " + picture.getFileName());
        EXPECT_TRUE (overlay().active.get());
        EXPECT_FALSE (overlay().finished.get());
        EXPECT_EQ (client->hasPendingTasks(), 0) << "nothing is queued before the check has ended";

        held.release();
        // An empty result marks the case that is uploaded: 2000 pixels exceed the limit and end in
        // the message, 40 pass and go to the card.
        if (juce::String (k.result).isNotEmpty())
        {
            ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return overlay().finished.get(); }));
            EXPECT_EQ (overlay().title.get(), k.result);
            EXPECT_EQ (client->hasPendingTasks(), 0);
        }
        else
        {
            // Needs client cycles, unlike the refusal above, because the picture is really
            // transferred before the model takes its name.
            ASSERT_TRUE (cycleUntil ([&]
                                     { return model().logoFile.get() == picture.getFileName() && !overlay().active.get(); }));
            EXPECT_TRUE (inShowFolder ("logos/" + picture.getFileName()).existsAsFile());
        }
    }
    // The hook belongs to a local of this test, while the client lives on into TearDown, so it is
    // taken out before that local goes.
    client->beforeFileCheck = nullptr;
}

TEST_F (ZantorShowPageTest, AFailedLogoUploadSaysWhyAndTheShowKeepsItsLogo)
{
    ASSERT_TRUE (inShowFolder ("logos").createDirectory());
    ASSERT_TRUE (writePicture (inShowFolder ("logos/old.png"), 30, 20, juce::Colours::green));
    model().logoFile.set ("old.png");
    ASSERT_TRUE (cycleUntil ([&]
                             { return page->getLogo().getImageComponent().isVisible(); }));
    // Something of the user's holds the name of the folder the new logo waits in.
    ASSERT_TRUE (inShowFolder (ZantorSFTPClient::logoStagingFolderName()).replaceWithText ("the user's"));
    const auto picture = work.dir.getChildFile ("brand.png");
    ASSERT_TRUE (writePicture (picture, 40, 20, juce::Colours::red));
    chooser.fileAnswer = picture;
    // Setting old.png above may have sent its own /show/logoFile. It has to arrive before the mark
    // is taken, or the check for no such message would count it.
    ASSERT_TRUE (rig->waitUntilDelivered());
    const auto mark = rig->mark();
    click (page->getChangeButton());
    ASSERT_TRUE (cycleUntil ([&]
                             { return overlay().finished.get(); }));
    // The page puts its own sentence first and the client's reason on the next line. Only the
    // start is compared, as the rest depends on the folder.
    EXPECT_TRUE (overlay().title.get().startsWith (ZantorShowComponent::logoUploadFailedText() + "\nError  creating remote folder:"))
        << overlay().title.get();
    EXPECT_TRUE (page->getPendingLogo().isEmpty());
    ASSERT_TRUE (rig->waitUntilDelivered());
    EXPECT_EQ (model().logoFile.get(), "old.png");
    EXPECT_FALSE (rig->addressesSince (mark).contains ("/show/logoFile")) << "the switcher keeps showing its logo";
    EXPECT_TRUE (inShowFolder ("logos/old.png").existsAsFile());
    // The new picture waits in the staging folder before it enters logos, so a failure at that
    // folder leaves nothing of it among the logos.
    EXPECT_FALSE (inShowFolder ("logos/brand.png").exists());
    EXPECT_TRUE (page->getLogo().getImageComponent().isVisible());
}

TEST_F (ZantorShowPageTest, AGoodPictureUploadsAndTheSameNameWithANewImageShowsTheNewOne)
{
    const auto chosenFolder = work.dir.getChildFile ("pick");
    ASSERT_TRUE (chosenFolder.createDirectory());
    const auto picture = chosenFolder.getChildFile ("brand.png");
    ASSERT_TRUE (inShowFolder ("logos").createDirectory());
    ASSERT_TRUE (writePicture (inShowFolder ("logos/old.png"), 30, 20, juce::Colours::green));
    model().logoFile.set ("old.png");
    ASSERT_TRUE (cycleUntil ([&]
                             { return page->getLogo().getImageComponent().isVisible(); }));
    struct Upload
    {
        int width;
        juce::Colour colour;
        // The show keeps its logo until the new one is in; the same name again is cleared
        // first so that the switcher reads the new file.
        const char* sent;
    };
    // The first pass replaces old.png, so one message with the new name is enough. In the second
    // the show already uses brand.png, so an empty name goes out before it. The bar separates the
    // expected messages.
    for (const auto& upload : {Upload{40, juce::Colours::red, "/show/logoFile s:brand.png"},
                               Upload{60, juce::Colours::blue, "/show/logoFile s:|/show/logoFile s:brand.png"}})
    {
        const auto width = upload.width;
        // Each pass overwrites the same local file with another width, 40 and then 60, which is
        // how the new picture is recognised later.
        ASSERT_TRUE (writePicture (picture, width, 20, upload.colour));
        chooser.fileAnswer = picture;
        const auto mark = rig->mark();
        // What the page shows while its upload runs, seen as the upload starts (it starts
        // at once and may end within the same turn of the message loop).
        juce::StringArray whileUploading;
        // Connected anew in each pass and cut at its end, so the list holds only what this upload
        // showed.
        sigslot::scoped_connection watchStart = client->taskStarted.connect ([&] (ZantorSFTPClient::Task t)
                                                                             {
            if (t.type == ZantorSFTPClient::upload)
                whileUploading.add (page->getPendingLogo() + "|" + overlay().title.get()); });
        click (page->getChangeButton());
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !whileUploading.isEmpty(); }));
        // Already at the start of the upload the page names the logo to come and the overlay shows
        // the transfer.
        EXPECT_EQ (whileUploading[0], "brand.png|Uploading brand.png");
        // In the second pass the model may hold the name all along, so it is the overlay's going
        // that marks the end there.
        ASSERT_TRUE (cycleUntil ([&]
                                 { return model().logoFile.get() == "brand.png" && !overlay().active.get(); }));
        EXPECT_TRUE (inShowFolder ("logos/brand.png").existsAsFile());
        const auto expected = juce::StringArray::fromTokens (upload.sent, "|", "");
        // Takes the messages whose address begins with the given text and expects as many as the
        // pass lists, which also fixes their order.
        const auto sent = rig->receivedSince (mark, expected.size(), "/show/logoFile");
        EXPECT_EQ (sent, expected);
        // Visibility alone proves nothing, as the former picture is still shown; the width tells
        // when the new one has replaced it.
        ASSERT_TRUE (cycleUntil ([&]
                                 { return page->getLogo().getImageComponent().isVisible() && page->getLogo().getImageComponent().getImage().getWidth() == width; }))
            << "the logo shows the picture just uploaded";
    }
    EXPECT_TRUE (failed.empty());
}

TEST_F (ZantorShowPageTest, DisplayAndPositionSetTheModelAndFollowTheSwitcher)
{
    auto mark = rig->mark();
    click (page->getDisplaySwitch());
    EXPECT_TRUE (model().logoEnable.get());
    // The list's ids are one above the corner's number, because a juce::ComboBox reserves 0 for no
    // selection: id 4 is corner 3, the bottom right. The synchronous notification makes the
    // model's value readable on the next line.
    page->getPositionList().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (model().logoPosition.get(), ZantorInfo::logoBottomRight);
    // The remote control's wire form of the corner is its number.
    EXPECT_EQ (rig->receivedSince (mark, 2, "/show/logo"), (juce::StringArray{"/show/logoEnable i:1", "/show/logoPosition i:3"}));

    mark = rig->mark();
    page->getPositionList().setSelectedId (4, juce::sendNotificationSync);
    // The same id is chosen again with a fresh mark, so anything found here would be a needless
    // repeat.
    EXPECT_TRUE (rig->receivedSince (mark, 0, "/show/logo").isEmpty()) << "the current corner again sends nothing";

    rig->push (juce::OSCMessage ("/show/logoEnable", 0));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return !model().logoEnable.get(); }));
    EXPECT_FALSE (page->getDisplaySwitch().getToggleState());
    // The way back uses the same offset: corner 1 from the switcher selects id 2, the top right.
    rig->push (juce::OSCMessage ("/show/logoPosition", 1));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return model().logoPosition.get() == ZantorInfo::logoTopRight; }));
    EXPECT_EQ (page->getPositionList().getSelectedId(), 2);
}

TEST_F (ZantorShowPageTest, AnExportsFailedLogoDownloadIsNotTheLogosOwn)
{
    ASSERT_TRUE (inShowFolder ("logos").createDirectory());
    ASSERT_TRUE (writePicture (inShowFolder ("logos/brand.png"), 30, 20, juce::Colours::green));
    model().logoFile.set ("brand.png");
    // The view has to finish its own fetch first, so that the later failure can only be the
    // export's.
    ASSERT_TRUE (cycleUntil ([&]
                             { return !page->getLogo().isDownloadPending(); }));
    ASSERT_TRUE (page->getLogo().getImageComponent().isVisible());

    // The switcher names a logo it lost; the export's download of it fails first.
    inShowFolder ("logos/brand.png").deleteFile();
    inShowsFolder ("morning.zantorx").replaceWithText ("<ZantorShow/>");
    model().showFile.set ("morning.zantorx");
    model().showName.set ("Morning");
    const auto out = work.dir.getChildFile ("exports");
    ASSERT_TRUE (out.createDirectory());
    chooser.answer = out;
    click (page->getExportButton());
    // The export of a show whose logo is gone ends with a message and does not close the overlay
    // as a success would.
    ASSERT_TRUE (cycleUntil ([&]
                             { return overlay().finished.get(); }));
    EXPECT_EQ (overlay().title.get(), ZantorShowExporter::errorText() + "\nError  downloading media:\n /logos/brand.png");
    // Both downloads ask for the same remote file, so the logo view must tell its own task from
    // the export's by more than the path. Taking this failure for its own would hide a picture it
    // still holds.
    EXPECT_TRUE (page->getLogo().getImageComponent().isVisible()) << "the logo's own copy is untouched";
}
