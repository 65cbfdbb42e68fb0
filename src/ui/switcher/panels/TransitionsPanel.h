#pragma once

// The scene builder's transition strip: the icon of the followed switcher's transition (a
// press on it opens the type menu), and the transition time in seconds with minus and
// plus buttons. The switcher keeps the time in milliseconds.
//
// The 24 transition icons are also the type menu's item ids: transitionForIcon and
// iconForTransition are the one mapping between an id and the switcher's three settings.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/FillComponent.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

/** A transition as the switcher holds it. */
struct TransitionChoice
{
    ZantorInfo::TransitionType type = ZantorInfo::transitionFade;
    ZantorInfo::TransitionSubType data = ZantorInfo::patternNone;
    bool invert = false;

    bool operator== (const TransitionChoice&) const = default;
};

/** The transition of icon (and menu item) `iconId`; ids outside 2 to 24 give fade. */
TransitionChoice transitionForIcon (int iconId);
/** The icon id of a transition: 1 for fade and for anything without an icon of its own. */
int iconForTransition (ZantorInfo::TransitionType type, ZantorInfo::TransitionSubType data, bool invert);
/** The drawable of icon 1 to 24; none for any other id. */
std::unique_ptr<juce::Drawable> createTransitionIcon (int iconId);

class TransitionsPanel : public juce::Component, public juce::Button::Listener
{
public:
    /** The drop-down arrow that chooses the transition through a nested menu. */
    class TypeSelector : public juce::Component
    {
    public:
        TypeSelector();

        Property_Base<ZantorInfo::TransitionType> transitionType{ZantorInfo::transitionFade};
        Property_Base<ZantorInfo::TransitionSubType> transitionSubType{ZantorInfo::patternNone};
        Property_Base<bool> invertWipe{false};

        /** The menu id of the current choice. */
        int currentId() const;
        /** The transition menu, with the ticks of the current choice. */
        juce::PopupMenu buildMenu();
        /** Sets the three properties from a menu result; 0 changes nothing. */
        void choose (int menuId);

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;

    private:
        std::unique_ptr<juce::Drawable> chevron;
    };

    /** The switcher look-and-feel with the type menu's own items. */
    class LookAndFeel : public ZantorLookAndFeel
    {
    public:
        LookAndFeel();

        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;

    private:
        std::unique_ptr<juce::Drawable> arrow;
    };

    TransitionsPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID);
    ~TransitionsPanel() override;

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    TypeSelector& getTypeSelector() { return *typeSelector; }
    juce::Label& getTimeLabel() { return timeLabel; }
    juce::Button& getMinusButton() { return minusButton; }
    juce::Button& getPlusButton() { return plusButton; }
    /** The icon id shown. */
    int getShownIcon() const { return shownIcon; }

private:
    void showTime (int ms);
    void updateTypeIcon();
    void deviceChanged (BaseSessionInfo::UID key);
    ZantorInfo* device();

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    std::unique_ptr<juce::Drawable> stopwatch;
    juce::Label timeLabel;
    ColouredDrawableButton minusButton{ColouredDrawableButton::roundedShape};
    ColouredDrawableButton plusButton{ColouredDrawableButton::roundedShape};
    std::unique_ptr<juce::Drawable> typeIcon;
    int shownIcon = 1;
    std::unique_ptr<TypeSelector> typeSelector;
    FillComponent divider{juce::Colour (0xff575757), FillComponent::rectangle, 3.0f};
    LookAndFeel lookAndFeel;
    BaseSessionInfo::UID bound = emptySessionKey;
    RecordBinding deviceBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransitionsPanel)
};

/** A type selector with fade chosen. */
std::unique_ptr<TransitionsPanel::TypeSelector> makeTypeSelector();
