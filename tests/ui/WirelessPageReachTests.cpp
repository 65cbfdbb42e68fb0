// The Pellan2 page in the running main component: a click on a Pellan2 unit's sidebar tile
// shows the page with the unit's key; selecting another device hides it again.

#include "WirelessPageRig.h"

#include "ui/recordings/RightPanel.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/SidebarPanel.h"

TEST_F (WirelessPageRig, SelectingAPellan2UnitShowsItsPage)
{
    startEngine();
    const auto rx = plugPellan2 (wireless_page_testing::receiverProduct, "P2RX-1");
    const auto tx = plugPellan2 (wireless_page_testing::transmitterProduct, "P2TX-1");
    const auto mic = plugMic (53, "MIC-A");
    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    auto& settingsPage = main.getRightPanel().getSettingsPage();
    auto& pellan2 = settingsPage.getPellan2Page();

    struct Case
    {
        const char* name;
        UID selected;
        bool shown;
        int height;
    };
    const Case cases[] = {
        {"receiver", rx, true, Pellan2Settings::receiverHeight},
        {"transmitter", tx, true, Pellan2Settings::transmitterHeight},
        {"microphone", mic, false, 0},
        {"nothing", emptySessionKey, false, 0},
    };
    for (const auto& c : cases)
    {
        engine->selectedDevice.set (c.selected);
        testing_support::pumpMessages (5);
        EXPECT_EQ (pellan2.isVisible(), c.shown) << c.name;
        EXPECT_EQ (pellan2.deviceKey.get(), c.shown ? c.selected : emptySessionKey) << c.name;
        if (c.shown)
        {
            EXPECT_TRUE (settingsPage.isVisible()) << c.name;
            EXPECT_EQ (pellan2.getHeight(), c.height) << c.name;
            EXPECT_EQ (pellan2.getWidth(), settingsPage.getWidth()) << c.name;
        }
    }

    // A click on the receiver's tile in the sidebar shows its page.
    engine->selectedDevice.set (emptySessionKey);
    DeviceComponent* tile = nullptr;
    for (auto* t : main.getSidebar().getDeviceList().getTiles())
        if (t->key == rx)
            tile = t;
    ASSERT_NE (tile, nullptr);
    auto& source = *juce::Desktop::getInstance().getMouseSource (0);
    const juce::Point<float> at (5.0f, 5.0f);
    const juce::MouseEvent press (source, at, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, tile, tile,
                                  juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
    tile->mouseDown (press);
    tile->mouseUp (press);
    testing_support::pumpMessages (5);
    EXPECT_EQ (engine->selectedDevice.get(), rx);
    EXPECT_TRUE (pellan2.isVisible());
    EXPECT_EQ (pellan2.deviceKey.get(), rx);

    // The page's diagnostics button asks the main component for the diagnostics window.
    int asked = 0;
    auto connection = main.showWirelessDiagnostics.connect ([&asked]
                                                            { ++asked; });
    wireless_page_testing::clickButton (pellan2.getDiagnosticsButton());
    EXPECT_EQ (asked, 1);
}
