#pragma once

// The flat dark look of the console pages for drop-down lists, their menus and linear
// sliders. It is not the application's default look: the title bar's panel, the console
// show selector and the presentation panel each set their own instance on themselves.
// Message thread only, like all painting.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class HalvexLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Keeps the base class's dark scheme and switches to native alert windows. */
    HalvexLookAndFeel();
    ~HalvexLookAndFeel() override;

    /** Fills the menu with a vertical grey gradient; no border. */
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    /** Draws a separator band or an item's text, shortcut and sub-menu arrow; the tick and
        icon strip stays empty. */
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** Draws the rounded gradient box and the triangle telling whether the list is open. */
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;

    /** Places the box's text 17 pixels in, clear of the rounded left end. */
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Draws a bar, or a thin shaded groove with a round thumb and, for two- and
        three-value sliders, the two range pointers. */
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    /** Draws nothing: windows in this look have no resize frame. */
    void drawResizableFrame (juce::Graphics&, int width, int height, const juce::BorderSize<int>&) override;

private:
    std::unique_ptr<juce::Drawable> arrowIcon;
    juce::Colour comboTopColour;
    juce::Colour comboBottomColour;
    juce::Colour menuTopColour;
    juce::Colour menuBottomColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvexLookAndFeel)
};

/** Returns a new console look-and-feel; the caller owns it and must keep it until every
    component using it has dropped it. */
std::unique_ptr<HalvexLookAndFeel> makeHalvexLookAndFeel();
