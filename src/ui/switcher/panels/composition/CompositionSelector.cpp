/*
 * Draws the LAYOUT box and its menu, and writes the user's choice into the edited scene. A layout
 * is known by one index counted across all groups in list order, with -1 for the custom
 * arrangement, so the icon lookup and the menu must walk the groups in the same way. A click
 * builds the menu, whose answer arrives through a callback in `layoutChosen`; setting the scene's
 * layout there makes the bound signal rebuild the icon. The bindings to the scene and to the
 * switcher's list are renewed whenever the device key changes.
 */
#include "ui/switcher/panels/composition/CompositionSelector.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorLayouts.h"
#include "sync/BoundedXml.h"
#include "ui/switcher/ZantorPopups.h"
#include "ui/switcher/ZantorTitleBarIcons.h"
#include "ui/switcher/panels/scene/VideoSourceSelector.h"

#include <cmath>

namespace
{
namespace layoutMenu
{
// The custom arrangement: a black frame outlined in #CE40B7 with four free windows in it.
constexpr const char* customSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="49" height="28" viewBox="0 0 49 28">
<rect x="0.75" y="0.75" width="47.5" height="26.5" fill="#000000" stroke="#CE40B7" stroke-width="1.5"/>
<path d="M10 8H20V15H10Z M27 12H39V21H27Z M16 18L22 18M24.5 5V10" fill="none" stroke="#CE40B7" stroke-width="1.5"/></svg>)";

constexpr const char* arrowRightSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="7" height="9" viewBox="0 0 7 9">
<path d="M0 0L7 4.5L0 9Z" fill="#000000"/></svg>)";

constexpr const char* arrowDownSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="7" viewBox="0 0 9 7">
<path d="M0 0H9L4.5 7Z" fill="#000000"/></svg>)";

// Null passes straight through, so an arrow that could not be built stays null and the drawing
// code skips it.
std::unique_ptr<juce::Drawable> white (std::unique_ptr<juce::Drawable> d)
{
    if (d != nullptr)
        d->replaceColour (juce::Colours::black, juce::Colours::white);
    return d;
}

/** The layout at a flattened index of the list, or null. */
const ZantorLayouts::Layout* layoutAt (const ZantorLayouts& layouts, int index)
{
    if (index < 0)
        return nullptr;
    // The count runs on from group to group. With groups of 3 and 4 layouts, index 4 passes
    // positions 0 to 2 in the first group and is the second layout of the second; index 7 is past
    // the end and gives null. The pointer refers into the list passed in, so use it before that
    // list can change.
    int position = 0;
    for (const auto& group : layouts.layoutGroups)
        for (const auto& layout : group.layouts)
            if (position++ == index)
                return &layout;
    return nullptr;
}
} // namespace layoutMenu

} // namespace

std::unique_ptr<juce::Drawable> makeLayoutPicture (const juce::String& svg)
{
    // The pictures come from the switcher: a text far larger than any layout needs, or one
    // nested deeply, is not parsed at all.
    if (svg.isEmpty() || svg.getNumBytesAsUTF8() > (size_t)maxLayoutPictureBytes)
        return nullptr;
    const auto xml = parseBoundedXml (svg);
    // Null stands for both a failed parse and a refused tree, and the drawing code takes it as "no
    // picture". The check must come before the SVG reader, which then sees accepted trees only.
    if (xml == nullptr || !isDrawableLayoutPicture (*xml))
        return nullptr;
    return juce::Drawable::createFromSVG (*xml);
}

//==============================================================================
CompositionLookAndFeel::CompositionLookAndFeel()
    : subMenuArrow (layoutMenu::white (ZantorTitleBarIcons::fromSvgText (layoutMenu::arrowRightSvg)))
{
}

void CompositionLookAndFeel::getIdealPopupMenuItemSize (const juce::String&, bool isSeparator, int, int& idealWidth, int& idealHeight)
{
    // Rows have one size whatever their text or the standard height; 41 leaves 7 px above and
    // below the 27 px picture.
    idealWidth = 119;
    idealHeight = isSeparator ? 2 : 41;
}

juce::Rectangle<int> CompositionLookAndFeel::pictureBox (juce::Rectangle<int> area, bool hasText)
{
    // In a 119 x 41 row at the origin the picture lands at y 7, and at x 17 with a text or x 35
    // without one (71 / 2, rounded down).
    const int y = area.getY() + (area.getHeight() - 27) / 2;
    const int x = hasText ? area.getX() + 17 : area.getX() + (area.getWidth() - 48) / 2;
    return {x, y, 48, 27};
}

void CompositionLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                                const juce::String&, const juce::Drawable* icon, const juce::Colour*)
{
    // A true result ends the item here, before any picture, text or arrow is drawn.
    if (drawSceneMenuItemBackground (g, *this, area, isSeparator, isActive, isHighlighted))
        return;
    // A tick shows as yellow text instead of a mark. A group's row turns yellow too when it holds
    // the current layout, because the menu passes the tick up to it.
    auto colour = isTicked ? juce::Colour (0xFFFFFF00) : findColour (juce::PopupMenu::textColourId);
    if (!isActive)
        colour = colour.withMultipliedAlpha (0.5f);

    const auto picture = pictureBox (area, text.isNotEmpty());
    if (icon != nullptr)
        icon->drawWithin (g, picture.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (text.isNotEmpty())
    {
        // In a row starting at 0 the text begins at 17 + 48 + 28 = 93. The width is held at 0 or
        // more for rows narrower than that.
        const int x = picture.getRight() + 28;
        g.setColour (colour);
        g.setFont (getPopupMenuFont());
        g.drawText (text, juce::Rectangle<int> (x, area.getY(), std::max (0, area.getRight() - x), area.getHeight()),
                    juce::Justification::centredLeft, true);
    }
    if (hasSubMenu && subMenuArrow != nullptr)
        subMenuArrow->drawWithin (g, juce::Rectangle<float> ((float)(area.getRight() - 15 - 7), (float)(area.getY() + (area.getHeight() - 10) / 2), 7.0f, 10.0f),
                                  juce::RectanglePlacement::centred, 1.0f);
}

void CompositionLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                                         juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The frame covers the slider's full bounds, whereas x and width describe the track alone.
    // Filling grey first and then black, 1 px smaller on each side, leaves a 1 px grey outline.
    const auto bounds = slider.getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xFF383838));
    g.fillRoundedRectangle (bounds, 3.5f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (bounds.reduced (1.0f), 3.5f);
    const float trackHeight = 4.29f;
    g.setColour (juce::Colour (0xFF383838));
    g.fillRoundedRectangle ((float)x, (float)y + (float)height * 0.5f - trackHeight * 0.5f, (float)width, trackHeight, trackHeight * 0.5f);
}

void CompositionLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int y, int, int height, float sliderPos, float, float,
                                                    juce::Slider::SliderStyle, juce::Slider&)
{
    g.setColour (juce::Colours::white);
    // The thumb is centred on the position: at 50 it covers 46 to 54.
    g.fillRoundedRectangle (sliderPos - 4.0f, (float)y + (float)height * 0.5f - 9.0f, 8.0f, 18.0f, 2.0f);
}

int CompositionLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    // JUCE's standard slider layout insets the track by this radius at both ends, which leaves
    // room for the half thumb of 4 px that extends beyond the track.
    return 8;
}

//==============================================================================
CompositionPanel::CompositionSelector::CompositionSelector (Session& s, Property_Base<BaseSessionInfo::UID>& key, SceneEditCopy& scene)
    : session (s)
    , deviceKey (key)
    , editedScene (scene)
{
    expandedConnection = expanded.changed.connect ([this] (bool open)
                                                   { updateArrow (open); });
    // The signal reports changes only and `expanded` starts false, so the first arrow has to be
    // made by hand.
    updateArrow (false);
    deviceBinding.followKey (deviceKey, [this] (BaseSessionInfo::UID k)
                             { deviceChanged (k); });
}

// Destroying the members is enough: the scoped connection cuts itself, and once `alive` is gone a
// menu that is still open finds its weak pointer expired and does nothing.
CompositionPanel::CompositionSelector::~CompositionSelector() = default;

void CompositionPanel::CompositionSelector::deviceChanged (BaseSessionInfo::UID key)
{
    // The old key's bindings go first; otherwise the previous switcher's list would still rebuild
    // the icon.
    deviceBinding.clear();
    if (key == emptySessionKey)
        return;
    deviceBinding.connect (editedScene.scene.layout.changed, [this] (int index)
                           { updateLayoutIcon (index); });
    // A new list can put another picture at the same index, so the icon is rebuilt although the
    // scene's layout has not changed.
    deviceBinding.connect (session.getZantorInfo (key).layoutsChanged, [this]
                           { updateLayoutIcon (editedScene.scene.layout.get()); });
    updateLayoutIcon (editedScene.scene.layout.get());
}

void CompositionPanel::CompositionSelector::updateLayoutIcon (int index)
{
    // Cleared first, so an index with no layout, or a picture that is refused, leaves the box
    // empty instead of showing the previous layout.
    layoutIcon.reset();
    if (index == -1)
        layoutIcon = ZantorTitleBarIcons::fromSvgText (layoutMenu::customSvg);
    else if (const auto* layout = layoutMenu::layoutAt (session.findZantorLayouts (deviceKey.get()), index))
        layoutIcon = makeLayoutPicture (layout->svg);
    repaint();
}

void CompositionPanel::CompositionSelector::updateArrow (bool open)
{
    arrowIcon = layoutMenu::white (ZantorTitleBarIcons::fromSvgText (open ? layoutMenu::arrowDownSvg : layoutMenu::arrowRightSvg));
    repaint();
}

void CompositionPanel::CompositionSelector::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF2C2C2C));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    // 80 x 45 has the same 16:9 shape as the 48 x 27 pictures in the menu.
    if (layoutIcon != nullptr)
        layoutIcon->drawWithin (g, getLocalBounds().withSizeKeepingCentre (80, 45).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (arrowIcon != nullptr)
    {
        const bool open = expanded.get();
        const float columnX = (float)getWidth() - 21.0f;
        // Both boxes share one centre line, so the arrow turns in place: with a width of 120,
        // columnX is 99 and either box is centred on x 104.
        const juce::Rectangle<float> box = open ? juce::Rectangle<float> (columnX, ((float)getHeight() - 8.0f) * 0.5f, 10.0f, 8.0f)
                                                : juce::Rectangle<float> (columnX + 1.0f, ((float)getHeight() - 10.0f) * 0.5f, 8.0f, 10.0f);
        arrowIcon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}

void CompositionPanel::CompositionSelector::mouseDown (const juce::MouseEvent& e)
{
    // The top strip does not open the menu: y 19.4 rounds to 19 and is ignored, 19.6 rounds to 20
    // and counts.
    if (juce::roundToInt (e.position.y) < 20)
        return;

    const auto key = deviceKey.get();
    // With no device the selection is taken as -1, which avoids a lookup under the empty key and
    // also rules out CUSTOM.
    const int selected = key == emptySessionKey ? -1 : session.getZantorInfo (key).sceneBuilderSelection.get();
    const bool offerCustom = key != emptySessionKey && selected >= 0 && selected < ZantorInfo::numScenes;
    const int current = editedScene.scene.layout.get();

    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    // Declared outside the loop over groups because it must keep counting across them, matching
    // `layoutAt`.
    int position = 0;
    for (const auto& group : session.findZantorLayouts (key).layoutGroups)
    {
        juce::PopupMenu sub;
        sub.setLookAndFeel (&getLookAndFeel());
        bool anyTicked = false;
        for (const auto& layout : group.layouts)
        {
            juce::PopupMenu::Item item;
            // Shifted by one because JUCE reports 0 for a dismissed menu: position 3 gets ID 4.
            item.itemID = position + 1;
            item.image = makeLayoutPicture (layout.svg);
            item.isTicked = position == current;
            anyTicked = anyTicked || item.isTicked;
            sub.addItem (std::move (item));
            ++position;
        }
        // A group is shown by its first layout. The picture is built a second time because the
        // submenu item owns the other one; an empty group has none.
        auto groupPicture = group.layouts.empty() ? nullptr : makeLayoutPicture (group.layouts.front().svg);
        menu.addSubMenu (group.name, sub, true, std::move (groupPicture), anyTicked);
    }
    if (offerCustom)
    {
        juce::PopupMenu::Item custom (juce::translate ("CUSTOM"));
        // The largest int, so it stays clear of the small IDs that count the layouts.
        custom.itemID = customItem;
        custom.image = ZantorTitleBarIcons::fromSvgText (layoutMenu::customSvg);
        custom.isTicked = current == -1;
        menu.addItem (std::move (custom));
    }

    expanded.set (true);
    // The menu can outlive this component, so the callback must test this before it touches
    // `this`.
    std::weak_ptr<bool> selectorAlive = alive;
    ZantorPopups::current().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()),
                                      [this, selectorAlive] (int result)
                                      {
                                          if (!selectorAlive.expired())
                                              layoutChosen (result); });
}

void CompositionPanel::CompositionSelector::layoutChosen (int result)
{
    if (result > 0)
    {
        // Undoes the menu's shift: result 5 is layout 4, and `customItem` becomes -1.
        const int layout = result == customItem ? -1 : result - 1;
        editedScene.scene.layout.set (layout);
        // A scene not yet stored shows on the switcher at once.
        if (!editedScene.copying && editedScene.index.get() == -1 && deviceKey.get() != emptySessionKey)
            session.getZantorInfo (deviceKey.get()).device.pipLayoutType.set (layout);
    }
    // Reached for a dismissed menu as well, so the arrow turns back although the layout is left
    // alone.
    expanded.set (false);
}
