/*
 * Follows one user's path through the whole running application, with an emulated switcher as the
 * device. The test opens the scene builder, then writes selection codes straight into the
 * switcher's model, and the control panel reacts to those writes. The engine has to run and the
 * window has to be open first, because the checks ask for isShowing, which needs a visible chain
 * of parents.
 */
#include "../settings/ZantorSettingsReach.h"

#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/panels/ControlPanel.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"
#include "ui/switcher/panels/control/InputSourcePanel.h"
#include "ui/switcher/panels/keying/KeyingPanel.h"

// From the running application: the switcher's tile, its settings page, the scene builder
// and its control panel, whose sections open for a camera input and a stored scene.
TEST_F (ZantorSettingsReachRig, TheSceneBuildersControlPanelOpensTheSectionsOfTheSelection)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    auto* opened = openZantorSceneBuilder (switcher);
    ASSERT_NE (opened, nullptr);
    auto& window = *opened;
    auto& control = window.getSceneBuilder().getControlPanel();
    ASSERT_TRUE (control.isShowing());

    auto& model = session().getZantorInfo (key);
    // Camera codes count up from -65: -63 + 65 = 2, the third input, hence CAM-3.
    model.sceneBuilderSelection.set (-63);
    EXPECT_TRUE (control.getSectionToggle (ControlPanel::inputSourceSection).isShowing());
    EXPECT_TRUE (control.getInputSourcePanel().isShowing());
    EXPECT_EQ (control.nameCaption.get(), "CAM-3");
    auto& keyHeader = control.getSectionToggle (ControlPanel::keySection);
    ASSERT_TRUE (keyHeader.isShowing());
    keyHeader.on.set (true);
    EXPECT_TRUE (control.getKeyingPanel().isShowing());

    model.scenes[1].layout.set (-1);
    // The layer gets its source before the scene is selected, so the selection finds a stored
    // scene and DELETE shows.
    model.scenes[1].layers[0].index.set (0);
    model.sceneBuilderSelection.set (1);
    EXPECT_TRUE (control.getSectionToggle (ControlPanel::multisourceSection).isShowing());
    EXPECT_TRUE (control.getCompositionPanel().isShowing());
    EXPECT_TRUE (control.getDeleteButton().isShowing());

    window.closeButtonPressed();
}
