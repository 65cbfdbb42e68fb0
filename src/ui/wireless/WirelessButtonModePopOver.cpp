/*
 * Builds the rows for picking a button mode and shows them in a call-out box. show() closes an
 * earlier box, has rebuild() make one Item per mode from getModesFor(), and launches a box around
 * a fresh holder. A click reaches choose(), which writes the mode and calls dismiss(). The
 * component outlives its boxes, which own only the holder.
 */
#include "ui/wireless/WirelessButtonModePopOver.h"

#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/WirelessIcons.h"

WirelessButtonModePopOver::Item::Item (int m, juce::String t, std::unique_ptr<juce::Drawable> i, bool s)
    : juce::Button ({})
    , mode (m)
    , text (std::move (t))
    , icon (std::move (i))
    , selected (s)
{
}

void WirelessButtonModePopOver::Item::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const int w = getWidth(), h = getHeight();
    auto background = juce::Colour (selected ? 0xff353535u : 0xff545554u);
    if (highlighted)
    {
        // Moves a channel towards white by dividing its distance from 255 by 1.1: 84 (0x54) is 171
        // away, which becomes 155, so the result is 100.
        auto brighten = [] (juce::uint8 c)
        { return (juce::uint8) (255 - (int)((255 - c) / 1.1)); };
        background = juce::Colour (brighten (background.getRed()), brighten (background.getGreen()), brighten (background.getBlue()));
    }
    g.setColour (background);
    g.fillRect (0, 0, w, h - 1);

    auto font = AppFonts::getFontWithPointHeight (12.0f, 1);
    g.setFont (font);
    g.setColour (juce::Colours::white);
    if (icon == nullptr)
    {
        g.drawText (text, 0, 0, w, h - 1, juce::Justification::centred, true);
        return;
    }
    const int margin = mode == 2 ? 26 : 21;
    // Left edge of a 15-pixel icon column. At width 116, mode 1 gives 116 - 21 - 15 = 80; its
    // 11-pixel icon is centred from 82 and the text ends at 73.
    const int columnX = w - margin - 15;
    int bw = 15, bh = 15;
    if (mode == 1)
        bw = 11, bh = 16;
    else if (mode == 2)
        bw = 14, bh = 20;
    const juce::Rectangle<float> box ((float)columnX + (15.0f - (float)bw) / 2.0f, ((float)h - (float)bh) / 2.0f, (float)bw, (float)bh);
    icon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    g.drawText (text, 0, 0, juce::jmax (0, columnX - 7), h, juce::Justification::centredRight, true);
}

//==============================================================================
WirelessButtonModePopOver::WirelessButtonModePopOver (Session& s, Property_Base<UID>* key)
    : session (s)
    , deviceKey (key)
{
}

WirelessButtonModePopOver::~WirelessButtonModePopOver()
{
    // An open box has to close with the popover, or it would stay up around an empty holder.
    dismiss();
    removeAllChildren();
}

juce::String WirelessButtonModePopOver::getModeText (int mode, uint32_t deviceClass)
{
    switch (mode)
    {
    case 0:
        return juce::translate (deviceClass == DeviceClass::pellan2Rx ? "Backlight" : "None");
    case 1:
        return juce::translate ("MARKER");
    case 2:
        return juce::translate ("MUTE");
    case 3:
        return juce::translate ("Record");
    default:
        return {};
    }
}

// An unknown mode gives null, which paintButton() shows as centred text without an icon.
std::unique_ptr<juce::Drawable> WirelessButtonModePopOver::getModeIcon (int mode, uint32_t deviceClass)
{
    using WirelessIcons::Icon;
    switch (mode)
    {
    case 0:
        if (deviceClass == DeviceClass::pellan2Rx)
            return WirelessIcons::make (Icon::backlight);
        return WirelessIcons::makeRecoloured (Icon::prohibited, juce::Colours::black, juce::Colour (0xff848484u));
    case 1:
        return WirelessIcons::makeRecoloured (Icon::flag, juce::Colours::black, juce::Colour (0xff498f37u));
    case 2:
        return WirelessIcons::makeRecoloured (Icon::micMuted, juce::Colours::white, juce::Colour (0xffff5c00u));
    case 3:
        return WirelessIcons::makeRecoloured (Icon::disc, juce::Colour (0xff848484u), AppColours::get (26));
    default:
        return {};
    }
}

// The order of a list is the order of the rows from top to bottom. A class that matches nothing
// gets an empty list and so no rows.
std::vector<int> WirelessButtonModePopOver::getModesFor (uint32_t deviceClass, uint16_t typeId)
{
    using namespace DeviceClass;
    // A transmitter seen through a receiver: those of the Varnel line offer their own
    // model's modes, the others none.
    uint32_t c = deviceClass;
    if (isRelayedTransmitter (deviceClass))
        c = isTransmitterProductId (typeId) && wirelessLineOf (typeId) == WirelessLine::varnel ? deviceClassOfProduct (typeId) : none;
    if (c == pellan2Rx)
        return {1, 0};
    if (c == pellan2Tx)
        return {2, 1, 3, 0};
    if (c == dolvar)
        return {0, 1};
    if (c == varnelRx || c == pellan3Rx)
        return {0, 1, 3};
    if (c == varnelTx || c == pellan3Tx)
        return {0, 1, 2};
    return {};
}

void WirelessButtonModePopOver::show (juce::Rectangle<int> area)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    dismiss();
    // Has to come before the holder is sized, because it sets the width and height copied there.
    rebuild();
    auto holder = std::make_unique<juce::Component>();
    holder->setSize (getWidth(), getHeight());
    holder->addAndMakeVisible (this);
    setTopLeftPosition (0, 0);
    // The box owns the holder, but this component is just the holder's child and is detached, not
    // deleted, with it. The null parent puts the box on the desktop, so area is in screen
    // coordinates.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (holder), area, nullptr);
    box.setAlwaysOnTop (true);
    box.setArrowSize (0.0f);
}

void WirelessButtonModePopOver::dismiss()
{
    // The search climbs the parents, so the box must be found before the popover leaves the
    // holder. Without a box the call does nothing.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
    {
        // The holder goes with the box; the popover itself lives on with its page.
        if (auto* holder = getParentComponent())
            holder->removeChildComponent (this);
        box->exitModalState (0);
    }
}

void WirelessButtonModePopOver::rebuild()
{
    removeAllChildren();
    items.clear();

    const auto key = deviceKey != nullptr ? deviceKey->get() : emptySessionKey;
    auto& w = session.getWirelessState (key);
    // If the stored mode is not among those offered, no row is highlighted.
    const auto current = (int)w.buttonMode.get();
    for (int mode : getModesFor (key.deviceClass, w.transmitterTypeId.get()))
    {
        auto item = std::make_unique<Item> (mode, getModeText (mode, key.deviceClass), getModeIcon (mode, key.deviceClass), mode == current);
        item->onClick = [this, mode]
        { choose (mode); };
        addAndMakeVisible (*item);
        items.push_back (std::move (item));
    }
    setSize (116, 38 * (int)items.size());
    // setSize() calls resized() only when the size changes; new rows of an unchanged count would
    // otherwise keep empty bounds.
    resized();
}

void WirelessButtonModePopOver::choose (int mode)
{
    const auto key = deviceKey != nullptr ? deviceKey->get() : emptySessionKey;
    auto& record = session.getDeviceState (key);
    // An unknown key would write into the record every caller shares.
    if (key != emptySessionKey && record.uid == key)
        record.wireless.buttonMode.set (WirelessDevice::ButtonModeType (mode));
    dismiss();
}

// Rows are 38 high and 1 pixel apart, while rebuild() reserves just 38 per row, so the last row
// absorbs the gaps: three rows in 114 pixels start at 0, 39 and 78, and the last is 36 high.
void WirelessButtonModePopOver::resized()
{
    int y = 0;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const bool last = i + 1 == items.size();
        const int h = last ? juce::jmax (0, getHeight() - y) : 38;
        items[i]->setBounds (0, y, getWidth(), h);
        y += h + 1;
    }
}
