/*
 * Supplies the switcher typeface and paints JUCE's standard widgets in the switcher's dark style.
 * JUCE calls the drawing overrides while it paints; they read colours through findColour() and
 * pick variants from the component's name and properties, so a widget is restyled by changing its
 * data and repainting. Font sizes come from the same helpers for measuring and drawing. The class
 * keeps no state of its own beyond the colours set in its constructor.
 */
#include "ui/switcher/ZantorLookAndFeel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// A const at namespace scope is private to its source file by default in C++; the extern lets
// these two names refer to data defined elsewhere. The size must match the array, since the
// typeface is read from that many bytes.
extern const unsigned char zantorTypefaceData[];
extern const size_t zantorTypefaceDataSize;

juce::Typeface::Ptr getZantorTypeface()
{
    // A function-local static: the first callers from two threads still make one typeface.
    static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (zantorTypefaceData, zantorTypefaceDataSize);
    return typeface;
}

juce::Font getZantorFont (float height)
{
    juce::Font font (getZantorTypeface());
    font.setHeight (height);
    return font;
}

juce::Font getZantorFontWithPointHeight (float pointHeight)
{
    // Not interchangeable with getZantorFont(): JUCE's plain height covers ascent plus descent,
    // while the point height is converted through the typeface's own metrics, so the same number
    // gives a different text size.
    return juce::Font (getZantorTypeface()).withPointHeight (pointHeight);
}

namespace
{
/** Reads a property as the framework's variant: set and true (non-zero) counts. */
bool zantorPropertyReadsAsTrue (const juce::Component& component, const char* key)
{
    // A missing property gives a null pointer, and a stored 0 converts to false, so a caller
    // cannot tell "not set" from "set to zero" through this helper.
    const auto* value = component.getProperties().getVarPointer (key);
    return value != nullptr && static_cast<bool> (*value);
}

float zantorNumberProperty (const juce::Component& component, const char* key)
{
    // A missing property reads as an empty variant and converts to 0, so callers test for the
    // property first when they need another default.
    return static_cast<float> (component.getProperties()[key]);
}

juce::Colour zantorHalfAlphaIfDisabled (juce::Colour colour, bool enabled)
{
    // The alpha is replaced, not scaled: a disabled colour ends at 0x80 whatever alpha it came
    // with.
    return enabled ? colour : colour.withAlpha (static_cast<juce::uint8> (0x80));
}
} // namespace

ZantorLookAndFeel::ZantorLookAndFeel()
    : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getDarkColourScheme())
{
    // These are defaults. findColour() prefers a colour set on the component itself, which is how
    // ZantorDialogues gives its editor and buttons their own colours.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFF2C2C2C));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF383838));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xFF6C6C6C));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0xFF2F6FD0).withAlpha (0.5f));
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xFFFFFFFF));
    setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0x00000000));
    setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
}

void ZantorLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height, bool isScrollbarVertical,
                                       int thumbStartPosition, int thumbSize, bool, bool)
{
    g.fillAll (scrollbar.findColour (juce::ScrollBar::backgroundColourId));
    g.setColour (scrollbar.findColour (juce::ScrollBar::thumbColourId));
    // The thumb is inset by one pixel on each side: in a bar 12 wide, a thumb at 40 with size 30
    // is painted 10 wide from 41 to 69.
    if (isScrollbarVertical)
        g.fillRect (x + 1, thumbStartPosition + 1, width - 2, thumbSize - 2);
    else
        g.fillRect (thumbStartPosition + 1, y + 1, thumbSize - 2, height - 2);
}

void ZantorLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool, bool)
{
    // The half-pixel offset puts a one-pixel rounded stroke on whole pixels. A button 100 wide
    // gives an outline from 0.5 to 99.5, whose stroke covers 0 to 100. The max keeps a zero-sized
    // button from giving a negative size.
    const auto w = static_cast<float> (std::max (0, button.getWidth() - 1));
    const auto h = static_cast<float> (std::max (0, button.getHeight() - 1));
    const juce::Rectangle<float> outer (0.5f, 0.5f, w, h);

    if (button.getName() == zantorOutlinedStyle)
    {
        auto outline = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
        // Halves the outline's own alpha, so 255 becomes 128 and an already faint outline gets
        // fainter still.
        if (!button.isEnabled())
            outline = outline.withAlpha (static_cast<juce::uint8> (std::min (255, juce::roundToInt (outline.getAlpha() * 0.5f))));
        const bool hasCorner = zantorPropertyReadsAsTrue (button, zantorCornerSizeKey);
        const auto corner = hasCorner ? zantorNumberProperty (button, zantorCornerSizeKey) : 0.0f;

        // With a visible background the border comes from two nested fills: for a width of 100 the
        // outline colour covers 0.5 to 99.5 and the background then covers 1.5 to 98.5, leaving a
        // one-pixel ring. A fully transparent background could not hide the first fill, so that
        // case strokes the outline instead.
        if (!backgroundColour.isTransparent())
        {
            const juce::Rectangle<float> inner (1.5f, 1.5f, std::max (0.0f, w - 2.0f), std::max (0.0f, h - 2.0f));
            g.setColour (outline);
            if (hasCorner)
                g.fillRoundedRectangle (outer, corner);
            else
                g.fillRect (outer);
            g.setColour (backgroundColour);
            if (hasCorner)
                g.fillRoundedRectangle (inner, corner);
            else
                g.fillRect (inner);
        }
        else
        {
            g.setColour (outline);
            if (hasCorner)
                g.drawRoundedRectangle (outer, corner, 1.0f);
            else
                g.drawRect (outer, 1.0f);
        }
        return;
    }

    // Because zero reads as "not set", a corner size of 0 gives the default 4 here, whereas in the
    // outlined style it gives square corners.
    const auto corner = zantorPropertyReadsAsTrue (button, zantorCornerSizeKey) ? zantorNumberProperty (button, zantorCornerSizeKey) : 4.0f;
    g.setColour (backgroundColour);

    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();
    if (left || right || top || bottom)
    {
        juce::Path path;
        // A corner is rounded only if neither edge that meets there is joined to a neighbour. A
        // button connected on its left alone keeps square left corners and round right ones, so a
        // row of joined buttons looks like one bar.
        path.addRoundedRectangle (outer.getX(), outer.getY(), outer.getWidth(), outer.getHeight(), corner, corner, !(left || top), !(right || top),
                                  !(left || bottom), !(right || bottom));
        g.fillPath (path);
        return;
    }
    g.fillRoundedRectangle (outer, corner);
    // The stroke in the fill's colour reaches half a pixel past `outer`, so the shape extends to
    // the component's edges.
    g.drawRoundedRectangle (outer, corner, 1.0f);
}

juce::Font ZantorLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // Presence alone decides here, unlike the corner size. Without the property the text follows
    // the button: a height of 40 gives a font 28 pixels high.
    if (button.getProperties().contains (zantorFontSizeKey))
        return getZantorFontWithPointHeight (zantorNumberProperty (button, zantorFontSizeKey));
    return getZantorFont (0.7f * static_cast<float> (buttonHeight));
}

void ZantorLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto height = button.getHeight();
    // The box is at most 20 and leaves 2 above and below in low buttons: a height of 30 gives a
    // box of 20 at y 5, a height of 20 gives 16 at y 2.
    const auto tick = static_cast<float> (std::min (height - 4, 20));
    drawTickBox (g, button, 4.0f, (static_cast<float> (height) - tick) * 0.5f, tick, tick, button.getToggleState(), button.isEnabled(),
                 shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (getZantorFont (static_cast<float> (height)));
    // Must follow setColour(), which would otherwise replace the reduced opacity with the colour's
    // own alpha.
    if (!button.isEnabled())
        g.setOpacity (0.5f);

    const auto tickWidth = static_cast<int> (tick);
    // With a box of 20 the text starts at 35 and ends 2 before the button's right edge.
    g.drawFittedText (button.getButtonText(), juce::Rectangle<int> (tickWidth + 15, 4, button.getWidth() - tickWidth - 17, height - 8),
                      juce::Justification::centredLeft, 10);
}

void ZantorLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked, bool isEnabled, bool,
                                     bool)
{
    const bool enabled = component.isEnabled() && isEnabled;
    g.setColour (zantorHalfAlphaIfDisabled (component.findColour (juce::ToggleButton::tickDisabledColourId), enabled));
    g.drawRect (juce::Rectangle<float> (x, y, w, h), 2.0f);

    if (ticked)
    {
        g.setColour (zantorHalfAlphaIfDisabled (component.findColour (juce::ToggleButton::tickColourId), enabled));
        auto tick = getTickShape (0.75f);
        // The shape is stretched to fill the inner area, so its own proportions do not matter. A
        // 20 x 20 box leaves 12 x 10 for the tick; the max calls stop very small boxes from giving
        // negative sizes.
        g.fillPath (tick, tick.getTransformToScaleToFit (juce::Rectangle<float> (x + 4.0f, y + 5.0f, std::max (0.0f, w - 8.0f), std::max (0.0f, h - 10.0f)),
                                                         false));
    }
}

void ZantorLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void ZantorLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool,
                                           bool, const juce::String& text, const juce::String&, const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The whole area is filled, so the line is as thick as the row; getIdealPopupMenuItemSize()
    // asks for 2.
    if (isSeparator)
    {
        g.setColour (juce::Colour (0xFF383838));
        g.fillRect (area);
        return;
    }

    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    // Inactive is tested first, so a disabled item gets no highlight under the mouse. For an
    // active item the highlight colour also wins over a custom text colour.
    if (!isActive)
    {
        colour = colour.withMultipliedAlpha (0.5f);
    }
    else if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    auto r = area;
    // Text starts 43 from the left without an icon (21 + 22) and 67 with one (21 + 24 + 22).
    // Changes here must fit the extra width that getIdealPopupMenuItemSize() adds.
    r.removeFromLeft (21);
    if (icon != nullptr)
    {
        const auto column = r.removeFromLeft (std::min (r.getWidth(), 24));
        const juce::Rectangle<float> box (static_cast<float> (column.getX() + (column.getWidth() - 24) / 2),
                                          static_cast<float> (area.getY() + (area.getHeight() - 24) / 2), 24.0f, 24.0f);
        icon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
    r.removeFromLeft (std::min (r.getWidth(), 22));

    g.setColour (colour);
    g.setFont (getPopupMenuFont());
    g.drawText (text, r, juce::Justification::centredLeft, true);
}

juce::Font ZantorLookAndFeel::getPopupMenuFont()
{
    return getZantorFontWithPointHeight (16.0f);
}

void ZantorLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 2;
        return;
    }
    auto font = getPopupMenuFont();
    // Caps the measured font when the caller gives a standard height: 26 allows at most 20 pixels.
    // Zero or less means no cap.
    if (standardMenuItemHeight > 0 && font.getHeight() > static_cast<float> (standardMenuItemHeight) / 1.3f)
        font.setHeight (static_cast<float> (standardMenuItemHeight) / 1.3f);
    idealHeight = 36;
    // Adds 72 to the text width, which covers the 67 that drawPopupMenuItem() uses before the text
    // of an item with an icon and leaves 5 after it.
    idealWidth = static_cast<int> (std::ceil (font.getStringWidthFloat (text))) + idealHeight * 2;
}

void ZantorLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                                      juce::ComboBox& box)
{
    // The outlined variant is left entirely to the base class; the code below paints only the
    // filled style.
    if (box.getName() == zantorOutlinedStyle)
    {
        juce::LookAndFeel_V4::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);
        return;
    }

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId).withAlpha (box.isEnabled() ? 1.0f : 0.5f));
    g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height)), 3.0f);

    const auto m = std::min (width, 30);
    juce::Path arrow;
    arrow.addTriangle (0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f);
    // The unit triangle, tip down, is scaled first and then moved; the other order would scale the
    // offset too. In a 100 x 30 box the arrow column is 30 wide and the arrow covers x 79 to 90
    // from y 11.
    arrow.applyTransform (juce::AffineTransform::scale (11.0f, 8.0f).translated (static_cast<float> (width - m + (m - 11) / 2), static_cast<float> ((height - 8) / 2)));
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrow);
}

juce::Font ZantorLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    if (box.getProperties().contains (zantorFontSizeKey))
        return getZantorFontWithPointHeight (zantorNumberProperty (box, zantorFontSizeKey));
    return getZantorFontWithPointHeight (14.0f);
}

void ZantorLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                                          juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The background goes first so that the thumb lies on top of the track.
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void ZantorLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                                    juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto alpha = slider.isEnabled() ? 1.0f : 0.5f;
    // The vertical style is one plain rail, 5 wide, with no separately coloured filled part.
    if (style == juce::Slider::LinearVertical)
    {
        g.setColour (juce::Colour (0xFFD3D3D3).withAlpha (alpha));
        g.fillRoundedRectangle (static_cast<float> (x + width / 2) - 2.5f, static_cast<float> (y), 5.0f, static_cast<float> (height), 2.5f);
        return;
    }
    const auto centre = static_cast<float> (y + height / 2);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId).withAlpha (alpha));
    g.fillRoundedRectangle (static_cast<float> (x), centre - 2.145f, static_cast<float> (width), 4.29f, 2.145f);
    g.setColour (slider.findColour (juce::Slider::trackColourId).withAlpha (alpha));
    // Paints over the left part of the rail up to the current position: with x 10 and sliderPos 60
    // it is 50 wide. A corner of half the height gives round ends.
    g.fillRoundedRectangle (static_cast<float> (x), centre - 2.145f, sliderPos - static_cast<float> (x), 4.29f, 2.145f);
}

void ZantorLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int y, int, int height, float sliderPos, float, float, juce::Slider::SliderStyle,
                                               juce::Slider& slider)
{
    const auto r = static_cast<float> (getSliderThumbRadius (slider));
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // The value from getSliderThumbRadius() is used as the full side of the square. With 17 and a
    // horizontal position of 60 the thumb covers 51.5 to 68.5.
    g.fillRoundedRectangle (sliderPos - r * 0.5f, static_cast<float> (y) + (static_cast<float> (height) - r) * 0.5f, r, r, 2.0f);
}

int ZantorLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    // JUCE's default slider layout also insets the track by this number, so changing it moves the
    // track's ends as well as resizing the thumb.
    return 17;
}

void ZantorLookAndFeel::drawResizableFrame (juce::Graphics& g, int, int, const juce::BorderSize<int>&)
{
    // Practically invisible, but painted, so the window's frame area is not left undrawn.
    g.fillAll (juce::Colour (0x03000000));
}

void ZantorLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path, juce::Image& cachedImage)
{
    if (box.getName() == zantorNoBackgroundStyle)
        return;

    // Blurring a shadow is costly, so it is rendered once into the image that the call-out box
    // keeps, and later paints reuse it. JUCE empties the image when the box's outline is rebuilt.
    // The size is at least 1 x 1 because an image needs a positive size.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, std::max (1, box.getWidth()), std::max (1, box.getHeight()), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colours::black.withAlpha (0.25f), 40, {}).drawForPath (shadowGraphics, path);
    }
    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (juce::Colour (0xFF383838));
    g.fillPath (path);
}
