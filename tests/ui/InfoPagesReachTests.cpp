// The windows over the console pages in the running main component, on the engine with an
// emulated console: the presentation help opens on the shell's request and closes with its
// own button.

#include "MainComponentRig.h"

#include "ui/common/CornerButtons.h"
#include "ui/console/config/ResetTreeDevicePop.h"
#include "ui/console/home/HalvexHomePanel.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/console/quelby/PresentInfoPopup.h"
#include "ui/console/quelby/QuelbyInfoPop.h"
#include "ui/recordings/RightPanel.h"
#include "ui/settings/SettingsPage.h"

namespace
{
struct InfoPagesReach : MainComponentRig
{
    static void click (juce::Button& button)
    {
        button.triggerClick();
        testing_support::pumpMessages (5);
    }
};
} // namespace

TEST_F (InfoPagesReach, ThePresentationHelpOpensOnTheShellsRequestAndClosesWithItsButton)
{
    startEngine();
    plugConsole (56, "CON-56");
    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    testing_support::pumpMessages (5);

    auto& help = main.getPresentInfoPopup();
    main.showPresentInfo (true);
    EXPECT_TRUE (isShownWithin (main, help));
    EXPECT_FALSE (engine->interfaceEnabled.get());
    click (help.getCard().getCloseButton());
    EXPECT_FALSE (help.isVisible());
    EXPECT_TRUE (engine->interfaceEnabled.get());
}
