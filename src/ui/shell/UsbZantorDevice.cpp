/*
 * Draws a fixed tile whose picture, two text lines and busy bar take their horizontal places from
 * one column split. resized() and paint() each work it out from the current width, so the bar
 * stays aligned with the picture.
 */
#include "ui/shell/UsbZantorDevice.h"

#include "core/DeviceClasses.h"
#include "ui/common/AppFonts.h"
#include "ui/shell/DeviceClassImages.h"

namespace
{
struct UsbSwitcherColumns
{
    int leftColumn, pictureWidth, rest;
};

// Shares out the width inside two 15-pixel margins: left column first, then picture, then the
// rest, so no part goes negative. Width 200 gives 17, 65 and 88; width 60 gives 17, 13 and 0.
UsbSwitcherColumns usbSwitcherColumns (int width)
{
    const int iw = juce::jmax (width - 30, 0);
    const int c = juce::jmin (iw, 17);
    const int pw = juce::jmin (iw - c, 65);
    return {c, pw, iw - c - pw};
}
} // namespace

UsbZantorDevice::UsbZantorDevice()
    : DeviceComponent ({-1, DeviceClass::zantor}, {})
    , picture (getVideoSwitcherPicture())
{
    addAndMakeVisible (bar);
    setEnabled (false);
    setDescription ("Zantor USB");
}

UsbZantorDevice::~UsbZantorDevice() = default;

void UsbZantorDevice::resized()
{
    const auto columns = usbSwitcherColumns (getWidth());
    const int ih = juce::jmin (getHeight(), 90) - 30;
    // From height 90 upwards ih is 60, so the bar sits at y 75, where the picture (15 to 75) ends.
    bar.setBounds (15 + columns.leftColumn + (columns.pictureWidth - 60) / 2, (juce::jmax (ih, 0) - 10) / 2 + 50, 60, 10);
}

void UsbZantorDevice::paint (juce::Graphics& g)
{
    fillTileBackground (g, getLocalBounds().toFloat(), tileBackgroundTop, tileBackgroundBottom, false);
    const int ih = juce::jmax (getHeight() < 90 ? getHeight() - 30 : 60, 0);
    const auto columns = usbSwitcherColumns (getWidth());
    if (picture != nullptr)
        picture->drawWithin (g, juce::Rectangle<int> (15 + columns.leftColumn, 15, columns.pictureWidth, ih).toFloat(),
                             juce::RectanglePlacement::centred, 0.5f);

    // With ih at 60 the lines start at 15 and 35, and the last third stays empty.
    const int third = ih / 3;
    const int gap = juce::jmin (columns.rest, 10);
    const int x = 15 + columns.leftColumn + columns.pictureWidth + gap;
    const int w = columns.rest - gap;
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x80));
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    g.drawText ("Zantor", juce::Rectangle<int> (x, 15, w, juce::jmin (ih, third)), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0x80b4b4b4u));
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    g.drawText ("USB", juce::Rectangle<int> (x, 15 + juce::jmin (ih, third), w, juce::jmin (ih - juce::jmin (ih, third), third)),
                juce::Justification::centredLeft, true);
}
