#pragma once

// The pop-up menus from which a picture's source is picked: one of the switcher's six camera
// inputs or one of its seven media buttons that holds a picture or a video. The base owns the
// menu and its look-and-feel and shows it through the switcher windows' pop-up seam; the
// subclasses build the menu and write the choice straight into the switcher's state model,
// whose remote-control bridges send it. The model is looked up again for every menu and every
// choice, so the names shown are always the current ones.
//
// Message thread only; the menu's answer arrives later on the message thread.

#include "core/BaseSessionInfo.h"
#include "switcher/MultiLayerSource.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

/** True when the media button holds no file: its path is empty or exactly "/". */
bool isMediaPathEmpty (const ZantorInfo::MediaFileInfo& media);

/** The number a source text holds (a camera input or media button, counted from 1); -1
    unless the text is a plain decimal number. */
int sourceNumber (const juce::String& text);

/** What a source shows as: a camera input's name (type 1, "1" to "6"), a media button's
    name (type 2, "1" to "7"), a media-library file's name (type 3, the text); empty for
    anything else, a number out of range included. */
juce::String describeSource (const ZantorInfo& model, MultiLayerSource::Type type, const juce::String& text);

/** The file extension of a source, dot included ("" when it has no file): a media button's
    file (type 2, text "1" to "7") or a media-library file (type 3, the text itself). A path
    without a dot is returned whole. */
juce::String sourceExtension (const ZantorInfo& model, MultiLayerSource::Type type, const juce::String& text);

/** Empty when the source may go into layer `layerIndex` of scene `sceneIndex` (or, for scene
    -1, into that element of the picture-in-picture layout); else the refusal text, because
    another layer of the same picture already holds a video clip. */
juce::String checkOneVideoClipPerScene (const ZantorInfo& model, MultiLayerSource::Type type, const juce::String& text, int sceneIndex,
                                        int layerIndex);

/** Draws what every item of the scene panels' menus starts with: a separator as a grey
    bar, a highlighted active item's background. Returns true for a separator (nothing more
    to draw). */
bool drawSceneMenuItemBackground (juce::Graphics& g, juce::LookAndFeel& lookAndFeel, juce::Rectangle<int> area, bool isSeparator, bool isActive,
                                  bool isHighlighted);

/** The menu's hint that media-library files can be dropped onto the button instead. */
class MediaDragAndDropItem : public juce::PopupMenu::CustomComponent
{
public:
    MediaDragAndDropItem();

    void paint (juce::Graphics& g) override;
    /** 80 pixels high; the offered width is kept. */
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    const juce::AttributedString& getText() const noexcept { return text; }

private:
    juce::AttributedString text;
};

class VideoSourceSelector
{
public:
    /** Menu item numbers. */
    static constexpr int firstInputItem = 1;
    static constexpr int firstMediaItem = 14;
    static constexpr int dragAndDropHintItem = 22;
    static constexpr int transparentItem = 2147483647;

    /** The menus' look: centred texts, an icon column and a white submenu arrow. */
    class LookAndFeel : public ZantorLookAndFeel
    {
    public:
        LookAndFeel();

        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                        int& idealHeight) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                                bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                const juce::Drawable* icon, const juce::Colour* textColour) override;

        /** Where drawPopupMenuItem puts the icon and the submenu arrow in an item area. */
        static juce::Rectangle<int> iconBox (juce::Rectangle<int> area);
        static juce::Rectangle<int> arrowBox (juce::Rectangle<int> area);

    private:
        std::unique_ptr<juce::Drawable> subMenuArrow;
    };

    VideoSourceSelector (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey);
    virtual ~VideoSourceSelector();

    /** Rebuilds `menu` from the state model of this moment. */
    virtual void buildMenu() = 0;
    /** Acts on the chosen item number (only numbers above 0 arrive). */
    virtual void itemChosen (int item) = 0;

    /** True from showing the menu until its answer arrives. */
    Property_Base<bool> menuShown{false};

    /** Builds the menu and shows it at `target`, at least as wide as it. */
    void show (juce::Component& target);

    const juce::PopupMenu& getMenu() const noexcept { return menu; }
    LookAndFeel& getLookAndFeel() noexcept { return *lookAndFeel; }

protected:
    /** The state model of the switcher in `deviceKey` (a default one for none). */
    ZantorInfo& model();
    /** Adds the INPUTS submenu; `disabledInput` (0 to 5, or -1) is listed but disabled. */
    void addInputsSubMenu (ZantorInfo& info, int disabledInput);
    /** Adds the MEDIA submenu: the buttons holding a picture or a video. */
    void addMediaSubMenu (ZantorInfo& info);
    /** Adds the drop hint as a custom item. */
    void addDragAndDropHint();

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    std::unique_ptr<LookAndFeel> lookAndFeel;
    juce::PopupMenu menu;

private:
    void menuShownChanged (bool shown);

    sigslot::scoped_connection menuShownConnection;
    // Follows the key while the menu shows.
    RecordBinding keyBinding;
    // The answer may come after the selector is gone; it checks this first.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (VideoSourceSelector)
};

/** The source of one layer of a scene, or, for the scene -1, of one element of the switcher's
    picture-in-picture layout; a second video clip in one picture is refused. */
class LayerSourceSelector : public VideoSourceSelector
{
public:
    LayerSourceSelector (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, sigslot::signal<juce::String>& errorRaised);

    /** Stores the scene and layer the choice is for, then shows the menu. */
    void show (juce::Component& target, int scene, int layer);

    void buildMenu() override;
    void itemChosen (int item) override;

    /** The owner's edited copy of a stored scene and its scene number; a choice for that
        scene is written into the copy, which passes it on to the record. Optional. */
    void setEditedScene (ZantorInfo::SceneInfo* copy, const Property_Base<int>* copyIndex);

    int sceneIndex = -1;
    int layerIndex = -1;

private:
    sigslot::signal<juce::String>& errorRaised;
    ZantorInfo::SceneInfo* editedScene = nullptr;
    const Property_Base<int>* editedSceneIndex = nullptr;
};

/** The key background of one camera input: a camera input, a media button or transparent. */
class KeyBgSelector : public VideoSourceSelector
{
public:
    KeyBgSelector (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey);

    /** Stores the input the choice is for, then shows the menu. */
    void show (juce::Component& target, int input);

    void buildMenu() override;
    void itemChosen (int item) override;

    /** The owner's edited copy of a camera input; a choice for the input it copies (the same
        `index`) is written into it, which passes it on to the record. Optional. */
    void setEditedInput (ZantorInfo::VideoInputInfo* copy) { editedInput = copy; }

    int inputIndex = -1;

private:
    ZantorInfo::VideoInputInfo* editedInput = nullptr;
};
