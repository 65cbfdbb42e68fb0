#pragma once

// The entry to a switcher's show: a rounded tile with the current show's logo, its name
// and a pencil that renames it, and the show window it opens (the show page, without a
// title text, on top). The settings page and the scene builder's header each build one.
//
// The button follows the switcher of its device property: the name is linked to the
// model's `showName` (the remote control sends a rename), and while the switcher records
// or streams the button, its window's page and their renaming are disabled. Another
// switcher closes the window, so it never shows one it was not opened for.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class DirectoryChooser;
class NameEditor;
class Session;
class ZantorLogo;
class ZantorShowComponent;

/** The characters a show name may hold: letters, digits, hyphen, underscore and space. */
inline constexpr const char* showNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_ ";
/** The longest show name. */
inline constexpr int maxShowNameLength = 21;

/** The show's name as the button and the page show it: a name editor that only its pencil
    opens, whose typed and pasted input keeps the allowed characters, at most 21. */
class ZantorShowName
{
public:
    ZantorShowName (float pointHeight, juce::Font font);
    ~ZantorShowName();

    /** Ends an edit, dropping the typed text (nothing is renamed while the switcher
        records or streams), and dims the name while not active. */
    void applyActive (bool isActive);

    NameEditor& getEditor() noexcept { return *editor; }
    juce::DrawableButton& getPencil() noexcept { return pencil; }

private:
    std::unique_ptr<NameEditor> editor;
    juce::DrawableButton pencil;
    std::unique_ptr<juce::Drawable> pencilIcon;
    juce::TextEditor::LengthAndCharacterRestriction restriction;
};

/** The small window holding the show page. */
class ZantorShowWindow : public juce::DocumentWindow
{
public:
    using UID = BaseSessionInfo::UID;

    /** Hidden and off the desktop until opened. The page asks its questions through
        `chooser` and times its work by `clock`. */
    ZantorShowWindow (Session& session, Property_Base<UID>& deviceUID, Property_Base<bool>& active, DirectoryChooser& chooser,
                      Clock& clock = Clock::system());
    ~ZantorShowWindow() override;

    /** True while the window is open. */
    Property_Base<bool> shown{false};
    /** The close button, or another switcher: the window is to close. */
    sigslot::signal<> closeRequested;

    /** Opens the window centred on the outermost ancestor of `component`; open already,
        it only comes to the front. */
    void openAround (juce::Component& component);
    void closeButtonPressed() override;

    ZantorShowComponent& getPage() noexcept { return *page; }

    /** The window's title bar: black, no title, only a close button at its left. */
    class LookAndFeel : public ZantorLookAndFeel
    {
    public:
        void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW,
                                         const juce::Image* icon, bool drawTitleTextOnLeft) override;
        juce::Button* createDocumentWindowButton (int buttonType) override;
        void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
                                            juce::Button* minimiseButton, juce::Button* maximiseButton, juce::Button* closeButton,
                                            bool positionTitleBarButtonsOnLeft) override;
    };

private:
    void close();

    std::unique_ptr<ZantorShowComponent> page;
    std::unique_ptr<LookAndFeel> lookAndFeel;
    sigslot::scoped_connection deviceConnection;
    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorShowWindow)
};

class ZantorShowButton : public juce::Button
{
public:
    using UID = BaseSessionInfo::UID;

    /** A 165 x 55 tile; binds at the next change of `deviceUID`, never here. The name is
        drawn in `font`. Without a chooser the window asks through the native one. */
    ZantorShowButton (Session& session, Property_Base<UID>& deviceUID, juce::Font font, DirectoryChooser* chooser = nullptr,
                      Clock& clock = Clock::system());
    ~ZantorShowButton() override;

    /** True while the show window is open (follows the window's `shown`). */
    Property_Base<bool> windowShown{false};
    /** True while the bound switcher neither records nor streams. */
    Property_Base<bool> active{false};

    void resized() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    /** Opens the show window (or brings it to the front). */
    void clicked() override;

    /** Follows the switcher of the key. */
    void deviceChanged (UID key);
    /** Works out `active` from the switcher's recording and streaming, and applies it
        even when unchanged. */
    void updateActive();
    /** Applies the active state to the button and its renaming. */
    void setActive (bool isActive);
    /** Widens the tile to the name: at least 165, else its text width + 116. */
    void fitToName (const juce::String& name);

    juce::Font getFont() const { return font; }
    ZantorLogo& getLogo() noexcept { return *logo; }
    NameEditor& getNameEditor() noexcept { return name.getEditor(); }
    juce::DrawableButton& getPencil() noexcept { return name.getPencil(); }
    ZantorShowWindow& getWindow() noexcept { return *window; }

private:
    Session& session;
    Property_Base<UID>& deviceUID;
    juce::Font font;
    std::unique_ptr<DirectoryChooser> ownChooser;
    std::unique_ptr<ZantorLogo> logo;
    ZantorShowName name;
    std::unique_ptr<ZantorShowWindow> window;
    RecordBinding deviceBinding;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorShowButton)
};

/** Returns a new show button for the followed switcher; `font` is moved in. */
std::unique_ptr<ZantorShowButton> createShowButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, juce::Font font,
                                                    DirectoryChooser* chooser = nullptr);
