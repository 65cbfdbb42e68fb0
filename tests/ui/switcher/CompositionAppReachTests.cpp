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

    // The switcher's show: scene A has the custom layout and one layer.
    auto& model = session().getZantorInfo (key);
    ASSERT_EQ (model.scenes[0].name.get(), "SCENE A");
    model.sceneBuilderSelection.set (0);
    auto& composition = window.getSceneBuilder().getControlPanel().getCompositionPanel();
    EXPECT_TRUE (composition.isShowing());
    EXPECT_TRUE (composition.active.get());
    EXPECT_EQ (composition.getNumLayerButtons(), 1);
    EXPECT_TRUE (composition.getAddLayerButton().isShowing());

    window.closeButtonPressed();
}
