#pragma once

// One row of the composition panel's layer list: the name of the layout rectangle the layer
// fills and a label of its source. It takes pictures and videos dropped from the media
// library and, in the custom layout, is dragged by its handle to reorder the layers and shows
// change-source and delete icons while hovered. It changes nothing itself: it raises signals
// and the panel acts on them.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/panels/composition/CompositionPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CompositionPanel::LayerButton : public juce::TextButton,
                                      public juce::DragAndDropTarget
{
public:
    /** The properties, dragger and constrainer are the panel's and outlive the button. */
    LayerButton (const juce::String& rectangleName, juce::Colour accentColour, Property_Base<bool>& editsEnabled, Property_Base<int>& layout,
                 juce::ComponentDragger& dragger, juce::ComponentBoundsConstrainer& constrainer, int usedCount, int layerIndex);
    ~LayerButton() override;

    Property_Base<bool> selected{false};
    Property_Base<bool> dragging{false};
    /** The source description; the button text follows it. */
    Property_Base<juce::String> label;
    /** Display slot: drawn at y = order x 33 + 9. */
    Property_Base<int> order{-1};

    sigslot::signal<> deleteClicked;
    sigslot::signal<> changeSourceClicked;
    sigslot::signal<juce::String> fileDropped;
    sigslot::signal<> entered;
    sigslot::signal<> exited;

    void layoutChanged (int layout);
    void updateToggleStates();
    void updateHoverIcons();

    int getLayerIndex() const noexcept { return layerIndex; }
    const juce::String& getRectangleName() const noexcept { return rectangleName; }
    const juce::String& getDraggedName() const noexcept { return draggedName; }
    juce::DrawableButton& getDragHandle() noexcept { return dragHandle; }
    juce::DrawableButton& getChangeSourceIcon() noexcept { return changeSourceIcon; }
    juce::DrawableButton& getDeleteIcon() noexcept { return deleteIcon; }

    /** True when the last click came from the right mouse button. */
    bool wasRightClick() const noexcept { return rightClick; }

    void clicked (const juce::ModifierKeys& modifiers) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void setDropColours (bool dragOver);
    void showLabel();

    Property_Base<int>& layout;
    juce::ComponentDragger& dragger;
    juce::ComponentBoundsConstrainer& constrainer;
    const juce::String rectangleName;
    const juce::Colour accentColour;
    juce::DrawableButton dragHandle{"", juce::DrawableButton::ImageStretched};
    juce::DrawableButton changeSourceIcon{"", juce::DrawableButton::ImageStretched};
    juce::DrawableButton deleteIcon{"", juce::DrawableButton::ImageStretched};
    const int usedCount;
    const int layerIndex;
    juce::String draggedName;
    bool rightClick = false;
    sigslot::scoped_connection editsConnection, selectedConnection, labelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayerButton)
};
