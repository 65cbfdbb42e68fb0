// Each model's pads editor is reached in the running main component: the console's sidebar
// tile, then the home panel's pads button, shows it in the console container's pads place,
// with its own bank panel, effect page and mixer page, and the player the engine owns.

#include "../MainComponentRig.h"

#include "ui/console/home/HalvexHomePanel.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/console/pads/CustomizePadsPageModels.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMixerPage.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/RightPanel.h"

namespace pads_editor_reach_tests
{
namespace
{
struct PadsReach : MainComponentRig
{
    /** Opens the console from its tile and its pads page from the home panel; returns the
        editor there, or null. */
    template <typename Editor>
    Editor* reach (uint16_t productId, uint16_t version, size_t tiles)
    {
        EXPECT_TRUE (openConsoleFromSidebar (productId, "CON-" + juce::String (productId), version).has_value());
        auto& main = *component;
        auto& container = main.getRightPanel().getSettingsPage().getConsolePage();
        EXPECT_NE (container.getHomePanel(), nullptr);
        if (container.getHomePanel() == nullptr)
            return nullptr;
        container.getHomePanel()->getPadsButton().triggerClick();
        testing_support::deliverPostedMessages();
        EXPECT_EQ (engine->halvexUIMode.get(), HalvexUIMode::CustomizePads);

        auto* editor = dynamic_cast<Editor*> (container.getPadsEditor());
        EXPECT_NE (editor, nullptr) << "the model's editor";
        if (editor == nullptr)
            return nullptr;
        EXPECT_EQ (container.getPadsPage()->getContent(), editor);
        EXPECT_TRUE (isShownWithin (main, *editor));
        EXPECT_EQ (editor->getBounds(), container.getPadsPage()->getLocalBounds());
        EXPECT_NE (editor->getBankPanel(), nullptr);
        if (editor->getBankPanel() != nullptr)
        {
            EXPECT_EQ (editor->getBankPanel()->getTiles().size(), tiles);
        }
        EXPECT_NE (editor->getFxPage(), nullptr);
        EXPECT_NE (editor->getMixerPage(), nullptr);
        EXPECT_EQ (&editor->getLinks().player, &engine->getFilePlayer());
        EXPECT_EQ (&editor->getLinks().stopPreview, &container.padsBackRequest);
        return editor;
    }
};
} // namespace

TEST_F (PadsReach, TheFourChannelConsolesTileLeadsToItsPadsEditor)
{
    reach<CustomizePadsPageHalvex> (48, 0x0100, 8);
}

TEST_F (PadsReach, TheTwoChannelConsolesTileLeadsToItsPadsEditor)
{
    reach<CustomizePadsPageBrisko> (79, 0x0100, 6);
}

TEST_F (PadsReach, TheStreamingConsolesTileLeadsToItsPadsEditor)
{
    reach<CustomizePadsPageQuelby> (85, 0x0115, 4);
}

TEST_F (PadsReach, AnOlderStreamingConsolesTileLeadsToTheLegacyPadsEditor)
{
    reach<CustomizePadsPageQuelby_Legacy> (85, 0x0104, 4);
}
} // namespace pads_editor_reach_tests
