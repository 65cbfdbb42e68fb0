#pragma once

// The switcher's device configuration: a bar of four mode buttons across the top (Video,
// Audio, Display, System) that write the shared view mode, a column of sub-mode buttons for
// the chosen page down the left, and the chosen page beside it. The frame follows the view
// mode and the pages' own sub-modes; it never touches a switcher's model, the pages bind
// to the selected switcher themselves.
//
// Pages join the frame with joinPage: the frame then shows the page for its mode (or sets
// the page's `active`, when it has one), writes the page's `mode` from its sub-mode buttons
// and marks the chosen one. A mode without a joined page only shows its buttons.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "ui/common/ZantorUIMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class Session;
class ZantorVideoPanel;
class ZantorOutputsPanel;
class ZantorDisplayPanel;
class ZantorSystemPanel;

class ZantorDeviceConfig : public juce::Component,
                           public juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    /** One of the four buttons of the mode bar; a press anywhere on it chooses its mode. */
    class ModeButton : public juce::Component
    {
    public:
        ModeButton (Property_Base<ZantorUIMode>& uiMode, ZantorUIMode mode);

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        ZantorUIMode getMode() const { return mode; }
        const juce::String& getCaption() const { return caption; }

    private:
        Property_Base<ZantorUIMode>& uiMode;
        ZantorUIMode mode;
        std::unique_ptr<juce::Drawable> icon;
        juce::String caption;
        int iconWidth = 0, iconHeight = 0;
        sigslot::scoped_connection repaintOnModeChange;
    };

    /** A button of the left column: an icon (black drawn white) and its caption. */
    class SubModeButton : public juce::Button
    {
    public:
        SubModeButton (std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight);

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        int iconWidth, iconHeight;
    };

    /** What a sub-mode button stands for: its page's mode and the value it writes (-1: none). */
    struct SubMode
    {
        ZantorUIMode page;
        int value;
    };

    ZantorDeviceConfig (Session& session, Property_Base<UID>& selectedDevice, Property_Base<ZantorUIMode>& uiMode);
    ~ZantorDeviceConfig() override;

    /** Shows the page and the sub-mode buttons of the mode; every other page is hidden or inactive. */
    void uiModeChanged (ZantorUIMode mode);
    /** Marks the sub-mode buttons of a page: alpha 1.0 for the value, 0.5 for the others. */
    void subModeChanged (ZantorUIMode page, int value);
    void buttonClicked (juce::Button*) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Joins a page to the frame for `mode`: it gets the page area; a page with `active`
        (a bool property) is activated, any other shown and hidden; a page with `mode` (an
        enumeration property) gets its sub-mode written from the column. */
    template <typename Page>
    void joinPage (ZantorUIMode mode, Page& page);

    ModeButton& getModeButton (ZantorUIMode mode) { return *modeButtons[(size_t)((int)mode - (int)ZantorUIMode::video)]; }
    /** The sub-mode buttons in the column's table order (13). */
    SubModeButton& getSubModeButton (int index) { return *subModeButtons[(size_t)index]; }
    int getNumSubModeButtons() const { return (int)subModeButtons.size(); }
    const SubMode& getSubMode (int index) const { return subModes[(size_t)index]; }
    ZantorVideoPanel& getVideoPanel() { return *videoPanel; }
    ZantorOutputsPanel& getOutputsPanel() { return *outputsPanel; }
    ZantorDisplayPanel& getDisplayPanel() { return *displayPanel; }
    ZantorSystemPanel& getSystemPanel() { return *systemPanel; }

    static constexpr int modeBarHeight = 89;
    static constexpr int columnWidth = 249;

private:
    struct Page
    {
        ZantorUIMode mode;
        juce::Component* component = nullptr;
        Property_Base<bool>* active = nullptr;
        std::function<void (int)> setSubMode;
    };

    void addPage (Page page);

    std::array<std::unique_ptr<ModeButton>, 4> modeButtons;
    std::vector<std::unique_ptr<SubModeButton>> subModeButtons;
    std::vector<SubMode> subModes;
    std::unique_ptr<ZantorVideoPanel> videoPanel;
    std::unique_ptr<ZantorOutputsPanel> outputsPanel;
    std::unique_ptr<ZantorDisplayPanel> displayPanel;
    std::unique_ptr<ZantorSystemPanel> systemPanel;
    Property_Base<ZantorUIMode>& uiMode;
    std::vector<Page> pages;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorDeviceConfig)
};

template <typename PageType>
void ZantorDeviceConfig::joinPage (ZantorUIMode mode, PageType& page)
{
    Page entry{mode, &page, nullptr, {}};
    if constexpr (requires { page.active.set (true); })
        entry.active = &page.active;
    if constexpr (requires { page.mode.changed; })
    {
        using Mode = typename std::remove_reference_t<decltype (page.mode)>::value_type;
        entry.setSubMode = [&page] (int value)
        { page.mode.set (Mode (value)); };
        connections.emplace_back (page.mode.changed.connect ([this, mode] (Mode value)
                                                             { subModeChanged (mode, (int)value); }));
        subModeChanged (mode, (int)page.mode.get());
    }
    addPage (std::move (entry));
}
