#include "ui/common/DeviceConfigButton.h"

#include "ui/common/AppColours.h"

namespace
{
constexpr float deviceConfigMiddleDiscScale = 0.81f;
constexpr float deviceConfigInnerDiscScale = 0.77f;
constexpr int deviceConfigRingColourId = 120;
constexpr int deviceConfigFaceColourId = 111;

juce::Rectangle<float> deviceConfigSquare (float side, juce::Point<float> centre)
{
    return juce::Rectangle<float> (side, side).withCentre (centre);
}
} // namespace

DeviceConfigButton::DeviceConfigButton()
    : juce::Button ({})
    , onColour (AppColours::get (1))
    , offColour (AppColours::get (0))
{
    setOpaque (false);
}

void DeviceConfigButton::setIcon (std::unique_ptr<juce::Drawable> newIcon, float width, float height)
{
    icon = std::move (newIcon);
    iconWidth = width;
    iconHeight = height;
    resized();
}

void DeviceConfigButton::setOnColour (juce::Colour colour)
{
    onColour = colour;
    repaint();
}

void DeviceConfigButton::setOffColour (juce::Colour colour)
{
    offColour = colour;
    repaint();
}

void DeviceConfigButton::setSelected (bool shouldBeSelected)
{
    selected = shouldBeSelected;
    repaint();
}

void DeviceConfigButton::resized()
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    const auto c = juce::jmin (w, h);
    const juce::Point<float> centre (w / 2.0f, h / 2.0f);

    outerDisc = deviceConfigSquare (c, centre);
    middleDisc = deviceConfigSquare (c * deviceConfigMiddleDiscScale, centre);
    innerDisc = deviceConfigSquare (c * deviceConfigInnerDiscScale, centre);

    if (icon == nullptr)
        return;

    // An icon without a size has nothing to scale; an empty area keeps it undrawn (and
    // keeps a division by zero out of the area).
    if (iconWidth <= 0.0f || iconHeight <= 0.0f)
    {
        iconArea = {};
        return;
    }

    const auto s = c / 2.0f;
    const auto box = deviceConfigSquare (s, centre);
    const auto k = iconHeight <= iconWidth ? s / iconWidth : s / iconHeight;
    iconArea = {box.getX() + (s - iconWidth * k) / 2.0f, box.getY() + (s - iconHeight * k) / 2.0f, iconWidth * k,
                iconHeight * k};
}

void DeviceConfigButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto rimTop = selected ? onColour : offColour;
    const auto rimBottom = selected ? onColour.darker (0.4f) : offColour;
    g.setGradientFill (juce::ColourGradient::vertical (rimTop, outerDisc.getY(), rimBottom, outerDisc.getBottom()));
    g.fillEllipse (outerDisc);

    g.setColour (AppColours::get (deviceConfigRingColourId));
    g.fillEllipse (middleDisc);

    // Lit from below; pressing darkens the whole face.
    auto face = AppColours::get (deviceConfigFaceColourId);
    if (shouldDrawButtonAsDown)
        face = face.darker (0.4f);
    g.setGradientFill (juce::ColourGradient::vertical (face, innerDisc.getY(), face.brighter (0.4f), innerDisc.getBottom()));
    g.fillEllipse (innerDisc);

    if (icon != nullptr && iconArea.getWidth() > 0.0f && iconArea.getHeight() > 0.0f)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, 1.0f);
}

DeviceConfigPropertyButton::DeviceConfigPropertyButton()
{
    onClick = [this]
    {
        if (!selection.get())
            selection.set (true);
    };
    // The property is a member: the connection ends with the button.
    selection.changed.connect (&DeviceConfigButton::setSelected, static_cast<DeviceConfigButton*> (this));
}
