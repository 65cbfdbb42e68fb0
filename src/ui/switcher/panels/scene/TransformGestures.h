#pragma once

// The pointer gestures of the layer transform editor: the positioner moves the picture or
// pans the shown part of the source, its four edge strips crop, and the corner handles scale
// about the opposite corner. Every drag event writes the whole transform once, so the
// switcher follows the pointer; an unchanged value sends nothing.
//
// Message thread only.

#include "switcher/ZantorInfo.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

/** How a drag inside the picture acts. */
enum TransformEditModeType : int32_t
{
    moveLayer = 0,   ///< moves the picture on the canvas
    moveContent = 1, ///< pans the crop inside the source
};

/** A 12-pixel strip along one inside edge of the positioner; dragging it moves that edge and
    crops the source so the content stays where it is on the canvas. */
class TransformCropper : public juce::Component
{
public:
    /** `edgeCode` is a juce::Justification flag: top, bottom, left or right. */
    TransformCropper (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<bool>& editing, int edgeCode);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    Property_Base<ZantorInfo::TransformInfo>& transform;
    Property_Base<bool>& editing;
    ZantorInfo::TransformInfo startTransform;
    juce::AffineTransform outputToCrop;
    juce::AffineTransform cropToOutput;
    juce::Rectangle<float> sourceOnCanvas;
    const int edge;
};

/** Covers the picture's output rectangle inside the editor. */
class TransformPositioner : public juce::Component,
                            private juce::Timer
{
public:
    TransformPositioner (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<bool>& editing,
                         Property_Base<TransformEditModeType>& editMode);
    ~TransformPositioner() override;

    /** Bounds := the transform's output rectangle. */
    void updateBounds();
    /** Ignores the rest of the current press's drag. */
    void setIgnoreDrag() { ignoreDrag = true; }

    /** How long after its making the positioner takes its rectangle once more. */
    static constexpr int lateLayoutMs = 50;

    void resized() override;
    void moved() override;
    void parentSizeChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    TransformCropper topStrip, bottomStrip, leftStrip, rightStrip;

private:
    void timerCallback() override;

    Property_Base<ZantorInfo::TransformInfo>& transform;
    Property_Base<bool>& editing;
    Property_Base<TransformEditModeType>& editMode;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<juce::Drawable> moveIcon;
    juce::Rectangle<float> panStartCrop;
    juce::AffineTransform panScale;
    bool ignoreDrag = false;
    sigslot::scoped_connection transformConnection, modeConnection;
};

/** A 12 x 12 handle: a corner one scales the picture about the opposite corner, keeping its
    aspect ratio and keeping it inside the canvas; an edge marker (code 36) only marks. */
class TransformScaler : public juce::Component
{
public:
    static constexpr int topLeft = 9, topRight = 10, bottomLeft = 17, bottomRight = 18, edgeMarker = 36;

    TransformScaler (Property_Base<ZantorInfo::TransformInfo>& transform, Property_Base<bool>& editing, juce::Component& positioner, int positionCode);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The output rectangle a drag by `offset` (handle pixels = canvas units) from `start`
        gives for the handle `code`; nothing for a start without area or an edge marker. */
    static std::optional<juce::Rectangle<int>> scaledRect (juce::Rectangle<float> start, int code, juce::Point<int> offset);

private:
    Property_Base<ZantorInfo::TransformInfo>& transform;
    Property_Base<bool>& editing;
    juce::Component& positioner;
    const int corner;
    juce::Rectangle<float> startRect;
    std::unique_ptr<juce::Drawable> icon;
};
