/*
 * Binds a transform editor to the selected overlay while the view is active, an overlay is
 * selected and placing is on. A change of any of the three runs refresh, which undoes the old
 * binding completely before it decides on a new one. The bound flag records that this display
 * answers for the overlay's transformDragging.
 */
#include "ui/switcher/panels/scene/OverlayDisplay.h"

#include "ui/switcher/panels/scene/SelectionFrame.h"

OverlayDisplay::OverlayDisplay (OverlayEditCopy& s)
    : selection (s)
    , editor (std::make_unique<TransformEditor>())
{
    addChildComponent (*editor);
    const auto canvas = ZantorInfo::TransformInfo{}.outputRect;
    setSize (canvas.getWidth(), canvas.getHeight());
    lifetime.connect (active.changed, [this] (bool)
                      { refresh(); });
    lifetime.connect (selection.index.changed, [this] (int)
                      { refresh(); });
    lifetime.connect (selection.placing.changed, [this] (bool)
                      {
                                                                        // The selection frame is painted from placing
                                                                        // itself, so a change needs a repaint besides the
                                                                        // new binding.
                                                                        refresh();
                                                                        repaint(); });
}

OverlayDisplay::~OverlayDisplay()
{
    releaseOverlay();
    overlayBinding.clear();
    lifetime.clear();
    editor.reset();
}

void OverlayDisplay::releaseOverlay()
{
    // Unbinding mid-drag must not leave the overlay marked as held: its last transform would
    // never be sent.
    if (bound)
        selection.overlay.transformDragging.set (false);
    bound = false;
}

void OverlayDisplay::refresh()
{
    // Unlinked first, so that cancelling the editor below does not write into the overlay through
    // the old connections.
    overlayBinding.clear();
    releaseOverlay();
    const bool bind = active.get() && selection.index.get() != -1 && selection.placing.get();
    if (bind)
    {
        editor->cancelInteraction();
        overlayBinding.link (selection.overlay.transform, editor->transform);
        auto& held = selection.overlay.transformDragging;
        // Copies the editor's present state, since the connection below passes on later changes.
        held.set (editor->editing.get());
        overlayBinding.connect (editor->editing.changed, [&held] (bool v)
                                { held.set (v); });
        bound = true;
    }
    editor->active.set (bind);
}

void OverlayDisplay::paintOverChildren (juce::Graphics& g)
{
    if (!selection.placing.get())
        return;
    auto area = getLocalBounds();
    drawSelectionFrame (g, area);
}
