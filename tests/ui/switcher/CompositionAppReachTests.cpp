#include "settings/ZantorSettingsReach.h"

#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"

// From the running application: the switcher's tile, its settings page, the scene builder
// and, with a stored scene selected, the composition of that scene in the control panel.
TEST_F (ZantorSettingsReachRig, ASelectedSceneShowsItsCompositionInTheSceneBuilder)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    auto* opened = openZantorSceneBuilder (switcher);
    ASSERT_NE (opened, nullptr);
    auto& window = *opened;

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
