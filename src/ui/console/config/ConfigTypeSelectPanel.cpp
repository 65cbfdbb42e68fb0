#include "ui/console/config/ConfigTypeSelectPanel.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/config/ConfigIcons.h"

// ---- ConfigSelectButton ----------------------------------------------------------------------

ConfigTypeSelectPanel::ConfigSelectButton::ConfigSelectButton (ConfigButtonType entryType, Property_Base<int>& selection)
    : juce::Button ({})
    , type (entryType)
    , configButton (selection)
    , icon (makeConfigEntryIcon ((int)entryType))
    , iconBox (configEntryIconBox ((int)entryType))
{
    setOpaque (false);
    onClick = [this]
    { configButton.set ((int)type); };

    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setInterceptsMouseClicks (false, false);
    label.setText (juce::translate (configEntryLabel ((int)type)), juce::dontSendNotification);
    label.setAccessible (false);
    addAndMakeVisible (label);
    setDescription (label.getText());

    selectionConnection = configButton.changed.connect ([this] (int value)
                                                        { updateSelection (value); });
    updateSelection (configButton.get());
}

ConfigTypeSelectPanel::ConfigSelectButton::~ConfigSelectButton() = default;

void ConfigTypeSelectPanel::ConfigSelectButton::updateSelection (int selectedButton)
{
    selected = selectedButton == (int)type;
    label.setFont (AppFonts::getFontWithPointHeight (18.0f, selected ? 1 : 0));
    label.setColour (juce::Label::textColourId, selected ? AppColours::get (64) : AppColours::get (64).withAlpha ((juce::uint8)0x80));
    repaint();
}

void ConfigTypeSelectPanel::ConfigSelectButton::resized()
{
    const int column = juce::jmin (getWidth(), 62);
    iconBox.setPosition (column / 2 - iconBox.getWidth() / 2, getHeight() / 2 - iconBox.getHeight() / 2);
    label.setBounds (column, 0, getWidth() - column, getHeight());
}

void ConfigTypeSelectPanel::ConfigSelectButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (icon != nullptr)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, selected ? 1.0f : 0.5f);
}

// ---- ConfigTypeSelectPanel ---------------------------------------------------------------------

ConfigTypeSelectPanel::ConfigTypeSelectPanel (Property_Base<int>& configButton, Property_Base<int>& configTab)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (int tab = 0; tab < (int)groups.size(); ++tab)
        for (const auto type : configGroupEntries (tab))
            groups[(size_t)tab].push_back (std::make_unique<ConfigSelectButton> (type, configButton));

    setOpaque (false);
    addAndMakeVisible (viewport);
    content.setVisible (true);
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (false, false, false, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);

    tabConnection = configTab.changed.connect ([this] (int tab)
                                               { showGroup (tab); });
    showGroup (configTab.get());
}

ConfigTypeSelectPanel::~ConfigTypeSelectPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    tabConnection.disconnect();
    content.removeAllChildren();
    viewport.setViewedComponent (nullptr, false);
}

void ConfigTypeSelectPanel::showGroup (int tab)
{
    content.removeAllChildren();

    int rows = 0;
    if (tab >= 0 && tab < (int)groups.size())
        for (auto& entry : groups[(size_t)tab])
        {
            entry->setBounds (viewport.getX(), rowHeight * rows++, viewport.getWidth(), rowHeight);
            content.addAndMakeVisible (*entry);
        }

    content.setBounds (0, 0, viewport.getWidth(), juce::jmax (rowHeight * rows, viewport.getHeight()));
    resized();
}

void ConfigTypeSelectPanel::resized()
{
    const int gap = juce::jmin (getHeight(), 51);
    viewport.setBounds (0, gap, getWidth(), getHeight() - gap);
}

ConfigTypeSelectPanel::ConfigSelectButton* ConfigTypeSelectPanel::getEntry (ConfigButtonType type) const
{
    for (const auto& group : groups)
        for (const auto& entry : group)
            if (entry->getType() == type)
                return entry.get();
    return nullptr;
}

std::vector<ConfigTypeSelectPanel::ConfigSelectButton*> ConfigTypeSelectPanel::getShownEntries() const
{
    std::vector<ConfigSelectButton*> shown;
    for (auto* child : content.getChildren())
        if (auto* entry = dynamic_cast<ConfigSelectButton*> (child))
            shown.push_back (entry);
    return shown;
}
