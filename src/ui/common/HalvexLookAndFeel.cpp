#include "HalvexLookAndFeel.h"

#include "AppColours.h"

#include <string_view>

namespace
{
// Small grey triangles with rounded corners, pointing up while the list is open and down
// while it is closed.
constexpr std::string_view halvexOpenListIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9" viewBox="0 0 9 9">)"
    R"(<path fill="#747474" d="M3.912 1.546 Q4.5 0.5 5.088 1.546 L8.412 7.454 Q9 8.5 7.8 8.5 )"
    R"(L1.2 8.5 Q0 8.5 0.588 7.454 Z"/></svg>)";

constexpr std::string_view halvexClosedListIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8" viewBox="0 0 10 8">)"
    R"(<path fill="#747474" d="M1.2 0.5 L8.8 0.5 Q10 0.5 9.302 1.477 L5.698 6.523 Q5 7.5 4.302 6.523 )"
    R"(L0.698 1.477 Q0 0.5 1.2 0.5 Z"/></svg>)";

constexpr float halvexTrackWidth = 3.6f;
constexpr float halvexThumbDiameter = 19.0f;
} // namespace

HalvexLookAndFeel::HalvexLookAndFeel()
    : comboTopColour (AppColours::get (160))
    , comboBottomColour (AppColours::get (161))
    , menuTopColour (AppColours::get (160))
    , menuBottomColour (AppColours::get (161))
{
    setUsingNativeAlertWindows (true);
}

HalvexLookAndFeel::~HalvexLookAndFeel() = default;

void HalvexLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setGradientFill (juce::ColourGradient (menuTopColour, 0.0f, 0.0f, menuBottomColour, 0.0f, (float)height, false));
    g.fillRect (0, 0, width, height);
}

void HalvexLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool /*isTicked*/, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* /*icon*/, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (AppColours::get (162));
        g.fillRect (area.withTrimmedTop (1));
        return;
    }

    // The opacity below must not leak into whatever the caller paints next.
    const juce::Graphics::ScopedSaveState savedState (g);

    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    if (isHighlighted)
    {
        const auto top = AppColours::get (161).darker (0.4f);
        const auto bottom = AppColours::get (160).darker (0.4f);
        g.setGradientFill (juce::ColourGradient (top, 0.0f, (float)area.getY(), bottom, 0.0f, (float)area.getBottom(), false));
        g.fillRect (area);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour);
    }

    if (!isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    const auto maxFontHeight = (float)area.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    auto r = area;
    // Ticks and icons are not shown, but their strip is kept so texts line up.
    r.removeFromLeft (juce::jmin (r.getWidth(), area.getHeight() * 5 / 4));

    if (hasSubMenu)
    {
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto ax = (float)r.removeFromRight ((int)arrowH).getX();
        const auto cy = (float)(r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.addTriangle (ax, cy - arrowH * 0.5f, ax, cy + arrowH * 0.5f, ax + 0.6f * arrowH, cy);
        g.fillPath (arrow);
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1, 0.0f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void HalvexLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool /*isButtonDown*/,
                                      int /*buttonX*/, int /*buttonY*/, int /*buttonW*/, int /*buttonH*/,
                                      juce::ComboBox& box)
{
    g.setGradientFill (juce::ColourGradient (comboTopColour, 0.0f, 0.0f, comboBottomColour, 0.0f, (float)height, false));
    g.fillRoundedRectangle (0.0f, 0.0f, (float)width, (float)height, 14.0f);

    const auto svg = box.isPopupActive() ? halvexOpenListIconSvg : halvexClosedListIconSvg;
    arrowIcon = juce::Drawable::createFromImageData (svg.data(), svg.size());

    if (arrowIcon != nullptr)
        arrowIcon->drawWithin (g, juce::Rectangle<float> ((float)(width - 20), 0.0f, 11.0f, (float)height),
                               juce::RectanglePlacement (juce::RectanglePlacement::doNotResize | juce::RectanglePlacement::centred),
                               1.0f);
}

void HalvexLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (17, 1, box.getWidth() - 30, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void HalvexLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                          juce::Slider& slider)
{
    const auto horizontal = slider.isHorizontal();
    const auto fx = (float)x;
    const auto fy = (float)y;
    const auto fw = (float)width;
    const auto fh = (float)height;

    if (slider.isBar())
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillRect (horizontal ? juce::Rectangle<float> (fx, fy + 0.5f, sliderPos - fx, fh - 1.0f)
                               : juce::Rectangle<float> (fx + 0.5f, sliderPos, fw - 1.0f, fy + fh - sliderPos));
        return;
    }

    const auto isTwoValue = style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical;
    const auto isThreeValue = style == juce::Slider::ThreeValueHorizontal || style == juce::Slider::ThreeValueVertical;

    const juce::Point<float> start = horizontal ? juce::Point<float> (fx, fy + fh * 0.5f) : juce::Point<float> (fx + fw * 0.5f, fy + fh);
    const juce::Point<float> end = horizontal ? juce::Point<float> (fx + fw, start.y) : juce::Point<float> (start.x, fy);

    juce::Path track;
    track.startNewSubPath (start);
    track.lineTo (end);
    const auto top = track.getBounds().getY();
    g.setGradientFill (juce::ColourGradient (AppColours::get (163), 0.0f, top - 1.8f, AppColours::get (164), 0.0f, top + 1.8f, false));
    g.strokePath (track, juce::PathStrokeType (halvexTrackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Two- and three-value points sit at half the size without the x or y offset, as the
    // framework's own drawing does; a slider with an offset therefore draws them shifted.
    juce::Point<float> thumbPoint;
    if (isTwoValue || isThreeValue)
        thumbPoint = horizontal ? juce::Point<float> (sliderPos, fh * 0.5f) : juce::Point<float> (fw * 0.5f, sliderPos);
    else
        thumbPoint = horizontal ? juce::Point<float> (sliderPos, fy + fh * 0.5f) : juce::Point<float> (fx + fw * 0.5f, sliderPos);

    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);

    if (!isTwoValue)
    {
        g.setColour (thumbColour);
        g.fillEllipse (juce::Rectangle<float> (halvexThumbDiameter, halvexThumbDiameter).withCentre (thumbPoint));
    }

    if (isTwoValue || isThreeValue)
    {
        const auto pointerSize = halvexTrackWidth * 2.0f;
        const auto sr = juce::jmin (halvexTrackWidth, (horizontal ? fh : fw) * 0.4f);

        if (horizontal)
        {
            drawPointer (g, minSliderPos - sr, juce::jmax (0.0f, fy + fh * 0.5f - pointerSize), pointerSize, thumbColour, 2);
            drawPointer (g, maxSliderPos - halvexTrackWidth, juce::jmin (fy + fh - pointerSize, fy + fh * 0.5f), pointerSize, thumbColour, 4);
        }
        else
        {
            drawPointer (g, juce::jmax (0.0f, fx + fw * 0.5f - pointerSize), minSliderPos - halvexTrackWidth, pointerSize, thumbColour, 1);
            drawPointer (g, juce::jmin (fx + fw - pointerSize, fx + fw * 0.5f), maxSliderPos - sr, pointerSize, thumbColour, 3);
        }
    }
}

void HalvexLookAndFeel::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&)
{
}

std::unique_ptr<HalvexLookAndFeel> makeHalvexLookAndFeel()
{
    return std::make_unique<HalvexLookAndFeel>();
}
