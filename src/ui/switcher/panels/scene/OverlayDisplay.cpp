#include "ui/switcher/panels/scene/OverlayDisplay.h"

#include "ui/switcher/panels/scene/SelectionFrame.h"

OverlayDisplay::OverlayDisplay (OverlayEditCopy& s)
    : selection (s)
    , editor (std::make_unique<TransformEditor>())
{
    addChildComponent (*editor);
    const auto canvas = ZantorInfo::TransformInfo{}.outputRect;
    setSize (canvas.getWidth(), canvas.getHeight());
    ownConnections.emplace_back (active.changed.connect ([this] (bool)
                                                         { refresh(); }));
    ownConnections.emplace_back (selection.index.changed.connect ([this] (int)
                                                                  { refresh(); }));
    ownConnections.emplace_back (selection.placing.changed.connect ([this] (bool)
                                                                    {
                                                                        refresh();
                                                                        repaint(); }));
}

OverlayDisplay::~OverlayDisplay()
{
    releaseOverlay();
    linkConnections.clear();
    ownConnections.clear();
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
    linkConnections.clear();
    releaseOverlay();
    const bool bind = active.get() && selection.index.get() != -1 && selection.placing.get();
    if (bind)
    {
        editor->cancelInteraction();
        linkProperty (selection.overlay.transform, editor->transform, &linkConnections);
        auto& held = selection.overlay.transformDragging;
        held.set (editor->editing.get());
        linkConnections.emplace_back (editor->editing.changed.connect ([&held] (bool v)
                                                                       { held.set (v); }));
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
