// The pads editor is reached in the running main component: the console's sidebar tile,
// then the home panel's pads button, shows it in the console container's pads place.

#include "../MainComponentRig.h"

#include "ui/console/home/HalvexHomePanel.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/recordings/RightPanel.h"
#include "ui/settings/SettingsPage.h"

namespace pads_editor_reach_tests
{
namespace
{
struct PadsReach : MainComponentRig
{
};
} // namespace

TEST_F (PadsReach, TheConsolesSidebarTileLeadsToThePadsEditor)
{
    ASSERT_TRUE (openConsoleFromSidebar (48, "CON-48").has_value());
    auto& main = *component;

    auto& container = main.getRightPanel().getSettingsPage().getConsolePage();
    ASSERT_NE (container.getHomePanel(), nullptr);
    container.getHomePanel()->getPadsButton().triggerClick();
    testing_support::pumpMessages (5);
    EXPECT_EQ (engine->halvexUIMode.get(), HalvexUIMode::CustomizePads);

    auto* editor = container.getPadsEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (container.getPadsPage(), nullptr);
    EXPECT_EQ (container.getPadsPage()->getContent(), editor);
    EXPECT_TRUE (isShownWithin (main, *editor));
    ASSERT_NE (editor->getBankPanel(), nullptr);
    EXPECT_EQ (editor->getBankPanel()->getTiles().size(), 8u);
    EXPECT_EQ (editor->getBounds(), container.getPadsPage()->getLocalBounds());
}
} // namespace pads_editor_reach_tests
