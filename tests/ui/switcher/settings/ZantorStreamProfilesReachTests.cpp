// From the running application: the switcher's Stream Profiles tile opens the stream
// profiles over the whole settings page, bound to that switcher; its veil's BACK returns to
// the tiles.

#include "ZantorSettingsReach.h"

#include "ui/switcher/settings/ZantorStreamProfiles.h"

TEST_F (ZantorSettingsReachRig, ASwitchersStreamProfilesTileOpensItsProfilesAndBackReturnsToTheTiles)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    auto* shown = openZantorSettingsPage (switcher);
    ASSERT_NE (shown, nullptr);
    auto& page = *shown;

    page.getTile (ZantorSettings::Tile::streamProfiles).triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (main->zantorUIMode.get(), ZantorUIMode::streamProfiles);
    auto& profiles = page.getStreamProfiles();
    EXPECT_TRUE (profiles.isVisible());
    EXPECT_EQ (profiles.getBounds(), page.getLocalBounds());

    // The switcher's profile reaches the page.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return switcher.getClientCount() > 0; },
                                                       5000));
    juce::OSCMessage name ("/show/stream/1/name");
    name.addString ("Main");
    switcher.push (name);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return profiles.getItems().size() == 1; },
                                                       3000));
    EXPECT_EQ (profiles.getItems().front()->getShownText(), "Main");

    // Streaming starts: the veil, whose BACK leads to the tiles.
    switcher.push (juce::OSCMessage ("/show/live", 1));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return profiles.getOverlay().isVisible(); },
                                                       3000));
    profiles.getOverlay().getBackButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (main->zantorUIMode.get(), ZantorUIMode::overview);
    EXPECT_FALSE (profiles.isVisible());
    EXPECT_TRUE (page.isVisible());
}
