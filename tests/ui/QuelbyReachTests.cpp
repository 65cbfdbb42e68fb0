// The streaming console's audio setup in the running main component: from the console's
// sidebar tile through its home page to the page, whose profile row reaches the console.

#include "MainComponentRig.h"

#include "ui/console/home/HalvexHomePanel.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/console/quelby/QuelbyAudioSetup.h"
#include "ui/console/quelby/QuelbyQuickSetup.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/RightPanel.h"

namespace
{
// Runs the real main component against an emulated console, so a click passes through the pages
// and the engine before the console's own tree changes. Checks on the console's tree therefore
// poll with the message loop, while the page mode can be read right after a click.
struct QuelbyReach : MainComponentRig
{
    bool shown (const juce::Component& c) { return isShownWithin (*component, c); }

    // JUCE's triggerClick only posts the click, so the posted messages are delivered before
    // returning; a check made without that would see the state from before the click.
    void click (juce::Button& button)
    {
        button.triggerClick();
        testing_support::deliverPostedMessages();
    }
};
} // namespace

TEST_F (QuelbyReach, TheAudioSetupPageIsReachedFromTheSidebarAndWritesTheChosenProfile)
{
    // Each product goes through the whole path with a main component of its own; the references
    // taken below are good for one pass only.
    for (const uint16_t productId : {(uint16_t)56, (uint16_t)85})
    {
        SCOPED_TRACE (productId);
        ASSERT_TRUE (openConsoleFromSidebar (productId, "QLB-" + juce::String (productId)).has_value());
        auto& main = *component;
        auto& console = *consoles.back();

        auto& container = main.getRightPanel().getSettingsPage().getConsolePage();
        // The cast gives null for another kind of home panel, so it also checks that the product
        // got this console's home page.
        auto* home = dynamic_cast<HalvexHomePanelQuelby*> (container.getHomePanel());
        ASSERT_NE (home, nullptr);
        auto& quick = home->getQuickSetup();
        EXPECT_TRUE (shown (quick));
        EXPECT_EQ (quick.getBounds(), home->quickSetupSlot.getLocalBounds());

        // The home page's Custom chooses the custom mix and opens the audio setup page.
        waitUntilTheConsoleIsQuiet();
        click (quick.getCustomButton());
        EXPECT_EQ (engine->halvexUIMode.get(), HalvexUIMode::AudioSetup);
        auto* page = container.getQuelbyAudioSetup();
        ASSERT_NE (page, nullptr);
        EXPECT_TRUE (shown (*page));
        // The page mode is already set, but the preset still has to reach the console, hence the
        // wait.
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return (int)console.findNode ({"AUDIO"}).getProperty ("activeQuelbyMixPreset") == -1; }));
        testing_support::deliverPostedMessages();
        // Buttons 0 to 3 are the presets; index 4 stands for the custom mix.
        EXPECT_TRUE (page->getMixProfileSelector().getButton (4).selected.get());
        EXPECT_TRUE (page->pageShown.get());
        EXPECT_TRUE (page->getStrip (0).isTimerRunning());
        // This strip takes the odd pixel of the page's width: 98 wide on a page of 1000, 99 on one
        // of 1001.
        EXPECT_EQ (page->getStrip (6).getWidth(), 98 + (page->getWidth() % 2));

        waitUntilTheConsoleIsQuiet();
        click (page->getMixProfileSelector().getButton (3)); // Gaming
        // All four conditions must hold in the same poll: choosing the profile writes levels and
        // unlinks a mix as well as setting the preset, and these may arrive one after another.
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           {
            const auto usb1 = TdSyncTypes::Mix::LevelWithAnchorT::fromVar (console.findNode ({"MIX"}, 70).getProperty ("mixLevelWithAnchor"));
            return (int)console.findNode ({"AUDIO"}).getProperty ("activeQuelbyMixPreset") == 3
                   && (float)console.findNode ({"QUELBYSTREAMMIX"}, 4).getProperty ("streammixmixLevel") == 0.0f
                   && usb1.level == 0.71f && !(bool)console.findNode ({"MIX"}, 70).getProperty ("mixLink"); }));

        // Leaving the page stops its strips' ticks.
        engine->halvexUIMode.set (HalvexUIMode::Home);
        // Leaving hides the page but must not destroy it, as the next checks still use the same
        // pointer.
        testing_support::deliverPostedMessages();
        EXPECT_FALSE (page->pageShown.get());
        EXPECT_FALSE (page->getStrip (0).isTimerRunning());

        // The component goes before the engine it works on, and the consoles go last. The next
        // product then starts from nothing.
        component.reset();
        engine.reset();
        consoleHids.clear();
        consoles.clear();
    }
}
