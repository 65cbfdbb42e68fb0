/*
 * Draws and drives the switcher's transition controls: an icon with a drop-down for the kind of
 * transition, and a time with minus and plus buttons. One icon id from 1 to 24 stands for a type,
 * pattern and inversion, and serves as menu item id and picture key alike. A menu choice is
 * decoded into the selector's three properties, which are linked to the followed device; the
 * device's change signals then redraw the icon and time. The buttons write to the device directly.
 * With no switcher bound, the buttons and icon updates do nothing.
 */
#include "ui/switcher/panels/TransitionsPanel.h"

#include "core/Session.h"
#include "ui/switcher/ZantorPopups.h"

#include <algorithm>

namespace
{
// Matches the #1FD6EF written inside the SVG strings below, which have to be changed along with
// it.
constexpr juce::uint32 cyan = 0xff1fd6ef;
// Ids 1 and 2 are fade and dip to black; 3 to 24 are eleven wipe patterns with two icons apiece,
// the odd one plain and the even one inverted.
constexpr int firstWipeIcon = 3, lastIcon = 24;

// Gives an empty pointer when the text does not parse as XML, which is why the paint code tests
// its drawables before using them.
std::unique_ptr<juce::Drawable> drawableFromSvg (const juce::String& svg)
{
    if (auto xml = juce::parseXML (svg))
        return juce::Drawable::createFromSVG (*xml);
    return {};
}

// The white shape of the odd (not inverted) icon of each wipe pattern, inside the 32 x 32
// square at (4, 4); the inverted icon shows the rest of the square.
juce::String wipeShapePath (ZantorInfo::TransitionSubType data)
{
    // Coordinates run from 4 to 36. A pattern made of several pieces keeps them from overlapping,
    // because the even-odd fill in createTransitionIcon would turn an overlap into a hole.
    switch (data)
    {
    case ZantorInfo::patternLeftRight:
        return "M4 4h16v32h-16z";
    case ZantorInfo::patternTopBottom:
        return "M4 4h32v16h-32z";
    case ZantorInfo::patternBoxTopLeft:
        return "M4 4h16v16h-16z";
    case ZantorInfo::patternBoxTopRight:
        return "M20 4h16v16h-16z";
    case ZantorInfo::patternBoxBottomRight:
        return "M20 20h16v16h-16z";
    case ZantorInfo::patternBoxBottomLeft:
        return "M4 20h16v16h-16z";
    case ZantorInfo::patternCorners:
        return "M4 4h10v10h-10zM26 4h10v10h-10zM26 26h10v10h-10zM4 26h10v10h-10z";
    // Two bars 8 wide at the outer edges leave a gap of 16, from 12 to 28, in the middle.
    case ZantorInfo::patternBarndoorVertical:
        return "M4 4h8v32h-8zM28 4h8v32h-8z";
    case ZantorInfo::patternBarndoorHorizontal:
        return "M4 4h32v8h-32zM4 28h32v8h-32z";
    // A triangle with its right angle at the top left: (4,4), (36,4), (4,36). The second diagonal
    // has its right angle at the bottom left.
    case ZantorInfo::patternDiagonal1:
        return "M4 4h32l-32 32z";
    case ZantorInfo::patternDiagonal2:
        return "M4 4v32h32z";
    default:
        return {};
    }
}

// Contains black and cyan but no white, so the later white-to-cyan recolouring of a chosen icon
// leaves it as it is. Shaded columns get opacities 1.0, 0.8, 0.6, 0.4 and 0.2.
juce::String dotGridSvg (bool shaded)
{
    juce::String dots;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
        {
            // Dip to black darkens the dots towards the right.
            const auto opacity = shaded ? juce::String (1.0 - column * 0.2, 1) : juce::String ("1");
            // A step of 6 from 7 puts the dots at 7, 13, 19, 25 and 31; the last one ends at 34,
            // inside the frame.
            dots << "<rect x=\"" << 7 + column * 6 << "\" y=\"" << 7 + row * 6 << "\" width=\"3\" height=\"3\" fill=\"#1FD6EF\" fill-opacity=\"" << opacity
                 << "\"/>";
        }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 40\" width=\"40\" height=\"40\">"
           "<rect x=\"0\" y=\"0\" width=\"40\" height=\"40\" fill=\"#000000\"/>"
           "<rect x=\"2.5\" y=\"2.5\" width=\"35\" height=\"35\" fill=\"none\" stroke=\"#1FD6EF\" stroke-width=\"1\"/>" +
           dots + "</svg>";
}

// The item carries a picture and no text. Its id is the icon id, so the menu's result can go
// straight to choose().
juce::PopupMenu::Item iconItem (int id, bool ticked)
{
    juce::PopupMenu::Item item;
    item.itemID = id;
    item.isTicked = ticked;
    item.image = createTransitionIcon (id);
    if (ticked && item.image != nullptr)
        item.image->replaceColour (juce::Colours::white, juce::Colour (cyan));
    return item;
}
} // namespace

// Inverse of iconForTransition for ids 2 to 24. Integer division pairs the wipe icons: 9 and 10
// both give pattern value 5, and the even one, 10, is inverted. Id 1 and ids out of range give the
// default choice.
TransitionChoice transitionForIcon (int iconId)
{
    if (iconId == 2)
        return {ZantorInfo::transitionDip, ZantorInfo::patternDipBlack, false};
    if (iconId >= firstWipeIcon && iconId <= lastIcon)
        return {ZantorInfo::transitionWipe, ZantorInfo::TransitionSubType ((iconId + 1) / 2), iconId % 2 == 0};
    return {};
}

// Maps a device state to its icon: pattern value 5 gives 2 * 5 - 1 = 9, or 10 when inverted. A dip
// other than dip to black, a wipe value outside the pattern range and other types fall back to 1,
// the fade icon. The arithmetic relies on the patterns being numbered without gaps, in step with
// transitionForIcon.
int iconForTransition (ZantorInfo::TransitionType type, ZantorInfo::TransitionSubType data, bool invert)
{
    if (type == ZantorInfo::transitionDip)
        return data == ZantorInfo::patternDipBlack ? 2 : 1;
    if (type == ZantorInfo::transitionWipe && data >= ZantorInfo::patternLeftRight && data <= ZantorInfo::patternDiagonal2)
        return 2 * (int)data - 1 + (invert ? 1 : 0);
    return 1;
}

std::unique_ptr<juce::Drawable> createTransitionIcon (int iconId)
{
    if (iconId == 1 || iconId == 2)
        return drawableFromSvg (dotGridSvg (iconId == 2));
    if (iconId < firstWipeIcon || iconId > lastIcon)
        return {};
    // Decoding the id here keeps the picture and the values that choose() sets from drifting
    // apart.
    const auto choice = transitionForIcon (iconId);
    auto path = wipeShapePath (choice.data);
    // The inverted icon: the whole square with the pattern cut out of it.
    if (choice.invert)
        path = "M4 4h32v32h-32z" + path;
    // With the even-odd rule, an area covered by both the full square and the pattern counts twice
    // and stays unfilled, which cuts the pattern out of the inverted icon. The frame and shape are
    // white so that a ticked or current icon can be recoloured.
    return drawableFromSvg ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 40\" width=\"40\" height=\"40\">"
                            "<rect x=\"0\" y=\"0\" width=\"40\" height=\"40\" fill=\"#000000\"/>"
                            "<rect x=\"2.5\" y=\"2.5\" width=\"35\" height=\"35\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"1\"/>"
                            "<path fill=\"#FFFFFF\" fill-rule=\"evenodd\" d=\"" +
                            path + "\"/></svg>");
}

// ---------------------------------------------------------------------------------------

TransitionsPanel::TypeSelector::TypeSelector()
    : chevron (drawableFromSvg ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 14 8\" width=\"14\" height=\"8\">"
                                "<path d=\"M1 1l6 6l6-6\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/></svg>"))
{
    if (chevron != nullptr)
        chevron->replaceColour (juce::Colours::black, juce::Colours::white);
}

std::unique_ptr<TransitionsPanel::TypeSelector> makeTypeSelector()
{
    return std::make_unique<TransitionsPanel::TypeSelector>();
}

int TransitionsPanel::TypeSelector::currentId() const
{
    return iconForTransition (transitionType.get(), transitionSubType.get(), invertWipe.get());
}

// Builds the menu afresh from the current properties, so its ticks match the state at the time of
// opening. Item ids start at 1 because a popup menu reports 0 when it is dismissed.
juce::PopupMenu TransitionsPanel::TypeSelector::buildMenu()
{
    const int cur = currentId();
    // Found through the parent chain, so once the selector sits in the panel this is the panel's
    // own look, which the submenus must be given as well.
    auto& laf = getLookAndFeel();

    // Besides returning the submenu, reports through holdsCurrent whether the current icon is in
    // it, so the parent entry can be ticked too.
    const auto group = [&] (std::initializer_list<int> ids, bool& holdsCurrent)
    {
        juce::PopupMenu sub;
        sub.setLookAndFeel (&laf);
        holdsCurrent = false;
        for (int id : ids)
        {
            sub.addItem (iconItem (id, id == cur));
            sub.addSeparator();
            holdsCurrent = holdsCurrent || id == cur;
        }
        return sub;
    };

    juce::PopupMenu menu;
    menu.setLookAndFeel (&laf);
    menu.addItem (1, "FADE", true, cur == 1);
    menu.addSeparator();

    juce::PopupMenu dip;
    dip.setLookAndFeel (&laf);
    dip.addItem (2, "DIP BLACK", true, cur == 2);
    dip.addSeparator();
    menu.addSubMenu ("DIP", dip, true, nullptr, cur == 2);
    menu.addSeparator();

    juce::PopupMenu wipe;
    wipe.setLookAndFeel (&laf);
    // Shared by the three groups: each call resets it, so it must be passed to addSubMenu before
    // the next group is built.
    bool ticked = false;
    // The order is that of display, not of the ids; the two diagonals, 21 to 24, come after the
    // straight wipes.
    auto directional = group ({3, 4, 5, 6, 23, 24, 21, 22}, ticked);
    wipe.addSubMenu ("DIRECTIONAL", directional, true, nullptr, ticked);
    wipe.addSeparator();
    auto box = group ({7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, ticked);
    wipe.addSubMenu ("BOX", box, true, nullptr, ticked);
    wipe.addSeparator();
    auto barndoor = group ({19, 20, 17, 18}, ticked);
    wipe.addSubMenu ("BARNDOOR", barndoor, true, nullptr, ticked);
    wipe.addSeparator();
    menu.addSubMenu ("WIPE", wipe, true, nullptr, transitionType.get() == ZantorInfo::transitionWipe);
    menu.addSeparator();
    return menu;
}

void TransitionsPanel::TypeSelector::choose (int menuId)
{
    // The menu was closed without a choice; decoding 0 would give the default choice and overwrite
    // the current transition.
    if (menuId == 0)
        return;
    // Id 10, for example, sets a wipe, pattern value 5 and inversion. These are three separate
    // writes, so after the first one the new type stands beside the previous pattern for a moment.
    const auto choice = transitionForIcon (menuId);
    transitionType.set (choice.type);
    transitionSubType.set (choice.data);
    invertWipe.set (choice.invert);
}

void TransitionsPanel::TypeSelector::paint (juce::Graphics& g)
{
    if (chevron != nullptr)
        chevron->drawWithin (g, juce::Rectangle<float> ((float)((getWidth() - 9) / 2), (float)((getHeight() - 5) / 2), 9.0f, 5.0f),
                             juce::RectanglePlacement::centred, 1.0f);
}

void TransitionsPanel::TypeSelector::mouseDown (const juce::MouseEvent&)
{
    // The menu is attached to the whole panel instead of this narrow chevron strip.
    auto options = juce::PopupMenu::Options().withTargetComponent (getParentComponent()).withMinimumWidth (getWidth());
    // The result can arrive after the selector has been destroyed; the safe pointer is null by
    // then and the choice is dropped.
    ZantorPopups::current().showMenu (buildMenu(), options, [safe = juce::Component::SafePointer<TypeSelector> (this)] (int result)
                                      {
                                          if (safe != nullptr)
                                              safe->choose (result); });
}

// ---------------------------------------------------------------------------------------

TransitionsPanel::LookAndFeel::LookAndFeel()
    : arrow (drawableFromSvg ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 7 9\" width=\"7\" height=\"9\">"
                              "<path d=\"M0 0l7 4.5l-7 4.5z\" fill=\"#000000\"/></svg>"))
{
    if (arrow != nullptr)
        arrow->replaceColour (juce::Colours::black, juce::Colours::white);
}

// Replaces the standard item drawing to get picture-only items and the cyan tick colour. The
// shortcut text is ignored.
void TransitionsPanel::LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                                       bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                                       const juce::String&, const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto highlight = findColour (juce::PopupMenu::highlightedBackgroundColourId);
    // A separator is a plain filled strip, 2 pixels high as set in getIdealPopupMenuItemSize.
    if (isSeparator)
    {
        g.setColour (highlight);
        g.fillRect (area);
        return;
    }
    if (isHighlighted && isActive)
    {
        g.setColour (highlight);
        g.fillRect (area);
    }

    // The tick colour wins over an item's own text colour, and an inactive item then gets half the
    // opacity of whichever was picked.
    auto colour = isTicked ? juce::Colour (cyan) : textColour != nullptr ? *textColour
                                                                         : findColour (juce::PopupMenu::textColourId);
    if (!isActive)
        colour = colour.withMultipliedAlpha (0.5f);

    auto r = area;
    if (icon != nullptr)
    {
        // The icon takes 20 pixels after a margin of 10, and 7 more precede the text: text starts
        // at 37 beside an icon and at 7 without one.
        icon->drawWithin (g, juce::Rectangle<int> (area.getX() + 10, area.getY(), 20, area.getHeight()).toFloat(), juce::RectanglePlacement::centred, 1.0f);
        r.removeFromLeft (30);
    }
    r.removeFromLeft (7);
    g.setColour (colour);
    g.setFont (getPopupMenuFont());
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (hasSubMenu && arrow != nullptr)
        arrow->drawWithin (g, juce::Rectangle<int> (area.getRight() - 8 - 7, area.getCentreY() - 5, 7, 10).toFloat(), juce::RectanglePlacement::centred,
                           1.0f);
}

void TransitionsPanel::LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth, int& idealHeight)
{
    // Picture-only items have no text, so 0 + 30 is raised to the minimum of 35.
    idealWidth = std::max ((int)std::ceil (getPopupMenuFont().getStringWidthFloat (text)) + 30, 35);
    idealHeight = isSeparator ? 2 : 28;
}

// ---------------------------------------------------------------------------------------

TransitionsPanel::TransitionsPanel (Session& s, Property_Base<BaseSessionInfo::UID>& uid)
    : session (s)
    , deviceUID (uid)
    , stopwatch (drawableFromSvg ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 11 14\" width=\"11\" height=\"14\">"
                                  "<rect x=\"3.5\" y=\"0\" width=\"4\" height=\"1.5\" fill=\"#1FD6EF\"/>"
                                  "<circle cx=\"5.5\" cy=\"8.5\" r=\"4.75\" fill=\"none\" stroke=\"#1FD6EF\" stroke-width=\"1.5\"/>"
                                  "<path d=\"M5.5 8.5v-3\" stroke=\"#1FD6EF\" stroke-width=\"1.5\"/></svg>"))
    , typeIcon (createTransitionIcon (1))
    , typeSelector (makeTypeSelector())
{
    // An opaque component must cover its whole area, which the fillAll in paint() does, including
    // the corners outside the rounded rectangle.
    setOpaque (true);
    setLookAndFeel (&lookAndFeel);

    timeLabel.setFont (getZantorFontWithPointHeight (18.0f));
    timeLabel.setColour (juce::Label::textColourId, juce::Colour (cyan));
    timeLabel.setJustificationType (juce::Justification::centred);

    // Icons drawn at the buttons' own size, so they stay unscaled.
    const auto icon = [] (const char* shape)
    {
        // The 27 by 23 view box equals the button bounds set in resized(); the two sizes have to
        // change together.
        return drawableFromSvg (juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 27 23\" width=\"27\" height=\"23\">") + shape +
                                "</svg>");
    };
    const char* bar = "<rect x=\"8.5\" y=\"10\" width=\"10\" height=\"3\" fill=\"#000000\"/>";
    const char* cross = "<path d=\"M8.5 10h10v3h-10zM12 6h3v11h-3z\" fill=\"#000000\"/>";
    for (auto [button, shape] : {std::pair{&minusButton, bar}, std::pair{&plusButton, cross}})
    {
        button->imageIndent.set (0.0f);
        button->setColours (juce::Colour (0xff375266), juce::Colour (0xff375266), juce::Colour (0x00000000), juce::Colour (0xff000000));
        setRecolouredButtonImages (*button, icon (shape), icon (shape), juce::Colour (cyan), juce::Colour (cyan), juce::Colour (cyan));
        button->addListener (this);
    }
    // Leaves the minus button disabled, as 100 ms is the shortest time; the text it writes is
    // cleared again below.
    showTime (100);

    if (stopwatch != nullptr)
        addAndMakeVisible (*stopwatch);
    addAndMakeVisible (timeLabel);
    addAndMakeVisible (minusButton);
    addAndMakeVisible (plusButton);
    addAndMakeVisible (*typeSelector);
    addAndMakeVisible (divider);
    // Shows no time until a switcher is bound. This has to come before following the key, which
    // may fill in the time of an already followed switcher.
    timeLabel.setText ({}, juce::dontSendNotification);

    // A panel built while its window already follows a switcher shows that one; the old
    // one is left while the key still names it.
    deviceBinding.followKeyLeaving (
        deviceUID, [this]
        { bound = emptySessionKey; },
        [this] (BaseSessionInfo::UID key)
        { deviceChanged (key); });
}

TransitionsPanel::~TransitionsPanel()
{
    // The look is a member of this panel, so it is detached before it is destroyed. Following then
    // stops, so that a change of key can't call into a panel that is being torn down.
    setLookAndFeel (nullptr);
    deviceBinding.stopFollowing();
}

// Null while no switcher is bound; updateTypeIcon() and buttonClicked() rely on that to do
// nothing.
ZantorInfo* TransitionsPanel::device()
{
    return bound == emptySessionKey ? nullptr : &session.getZantorInfo (bound);
}

void TransitionsPanel::deviceChanged (BaseSessionInfo::UID key)
{
    // An empty key makes no new connections and leaves the last time and icon on show; the leaving
    // callback has already reset the bound key.
    if (key == emptySessionKey)
        return;
    // Drops the connections to the previous switcher, whose changes would otherwise keep updating
    // this panel.
    deviceBinding.clear();
    // Set before the signals and links are made, because updateTypeIcon() looks the device up
    // through it.
    bound = key;
    auto& info = session.getZantorInfo (key);
    deviceBinding.connect (info.transitionTime.changed, [this] (int ms)
                           { showTime (ms); });
    deviceBinding.connect (info.transition.changed, [this] (ZantorInfo::TransitionType)
                           { updateTypeIcon(); });
    deviceBinding.connect (info.transitionData.changed, [this] (ZantorInfo::TransitionSubType)
                           { updateTypeIcon(); });
    deviceBinding.connect (info.invertWipe.changed, [this] (bool)
                           { updateTypeIcon(); });
    // The device is the source: the selector takes its values now, and a choice made in the
    // selector reaches the device once.
    deviceBinding.link (info.transition, typeSelector->transitionType);
    deviceBinding.link (info.transitionData, typeSelector->transitionSubType);
    deviceBinding.link (info.invertWipe, typeSelector->invertWipe);
    // The signals report later changes, so the present values are shown by hand once.
    showTime (info.transitionTime.get());
    updateTypeIcon();
}

// Turns milliseconds into seconds with one decimal, 1500 into "1.5", and disables minus at the
// same 100 ms floor that buttonClicked() applies.
void TransitionsPanel::showTime (int ms)
{
    timeLabel.setText (juce::String::formatted ("%.1f", (double)((float)ms / 1000.0f)), juce::dontSendNotification);
    minusButton.setEnabled (ms > 100);
}

// Reads the device's values, not the selector's, and rebuilds the drawable because recolouring
// changes it in place.
void TransitionsPanel::updateTypeIcon()
{
    auto* info = device();
    if (info == nullptr)
        return;
    shownIcon = iconForTransition (info->transition.get(), info->transitionData.get(), info->invertWipe.get());
    typeIcon = createTransitionIcon (shownIcon);
    if (typeIcon != nullptr)
        typeIcon->replaceColour (juce::Colours::white, juce::Colour (cyan));
    repaint();
}

// Steps the device's own value, not the rounded text of the label; the label follows through the
// change signal. The floor also catches uneven times: 150 minus 100 gives 50, which becomes 100.
void TransitionsPanel::buttonClicked (juce::Button* button)
{
    auto* info = device();
    if (info == nullptr)
        return;
    const int ms = info->transitionTime.get();
    if (button == &minusButton)
        info->transitionTime.set (std::max (ms - 100, 100));
    else if (button == &plusButton)
        info->transitionTime.set (ms + 100);
}

// Places the parts from left to right, with plus pinned 11 from the right edge and the time
// filling what is left. At width 250 the selector is at 65, the divider at 85, minus at 97, the
// stopwatch at 135, the time from 147 to 212 and plus at 212. In a narrow panel the gaps shrink to
// 0 first, while the buttons keep their size.
void TransitionsPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    int x = std::min (w, 65);
    const int selectorWidth = std::min (w - x, 9);
    typeSelector->setBounds (x, 0, selectorWidth, h);
    x += selectorWidth;
    x += std::min (std::max (w - x, 0), 11);
    divider.setBounds (x, (h - 37) / 2, 1, 37);
    x += 1;
    x += std::min (std::max (w - x, 0), 11);
    minusButton.setBounds (x, (h - 23) / 2, 27, 23);
    x += 27;
    const int right = w - std::min (w, 11);
    plusButton.setBounds (right - 27, (h - 23) / 2, 27, 23);
    x += std::min (std::max (right - 27 - x, 0), 11);
    // A drawable is positioned by a transform that scales its content, not by setting its bounds.
    if (stopwatch != nullptr)
        stopwatch->setTransformToFit (juce::Rectangle<int> (x, (h - 14) / 2, 12, 14).toFloat(), juce::RectanglePlacement::centred);
    x += 12;
    timeLabel.setBounds (x, 0, std::max (right - 27 - x, 0), h);
}

void TransitionsPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    // The 45 by 35 icon box starts at 9 and lies within the 65 pixels left free in resized(). If
    // less than 45 remains, half the shortfall moves it left: at width 40 it starts at 9 - 7 = 2.
    const int m = std::min (w, 9);
    if (typeIcon != nullptr)
        typeIcon->drawWithin (g, juce::Rectangle<int> (m + (std::min (w - m, 45) - 45) / 2, (h - 35) / 2, 45, 35).toFloat(), juce::RectanglePlacement::centred,
                              1.0f);
}

// Makes the icon area open the menu as well: 74 is the selector's right edge, 65 + 9 from
// resized(), and must follow that layout.
void TransitionsPanel::mouseDown (const juce::MouseEvent& e)
{
    if (juce::roundToInt (e.getMouseDownPosition().x) < 74)
        typeSelector->mouseDown (e.getEventRelativeTo (typeSelector.get()));
}

void TransitionsPanel::mouseUp (const juce::MouseEvent& e)
{
    // Tests where the press began, not where it was released, so the selector gets the release
    // that belongs to a press passed on to it.
    if (juce::roundToInt (e.getMouseDownPosition().x) < 74)
        typeSelector->mouseUp (e.getEventRelativeTo (typeSelector.get()));
}
