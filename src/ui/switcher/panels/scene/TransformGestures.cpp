/*
 * Turns mouse gestures into writes of one shared transform: cropping at an edge, moving the layer
 * or panning its content, and scaling from a corner. Cropping, panning and scaling keep the state
 * found at the press and work out every step from it and the whole pointer offset, so rounding
 * does not build up over a drag. Moving works the other way round: the component itself is dragged
 * and moved() copies its position into the transform. Whatever changes the transform, the
 * positioner follows through the change signal. Setting equal bounds triggers no further moved(),
 * which ends that circle.
 */
#include "ui/switcher/panels/scene/TransformGestures.h"

#include "ui/common/RecordingsArtwork.h"
#include "ui/switcher/panels/scene/TransformGeometry.h"

#include <cmath>
#include <limits>

namespace
{
using Transform = ZantorInfo::TransformInfo;
namespace tg = transform_geometry;

constexpr juce::uint32 gestureCyan = 0xFF1FD6EFu;
// Thickness of the edge strips that take crop drags; resized() reduces it for small pictures.
constexpr int cropStripSize = 12;
// Least width or height, in canvas pixels, that the near bound of a crop drag aims to leave.
constexpr int smallestCropSize = 10;

// A cyan disc with four arrows (the pan mode's mark).
constexpr const char* panMoveIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="31" height="31" viewBox="0 0 31 31">
<circle cx="15.5" cy="15.5" r="15.5" fill="#1FD6EF"/>
<path fill="#FFFFFF" d="M15.5 4l3.5 4h-2.5v6h6V11.5l4 4-4 3.5V17h-6v6h2.5l-3.5 4-3.5-4h2.5v-6h-6v2.5l-4-3.5 4-4V14h6V8H12z"/></svg>)";

// A small round target for the top-left handle.
constexpr const char* scalerTargetSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
<circle cx="5" cy="5" r="4" fill="none" stroke="#383838" stroke-width="1.2"/><circle cx="5" cy="5" r="1.5" fill="#383838"/></svg>)";

// JUCE gives both points in the component's present coordinates, so the difference stays the true
// offset from the press even when the component moves under the pointer.
juce::Point<int> roundedOffset (const juce::MouseEvent& e)
{
    const auto d = e.position - e.mouseDownPosition;
    return {juce::roundToInt (d.x), juce::roundToInt (d.y)};
}
} // namespace

//==============================================================================
TransformCropper::TransformCropper (Property_Base<Transform>& t, Property_Base<bool>& e, int edgeCode)
    : transform (t)
    , editing (e)
    , edge (edgeCode)
{
}

void TransformCropper::mouseDown (const juce::MouseEvent&)
{
    startTransform = transform.get();
    // One fixed mapping serves the whole drag. With an output of 400 x 225 at (600, 400) and a
    // crop of 800 x 450 at (200, 100), the scale is 2.
    outputToCrop = tg::fitTopLeft (startTransform.outputRect.toFloat(), startTransform.cropRect);
    cropToOutput = outputToCrop.inverted();
    // Where the whole source would lie on the canvas at the present scale. In the example above, a
    // 1920 x 1080 source at the origin lands at (500, 350) with size 960 x 540; a crop edge can be
    // pulled out towards these borders.
    sourceOnCanvas = startTransform.sourceRect.toFloat().transformedBy (cropToOutput);
    editing.set (true);
}

void TransformCropper::mouseDrag (const juce::MouseEvent& e)
{
    const auto& start = startTransform.outputRect;
    const auto x = start.getX(), y = start.getY(), w = start.getWidth(), h = start.getHeight();
    const auto d = roundedOffset (e);
    const auto& u = sourceOnCanvas;

    // The upper bound wins over the lower one when they cross.
    auto bounded = [] (int delta, int upper, int lower)
    { return delta > upper ? upper : (delta < lower ? lower : delta); };

    juce::Rectangle<int> next;
    switch (edge)
    {
    case juce::Justification::top:
    {
        // Moving the top edge down shrinks the height by the same amount, so the bottom edge stays
        // put. The lower bound stops it at the source's top or the canvas's, whichever comes
        // first.
        const auto delta = bounded (d.y, h - smallestCropSize, juce::jmax (0, (int)u.getY()) - y);
        next = {x, y + delta, w, juce::jmax (0, h - delta)};
        break;
    }
    case juce::Justification::bottom:
    {
        const auto delta = bounded (d.y, juce::jmin (tg::canvasHeight, (int)(u.getY() + u.getHeight()) + smallestCropSize) - (y + h), smallestCropSize - h);
        next = {x, y, w, juce::jmax (0, h + delta)};
        break;
    }
    case juce::Justification::left:
    {
        // Continuing the example, the bounds are 390 and -100: dragging 150 px to the left is held
        // at -100 and gives x = 500 and width 500.
        const auto delta = bounded (d.x, w - smallestCropSize, juce::jmax (0, (int)u.getX()) - x);
        next = {x + delta, y, juce::jmax (0, w - delta), h};
        break;
    }
    case juce::Justification::right:
    {
        const auto delta = bounded (d.x, juce::jmin (tg::canvasWidth, (int)(u.getX() + u.getWidth()) + smallestCropSize) - (x + w), smallestCropSize - w);
        next = {x, y, juce::jmax (0, w + delta), h};
        break;
    }
    default:
        return;
    }

    // Both rectangles change in one write, and the crop comes from the press-time mapping, so the
    // picture keeps its scale and place while its border moves. In the example the crop becomes x
    // = 0 and width 1000.
    transform.set (startTransform.withOutputRect (next).withCropRect (next.toFloat().transformedBy (outputToCrop)));
}

void TransformCropper::mouseUp (const juce::MouseEvent&)
{
    editing.set (false);
}

void TransformCropper::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x991FD6EFu));
}

//==============================================================================
TransformPositioner::TransformPositioner (Property_Base<Transform>& t, Property_Base<bool>& e, Property_Base<TransformEditModeType>& mode)
    : topStrip (t, e, juce::Justification::top)
    , bottomStrip (t, e, juce::Justification::bottom)
    , leftStrip (t, e, juce::Justification::left)
    , rightStrip (t, e, juce::Justification::right)
    , transform (t)
    , editing (e)
    , editMode (mode)
    , moveIcon (RecordingsArtwork::fromSvg (panMoveIconSvg))
{
    topStrip.setMouseCursor (juce::MouseCursor::TopEdgeResizeCursor);
    bottomStrip.setMouseCursor (juce::MouseCursor::BottomEdgeResizeCursor);
    leftStrip.setMouseCursor (juce::MouseCursor::LeftEdgeResizeCursor);
    rightStrip.setMouseCursor (juce::MouseCursor::RightEdgeResizeCursor);
    // As children, the strips receive presses along the edges before the positioner does; the area
    // between them is left for moving and panning.
    for (auto* strip : {&topStrip, &bottomStrip, &leftStrip, &rightStrip})
        addAndMakeVisible (strip);

    transformConnection = transform.changed.connect ([this] (const Transform&)
                                                     { updateBounds(); });
    // The pan icon depends on the mode, and a mode change alone would not cause a repaint.
    modeConnection = editMode.changed.connect ([this] (TransformEditModeType)
                                               { repaint(); });
    // An editor built before its owner's first layout takes its rectangle once more.
    startTimer (lateLayoutMs);
}

TransformPositioner::~TransformPositioner()
{
    stopTimer();
}

void TransformPositioner::timerCallback()
{
    // A JUCE timer repeats until stopped; this makes it fire once.
    stopTimer();
    updateBounds();
}

void TransformPositioner::updateBounds()
{
    setBounds (tg::limitedForScreen (transform.get().outputRect));
    repaint();
}

void TransformPositioner::resized()
{
    // The top and bottom strips take their share first and run the full width; the side strips
    // fill the height between them. At a height of 20 the top gets 12, the bottom 8 and the sides
    // 0, so no size goes negative.
    const auto w = getWidth(), h = getHeight();
    const auto t = juce::jmin (h, cropStripSize);
    const auto b = juce::jmin (h - t, cropStripSize);
    const auto l = juce::jmin (w, cropStripSize);
    const auto r = juce::jmin (w - l, cropStripSize);
    topStrip.setBounds (0, 0, w, t);
    bottomStrip.setBounds (0, h - b, w, b);
    leftStrip.setBounds (0, t, l, h - t - b);
    rightStrip.setBounds (w - r, t, r, h - t - b);
}

void TransformPositioner::moved()
{
    // One write with both coordinates, so a diagonal step sends one transform.
    const auto p = getBoundsInParent().getPosition();
    // Only the position comes from the component. The size is taken from the stored rectangle,
    // because the component's own size may have been limited for the screen.
    const auto current = transform.get();
    transform.set (current.withOutputRect (current.outputRect.withPosition (p)));
}

void TransformPositioner::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        constrainer.setMinimumOnscreenAmounts (parent->getHeight(), parent->getWidth(), parent->getHeight(), parent->getWidth());
}

void TransformPositioner::mouseDown (const juce::MouseEvent& e)
{
    // A new press ends the effect of an earlier cancel.
    ignoreDrag = false;
    if (editMode.get() == moveLayer)
    {
        editing.set (true);
        dragger.startDraggingComponent (this, e);
        return;
    }
    const auto t = transform.get();
    panStartCrop = t.cropRect;
    // Dropping both origins leaves a pure scale, so a pointer offset can be passed through it as a
    // vector. Panning does not raise `editing`; only a layer move does.
    panScale = tg::fitTopLeft (t.outputRect.withZeroOrigin().toFloat(), t.cropRect.withZeroOrigin());
}

void TransformPositioner::mouseDrag (const juce::MouseEvent& e)
{
    if (ignoreDrag)
        return;
    if (editMode.get() == moveLayer)
    {
        // This writes no transform directly: the dragger sets the component's bounds within the
        // constrainer's limits, and moved() stores the result.
        dragger.dragComponent (this, e, &constrainer);
        return;
    }
    const auto d = roundedOffset (e).toFloat();
    auto tx = d.x, ty = d.y;
    panScale.transformPoint (tx, ty);
    // The crop moves against the pointer so that the picture follows it. With an output 400 wide
    // and a crop 800 wide at x = 200, dragging 30 px right moves the crop to x = 140.
    auto candidate = juce::Rectangle<int> (juce::roundToInt (panStartCrop.getX() - tx), juce::roundToInt (panStartCrop.getY() - ty),
                                           juce::roundToInt (panStartCrop.getWidth()), juce::roundToInt (panStartCrop.getHeight()));
    // The source rectangle takes the place of the canvas as the limit here. All four stretch flags
    // are false, so the crop is pushed back into range and not resized.
    constrainer.checkBounds (candidate, tg::roundEach (panStartCrop), transform.get().sourceRect, false, false, false, false);
    transform.set (transform.get().withCropRect (candidate.toFloat()));
}

void TransformPositioner::mouseUp (const juce::MouseEvent&)
{
    editing.set (false);
    ignoreDrag = false;
}

void TransformPositioner::paint (juce::Graphics& g)
{
    if (editMode.get() != moveContent || moveIcon == nullptr)
        return;
    const juce::Rectangle<float> area ((float)((getWidth() - 92) / 2), (float)((getHeight() - 92) / 2), 92.0f, 92.0f);
    moveIcon->drawWithin (g, area, juce::RectanglePlacement::centred, 0.6f);
}

//==============================================================================
TransformScaler::TransformScaler (Property_Base<Transform>& t, Property_Base<bool>& e, juce::Component& p, int positionCode)
    : transform (t)
    , editing (e)
    , positioner (p)
    , corner (positionCode)
{
    setSize (12, 12);
    if (corner == topLeft)
        icon = RecordingsArtwork::fromSvg (scalerTargetSvg);
}

void TransformScaler::mouseDown (const juce::MouseEvent&)
{
    // The starting rectangle is read from the positioner in canvas coordinates, not from the
    // handle, which has a different parent.
    startRect = positioner.getBoundsInParent().toFloat();
    editing.set (true);
}

// Keeps the corner opposite the dragged one fixed and moves the dragged one along the diagonal
// through both, which preserves the ratio. The result is empty for a code that is not a corner,
// and the caller then leaves the transform alone.
std::optional<juce::Rectangle<int>> TransformScaler::scaledRect (juce::Rectangle<float> start, int code, juce::Point<int> offset)
{
    // A start without area has no ratio to keep and no proper meeting with the canvas edges.
    if (start.getWidth() <= 0.0f || start.getHeight() <= 0.0f)
        return std::nullopt;

    const auto x = start.getX(), y = start.getY(), right = start.getRight(), bottom = start.getBottom();
    const auto w = (float)tg::canvasWidth, h = (float)tg::canvasHeight;
    const bool isLeft = code == topLeft || code == bottomLeft;
    const bool isTop = code == topLeft || code == topRight;
    if (code != topLeft && code != topRight && code != bottomLeft && code != bottomRight)
        return std::nullopt;
    // `m` is the corner being dragged and `f` the fixed one opposite.
    const juce::Point<float> m (isLeft ? x : right, isTop ? y : bottom);
    const juce::Point<float> f (isLeft ? right : x, isTop ? bottom : y);
    const auto edgeX = isLeft ? 0.0f : w;
    const auto edgeY = isTop ? 0.0f : h;

    // Where the line through M and F meets the vertical and the horizontal canvas edge; the
    // nearer one to M limits the growth, the horizontal edge on a tie.
    const auto dir = f - m;
    // The area check above keeps both parts of `dir` away from zero, so these divisions are
    // defined. For 800 x 400 at (100, 100) dragged at the bottom right, the line meets the right
    // edge at (1920, 1010) and the bottom edge at (2060, 1080); the first is nearer and becomes
    // `p`.
    const juce::Point<float> onVertical (edgeX, m.y + (edgeX - m.x) * dir.y / dir.x);
    const juce::Point<float> onHorizontal (m.x + (edgeY - m.y) * dir.x / dir.y, edgeY);
    const auto p = m.getDistanceFrom (onVertical) < m.getDistanceFrom (onHorizontal) ? onVertical : onHorizontal;

    // The wanted corner projected onto the segment from P to F.
    const auto wanted = m + offset.toFloat();
    const auto seg = f - p;
    const auto lengthSquared = seg.x * seg.x + seg.y * seg.y;
    // 0 means the largest size, at P, and 1 means shrunk to nothing at F; the limit stops the
    // rectangle from flipping over its fixed corner. In the example an offset of (80, 0) projects
    // to the corner (964, 532), giving 864 x 432, still 2 to 1.
    const auto along = lengthSquared > 0.0f ? juce::jlimit (0.0f, 1.0f, ((wanted - p).x * seg.x + (wanted - p).y * seg.y) / lengthSquared) : 0.0f;
    const auto moved = p + seg * along;

    // Sorting the coordinates lets the same code serve all four corners, whichever side `f` is on.
    const auto r = juce::Rectangle<float>::leftTopRightBottom (juce::jmin (moved.x, f.x), juce::jmin (moved.y, f.y), juce::jmax (moved.x, f.x),
                                                               juce::jmax (moved.y, f.y));
    return tg::roundEach (r);
}

void TransformScaler::mouseDrag (const juce::MouseEvent& e)
{
    // Only the output rectangle is replaced; the crop stays, so the same part of the source is
    // shown at another size.
    if (const auto r = scaledRect (startRect, corner, roundedOffset (e)))
        transform.set (transform.get().withOutputRect (*r));
}

void TransformScaler::mouseUp (const juce::MouseEvent&)
{
    editing.set (false);
}

void TransformScaler::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (gestureCyan));
    if (icon != nullptr)
    {
        const juce::Rectangle<float> area (1.0f, 1.0f, juce::jmax (0.0f, (float)getWidth() - 2.0f), juce::jmax (0.0f, (float)getHeight() - 2.0f));
        icon->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
    }
}
