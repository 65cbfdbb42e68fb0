// From the running application: the switcher's settings page leads through the device
// configuration's System mode to the network page, whose switch turns the switcher's Wi-Fi
// on and whose mode buttons lead to the Ethernet page.

#include "ZantorSettingsReach.h"

#include "switcher/ZantorRemoteControlRig.h"
#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorEthernetPanel.h"
#include "ui/switcher/settings/ZantorNetworkPanel.h"
#include "ui/switcher/settings/ZantorSystemPanel.h"
#include "ui/switcher/settings/ZantorWifiPanel.h"

namespace
{
/** The "/wifiAPs/" messages the switcher received after `from`. */
juce::StringArray wifiSince (emulators::SwitcherOscServer& server, size_t from)
{
    juce::StringArray lines;
    const auto all = server.getReceived();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].getAddressPattern().toString().startsWith ("/wifiAPs/"))
            lines.add (switcher_testing::describe (all[i]));
    return lines;
}
} // namespace

TEST_F (ZantorSettingsReachRig, TheSystemModeReachesTheWifiAndEthernetPages)
{
    startEngine();
    emulators::SwitcherOscServer switcher;
    auto* shown = openZantorSettingsPage (switcher);
    ASSERT_NE (shown, nullptr);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return session().getDeviceState (key).zantor->connected.get(); },
                                                       5000));
    shown->getTile (ZantorSettings::Tile::deviceConfiguration).triggerClick();
    testing_support::deliverPostedMessages();
    auto& frame = shown->getDeviceConfig();
    main->zantorUIMode.set (ZantorUIMode::system); // as the System mode button does
    testing_support::deliverPostedMessages();
    auto& network = frame.getSystemPanel().getNetworkPanel();
    ASSERT_TRUE (isShownWithin (*main, network));
    EXPECT_TRUE (isShownWithin (*main, network.getWifiPanel()));
    EXPECT_NE (network.getWifiPanel().mode.get(), ZantorNetworkPanel::WifiPanel::noDevice);

    const auto mark = switcher.getReceived().size();
    ASSERT_FALSE (network.getWifiSwitch().getToggleState());
    network.getWifiSwitch().triggerClick();
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return !wifiSince (switcher, mark).isEmpty(); },
                                                       3000));
    EXPECT_EQ (wifiSince (switcher, mark), juce::StringArray ("/wifiAPs/enable"));

    network.getEthernetModeButton().triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_TRUE (isShownWithin (*main, network.getEthernetPanel()));
    EXPECT_FALSE (network.getWifiPanel().isVisible());
}
