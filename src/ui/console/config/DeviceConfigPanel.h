#pragma once

// The device configuration screen of the four- and two-channel consoles: three page tabs
// across the top ("Output", "Display", "System"), the entries of the chosen tab down the
// left (ConfigTypeSelectPanel) and the page of the chosen entry in the rest. It owns the
// "Apply this setting now?" confirmation and the master processors window, which cover the
// whole panel while shown.
//
// The console settings container builds one panel and keeps it; it sets `panelShown`. The
// fixed pages are built once, the first time they show in the shown panel
// (DeviceConfigPageTable); the headphones and network pages are rebuilt for the model on
// every change of the selected device. The panel writes nothing to a console: its pages do,
// on a user's gesture.
//
// A device change or hiding the panel cancels what is open over it: the confirmation (its
// action is dropped), the master processors window and the pages' own dialogs, so nothing
// pending reaches the console selected next and the interface flag comes back.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/InteractionHold.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/config/ConfigPageContext.h"
#include "ui/console/config/ConfigTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

class ConfigTypeSelectPanel;
class MasterProcPopup;
class TDDialogPopup;

class DeviceConfigPanel final : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    /** One page tab: an icon over its name on a vertical gradient. */
    class ConfigPageTab final : public juce::Button
    {
    public:
        ConfigPageTab (ConfigTabType type, Property_Base<int>& configTab);
        ~ConfigPageTab() override;

        ConfigTabType getType() const noexcept { return type; }
        bool isSelected() const noexcept { return selected; }
        const juce::Label& getLabel() const noexcept { return label; }
        juce::Rectangle<int> getIconBox() const noexcept { return iconBox; }
        juce::Colour getTopColour() const noexcept { return topColour; }
        juce::Colour getBottomColour() const noexcept { return bottomColour; }

        /** Follows the selected tab. */
        void updateSelection (int selectedTab);

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        const ConfigTabType type;
        Property_Base<int>& configTab;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        juce::Label label;
        juce::Colour topColour, bottomColour;
        bool selected = false;
        sigslot::scoped_connection selectionConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigPageTab)
    };

    /** Every reference outlives the panel. `configTab` and `configButton` hold a
        ConfigTabType and a ConfigButtonType; `mixType` a MixType. */
    DeviceConfigPanel (Property_Base<int>& configTab, Property_Base<int>& configButton, TdSyncTypes::Gui& gui, SyncTree& tree,
                       TdSyncTypes::Network& network, TdSyncTypes::Output& output, TdSyncTypes::MasterChannel& masterChannel,
                       TdSyncTypes::MiscSystem& miscSystem, Property_Base<bool>& interfaceEnabled, Property_Base<UID>& selectedDevice,
                       HidDevices& hidDevices, Property_Base<std::pair<UID, bool>>& reconnectSelection, Property_Base<int>& mixType,
                       sigslot::signal<bool>& showResetTreeDevice);
    ~DeviceConfigPanel() override;

    /** Whether the container shows the panel; the container sets it. */
    Property_Base<bool> panelShown{false};
    /** Opens the master processors window on a processor (the master processing page). */
    sigslot::signal<MasterProcType> masterProcRequest;
    /** An action that runs only after "Apply"; `applyPrompt` sets the title first. */
    sigslot::signal<std::function<void()>> applyRequest;
    sigslot::signal<juce::String> applyPrompt;

    /** Opens the first entry of a page tab; other values do nothing. */
    void selectTab (int tab);
    /** Shows the page of an entry (built first when the panel is shown and it has none yet)
        and hides every other. */
    void showTab (int button);
    /** Rebuilds the headphones and network pages for the selected device's model. */
    void setModel (UID key);
    /** Opens the master processors window over the panel on a processor. */
    void openMasterProcessor (MasterProcType type);
    /** Keeps the action as "Apply"'s and shows the confirmation. */
    void askToApply (std::function<void()> action);
    /** Sets the confirmation's title. */
    void setApplyTitle (const juce::String& title);
    /** Makes the page tabs and the entries accessible or not. */
    void setTabsAccessible (bool accessible);
    /** Holds the interface flag while the master processors window shows. */
    void setPopupShown (bool shown);
    /** Announces both selections again, so that every listener re-applies them. */
    void refresh();
    /** Closes the confirmation (dropping its action), the master processors window and the
        pages' dialogs, without running anything. */
    void cancelOpenDialogs();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Returns the page of an entry, or null when it has none (yet). */
    juce::Component* getPage (ConfigButtonType type) const noexcept;
    ConfigPageTab& getPageTab (int tab) noexcept { return *tabs[(size_t)tab]; }
    ConfigTypeSelectPanel& getTabList() noexcept { return *tabList; }
    MasterProcPopup& getMasterProcPopup() noexcept { return *masterProcPopup; }
    TDDialogPopup& getApplyDialog() noexcept { return *dialog; }

private:
    void placePage (ConfigButtonType type, juce::Rectangle<int> pageArea);
    /** Builds the fixed page of an entry if it has none yet. */
    void buildFixedPage (int button);

    std::array<std::unique_ptr<ConfigPageTab>, 3> tabs;
    Property_Base<bool>& interfaceEnabled;
    Property_Base<int>& configTab;
    Property_Base<int>& configButton;
    HidDevices& hidDevices;
    ConfigPageContext context;
    std::unique_ptr<ConfigTypeSelectPanel> tabList;
    /** By ConfigButtonType; the headphones and network pages follow the model. */
    std::array<ConfigPage, numConfigButtonTypes> pages;
    std::unique_ptr<MasterProcPopup> masterProcPopup;
    std::unique_ptr<TDDialogPopup> dialog;
    InteractionHold masterProcHold;
    std::vector<sigslot::scoped_connection> connections;
    RecordBinding modelBinding; // follows the selected console's model

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceConfigPanel)
};
