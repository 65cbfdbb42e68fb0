#pragma once

// The column of configuration entries on the left of the device configuration panel: the
// entries of the selected page tab, one 66-pixel row each, 51 pixels below the list's top.
// Clicking an entry sets `configButton`; the entry of the current value is highlighted.
// The list has no background of its own and never scrolls.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/console/config/ConfigTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class ConfigTypeSelectPanel final : public juce::Component
{
public:
    /** One entry: an icon and a name; clicking it selects its page. */
    class ConfigSelectButton final : public juce::Button
    {
    public:
        ConfigSelectButton (ConfigButtonType type, Property_Base<int>& configButton);
        ~ConfigSelectButton() override;

        ConfigButtonType getType() const noexcept { return type; }
        bool isSelected() const noexcept { return selected; }
        const juce::Label& getLabel() const noexcept { return label; }
        juce::Rectangle<int> getIconBox() const noexcept { return iconBox; }

        /** Follows the selected entry: bold full-white label and full-opacity icon when it is
            this one. */
        void updateSelection (int selectedButton);

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        const ConfigButtonType type;
        Property_Base<int>& configButton;
        juce::Label label;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBox;
        bool selected = false;
        sigslot::scoped_connection selectionConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigSelectButton)
    };

    /** Both outlive the list. */
    ConfigTypeSelectPanel (Property_Base<int>& configButton, Property_Base<int>& configTab);
    ~ConfigTypeSelectPanel() override;

    /** Puts the entries of a page tab into the list (none for a value outside 0 to 2). */
    void showGroup (int tab);

    /** The viewport below a 51-pixel gap. */
    void resized() override;

    /** Returns the entry of a value, or null for one without an entry. */
    ConfigSelectButton* getEntry (ConfigButtonType type) const;
    /** Returns the entries now in the list, top to bottom. */
    std::vector<ConfigSelectButton*> getShownEntries() const;
    juce::Viewport& getViewport() noexcept { return viewport; }

    static constexpr int rowHeight = 66;

private:
    std::array<std::vector<std::unique_ptr<ConfigSelectButton>>, 3> groups;
    juce::Viewport viewport;
    juce::Component content;
    sigslot::scoped_connection tabConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigTypeSelectPanel)
};
