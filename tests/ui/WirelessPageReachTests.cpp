// The wireless pages in the running main component: a click on a unit's sidebar tile shows
// its page with the unit's key (and, for a pairing receiver, the two pairing rows);
// selecting another device hides them again.

#include "WirelessPageRig.h"

#include "ui/settings/SettingsPage.h"
#include "ui/shell/RightPanel.h"
#include "ui/shell/SidebarPanel.h"
#include "ui/wireless/LumeoSettings.h"
#include "ui/wireless/OstrelSettings.h"
#include "ui/wireless/VarnelSettings.h"
#include "ui/wireless/WirelessDiagnosticsWindow.h"
#include "ui/wireless/WirelessTxPairing.h"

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
        bool recordingsFirst; // shows its recordings until its tile's settings button is used
    };
    const Case cases[] = {
        {"receiver", rx, true, Pellan2Settings::receiverHeight, false},
        {"transmitter", tx, true, Pellan2Settings::transmitterHeight, true},
        {"microphone", mic, false, 0, false},
        {"nothing", emptySessionKey, false, 0, false},
    };
    for (const auto& c : cases)
    {
        engine->selectedDevice.set (c.selected);
        testing_support::deliverPostedMessages();
        if (c.recordingsFirst)
        {
            EXPECT_FALSE (settingsPage.isVisible()) << c.name;
            EXPECT_TRUE (main.getRightPanel().getRecordingsPanel().isVisible()) << c.name;
            ASSERT_TRUE (clickTileSettingsButton (main, c.selected)) << c.name;
        }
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
    ASSERT_TRUE (clickSidebarTile (main, rx));
    EXPECT_EQ (engine->selectedDevice.get(), rx);
    EXPECT_TRUE (pellan2.isVisible());
    EXPECT_EQ (pellan2.deviceKey.get(), rx);

    // The page's diagnostics button asks the main component for the diagnostics window.
    int asked = 0;
    auto connection = main.showWirelessDiagnostics.connect ([&asked]
                                                            { ++asked; });
    wireless_page_testing::clickButton (pellan2.getDiagnosticsButton());
    EXPECT_EQ (asked, 1);

    // ... which comes up at its prompt; while it is up the session takes in no unit.
    auto& diagnostics = main.getWirelessDiagnosticsWindow();
    EXPECT_TRUE (diagnostics.active.get());
    EXPECT_TRUE (diagnostics.isVisible());
    EXPECT_EQ (diagnostics.getContent().step.get(), WirelessDiagnosticsComponent::prompt);
    const auto arriving = plugPellan2 (wireless_page_testing::receiverProduct, "P2RX-2");
    EXPECT_EQ (session().findSlotIndex (arriving), -1);
    diagnostics.getContent().exitRequest();
    settleDeviceRequests();
    EXPECT_GE (session().findSlotIndex (arriving), 0);
}

TEST_F (WirelessPageRig, TheOstrelPageAndThePairingRowsOpenFromTheSidebar)
{
    startEngine();
    const auto rx = plugPellan2 (70, "OSRX-1");
    const auto tx = plugPellan2 (68, "OSTX-1");
    const auto p2 = plugPellan2 (wireless_page_testing::receiverProduct, "P2RX-1");
    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    auto& settingsPage = main.getRightPanel().getSettingsPage();
    auto& ostrel = settingsPage.getOstrelPage();

    const struct
    {
        const char* name;
        UID key;
        bool ostrelShown, rowsShown;
    } cases[] = {
        {"Ostrel receiver", rx, true, true},
        {"Ostrel transmitter", tx, true, false},
        {"Pellan2 receiver", p2, false, false},
        {"Ostrel receiver again", rx, true, true},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (clickSidebarTile (main, c.key)) << c.name;
        EXPECT_EQ (engine->selectedDevice.get(), c.key) << c.name;
        EXPECT_EQ (ostrel.isVisible(), c.ostrelShown) << c.name;
        EXPECT_EQ (ostrel.deviceKey.get(), c.ostrelShown ? c.key : emptySessionKey) << c.name;
        for (int i = 0; i < 2; ++i)
        {
            auto& row = settingsPage.getTxPairingRow (i);
            EXPECT_EQ (row.isVisible(), c.rowsShown) << c.name << i;
            EXPECT_EQ (row.deviceKey.get(), c.rowsShown ? c.key : emptySessionKey) << c.name << i;
        }
        if (c.ostrelShown)
        {
            EXPECT_TRUE (settingsPage.isVisible()) << c.name;
            EXPECT_EQ (ostrel.getHeight(), OstrelSettings::pageHeight) << c.name;
            EXPECT_EQ (ostrel.getWidth(), settingsPage.getContent().getWidth()) << c.name;
        }
    }
    // The rows sit in the header beside the model name; the page starts the scrolled content under it.
    EXPECT_EQ (settingsPage.getTxPairingRow (1).getBounds(), juce::Rectangle<int> (679, 0, 208, SettingsPage::headerHeight));
    EXPECT_EQ (ostrel.getY(), 0);
    EXPECT_EQ (settingsPage.getViewport().getY(), SettingsPage::headerHeight);
    EXPECT_EQ (settingsPage.getTxPairingRow (0).getStatusLabel().getText(), "Not Paired");
}

TEST_F (WirelessPageRig, TheVarnelFamilyAndLumeoPagesOpenFromTheSidebar)
{
    startEngine();
    const auto varnelRx = plugPellan2 (88, "VRX-1");
    const auto varnelTx = plugPellan2 (86, "VTX-1");
    const auto pellan3Tx = plugPellan2 (95, "P3TX-1");
    const auto pellan3Rx = plugPellan2 (97, "P3RX-1");
    const auto dolvar = plugPellan2 (99, "DOL-1");
    const auto lumeoRx = plugPellan2 (106, "LURX-1");
    auto& main = makeComponent();
    main.setSize (MainComponent::standardWidth, MainComponent::standardHeight);
    auto& settingsPage = main.getRightPanel().getSettingsPage();
    auto& varnel = settingsPage.getVarnelPage();
    auto& lumeo = settingsPage.getLumeoPage();

    const struct
    {
        const char* name;
        UID key;
        bool varnelShown, lumeoShown, rowsShown;
        const char* badge;
        bool recordingsFirst; // shows its recordings until its tile's settings button is used
    } cases[] = {
        {"Varnel receiver", varnelRx, true, false, true, "RX", false},
        {"Varnel transmitter", varnelTx, true, false, false, "TX", true},
        {"Pellan3 transmitter", pellan3Tx, true, false, false, "TX", true},
        {"Pellan3 receiver", pellan3Rx, true, false, true, "RX", false},
        {"Dolvar", dolvar, true, false, false, "TX", true},
        {"Lumeo receiver", lumeoRx, false, true, true, "", false},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (clickSidebarTile (main, c.key)) << c.name;
        EXPECT_EQ (engine->selectedDevice.get(), c.key) << c.name;
        if (c.recordingsFirst)
        {
            EXPECT_FALSE (settingsPage.isVisible()) << c.name;
            EXPECT_TRUE (main.getRightPanel().getRecordingsPanel().isVisible()) << c.name;
            ASSERT_TRUE (clickTileSettingsButton (main, c.key)) << c.name;
            EXPECT_TRUE (settingsPage.isVisible()) << c.name;
        }
        EXPECT_EQ (varnel.isVisible(), c.varnelShown) << c.name;
        EXPECT_EQ (varnel.deviceKey.get(), c.varnelShown ? c.key : emptySessionKey) << c.name;
        EXPECT_EQ (lumeo.isVisible(), c.lumeoShown) << c.name;
        EXPECT_EQ (lumeo.deviceKey.get(), c.lumeoShown ? c.key : emptySessionKey) << c.name;
        EXPECT_EQ (settingsPage.getTxPairingRow (0).isVisible(), c.rowsShown) << c.name;
        if (c.varnelShown)
        {
            EXPECT_EQ (varnel.getRoleBadge(), c.badge) << c.name;
            EXPECT_GT (varnel.getHeight(), VarnelSettings::headerHeightPx) << c.name;
            EXPECT_EQ (varnel.getWidth(), settingsPage.getContent().getWidth()) << c.name;
        }
    }

    // The transmitter's settings button closes its settings page again, over its recordings.
    ASSERT_TRUE (clickSidebarTile (main, varnelTx));
    ASSERT_TRUE (clickTileSettingsButton (main, varnelTx));
    ASSERT_TRUE (settingsPage.isVisible());
    ASSERT_TRUE (clickTileSettingsButton (main, varnelTx));
    EXPECT_FALSE (settingsPage.isVisible());
    EXPECT_TRUE (main.getRightPanel().getRecordingsPanel().isVisible());
    EXPECT_EQ (engine->selectedDevice.get(), varnelTx);
}
