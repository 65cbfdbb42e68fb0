#pragma once

// The LAYOUT box of the composition panel: the picture of the scene's picture-in-picture
// layout with an arrow, and on a click a menu of the switcher's layouts in their groups (plus
// CUSTOM while a scene pad is selected) that sets the edited scene's layout. The pictures are
// the SVG texts of the switcher's layout list; a picture that does not parse, or one larger
// than any layout needs, shows nothing. The look-and-feel of the panel draws that menu.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

/** Draws the layout menu (48 x 27 pictures) and flat sliders for the composition panel. */
class CompositionLookAndFeel : public ZantorLookAndFeel
{
public:
    CompositionLookAndFeel();

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                     float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;

    /** Where an item's picture goes: 48 x 27, vertically centred; 17 px from the left with a
        text, centred without one. */
    static juce::Rectangle<int> pictureBox (juce::Rectangle<int> area, bool hasText);

private:
    std::unique_ptr<juce::Drawable> subMenuArrow;
};

/** The largest layout picture text taken from the switcher, in bytes. */
inline constexpr int maxLayoutPictureBytes = 64 * 1024;

/** The drawable of a layout's SVG text; none when it is empty, too large or not a picture. */
std::unique_ptr<juce::Drawable> makeLayoutPicture (const juce::String& svg);

class CompositionPanel::CompositionSelector : public juce::Component
{
public:
    /** Menu item of the custom arrangement. */
    static constexpr int customItem = 0x7FFFFFFF;

    CompositionSelector (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, SceneEditCopy& editedScene);
    ~CompositionSelector() override;

    /** True while the menu is open. */
    Property_Base<bool> expanded{false};

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Takes the menu's answer (0: dismissed). */
    void layoutChosen (int result);

    const juce::Drawable* getLayoutIcon() const noexcept { return layoutIcon.get(); }
    const juce::Drawable* getArrowIcon() const noexcept { return arrowIcon.get(); }

private:
    void deviceChanged (BaseSessionInfo::UID key);
    void updateLayoutIcon (int index);
    void updateArrow (bool open);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    SceneEditCopy& editedScene;
    std::unique_ptr<juce::Drawable> layoutIcon;
    std::unique_ptr<juce::Drawable> arrowIcon;
    sigslot::scoped_connection expandedConnection;
    RecordBinding deviceBinding;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompositionSelector)
};
