#include "../MainComponentRig.h"

#include "core/DeviceClasses.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "ui/recordings/RightPanel.h"
#include "ui/settings/SettingsPage.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorSettings.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"

// From the running application: the switcher's tile, its settings page, the scene builder
// and, with a stored scene selected, the composition of that scene in the control panel.
TEST_F (MainComponentRig, ASelectedSceneShowsItsCompositionInTheSceneBuilder)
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
    auto& window = page.getSceneBuilderWindow();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return window.activeDeviceUID.get() == key; },
                                                       5000));

    auto& model = session().getZantorInfo (key);
    model.scenes[1].layout.set (-1);
    model.scenes[1].layers[0].index.set (0);
    model.sceneBuilderSelection.set (1);
    auto& composition = window.getSceneBuilder().getControlPanel().getCompositionPanel();
    EXPECT_TRUE (composition.isShowing());
    EXPECT_TRUE (composition.active.get());
    EXPECT_EQ (composition.getNumLayerButtons(), 1);
    EXPECT_TRUE (composition.getAddLayerButton().isShowing());

    window.closeButtonPressed();
}
