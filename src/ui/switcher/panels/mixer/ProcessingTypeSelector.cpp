/*
 * Shows the selected processor in a closed box and offers the others in a popup whose rows are
 * components owned by the selector. State flows one way into the rows: onMask sets their on marks
 * and selectedType their highlight, and each row repaints itself when either changes. A press
 * lends the rows of the offered types to menu entries, and the menu's result comes back to
 * menuClosed, which writes selectedType; the highlight and the closed box then follow from that
 * property's signal. Rows outlive the menus they appear in, while the entries and the callback
 * hold safe pointers in case the selector goes first.
 */
#include "ui/switcher/panels/mixer/ProcessingTypeSelector.h"

#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorPopups.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"

namespace
{
// Must match the #7C7C7C used in the row drawings: the selected icon is made by replacing this
// very colour with white.
const juce::Colour grey{0xFF7C7C7C};
const juce::Colour textColour{0xFFC3D652};

// Indexed by the type's number, as are rowIcons and the tile drawings further down, so the order
// must follow the enum's 0 to 6. Values from 7 up have no entry and are turned away before the
// arrays are read.
const char* const typeNames[] = {"HIGH PASS FILTER", "DE-ESSER", "NOISE GATE", "COMPRESSOR", "3-BAND EQ", "EXCITER", "PANNING"};

/** A row icon: its SVG (drawn in the grey) and the size it is drawn at. */
struct RowIcon
{
    // The drawn size may differ from the view box. The first icon is 11x14 but is given 11x12;
    // since it is placed with its proportions kept, it shrinks to about 9.4x12.
    const char* svg;
    int width, height;
};

// View boxes 11x14, 12x13, 18x10, 14x18, 10x11, 11x12, 16x7.
const RowIcon rowIcons[] = {
    {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"11\" height=\"14\" viewBox=\"0 0 11 14\">"
     "<path d=\"M1 13 Q3 2 6 2 H11\" stroke=\"#7C7C7C\" stroke-width=\"2\" fill=\"none\"/></svg>",
     11, 12},
    {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"13\" viewBox=\"0 0 12 13\">"
     "<path d=\"M10 2 Q6 0 3 2 Q1 4 4 6 L8 7 Q11 9 9 11 Q6 13 2 11\" stroke=\"#7C7C7C\" stroke-width=\"2\" fill=\"none\"/></svg>",
     12, 12},
    {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"18\" height=\"10\" viewBox=\"0 0 18 10\">"
     "<path d=\"M0 9 H5 V1 H13 V9 H18\" stroke=\"#7C7C7C\" stroke-width=\"2\" fill=\"none\"/></svg>",
     18, 10},
    {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14\" height=\"18\" viewBox=\"0 0 14 18\">"
     "<path d=\"M7 0 V6 M4 3 L7 6 L10 3 M7 18 V12 M4 15 L7 12 L10 15 M0 9 H14\" stroke=\"#7C7C7C\" stroke-width=\"2\" fill=\"none\"/></svg>",
     14, 17},
    {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"11\" viewBox=\"0 0 10 11\">"
     "<rect x=\"0\" y=\"4\" width=\"2\" height=\"7\" fill=\"#7C7C7C\"/><rect x=\"4\" y=\"0\" width=\"2\" height=\"11\" fill=\"#7C7C7C\"/>"
     "<rect x=\"8\" y=\"6\" width=\"2\" height=\"5\" fill=\"#7C7C7C\"/></svg>",
     10, 10},
    {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"11\" height=\"12\" viewBox=\"0 0 11 12\">"
     "<path d=\"M5.5 0 L7 4.5 L11 6 L7 7.5 L5.5 12 L4 7.5 L0 6 L4 4.5 Z\" fill=\"#7C7C7C\"/></svg>",
     11, 11},
    {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"7\" viewBox=\"0 0 16 7\">"
     "<path d=\"M1 0 V6 H5 M10 6 V0 H13 Q15 0 15 2 Q15 3.5 13 3.5 H10 M13 3.5 L15 7\" stroke=\"#7C7C7C\" stroke-width=\"1.4\" fill=\"none\"/></svg>",
     16, 6},
};

/** A custom popup entry holding a row the selector owns: the row is only lent to it. */
class TypeEntry : public juce::PopupMenu::CustomComponent
{
public:
    // The base is told to trigger automatically, so a click on the entry picks it. For that the
    // row must let the mouse through; otherwise it would take the click itself and the menu would
    // not see it.
    explicit TypeEntry (ProcessingTypeSelector::TypeItem& row)
        : juce::PopupMenu::CustomComponent (true)
        , item (&row)
    {
        row.setInterceptsMouseClicks (false, false);
        row.setVisible (true);
        addAndMakeVisible (row);
    }

    ~TypeEntry() override
    {
        // The row is detached, not deleted, because the selector owns it. The pointer is null if
        // the selector was destroyed first, and a row since lent to a newer entry is no longer a
        // child here, so removing it does nothing.
        if (item != nullptr)
            removeChildComponent (item.getComponent());
    }

    void getIdealSize (int& idealWidth, int& idealHeight) override
    {
        idealWidth = 258;
        idealHeight = 30;
    }

    void resized() override
    {
        if (item != nullptr)
            item->setBounds (getLocalBounds());
    }

private:
    juce::Component::SafePointer<juce::Component> item;
};
} // namespace

juce::String processingTypeName (int type)
{
    return type >= 0 && type <= 6 ? juce::String (typeNames[type]) : juce::String();
}

// ---------------------------------------------------------------------------------------------

ProcessingTypeSelector::TypeItem::TypeItem (SonvarProcessingType t)
    : type (t)
    , name (processingTypeName ((int)t))
{
    // A type outside 0 to 6 leaves both icons null and the name empty; paint then draws no icon.
    if ((int)t >= 0 && (int)t <= 6)
    {
        const auto& rowIcon = rowIcons[(int)t];
        icon = makeSvgDrawable (rowIcon.svg);
        selectedIcon = makeRecolouredSvg (rowIcon.svg, grey, juce::Colours::white);
        iconSize = {rowIcon.width, rowIcon.height};
    }
    connections.emplace_back (isOn.changed.connect ([this] (bool)
                                                    { repaint(); }));
    connections.emplace_back (isSelected.changed.connect ([this] (bool)
                                                          { repaint(); }));
}

ProcessingTypeSelector::TypeItem::~TypeItem() = default;

void ProcessingTypeSelector::TypeItem::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll (juce::Colours::black);

    // Icons are centred in a 42 px column so that names line up whatever the icon's size. In a row
    // 30 high, the 11x12 icon lands at x 15.5, y 9.
    const int iconArea = juce::jmin (w, 42);
    if (auto* drawable = isSelected.get() ? selectedIcon.get() : icon.get())
    {
        const juce::Rectangle<float> box ((float)(iconArea - iconSize.x) / 2.0f, (float)(h - iconSize.y) / 2.0f, (float)iconSize.x, (float)iconSize.y);
        drawable->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }

    const auto colour = isSelected.get() ? juce::Colours::white : textColour;
    g.setFont (getZantorFontWithPointHeight (14.0f));
    g.setColour (colour);
    g.drawText (name, juce::Rectangle<int> (42, 0, juce::jmax (0, w - 42), h), juce::Justification::centredLeft, true);

    const auto mark = (isOn.get() ? TRANS ("ON") : TRANS ("OFF")).toUpperCase();
    // The mark takes the last 50 px, or less when the row is too narrow to leave that much beside
    // the icon column. At the entry's ideal width of 258 it starts at x 208.
    const int markWidth = juce::jmax (0, juce::jmin (w - 42, 50));
    // The cast picks the 0 to 255 overload of withAlpha; a plain int would be ambiguous between
    // that one and the float one.
    g.setColour (isOn.get() ? colour : colour.withAlpha ((juce::uint8)0x80));
    g.drawText (mark, juce::Rectangle<int> (w - markWidth, 0, markWidth, h), juce::Justification::centred, true);
}

// ---------------------------------------------------------------------------------------------

ProcessingTypeSelector::ProcessingTypeSelector (Property_Base<SonvarProcessingType>& selected)
    : selectedType (selected)
{
    for (int t = 0; t <= 6; ++t)
        items.emplace (SonvarProcessingType (t), std::make_unique<TypeItem> (SonvarProcessingType (t)));
    menuLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFF000000));

    // Bit t belongs to type t: a mask of 5 turns rows 0 and 2 on and the rest off. The closed box
    // shows no on mark, so it needs no repaint here.
    connections.emplace_back (onMask.changed.connect ([this] (uint8_t mask)
                                                      {
                                                          for (auto& [t, item] : items)
                                                              item->isOn.set (((mask >> (int)t) & 1) != 0); }));
    connections.emplace_back (selectedType.changed.connect ([this] (SonvarProcessingType s)
                                                            {
                                                                for (auto& [t, item] : items)
                                                                    item->isSelected.set (t == s);
                                                                repaint(); }));
    // Signals report changes only, so the present selection is copied by hand. The on marks need
    // no such step, as both onMask and the rows start out as off.
    for (auto& [t, item] : items)
        item->isSelected.set (t == selectedType.get());
}

ProcessingTypeSelector::~ProcessingTypeSelector()
{
    // selectedType belongs to someone else and can still change, so its handler must be
    // disconnected before the rows it touches are destroyed.
    connections.clear();
    // The open popup lends our rows and uses our look-and-feel.
    if (menuShowing)
        juce::PopupMenu::dismissAllActiveMenus();
}

ProcessingTypeSelector::TypeItem* ProcessingTypeSelector::getItem (SonvarProcessingType type)
{
    // Uses find because operator[] would insert a null row for an unknown type, and the loops over
    // items dereference every entry.
    const auto it = items.find (type);
    return it == items.end() ? nullptr : it->second.get();
}

void ProcessingTypeSelector::mouseDown (const juce::MouseEvent&)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    // Types without a row, such as 8 to 11, are skipped. A type must not be listed twice: its
    // single row would move to the later entry and leave the earlier one blank. Ids are the type
    // plus one because JUCE reports 0 for a menu closed without a choice, which would otherwise
    // read as type 0.
    for (auto t : types.get())
        if (auto* item = getItem (t))
            menu.addCustomItem ((int)t + 1, std::make_unique<TypeEntry> (*item), nullptr, item->name);

    // Set before the menu is launched, so that a callback clearing it cannot be overwritten
    // afterwards.
    menuShowing = true;
    juce::Component::SafePointer<ProcessingTypeSelector> self (this);
    ZantorPopups::current().showMenu (std::move (menu), juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()),
                                      [self] (int result)
                                      {
                                          if (auto* selector = self.getComponent())
                                              selector->menuClosed (result);
                                      });
}

void ProcessingTypeSelector::menuClosed (int result)
{
    menuShowing = false;
    // A dismissed menu gives 0 and changes nothing, and picking the current type again does not
    // write the property. A result of 3 selects type 2.
    if (result < 1 || result - 1 == (int)selectedType.get())
        return;
    selectedType.set (SonvarProcessingType (result - 1));
}

void ProcessingTypeSelector::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);

    g.setColour (textColour);
    g.setFont (getZantorFontWithPointHeight (14.0f));
    const int left = juce::jmin (w, 42);
    g.drawText (processingTypeName ((int)selectedType.get()), juce::Rectangle<int> (left, 0, w - left, h), juce::Justification::centredLeft, true);

    // The arrow is 13 wide and 8 high, and its right edge stays 18 px from the box's edge. A box
    // of 200x30 has it from x 169 to 182 and y 11 to 19.
    const float right = (float)(w - 18);
    const float top = (float)(h - 8) / 2.0f;
    juce::Path triangle;
    triangle.addTriangle (right - 13.0f, top, right, top, right - 6.5f, top + 8.0f);
    g.fillPath (triangle);
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<juce::Drawable> makeProcessingTileIcon (int type, bool second)
{
    // Drawn in white on the dark tiles; view boxes 21x24, 22x22, 32x25, 35x32, 19x19, 27x13, 30x12.
    static constexpr const char* tiles[] = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"21\" height=\"24\" viewBox=\"0 0 21 24\">"
        "<path d=\"M1 23 Q5 4 11 4 H21\" stroke=\"#FFFFFF\" stroke-width=\"2.5\" fill=\"none\"/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\" viewBox=\"0 0 22 22\">"
        "<path d=\"M17 3 Q11 0 6 3 Q2 7 8 10 L14 12 Q20 15 16 19 Q11 22 4 19\" stroke=\"#FFFFFF\" stroke-width=\"2.5\" fill=\"none\"/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"25\" viewBox=\"0 0 32 25\">"
        "<path d=\"M0 23 H9 V2 H23 V23 H32\" stroke=\"#FFFFFF\" stroke-width=\"2.5\" fill=\"none\"/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"35\" height=\"32\" viewBox=\"0 0 35 32\">"
        "<path d=\"M17.5 0 V11 M12 6 L17.5 11 L23 6 M17.5 32 V21 M12 26 L17.5 21 L23 26 M0 16 H35\" stroke=\"#FFFFFF\" "
        "stroke-width=\"2.5\" fill=\"none\"/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"19\" height=\"19\" viewBox=\"0 0 19 19\">"
        "<rect x=\"0\" y=\"7\" width=\"4\" height=\"12\" fill=\"#FFFFFF\"/><rect x=\"7.5\" y=\"0\" width=\"4\" height=\"19\" fill=\"#FFFFFF\"/>"
        "<rect x=\"15\" y=\"10\" width=\"4\" height=\"9\" fill=\"#FFFFFF\"/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"27\" height=\"13\" viewBox=\"0 0 27 13\">"
        "<path d=\"M13.5 0 L15.5 5 L21 6.5 L15.5 8 L13.5 13 L11.5 8 L6 6.5 L11.5 5 Z\" fill=\"#FFFFFF\"/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"12\" viewBox=\"0 0 30 12\">"
        "<path d=\"M2 0 V11 H10 M18 11 V1 H24 Q28 1 28 4.5 Q28 7 24 7 H18 M24 7 L28 12\" stroke=\"#FFFFFF\" stroke-width=\"2\" fill=\"none\"/></svg>",
    };
    static constexpr const char* bassMark = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"27\" height=\"13\" viewBox=\"0 0 27 13\">"
                                            "<path d=\"M1 6.5 Q7 -2 13.5 6.5 Q20 15 26 6.5\" stroke=\"#FFFFFF\" stroke-width=\"2.5\" fill=\"none\"/></svg>";
    // The check must come before the lookup below, which indexes tiles directly. `second` has an
    // effect for type 5 alone; other types ignore it.
    if (type < 0 || type > 6)
        return nullptr;
    return makeSvgDrawable (type == 5 && second ? bassMark : tiles[type]);
}
