/*
 * Keeps one transform value, the component that shows it on the canvas, the handles and the field
 * bar in step. A gesture writes the shared value, the positioner takes its bounds from it, and the
 * editor, listening to the positioner, lays the handles and the bar out again. These sit in the
 * enclosing scene builder while the editor is active, so their positions pass through screen
 * coordinates. Raising `active` looks up that host and fills it; lowering it empties it again. The
 * handles refer to the positioner, so it is built before them and destroyed after them.
 */
#include "ui/switcher/panels/scene/TransformEditor.h"

#include "ui/switcher/ZantorSceneBuilderComponent.h"

#include "ui/common/RecordingsArtwork.h"
#include "ui/switcher/panels/scene/TransformGeometry.h"

namespace
{
// Grey circle with four arrow heads (pan off) and a cyan disc with four arrows (pan on).
constexpr const char* panButtonOffSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<circle cx="8" cy="8" r="3" fill="none" stroke="#B7B7B7" stroke-width="1.2"/>
<path fill="#B7B7B7" d="M8 0l2.5 3h-5zM8 16l-2.5-3h5zM0 8l3-2.5v5zM16 8l-3 2.5v-5z"/></svg>)";
constexpr const char* panButtonOnSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="31" height="31" viewBox="0 0 31 31">
<circle cx="15.5" cy="15.5" r="15.5" fill="#1FD6EF"/>
<path fill="#383838" d="M15.5 4l3.5 4h-2.5v6h6V11.5l4 4-4 3.5V17h-6v6h2.5l-3.5 4-3.5-4h2.5v-6h-6v2.5l-4-3.5 4-4V14h6V8H12z"/></svg>)";

} // namespace

//==============================================================================
TransformFloatingEditor::Button::Button()
    : juce::Button ({})
    , offIcon (RecordingsArtwork::fromSvg (panButtonOffSvg))
    , onIcon (RecordingsArtwork::fromSvg (panButtonOnSvg))
{
}

void TransformFloatingEditor::Button::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float)getWidth(), h = (float)getHeight();
    g.setColour (juce::Colour (0xFFB7B7B7u));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    g.setColour (juce::Colour (0xFF383838u));
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f), 3.0f);
    // A null icon leaves just the bordered plate.
    if (auto* icon = getToggleState() ? onIcon.get() : offIcon.get())
        icon->drawWithin (g, {5.0f, 5.0f, juce::jmax (0.0f, w - 10.0f), juce::jmax (0.0f, h - 10.0f)}, juce::RectanglePlacement::centred, 1.0f);
}

TransformFloatingEditor::TransformFloatingEditor (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<TransformEditModeType>& mode,
                                                  Property_Base<bool>& editing)
    : xySpinner (std::make_unique<XYSpinner> (transform))
    , whSpinner (std::make_unique<WHSpinner> (transform))
    , editMode (mode)
{
    // The click changes only the mode; the button's lit state follows from the mode's change
    // signal below. A mode set elsewhere, as in cancelInteraction(), therefore updates the button
    // too.
    button.onClick = [this]
    { editMode.set (editMode.get() == moveLayer ? moveContent : moveLayer); };
    addAndMakeVisible (button);

    binding.link (editing, xySpinner->editing);
    binding.link (editing, whSpinner->editing);
    addAndMakeVisible (*xySpinner);
    addAndMakeVisible (*whSpinner);

    binding.connect (editMode.changed, [this] (TransformEditModeType m)
                     { button.setToggleState (m == moveContent, juce::dontSendNotification); });
    // The signal reports later changes only, so the mode in force now is applied once by hand.
    button.setToggleState (editMode.get() == moveContent, juce::dontSendNotification);
    setSize (311, 26);
}

void TransformFloatingEditor::resized()
{
    // Widths are handed out from left to right, each capped by what is left, so a narrow bar never
    // yields a negative width. At 311 px the button takes 0 to 28, the X/Y fields 32 to 152, and
    // the W/H fields the remaining 155 px from 156.
    const auto w = getWidth(), h = getHeight();
    auto x = 0;
    const auto buttonWidth = juce::jmin (w, 28);
    button.setBounds (x, 0, buttonWidth, h);
    x += buttonWidth;
    x += juce::jmin (w - x, 4);
    const auto xyWidth = juce::jmin (w - x, 120);
    xySpinner->setBounds (x, 0, xyWidth, h);
    x += xyWidth;
    x += juce::jmin (w - x, 4);
    whSpinner->setBounds (x, 0, w - x, h);
}

//==============================================================================
TransformEditor::TransformEditor()
    : positioner (std::make_unique<TransformPositioner> (transform, editing, editMode))
    , floatingEditor (std::make_unique<TransformFloatingEditor> (transform, editMode, editing))
{
    // This order must match `centres` in placeHandles() and the fixed indices below: 0, 1, 6 and 7
    // are corners, 2 to 5 are edge markers.
    const int codes[] = {TransformScaler::topLeft, TransformScaler::topRight, TransformScaler::edgeMarker, TransformScaler::edgeMarker,
                         TransformScaler::edgeMarker, TransformScaler::edgeMarker, TransformScaler::bottomLeft, TransformScaler::bottomRight};
    for (size_t i = 0; i < handles.size(); ++i)
        handles[i] = std::make_unique<TransformScaler> (transform, editing, *positioner, codes[i]);

    positioner->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    handles[0]->setMouseCursor (juce::MouseCursor::TopLeftCornerResizeCursor);
    handles[1]->setMouseCursor (juce::MouseCursor::TopRightCornerResizeCursor);
    handles[6]->setMouseCursor (juce::MouseCursor::BottomLeftCornerResizeCursor);
    handles[7]->setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    // Presses at an edge midpoint must reach the edge strip underneath.
    for (size_t i = 2; i < 6; ++i)
        handles[i]->setInterceptsMouseClicks (false, false);

    // The order matters here. The handles and the bar already exist, because the first bounds
    // change calls placeHandles(). The positioner is a child before setSize(), so its
    // parentSizeChanged() sees the full canvas and sets its drag limits.
    positioner->addComponentListener (this);
    addAndMakeVisible (*positioner);
    setSize (transform_geometry::canvasWidth, transform_geometry::canvasHeight);
    positioner->updateBounds();
    setVisible (false);
    activeConnection = active.changed.connect ([this] (bool v)
                                               { activeChanged (v); });
}

TransformEditor::~TransformEditor()
{
    // Listening stops first, so no late bounds change can place handles that are gone. Deleting a
    // component also takes it out of its parent, which clears the host if the editor dies while
    // active.
    positioner->removeComponentListener (this);
    floatingEditor.reset();
    for (auto it = handles.rbegin(); it != handles.rend(); ++it)
        it->reset();
    positioner.reset();
}

void TransformEditor::cancelInteraction()
{
    // The drag flag is raised before the mode changes; otherwise a pan still held down would carry
    // on as a move of the layer.
    positioner->setIgnoreDrag();
    editMode.set (moveLayer);
}

juce::Component* TransformEditor::findHost()
{
    // The scene builder holds the preview the editor sits on; outside one there is nowhere
    // to put the handles, and they stay hidden.
    return findParentComponentOfClass<ZantorSceneBuilderComponent>();
}

void TransformEditor::activeChanged (bool isActive)
{
    if (isActive)
    {
        // The host is looked up at each activation, since the editor may have been given another
        // parent in between. It is held by a SafePointer, so a host deleted meanwhile reads as
        // null and the removal below is skipped.
        host = findHost();
        if (host != nullptr)
        {
            // Index -1 puts the component in front of the host's other children. It is added
            // hidden and shown further down.
            for (auto& handle : handles)
                host->addChildComponent (*handle, -1);
            host->addChildComponent (*floatingEditor, -1);
        }
    }
    else if (host != nullptr)
    {
        for (auto& handle : handles)
            host->removeChildComponent (handle.get());
        host->removeChildComponent (floatingEditor.get());
        host = nullptr;
    }

    for (auto& handle : handles)
        handle->setVisible (isActive);
    floatingEditor->setVisible (isActive);
    setVisible (isActive);
    // Positions are relative to the host, so those worked out before it was known have to be
    // computed again.
    if (isActive)
        placeHandles();
}

void TransformEditor::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == positioner.get())
        placeHandles();
}

void TransformEditor::placeHandles()
{
    // The positioner lives in the canvas and the handles in the host, which may differ in scale
    // and origin; screen coordinates are the common ground. Handle centres lie 2 px inside the
    // picture's edge: a screen area of 400 x 300 at (100, 50) puts them between (102, 52) and
    // (498, 348).
    const auto screen = positioner->localAreaToGlobal (positioner->getLocalBounds());
    const auto x = screen.getX() + 2, y = screen.getY() + 2;
    const auto w = juce::jmax (0, screen.getWidth() - 4), h = juce::jmax (0, screen.getHeight() - 4);

    auto toHost = [this] (juce::Point<int> p)
    { return host != nullptr ? host->getLocalPoint (nullptr, p) : p; };

    const juce::Point<int> centres[] = {{x, y}, {x + w, y}, {x + w / 2, y}, {x + w / 2, y + h}, {x + w, y + h / 2}, {x, y + h / 2}, {x, y + h}, {x + w, y + h}};
    for (size_t i = 0; i < handles.size(); ++i)
        handles[i]->setCentrePosition (toHost (centres[i]));

    const auto fw = floatingEditor->getWidth(), fh = floatingEditor->getHeight();
    auto cx = x + w / 2;
    // The bar hangs 10 px below the inset rectangle. With y = 52, h = 296 and a bar 26 high, cy is
    // 52 + 148 + 10 + 161 = 371, so the bar's top is at 358 and the rectangle ends at 348.
    auto cy = y + h / 2 + 10 + (h + fh) / 2;
    const auto extent = localAreaToGlobal (getLocalBounds());
    if (cx - fw / 2 < extent.getX())
        cx = extent.getX() + fw / 2;
    // The right edge is checked last, so it wins when the bar is wider than the canvas on screen.
    if (cx + fw / 2 > extent.getRight())
        cx -= cx + fw / 2 - extent.getRight();
    // With no room below, the bar goes 10 px above the picture instead: 371 - 26 - 296 - 20 = 29,
    // which spans 16 to 42 against a top of 52. The top edge of the canvas is not checked.
    if (cy + fh / 2 > extent.getBottom())
        cy = cy - fh - h - 20;
    floatingEditor->setCentrePosition (toHost ({cx, cy}));
}
