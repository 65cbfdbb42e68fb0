/*
 * Draws and runs the mixer's top-row widgets from SVG texts and a table indexed by mix number. A
 * press on the drop-down builds a menu from that table, and the menu's result writes the mix
 * property, whose change signal then refreshes the name and icon. The feed row works the same way:
 * a click sets `selection`, and the highlight is painted from that property, so a value set from
 * outside shows just as a click does. The signal handlers capture `this`, so both selectors drop
 * their connections at the start of destruction.
 */
#include "ui/switcher/panels/mixer/MixerSelectors.h"

#include "ui/switcher/ZantorPopups.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"

#include <cmath>

namespace
{
const juce::Colour black{0xFF000000};
const juce::Colour white{0xFFFFFFFF};

/** One mix of the selector: its text and its icon (black replaced by white when `recolour`). */
struct MixEntry
{
    // Shown as it stands, without a TRANS lookup, unlike the texts of the feed buttons.
    const char* text;
    const char* svg;
    // Set for icons drawn in black, which would hardly show on the selector's near-black face.
    bool recolour;
};

constexpr const char* streamSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"31\" height=\"21\" viewBox=\"0 0 31 21\">"
                                  "<circle cx=\"15.5\" cy=\"10.5\" r=\"3\" fill=\"#000000\"/>"
                                  "<path d=\"M9.5 4.5 A8.5 8.5 0 0 0 9.5 16.5 M21.5 4.5 A8.5 8.5 0 0 1 21.5 16.5\" stroke=\"#000000\" "
                                  "stroke-width=\"2\" fill=\"none\"/>"
                                  "<path d=\"M5 1 A13.5 13.5 0 0 0 5 20 M26 1 A13.5 13.5 0 0 1 26 20\" stroke=\"#000000\" stroke-width=\"2\" "
                                  "fill=\"none\"/></svg>";
constexpr const char* headphonesSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"23\" height=\"21\" viewBox=\"0 0 23 21\">"
                                      "<path d=\"M2 14 V11 A9.5 9.5 0 0 1 21 11 V14\" stroke=\"#FFFFFF\" stroke-width=\"2\" fill=\"none\"/>"
                                      "<rect x=\"0\" y=\"12\" width=\"6\" height=\"9\" rx=\"2\" fill=\"#FFFFFF\"/>"
                                      "<rect x=\"17\" y=\"12\" width=\"6\" height=\"9\" rx=\"2\" fill=\"#FFFFFF\"/></svg>";
constexpr const char* speakerSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"26\" height=\"21\" viewBox=\"0 0 26 21\">"
                                   "<path d=\"M0 7 H5 L12 1 V20 L5 14 H0 Z\" fill=\"#FFFFFF\"/>"
                                   "<path d=\"M16 6 A6 6 0 0 1 16 15 M20 2 A11 11 0 0 1 20 19\" stroke=\"#FFFFFF\" stroke-width=\"2\" "
                                   "fill=\"none\"/></svg>";
constexpr const char* recordSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"21\" height=\"21\" viewBox=\"0 0 21 21\">"
                                  "<circle cx=\"10.5\" cy=\"10.5\" r=\"9.5\" stroke=\"#FFFFFF\" stroke-width=\"2\" fill=\"none\"/>"
                                  "<circle cx=\"10.5\" cy=\"10.5\" r=\"5\" fill=\"#FFFFFF\"/></svg>";
// Drawn in black, so its entry needs `recolour`. Its view box is 42 high where the other mix icons
// use 21; the fit in paintButton shrinks it.
constexpr const char* bluetoothSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"29\" height=\"42\" viewBox=\"0 0 29 42\">"
                                     "<path d=\"M4 12 L24 30 L14 39 V3 L24 12 L4 30\" stroke=\"#000000\" stroke-width=\"3\" "
                                     "stroke-linejoin=\"round\" fill=\"none\"/></svg>";
constexpr const char* usbSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"11\" height=\"21\" viewBox=\"0 0 11 21\">"
                               "<rect x=\"2\" y=\"0\" width=\"7\" height=\"6\" fill=\"#FFFFFF\"/>"
                               "<rect x=\"0\" y=\"6\" width=\"11\" height=\"10\" rx=\"2\" fill=\"#FFFFFF\"/>"
                               "<rect x=\"4\" y=\"16\" width=\"3\" height=\"5\" fill=\"#FFFFFF\"/></svg>";
constexpr const char* chatSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"21\" height=\"21\" viewBox=\"0 0 21 21\">"
                                "<path d=\"M3 1 H18 A2 2 0 0 1 20 3 V13 A2 2 0 0 1 18 15 H9 L4 20 V15 H3 A2 2 0 0 1 1 13 V3 A2 2 0 0 1 3 1 Z\" "
                                "fill=\"#FFFFFF\"/></svg>";

// The index is the MixType value and, plus one, the menu's item ID. Moving or inserting an entry
// therefore changes which mix a name selects.
const MixEntry mixEntries[] = {
    {"LIVE MIX", streamSvg, true},
    {"HEADPHONE 1", headphonesSvg, false},
    {"HEADPHONE 2", headphonesSvg, false},
    {"MONITOR", speakerSvg, false},
    {"RECORDING", recordSvg, false},
    {"BLUETOOTH", bluetoothSvg, true},
    {"USB 1", usbSvg, false},
    {"USB 1 CHAT", chatSvg, false},
    {"USB 2", usbSvg, false},
    {"USB 4", usbSvg, false},
    {"USB 5", usbSvg, false},
};
// Taken from the table, so the range checks and the menu loop follow its length: eleven entries
// now, valid indices 0 to 10.
constexpr int numMixEntries = (int)(sizeof (mixEntries) / sizeof (mixEntries[0]));

std::unique_ptr<juce::Drawable> makeChevron (bool up)
{
    // SVG's y axis points down, so the up chevron starts at y 7, peaks at y 1 and returns to 7.
    const char* path = up ? "M1 7 L7 1 L13 7" : "M1 1 L7 7 L13 1";
    const juce::String svg = juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14\" height=\"8\" viewBox=\"0 0 14 8\"><path d=\"") + path + "\" stroke=\"#000000\" stroke-width=\"1.6\" fill=\"none\"/></svg>";
    return makeRecolouredSvg (svg.toRawUTF8(), black, white);
}

/** A colour with red, green and blue scaled to 5/7 and cut to integers; alpha kept. */
juce::Colour pressedShade (juce::Colour c)
{
    // The channels widen to int, so multiplying first neither overflows nor loses the fraction: 56
    // gives 280 / 7 = 40, while 5 / 7 on its own would be 0.
    return juce::Colour ((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7), (juce::uint8) (c.getBlue() * 5 / 7), c.getAlpha());
}

void setUpSelectorButton (juce::TextButton& button, const char* text)
{
    button.setButtonText (TRANS (text).toUpperCase());
    button.getProperties().set (zantorFontSizeKey, 16.0);
    // Both backgrounds are transparent because the row paints the highlight beneath its child
    // buttons; an opaque background would cover it.
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
}
} // namespace

juce::String mixTypeText (int mix)
{
    // The range is tested before the table is read, so -1 or 11 gives an empty text instead of
    // reading outside it.
    return mix >= 0 && mix < numMixEntries ? juce::String (mixEntries[mix].text) : juce::String();
}

std::unique_ptr<juce::Drawable> makeMixTypeIcon (int mix)
{
    if (mix < 0 || mix >= numMixEntries)
        return nullptr;
    const auto& entry = mixEntries[mix];
    return entry.recolour ? makeRecolouredSvg (entry.svg, black, white) : makeSvgDrawable (entry.svg);
}

std::unique_ptr<juce::Drawable> makeMasterCompressorIcon()
{
    // White strokes matter here and in the delay icon: MixerIconButton makes its "on" version by
    // replacing exactly that colour.
    return makeSvgDrawable ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"25\" height=\"22\" viewBox=\"0 0 25 22\">"
                            "<path d=\"M1 21 L10 12 H24\" stroke=\"#FFFFFF\" stroke-width=\"2\" fill=\"none\"/>"
                            "<path d=\"M16 1 V8 M13 5 L16 8 L19 5\" stroke=\"#FFFFFF\" stroke-width=\"2\" fill=\"none\"/></svg>");
}

std::unique_ptr<juce::Drawable> makeMasterDelayIcon()
{
    return makeSvgDrawable ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\" viewBox=\"0 0 22 22\">"
                            "<circle cx=\"11\" cy=\"11\" r=\"10\" stroke=\"#FFFFFF\" stroke-width=\"2\" fill=\"none\"/>"
                            "<path d=\"M11 5 V11 L15 14\" stroke=\"#FFFFFF\" stroke-width=\"2\" fill=\"none\"/></svg>");
}

// ---------------------------------------------------------------------------------------------

MixerMixSelector::MixerMixSelector (Property_Base<ZantorInfo::MixType>& mixProperty)
    : juce::Button ({})
    , mix (mixProperty)
    , chevronUp (makeChevron (true))
    , chevronDown (makeChevron (false))
{
    connections.emplace_back (mix.changed.connect ([this] (ZantorInfo::MixType m)
                                                   { update (m); }));
    // The connection reports later changes, so the value the property already holds is shown by
    // hand.
    update (mix.get());
    connections.emplace_back (open.changed.connect ([this] (bool isOpen)
                                                    {
                                                        if (!isOpen)
                                                            juce::PopupMenu::dismissAllActiveMenus();
                                                        repaint(); }));
}

MixerMixSelector::~MixerMixSelector()
{
    // Goes first so that no handler runs on a partly destroyed selector while the menu is being
    // dismissed.
    connections.clear();
    // An open menu would outlive its look-and-feel.
    if (open.get())
        juce::PopupMenu::dismissAllActiveMenus();
}

void MixerMixSelector::update (ZantorInfo::MixType m)
{
    // A mix outside the table leaves a null icon and an empty name; paintButton then draws just
    // the face and the chevron.
    mixIcon = makeMixTypeIcon ((int)m);
    mixName = mixTypeText ((int)m);
    repaint();
}

void MixerMixSelector::mouseDown (const juce::MouseEvent&)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    for (int m = 0; m < numMixEntries; ++m)
    {
        juce::PopupMenu::Item item (mixTypeText (m));
        // PopupMenu reports 0 when nothing is chosen, so IDs start at 1. USB 2, mix 8, gets ID 9,
        // and menuClosed subtracts the one again.
        item.itemID = m + 1;
        item.image = makeMixTypeIcon (m);
        menu.addItem (std::move (item));
    }
    // Set before the menu is shown: even a result delivered from inside showMenu then leaves
    // `open` false at the end.
    open.set (true);

    // The selector may be deleted before the result arrives; the safe pointer is null by then and
    // the result is dropped.
    juce::Component::SafePointer<MixerMixSelector> self (this);
    ZantorPopups::current().showMenu (std::move (menu), juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()),
                                      [self] (int result)
                                      {
                                          if (auto* selector = self.getComponent())
                                              selector->menuClosed (result);
                                      });
}

void MixerMixSelector::menuClosed (int result)
{
    // Zero means dismissed without a choice. Picking the current mix is skipped too: with mix 3
    // showing, result 4 sets nothing.
    if (result != 0 && result != (int)mix.get() + 1)
        mix.set (ZantorInfo::MixType (result - 1));
    // Runs for a dismissal as well as a choice; otherwise the chevron would stay up.
    open.set (false);
}

void MixerMixSelector::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = getWidth();
    const auto h = getHeight();
    g.setColour (juce::Colour (0xFF171717));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);

    g.setColour (white);
    g.setFont (getZantorFontWithPointHeight (18.0f));
    // Centred in the full width, so the name does not shift with the icon; too long a text ends in
    // an ellipsis.
    g.drawText (mixName, getLocalBounds(), juce::Justification::centred, true);

    if (mixIcon != nullptr)
    {
        // The box is 20 wide once the selector is 47 or wider, 13 at width 40, and 0 at 27 or
        // less. Icons are shrunk to fit but not enlarged.
        const juce::Rectangle<float> box (22.0f, 5.0f, (float)juce::jmax (0, juce::jmin (w - 17, 30) - 10), (float)juce::jmax (0, h - 10));
        mixIcon->drawWithin (g, box, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }

    if (auto* chevron = open.get() ? chevronUp.get() : chevronDown.get())
    {
        // Leaves 13 pixels to the right of the chevron. The height is halved as a float, so a
        // height of 34 gives 13.5.
        const juce::Rectangle<float> box ((float)(w - 13 - 12), (float)(h - 7) / 2.0f, 12.0f, 7.0f);
        chevron->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}

// ---------------------------------------------------------------------------------------------

MixerOutputMixSelector::MixerOutputMixSelector()
{
    setUpSelectorButton (liveMixButton, "LIVE MIX");
    setUpSelectorButton (customButton, "CUSTOM");
    setUpSelectorButton (mixMinusButton, "MIX MINUS");
    addAndMakeVisible (liveMixButton);
    addAndMakeVisible (customButton);
    addChildComponent (mixMinusButton);

    // The values do not follow the order on screen: CUSTOM stands second but is 2, MIX MINUS
    // stands third but is 1.
    liveMixButton.onClick = [this]
    { selection.set (ZantorInfo::OutputMixSelection (0)); };
    customButton.onClick = [this]
    { selection.set (ZantorInfo::OutputMixSelection (2)); };
    mixMinusButton.onClick = [this]
    { selection.set (ZantorInfo::OutputMixSelection (1)); };

    // The highlight belongs to this component's own painting, so the whole row is repainted, not a
    // button.
    connections.emplace_back (selection.changed.connect ([this] (ZantorInfo::OutputMixSelection)
                                                         { repaint(); }));
    connections.emplace_back (mixMinusAvailable.changed.connect ([this] (bool available)
                                                                 { mixMinusChanged (available); }));
    // Gives the row its first size and layout, from the property's present value.
    mixMinusChanged (mixMinusAvailable.get());
}

MixerOutputMixSelector::~MixerOutputMixSelector()
{
    connections.clear();
}

void MixerOutputMixSelector::mixMinusChanged (bool available)
{
    // Must precede the layout, because resized() takes the button in by its visibility.
    mixMinusButton.setVisible (available);
    // Each button is 104 wide and the margins are 3 a side: 3 * 104 + 6 = 318, or 2 * 104 + 6 =
    // 214. The position is kept.
    setBounds (getX(), getY(), available ? 318 : 214, 35);
    // setBounds calls resized() itself only when the size changes; if the row already has this
    // size, the changed set of buttons still needs placing.
    resized();
}

juce::TextButton* MixerOutputMixSelector::selectedButton()
{
    switch ((int)selection.get())
    {
    case 0:
        return &liveMixButton;
    case 1:
        // Returned even while the button is hidden, so a caller that uses its bounds must check
        // visibility.
        return &mixMinusButton;
    case 2:
        return &customButton;
    default:
        return nullptr;
    }
}

void MixerOutputMixSelector::resized()
{
    // Takes off the 3-pixel margins and stops at 0, so a tiny row does not produce negative sizes.
    const int innerWidth = getWidth() < 7 ? 0 : getWidth() - 6;
    const int innerHeight = getHeight() < 7 ? 0 : getHeight() - 6;
    int x = 3;
    int rest = innerWidth;
    std::vector<juce::TextButton*> shown{&liveMixButton, &customButton};
    if (mixMinusButton.isVisible())
        shown.push_back (&mixMinusButton);
    for (auto* button : shown)
    {
        // Buttons take 104 each from the left until the width runs out. A width of 318 puts them
        // at x 3, 107 and 211; at 150 without MIX MINUS they get 104 and 40.
        const int width = juce::jmin (rest, 104);
        button->setBounds (x, 3, width, innerHeight);
        x += width;
        rest -= width;
    }
}

void MixerOutputMixSelector::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFFB7B7B7));
    // The half-pixel inset centres the 1-pixel line on whole pixels and keeps it inside the
    // bounds.
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 3.0f, 1.0f);

    // A hidden MIX MINUS button keeps its last bounds; it highlights nothing then.
    if (auto* button = selectedButton(); button != nullptr && button->isVisible())
    {
        g.setColour (juce::Colour (0xFF375266));
        g.fillRoundedRectangle (button->getBounds().toFloat(), 1.0f);
    }
}

// ---------------------------------------------------------------------------------------------

MixerIconButton::MixerIconButton (std::unique_ptr<juce::Drawable> iconIn)
    : ToggleWithHold (nullptr, 0)
    , icon (std::move (iconIn))
{
    setName ({});
    if (icon != nullptr)
    {
        // The copy is recoloured once here, so painting just picks a drawable and the original
        // stays white. With a null icon both stay null and only the circles are drawn.
        iconOn = icon->createCopy();
        iconOn->replaceColour (white, juce::Colour (0xFF1FEF81));
    }
}

MixerIconButton::~MixerIconButton() = default;

void MixerIconButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const int w = getWidth();
    const int h = getHeight();
    const bool on = getToggleState();
    const juce::Colour face (0xFF383838);

    // Three stacked discs form the rings: this one stays visible as a 2-pixel rim, white while on,
    // and the grey one below it as a 1-pixel ring around the face.
    g.setColour (on ? white : face);
    g.fillEllipse (getLocalBounds().toFloat());

    g.setColour (juce::Colour (0xFF555555));
    g.fillEllipse (2.0f, 2.0f, (float)(w < 5 ? 0 : w - 4), (float)(h < 5 ? 0 : h - 4));

    const int innerW = juce::jmax (0, w - 6);
    const int innerH = juce::jmax (0, h - 6);
    g.setColour (shouldDrawButtonAsDown ? pressedShade (face) : face);
    g.fillEllipse (3.0f, 3.0f, (float)innerW, (float)innerH);

    if (auto* drawable = on ? iconOn.get() : icon.get())
    {
        // Integer division keeps the icon on whole pixels: widths 50 and 51 both give x 14. The
        // 22-pixel box does not shrink with the button.
        const juce::Rectangle<float> box ((float)((innerW - 22) / 2 + 3), (float)((innerH - 22) / 2 + 3), 22.0f, 22.0f);
        drawable->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}
