#include "ui/console/config/DeviceConfigPanel.h"

#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/console/config/ConfigIcons.h"
#include "ui/console/config/ConfigTypeSelectPanel.h"
#include "ui/console/config/DeviceConfigPageTable.h"
#include "ui/console/processors/MasterProcessors.h"

namespace
{
struct TabLook
{
    const char* label;
    const char* description;
    int iconWidth, iconHeight;
};

constexpr TabLook tabLooks[3] = {{"Output", "Outputs", 38, 23}, {"Display", "Display", 36, 24}, {"System", "System", 29, 29}};

bool isModelPage (int button)
{
    return button == (int)ConfigButtonType::headphones || button == (int)ConfigButtonType::network;
}
} // namespace

// ---- ConfigPageTab ---------------------------------------------------------------------------

DeviceConfigPanel::ConfigPageTab::ConfigPageTab (ConfigTabType tabType, Property_Base<int>& selection)
    : juce::Button ({})
    , type (tabType)
    , configTab (selection)
    , icon (makeConfigTabIcon ((int)tabType))
{
    setOpaque (false);
    label.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setOpaque (false);
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    addAndMakeVisible (label);

    if (const int t = (int)type; t >= 0 && t < 3)
    {
        label.setText (juce::translate (tabLooks[t].label), juce::dontSendNotification);
        setDescription (tabLooks[t].description);
        iconBox = {0, 0, tabLooks[t].iconWidth, tabLooks[t].iconHeight};
    }

    onClick = [this]
    { configTab.set ((int)type); };
    selectionConnection = configTab.changed.connect ([this] (int tab)
                                                     { updateSelection (tab); });
    updateSelection (configTab.get());
}

DeviceConfigPanel::ConfigPageTab::~ConfigPageTab() = default;

void DeviceConfigPanel::ConfigPageTab::updateSelection (int selectedTab)
{
    selected = selectedTab == (int)type;
    label.setAlpha (selected ? 1.0f : 0.5f);
    topColour = AppColours::get (selected ? 170 : 172);
    bottomColour = AppColours::get (selected ? 171 : 173);
    repaint();
}

void DeviceConfigPanel::ConfigPageTab::resized()
{
    const int labelHeight = juce::jmin (getHeight(), 40);
    label.setBounds (0, getHeight() - labelHeight, getWidth(), labelHeight);
    iconBox.setPosition (getWidth() / 2 - iconBox.getWidth() / 2, (getHeight() - labelHeight) / 2 - iconBox.getHeight() / 2 + 10);
}

void DeviceConfigPanel::ConfigPageTab::paintButton (juce::Graphics& g, bool, bool)
{
    g.setGradientFill (juce::ColourGradient::vertical (topColour, 0.0f, bottomColour, (float)getHeight()));
    g.fillAll();
    if (icon != nullptr)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, selected ? 1.0f : 0.5f);
}

// ---- DeviceConfigPanel ---------------------------------------------------------------------------

DeviceConfigPanel::DeviceConfigPanel (Property_Base<int>& tabProperty, Property_Base<int>& buttonProperty, TdSyncTypes::Gui& gui,
                                      SyncTree& tree, TdSyncTypes::Network& network, TdSyncTypes::Output& output,
                                      TdSyncTypes::MasterChannel& masterChannel, TdSyncTypes::MiscSystem& miscSystem,
                                      Property_Base<bool>& enabled, Property_Base<UID>& selectedDevice, HidDevices& devices,
                                      Property_Base<std::pair<UID, bool>>& reconnectSelection, Property_Base<int>& mixType,
                                      sigslot::signal<bool>& showResetTreeDevice)
    : interfaceEnabled (enabled)
    , configTab (tabProperty)
    , configButton (buttonProperty)
    , hidDevices (devices)
    , context{tree, gui, network, output, miscSystem, enabled, selectedDevice, devices, reconnectSelection, mixType, showResetTreeDevice,
              masterProcRequest, applyRequest, applyPrompt}
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (int t = 0; t < 3; ++t)
        tabs[(size_t)t] = std::make_unique<ConfigPageTab> ((ConfigTabType)t, configTab);

    tabList = std::make_unique<ConfigTypeSelectPanel> (configButton, configTab);
    // The fixed pages are built when they are first shown (showTab): a run with no console,
    // or one that never opens its configuration, holds none of them.
    masterProcPopup = std::make_unique<MasterProcPopup> (masterChannel);
    dialog = std::make_unique<TDDialogPopup> (0, &interfaceEnabled);

    setOpaque (true);
    for (auto& tab : tabs)
        addAndMakeVisible (*tab);
    addAndMakeVisible (*tabList);

    connections.emplace_back (panelShown.changed.connect ([this] (bool shown)
                                                          {
        if (!shown)
            cancelOpenDialogs();
        showTab (configButton.get()); }));
    connections.emplace_back (configTab.changed.connect ([this] (int tab)
                                                         { selectTab (tab); }));
    connections.emplace_back (configButton.changed.connect ([this] (int button)
                                                            { showTab (button); }));

    addChildComponent (*masterProcPopup);

    auto icon = makeConfigWarningIcon();
    if (icon != nullptr)
        icon->replaceColour (AppColours::get (97), AppColours::get (117));
    auto& card = *dialog->content;
    card.setIcon (std::move (icon));
    card.setButtonCount (2);
    card.setMessage (juce::translate ("Apply this setting now?"));
    card.setButton1Text (juce::translate ("Apply"));
    card.setButton1Colour (AppColours::get (117));
    card.setButton2Text (juce::translate ("Cancel"));
    addChildComponent (*dialog);

    selectTab (configTab.get());
    showTab (configButton.get());

    connections.emplace_back (masterProcRequest.connect ([this] (MasterProcType type)
                                                         { openMasterProcessor (type); }));
    connections.emplace_back (applyRequest.connect ([this] (std::function<void()> action)
                                                    { askToApply (std::move (action)); }));
    connections.emplace_back (masterProcPopup->visibilitySignal.connect ([this] (bool shown)
                                                                         { setPopupShown (shown); }));
    connections.emplace_back (interfaceEnabled.changed.connect ([this] (bool accessible)
                                                                { setTabsAccessible (accessible); }));
    connections.emplace_back (applyPrompt.connect ([this] (const juce::String& title)
                                                   { setApplyTitle (title); }));
    setTabsAccessible (interfaceEnabled.get());
    modelBinding.followKey (selectedDevice, [this] (UID key)
                            { setModel (key); });
}

DeviceConfigPanel::~DeviceConfigPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    modelBinding.stopFollowing();
    connections.clear();
    masterProcHold.release();
    dialog.reset();
    masterProcPopup.reset();
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        it->component.reset();
    tabList.reset();
    for (auto& tab : tabs)
        tab.reset();
}

void DeviceConfigPanel::selectTab (int tab)
{
    if (const int first = firstConfigEntryOf (tab); first >= 0)
        configButton.set (first);
}

void DeviceConfigPanel::buildFixedPage (int button)
{
    if (button < 0 || button >= numConfigButtonTypes || isModelPage (button) || pages[(size_t)button].component != nullptr)
        return;

    pages[(size_t)button] = makeConfigPage ((ConfigButtonType)button, context);
    if (auto* page = pages[(size_t)button].component.get())
    {
        // Under the master processors window and the confirmation, like every page.
        addChildComponent (*page, getIndexOfChildComponent (masterProcPopup.get()));
        resized();
    }
}

void DeviceConfigPanel::showTab (int button)
{
    if (panelShown.get())
        buildFixedPage (button);

    auto& headphones = pages[(size_t)ConfigButtonType::headphones];
    if (headphones.component != nullptr)
    {
        if ((!panelShown.get() || button != (int)ConfigButtonType::headphones) && headphones.leaveRequest != nullptr)
            (*headphones.leaveRequest)();
    }

    for (int b = 0; b < numConfigButtonTypes; ++b)
    {
        auto& page = pages[(size_t)b];
        if (page.component == nullptr)
            continue;

        if (b != (int)ConfigButtonType::headphones && b != button && page.leaveRequest != nullptr && page.component->isVisible())
            (*page.leaveRequest)();

        page.component->setVisible (b == button);

        if (page.active != nullptr)
        {
            const bool active = page.component->isVisible() && panelShown.get();
            if (page.active->get() != active)
                page.active->set (active);
        }
    }
}

void DeviceConfigPanel::setModel (UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Whatever was open belongs to the console selected before.
    cancelOpenDialogs();

    for (const auto type : {ConfigButtonType::headphones, ConfigButtonType::network})
    {
        auto& page = pages[(size_t)type];
        if (page.component != nullptr)
            removeChildComponent (page.component.get());
        page = {};
    }

    const auto info = hidDevices.getDeviceInfo (key.id);
    if (!info.has_value())
        return;

    const auto family = consoleFamilyOf (info->productId);
    for (const auto type : {ConfigButtonType::headphones, ConfigButtonType::network})
    {
        auto& page = pages[(size_t)type];
        page = makeModelConfigPage (type, family, context);
        if (page.component != nullptr)
            addChildComponent (*page.component, getIndexOfChildComponent (masterProcPopup.get()));
    }

    showTab (configButton.get());
    resized();
}

void DeviceConfigPanel::openMasterProcessor (MasterProcType type)
{
    masterProcPopup->setBounds (getLocalBounds());
    masterProcPopup->processorType.set (type);
    masterProcPopup->visibilitySignal (true);
}

void DeviceConfigPanel::askToApply (std::function<void()> action)
{
    dialog->content->onButton1 (std::move (action));
    dialog->visibility (true);
}

void DeviceConfigPanel::setApplyTitle (const juce::String& title)
{
    dialog->content->setTitle (title);
}

void DeviceConfigPanel::setTabsAccessible (bool accessible)
{
    for (auto& tab : tabs)
        tab->setAccessible (accessible);
    tabList->setAccessible (accessible);
}

void DeviceConfigPanel::setPopupShown (bool shown)
{
    // A hold rather than a plain set: another dialog may still cover the window.
    if (shown)
        masterProcHold.hold (interfaceEnabled);
    else
        masterProcHold.release();
}

void DeviceConfigPanel::refresh()
{
    for (auto* selection : {&configTab, &configButton})
    {
        const int value = selection->get();
        selection->aboutToChange (value);
        selection->changed (value);
    }
}

void DeviceConfigPanel::cancelOpenDialogs()
{
    dialog->content->clearButton1Callback();
    if (dialog->isVisible())
        dialog->visibility (false);
    if (masterProcPopup->isVisible() || masterProcHold.isHolding())
        masterProcPopup->visibilitySignal (false);
    for (auto& page : pages)
        if (page.cancelDialogs)
            page.cancelDialogs();
}

void DeviceConfigPanel::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (131), 0.0f, AppColours::get (0), (float)getHeight()));
    g.fillAll();
}

void DeviceConfigPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    dialog->setBounds (0, 0, w, h);

    const int rowHeight = juce::jmin (h, 83);
    const int t0 = juce::jmin (w, w / 3);
    const int t1 = juce::jmin (w - t0, w / 3);
    tabs[0]->setBounds (0, 0, t0, rowHeight);
    tabs[1]->setBounds (t0, 0, t1, rowHeight);
    tabs[2]->setBounds (t0 + t1, 0, w - t0 - t1, rowHeight);

    const int listWidth = juce::jmin (w, 249);
    tabList->setBounds (0, rowHeight, listWidth, h - rowHeight);

    const juce::Rectangle<int> pageArea (listWidth, rowHeight, w - listWidth, h - rowHeight);
    for (int b = 0; b < numConfigButtonTypes; ++b)
        placePage ((ConfigButtonType)b, pageArea);
}

void DeviceConfigPanel::placePage (ConfigButtonType type, juce::Rectangle<int> pageArea)
{
    auto* page = pages[(size_t)type].component.get();
    if (page == nullptr)
        return;

    // The routing page's strips reach further left, under the end of the list.
    if (type == ConfigButtonType::routing)
        page->setBounds (pageArea.getX() - 27, pageArea.getY(), juce::jmax (0, pageArea.getWidth() + 18), juce::jmax (0, pageArea.getHeight()));
    else
        page->setBounds (pageArea);
}

juce::Component* DeviceConfigPanel::getPage (ConfigButtonType type) const noexcept
{
    const int b = (int)type;
    return b >= 0 && b < numConfigButtonTypes ? pages[(size_t)b].component.get() : nullptr;
}
