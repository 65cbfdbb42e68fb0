#pragma once

// The device configuration panel built on the engine's console records of an emulated
// console, with the shell's properties and signals it is handed, in a panel-sized headless
// window.

#include "ConsoleConfigRig.h"

#include "sync/TdSyncMasterChannel.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/console/config/ConfigTypeSelectPanel.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/processors/MasterProcessors.h"

namespace console_config_tests
{
/** Adds the master channel, every property at its record default, to a console state. */
inline void addMasterChannelNode (juce::ValueTree& state)
{
    state.getOrCreateChildWithName ("MASTERCHANNEL", nullptr);
    emulators::ConsoleEmulator filler (state);
    {
        TdSyncTypes::MasterChannel defaults (filler);
    }
    state = filler.getRoot().createCopy();
}

struct ConfigPanelRig : ConsoleConfigRig
{
    static constexpr int panelWidth = 1000, panelHeight = 700;

    Property_Base<int> configTab{1}, configButton{7}, mixType{0};
    Property_Base<bool> interfaceEnabled{true};
    Property_Base<UID> selectedDevice{emptySessionKey};
    Property_Base<std::pair<UID, bool>> reconnectSelection{std::pair<UID, bool>{emptySessionKey, false}};
    sigslot::signal<bool> showResetTreeDevice;
    std::unique_ptr<DeviceConfigPanel> panel;

    void dropPage() override { panel.reset(); }

    /** Starts a console of the model with a master channel, selects it and builds the panel. */
    void startPanel (uint16_t productId = halvexId, std::function<void (juce::ValueTree&)> shape = {})
    {
        startConsole (productId, [shape] (juce::ValueTree& state)
                      {
            addMasterChannelNode (state);
            if (shape)
                shape (state); });
        selectedDevice.set (consoleKey);
        buildPanel();
    }

    /** Makes the panel and puts it on screen, not yet shown as the page area's panel. */
    void makePanel()
    {
        auto& r = *records;
        panel = std::make_unique<DeviceConfigPanel> (configTab, configButton, r.gui, consoleTree(), r.network, r.output, r.masterChannel,
                                                     r.miscSystem, interfaceEnabled, selectedDevice, *hid, reconnectSelection, mixType,
                                                     showResetTreeDevice);
        panel->setSize (panelWidth, panelHeight);
        show (*panel);
    }

    void buildPanel()
    {
        makePanel();
        panel->refresh();
        panel->panelShown.set (true);
    }

    /** Returns the rows the list shows, as their entry values. */
    std::vector<int> shownEntries()
    {
        std::vector<int> values;
        for (auto* entry : panel->getTabList().getShownEntries())
            values.push_back ((int)entry->getType());
        return values;
    }

    TDDialogComponent& applyCard() { return *panel->getApplyDialog().content; }
};
} // namespace console_config_tests
