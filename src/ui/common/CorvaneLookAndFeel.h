#pragma once

// The application's drawing style for the framework's standard widgets, installed as the
// framework's default look-and-feel at start-up. It keeps no state beyond the framework's
// colour table: a page picks one of the alternative drawings by marking the widget with a
// component ID or a component property (the names below), not by a look-and-feel of its own.
// Message thread only, like all drawing.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

/** The component IDs and properties that choose an alternative drawing. */
namespace CorvaneLookAndFeelMarkers
{
/** Toggle button: drawn as a sliding switch. */
inline constexpr const char* iosStyle = "iosStyle";
/** Text button: 13 pt bold. */
inline constexpr const char* diagnosticsStyle = "diagnosticsStyle";
/** Text button: 17 pt bold. */
inline constexpr const char* fixed17PointHeightStyle = "fixed17PointHeightStyle";
/** Text button: 0.55 x its height, regular. */
inline constexpr const char* regularFontStyle = "regularFontStyle";
/** Text editor: rounded outline; combo box: the video switcher's look. */
inline constexpr const char* zantorStyle = "ZantorStyle";
/** Combo box: the console's pill-shaped look. */
inline constexpr const char* tandrelStyle = "TandrelStyle";
/** Call-out box that paints its own background. */
inline constexpr const char* colourFilter = "ColourFilter";

/** Text button or combo box property: the font's point height (regular weight). */
inline const juce::Identifier fontSizeKey{"fontSizeKey"};
/** Button properties of `LookAndFeelWithGradients`: gradient colours as 32-bit ARGB integers. */
inline const juce::Identifier gradientTopOnKey{"gradientTopOnKey"};
inline const juce::Identifier gradientBottomOnKey{"gradientBottomOnKey"};
inline const juce::Identifier gradientTopOffKey{"gradientTopOffKey"};
inline const juce::Identifier gradientBottomOffKey{"gradientBottomOffKey"};
} // namespace CorvaneLookAndFeelMarkers

/** A text button's font as point height and weight (0 regular, 1 bold). */
struct TextButtonFontChoice
{
    float points = 0.0f;
    int weight = 0;

    bool operator== (const TextButtonFontChoice&) const = default;
};

/** Returns the font of a text button from its properties, its component ID and its height;
    the "fontSizeKey" property wins over every ID. */
TextButtonFontChoice chooseTextButtonFont (const juce::String& componentId, const juce::NamedValueSet& properties, int buttonHeight);

/** One button of an alert window: its text, the result it closes the window with and its
    shortcut keys. */
struct AlertButton
{
    juce::String text;
    int result = 0;
    std::vector<juce::KeyPress> shortcuts;
};

/** Returns the buttons of an alert window with 1, 2 or 3 buttons (none for another number).
    With two buttons the second one accepts (result 1, Return) and the first cancels
    (result 0, Escape). */
std::vector<AlertButton> makeAlertButtons (int numButtons, const juce::String& button1, const juce::String& button2,
                                           const juce::String& button3);

/** Returns the colour an alert button takes for its (already translated) text: palette 26
    for "DELETE", palette 43 for "LANGUAGE_RESTART_NOW" and "Continue", as translated now;
    nothing for a button that keeps its colours. */
std::optional<juce::Colour> getAlertButtonColour (const juce::String& buttonText);

/** The application's default look-and-feel. */
class CorvaneLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CorvaneLookAndFeel();
    ~CorvaneLookAndFeel() override = default;

    /** Sets the application's colours over the framework's defaults. */
    void applyColours();

    //==============================================================================
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    //==============================================================================
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    //==============================================================================
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    //==============================================================================
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                          const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    //==============================================================================
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    //==============================================================================
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    //==============================================================================
    void drawLabel (juce::Graphics&, juce::Label&) override;

    //==============================================================================
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                     float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;

    //==============================================================================
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int width, int height, int titleSpaceX, int titleSpaceW,
                                     const juce::Image* icon, bool drawTitleTextOnLeft) override;

    //==============================================================================
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path& outline, juce::Image& cachedImage) override;

protected:
    /** Draws a text button's text in a colour, in the button's font, centred on one line. */
    void drawTextButtonTextInColour (juce::Graphics&, juce::TextButton&, juce::Colour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneLookAndFeel)
};
