// A confirmed USB change marks the console for reselection: when the console leaves and comes
// back (it reconnects on USB after the change), the main window selects it again.

#include "ui/console/config/MultitrackConfig.h"
#include "ui/console/config/MultitrackPanels.h"

#include "MainComponentRig.h"

#include <gtest/gtest.h>

// Checks the whole path from a confirmed USB change to the console being selected again after a
// reconnect. The page gets the main component's own reconnectSelection, so the mark set by the
// confirmed action is the one the main window acts on. The console must be selected and connected
// before the page is built, and unplugged only after the action has run.
TEST_F (MainComponentRig, AConfirmedUsbChangeSelectsTheConsoleAgainWhenItComesBack)
{
    startEngine();
    const auto key = plugConsole (48, "CON-R");
    auto& c = makeComponent();
    c.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    engine->selectedDevice.set (key);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return session().getDeviceState (key).console.connected.get(); },
                                                       10000));

    sigslot::signal<std::function<void()>> applyRequest;
    sigslot::signal<juce::String> applyPrompt;
    Property_Base<bool> accessible{true};
    std::function<void()> pending;
    // Takes the place of the confirmation window: it keeps the requested action until the test
    // runs it.
    sigslot::scoped_connection confirm = applyRequest.connect ([&] (std::function<void()> action)
                                                               { pending = std::move (action); });
    MultitrackConfig page (engine->getConsoleRecords().output, applyRequest, accessible, c.reconnectSelection, engine->selectedDevice,
                           applyPrompt, session().getSyncClient());
    page.setSize (800, 560);

    page.setMultiMode (MultitrackConfig::usbInput);
    page.getUsbInPanel().getExpandedButton().triggerClick();
    testing_support::deliverPostedMessages();
    // Calling an empty std::function throws, so the test stops here if no confirmation was
    // requested.
    ASSERT_TRUE (pending != nullptr);
    pending();
    EXPECT_EQ (c.reconnectSelection.get(), std::make_pair (key, true));

    // The console goes away and comes back as it does after the change.
    consoleHids[0]->unplug();
    hid().scan();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return engine->selectedDevice.get() != key; }));
    // Losing the device changes the selection but must not clear the mark, or the return would go
    // unnoticed.
    EXPECT_TRUE (c.reconnectSelection.get().second) << "still waiting for the console";

    // The same arguments as at the start give the console the same key, which the wait below
    // compares with.
    plugConsole (48, "CON-R");
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return engine->selectedDevice.get() == key; },
                                                       10000));
    // The mark is used up by the reselection and goes back to no device.
    EXPECT_EQ (c.reconnectSelection.get(), std::make_pair (MainComponent::noDeviceKey, false));
    EXPECT_EQ (c.configButton.get(), 5) << "back on the multitrack page";
}
