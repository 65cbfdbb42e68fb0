/*
 * Draws and runs one layer's button, with a drag handle and two hover icons as children. Mouse
 * events of the children also arrive here through a listener, so the mouse methods look at the
 * event's component to tell a move by the handle from a click on the button or a press on an icon.
 * The selected, label and edits-enabled properties update the button by signal, whereas the layout
 * is read from a shared property and needs layoutChanged() to be called. A media file dragged over
 * the button borrows its text and colours until it leaves or is dropped.
 */
#include "ui/switcher/panels/composition/CompositionLayerButton.h"

#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorMediaDrag.h"
#include "ui/switcher/ZantorTitleBarIcons.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace layerButton
{
// Three horizontal lines, 9 x 10.
constexpr const char* handleSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="10" viewBox="0 0 9 10">
<path d="M0 1H9M0 5H9M0 9H9" fill="none" stroke="#000000" stroke-width="1.5"/></svg>)";

// Two arrows chasing each other, 14 x 16, white.
constexpr const char* changeSourceSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="16" viewBox="0 0 14 16">
<path d="M2 6V4H11M8.5 1.5L11 4L8.5 6.5M12 10V12H3M5.5 9.5L3 12L5.5 14.5" fill="none" stroke="#FFFFFF" stroke-width="1.5"/></svg>)";

// A waste bin, 14 x 15.
constexpr const char* binSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="15" viewBox="0 0 14 15">
<path d="M0 3H14M5 3V1H9V3M2 3L3 14H11L12 3M5.5 6V11M8.5 6V11" fill="none" stroke="#000000" stroke-width="1.5"/></svg>)";

// A drawable that could not be made is passed on as null. Equal colours skip the replacement, as
// for the white arrows in their normal state.
std::unique_ptr<juce::Drawable> icon (const char* svg, juce::Colour from, juce::Colour to)
{
    auto d = ZantorTitleBarIcons::fromSvgText (svg);
    if (d != nullptr && from != to)
        d->replaceColour (from, to);
    return d;
}

/** The file name of a media-library picture or video being dragged; empty for anything else. */
juce::String acceptedFileName (const juce::DragAndDropTarget::SourceDetails& details)
{
    // The empty string doubles as the refusal: isInterestedInDragSource() turns the drag away on
    // it and itemDropped() reports nothing.
    return isZantorMediaDrop (details.description, zantorPictureExtensions()) ? zantorMediaDraggedName (details.description) : juce::String();
}
} // namespace layerButton
} // namespace

CompositionPanel::LayerButton::LayerButton (const juce::String& name, juce::Colour accent, Property_Base<bool>& editsEnabled,
                                            Property_Base<int>& layoutProperty, juce::ComponentDragger& d, juce::ComponentBoundsConstrainer& c,
                                            int used, int layer)
    : layout (layoutProperty)
    , dragger (d)
    , constrainer (c)
    , rectangleName (name)
    , accentColour (accent)
    , usedCount (used)
    , layerIndex (layer)
{
    using namespace layerButton;
    // The button acts on the press, not on the release.
    setTriggeredOnMouseDown (true);
    setName (zantorOutlinedStyle);
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFB7B7B7));
    setColour (juce::TextButton::textColourOnId, accentColour);
    setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    setColour (juce::TextButton::buttonOnColourId, juce::Colours::black);
    getProperties().set (zantorFontSizeKey, 14.0);
    getProperties().set (zantorCornerSizeKey, 3.0);

    const auto grey = juce::Colour (0xFFB7B7B7);
    {
        auto normal = icon (handleSvg, juce::Colours::black, grey);
        auto on = icon (handleSvg, juce::Colours::black, accentColour);
        // JUCE's DrawableButton keeps its own copies of the images, so these local ones may go at
        // the end of the block. The fifth image is the one used while the handle is toggled on.
        dragHandle.setImages (normal.get(), normal.get(), normal.get(), normal.get(), on.get());
    }
    dragHandle.setMouseCursor (juce::MouseCursor::TopEdgeResizeCursor);
    // Added hidden, like the two icons below; layoutChanged() and updateHoverIcons() decide when
    // they show.
    addChildComponent (dragHandle);

    {
        auto normal = icon (changeSourceSvg, juce::Colours::white, juce::Colours::white);
        auto on = icon (changeSourceSvg, juce::Colours::white, accentColour);
        changeSourceIcon.setImages (normal.get(), normal.get(), normal.get(), normal.get(), on.get());
    }
    changeSourceIcon.onClick = [this]
    { changeSourceClicked(); };
    addChildComponent (changeSourceIcon);

    {
        auto bin = icon (binSvg, juce::Colours::black, juce::Colour (0xFFFB4C41));
        // The bin fills all eight image slots, so it looks the same in each state, toggled or not.
        deleteIcon.setImages (bin.get(), bin.get(), bin.get(), bin.get(), bin.get(), bin.get(), bin.get(), bin.get());
    }
    // Deleting waits for the release, unlike the button's own click, so the user can still slide
    // off the bin to cancel.
    deleteIcon.setTriggeredOnMouseDown (false);
    deleteIcon.onClick = [this]
    { deleteClicked(); };
    addChildComponent (deleteIcon);

    // The button's own events reach it directly; its children's come through it listening to
    // them (listening to itself as well would deliver its own twice).
    for (auto* child : {static_cast<juce::Component*> (&dragHandle), static_cast<juce::Component*> (&changeSourceIcon),
                        static_cast<juce::Component*> (&deleteIcon)})
        child->addMouseListener (this, false);

    selectedConnection = selected.changed.connect ([this] (bool)
                                                   { updateToggleStates(); });
    labelConnection = label.changed.connect ([this] (const juce::String&)
                                             { showLabel(); });
    const auto applyEnabled = [this] (bool enabled)
    {
        setEnabled (enabled);
        setAlpha (enabled ? 1.0f : 0.5f);
    };
    editsConnection = editsEnabled.changed.connect (applyEnabled);
    // The signal reports only later changes, so the present state is applied once here.
    applyEnabled (editsEnabled.get());

    showLabel();
    // The constructor makes no connection to the layout property, so after this first call a
    // change of layout reaches the handle and icons only when layoutChanged() is called again.
    layoutChanged (layout.get());
}

CompositionPanel::LayerButton::~LayerButton()
{
    for (auto* child : {static_cast<juce::Component*> (&dragHandle), static_cast<juce::Component*> (&changeSourceIcon),
                        static_cast<juce::Component*> (&deleteIcon)})
        child->removeMouseListener (this);
}

void CompositionPanel::LayerButton::showLabel()
{
    setButtonText (label.get());
}

// The handle needs the custom layout, -1, and more than one used layer, since a single one has
// nothing to be reordered against.
void CompositionPanel::LayerButton::layoutChanged (int layoutValue)
{
    dragHandle.setVisible (layoutValue == -1 && usedCount > 1);
    updateToggleStates();
    updateHoverIcons();
}

// The button shows its selection in every layout, but the handle and arrows take the accent colour
// only in the custom one.
void CompositionPanel::LayerButton::updateToggleStates()
{
    const bool on = selected.get();
    setToggleState (on, juce::dontSendNotification);
    const bool custom = layout.get() == -1;
    dragHandle.setToggleState (on && custom, juce::dontSendNotification);
    changeSourceIcon.setToggleState (on && custom, juce::dontSendNotification);
}

void CompositionPanel::LayerButton::updateHoverIcons()
{
    // Passing true counts the children as part of the button; without it, moving onto an icon
    // would hide that icon under the pointer.
    const bool shown = isMouseOver (true) && layout.get() == -1;
    changeSourceIcon.setVisible (shown);
    deleteIcon.setVisible (shown);
}

// The flag is stored first because JUCE calls this before it notifies click listeners and onClick,
// which can then tell which mouse button was used.
void CompositionPanel::LayerButton::clicked (const juce::ModifierKeys& modifiers)
{
    rightClick = modifiers.isRightButtonDown();
    juce::TextButton::clicked (modifiers);
}

// This also runs when the pointer enters one of the children, so entered() can be called several
// times during one visit; the same goes for exited() below.
void CompositionPanel::LayerButton::mouseEnter (const juce::MouseEvent&)
{
    updateHoverIcons();
    entered();
}

void CompositionPanel::LayerButton::mouseExit (const juce::MouseEvent&)
{
    updateHoverIcons();
    exited();
}

// A press on the handle starts a move of the whole button, not of the handle, and returns before
// the base class can treat it as a click. The button is raised first, without taking keyboard
// focus, so that it passes over its siblings.
void CompositionPanel::LayerButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &dragHandle)
    {
        toFront (false);
        dragging.set (true);
        dragger.startDraggingComponent (this, e);
        return;
    }
    // Presses on the icons are theirs; only the button's own start its click.
    if (e.eventComponent == this)
        juce::TextButton::mouseDown (e);
}

void CompositionPanel::LayerButton::mouseDrag (const juce::MouseEvent& e)
{
    // The constrainer is applied on each step, so the button stays within its limits during the
    // drag and not just at the end.
    if (e.eventComponent == &dragHandle)
        dragger.dragComponent (this, e, &constrainer);
    else if (e.eventComponent == this)
        juce::TextButton::mouseDrag (e);
}

// The flag is tested before it is cleared, so the release that ends a move is not passed on as a
// button release. Clearing it is unconditional, whichever component the release came from.
void CompositionPanel::LayerButton::mouseUp (const juce::MouseEvent& e)
{
    if (!dragging.get() && e.eventComponent == this)
        juce::TextButton::mouseUp (e);
    dragging.set (false);
}

// Places the handle at the left, then the bin and the arrows from the right, each square. At 200 x
// 24 the handle takes 0 to 20, the bin starts at 171 and the arrows at 145. The bin is served
// first when space is short: at 30 x 24 it gets 5 pixels and the arrows none.
void CompositionPanel::LayerButton::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int handleWidth = std::min (w, 20);
    dragHandle.setBounds (0, 0, handleWidth, h);
    const int rest = w - handleWidth - 5;
    const int binSide = std::max (0, std::min (h, rest));
    deleteIcon.setBounds (w - 5 - binSide, 0, binSide, binSide);
    const int arrowsSide = std::max (0, std::min (h, deleteIcon.getX() - 2 - handleWidth));
    changeSourceIcon.setBounds (deleteIcon.getX() - 2 - arrowsSide, 0, arrowsSide, arrowsSide);
}

void CompositionPanel::LayerButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool on = getToggleState();
    getLookAndFeel().drawButtonBackground (g, *this, findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId),
                                           highlighted, down);
    const int w = getWidth();
    const int h = getHeight();
    const auto font = getZantorFontWithPointHeight (16.0f);
    g.setFont (font);

    juce::Rectangle<int> area (0, 0, w, h);
    // The name is drawn from 8 pixels in and the label gets what remains, less 8 at the right.
    // With a width of 200 and a name 30 wide, m is 38 and the label runs from 46 to 192; a name
    // too long for the button leaves the label no width.
    if (rectangleName.isNotEmpty())
    {
        g.setColour (on ? accentColour : juce::Colour (0xFFB7B7B7));
        g.drawText (rectangleName, juce::Rectangle<int> (8, 0, w - 16, h), juce::Justification::centredLeft, true);
        const int t = (int)std::ceil (font.getStringWidthFloat (rectangleName));
        const int m = std::min (w - 16, t + 8);
        area = {m + 8, 0, w - 16 - m, h};
    }

    auto justification = juce::Justification::centred;
    // The custom layout trims both sides equally, 47 pixels each at a height of 24, so the label
    // stays centred in its area. In other layouts a label too wide for its area is left-aligned to
    // keep its start in view.
    if (layout.get() == -1)
        area = area.withTrimmedLeft (2 * h - 1).withTrimmedRight (2 * h - 1);
    else if (font.getStringWidthFloat (getButtonText()) > (float)area.getWidth())
        justification = juce::Justification::centredLeft;

    auto colour = findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    // This comes on top of the component's own alpha of 0.5 while edits are off, so the label ends
    // up at about a quarter strength.
    if (!isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);
    g.setColour (colour);
    // One line at a minimum scale of 1 means a long label is shortened, never squeezed.
    g.drawFittedText (getButtonText(), area, justification, 1, 1.0f);
}

// Both the off and on bodies change, so a selected button also shows the drag. The callers
// repaint.
void CompositionPanel::LayerButton::setDropColours (bool dragOver)
{
    const auto body = dragOver ? juce::Colour (0xFF6C6C6C) : juce::Colours::black;
    setColour (juce::TextButton::buttonColourId, body);
    setColour (juce::TextButton::buttonOnColourId, body);
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFB7B7B7));
}

bool CompositionPanel::LayerButton::isInterestedInDragSource (const SourceDetails& details)
{
    return layerButton::acceptedFileName (details).isNotEmpty();
}

// Only the button text is replaced; the label property keeps its value, which is what
// itemDragExit() restores through showLabel().
void CompositionPanel::LayerButton::itemDragEnter (const SourceDetails& details)
{
    setDropColours (true);
    draggedName = layerButton::acceptedFileName (details);
    setButtonText (draggedName);
    repaint();
}

void CompositionPanel::LayerButton::itemDragExit (const SourceDetails&)
{
    setDropColours (false);
    draggedName.clear();
    showLabel();
    repaint();
}

void CompositionPanel::LayerButton::itemDropped (const SourceDetails& details)
{
    setDropColours (false);
    // The name is copied before the member is cleared, and read from the drag itself if no enter
    // had stored one.
    const auto name = draggedName.isNotEmpty() ? draggedName : layerButton::acceptedFileName (details);
    draggedName.clear();
    repaint();
    // The text stays until the label changes or the panel rebuilds its buttons.
    if (name.isNotEmpty())
        fileDropped (name);
}
