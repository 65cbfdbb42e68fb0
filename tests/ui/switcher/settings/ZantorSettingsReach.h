#pragma once

// Reaching a switcher's settings page from the running application: the emulator's OSC
// server on 127.0.0.1 is found as "Stage", and its sidebar tile is clicked.

#include "../../MainComponentRig.h"

#include "core/DeviceClasses.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/RightPanel.h"
#include "ui/switcher/ZantorSettings.h"
#include "ui/switcher/ZantorWindow.h"

/** The main component's rig that reaches a switcher's settings page. */
class ZantorSettingsReachRig : public MainComponentRig
{
protected:
    using UID = BaseSessionInfo::UID;

    /** Makes the main component (`main`) and shows the settings page of the switcher behind
        `server` in it; null when the page did not come (a failure is recorded then). */
    ZantorSettings* openZantorSettingsPage (emulators::SwitcherOscServer& server)
    {
        EXPECT_TRUE (server.isReady());
        ZantorConnectionSettings settings;
        settings.remoteControl.port = server.getPort();
        settings.meters.port = server.getPort();
        session().setZantorSettings (settings);
        discoverSwitcher ("127.0.0.1", "Stage", "1.0.04.100");
        key = UID{(int32_t)ZantorDevices::parseIpv4Address ("127.0.0.1"), DeviceClass::zantor};

        main = &makeComponent();
        main->setSize (MainComponent::standardWidth, MainComponent::standardHeight);
        if (!clickSidebarTile (*main, key))
        {
            ADD_FAILURE() << "no sidebar tile for the switcher";
            return nullptr;
        }
        auto& page = main->getRightPanel().getSettingsPage().getZantorPage();
        const bool shown = testing_support::runMessageLoopUntil ([&]
                                                                 { return page.deviceKey.get() == key && page.isVisible(); },
                                                                 3000);
        EXPECT_TRUE (shown) << "the switcher's settings page";
        return shown ? &page : nullptr;
    }

    /** Opens the settings page as above, waits for the switcher's connection and opens its
        device configuration; null when something did not come (a failure is recorded). */
    ZantorDeviceConfig* openZantorDeviceConfig (emulators::SwitcherOscServer& server)
    {
        auto* page = openZantorSettingsPage (server);
        if (page == nullptr)
            return nullptr;
        const bool connected = testing_support::runMessageLoopUntil ([&]
                                                                     { return session().getDeviceState (key).zantor->connected.get(); },
                                                                     5000);
        EXPECT_TRUE (connected) << "the switcher's connection";
        page->getTile (ZantorSettings::Tile::deviceConfiguration).triggerClick();
        testing_support::deliverPostedMessages();
        return connected ? &page->getDeviceConfig() : nullptr;
    }

    /** Opens the scene builder from the switcher's settings page and waits until it follows
        the switcher; null when it did not (a failure is recorded then). */
    ZantorSceneBuilderWindow* openZantorSceneBuilder (emulators::SwitcherOscServer& server)
    {
        auto* page = openZantorSettingsPage (server);
        if (page == nullptr)
            return nullptr;
        page->getSceneBuilderButton().triggerClick();
        auto& window = page->getSceneBuilderWindow();
        const bool following = testing_support::runMessageLoopUntil ([&]
                                                                     { return window.activeDeviceUID.get() == key; },
                                                                     5000);
        EXPECT_TRUE (following) << "the scene builder follows the switcher";
        return following ? &window : nullptr;
    }

    /** Lets posted calls run, then sends a marker over the switcher's remote control
        connection and waits (bounded) until `server` counted it: the connection keeps
        order, so all that was sent before it has arrived. */
    bool waitUntilDelivered (emulators::SwitcherOscServer& server)
    {
        testing_support::deliverPostedMessages();
        auto* zantor = dynamic_cast<Zantor*> (session().getDeviceState (key).device.get());
        const auto before = server.getDeliveryMarkers();
        if (zantor == nullptr || !zantor->sendAddress (emulators::SwitcherOscServer::deliveryMarkerAddress))
            return false;
        return testing_support::runMessageLoopUntil ([&]
                                                     { return server.getDeliveryMarkers() > before; },
                                                     3000);
    }

    UID key;
    MainComponent* main = nullptr;
};
