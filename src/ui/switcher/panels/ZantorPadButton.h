#pragma once

// The on-screen copies of the switcher's buttons in the scene builder. A pad stands for one
// switcher button (by its number): it is lit in the colour the switcher reports for that
// button, and pressing it holds that button on the switcher until the pad is let go. A
// scene pad (the slots A to G) also takes media files dropped on an empty slot, shows the
// transfer that follows, and only selects while a scene is being moved.
//
// The pads never talk to a switcher themselves: they write the button's `pressed` in the
// session's model and the remote control carries it. A press remembers the switcher and
// button it held, so the release reaches that one even after the window has moved on to
// another switcher, and a pad going away lets go of what it held.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <utility>

class Session;
class ZantorInfo;

/** Returns the ARGB a switcher button light code stands for; fully transparent for codes
    outside 0 to 50. */
juce::uint32 colourForButtonCode (int code);

/** Where a pad draws its icon: the box it is fitted into and how far below the middle. */
struct PadIconBox
{
    int width = 37;
    int height = 24;
    int yOffset = 0;
};

/** Returns the icon box of a pad by its number. */
PadIconBox padIconBox (int padId);

/** Returns the pad's icon, drawn black on transparent; none for pads without one. */
std::unique_ptr<juce::Drawable> createPadIcon (int padId);

class ZantorPadButton : public juce::Button
{
public:
    /** The grey of an unlit pad. */
    static constexpr juce::uint32 unlitColour = 0xff575757;
    /** Switcher buttons are numbered 0 to 111; other pads press nothing. */
    static constexpr int numDeviceButtons = 112;

    /** Binds to nothing until `deviceKey` next changes. All references outlive the pad. */
    ZantorPadButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, Property_Base<juce::Colour>& overrideColour,
                     Property_Base<int>& selectedPad, Property_Base<int>& hoveredPad, int padId);
    ~ZantorPadButton() override;

    const int padId;

    /** The colour the switcher lights the button in (grey for none or an unknown code). */
    juce::Colour getLedColour() const { return ledColour; }
    /** True when the pad's colour is light enough for black text and icon. */
    bool isBrightPad() const { return isBright; }
    /** True while this pad holds a switcher button down. */
    bool isHoldingDeviceButton() const { return held.has_value(); }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

    void deviceChanged (BaseSessionInfo::UID key);
    void colourCodeChanged (int code);
    void updateBrightness();
    void drawSelectionOutline (juce::Graphics& g);

protected:
    /** Holds switcher button `padId` of the followed switcher down, and remembers it. */
    void pressDeviceButton();
    /** Lets go of the switcher button this pad holds, on the switcher it was pressed on. */
    void releaseDeviceButton();
    /** The followed switcher's model; none while no switcher is followed. */
    ZantorInfo* followedDevice() const;

    juce::Colour ledColour{unlitColour};
    std::unique_ptr<juce::Drawable> lightIcon;
    std::unique_ptr<juce::Drawable> darkIcon;
    int iconWidth = 37;
    int iconHeight = 24;
    int iconYOffset = 0;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    Property_Base<juce::Colour>& overrideColour;
    Property_Base<int>& selectedPad;
    Property_Base<int>& hoveredPad;
    juce::Font font;
    bool isBright = false;

private:
    struct HeldButton
    {
        BaseSessionInfo::UID key;
        int button = -1;
    };

    std::optional<HeldButton> held;
    RecordBinding deviceBinding;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZantorPadButton)
};

/** One of the seven slot pads A to G: a scene, or by the switcher's button mode a media or
    overlay button. */
class ScenePadButton : public ZantorPadButton,
                       public juce::DragAndDropTarget,
                       private juce::ComponentListener
{
public:
    /** A file (name) dropped on a slot (index). */
    using FileDroppedSignal = sigslot::signal<std::pair<int, juce::String>>;

    ScenePadButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, Property_Base<juce::Colour>& overrideColour,
                    Property_Base<int>& selectedPad, Property_Base<bool>& mediaMode, Property_Base<bool>& overlayMode, Property_Base<bool>& moveMode,
                    Property_Base<bool>& uploading, Property_Base<float>& uploadProgress, Property_Base<int>& hoveredPad, FileDroppedSignal& fileDropped,
                    int padId, int padIndex);
    ~ScenePadButton() override;

    const int padIndex;

    /** The name of the file dragged over the pad; empty while none is. */
    const juce::String& getDragName() const { return dragName; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void componentBeingDeleted (juce::Component& component) override;
    void stopWatchingSource();

    Property_Base<bool>& mediaMode;
    Property_Base<bool>& overlayMode;
    Property_Base<bool>& moveMode;
    Property_Base<bool>& uploading;
    Property_Base<float>& uploadProgress;
    FileDroppedSignal& fileDropped;
    juce::String dragName;
    juce::Component::SafePointer<juce::Component> dragSource;
    std::unique_ptr<juce::Drawable> plusIcon;
    std::vector<sigslot::scoped_connection> repaints;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScenePadButton)
};
