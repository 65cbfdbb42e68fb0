#pragma once

// The main window's own title bar. The window turns its native title bar off and sets this
// look-and-feel; the framework then asks it to paint the bar (the frame colour, nothing
// else) and to make and place the bar's buttons: close and minimise at the left, and in
// the maximise button's place a panel that spans the bar above the page area, with back
// navigation, the program's logo, the console's current show and the settings button.
//
// The panel follows the engine's state (selection, console view mode, dialogs, the frame
// colour) and never takes a click itself, so a press on its background drags the window.
// While no device is listed (frame colour 32) it is fully transparent and inert.
//
// Message thread only: the properties, signals and the synchronised record notify there,
// and the panel's constructor asserts it.

#include "core/BaseSessionInfo.h"
#include "core/HalvexUIMode.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/CorvaneLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace TdSyncTypes
{
class CurrentShow;
}
class HalvexLookAndFeel;
class ShowSelectButton;

class CorvaneLookAndFeelWithTitlebar : public CorvaneLookAndFeel
{
public:
    class CustomPanel;

    /** Keeps the eight references (none owned; each must outlive this and every panel made
        from it) to hand them on to the panel. */
    CorvaneLookAndFeelWithTitlebar (Property_Base<juce::Colour>& frameColour, sigslot::signal<>& navigateBack,
                                    Property_Base<bool>& showAppSettings, Property_Base<HalvexUIMode>& halvexUIMode,
                                    TdSyncTypes::CurrentShow& currentShow, Property_Base<BaseSessionInfo::UID>& selectedDevice,
                                    Property_Base<BaseSessionInfo::UID>& pageDevice, Property_Base<bool>& interactionAllowed);
    ~CorvaneLookAndFeelWithTitlebar() override = default;

    /** The title bar's position of the panel's left edge, in window coordinates: above the
        left edge of the page area. */
    static constexpr int panelLeft = 312;
    /** Size of the close and minimise buttons. */
    static constexpr int windowButtonSize = 26;

    /** Fills the whole title bar with the frame colour; no text, no icon. */
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int width, int height, int titleSpaceX, int titleSpaceW,
                                     const juce::Image* icon, bool drawTitleTextOnLeft) override;

    /** Returns a new close button ("Quit Corvane"), minimise button ("Minimize Corvane") or, in
        the maximise button's place, a new panel; nothing for any other type. */
    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** Places close and minimise at the left of the bar and the panel from x = 312 to the
        bar's right end; the left/right flag is ignored. */
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton, juce::Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;

private:
    Property_Base<juce::Colour>& frameColour;
    sigslot::signal<>& navigateBack;
    Property_Base<bool>& showAppSettings;
    Property_Base<HalvexUIMode>& halvexUIMode;
    TdSyncTypes::CurrentShow& currentShow;
    Property_Base<BaseSessionInfo::UID>& selectedDevice;
    Property_Base<BaseSessionInfo::UID>& pageDevice;
    Property_Base<bool>& interactionAllowed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneLookAndFeelWithTitlebar)
};

/** The title bar's panel: back button, logo, current show (picture and name) and settings
    button. It takes the maximise button's place but swallows every click meant for itself,
    so the window is never maximised through it. */
class CorvaneLookAndFeelWithTitlebar::CustomPanel : public juce::Button, private SyncPropertyBase<int>::Listener
{
public:
    /** Builds the buttons and follows the given state at once; none of the references is
        owned and each must outlive the panel. */
    CustomPanel (Property_Base<juce::Colour>& frameColour, sigslot::signal<>& navigateBack, Property_Base<bool>& showAppSettings,
                 Property_Base<HalvexUIMode>& halvexUIMode, TdSyncTypes::CurrentShow& currentShow,
                 Property_Base<BaseSessionInfo::UID>& selectedDevice, Property_Base<BaseSessionInfo::UID>& pageDevice,
                 Property_Base<bool>& interactionAllowed);
    ~CustomPanel() override;

    /** Places back at the left and settings, show selector and picture area at the right. */
    void resized() override;
    /** Draws the dark gradient, the logo with its gold dot and, while the selector shows, the
        show's picture. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    /** Does nothing: the panel is not a button to press (a double click on the title bar
        would otherwise maximise the window through it). */
    void triggerClick() override;

    /** Fully transparent and inert for the frame colour of an empty device list (palette 32);
        shown with clickable parts for any other. The panel itself never takes clicks. */
    void applyFrameColour (juce::Colour colour);
    /** Shows the back button exactly when a device is selected or has its page shown. */
    void refreshBackButton();
    /** Shows the show selector and picture exactly for a four- or two-channel console in the
        console view modes 1 to 4. */
    void refreshShowSelector();
    /** Puts the back button and the show selector into the accessibility tree or takes them
        out; they stay visible and clickable. */
    void setPartsAccessible (bool accessible);

    juce::DrawableButton& getBackButton() noexcept { return backButton; }
    juce::DrawableButton& getSettingsButton() noexcept { return settingsButton; }
    ShowSelectButton& getShowSelectButton() noexcept { return *showSelectButton; }
    juce::Rectangle<int> getShowPictureArea() const noexcept { return showPictureArea; }
    bool isShowSelectorShown() const noexcept { return showSelectorShown; }
    bool hasShowPicture() const noexcept { return showPicture != nullptr; }

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;

    Property_Base<BaseSessionInfo::UID>& selectedDevice;
    Property_Base<BaseSessionInfo::UID>& pageDevice;
    sigslot::signal<>& navigateBack;
    Property_Base<HalvexUIMode>& halvexUIMode;
    TdSyncTypes::CurrentShow& currentShow;

    juce::DrawableButton backButton;
    std::unique_ptr<juce::Drawable> logo;
    juce::DrawableButton settingsButton;
    std::unique_ptr<ShowSelectButton> showSelectButton;
    std::unique_ptr<juce::Drawable> showPicture;
    juce::Rectangle<int> showPictureArea;
    bool showSelectorShown = false;
    std::unique_ptr<HalvexLookAndFeel> showSelectLookAndFeel;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPanel)
};
