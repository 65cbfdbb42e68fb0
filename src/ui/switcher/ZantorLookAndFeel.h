#pragma once

// The video switcher windows' visual style: one embedded typeface and a dark look-and-feel
// whose drawing styles come from data. A button or combo box named "outlinedStyle" is drawn
// outlined in its text colour, a call-out box named "noBgStyle" has no background, and the
// component properties "fontSizeKey" (a point height) and "cornerSizeKey" (a corner size)
// tune fonts and corners. Text whose font nobody sets keeps the application's typeface.
//
// Drawing runs on the message thread; the typeface may be asked for first from any thread.

#include <juce_gui_basics/juce_gui_basics.h>

/** Returns the switcher typeface (Bai Jamjuree Medium, held in the program), made once on
    first use and kept until the process ends; every call returns the same object. */
juce::Typeface::Ptr getZantorTypeface();

/** Returns a font on the switcher typeface `height` pixels high. */
juce::Font getZantorFont (float height);

/** Returns a font on the switcher typeface whose height in points is `pointHeight`. */
juce::Font getZantorFontWithPointHeight (float pointHeight);

/** The component name of the outlined button and combo box style. */
inline constexpr const char* zantorOutlinedStyle = "outlinedStyle";
/** The component name of a call-out box drawn without its bubble. */
inline constexpr const char* zantorNoBackgroundStyle = "noBgStyle";
/** The component property of a text button's or combo box's font size in points. */
inline constexpr const char* zantorFontSizeKey = "fontSizeKey";
/** The component property of a button's corner size. */
inline constexpr const char* zantorCornerSizeKey = "cornerSizeKey";

class ZantorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The framework's dark scheme with the switcher's colours over it. */
    ZantorLookAndFeel();

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStartPosition,
                        int thumbSize, bool isMouseOver, bool isMouseDown) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;

    void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image& cachedImage) override;
};
