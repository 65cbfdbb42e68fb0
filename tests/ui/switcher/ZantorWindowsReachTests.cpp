/*
 * Walks the way a user takes from the running application to a switcher's two windows: the
 * settings page is opened for an emulated switcher, then its buttons open the scene builder and
 * the audio mixer. Both windows have to take the page's switcher and follow it once the link is
 * up.
 */
#include "settings/ZantorSettingsReach.h"

#include "ui/switcher/ZantorWindow.h"

// From the running application: a switcher's tile in the sidebar shows its settings page,
// whose buttons open the scene builder and the audio mixer for that switcher.
TEST_F (ZantorSettingsReachRig, ASwitchersTileLeadsToItsSceneBuilderAndAudioMixer)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    auto* shown = openZantorSettingsPage (switcher);
    // The page comes as a pointer that may be null, so the test has to stop here before
    // dereferencing it.
    ASSERT_NE (shown, nullptr);
    auto& page = *shown;

    page.getSceneBuilderButton().triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return page.getSceneBuilderWindow().isVisible(); },
                                                       3000));
    // The selection is there as soon as the window shows, while the active key needs the link and
    // is waited for.
    EXPECT_EQ (page.getSceneBuilderWindow().selectedDeviceUID.get(), key);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return page.getSceneBuilderWindow().activeDeviceUID.get() == key; },
                                                       5000));

    page.getAudioMixerButton().triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return page.getAudioMixerWindow().isVisible(); },
                                                       3000));
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return page.getAudioMixerWindow().activeDeviceUID.get() == key; },
                                                       5000));

    page.getSceneBuilderWindow().closeButtonPressed();
    page.getAudioMixerWindow().closeButtonPressed();
}
