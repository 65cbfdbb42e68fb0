#pragma once

// The switcher windows' look-and-feel with their drawn 40-pixel title bar: a dark strip with
// the product logo, round close and minimise buttons on the left and, in the maximise
// button's place, a panel with the followed switcher's name and the main menu. It also
// draws the tooltips of the windows' content.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/FillComponent.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorMainMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DirectoryChooser;
class Session;

/** A round traffic-light button drawn from its picture, dimmed to 70 % under the mouse. */
class ZantorTrafficLightButton : public juce::Button
{
public:
    explicit ZantorTrafficLightButton (std::unique_ptr<juce::Drawable> picture);
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> picture;
};

/** The red close button. */
class ZANTORCloseButton : public ZantorTrafficLightButton
{
public:
    ZANTORCloseButton();
};

/** The yellow minimise button. */
class ZANTORMinimiseButton : public ZantorTrafficLightButton
{
public:
    ZANTORMinimiseButton();
};

class ZantorLookAndFeelWithTitlebar : public ZantorLookAndFeel
{
public:
    /** The panel in the maximise button's place: a white mark, the switcher's name, a dark
        divider and the main menu. Only the menu takes the mouse; the rest lets it through
        to the title bar, which drags the window. */
    class CustomPanel : public juce::Button
    {
    public:
        CustomPanel (Session& session, Property_Base<BaseSessionInfo::UID>& activeDeviceUID, DirectoryChooser& chooser);
        ~CustomPanel() override;

        void resized() override;
        /** Draws nothing: the children are the panel's look. */
        void paintButton (juce::Graphics&, bool, bool) override {}

        const juce::Label& getNameLabel() const { return nameLabel; }
        ZantorMainMenu& getMainMenu() { return mainMenu; }

    private:
        void showSwitcher (BaseSessionInfo::UID uid);

        Session& session;
        FillComponent leftDivider{juce::Colour (0xFFFFFFFF), FillComponent::rectangle, 3.0f};
        juce::Label nameLabel;
        FillComponent rightDivider{juce::Colour (0xFF383838), FillComponent::rectangle, 3.0f};
        ZantorMainMenu mainMenu;
        sigslot::scoped_connection uidConnection;
        sigslot::scoped_connection nameConnection;
    };

    ZantorLookAndFeelWithTitlebar (Session& session, Property_Base<BaseSessionInfo::UID>& activeDeviceUID, DirectoryChooser& chooser);
    ~ZantorLookAndFeelWithTitlebar() override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                        juce::Button* maximiseButton, juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos, juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    Session& session;
    Property_Base<BaseSessionInfo::UID>& activeDeviceUID;
    DirectoryChooser& chooser;
    std::unique_ptr<juce::Drawable> logo;
};
