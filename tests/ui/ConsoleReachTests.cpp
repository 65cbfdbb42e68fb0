// The console pages in the running main component, on the engine with emulated consoles on
// the virtual HID backend: a click on the console's sidebar tile shows its home; the home
// buttons, a strip's configure button, the channel configuration pop-up and Back take the
// user through every console mode and view.

#include "MainComponentRig.h"

#include "ui/console/channel/ChanColourSelector.h"
#include "ui/console/channel/ChanConfigModelPages.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "ui/console/home/AudioSetupPanel.h"
#include "ui/console/home/ChanStrip.h"
#include "ui/console/home/HalvexHomePanel.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/console/quelby/QuelbyAudioSetup.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/DeviceComponent.h"
#include "ui/shell/DeviceListPanel.h"
#include "ui/shell/RightPanel.h"
#include "ui/shell/SidebarPanel.h"

namespace
{
// Runs the main component with its engine and checks both ends of each step: which component is
// shown, and which selected-channel writes the emulated console received. A test starts the
// engine, plugs a console, builds the component, clicks the sidebar tile and waits for the
// connection before it uses a console page, because the state arrives over the emulated link. The
// engine's mode property moves between home and the other views, while the pop-up has its own
// selected channel and holds the interface flag false while open. channelWrites empties the
// console's list of changes, so each call reports the writes since the one before.
struct ConsoleReach : MainComponentRig
{
    /** The console's writes of its selected channel since the last call. */
    std::vector<juce::String> channelWrites (emulators::ConsoleEmulator& console, size_t expected)
    {
        std::vector<juce::String> writes;
        auto collect = [&]
        {
            // The predicate runs many times over the same list, so it starts afresh each time;
            // otherwise one write would be counted again at each poll.
            writes.clear();
            for (const auto& change : console.receivedChanges)
                if (change.contains ("systemChannelSelected"))
                    writes.push_back (change);
            // At least, not exactly: an extra write must end the wait and show up in the caller's
            // comparison instead of running into the time limit. With 0 expected the wait ends at
            // once.
            return writes.size() >= expected;
        };
        // The writes travel over the emulated HID link; a little more time shows any extra.
        testing_support::runMessageLoopUntil (collect);
        testing_support::deliverPostedMessages();
        // Collects once more, so that writes which arrived after the wait ended are in the result
        // before the list is cleared.
        collect();
        console.receivedChanges.clear();
        return writes;
    }

    bool shown (const juce::Component& c) { return isShownWithin (*component, c); }

    void click (juce::Button& button)
    {
        button.triggerClick();
        testing_support::deliverPostedMessages();
    }
};
} // namespace

TEST_F (ConsoleReach, EveryConsoleModeAndViewIsReachedFromTheSidebar)
{
    for (const uint16_t productId : {48, 79, 56})
    {
        SCOPED_TRACE (productId);
        const bool streaming = productId == 56;
        // Each model gets its own engine, console and component, taken down again at the end of
        // the pass, so no selection or mode carries over to the next one.
        startEngine();
        const auto key = plugConsole (productId, "CON-" + juce::String (productId));
        auto& main = makeComponent();
        auto& console = *consoles.back();
        // The pop-up's bounds checked further down hold for this window size.
        main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
        testing_support::deliverPostedMessages();

        ASSERT_TRUE (clickSidebarTile (main, key));
        EXPECT_EQ (engine->selectedDevice.get(), key);
        // Selecting the tile does not wait for the console; its pages are examined once the
        // session reports it connected.
        ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                           { return session().getDeviceState (key).console.connected.get(); }));
        testing_support::deliverPostedMessages();

        auto& container = main.getRightPanel().getSettingsPage().getConsolePage();
        EXPECT_TRUE (shown (container));
        ASSERT_NE (container.getHomePanel(), nullptr);
        EXPECT_TRUE (container.getHomePanel()->isVisible());

        // Audio Setup, and a strip's configure button opens the pop-up on its channel.
        click (container.getHomePanel()->getAudioSetupButton());
        EXPECT_EQ (engine->halvexUIMode.get(), HalvexUIMode::AudioSetup);
        auto& popup = main.getChannelConfigPopup();
        // Forgets the writes made while connecting, so the list read after the pop-up opens holds
        // that step alone.
        console.receivedChanges.clear();
        if (streaming)
        {
            EXPECT_TRUE (container.getQuelbyAudioSetup()->isVisible());
            // For the streaming console the pop-up is opened through the main component; for the
            // other models the click goes through the strip's own button.
            main.openChannelConfig (1);
        }
        else
        {
            ASSERT_NE (container.getAudioSetupPanel(), nullptr);
            EXPECT_TRUE (container.getAudioSetupPanel()->isVisible());
            auto& configure = container.getAudioSetupPanel()->getStrip (1).getConfigureButton();
            EXPECT_TRUE (configure.isVisible());
            click (configure);
        }
        EXPECT_TRUE (popup.isVisible());
        EXPECT_FALSE (engine->interfaceEnabled.get());
        EXPECT_EQ (popup.selectedChannel.get(), 1);
        // Opening on a channel also selects it on the console, with a single write.
        EXPECT_EQ (channelWrites (console, 1), std::vector<juce::String>{"SYSTEM[0].systemChannelSelected=1"});
        auto* page = popup.getCurrentPage();
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (311, 0, 889, 649));
        // The page is centred in the 889 by 649 pop-up: (889 - 780) / 2 gives 54 in whole pixels
        // and (649 - 421) / 2 gives 114.
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (54, 114, 780, 421));
        EXPECT_EQ (page->getModelClass(), (int)key.deviceClass);
        EXPECT_TRUE (shown (*page));

        // The channel arrows, the colour selector and the effects are exercised for the models 48
        // and 79; the processor and the closing below are common to the three.
        if (!streaming)
        {
            click (page->getNextButton());
            EXPECT_EQ (popup.selectedChannel.get(), 2);
            click (page->getPreviousButton());
            EXPECT_EQ (popup.selectedChannel.get(), 1);
            // One write for the step to channel 2 and one for the step back to 1.
            EXPECT_EQ (channelWrites (console, 2).size(), 2u);

            click (page->getColourButton());
            EXPECT_TRUE (shown (page->getColourSelector()));
            click (page->getColourButton());
            EXPECT_FALSE (page->getColourSelector().isVisible());

            // Choosing an effect type is what swaps the main view for the effects slot, so setting
            // the property stands for the user's choice; Back has to restore the main view.
            page->effectType.set (echoEffect);
            EXPECT_TRUE (shown (page->getEffectsSlot()));
            click (page->getBackButton());
            EXPECT_TRUE (page->isMainView());
        }

        page->processorType.set (compressorProcessor);
        EXPECT_TRUE (shown (page->getProcessorSlot()));
        click (page->getBackButton());
        EXPECT_TRUE (page->isMainView());

        click (page->getCloseButton());
        EXPECT_FALSE (popup.isVisible());
        EXPECT_TRUE (engine->interfaceEnabled.get());

        // Back from every mode returns home.
        for (const auto mode : {HalvexUIMode::AudioSetup, HalvexUIMode::CustomizePads, HalvexUIMode::DeviceConfiguration, HalvexUIMode::TransferRecordings})
        {
            SCOPED_TRACE ((int)mode);
            // The mode is set directly, so Back is tested from each mode without depending on the
            // buttons that lead there.
            engine->halvexUIMode.set (mode);
            testing_support::deliverPostedMessages();
            engine->backRequested();
            testing_support::deliverPostedMessages();
            EXPECT_EQ (engine->halvexUIMode.get(), HalvexUIMode::Home);
            EXPECT_TRUE (container.getHomePanel()->isVisible());
        }

        // The component goes first, while the engine it works on still exists, then the engine,
        // then the HID devices and the emulators. The references taken above end here and must not
        // be used below.
        component.reset();
        engine.reset();
        consoleHids.clear();
        consoles.clear();
    }
}

TEST_F (ConsoleReach, AChannelLeftSelectedByTheLastConsoleStillOpensAndClosesOnTheNextOne)
{
    // The two-channel console says its channel 2 is selected, and the pop-up follows it. It
    // is unplugged; the streaming console comes, saying the same channel, so the pop-up's
    // channel does not change; the user opens that channel.
    startEngine();
    const auto brisko = plugConsole (79, "CON-79");
    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    testing_support::deliverPostedMessages();
    auto& popup = main.getChannelConfigPopup();

    ASSERT_TRUE (clickSidebarTile (main, brisko));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return session().getDeviceState (brisko).console.connected.get(); }));
    // Set on the emulator's own node, so it arrives as the console's change; the pop-up's channel
    // follows although the pop-up was never opened.
    consoles.back()->findNode ({"SYSTEM"}).setProperty ("systemChannelSelected", 2, nullptr);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return popup.selectedChannel.get() == 2; }));

    // Dropping the HID devices and scanning is the unplugging. The wait makes sure the engine has
    // let go of the old console before the next one arrives.
    consoleHids.clear();
    hid().scan();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return engine->selectedDevice.get() == MainComponent::noDeviceKey; }));
    const auto quelby = plugConsole (56, "CON-56");
    auto& quelbyConsole = *consoles.back();
    // The scenario depends on this: if the new console started on another channel, the pop-up's
    // channel would change and the test would no longer cover an unchanged one.
    ASSERT_EQ (quelbyConsole.findNode ({"SYSTEM"}).getProperty ("systemChannelSelected"), juce::var (2));
    // The new tile appears some time after the plugging, so the click is tried again until it
    // finds one.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return clickSidebarTile (main, quelby); }));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return session().getDeviceState (quelby).console.connected.get(); }));
    testing_support::deliverPostedMessages();
    quelbyConsole.receivedChanges.clear();

    // Asks for the channel the pop-up already holds: 2 to 2 is no change, so opening and choosing
    // the page must not depend on a change being reported.
    main.openChannelConfig (2);
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.selectedChannel.get(), 2);
    auto& page = popup.getQuelbyPage();
    // The streaming console's page has to be the current one, not the page of the console used
    // before.
    ASSERT_EQ (popup.getCurrentPage(), &page);
    ASSERT_TRUE (shown (page.getCloseButton())) << "the pop-up could not be closed";
    EXPECT_EQ (channelWrites (quelbyConsole, 0), std::vector<juce::String>{}) << "the console has that channel selected already";
    click (page.getCloseButton());
    EXPECT_FALSE (popup.isVisible());
    EXPECT_TRUE (engine->interfaceEnabled.get());
    // Closing gives the selection back by writing -1, the value for no channel.
    EXPECT_EQ (channelWrites (quelbyConsole, 1), std::vector<juce::String>{"SYSTEM[0].systemChannelSelected=-1"});
}
