#pragma once

// Places the selected overlay button's picture on the preview: while the overlay editor's
// adjust toggle is on and an overlay is selected, a transform editor is bound to the
// overlay's transform, and the yellow selection frame is drawn over the canvas. The
// display never writes the transform itself; the editor does, on the user's drag.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"
#include "ui/switcher/panels/scene/TransformEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class OverlayDisplay : public juce::Component
{
public:
    explicit OverlayDisplay (OverlayEditCopy& selection);
    ~OverlayDisplay() override;

    /** Set by the preview area while the overlay view is shown. */
    Property_Base<bool> active{false};

    void paintOverChildren (juce::Graphics& g) override;

    TransformEditor& getTransformEditor() { return *editor; }

private:
    void refresh();
    void releaseOverlay();

    OverlayEditCopy& selection;
    std::unique_ptr<TransformEditor> editor;
    RecordBinding overlayBinding;
    RecordBinding lifetime;
    bool bound = false;
};
