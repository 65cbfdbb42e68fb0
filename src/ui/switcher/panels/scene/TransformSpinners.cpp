/*
 * Lets the user edit the position and size of a layer's output rectangle as numbers. A field does
 * not store its own edit: setValue works out a limited rectangle and sets the shared transform,
 * whose change signal then writes the resulting number back into the field's value. Changes made
 * elsewhere to the same transform arrive by the same path. X and Y move the rectangle, while the
 * size fields scale or crop it, depending on the aspect lock they share.
 */
#include "ui/switcher/panels/scene/TransformSpinners.h"

#include "ui/common/RecordingsArtwork.h"
#include "ui/switcher/panels/scene/TransformGeometry.h"

#include <tuple>

namespace
{
using Transform = ZantorInfo::TransformInfo;
namespace tg = transform_geometry;

// A chain link, 17 x 9, drawn in black and recoloured per state.
constexpr const char* aspectLinkSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="17" height="9" viewBox="0 0 17 9">
<path fill="none" stroke="#000000" stroke-width="1.6" d="M7 1.5H4.5a3 3 0 0 0 0 6H7M10 1.5h2.5a3 3 0 0 1 0 6H10M5.5 4.5h6"/></svg>)";

std::unique_ptr<juce::Drawable> aspectLinkIcon (juce::Colour colour)
{
    auto drawable = RecordingsArtwork::fromSvg (aspectLinkSvg);
    drawable->replaceColour (juce::Colours::black, colour);
    return drawable;
}
} // namespace

TransformFieldSpinner::TransformFieldSpinner (Property_Base<Transform>& transformToEdit, Property_Base<int>& valueToShow, Field shownField,
                                              const juce::String& captionText, int pixelsPerStep)
    : Spinner<int> (valueToShow, captionText, pixelsPerStep)
    , transform (transformToEdit)
    , field (shownField)
{
    transformConnection = transform.changed.connect ([this] (const Transform& t)
                                                     { value.set (fieldOf (t)); });
    // Read once by hand, since the connection above only hears later changes.
    value.set (fieldOf (transform.get()));
    updateText();
}

void TransformFieldSpinner::updateText()
{
    valueLabel.setText (juce::String (value.get()), juce::dontSendNotification);
}

int TransformFieldSpinner::fieldOf (const Transform& t) const
{
    const auto& r = t.outputRect;
    switch (field)
    {
    case Field::x:
        return r.getX();
    case Field::y:
        return r.getY();
    case Field::width:
        return r.getWidth();
    case Field::height:
        return r.getHeight();
    }
    return 0;
}

XSpinner::XSpinner (Property_Base<Transform>& t, Property_Base<int>& v)
    : TransformFieldSpinner (t, v, Field::x, "X", 1)
{
}

// A move without a resize: checkBounds adjusts the candidate in place, and the four false flags
// tell it that no edge is being stretched. Only x is taken from the result.
void XSpinner::setValue (int newValue)
{
    const auto current = transform.get().outputRect;
    auto candidate = current.withX (newValue);
    constrainer.checkBounds (candidate, current, tg::canvas(), false, false, false, false);
    transform.set (transform.get().withOutputX (candidate.getX()));
}

YSpinner::YSpinner (Property_Base<Transform>& t, Property_Base<int>& v)
    : TransformFieldSpinner (t, v, Field::y, "Y", 1)
{
}

void YSpinner::setValue (int newValue)
{
    const auto current = transform.get().outputRect;
    auto candidate = current.withY (newValue);
    constrainer.checkBounds (candidate, current, tg::canvas(), false, false, false, false);
    transform.set (transform.get().withOutputY (candidate.getY()));
}

SizeSpinner::SizeSpinner (Property_Base<Transform>& t, Property_Base<bool>& locked, Property_Base<int>& v, Field f, const juce::String& captionText)
    : TransformFieldSpinner (t, v, f, captionText, 2)
    , isWidth (f == Field::width)
    , aspectLocked (locked)
{
}

// v is the wanted width or height, whichever this field shows. Each branch sets the transform
// once, so listeners get frame and crop together and no half-changed state.
void SizeSpinner::setValue (int v)
{
    const auto current = transform.get();
    const auto [x, y, w, h] = std::tuple (current.outputRect.getX(), current.outputRect.getY(), current.outputRect.getWidth(), current.outputRect.getHeight());

    if (aspectLocked.get())
    {
        // Scale about the centre; the crop stays, so the same part of the source fills it.
        if ((isWidth && w == 0) || (!isWidth && h == 0))
            return; // no ratio to keep
        // Example: 960 x 540 at (480, 270) with a width of 640 asked for gets the height 640 *
        // 0.5625 = 360 and moves to (640, 360), so the centre stays at (960, 540).
        juce::Rectangle<int> scaled;
        if (isWidth)
        {
            const auto newH = (int)((float)v * ((float)h / (float)w));
            scaled = {x + (w - v) / 2, y + (h - newH) / 2, v, newH};
        }
        else
        {
            const auto newW = (int)((float)v * ((float)w / (float)h));
            scaled = {x + (w - newW) / 2, y + (h - v) / 2, newW, v};
        }
        transform.set (current.withOutputRect (tg::clipKeepingEmpty (scaled, tg::canvas())));
        return;
    }

    // Crop or uncrop about the centre at the same scale: the content stays put on the canvas
    // and the frame may not pass where the whole source would lie.
    const auto outputToCrop = tg::fitTopLeft (current.outputRect.toFloat(), current.cropRect);
    // The inverse mapping lays the whole source out on the canvas at the present scale; the part
    // of it inside the canvas is as far as uncropping can go.
    const auto sourceOnCanvas = tg::roundEach (current.sourceRect.toFloat().transformedBy (outputToCrop.inverted()));
    const auto limits = tg::clipKeepingEmpty (sourceOnCanvas, tg::canvas());

    juce::Rectangle<int> wanted;
    if (isWidth)
    {
        // The room from x to the right canvas edge is the upper limit, and 10 is the minimum below
        // it: with 300 left, 400 becomes 300 and 4 becomes 10.
        const auto newW = v > tg::canvasWidth - x ? tg::canvasWidth - x : juce::jmax (v, 10);
        wanted = {x + (w - newW) / 2, y, newW, h};
    }
    else
    {
        const auto newH = v > tg::canvasHeight - y ? tg::canvasHeight - y : juce::jmax (v, 10);
        wanted = {x, y + (h - newH) / 2, w, newH};
    }
    const auto output = tg::clipKeepingEmpty (wanted, limits);
    // The crop is derived from the clipped frame, not the wanted one, so the two keep matching.
    // Example: a 960 x 540 frame at the origin showing a 1920 x 1080 crop, narrowed to 900, moves
    // to x 30 and shows a crop of width 1800 from x 60.
    transform.set (current.withOutputRect (output).withCropRect (output.toFloat().transformedBy (outputToCrop)));
}

// Uses only the size of the area and draws from the origin, so it suits a component painting its
// own local bounds. The black shape, inset by one pixel, covers all of the grey one but its rim.
void paintSpinnerPairFrame (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto w = (float)area.getWidth();
    const auto h = (float)area.getHeight();
    g.setColour (juce::Colour (0xFF6C6C6Cu));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f), 3.0f);
}

XYSpinner::XYSpinner (Property_Base<Transform>& transform)
    : xSpinner (transform, xValue)
    , ySpinner (transform, yValue)
{
    binding.link (editing, xSpinner.editing);
    binding.link (editing, ySpinner.editing);
    addAndMakeVisible (xSpinner);
    addAndMakeVisible (ySpinner);
}

void XYSpinner::paint (juce::Graphics& g)
{
    paintSpinnerPairFrame (g, getLocalBounds());
}

void XYSpinner::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    xSpinner.setBounds (0, 0, w / 2, h);
    ySpinner.setBounds (w / 2, 0, w - w / 2, h);
}

WHSpinner::WHSpinner (Property_Base<Transform>& transform)
    : wSpinner (transform, aspectLocked, wValue)
    , hSpinner (transform, aspectLocked, hValue)
{
    binding.link (editing, wSpinner.editing);
    binding.link (editing, hSpinner.editing);
    addAndMakeVisible (wSpinner);
    addAndMakeVisible (hSpinner);

    const auto off = aspectLinkIcon (juce::Colour (0xFF383838u));
    const auto on = aspectLinkIcon (juce::Colour (0xFF1FD6EFu));
    // The button makes its own copies of the drawables, so the local ones may go when the
    // constructor ends.
    lockButton.setImages (off.get(), off.get(), off.get(), off.get(), on.get());
    lockButton.setEdgeIndent (3);
    lockButton.onClick = [this]
    { aspectLocked.set (!aspectLocked.get()); };
    // A click changes only the property, and the button's look follows from here, so a lock set by
    // other code shows too.
    lockConnection = aspectLocked.changed.connect ([this] (bool locked)
                                                   { lockButton.setToggleState (locked, juce::dontSendNotification); });
    addAndMakeVisible (lockButton);
}

void WHSpinner::paint (juce::Graphics& g)
{
    paintSpinnerPairFrame (g, getLocalBounds());
}

void WHSpinner::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Example: a width of 201 gives W 90, the lock 20 and H the remaining 91.
    const auto c = juce::jmin (w, (w - 20) / 2);
    wSpinner.setBounds (0, 0, c, h);
    const auto lockWidth = juce::jmin (w - c, 20);
    lockButton.setBounds (c, 0, lockWidth, h);
    hSpinner.setBounds (c + lockWidth, 0, juce::jmax (0, w - c - lockWidth), h);
}
