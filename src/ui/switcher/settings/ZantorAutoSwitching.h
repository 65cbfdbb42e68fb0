#pragma once

// The switcher settings' "Auto Switching" page. With auto switching the switcher chooses
// the camera angle itself: the audio sources of its mixer are linked to the scenes and
// inputs they appear in, and priorities say how often each is used. The page shows a
// two-page introduction (which a "Do not show again" toggle, kept in the application
// settings, skips from then on) and the editor of the 13 items, scenes A to G and inputs 1
// to 6: on/off, priority and linked audio sources, all read from and set on the followed
// switcher's model (the remote control sends each change).
//
// The links mask keeps all 64 bits the switcher reports; the page only ever changes the
// bit of the source added or removed.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class ApplicationSettings;
class FillComponent;
class Session;
class ToggleWithHold;

class ZantorAutoSwitching : public juce::Component,
                            public juce::Button::Listener
{
public:
    using UID = BaseSessionInfo::UID;

    enum Mode : int
    {
        introPage = 0,
        stepsPage = 1,
        editorPage = 2
    };

    /** Built once by the settings page; binds when the selected device next changes. */
    ZantorAutoSwitching (Session* session, Property_Base<UID>* selectedDevice, ApplicationSettings* settings);
    ~ZantorAutoSwitching() override;

    /** Set by the settings page while it shows this page. */
    Property_Base<bool> active{false};
    Property_Base<Mode> mode{introPage};
    /** The item the editor shows: 0 to 6 the scenes, 7 to 12 the inputs. */
    Property_Base<int> selectedItem{0};

    void onActiveChanged (bool isActive);
    void onModeChanged (Mode newMode);
    void onSelectedItemChanged (int item);
    void onDeviceChanged (UID key);

    void refreshTitle();
    void refreshEnabled();
    void refreshPriority();
    void rebuildLinks();
    /** Links the source of menu id `r` (source r - 1); 0 or less does nothing. */
    void addLink (int r);
    /** Unlinks source `k`. */
    void removeLink (int k);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** An item tile: blue frame while selected, light while the item is on. */
    class Button : public juce::Button
    {
    public:
        explicit Button (const juce::String& text);
        Property_Base<bool> selected{false};
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        sigslot::scoped_connection selectedConnection;
    };

    /** A linked audio source's card, with a remove button while the mouse is over it. */
    class LinkItem : public juce::Component
    {
    public:
        explicit LinkItem (const juce::String& name);
        ~LinkItem() override;

        /** The linked source is on. */
        Property_Base<bool> active{false};
        sigslot::signal<> removeClicked;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void enablementChanged() override;
        void paint (juce::Graphics& g) override;
        void resized() override;
        void updateRemoveButton();

        const juce::String& getName() const noexcept { return name; }
        juce::DrawableButton& getRemoveButton() noexcept { return removeButton; }

    private:
        juce::String name;
        juce::DrawableButton removeButton;
        std::unique_ptr<juce::Drawable> removeIcon;
        sigslot::scoped_connection activeConnection;
    };

    /** The blue plus that adds a link. */
    class AddLinkButton : public juce::Button
    {
    public:
        AddLinkButton();
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void enablementChanged() override;

    private:
        std::unique_ptr<juce::Drawable> plus;
    };

    juce::TextButton& getSkipButton() noexcept { return skipButton; }
    juce::TextButton& getNextButton() noexcept { return nextButton; }
    juce::TextButton& getBackButton() noexcept { return backButton; }
    juce::ToggleButton& getDontShowToggle() noexcept { return dontShowToggle; }
    juce::TextButton& getGetStartedButton() noexcept { return getStartedButton; }
    Button& getItemButton (int i) noexcept { return *itemButtons[(size_t)i]; }
    Button& getBlankButton() noexcept { return *blankButton; }
    juce::TextButton& getTitleButton() noexcept { return titleButton; }
    juce::Label& getOnOffLabel() noexcept { return onOffLabel; }
    juce::ToggleButton& getEnableSwitch() noexcept { return enableSwitch; }
    ToggleWithHold& getPriorityToggle (int priority) noexcept { return *priorityToggles[(size_t)priority]; }
    juce::Label& getPriorityLabel (int priority) noexcept { return *priorityLabels[(size_t)priority]; }
    juce::Label& getSelectPriorityLabel() noexcept { return selectPriorityLabel; }
    juce::Label& getAudioLinksLabel() noexcept { return audioLinksLabel; }
    juce::Viewport& getLinksViewport() noexcept { return linksViewport; }
    juce::Component& getLinksStrip() noexcept { return linksStrip; }
    const std::vector<std::unique_ptr<LinkItem>>& getLinkItems() const noexcept { return linkItems; }
    AddLinkButton& getAddLinkButton() noexcept { return *addLinkButton; }
    /** The header title's left edge at the current mode. */
    int getTitleX() const noexcept { return mode.get() == editorPage ? 316 + 58 + 5 : 316 + 5; }

private:
    bool bound() const { return selectedDevice->get() != emptySessionKey; }
    ZantorInfo& model() const;
    ZantorInfo::AutoSwitchItem& item() const;
    void showAddMenu();
    std::vector<juce::Component*> editorChildren();
    std::vector<juce::Component*> wizardChildren();

    Session* session;
    Property_Base<UID>* selectedDevice;
    ApplicationSettings* settings;

    juce::TextButton skipButton, nextButton, backButton;
    juce::ToggleButton dontShowToggle;
    juce::TextButton getStartedButton;

    std::unique_ptr<juce::Drawable> robotIcon, hostStrip, guestStrip, hostGuestStrip, stepPicture;

    std::array<std::unique_ptr<Button>, ZantorInfo::numAutoSwitchItems> itemButtons;
    std::unique_ptr<Button> blankButton;
    juce::TextButton titleButton;
    juce::Label onOffLabel;
    juce::ToggleButton enableSwitch;
    std::unique_ptr<FillComponent> separator1;
    juce::Label selectPriorityLabel, audioLinksLabel;
    /** Indexed by priority: 0 low, 1 medium, 2 high. */
    std::array<std::unique_ptr<ToggleWithHold>, 3> priorityToggles;
    std::array<std::unique_ptr<juce::Label>, 3> priorityLabels;
    std::unique_ptr<FillComponent> separator2;
    juce::Viewport linksViewport;
    juce::Component linksStrip;
    std::vector<std::unique_ptr<LinkItem>> linkItems;
    std::unique_ptr<AddLinkButton> addLinkButton;
    std::vector<sigslot::scoped_connection> enabledConnections, priorityConnections, maskConnections, nameConnections;

    ZantorLookAndFeel lookAndFeel;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorAutoSwitching)
};
