/*
 * Draws the rows of the output gain mode list and fills the list that holds them. rebuild makes
 * the rows the current routing type allows, and selectMode marks the one that matches
 * outputGainMode, then runs again on each change of that property. A click goes the other way: it
 * sends the row's mode out through modeChosen and dismisses the box around the list, leaving the
 * marks alone.
 */
#include "ui/wireless/VarnelGainModes.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/DismissCallOutBox.h"
#include "ui/common/WirelessIcons.h"
#include "ui/wireless/VarnelSettings.h"

juce::String gainModeName (WirelessDevice::OutputGainMode mode)
{
    switch (mode)
    {
    case WirelessDevice::outputGainManual:
        return juce::translate ("Manual");
    case WirelessDevice::outputGainPreset:
        return juce::translate ("Preset");
    case WirelessDevice::outputGainHeadphone:
        return juce::translate ("Headphone");
    case WirelessDevice::outputGainHeadset:
        return juce::translate ("Headset");
    default:
        return {};
    }
}

std::unique_ptr<juce::Drawable> gainModeIcon (WirelessDevice::OutputGainMode mode)
{
    using I = WirelessIcons::Icon;
    switch (mode)
    {
    case WirelessDevice::outputGainManual:
        return WirelessIcons::makeRecoloured (I::gainFine, AppColours::get (0), AppColours::get (24));
    case WirelessDevice::outputGainPreset:
        return WirelessIcons::makeRecoloured (I::gainCamera, AppColours::get (0), AppColours::get (24));
    case WirelessDevice::outputGainHeadphone:
        return WirelessIcons::make (I::headphoneMode);
    case WirelessDevice::outputGainHeadset:
        return WirelessIcons::make (I::headsetMode);
    default:
        return {};
    }
}

//==============================================================================
GainModeItem::GainModeItem (int m)
    : juce::Button ({})
    , mode (m)
    , name (gainModeName ((WirelessDevice::OutputGainMode)m))
    , icon (gainModeIcon ((WirelessDevice::OutputGainMode)m))
{
    selectedConnection = selected.changed.connect ([this] (bool)
                                                   { repaint(); });
}

void GainModeItem::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const int w = getWidth(), h = getHeight();
    auto colour = juce::Colour (selected.get() ? 0xff353535u : 0xff545554u);
    if (highlighted)
    {
        // Cuts each channel's distance to white by a factor of 1.1: 0x35 (53) becomes 255 - 202 /
        // 1.1 = 71, and 0x54 (84) becomes 100.
        auto brighter = [] (juce::uint8 c)
        { return (juce::uint8)juce::roundToInt (255.0 - (255.0 - c) / 1.1); };
        colour = juce::Colour (brighter (colour.getRed()), brighter (colour.getGreen()), brighter (colour.getBlue()));
    }
    g.setColour (colour);
    g.fillRect (0, 0, w, juce::jmax (0, h - 1));
    // Without an icon the row stays a bare background; the name is skipped too.
    if (icon == nullptr)
        return;

    const int slotX = w - 34;
    const int paintedHeight = juce::jmax (0, h - 1);
    // The 21-wide boxes start 2 pixels further in, so they share the centre line of the 25-wide
    // ones. In a 38-high row the painted height is 37, which puts the box of mode 1 at y 10.
    const auto box = mode == 1 || mode == 2 ? juce::Rectangle<int> (slotX, (paintedHeight - 17) / 2, 25, 17)
                     : mode == 3            ? juce::Rectangle<int> (slotX + 2, (paintedHeight - 20) / 2, 21, 20)
                                            : juce::Rectangle<int> (slotX + 2, (paintedHeight - 25) / 2, 21, 25);
    icon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    g.drawText (name, juce::Rectangle<int> (0, 0, juce::jmax (0, w - 41), paintedHeight), juce::Justification::centredRight, true);
}

//==============================================================================
VarnelSettings::GainModePopover::GainModePopover()
{
    modeConnection = outputGainMode.changed.connect ([this] (WirelessDevice::OutputGainMode m)
                                                     { selectMode (m); });
}

VarnelSettings::GainModePopover::~GainModePopover()
{
    modeConnection.disconnect();
    removeAllChildren();
}

void VarnelSettings::GainModePopover::rebuild()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Detaches the rows before items.clear() destroys them.
    removeAllChildren();
    items.clear();
    const int r = (int)routingType.get();
    // Routing types 3 and 7 offer modes 1 and 2 only, giving a list 78 high; the others offer all
    // four, 156 high.
    const int n = r == 3 || r == 7 ? 2 : 4;
    for (int m = 1; m <= n; ++m)
    {
        auto item = std::make_unique<GainModeItem> (m);
        item->onClick = [this, m]
        {
            // The choice goes out first; dismissing the box stays the last step, and nothing after
            // it touches this object.
            modeChosen ((WirelessDevice::OutputGainMode)m);
            dismissEnclosingCallOutBox (*this);
        };
        addAndMakeVisible (*item);
        items.push_back (std::move (item));
    }
    // New rows start unmarked, so the current mode is applied here. A mode with no row, such as 3
    // in a two-row list, marks nothing.
    selectMode (outputGainMode.get());
    setBounds (getX(), getY(), 126, n * 39);
    // setBounds calls resized only when the size changes, so a rebuild with the same row count
    // would leave the new rows without bounds.
    resized();
}

void VarnelSettings::GainModePopover::selectMode (WirelessDevice::OutputGainMode m)
{
    for (auto& item : items)
        item->selected.set (item->mode == (int)m);
}

void VarnelSettings::GainModePopover::resized()
{
    int y = 0;
    for (auto& item : items)
    {
        item->setBounds (0, y, getWidth(), 38);
        y += 39;
    }
}
