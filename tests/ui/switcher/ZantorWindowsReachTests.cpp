#include "../MainComponentRig.h"

#include "core/DeviceClasses.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "ui/recordings/RightPanel.h"
#include "ui/settings/SettingsPage.h"
#include "ui/switcher/ZantorSettings.h"
#include "ui/switcher/ZantorWindow.h"

// From the running application: a switcher's tile in the sidebar shows its settings page,
// whose buttons open the scene builder and the audio mixer for that switcher.
TEST_F (MainComponentRig, ASwitchersTileLeadsToItsSceneBuilderAndAudioMixer)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    ASSERT_TRUE (switcher.isReady());
    ZantorConnectionSettings settings;
    settings.remoteControl.port = switcher.getPort();
    settings.meters.port = switcher.getPort();
    session().setZantorSettings (settings);
    discoverSwitcher ("127.0.0.1", "Stage", "1.0.04.100");
    const UID key{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.1"), DeviceClass::zantor};
    ASSERT_GE (session().findSlotIndex (key), 0);

    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    ASSERT_TRUE (clickSidebarTile (main, key));
    auto& page = main.getRightPanel().getSettingsPage().getZantorPage();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return page.deviceKey.get() == key; },
                                                       3000));

    page.getSceneBuilderButton().triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return page.getSceneBuilderWindow().isVisible(); },
                                                       3000));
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
