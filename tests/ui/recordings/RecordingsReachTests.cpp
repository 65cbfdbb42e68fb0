// The recordings page in the running main component: the sidebar's "Local Recordings" tile
// opens it, and a click on a row loads the recording.

#include "../MainComponentRig.h"

#include "ui/recordings/RecordingListPanel.h"
#include "ui/recordings/RecordingsPanel.h"
#include "ui/recordings/WaveformPanel.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/RightPanel.h"
#include "ui/shell/SidebarPanel.h"

#include "emulators/audio/RecordingFolderBuilder.h"

// Drives the whole main component through its sidebar, as a user would, and checks the recordings
// page in the right panel. The folder of test recordings and the LocalContentsPath setting are
// prepared before makeComponent(), then posted messages are delivered so the sidebar can be
// searched for its tile. From there a tile click opens the page, the list fills while the message
// loop runs, and a row click passes that entry's files to the engine's player. The second test
// covers the window and follows what assistive software can still reach.
TEST_F (MainComponentRig, TheLocalRecordingsTileOpensTheRecordingsPage)
{
    const auto local = folder.dir.getChildFile ("My Recordings");
    emulators::recordings::wav (local.getChildFile ("interview.wav"), 48000.0, 3 * 48000);
    emulators::recordings::wav (local.getChildFile ("podcast.wav"), 48000.0, 2 * 48000);
    settings->LocalContentsPath.set (local.getFullPathName());
    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    testing_support::deliverPostedMessages();

    DeviceComponent* tile = nullptr;
    for (auto* t : main.getSidebar().getDeviceList().getTiles())
        if (t->key == MainComponent::localRecordingsKey)
            tile = t;
    ASSERT_NE (tile, nullptr) << "the sidebar lists the local folder";
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const juce::Point<float> at (5.0f, 5.0f);
    const auto now = juce::Time::getCurrentTime();
    // One hand-built event serves for both press and release: a single left click at (5, 5) inside
    // the tile, not marked as a drag.
    const juce::MouseEvent press (source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, tile, tile, now, at, now, 1, false);
    tile->mouseDown (press);
    tile->mouseUp (press);

    auto& right = main.getRightPanel();
    auto& page = right.getRecordingsPanel();
    EXPECT_EQ (main.recordingsDevice.get(), MainComponent::localRecordingsKey);
    EXPECT_TRUE (page.isVisible());
    EXPECT_FALSE (right.getSettingsPage().isVisible());
    EXPECT_EQ (page.getBounds(), right.getLocalBounds());

    auto& contents = engine->getContents();
    // The rows may not be there straight after the tile click, so the message loop runs until both
    // files are listed. Reading row 0 before this wait could find an empty list.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return page.getListPanel().getList().getNumRows() == 2; },
                                                       10000));
    auto& list = page.getListPanel().getList();
    auto& row = list.getRow (0);
    const juce::Point<float> inRow (100.0f, 20.0f);
    // The list's own handler gets the event, with the row as event component, so the position
    // (100, 20) is relative to that row.
    list.mouseDown (juce::MouseEvent (source, inRow, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &row, &row, now,
                                      inRow, now, 1, false));
    EXPECT_EQ (contents.selectedIndex.get(), 0);
    // Selection and player must agree: the files loaded are those of the entry at the selected
    // index, not merely some recording.
    EXPECT_EQ (engine->getFilePlayer().files.get(), contents.getEntry (0).files);
    EXPECT_TRUE (page.getWaveformPanel().isVisible());
    EXPECT_FALSE (page.getMessageLabel().isVisible());
}

// Checks that covering the main window takes the page's parts out of reach and that uncovering
// brings them back, for each cover alone and then for two that overlap.
TEST_F (MainComponentRig, TheRecordingsPageLeavesTheAccessibilityTreeWhileTheMainWindowIsCovered)
{
    const auto local = folder.dir.getChildFile ("My Recordings");
    emulators::recordings::wav (local.getChildFile ("interview.wav"), 48000.0, 48000);
    settings->LocalContentsPath.set (local.getFullPathName());
    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    testing_support::deliverPostedMessages();
    ASSERT_TRUE (clickSidebarTile (main, MainComponent::localRecordingsKey));
    auto& page = main.getRightPanel().getRecordingsPanel();
    ASSERT_TRUE (page.isVisible());

    // What a screen reader reaches of the page: its list, waveform and export panel.
    const auto reachable = [&page]
    {
        return page.getListPanel().isAccessible() && page.getWaveformPanel().isAccessible() && page.getExportPanel().isAccessible();
    };
    // This is not the negation of reachable(): if just one of the three panels stayed accessible,
    // both lambdas would return false. Checking each state with its own lambda catches such a
    // half-switched page.
    const auto noneReachable = [&page]
    {
        return !page.getListPanel().isAccessible() && !page.getWaveformPanel().isAccessible() && !page.getExportPanel().isAccessible();
    };
    ASSERT_TRUE (reachable());

    // The main window's own covers, each through the window's one switch.
    const struct
    {
        const char* name;
        std::function<void (bool)> show;
    } covers[] = {
        {"presentation help", [&main] (bool shown)
         { main.showPresentInfo (shown); }},
        {"new version dialog", [&main] (bool shown)
         { main.getNewVersionDialog().visibility (shown); }},
    };
    // Each pass hides its cover again, so the next one starts from an uncovered window and a
    // failure belongs to the cover named in the trace.
    for (const auto& cover : covers)
    {
        SCOPED_TRACE (cover.name);
        cover.show (true);
        EXPECT_FALSE (engine->interfaceEnabled.get());
        EXPECT_TRUE (noneReachable());
        cover.show (false);
        EXPECT_TRUE (engine->interfaceEnabled.get());
        EXPECT_TRUE (reachable());
    }

    // Two at once: the page comes back only when the last one goes.
    main.showPresentInfo (true);
    main.getNewVersionDialog().visibility (true);
    main.showPresentInfo (false);
    EXPECT_TRUE (noneReachable());
    main.getNewVersionDialog().visibility (false);
    EXPECT_TRUE (reachable());
}
