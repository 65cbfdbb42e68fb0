#pragma once

// The switcher windows' main menu at the right of the title bar: an emblem and a chevron
// that open a menu with one entry, ABOUT. ABOUT opens a pop-over, centred on the window,
// with the switcher's serial number, its firmware version and the application's version,
// and a button that downloads the switcher's log archive into a folder the user picks.
// Menus and pop-overs open through ZantorPopups; the folder is asked through the
// DirectoryChooser seam.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DirectoryChooser;
class Session;

class ZantorMainMenu : public juce::Component
{
public:
    /** The main menu's item ids. */
    enum ItemIds : int
    {
        aboutItemId = 1
    };

    /** The About pop-over, 402 x 345; shown only inside a call-out box. */
    class AboutPopOver : public juce::Component,
                         public juce::Button::Listener
    {
    public:
        AboutPopOver (Session& session, Property_Base<BaseSessionInfo::UID>& activeDeviceUID, DirectoryChooser& chooser);
        ~AboutPopOver() override;

        /** Rebuilds the texts from the switcher shown now (empty lines without one). */
        void updateContent();

        void paint (juce::Graphics& g) override;
        void resized() override;
        /** The logs button: asks for a folder, then queues the log download into it. */
        void buttonClicked (juce::Button* button) override;

        const juce::AttributedString& getAboutText() const { return aboutText; }
        juce::TextButton& getCloseButton() { return closeButton; }
        juce::DrawableButton& getLogsButton() { return logsButton; }
        juce::LookAndFeel& getPopOverLookAndFeel() { return lookAndFeel; }

    private:
        void followSwitcher (BaseSessionInfo::UID uid);

        ZantorLookAndFeel lookAndFeel;
        Session& session;
        Property_Base<BaseSessionInfo::UID>& activeDeviceUID;
        DirectoryChooser& chooser;
        std::unique_ptr<juce::Drawable> infoIcon;
        juce::AttributedString aboutText;
        juce::TextButton closeButton;
        juce::DrawableButton logsButton{{}, juce::DrawableButton::ImageFitted};
        sigslot::scoped_connection uidConnection;
        sigslot::scoped_connection logsConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPopOver)
    };

    ZantorMainMenu (Session& session, Property_Base<BaseSessionInfo::UID>& activeDeviceUID, DirectoryChooser& chooser);
    ~ZantorMainMenu() override;

    /** The emblem and the chevron. */
    void paint (juce::Graphics& g) override;
    /** Any press opens the menu. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** Opens the About pop-over over the enclosing window, as choosing ABOUT does; nothing
        outside a window. */
    void openAbout();

    AboutPopOver& getAboutPopOver() { return *aboutPopOver; }

private:
    std::unique_ptr<juce::Drawable> emblemIcon;
    std::unique_ptr<juce::Drawable> chevronIcon;
    std::unique_ptr<AboutPopOver> aboutPopOver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorMainMenu)
};
