/*
 * Paints a read-only grid that shows which inputs reach the stream and the headphones under the
 * active preset. A preset change recomputes ten on/off flags and repaints, while resizing
 * recomputes the cell and icon boxes that painting uses. The first grid row and first column hold
 * icons, so flag positions are shifted by one in both directions.
 */
#include "ui/console/quelby/MixProfileTable.h"

#include "ui/common/AppColours.h"
#include "ui/console/home/AudioSetupIcons.h"
#include "ui/console/quelby/QuelbyIcons.h"

namespace
{
// The order is that of the grid columns from left to right, one less than the grid column number;
// it is not the input order of the profile levels.
enum Column
{
    microphones,
    soundPads,
    hdmi,
    usb1,
    usb2
};

/** The icons' boxes, in the order of `icons`. */
constexpr std::array<std::pair<int, int>, 7> iconSizes{{{16, 23}, {23, 21}, {25, 10}, {16, 21}, {16, 21}, {18, 14}, {16, 15}}};

juce::Rectangle<float> centredBox (juce::Rectangle<float> cell, float w, float h)
{
    return {cell.getX() + cell.getWidth() / 2.0f - w / 2.0f, cell.getY() + cell.getHeight() / 2.0f - h / 2.0f, w, h};
}

// Takes the icon over and hands it back recoloured; a null icon passes through, and paint skips
// it.
std::unique_ptr<juce::Drawable> blackToWhite (std::unique_ptr<juce::Drawable> d)
{
    if (d != nullptr)
        d->replaceColour (AppColours::get (0), AppColours::get (1));
    return d;
}
} // namespace

// Row 0 is the stream and row 1 the headphones, five columns each. The flags are written out here
// and not derived from QuelbyMixPresets(), so a change to a preset there needs the matching change
// here.
std::array<bool, 10> mixProfileTableFlags (int preset) noexcept
{
    std::array<bool, 10> on;
    on.fill (true);
    // For example, row 1 with usb2 clears flag 1 * 5 + 4 = 9, the last one.
    auto off = [&on] (int row, Column column)
    { on[(size_t)(row * 5 + column)] = false; };

    switch (preset)
    {
    case 1:
        off (0, soundPads);
        off (1, soundPads);
        break;
    case 2:
        off (0, hdmi);
        off (0, usb1);
        off (0, usb2);
        off (1, hdmi);
        off (1, usb2);
        break;
    case 3:
        off (0, hdmi);
        off (0, usb1);
        break;
    // Preset 0, the custom profile (-1) and unknown numbers keep every mark on.
    default:
        break;
    }
    return on;
}

MixProfileTable::MixProfileTable (SyncTree& tree)
    : activeQuelbyMixPreset (tree, {"AUDIO"}, "activeQuelbyMixPreset", 0)
{
    // Icons 0 to 4 head the columns, 5 and 6 the rows; `iconSizes` and `iconBoxes` use the same
    // order.
    icons[0] = blackToWhite (makeAudioSetupIcon (AudioSetupIcon::microphone));
    icons[1] = blackToWhite (makeAudioSetupIcon (AudioSetupIcon::sounds));
    icons[2] = makeQuelbyIcon (QuelbyIcon::hdmi);
    icons[3] = makeAudioSetupIcon (AudioSetupIcon::usb1);
    icons[4] = makeAudioSetupIcon (AudioSetupIcon::usb2);
    icons[5] = makeQuelbyIcon (QuelbyIcon::stream);
    icons[6] = makeQuelbyIcon (QuelbyIcon::headphones);
    onMark = makeQuelbyIcon (QuelbyIcon::onMark);
    offMark = makeQuelbyIcon (QuelbyIcon::offMark);

    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    listener.listen (activeQuelbyMixPreset, *this);
    // Fills the flags for the value already present; later changes arrive through
    // syncPropertyChanged.
    cellOn = mixProfileTableFlags (activeQuelbyMixPreset.get());
    repaint();
}

MixProfileTable::~MixProfileTable()
{
    listener.clear();
}

void MixProfileTable::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (&property != &activeQuelbyMixPreset)
        return;
    cellOn = mixProfileTableFlags (activeQuelbyMixPreset.get());
    repaint();
}

void MixProfileTable::resized()
{
    const auto grid = getLocalBounds().reduced (2);
    const int rowHeight = juce::jmax (0, grid.getHeight()) / 3;
    // Whole pixels only: a grid 608 wide gives columns of 101, and the 2 pixels left over stay
    // unused at the right.
    const int columnWidth = juce::jmax (0, grid.getWidth()) / 6;

    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            cells[(size_t)(r * 6 + c)] = juce::Rectangle<int> (grid.getX() + c * columnWidth, grid.getY() + r * rowHeight, columnWidth, rowHeight).toFloat();

    // Reads the cells filled just above, so it has to follow that loop. Column icon i goes to grid
    // column i + 1, past the corner cell.
    for (size_t i = 0; i < 5; ++i)
        iconBoxes[i] = centredBox (getCell (0, (int)i + 1), (float)iconSizes[i].first, (float)iconSizes[i].second);
    iconBoxes[5] = centredBox (getCell (1, 0), (float)iconSizes[5].first, (float)iconSizes[5].second);
    iconBoxes[6] = centredBox (getCell (2, 0), (float)iconSizes[6].first, (float)iconSizes[6].second);
}

void MixProfileTable::paint (juce::Graphics& g)
{
    for (size_t i = 0; i < icons.size(); ++i)
        if (icons[i] != nullptr)
            icons[i]->drawWithin (g, iconBoxes[i], juce::RectanglePlacement::centred, 1.0f);

    // The top and left edges of the empty corner cell stay open.
    const auto corner = getCell (0, 0), topRight = getCell (0, 5), bottomRight = getCell (2, 5), bottomLeft = getCell (2, 0);
    juce::Path grid;
    // Runs clockwise from the corner cell's top right to its bottom left and is not closed, which
    // leaves those two edges out.
    grid.startNewSubPath (corner.getTopRight());
    grid.lineTo (topRight.getTopRight());
    grid.lineTo (bottomRight.getBottomRight());
    grid.lineTo (bottomLeft.getBottomLeft());
    grid.lineTo (corner.getBottomLeft());
    // Five lines at the right of columns 0 to 4, then two below rows 0 and 1; the first of each
    // also bounds the corner cell.
    for (int c = 0; c < 5; ++c)
        grid.addLineSegment ({getCell (0, c).getTopRight(), getCell (2, c).getBottomRight()}, 1.0f);
    for (int r = 0; r < 2; ++r)
        grid.addLineSegment ({getCell (r, 0).getBottomLeft(), getCell (r, 5).getBottomRight()}, 1.0f);
    g.setColour (AppColours::get (1));
    g.strokePath (grid, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    for (size_t f = 0; f < cellOn.size(); ++f)
    {
        // Turns a flag number into its grid cell: flag 7 gives row 1 + 1 = 2 and column 1 + 2 = 3,
        // HDMI in the headphone row.
        const auto cell = getCell (1 + (int)f / 5, 1 + (int)f % 5);
        auto* mark = cellOn[f] ? onMark.get() : offMark.get();
        const auto box = cellOn[f] ? centredBox (cell, 17.0f, 13.0f) : centredBox (cell, 21.0f, 17.0f);
        if (mark != nullptr)
            mark->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}
