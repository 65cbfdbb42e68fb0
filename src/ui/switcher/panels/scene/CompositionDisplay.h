#pragma once

// The layer outlines of the edited scene over the preview, in the switcher's 1920 x 1080
// canvas (the owner scales the display onto the picture). In a fixed layout each used layer
// is outlined at its layout rectangle, the hovered and the selected layer highlighted; in
// the custom layout each outline follows its layer's transform and the selected layer gets
// the transform editor, bound to that layer's transform. While a layer is held in the
// custom layout the yellow selection frame marks the inner 90 % of the canvas.
//
// The display only reads the scene: every placement goes through the transform editor,
// which writes the edited layer's transform, and only when the user drags.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "switcher/ZantorLayouts.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"
#include "ui/switcher/panels/scene/TransformEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class CompositionDisplay : public juce::Component
{
public:
    /** One layer's outline; drawn only while highlighted. */
    class LayerDisplay : public juce::Component
    {
    public:
        explicit LayerDisplay (int layerIndex);

        Property_Base<bool> highlighted{false};
        const int layerIndex;

        void paint (juce::Graphics& g) override;

    private:
        /** Repaints the layer's area with a margin around it, as its parent sees it. */
        void repaintWithMargin();

        sigslot::scoped_connection repaintConnection;
    };

    /** A layer's outline in the custom layout: placed where the layer's transform puts its
        picture. */
    class CustomLayerDisplay : public LayerDisplay
    {
    public:
        CustomLayerDisplay (ZantorInfo::LayerInfo& layer, int layerIndex);

        void updateBounds();

    private:
        ZantorInfo::LayerInfo& layer;
        sigslot::scoped_connection transformConnection;
    };

    /** The canvas the display covers. */
    static constexpr int canvasWidth = 1920;
    static constexpr int canvasHeight = 1080;

    CompositionDisplay (Session& session, SceneEditCopy& editedScene);
    ~CompositionDisplay() override;

    /** Set by the owner while the composition view is shown. */
    Property_Base<bool> active{false};
    /** Draw the selection frame; every change repaints. */
    Property_Base<bool> framed{false};
    /** The switcher whose layout list is used; linked by the owner. */
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};

    void paintOverChildren (juce::Graphics& g) override;

    /** The outlines in layer order. */
    const std::vector<std::unique_ptr<LayerDisplay>>& getLayerDisplays() const { return layerDisplays; }
    TransformEditor& getTransformEditor() { return *transformEditor; }

    /** The outline of a rectangle of a fixed layout: its place and its scaled crop, both
        sizes truncated (never below zero). */
    static juce::Rectangle<int> layoutOutline (const ZantorLayouts::Rectangle& r);
    /** The outline of a layer's transform: its output rectangle, limited to sizes and
        places a component can hold, so odd values from the switcher draw safely. */
    static juce::Rectangle<int> transformOutline (const ZantorInfo::TransformInfo& t);

private:
    void activeChanged (bool isActive);
    void layoutChanged();
    void rebuildLayerDisplays();
    void editLayer (int layer);
    void updateHighlights();
    void updateFramed();
    void releaseBoundLayer();
    bool isCustom() const;

    Session& session;
    SceneEditCopy& editedScene;
    std::vector<std::unique_ptr<LayerDisplay>> layerDisplays;
    std::unique_ptr<TransformEditor> transformEditor;
    RecordBinding sceneBinding;
    RecordBinding editorBinding;
    RecordBinding lifetime;
    /** The layer the editor is bound to, or none. */
    ZantorInfo::LayerInfo* boundLayer = nullptr;
};
