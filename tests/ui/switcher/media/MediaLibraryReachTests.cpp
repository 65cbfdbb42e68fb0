/*
 * Builds a real scene builder window on the fixture's session and chooser, and checks that its
 * media library is wired to both. The key set on the window has to reach the panel first; the
 * listing and the card data are then fed in for that same key and read back from the panel. The
 * last step clicks the panel's add button and looks for the request in the chooser probe.
 */
#include "../ZantorWindowRig.h"

#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/panels/media/CardUsageBar.h"
#include "ui/switcher/panels/media/MediaLibraryPanel.h"

using switcher_testing::ZantorWindowFixture;

// The scene builder window shows the media library of the switcher it follows, and the
// library asks the window's chooser.
TEST_F (ZantorWindowFixture, TheSceneBuildersMediaLibraryFollowsItsSwitcher)
{
    juce::PropertySet settingsStore;
    Property_Base<bool> showWindowOpen{false};
    auto window = std::make_unique<ZantorSceneBuilderWindow> (*session, chooser, settingsStore, showWindowOpen);
    auto& library = window->getSceneBuilder().getMediaLibrary();
    EXPECT_TRUE (library.isVisible());

    ASSERT_TRUE (rig->connect());
    window->selectedDeviceUID.set (rig->key);
    ASSERT_TRUE (waitForKey (library.deviceUID, rig->key));

    auto& client = session->findZantorSFTPClient (rig->key);
    client.applyListing ({{"clip", ".mp4", nullptr}, {"logo", ".png", nullptr}}, client.getCurrentShowFolder());
    EXPECT_EQ (library.getItemNames(), (juce::StringArray{"clip.mp4", "logo.png"}));

    rig->model().diskName.set ("SHOW CARD");
    rig->model().diskTotal.set (2048);
    rig->model().diskPresent.set (true);
    EXPECT_EQ (library.getCardBar().getCardName(), "SHOW CARD");

    rig->model().mediaPathValid.set (true);
    library.getAddMediaButton().triggerClick();
    EXPECT_TRUE (rig->waitFor ([&]
                               { return chooser.titles.contains ("Please select a file"); }));
    // Destroying the window while the switcher is still connected makes its teardown part of the
    // test.
    window.reset();
}
