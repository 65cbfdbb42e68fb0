#pragma once

// Places one picture on the switcher's 1920 x 1080 canvas over the preview: drag inside to
// move it (or pan it in its frame), drag a corner to scale, an edge to crop, or type X, Y, W
// and H in the floating bar. It edits one transform value; its owner links that value with a
// layer's or overlay's transform, so the editor never talks to the switcher itself.
//
// While active, the handles and the floating bar sit in the enclosing scene builder so they
// keep their pixel size at any preview scale and may reach outside the preview.
//
// Message thread only.

#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/scene/TransformGestures.h"
#include "ui/switcher/panels/scene/TransformSpinners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The bar with the pan-mode button and the X, Y, W and H fields. */
class TransformFloatingEditor : public juce::Component
{
public:
    /** The pan-mode toggle: a grey arrows icon off, a cyan one on. */
    class Button : public juce::Button
    {
    public:
        Button();
        void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    private:
        std::unique_ptr<juce::Drawable> offIcon, onIcon;
    };

    TransformFloatingEditor (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<TransformEditModeType>& editMode,
                             Property_Base<bool>& editing);

    void resized() override;

    Button button;
    std::unique_ptr<XYSpinner> xySpinner;
    std::unique_ptr<WHSpinner> whSpinner;

private:
    Property_Base<TransformEditModeType>& editMode;
    RecordBinding binding;
};

class TransformEditor : public juce::Component,
                        private juce::ComponentListener
{
public:
    /** Set by the owner; true shows the editor and puts the handles and the bar in the host. */
    Property_Base<bool> active{false};
    /** The edited value. */
    Property_Base<ZantorInfo::TransformInfo> transform;
    /** True while the user holds the picture (moving it), a handle, an edge or a field caption. */
    Property_Base<bool> editing{false};
    Property_Base<TransformEditModeType> editMode{moveLayer};

    TransformEditor();
    ~TransformEditor() override;

    /** Ignores the rest of the current drag and goes back to moving; call before binding to
        another picture. */
    void cancelInteraction();

    TransformPositioner& getPositioner() { return *positioner; }
    /** In member order: top-left, top-right, four edge markers, bottom-left, bottom-right. */
    TransformScaler& getHandle (int index) { return *handles[(size_t)index]; }
    TransformFloatingEditor& getFloatingEditor() { return *floatingEditor; }

private:
    void activeChanged (bool isActive);
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void placeHandles();
    juce::Component* findHost();

    std::unique_ptr<TransformPositioner> positioner;
    std::array<std::unique_ptr<TransformScaler>, 8> handles;
    std::unique_ptr<TransformFloatingEditor> floatingEditor;
    juce::Component::SafePointer<juce::Component> host;
    sigslot::scoped_connection activeConnection;
};
