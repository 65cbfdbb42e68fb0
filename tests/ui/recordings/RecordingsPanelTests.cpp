/*
 * Drives a whole recordings page through its properties and buttons and checks what it shows:
 * layout, status text, busy bar, Transfer Mode prompt, delete dialog, damaged-names notice and
 * what screen readers can reach. Tests choose a device by setting the shared device key; the page
 * then takes a folder from the local setting, a transmitter's storage path or a console's drive
 * path, and the contents model scans it. Scan results arrive while the message loop runs, so tests
 * wait on the model's scanning flag and the rig's list counter before they look at rows. A console
 * in transfer mode 0 is held behind the prompt until Continue writes mode 1. The last test needs
 * no page and checks a plain table of device classes.
 */
#include "ui/recordings/RecordingsPanel.h"

#include "core/ApplicationSettings.h"
#include "core/DeviceClasses.h"
#include "core/DeviceDefaultRecords.h"
#include "core/DeviceFactoryTable.h"
#include "core/OutputDeviceWatcher.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/recordings/ExportPanel.h"
#include "ui/recordings/RecordingListPanel.h"
#include "ui/recordings/WaveformPanel.h"
#include "ui/shell/RightPanel.h"

#include "RecordingsPageRig.h"
#include "SessionTestFixture.h"
#include "emulators/audio/TestAudioDeviceType.h"

using namespace recordings_rig;

namespace
{
using UID = BaseSessionInfo::UID;

// The bases are built before the members below and destroyed after them, so the contents model,
// player and exporter outlive anything the page refers to. GoogleTest makes a new instance for
// each test, so counters such as `listed` start at zero every time.
struct PageTest : SessionFixture,
                  RecordingsParts
{
    void SetUp() override
    {
        // The base set-up comes first because the page is built from the session and device
        // objects dereferenced below.
        SessionFixture::SetUp();
        audio->outputs = {{"Speakers"}};
        watcher = std::make_unique<OutputDeviceWatcher> (juce::StringArray{"Ulbrek"},
                                                         OutputDeviceWatcher::DeviceSource{[s = audio]
                                                                                           { return std::make_unique<emulators::TestAudioDeviceType> (s); },
                                                                                           {}},
                                                         0);
        // The settings take the watcher by reference and the page takes the settings, which fixes
        // the order here: watcher, settings, page.
        settings = std::make_unique<ApplicationSettings> (*watcher, settingsFolder.dir);
        page = std::make_unique<RecordingsPanel> (*session, deviceKey, *hid, *player, sharedFormats, *exporter, nextTarget, previousTarget,
                                                  markerSearch, contents, clearSelection, *settings, chooser, interfaceEnabled);
        // The layout test's expected rectangles are worked out from this size.
        page->setSize (1000, 700);
    }

    void TearDown() override
    {
        // Taken down in reverse of SetUp: the page goes before the settings it was given, the
        // settings before the watcher, and all three before the session.
        page.reset();
        settings.reset();
        watcher.reset();
        SessionFixture::TearDown();
    }

    /** A console of that product with a slot; returns its key. */
    UID plugConsole (uint16_t productId, const juce::String& serial)
    {
        // Plugs the device first, since the key is made from the id that plugging returns. The
        // posted messages are then delivered so that the session can take in the device before a
        // caller looks up its slot.
        const auto key = makeDeviceKey (productId, plug (productId, serial));
        testing_support::deliverPostedMessages();
        return key;
    }

    /** A folder of `n` short recordings. */
    juce::File folderOf (int n)
    {
        // The folder name comes from the count alone, so two calls with the same `n` in one test
        // give the same folder. `folderOf (3)` yields Rec3 with r0.wav, r1.wav and r2.wav, each
        // 4800 samples at 48 kHz, a tenth of a second.
        const auto dir = temp.dir.getChildFile ("Rec" + juce::String (n));
        for (int i = 0; i < n; ++i)
            rec::wav (dir.getChildFile ("r" + juce::String (i) + ".wav"), 48000.0, 4800);
        // With `n` at 0 the loop writes nothing, so the folder has to be made here.
        dir.createDirectory();
        return dir;
    }

    // Suits the first scan of a test: any earlier list already satisfies `listed > 0`. For a later
    // scan, note `listed` beforehand and use `waitForList`. A failed assertion here leaves this
    // helper but not the calling test, which carries on with its next line.
    void waitForScan()
    {
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return !contents.scanning.get() && listed > 0; },
                                                           10000));
    }

    // Shared with the watcher's device source, which captures its own copy of the pointer.
    std::shared_ptr<emulators::TestAudioSystem> audio = std::make_shared<emulators::TestAudioSystem>();
    std::unique_ptr<OutputDeviceWatcher> watcher;
    testing_support::TempDirectory settingsFolder;
    std::unique_ptr<ApplicationSettings> settings;
    // The page is driven through these properties, so they are declared ahead of it and outlive
    // it.
    Property_Base<UID> deviceKey{RightPanel::noSelectionKey};
    Property_Base<uint64_t> nextTarget{noMarkerTarget}, previousTarget{noMarkerTarget};
    Property_Base<MarkerSearch> markerSearch{searchMarkers};
    sigslot::signal<> clearSelection;
    // Written from both sides: a test sets it as the main window would, and the page's delete
    // dialog turns it off while it shows.
    Property_Base<bool> interfaceEnabled{true};
    std::unique_ptr<RecordingsPanel> page;
};
} // namespace

TEST_F (PageTest, TheLayoutKeepsTheTopAt255AndGivesAnyWidthBelow450ToTheList)
{
    // At 1000 by 700 the top takes 255, leaving 700 - 255 = 445 below; the list takes 450 of the
    // width and the export panel the other 550. The 250 by 20 spinner is centred in the top: (1000
    // - 250) / 2 = 375, and (255 - 20) / 2 = 117.5, cut to 117.
    EXPECT_EQ (page->getWaveformPanel().getBounds(), juce::Rectangle<int> (0, 0, 1000, 255));
    EXPECT_EQ (page->getListPanel().getBounds(), juce::Rectangle<int> (0, 255, 450, 445));
    EXPECT_EQ (page->getExportPanel().getBounds(), juce::Rectangle<int> (450, 255, 550, 445));
    EXPECT_EQ (page->getSpinner().getBounds(), juce::Rectangle<int> (375, 117, 250, 20));
    // Smaller than both limits: the top is capped at the page's height of 200, so the list starts
    // there with no height, and the list's 400 uses up the width, leaving the export panel 0.
    page->setSize (400, 200);
    EXPECT_EQ (page->getListPanel().getBounds(), juce::Rectangle<int> (0, 200, 400, 0));
    EXPECT_EQ (page->getExportPanel().getWidth(), 0);
}

TEST_F (PageTest, TheStatusTableFollowsTheScanTheListAndTheTicks)
{
    // The path is set before the key, so the page has a location as soon as the local folder is
    // chosen.
    settings->LocalContentsPath.set (folderOf (3).getFullPathName());
    deviceKey.set (RightPanel::localFolderKey);
    EXPECT_TRUE (page->hasLocation());
    // No message loop runs between choosing the key and these checks, so they see the page in its
    // loading state.
    EXPECT_EQ (page->getMessageLabel().getText(), "Loading Recordings...") << "until the scan's result arrives";
    EXPECT_TRUE (page->getSpinner().isVisible());
    EXPECT_FALSE (page->getListPanel().isVisible());
    waitForScan();
    EXPECT_EQ (page->getMessageLabel().getText(), "Click a recording to get started");
    EXPECT_TRUE (page->getListPanel().isVisible());
    EXPECT_FALSE (page->getSpinner().isVisible());
    EXPECT_FALSE (page->getWaveformPanel().active.get()) << "inactive while a text shows";

    auto& list = page->getListPanel().getList();
    for (int i = 0; i < 3; ++i)
        list.getRow (i).selected.set (true);
    EXPECT_EQ (page->getMessageLabel().getText(), "3 recordings selected");
    list.getRow (0).selected.set (false);
    list.getRow (1).selected.set (false);
    EXPECT_EQ (page->getMessageLabel().getText(), "1 recording selected");
    EXPECT_TRUE (announced.contains ("3 recordings selected") || !page->isShowing());

    // Ticks and the selected index are separate states: with no tick left, selecting a row is what
    // hides the text and makes the waveform active.
    list.getRow (2).selected.set (false);
    contents.selectedIndex.set (1);
    EXPECT_FALSE (page->getMessageLabel().isVisible());
    EXPECT_TRUE (page->getWaveformPanel().active.get());

    // An empty folder says so.
    const auto empty = temp.dir.getChildFile ("Empty");
    empty.createDirectory();
    const int before = listed;
    settings->LocalContentsPath.set (empty.getFullPathName());
    // The key already names the local folder, so it leaves and comes back to give the page a real
    // change of device after the new path.
    deviceKey.set (RightPanel::noSelectionKey);
    deviceKey.set (RightPanel::localFolderKey);
    testing_support::runMessageLoopUntil ([&]
                                          { return listed > before || !contents.scanning.get(); },
                                          3000);
    // The first wait can end as soon as nothing is scanning, so this one waits for the text
    // itself. Neither result is checked; the expectation below decides.
    testing_support::runMessageLoopUntil ([&]
                                          { return page->getMessageLabel().getText() == "No recordings available"; });
    EXPECT_EQ (page->getMessageLabel().getText(), "No recordings available");
}

TEST_F (PageTest, AnEmptyLocalFolderSettingShowsTheBusyBarWithoutText)
{
    // The test sets no local path and the settings use a fresh temporary folder, so the key is
    // chosen while the page still has no location.
    deviceKey.set (RightPanel::localFolderKey);
    EXPECT_FALSE (page->hasLocation());
    EXPECT_TRUE (page->getSpinner().isVisible());
    EXPECT_FALSE (page->getMessageLabel().isVisible());
    EXPECT_FALSE (page->getListPanel().isVisible());
}

TEST_F (PageTest, ATransmitterWhoseStorageFailedToMountShowsTheError)
{
    const auto key = makeDeviceKey (45, plug (45, "TX-1")); // a class 6 transmitter
    testing_support::deliverPostedMessages();
    ASSERT_NE (session->findSlotIndex (key), -1);
    auto& wireless = session->getWirelessState (key);
    deviceKey.set (key);
    EXPECT_TRUE (page->getSpinner().isVisible()) << "no storage path yet";

    // The error takes the place of the busy bar although there is still no storage path.
    wireless.storageState.set (massStorageEnded);
    EXPECT_EQ (page->getMessageLabel().getText(), juce::translate ("MOUNTING_MASS_STORAGE_ERROR"));
    EXPECT_FALSE (page->getSpinner().isVisible());
    EXPECT_FALSE (page->getListPanel().isVisible());

    // Leaves the failed state before a path arrives, as a drive that mounts on a second try would.
    // The path reaches the list panel at once; its rows need the scan.
    wireless.storageState.set (massStorageMounting);
    const auto drive = folderOf (2);
    wireless.storagePath.set (drive.getFullPathName());
    EXPECT_EQ (page->getListPanel().location.get(), drive.getFullPathName());
    waitForScan();
    EXPECT_TRUE (page->getListPanel().isVisible());
}

TEST_F (PageTest, AConsoleOutOfTransferModeShowsThePromptAndContinueWritesModeOne)
{
    const auto key = plugConsole (48, "HX-1");
    // A key without a slot gets a record shared by all such devices, so the test stops here unless
    // the console really has one.
    ASSERT_NE (session->findSlotIndex (key), -1);
    auto& console = session->getConsoleState (key);
    console.transferMode.set ((TransferModeType)0);
    deviceKey.set (key);
    auto& overlay = page->getTransferOverlay();
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (page->transferPromptShown.get());
    EXPECT_FALSE (page->getSpinner().isVisible()) << "no busy bar under the prompt";
    EXPECT_EQ (overlay.getContinueButton().getDescription(), "Continue: Your Halvex will be placed into Transfer Mode.");
    EXPECT_TRUE (overlay.getMessage().contains ("Halvex"));
    EXPECT_FALSE (page->getListPanel().isAccessible());

    // Calling the handler directly runs it at once, so the checks that follow need no message
    // loop.
    overlay.getContinueButton().onClick();
    EXPECT_EQ ((int)console.transferMode.get(), 1);
    EXPECT_FALSE (page->transferPromptShown.get());
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (page->getSpinner().isVisible()) << "busy until the drive path arrives";
    EXPECT_TRUE (page->getListPanel().isAccessible());

    const auto drive = folderOf (2);
    console.drivePath.set (drive.getFullPathName());
    EXPECT_EQ (page->getListPanel().location.get(), drive.getFullPathName());
    waitForScan();
    EXPECT_TRUE (page->getListPanel().isVisible());

    // Mode 0 again drops the drive path and brings the prompt back.
    console.transferMode.set ((TransferModeType)0);
    // The page cleared a path held in the console's own state, so `hasLocation` is false until a
    // new path is set.
    EXPECT_TRUE (console.drivePath.get().isEmpty());
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FALSE (page->hasLocation());
}

TEST_F (PageTest, ContinueForADeviceWithoutAConsoleChangesNothingAnyPageShows)
{
    const auto console = plugConsole (48, "HX-1");
    session->getConsoleState (console).transferMode.set ((TransferModeType)0);
    // Another page shows the record that stands in for every device without a slot.
    auto& shown = session->getDeviceState (UID{54321, DeviceClass::brisko});
    // Counting changes also catches a write that is undone before the final mode is compared.
    int heard = 0;
    sigslot::scoped_connection listening = shown.console.transferMode.changed.connect ([&] (TransferModeType)
                                                                                       { ++heard; });

    // Continue pressed while the page follows a key no slot holds: a transmitter's, a console's.
    for (const UID key : {UID{12345, DeviceClass::pellan2Tx}, UID{777, DeviceClass::brisko}})
    {
        // The button's handler is called whether or not the prompt is showing for this key, which
        // covers the transmitter as well.
        deviceKey.set (key);
        page->getTransferOverlay().getContinueButton().onClick();
        EXPECT_EQ ((int)session->getConsoleState (key).transferMode.get(), 0) << key.id;
    }
    EXPECT_EQ (heard, 0);
    EXPECT_EQ ((int)shown.console.transferMode.get(), 0);
    EXPECT_EQ ((int)session->getConsoleState (console).transferMode.get(), 0) << "the connected console is not asked";
}

TEST_F (PageTest, TheTransferTextFollowsTheProductId)
{
    struct Case
    {
        uint16_t productId;
        const char* description;
    };
    const Case cases[] = {
        {55, "Continue: Your Halvex will be placed into Transfer Mode."},
        {85, "Continue: Your Quelby will be placed into Transfer Mode."},
        {121, "Continue: Your Brisko will be placed into Transfer Mode."},
    };
    auto& overlay = page->getTransferOverlay();
    int n = 0;
    for (const auto& c : cases)
    {
        const auto id = plugOnly (c.productId, "C-" + juce::String (n++));
        hid->scan();
        // Each id is passed with the same second field, 1, so the differing names must come from
        // the product found by id, not from the class in the key.
        overlay.updateText ({id, 1});
        EXPECT_EQ (overlay.getContinueButton().getDescription(), c.description) << c.productId;
    }
    // Holds the Brisko text left by the last case, which the unknown id must not replace.
    const auto before = overlay.getMessage();
    overlay.updateText ({12345, 1});
    EXPECT_EQ (overlay.getMessage(), before) << "an unknown device leaves the texts";
}

TEST_F (PageTest, ConsoleDeleteAsksFirstAndTheDialogsDeleteDeletes)
{
    const auto key = plugConsole (48, "HX-2");
    auto& console = session->getConsoleState (key);
    // Mode 1 is set before the path because mode 0 drops the drive path.
    console.transferMode.set ((TransferModeType)1);
    const auto dir = temp.dir.getChildFile ("Tandrel");
    // A console recording here is a folder with its audio inside, so the test expects all of
    // `rec-a` to go, not just the WAV.
    rec::wav (dir.getChildFile ("rec-a/Stereo Mix.wav"), 48000.0, 4800);
    console.drivePath.set (dir.getFullPathName());
    deviceKey.set (key);
    waitForScan();
    contents.selectedIndex.set (0);
    // Asks without deleting: the folder is removed after the dialog's own button is pressed.
    // `triggerClick` posts the click, so nothing happens until the message loop runs.
    page->deleteRequested();
    EXPECT_TRUE (page->getDeleteDialog().isVisible());
    EXPECT_EQ (page->getDeleteDialog().content->getButton (1).getText(), "Delete");
    page->getDeleteDialog().content->getButton (1).triggerClick();
    // The folder goes on the panel's thread; the list is read again after.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !dir.getChildFile ("rec-a").exists() && contents.getEntries().empty() && !contents.scanning.get(); }));
    EXPECT_FALSE (page->getDeleteDialog().isVisible());
}

// A names file the store cannot read (here nesting a million deep, which ended the program
// when a scan delivered its rows) is said once, with where its bytes are kept; the
// recordings list under their file names.
TEST_F (PageTest, ADamagedNamesFileIsSaidOnceAndTheRecordingsStillList)
{
    const std::string damaged = std::string (1000000, '[') + std::string (1000000, ']');
    const auto namesFile = contents.getRecordingNamesFile();
    ASSERT_TRUE (namesFile.replaceWithData (damaged.data(), damaged.size()));
    settings->LocalContentsPath.set (folderOf (2).getFullPathName());
    deviceKey.set (RightPanel::localFolderKey);
    waitForScan();
    EXPECT_EQ (contents.getEntries().size(), 2u);

    auto& notice = page->getNamesNotice();
    EXPECT_TRUE (notice.isVisible());
    // The notice must quote the full path of the kept bytes: the names file's path with ".bak"
    // added.
    EXPECT_TRUE (notice.content->getText().contains ("\"" + namesFile.getFullPathName() + ".bak\"")) << notice.content->getText();
    notice.content->getButton (1).triggerClick();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !notice.isVisible(); }));

    // The next scan finds it as damaged: nothing new to say.
    const int before = listed;
    // `listed` is already above zero, so the wait has to compare with the count taken just before
    // the rescan.
    contents.rescan();
    ASSERT_TRUE (waitForList (before));
    EXPECT_FALSE (notice.isVisible());
    juce::MemoryBlock kept;
    ASSERT_TRUE (namesFile.loadFileAsData (kept));
    EXPECT_EQ (kept.getSize(), damaged.size()) << "loading alone writes nothing";
}

TEST_F (PageTest, TheWindowsAccessibilitySwitchHidesThePageUnderCoveringWindows)
{
    const auto pageParts = [this]
    {
        // The delete dialog and the transfer prompt are left out because they follow rules of
        // their own, checked separately below.
        return std::vector<juce::Component*>{&page->getWaveformPanel(), &page->getListPanel(), &page->getExportPanel(),
                                             &page->getMessageLabel(), &page->getSpinner()};
    };
    // True when every part matches `expected`. `readable (false)` therefore means that all five
    // are hidden, which is stronger than `! readable (true)`, where one hidden part would do.
    const auto readable = [&] (bool expected)
    {
        for (auto* part : pageParts())
            if (part->isAccessible() != expected)
                return false;
        return true;
    };
    ASSERT_TRUE (readable (true));

    // A covering window of the main window switches the page off for screen readers.
    interfaceEnabled.set (false);
    EXPECT_TRUE (readable (false));
    EXPECT_TRUE (page->getDeleteDialog().isAccessible()) << "the page's own dialog stays readable";
    interfaceEnabled.set (true);
    EXPECT_TRUE (readable (true));

    // The page's delete dialog holds the same switch while it shows.
    const auto key = plugConsole (48, "HX-3");
    // Mode 1 keeps the transfer prompt away, so the dialog alone accounts for the hidden parts.
    session->getConsoleState (key).transferMode.set ((TransferModeType)1);
    deviceKey.set (key);
    page->deleteRequested();
    ASSERT_TRUE (page->getDeleteDialog().isVisible());
    EXPECT_FALSE (interfaceEnabled.get());
    EXPECT_TRUE (readable (false));
    // Hiding the dialog has to turn the shared switch back on, or the page would stay unreadable
    // after it closes.
    page->getDeleteDialog().visibility (false);
    EXPECT_TRUE (interfaceEnabled.get());
    EXPECT_TRUE (readable (true));

    // Under the Transfer Mode prompt the page stays hidden when the window switches back on.
    session->getConsoleState (key).transferMode.set ((TransferModeType)0);
    ASSERT_TRUE (page->getTransferOverlay().isVisible());
    // Two causes now hide the page. Turning the window's switch back on lifts one of them, so the
    // prompt becomes readable while the parts beneath it stay hidden.
    interfaceEnabled.set (false);
    EXPECT_FALSE (page->getTransferOverlay().isAccessible());
    interfaceEnabled.set (true);
    EXPECT_TRUE (page->getTransferOverlay().isAccessible());
    EXPECT_TRUE (readable (false)) << "still covered by the prompt";
}

TEST (RightPanelClasses, TheRecordingsPageShowsOnItsOwnOnlyForItsClassList)
{
    // A console's drive class gets the page but the `halvex` class does not, and of the
    // transmitter classes some do and some do not, so neither kind can be judged as a group. Zero
    // must give false too.
    const std::pair<uint32_t, bool> cases[] = {
        {DeviceClass::consoleDrive, true},
        {DeviceClass::pellan2Tx, true},
        {DeviceClass::varnelTx, true},
        {DeviceClass::pellan3Tx, true},
        {DeviceClass::dolvar, true},
        {DeviceClass::ostrelTx, false},
        {DeviceClass::lumeoTx, false},
        {DeviceClass::galvoTx, false},
        {DeviceClass::halvex, false},
        {DeviceClass::pellan2Rx, false},
        {0, false},
    };
    for (const auto& [c, shown] : cases)
        EXPECT_EQ (RightPanel::showsRecordingsPage (c), shown) << c;
}
