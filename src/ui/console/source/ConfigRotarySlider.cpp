/*
 * Keeps a rotary knob and the byte property `value` in step, and draws an icon over the knob. A
 * turn goes from the slider callback into `value`; a change of `value` comes back through its
 * signal and moves the knob silently, so the two do not chase each other. The icon layer is a
 * separate child that shares the knob's bounds and passes the mouse through.
 */
#include "ui/console/source/ConfigRotarySlider.h"

#include <cstring>

namespace
{
// The knobs' icons, white on the knob's face: a cube with rays, a group of four-pointed
// sparkles, bars of different heights.
constexpr const char* configDepthIconSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 27"><path d="M18 6 L28 11 L28 21 L18 26 L8 21 L8 11 Z M8 11 L18 16 L28 11 M18 16 V26" fill="none" stroke="#ffffff" stroke-width="1.6" stroke-linejoin="round"/><path d="M18 0.5 V3.5 M3 5 L5.5 7 M33 5 L30.5 7 M0.5 16 H4 M35.5 16 H32" stroke="#ffffff" stroke-width="1.6" stroke-linecap="round"/></svg>)svg";
constexpr const char* configSparkleIconSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 35 31"><path d="M13 4 L15.5 13.5 L25 16 L15.5 18.5 L13 28 L10.5 18.5 L1 16 L10.5 13.5 Z" fill="#ffffff"/><path d="M28 1 L29.3 5.7 L34 7 L29.3 8.3 L28 13 L26.7 8.3 L22 7 L26.7 5.7 Z" fill="#ffffff"/><path d="M28 20 L29 23 L32 24 L29 25 L28 28 L27 25 L24 24 L27 23 Z" fill="#ffffff"/></svg>)svg";
constexpr const char* configPunchIconSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 26 27"><rect x="1" y="14" width="4" height="12" rx="1" fill="#ffffff"/><rect x="8" y="4" width="4" height="22" rx="1" fill="#ffffff"/><rect x="15" y="9" width="4" height="17" rx="1" fill="#ffffff"/><rect x="22" y="18" width="3" height="8" rx="1" fill="#ffffff"/></svg>)svg";

struct ConfigIcon
{
    // Width and height set the proportions of the area the icon is fitted into.
    const char* svg;
    float width, height;
};

constexpr ConfigIcon configIcons[] = {{configDepthIconSvg, 35.0f, 27.0f}, {configSparkleIconSvg, 33.0f, 30.0f}, {configPunchIconSvg, 26.0f, 26.0f}};
} // namespace

ConfigRotarySlider::ImageOverlay::ImageOverlay (int iconIndex)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);

    // For an index out of range the icon stays null and the sizes stay 0, which resized and paint
    // both check.
    if (iconIndex >= 0 && iconIndex < (int)std::size (configIcons))
    {
        const auto& entry = configIcons[iconIndex];
        // The length leaves out the terminating zero, so only the SVG text is parsed.
        icon = juce::Drawable::createFromImageData (entry.svg, std::strlen (entry.svg));
        iconWidth = entry.width;
        iconHeight = entry.height;
    }
}

void ConfigRotarySlider::ImageOverlay::resized()
{
    if (iconWidth <= 0.0f || iconHeight <= 0.0f)
    {
        iconArea = {};
        return;
    }

    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    // The longer side takes 42 percent of the matching side of the component. On a 100 by 100
    // overlay the 35 by 27 icon is scaled by 1.2, giving an area of 42 by 32.4 around the centre.
    const auto scale = iconWidth >= iconHeight ? 0.42f * w / iconWidth : 0.42f * h / iconHeight;
    iconArea = juce::Rectangle<float> (iconWidth * scale, iconHeight * scale).withCentre ({w * 0.5f, h * 0.5f});
}

void ConfigRotarySlider::ImageOverlay::paint (juce::Graphics& g)
{
    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
ConfigRotarySlider::ConfigRotarySlider (int iconIndex)
    : overlay (std::make_unique<ImageOverlay> (iconIndex))
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // This range holds only until the owner calls setRange.
    knob.setRange (0.0, 1.0);
    // Angles count clockwise from the top, so the knob starts at the bottom and makes one full
    // turn, stopping at its ends.
    knob.setRotaryParameters (juce::MathConstants<float>::pi, 3.0f * juce::MathConstants<float>::pi, true);
    knob.addListener (this);
    setOpaque (false);

    addAndMakeVisible (knob);
    // Added after the knob so that it is drawn on top of it.
    addAndMakeVisible (*overlay);

    valueConnection = value.changed.connect ([this] (unsigned char v)
                                             { onValueChanged (v); });

    // The connection reports only later changes, so the starting value is copied by hand.
    if (knob.getValue() != (double)value.get())
        knob.setValue ((double)value.get(), juce::dontSendNotification);
}

ConfigRotarySlider::~ConfigRotarySlider()
{
    knob.removeListener (this);
}

void ConfigRotarySlider::setRange (double minimum, double maximum, double step)
{
    // With a value of 80, a range of 0 to 50 shows 50; widening it to 100 later shows 80 again,
    // because the position is taken from `value` and not from the knob.
    knob.setRange (minimum, maximum, step);
    // A new range may clamp what is shown; the property keeps the device's figure.
    knob.setValue ((double)value.get(), juce::dontSendNotification);
}

void ConfigRotarySlider::sliderValueChanged (juce::Slider*)
{
    // The fraction is cut off, so 37.6 becomes 37, and only the low eight bits are kept. The range
    // should therefore stay within 0 to 255.
    const auto turned = (unsigned char)((int)knob.getValue() & 0xff);

    // Movement within the same whole number does not set the property again.
    if (turned != value.get())
        value.set (turned);
}

void ConfigRotarySlider::onValueChanged (unsigned char v)
{
    // No notification: the knob shows the value (clamped to its range) and writes nothing
    // back, so a figure the knob cannot reach is not replaced on the device.
    if (knob.getValue() != (double)v)
        knob.setValue ((double)v, juce::dontSendNotification);
}

void ConfigRotarySlider::resized()
{
    knob.setBounds (getLocalBounds());
    overlay->setBounds (getLocalBounds());
    repaint();
}
