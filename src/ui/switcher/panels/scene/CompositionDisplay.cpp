/*
 * Turns the edited scene's layers into child outlines and ties one transform editor to the
 * selected layer. Going active connects the scene's signals and builds the outlines; going
 * inactive drops those connections and unbinds the editor. A change of layout, scene index or
 * layer index leads to rebuildLayerDisplays, which ends in editLayer, which ends in
 * updateHighlights, so outlines, editor and highlights are renewed in that order. The record
 * behind boundLayer carries the transformDragging flag, which must be lowered before the editor
 * moves to another layer or goes away.
 */
#include "ui/switcher/panels/scene/CompositionDisplay.h"

#include "core/Session.h"
#include "ui/switcher/panels/scene/SelectionFrame.h"

#include <algorithm>
#include <cmath>

namespace
{
// Far enough outside the canvas for any picture the switcher can show, small enough that
// a component's right and bottom edges never overflow.
constexpr int outlineLimit = 1 << 16;

// Clamps to the range from low to outlineLimit, then truncates towards zero: 100.9 gives 100, 1e9
// gives 65536, and -5 with a low of 0 gives 0.
int limitedOutline (double v, int low)
{
    // NaN would pass through std::clamp, and converting it to int is undefined behaviour, so
    // non-finite values become 0 first.
    if (!std::isfinite (v))
        return 0;
    return static_cast<int> (std::clamp (v, static_cast<double> (low), static_cast<double> (outlineLimit)));
}
} // namespace

CompositionDisplay::LayerDisplay::LayerDisplay (int index)
    : layerIndex (index)
{
    repaintConnection = highlighted.changed.connect ([this] (bool)
                                                     { repaintWithMargin(); });
}

void CompositionDisplay::LayerDisplay::repaintWithMargin()
{
    // The display is drawn scaled down onto the preview: the frame's anti-aliased edge can
    // fall on a screen pixel just outside the layer's own rounded area, which then kept a
    // 1-pixel line after the highlight went. A margin of canvas pixels covers it.
    if (auto* parent = getParentComponent())
        parent->repaint (getBounds().expanded (8));
    else
        repaint();
}

void CompositionDisplay::LayerDisplay::paint (juce::Graphics& g)
{
    if (!highlighted.get())
        return;
    g.setColour (juce::Colour (0x991FD6EFu));
    // The 12-pixel line grows inwards from the bounds, so the component's own clipping does not
    // cut it.
    g.drawRect (getLocalBounds(), 12);
}

CompositionDisplay::CustomLayerDisplay::CustomLayerDisplay (ZantorInfo::LayerInfo& l, int index)
    : LayerDisplay (index)
    , layer (l)
{
    transformConnection = layer.transform.changed.connect ([this] (const ZantorInfo::TransformInfo&)
                                                           { updateBounds(); });
    // The connection reports changes from here on; the transform the layer already has must be
    // applied by hand.
    updateBounds();
}

void CompositionDisplay::CustomLayerDisplay::updateBounds()
{
    setBounds (transformOutline (layer.transform.get()));
    repaint();
}

juce::Rectangle<int> CompositionDisplay::layoutOutline (const ZantorLayouts::Rectangle& r)
{
    // A crop from 0 to 1921 at scale 0.5 is 960.5 wide and gives 960. A right crop edge left of
    // the left one gives a negative width, which the limit of 0 turns into an empty outline.
    const auto w = static_cast<double> (static_cast<float> (r.cropR - r.cropL) * r.scale);
    const auto h = static_cast<double> (static_cast<float> (r.cropB - r.cropT) * r.scale);
    return {limitedOutline (r.left, -outlineLimit), limitedOutline (r.top, -outlineLimit), limitedOutline (w, 0), limitedOutline (h, 0)};
}

juce::Rectangle<int> CompositionDisplay::transformOutline (const ZantorInfo::TransformInfo& t)
{
    const auto& o = t.outputRect;
    return {limitedOutline (o.getX(), -outlineLimit), limitedOutline (o.getY(), -outlineLimit), limitedOutline (o.getWidth(), 0),
            limitedOutline (o.getHeight(), 0)};
}

CompositionDisplay::CompositionDisplay (Session& s, SceneEditCopy& scene)
    : session (s)
    , editedScene (scene)
    , transformEditor (std::make_unique<TransformEditor>())
{
    addChildComponent (*transformEditor);
    setBounds (0, 0, canvasWidth, canvasHeight);
    lifetime.connect (active.changed, [this] (bool on)
                      { activeChanged (on); });
    lifetime.connect (framed.changed, [this] (bool)
                      { repaint(); });
    lifetime.connect (transformEditor->editing.changed, [this] (bool)
                      { updateFramed(); });
}

CompositionDisplay::~CompositionDisplay()
{
    // The held flag is lowered first, while boundLayer still names the record. The connections go
    // next, before the outlines and the editor, so no callback reaches a child that is already
    // destroyed.
    releaseBoundLayer();
    editorBinding.clear();
    sceneBinding.clear();
    lifetime.clear();
    layerDisplays.clear();
    transformEditor.reset();
}

bool CompositionDisplay::isCustom() const
{
    return editedScene.scene.layout.get() == -1;
}

void CompositionDisplay::activeChanged (bool isActive)
{
    sceneBinding.clear();
    if (!isActive)
    {
        // -1 fails the range test in editLayer, so this unbinds the editor and binds nothing. The
        // outlines stay in place until the next rebuild.
        editLayer (-1);
        return;
    }
    sceneBinding.connect (editedScene.scene.layout.changed, [this] (int)
                          { layoutChanged(); });
    sceneBinding.connect (editedScene.selectedLayer.changed, [this] (int layer)
                          { editLayer (layer); });
    sceneBinding.connect (editedScene.hoveredLayer.changed, [this] (int)
                          { updateHighlights(); });
    sceneBinding.connect (editedScene.index.changed, [this] (int)
                          { rebuildLayerDisplays(); });
    // A layer's index moving to or from -1 decides whether it has an outline at all, so the set is
    // rebuilt.
    for (auto& layer : editedScene.scene.layers)
        sceneBinding.connect (layer.index.changed, [this] (int)
                              { rebuildLayerDisplays(); });
    rebuildLayerDisplays();
}

void CompositionDisplay::layoutChanged()
{
    rebuildLayerDisplays();
    // The frame depends on the layout as well as on the editor, so it is worked out again even if
    // the editor's state did not change.
    updateFramed();
    updateHighlights();
}

void CompositionDisplay::rebuildLayerDisplays()
{
    for (auto& display : layerDisplays)
        removeChildComponent (display.get());
    layerDisplays.clear();

    const int layout = editedScene.scene.layout.get();
    const ZantorLayouts::Layout* fixed = nullptr;
    if (layout != -1)
    {
        // The layout number counts through the groups as one list: with groups of 3 and 4 layouts,
        // number 4 is the second layout of the second group. A number past the end leaves fixed
        // null, and the outlines then keep empty bounds.
        int position = 0;
        for (const auto& group : session.findZantorLayouts (deviceKey.get()).layoutGroups)
            for (const auto& candidate : group.layouts)
                if (position++ == layout)
                    fixed = &candidate;
    }

    // A stored scene lists its layers from the top one down, the layout's rectangles from
    // the bottom one up.
    const bool stored = editedScene.index.get() != -1;
    for (int i = 0; i < ZantorInfo::numLayers; ++i)
    {
        auto& layer = editedScene.scene.layers[(size_t)i];
        // Unused layers get no outline, so a place in layerDisplays is not a layer position;
        // compare layerIndex instead.
        if (layer.index.get() == -1)
            continue;
        if (layout == -1)
        {
            layerDisplays.push_back (std::make_unique<CustomLayerDisplay> (layer, i));
            continue;
        }
        auto display = std::make_unique<LayerDisplay> (i);
        if (fixed != nullptr)
        {
            // With three rectangles, layer 0 of a stored scene takes rectangle 2 and layer 2 takes
            // rectangle 0; otherwise layer i takes rectangle i. A layer beyond the last rectangle
            // keeps empty bounds.
            const auto n = static_cast<int> (fixed->rectangles.size());
            if (n > i)
                display->setBounds (layoutOutline (fixed->rectangles[(size_t)(stored ? n - 1 - i : i)]));
        }
        layerDisplays.push_back (std::move (display));
    }

    // The lowest layer position in front.
    for (auto it = layerDisplays.rbegin(); it != layerDisplays.rend(); ++it)
        addAndMakeVisible (**it);

    // The outlines just added lie above the editor; binding again brings it back to the front and
    // also sets the highlights of the new outlines.
    editLayer (editedScene.selectedLayer.get());
}

void CompositionDisplay::releaseBoundLayer()
{
    // A layer left marked as held would stay held for good: the switcher's reports for it
    // ignored and its last transform never sent.
    if (boundLayer != nullptr)
        boundLayer->transformDragging.set (false);
    boundLayer = nullptr;
}

void CompositionDisplay::editLayer (int layer)
{
    editorBinding.clear();
    releaseBoundLayer();
    // Cancelled after the unlinking, so whatever the editor changes while it stops cannot reach
    // the previous layer's record.
    transformEditor->cancelInteraction();

    const bool edit = active.get() && isCustom() && layer >= 0 && layer < ZantorInfo::numLayers;
    if (edit)
    {
        auto& record = editedScene.scene.layers[(size_t)layer];
        editorBinding.link (record.transform, transformEditor->transform);
        // The connection below passes on later changes, so the flag starts from the editor's
        // present state.
        record.transformDragging.set (transformEditor->editing.get());
        editorBinding.connect (transformEditor->editing.changed, [&record] (bool held)
                               { record.transformDragging.set (held); });
        boundLayer = &record;
    }
    transformEditor->active.set (edit);
    if (edit)
        transformEditor->toFront (false);
    updateHighlights();
}

void CompositionDisplay::updateHighlights()
{
    const int hovered = editedScene.hoveredLayer.get();
    const int selected = editedScene.selectedLayer.get();
    const bool custom = isCustom();
    // With layer 2 hovered and layer 0 selected, a fixed layout lights both, while the custom
    // layout lights layer 2 alone, as the selected layer has the editor there.
    for (auto& display : layerDisplays)
        display->highlighted.set (display->layerIndex == hovered || (display->layerIndex == selected && !custom));
}

void CompositionDisplay::updateFramed()
{
    framed.set (isCustom() && transformEditor->editing.get());
}

void CompositionDisplay::paintOverChildren (juce::Graphics& g)
{
    if (!framed.get())
        return;
    auto area = getLocalBounds();
    drawSelectionFrame (g, area);
}
