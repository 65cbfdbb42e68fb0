/*
 * Shows the pads of the selected bank as two columns of tiles in the middle, with the names on the
 * outer sides. A change of the bank or of the pad set leads to refresh, which looks up each slot's
 * pad again, rebuilds its text, colour and icon, and then calls resized and repaint. resized
 * stores the rectangles that paint uses, so it has to run after the pads are known, not only when
 * the size changes.
 */
#include "ui/console/source/ChanPadsDisplay.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"

namespace
{
using PadType = TdSyncTypes::Pad::PadTypeIds;

// Each shape is filled in plain black because refresh swaps the colour AppColours::get (0) for the
// pad's own; a shape with another fill would keep it. A type without a picture gives an empty
// string.
juce::String padTypeSvg (PadType type)
{
    switch (type)
    {
    case TdSyncTypes::Pad::soundPad:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 49 46" width="49" height="46">)"
               R"(<rect x="0" y="17" width="5" height="12" fill="#000000"/><rect x="11" y="8" width="5" height="30" fill="#000000"/>)"
               R"(<rect x="22" y="0" width="5" height="46" fill="#000000"/><rect x="33" y="11" width="5" height="24" fill="#000000"/>)"
               R"(<rect x="44" y="19" width="5" height="8" fill="#000000"/></svg>)";
    case TdSyncTypes::Pad::effectPad:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 83 53" width="83" height="53">)"
               R"(<path d="M0 0 H32 V9 H10 V22 H28 V31 H10 V53 H0 Z" fill="#000000"/>)"
               R"(<path d="M38 0 H50 L60 19 L70 0 H82 L66 26 L83 53 H71 L60 33 L49 53 H37 L54 26 Z" fill="#000000"/></svg>)";
    case TdSyncTypes::Pad::mixerPad:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 92 100" width="92" height="100">)"
               R"(<rect x="12" y="0" width="4" height="100" fill="#000000"/><rect x="44" y="0" width="4" height="100" fill="#000000"/>)"
               R"(<rect x="76" y="0" width="4" height="100" fill="#000000"/><rect x="0" y="60" width="28" height="14" rx="3" fill="#000000"/>)"
               R"(<rect x="32" y="20" width="28" height="14" rx="3" fill="#000000"/><rect x="64" y="44" width="28" height="14" rx="3" fill="#000000"/></svg>)";
    case TdSyncTypes::Pad::triggerPad:
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 139 52" width="139" height="52">)"
               R"(<path d="M0 0 H10 L20 22 L30 0 H40 V52 H31 V18 L20 40 L9 18 V52 H0 Z" fill="#000000"/>)"
               R"(<rect x="48" y="0" width="9" height="52" fill="#000000"/>)"
               R"(<path d="M65 0 H82 C97 0 104 11 104 26 C104 41 97 52 82 52 H65 Z M74 9 V43 H81 C90 43 95 36 95 26 C95 16 90 9 81 9 Z" fill="#000000"/>)"
               R"(<rect x="112" y="0" width="9" height="52" fill="#000000"/></svg>)";
    case TdSyncTypes::Pad::noPadType:
        break;
    }

    return {};
}

// Brightening by 0.4 and 0.1: 255 - (255 - c) / 1.4 and / 1.1; darkening by 0.4: c / 1.4.
constexpr float brighterFactor = ColourShading::pressed;
// Used for empty slots. By the formulas above, a channel of 100 becomes about 114 here and about
// 144 on a slot with a pad.
constexpr float dimFactor = ColourShading::slight;
} // namespace

// Returns a new drawable on each call, which lets refresh recolour it without touching other
// slots. The result is null when the type has no picture or the SVG does not parse, so callers
// must check it.
std::unique_ptr<juce::Drawable> ChanPadsDisplay::makePadTypeIcon (PadType type)
{
    const auto svg = padTypeSvg (type);

    if (svg.isEmpty())
        return {};

    if (auto xml = juce::parseXML (svg))
        return juce::Drawable::createFromSVG (*xml);

    return {};
}

// The number of pads is clamped because it is used to index `slots`. All labels are set up, but
// those past padsPerBank never get bounds and so stay invisible.
ChanPadsDisplay::ChanPadsDisplay (PadSet& padSet, SyncPropertyBase<int>& bank, int perBank)
    : pads (padSet)
    , selectedBank (bank)
    , padsPerBank (juce::jlimit (0, maxSlots, perBank))
{
    setOpaque (false);

    for (auto& slot : slots)
    {
        slot.label.setEditable (false);
        slot.label.setColour (juce::Label::textColourId, AppColours::get (64));
        slot.label.setFont (AppFonts::getFontWithPointHeight (12.0f, 0));
        addAndMakeVisible (slot.label);
    }

    bankListener.listen (selectedBank, *this);
    pads.addListener (this);
    refresh();
}

ChanPadsDisplay::~ChanPadsDisplay()
{
    // Undoes the constructor's addListener, so that the pad set does not call a destroyed display.
    pads.removeListener (this);
}

void ChanPadsDisplay::syncPropertyChanged (SyncPropertyBase<int>&)
{
    refresh();
}

void ChanPadsDisplay::elementsChanged (PadSet&)
{
    refresh();
}

void ChanPadsDisplay::refresh()
{
    // 64 bits keep bank * padsPerBank from overflowing for a large bank number. With 8 pads per
    // bank, slot 3 of bank 2 is pad 2 * 8 + 3 = 19.
    const auto bank = (juce::int64)selectedBank.get();
    const auto base = AppColours::get (71);

    for (int s = 0; s < padsPerBank; ++s)
    {
        auto& slot = slots[(size_t)s];
        // Cleared first, so a slot that has become empty does not go on showing the previous pad's
        // icon.
        slot.icon.reset();
        const auto index = bank * padsPerBank + s;
        // A negative bank, or one so large that its pads lie outside the index range, shows empty slots.
        slot.pad = index >= 0 && index <= std::numeric_limits<int>::max() ? pads.get ((int)index) : PadSet::Record();

        if (slot.pad != nullptr)
        {
            slot.label.setText (slot.pad->padName.get().replace ("_", " "), juce::dontSendNotification);
            slot.colour = ColourShading::towardsWhite (base, brighterFactor);

            if ((slot.icon = makePadTypeIcon (slot.pad->padType.get())))
                slot.icon->replaceColour (AppColours::get (0), AppColours::getIndexedColour (slot.pad->padColourIndex.get()));
        }
        else
        {
            slot.label.setText ({}, juce::dontSendNotification);
            slot.colour = ColourShading::towardsWhite (base, dimFactor);
        }
    }

    // Names left of the tiles are aligned right and the others left, so both sides read towards
    // their tiles.
    for (int s = 0; s < maxSlots; ++s)
        slots[(size_t)s].label.setJustificationType (s < padsPerBank / 2 ? juce::Justification::centredRight : juce::Justification::centredLeft);

    // The icon rectangles depend on whether a slot has a pad and on its type, so they are worked
    // out again even at the same size.
    resized();
    repaint();
}

void ChanPadsDisplay::resized()
{
    const int W = getWidth(), H = getHeight();
    const int t = juce::jmin (H, 10);
    const int R = H - t;
    const int third = W / 3;
    const int m = juce::jmin (W - third, third);
    // Sized for four rows with three gaps of 5. At height 125 the top margin leaves 115, so a tile
    // is (115 - 15) / 4 = 25 high and the rows start at 10, 40, 70 and 100. Labels have no gaps
    // and get 115 / 4 = 28 each.
    const int f = (R - 15) / 4;
    const int g = R / 4;
    const int l1 = juce::jmin (m, (m - 5) / 2);
    const int l2 = juce::jmin (m - l1, (m - 5) / 2);
    const int half = padsPerBank / 2;

    const auto layColumn = [&] (int first, int last, int tileX, int tileW, int labelX, int labelW)
    {
        int tileY = t, labelY = t;

        for (int s = first; s < last; ++s)
        {
            auto& slot = slots[(size_t)s];
            const int tileH = juce::jmin (H - tileY, f);
            slot.tile = {tileX, tileY, tileW, tileH};
            tileY += tileH;

            if (s != last - 1)
                tileY += juce::jmin (H - tileY, 5);

            const int labelH = juce::jmin (H - labelY, g);
            slot.label.setBounds (labelX, labelY, labelW, labelH);
            labelY += labelH;

            slot.iconArea = {};

            if (slot.pad != nullptr)
            {
                // The icon is about a third of the tile's height and is square except for trigger
                // pads. A tile 25 high gives 8 by 8, or 8 + 2 * 2 = 12 by 8 for a trigger pad,
                // whose picture is wider.
                const int k = (int)(0.335 * slot.tile.getHeight());
                const int w = slot.pad->padType.get() == TdSyncTypes::Pad::triggerPad ? k + 2 * (int)(0.335 * k) : k;
                slot.iconArea = {slot.tile.getX() + slot.tile.getWidth() / 2 - w / 2, slot.tile.getY() + slot.tile.getHeight() / 2 - k / 2, w, k};
            }
        }
    };

    // The first half of the bank goes left and the rest right, so 5 pads split into 2 and 3. At
    // width 300 the tiles span 100 to 147 and 153 to 200; pixels left over from dividing by three
    // widen the right-hand names.
    layColumn (0, half, third, l1, 0, third);
    layColumn (half, padsPerBank, third + m - l2, l2, third + m, W - third - m);
}

void ChanPadsDisplay::paint (juce::Graphics& g)
{
    for (int s = 0; s < padsPerBank; ++s)
    {
        const auto& slot = slots[(size_t)s];
        const auto tile = slot.tile.toFloat();
        g.setGradientFill (juce::ColourGradient::vertical (slot.colour, tile.getY(), ColourShading::scaled (slot.colour, ColourShading::pressed), tile.getBottom()));
        g.fillRoundedRectangle (tile, 3.0f);

        // Null for an empty slot or a pad type without a picture; the tile is drawn all the same.
        if (slot.icon != nullptr)
            slot.icon->drawWithin (g, slot.iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}
