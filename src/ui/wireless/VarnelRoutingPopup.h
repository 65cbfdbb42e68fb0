#pragma once

// The window in which the user picks a Varnel receiver's routing: the routings listed on
// the left, a drawing and an explanation of the chosen one on the right, Cancel and Apply
// at the bottom, and for the timecode routings the "Show Mode on Varnel" switch, one bit
// per timecode routing. The opener fills the properties each time it opens the window and
// copies them back on `applyRequested`; the popup itself never touches a device record and
// shows what it is given as it is (a routing outside 0..7 selects nothing and has no bit).
//
// Message thread only.

#include "devices/VarnelRx.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/CorvaneLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Returns the display name of a routing: "Split", "Merged" and "Safety" translated,
    "TC 1" to "TC 5" as they are, and empty for any other value. */
juce::String routingTypeName (int routing);

/** Returns the name the popup gives a routing, in its list and title bar: the routing's
    name with "TC" read as "Timecode". */
juce::String routingPopupName (int routing);

/** Returns the show-mode bit of a timecode routing (3..7), or 0 for any other routing. */
uint8_t showModeBitOf (int routing);

class VarnelRoutingComponent : public juce::Component
{
public:
    /** One routing of the list. */
    class Item : public juce::Button
    {
    public:
        Item (Property_Base<VarnelRx::RoutingType>& selectedRouting, int routingValue);
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        const int routingValue;

    private:
        Property_Base<VarnelRx::RoutingType>& selectedRouting;
    };

    VarnelRoutingComponent (sigslot::signal<>& closeRequested, Property_Base<VarnelRx::RoutingType>& selectedRouting,
                            Property_Base<uint8_t>& showModeMask, Property_Base<bool>& timecodeAvailable, sigslot::signal<>& applyRequested);
    ~VarnelRoutingComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const juce::String& getDescription() const noexcept { return description; }
    bool hasIllustration() const noexcept { return illustration != nullptr; }
    const std::vector<std::unique_ptr<Item>>& getItems() const noexcept { return items; }
    juce::ToggleButton& getShowModeToggle() noexcept { return showModeToggle; }
    juce::Label& getShowModeLabel() noexcept { return showModeLabel; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextButton& getApplyButton() noexcept { return applyButton; }

private:
    void updateForRouting (int routing);
    void updateShowModeToggle();
    void updateItemVisibility (bool timecode);

    sigslot::signal<>& closeRequested;
    Property_Base<VarnelRx::RoutingType>& selectedRouting;
    Property_Base<uint8_t>& showModeMask;
    Property_Base<bool>& timecodeAvailable;
    sigslot::signal<>& applyRequested;
    juce::String description;
    std::vector<std::unique_ptr<Item>> items;
    std::unique_ptr<juce::Drawable> illustration;
    juce::ToggleButton showModeToggle;
    juce::Label showModeLabel;
    juce::TextButton cancelButton, applyButton;
    bool toggleTouched = false;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnelRoutingComponent)
};

class VarnelRoutingPopup : public juce::DialogWindow
{
public:
    /** The title bar: the list column continued, the chosen routing's name, the close button. */
    class LookAndFeel : public CorvaneLookAndFeel
    {
    public:
        explicit LookAndFeel (Property_Base<VarnelRx::RoutingType>& selectedRouting);
        void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW,
                                         const juce::Image* icon, bool drawTitleTextOnLeft) override;
        juce::Button* createDocumentWindowButton (int buttonType) override;
        void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                            juce::Button* minimiseButton, juce::Button* maximiseButton, juce::Button* closeButton,
                                            bool positionTitleBarButtonsOnLeft) override;

    private:
        Property_Base<VarnelRx::RoutingType>& selectedRouting;
    };

    VarnelRoutingPopup();
    ~VarnelRoutingPopup() override;

    /** Emitting it closes the window. */
    sigslot::signal<> closeRequested;
    Property_Base<VarnelRx::RoutingType> selectedRouting{VarnelRx::routingSplit};
    /** Bit n belongs to routing 3 + n. */
    Property_Base<uint8_t> showModeMask{0};
    Property_Base<bool> timecodeAvailable{false};
    /** Apply: the opener copies selectedRouting and showModeMask back. */
    sigslot::signal<> applyRequested;

    /** Shows the window centred around `anchor` (when not shown yet) and brings it to the front. */
    void showAround (juce::Component* anchor);

    int getDesktopWindowStyleFlags() const override;
    /** No border: the window is its title bar and its content. */
    juce::BorderSize<int> getBorderThickness() override { return {}; }
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

    VarnelRoutingComponent& getContent() noexcept { return *content; }
    /** Returns the title bar's text: the chosen routing's name. */
    juce::String getTitleText() const { return routingPopupName ((int)selectedRouting.get()); }

private:
    std::unique_ptr<VarnelRoutingComponent> content;
    std::unique_ptr<LookAndFeel> lookAndFeel;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnelRoutingPopup)
};

/** Makes the popup the Varnel page owns for its whole life. */
std::unique_ptr<VarnelRoutingPopup> makeVarnelRoutingPopup();
