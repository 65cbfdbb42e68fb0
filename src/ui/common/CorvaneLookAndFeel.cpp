#include "ui/common/CorvaneLookAndFeel.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
constexpr int alertButtonWidth = 112;
constexpr int alertButtonHeight = 26;
constexpr int sliderThumbDiameter = 25;

juce::Path makeUnitDownTriangle()
{
    juce::Path path;
    path.addTriangle (0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f);
    return path;
}

juce::Path makeUnitUpTriangle()
{
    juce::Path path;
    path.addTriangle (0.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f);
    return path;
}

/** Fills a unit-square shape stretched over an area; an area with no width or height draws nothing. */
void fillStretchedInto (juce::Graphics& g, const juce::Path& unitShape, juce::Rectangle<float> area)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;
    g.fillPath (unitShape, juce::AffineTransform::scale (area.getWidth(), area.getHeight()).translated (area.getX(), area.getY()));
}

/** Arrow zone of the combo boxes: 0.76 of the height, truncated, and at least `minimum`. */
int comboArrowZoneWidth (int height, int minimum)
{
    // In double: 0.76 is stored slightly above its value, so 0.76 x 25 stays 19, not 18.
    return juce::jmax (minimum, static_cast<int> (0.76 * height));
}

juce::KeyPress firstLetterShortcut (const juce::String& text)
{
    const auto first = juce::CharacterFunctions::toLowerCase (text[0]);
    return first == 0 ? juce::KeyPress() : juce::KeyPress (static_cast<int> (first), 0, 0);
}
} // namespace

//==============================================================================
TextButtonFontChoice chooseTextButtonFont (const juce::String& componentId, const juce::NamedValueSet& properties, int buttonHeight)
{
    if (properties.contains (CorvaneLookAndFeelMarkers::fontSizeKey))
        return {static_cast<float> (static_cast<double> (properties[CorvaneLookAndFeelMarkers::fontSizeKey])), 0};
    if (componentId == CorvaneLookAndFeelMarkers::diagnosticsStyle)
        return {13.0f, 1};
    if (componentId == CorvaneLookAndFeelMarkers::fixed17PointHeightStyle)
        return {17.0f, 1};
    const float proportional = 0.55f * static_cast<float> (buttonHeight);
    if (componentId == CorvaneLookAndFeelMarkers::regularFontStyle)
        return {proportional, 0};
    return {proportional, 1};
}

std::vector<AlertButton> makeAlertButtons (int numButtons, const juce::String& button1, const juce::String& button2,
                                           const juce::String& button3)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const juce::KeyPress enter (juce::KeyPress::returnKey);

    switch (numButtons)
    {
    case 1:
        return {{button1, 0, {escape, enter}}};
    case 2:
        return {{button1, 0, {escape}}, {button2, 1, {enter}}};
    case 3:
    {
        const auto key1 = firstLetterShortcut (button1);
        auto key2 = firstLetterShortcut (button2);
        // Two buttons starting with the same letter: the key belongs to the first.
        if (key2 == key1)
            key2 = juce::KeyPress();

        std::vector<AlertButton> buttons{{button1, 1, {}}, {button2, 2, {}}, {button3, 0, {escape}}};
        if (key1.isValid())
            buttons[0].shortcuts.push_back (key1);
        if (key2.isValid())
            buttons[1].shortcuts.push_back (key2);
        return buttons;
    }
    default:
        return {};
    }
}

std::optional<juce::Colour> getAlertButtonColour (const juce::String& buttonText)
{
    if (buttonText == juce::translate ("DELETE"))
        return AppColours::get (26);
    if (buttonText == juce::translate ("LANGUAGE_RESTART_NOW") || buttonText == juce::translate ("Continue"))
        return AppColours::get (43);
    return std::nullopt;
}

//==============================================================================
CorvaneLookAndFeel::CorvaneLookAndFeel()
{
    applyColours();
}

void CorvaneLookAndFeel::applyColours()
{
    const juce::Colour transparent (0x00000000);
    const auto text = AppColours::get (41);

    setColour (juce::Label::backgroundColourId, transparent);
    setColour (juce::Label::textColourId, text);
    setColour (juce::Label::outlineColourId, transparent);
    setColour (juce::Label::backgroundWhenEditingColourId, transparent);
    setColour (juce::Label::textWhenEditingColourId, text);
    setColour (juce::Label::outlineWhenEditingColourId, transparent);

    setColour (juce::ComboBox::textColourId, text);
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x55000000));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffdddddd));
    setColour (juce::ComboBox::outlineColourId, text);

    setColour (juce::PopupMenu::backgroundColourId, AppColours::get (45));
    setColour (juce::PopupMenu::textColourId, text);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, AppColours::get (47));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff000000));

    setColour (juce::AlertWindow::backgroundColourId, AppColours::get (29));
    setColour (juce::AlertWindow::textColourId, text);
    setColour (juce::AlertWindow::outlineColourId, AppColours::get (29));

    setColour (juce::TextButton::buttonColourId, AppColours::get (38));
    setColour (juce::TextButton::buttonOnColourId, AppColours::get (38));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffffff));

    setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff000000));
    setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xffffffff));

    setColour (juce::DrawableButton::backgroundColourId, transparent);
    setColour (juce::DrawableButton::backgroundOnColourId, transparent);
}

//==============================================================================
void CorvaneLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.setColour (scrollbar.findColour (juce::ScrollBar::backgroundColourId));
    g.fillRect (scrollbar.getLocalBounds());

    g.setColour (scrollbar.findColour (juce::ScrollBar::thumbColourId));
    if (isScrollbarVertical)
        g.fillRect (x + 1, thumbStartPosition + 1, width - 2, thumbSize - 2);
    else
        g.fillRect (thumbStartPosition + 1, y + 1, thumbSize - 2, height - 2);
}

//==============================================================================
void CorvaneLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool,
                                               bool shouldDrawButtonAsDown)
{
    auto colour = shouldDrawButtonAsDown ? backgroundColour.darker (0.1f) : backgroundColour;
    if (!button.isEnabled())
        colour = colour.withAlpha (static_cast<juce::uint8> (128));

    g.setColour (colour);
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 4.0f);
}

juce::Font CorvaneLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    const auto choice = chooseTextButtonFont (button.getComponentID(), button.getProperties(), buttonHeight);
    return AppFonts::getFontWithPointHeight (choice.points, choice.weight);
}

void CorvaneLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    auto colour = button.findColour (shouldDrawButtonAsDown ? juce::TextButton::textColourOffId : juce::TextButton::textColourOnId);
    if (!button.isEnabled())
        colour = colour.withAlpha (0.5f);
    drawTextButtonTextInColour (g, button, colour);
}

void CorvaneLookAndFeel::drawTextButtonTextInColour (juce::Graphics& g, juce::TextButton& button, juce::Colour colour)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 1.0f);
}

void CorvaneLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                           bool shouldDrawButtonAsDown)
{
    if (button.getComponentID() != CorvaneLookAndFeelMarkers::iosStyle)
    {
        LookAndFeel_V4::drawToggleButton (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    const bool on = button.getToggleState();
    const auto width = static_cast<float> (button.getWidth());
    const auto height = static_cast<float> (button.getHeight());

    g.setColour (on ? juce::Colour (0xff65c979) : AppColours::get (38));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, height / 2.0f);

    const float knobWidth = juce::jmax (width - 4.0f, 0.0f);
    const float knobHeight = juce::jmax (height - 4.0f, 0.0f);
    const float diameter = juce::jmin (knobWidth, knobHeight);

    g.setColour (on ? juce::Colour (0xffffffff) : juce::Colour (0xff000000));
    g.fillEllipse (on ? knobWidth + 2.0f - diameter : 2.0f, 2.0f, diameter, knobHeight);
}

void CorvaneLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                                      bool, bool, bool)
{
    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    g.fillRoundedRectangle (x, y, w, h, 4.0f);

    if (ticked)
    {
        g.setColour (component.findColour (juce::ToggleButton::tickColourId));
        const auto tick = getTickShape (0.75f);
        const juce::Rectangle<float> area (x + 3.0f, y + 4.0f, juce::jmax (w - 6.0f, 0.0f), juce::jmax (h - 8.0f, 0.0f));
        g.fillPath (tick, tick.getTransformToScaleToFit (area, false));
    }
}

//==============================================================================
void CorvaneLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (editor.getComponentID() != CorvaneLookAndFeelMarkers::zantorStyle)
    {
        LookAndFeel_V4::drawTextEditorOutline (g, width, height, editor);
        return;
    }

    const bool enabled = editor.isEnabled();
    const bool focusedForEditing = enabled && !editor.isReadOnly() && editor.hasKeyboardFocus (true);
    auto colour = editor.findColour (focusedForEditing ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId);
    if (!enabled)
        colour = colour.withAlpha (0.5f);

    g.setColour (colour);
    g.drawRoundedRectangle (0.5f, 0.5f, static_cast<float> (width - 1), static_cast<float> (height - 1), 3.0f, 1.0f);
}

//==============================================================================
juce::AlertWindow* CorvaneLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                                          const juce::String& button2, const juce::String& button3,
                                                          juce::MessageBoxIconType iconType, int numButtons,
                                                          juce::Component* associatedComponent)
{
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);

    // An alert about a page with its own style looks like that page.
    if (associatedComponent != nullptr && &associatedComponent->getLookAndFeel() != &window->getLookAndFeel())
        window->setLookAndFeel (&associatedComponent->getLookAndFeel());

    for (const auto& entry : makeAlertButtons (numButtons, button1, button2, button3))
    {
        const auto key = [&entry] (size_t index)
        { return index < entry.shortcuts.size() ? entry.shortcuts[index] : juce::KeyPress(); };
        window->addButton (entry.text, entry.result, key (0), key (1));
    }

    return window;
}

void CorvaneLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                       juce::TextLayout& textLayout)
{
    g.setColour (juce::Colour (0xff232323));
    g.fillRect (alert.getLocalBounds());

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.toFloat());
}

juce::Array<int> CorvaneLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;
    for (auto* button : buttons)
    {
        if (const auto colour = getAlertButtonColour (button->getButtonText()))
        {
            button->setColour (juce::TextButton::buttonColourId, *colour);
            button->setColour (juce::TextButton::buttonOnColourId, *colour);
            button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
            button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        }
        widths.add (alertButtonWidth);
    }
    return widths;
}

int CorvaneLookAndFeel::getAlertWindowButtonHeight()
{
    return alertButtonHeight;
}

juce::Font CorvaneLookAndFeel::getAlertWindowTitleFont()
{
    return AppFonts::getFontWithPointHeight (18.0f, 1);
}

juce::Font CorvaneLookAndFeel::getAlertWindowMessageFont()
{
    return AppFonts::getFontWithPointHeight (18.0f, 0);
}

juce::Font CorvaneLookAndFeel::getAlertWindowFont()
{
    return AppFonts::getFontWithPointHeight (14.0f, 0);
}

//==============================================================================
void CorvaneLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void CorvaneLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                            const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        const int h = area.getHeight();
        const int k = juce::jmin (h, juce::roundToInt (static_cast<float> (h) * 0.5f - 0.5f));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (static_cast<juce::uint8> (0x4c)));
        g.fillRect (area.getX(), area.getY() + k, area.getWidth(), juce::jmin (h - k, 1));
        return;
    }

    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto font = getPopupMenuFont();
    const float maxFontHeight = static_cast<float> (r.getHeight()) / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        // A dot rather than a tick mark.
        g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (iconArea.getCentre()));
    }

    if (hasSubMenu)
    {
        const float arrowHeight = 0.6f * getPopupMenuFont().getAscent();
        const int arrowWidth = juce::jmin (r.getWidth(), static_cast<int> (arrowHeight));
        const auto x = static_cast<float> (r.removeFromRight (arrowWidth).getX());
        const auto centreY = static_cast<float> (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.startNewSubPath (x, centreY - arrowHeight * 0.5f);
        arrow.lineTo (x + arrowHeight * 0.6f, centreY);
        arrow.lineTo (x, centreY + arrowHeight * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font CorvaneLookAndFeel::getPopupMenuFont()
{
    return AppFonts::getFontWithPointHeight (17.0f, 0);
}

//==============================================================================
void CorvaneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    const auto background = box.findColour (juce::ComboBox::backgroundColourId).withAlpha (box.isEnabled() ? 1.0f : 0.5f);
    const auto arrowColour = box.findColour (juce::ComboBox::arrowColourId);
    const auto& id = box.getComponentID();

    if (id == CorvaneLookAndFeelMarkers::tandrelStyle)
    {
        g.setColour (background);
        g.fillRoundedRectangle (bounds, static_cast<float> (height / 2));

        const int zone = juce::jmin (width, comboArrowZoneWidth (height, 30));
        g.setColour (arrowColour);
        fillStretchedInto (g, makeUnitDownTriangle(),
                           juce::Rectangle<int> ((zone - 10) / 2 + width - zone, (height - 10) / 2, 10, 10).toFloat());
        return;
    }

    if (id == CorvaneLookAndFeelMarkers::zantorStyle)
    {
        g.setColour (background);
        g.fillRoundedRectangle (bounds, 3.0f);

        const int zone = juce::jmin (width, 30);
        g.setColour (arrowColour);
        fillStretchedInto (g, makeUnitDownTriangle(),
                           juce::Rectangle<int> ((zone - 11) / 2 + width - zone, (height - 8) / 2, 11, 8).toFloat());
        return;
    }

    const auto outline = box.findColour (juce::ComboBox::outlineColourId);
    if (!outline.isTransparent())
    {
        g.setColour (outline);
        g.drawRect (0, 0, width, height, 1);
    }

    g.setColour (background);
    g.fillRoundedRectangle (bounds, 3.0f);

    const int zoneWidth = comboArrowZoneWidth (height, 18);
    {
        // The button colour shows only in the arrow zone, keeping the box's rounded right corners.
        juce::Graphics::ScopedSaveState clip (g);
        g.excludeClipRegion ({-1, -1, juce::jmax (width - zoneWidth, 0) + 2, height + 2});
        g.setColour (box.findColour (juce::ComboBox::buttonColourId));
        g.fillRoundedRectangle (bounds, 3.0f);
    }

    const auto zone = static_cast<float> (juce::jmin (width, zoneWidth));
    const auto x0 = static_cast<float> (width) - zone;
    const int upperHalf = height / 2;
    const auto half = static_cast<float> (height - upperHalf);

    g.setColour (arrowColour);
    fillStretchedInto (g, makeUnitUpTriangle(), {x0 + 0.35f * zone, 0.45f * half, 0.3f * zone, 0.4f * half});
    fillStretchedInto (g, makeUnitDownTriangle(),
                       {x0 + 0.35f * zone, 1.15f * half, 0.3f * zone, juce::jmax (static_cast<float> (upperHalf) - 0.6f * half, 0.0f)});
}

juce::Font CorvaneLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const auto& properties = box.getProperties();
    if (properties.contains (CorvaneLookAndFeelMarkers::fontSizeKey))
        return AppFonts::getFontWithPointHeight (static_cast<float> (static_cast<double> (properties[CorvaneLookAndFeelMarkers::fontSizeKey])), 0);
    return AppFonts::getFontWithPointHeight (14.0f, 0);
}

juce::PopupMenu::Options CorvaneLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The menu opens over the box, its top at the box's top, rather than below it.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withTargetScreenArea (box.getScreenBounds().translated (0, -box.getHeight()))
        .withItemThatMustBeVisible (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (label.getHeight());
}

//==============================================================================
void CorvaneLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds().toFloat();

    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (bounds, 4.0f);

    if (!label.isBeingEdited())
    {
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, static_cast<int> (static_cast<float> (textArea.getHeight()) / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    // Being edited while disabled: the outline keeps the background's colour.

    g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
}

//==============================================================================
void CorvaneLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void CorvaneLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                                     float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const float alpha = slider.isEnabled() ? 1.0f : 0.5f;

    if (style == juce::Slider::LinearVertical)
    {
        g.setColour (juce::Colour (0xffd3d3d3).withAlpha (alpha));
        g.fillRoundedRectangle (static_cast<float> (x) + static_cast<float> (width) / 2.0f - 2.5f, static_cast<float> (y), 5.0f,
                                static_cast<float> (height), 2.5f);
        return;
    }

    const float top = static_cast<float> (y + height / 2) - 2.145f;
    const auto left = static_cast<float> (x);

    g.setColour (slider.findColour (juce::Slider::backgroundColourId).withAlpha (alpha));
    g.fillRoundedRectangle (left, top, static_cast<float> (width), 4.29f, 2.145f);

    g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha (alpha));
    g.fillRoundedRectangle (left, top, juce::jmax (sliderPos - left, 0.0f), 4.29f, 2.145f);
}

void CorvaneLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int y, int, int height, float sliderPos, float, float,
                                                juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The thumb is only ever placed along a horizontal track; a vertical slider shows its
    // track alone (its position is a y coordinate, which would put a thumb anywhere).
    if (style == juce::Slider::LinearVertical)
        return;

    const int diameter = getSliderThumbRadius (slider);
    const auto size = static_cast<float> (diameter);
    const juce::Rectangle<float> square (sliderPos - size / 2.0f, static_cast<float> (y + (height - diameter) / 2), size, size);

    juce::Path circle;
    circle.addEllipse (square);
    juce::DropShadow (juce::Colour (0xff000000).withAlpha (static_cast<juce::uint8> (0x4c)), 4, {}).drawForPath (g, circle);

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (square.reduced (1.0f));
}

int CorvaneLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    return sliderThumbDiameter;
}

//==============================================================================
void CorvaneLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int width, int height, int, int,
                                                     const juce::Image*, bool)
{
    g.setColour (AppColours::get (46));
    g.fillRect (0, 0, width, height);
}

//==============================================================================
void CorvaneLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& outline, juce::Image& cachedImage)
{
    // The wide shadow is the one costly step: drawn once into the box's image, reused after.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colour (0xff000000).withAlpha (static_cast<juce::uint8> (0x40)), 40, {}).drawForPath (shadowGraphics, outline);
    }

    if (box.getComponentID() == CorvaneLookAndFeelMarkers::colourFilter)
        return;

    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);

    g.setColour (AppColours::get (46));
    g.fillPath (outline);
}
