#pragma once

// The running main component on an emulated console, opened on its device configuration
// panel the way a user gets there: the console's sidebar tile, then the home's "Device
// Configuration" button.

#include "MainComponentRig.h"

#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/home/HalvexHomePanel.h"
#include "ui/console/home/HalvexSettings.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/RightPanel.h"

namespace console_config_tests
{
struct ConfigPanelReachRig : MainComponentRig
{
    /** Starts the engine with a console of the product, builds the main component at its
        standard size, selects the console through its tile, waits until it is synchronised
        and opens its device configuration; returns the panel, or null when it never got there. */
    DeviceConfigPanel* openConfigPanel (uint16_t productId)
    {
        if (!openConsoleFromSidebar (productId, "CON-" + juce::String (productId)))
            return nullptr;

        auto& main = *component;
        auto& container = main.getRightPanel().getSettingsPage().getConsolePage();
        if (container.getHomePanel() == nullptr)
            return nullptr;
        container.getHomePanel()->getDeviceConfigButton().triggerClick();
        EXPECT_TRUE (testing_support::deliverPostedMessages());
        return engine->halvexUIMode.get() == HalvexUIMode::DeviceConfiguration ? container.getConfigPanel() : nullptr;
    }

    /** Returns true when a component and its parents up to the main component are visible. */
    bool shownInMain (const juce::Component& c) { return isShownWithin (*component, c); }
};
} // namespace console_config_tests
