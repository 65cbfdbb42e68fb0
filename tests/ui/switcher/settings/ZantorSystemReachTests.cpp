// From the running application: the switcher's settings page leads through the device
// configuration's System mode to its network, Bluetooth and information pages; the
// Bluetooth page makes the switcher discoverable while it is chosen.

#include "ZantorSettingsReach.h"

#include "switcher/ZantorRemoteControlRig.h"
#include "ui/switcher/settings/ZantorBluetoothPanel.h"
#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorNetworkPanel.h"
#include "ui/switcher/settings/ZantorSystemPanel.h"

namespace
{
/** Presses the mouse on a component, as the frame's mode bar takes it. */
void pressOn (juce::Component& target)
{
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const juce::Point<float> at (5.0f, 5.0f);
    const juce::MouseEvent press (source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target,
                                  juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
    // Both handlers are called on the component itself, so its position, size and whatever covers
    // it play no part, and listeners attached to it are not told. The posted messages run last, so
    // that work the press deferred is done before the caller checks anything.
    target.mouseDown (press);
    target.mouseUp (press);
    testing_support::deliverPostedMessages();
}

// Matches the page as well as the caption, so a button of another mode with the same text is
// passed over. Gives null when there is no match, which callers must check first; the button still
// belongs to the frame.
juce::Button* subModeButton (ZantorDeviceConfig& frame, const juce::String& caption)
{
    for (int i = 0; i < frame.getNumSubModeButtons(); ++i)
        if (frame.getSubMode (i).page == ZantorUIMode::system && frame.getSubModeButton (i).getButtonText() == caption)
            return &frame.getSubModeButton (i);
    return nullptr;
}

/** The "/device/bt/" messages the switcher received after `from`. */
juce::StringArray bluetoothSince (emulators::SwitcherOscServer& server, size_t from)
{
    juce::StringArray lines;
    const auto all = server.getReceived();
    // `from` counts messages of every address, not just the Bluetooth ones. With 9 received and
    // `from` at 7, entries 7 and 8 are looked at; a `from` equal to the size gives an empty list.
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].getAddressPattern().toString().startsWith ("/device/bt/"))
            lines.add (switcher_testing::describe (all[i]));
    return lines;
}
} // namespace

TEST_F (ZantorSettingsReachRig, TheSystemModeReachesTheNetworkBluetoothAndInfoPages)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    auto* shown = openZantorSettingsPage (switcher);
    ASSERT_NE (shown, nullptr);
    auto& page = *shown;
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return session().getDeviceState (key).zantor->connected.get(); },
                                                       5000));

    page.getTile (ZantorSettings::Tile::deviceConfiguration).triggerClick();
    testing_support::deliverPostedMessages();
    auto& frame = page.getDeviceConfig();
    pressOn (frame.getModeButton (ZantorUIMode::system));
    EXPECT_EQ (main->zantorUIMode.get(), ZantorUIMode::system);
    auto& system = frame.getSystemPanel();
    EXPECT_TRUE (isShownWithin (*main, system));
    // No sub-mode button has been pressed yet: entering the System mode must show the network page
    // by itself.
    EXPECT_TRUE (isShownWithin (*main, system.getNetworkPanel()));

    // Taken before the click, so traffic from connecting is left out, and kept for both Bluetooth
    // checks below.
    const auto mark = switcher.getReceived().size();
    auto* bluetooth = subModeButton (frame, "Bluetooth");
    ASSERT_NE (bluetooth, nullptr);
    bluetooth->triggerClick();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !bluetoothSince (switcher, mark).isEmpty(); },
                                                       3000));
    EXPECT_TRUE (isShownWithin (*main, system.getBluetoothPanel()));
    EXPECT_FALSE (system.getNetworkPanel().isVisible());
    // The name the switcher answers with.
    EXPECT_EQ (system.getBluetoothPanel().getStatusText(), "Now Discoverable as \"" + session().getDeviceState (key).name.get() + "\"");

    auto* info = subModeButton (frame, "Info");
    ASSERT_NE (info, nullptr);
    info->triggerClick();
    // Uses "at least 2" so that a surplus message ends the wait too and then shows up in the exact
    // comparison, rather than as a timeout.
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return bluetoothSince (switcher, mark).size() >= 2; },
                                                       3000));
    // Choosing the page sends 1 and leaving it for "Info" sends 0. Comparing the whole list also
    // catches a repeated or reversed message that has arrived by now.
    EXPECT_EQ (bluetoothSince (switcher, mark), (juce::StringArray{"/device/bt/discover i:1", "/device/bt/discover i:0"}));
    EXPECT_TRUE (isShownWithin (*main, system.getInfoPanel()));
    EXPECT_EQ (system.getInfoPanel().getSerialNumberText(), "S-Stage");
    EXPECT_EQ (system.getInfoPanel().getFirmwareText(), "1.0.04.100");
}
