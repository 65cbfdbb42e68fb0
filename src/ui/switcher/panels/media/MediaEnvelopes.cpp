/*
 * Turns handle drags into fractions of the clip and draws the entry's points back as handle
 * positions. A press on a handle raises the shared dragging flag, and the envelope, listening to
 * its handles, converts the pointer's x and passes it to the entry's setters. A drag does not move
 * a handle directly: the point's change signal runs resized and repaint, which is why an envelope
 * follows its entry only while active. The sound envelope builds its trapezoid from the handles'
 * bounds, so the layout has to be up to date before it paints.
 */
#include "ui/switcher/panels/media/MediaEnvelopes.h"

#include <algorithm>

void drawEnvelopeBackground (juce::Graphics& g, juce::Rectangle<int> area)
{
    // A 1-pixel outline of a rectangle 2 pixels high has no interior left, so each row comes out
    // solid. Three rows with 2-pixel gaps take 10 pixels, at y 0, 4 and 8.
    g.setColour (juce::Colour (0xffd9d9d9u));
    auto rows = area;
    for (int i = 0; i < 3; ++i)
    {
        g.drawRect (rows.removeFromTop (juce::jmin (rows.getHeight(), 2)), 1);
        rows.removeFromTop (juce::jmin (rows.getHeight(), 2));
    }

    // Black columns cut the grey rows into dots.
    g.setColour (juce::Colours::black);
    auto columns = area;
    // Each step keeps 2 pixels and blackens the next 2. A width of 10 keeps 0-2, 4-6 and 8-10, as
    // the loop ends with 2 pixels left. The columns run the full height of the area and cover what
    // was painted there before, so the strip must be drawn before anything that lies on it.
    while (columns.getWidth() > 2)
    {
        columns.removeFromLeft (juce::jmin (columns.getWidth(), 2));
        g.drawRect (columns.removeFromLeft (juce::jmin (columns.getWidth(), 2)), 1);
    }
}

//==============================================================================
ZantorEnvelopeHandle::ZantorEnvelopeHandle (Property_Base<bool>& draggingFlag, int justificationFlags, juce::Colour handleColour)
    : justification (justificationFlags)
    , colour (handleColour)
    , editing (draggingFlag)
{
    setSize (handleWidth, handleHeight);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void ZantorEnvelopeHandle::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // The bar is on the left just for the exact top-left and bottom-left values; other values put
    // it on the right. A bottom-left handle of 8 x 17 has its bar at x 0 to 2 and its tab at x 2
    // to 8, y 9 to 17.
    const bool barLeft = justification == (juce::Justification::top | juce::Justification::left) || justification == (juce::Justification::bottom | juce::Justification::left);
    const bool tabTop = (justification & juce::Justification::top) != 0;
    const int bar = juce::jmin (w, 2);
    const int tab = juce::jmin (h, 8);
    g.setColour (colour);
    g.fillRect (barLeft ? 0 : w - bar, 0, bar, h);
    g.fillRect (barLeft ? 2 : 0, tabTop ? 0 : h - tab, juce::jmax (w - 2, 0), tab);
}

void ZantorEnvelopeHandle::mouseDown (const juce::MouseEvent&)
{
    editing.set (true);
}

void ZantorEnvelopeHandle::mouseUp (const juce::MouseEvent&)
{
    editing.set (false);
}

//==============================================================================
ZantorEnvelope::ZantorEnvelope (ZantorInfo::MediaFileInfo& entry)
    : media (entry)
{
    // setActive (true) calls the pure virtual shownPoints, so it must not run from this
    // constructor, when the derived class does not exist yet. Connecting the signal is fine
    // because it fires later.
    activeConnection = active.changed.connect ([this] (bool on)
                                               { setActive (on); });
}

void ZantorEnvelope::addHandle (ZantorEnvelopeHandle& handle)
{
    // The handle keeps its own mouseDown and mouseUp for the dragging flag, while the envelope
    // hears the same events as a listener. The list keeps plain pointers, so a handle has to live
    // as long as its envelope is in use.
    handle.addMouseListener (this, false);
    addAndMakeVisible (handle);
    handles.push_back (&handle);
}

void ZantorEnvelope::setActive (bool on)
{
    // Clearing first keeps a second true from connecting each point twice.
    connections.clear();
    if (!on)
        return;
    for (auto* point : shownPoints())
        connections.emplace_back (point->changed.connect ([this] (float)
                                                          {
                                                              resized();
                                                              repaint(); }));
    // The points may have moved while nothing was connected, and the size has not changed, so the
    // layout is run by hand. The repaint is for what lies outside the handles, such as the
    // trapezoid.
    resized();
    repaint();
}

void ZantorEnvelope::mouseDrag (const juce::MouseEvent& e)
{
    const auto* from = e.eventComponent;
    // Drags on the envelope itself arrive here as well, and they have no point to move.
    if (std::find (handles.begin(), handles.end(), from) == handles.end())
        return;
    const int usable = getWidth() - 32;
    if (usable <= 0)
        return;
    // In this envelope's own coordinates, so that a scaled preview area maps the pointer
    // the way it draws the handles.
    const auto x = getLocalPoint (from, e.position).x;
    // Pointer positions from 16 to width - 16 cover 0 to 1, and those beyond are clamped. At width
    // 338 the usable range is 306, so x 169 gives 153 / 306 = 0.5.
    handleDragged (*from, juce::jlimit (0.0f, 1.0f, (x - 16.0f) / (float)usable));
}

//==============================================================================
ZantorAudioEnvelope::ZantorAudioEnvelope (ZantorInfo::MediaFileInfo& entry)
    : ZantorEnvelope (entry)
    , startHandle (entry.envelopeDragging, juce::Justification::bottom | juce::Justification::right, juce::Colour (handleColour))
    , endHandle (entry.envelopeDragging, juce::Justification::bottom | juce::Justification::left, juce::Colour (handleColour))
    , fadeInHandle (entry.envelopeDragging, juce::Justification::top | juce::Justification::left, juce::Colour (handleColour))
    , fadeOutHandle (entry.envelopeDragging, juce::Justification::top | juce::Justification::right, juce::Colour (handleColour))
{
    for (auto* handle : {&startHandle, &endHandle, &fadeInHandle, &fadeOutHandle})
        addHandle (*handle);
}

std::vector<Property_Base<float>*> ZantorAudioEnvelope::shownPoints()
{
    return {&media.mediaInStart, &media.mediaInEnd, &media.mediaOutStart, &media.mediaOutEnd};
}

void ZantorAudioEnvelope::resized()
{
    // Start and fade-out handles end at their point and the other two begin at it, so each 2-pixel
    // bar touches the position it marks. At width 338 a start of 0 is drawn at x 0 to 8 and an end
    // of 1 at 330 to 338. At height 44 the lower pair sits at y 27, the strip's bottom edge, and
    // the upper pair ends at y 17, its top edge.
    constexpr int hw = ZantorEnvelopeHandle::handleWidth;
    const int lower = juce::jmax (getHeight() - 34, 0) + 17;
    startHandle.setTopLeftPosition (xOf (media.mediaInStart.get()) - hw, lower);
    endHandle.setTopLeftPosition (xOf (media.mediaOutEnd.get()), lower);
    fadeInHandle.setTopLeftPosition (xOf (media.mediaInEnd.get()), 0);
    fadeOutHandle.setTopLeftPosition (xOf (media.mediaOutStart.get()) - hw, 0);
}

void ZantorAudioEnvelope::paint (juce::Graphics& g)
{
    drawEnvelopeBackground (g, stripArea());
    // The corners are the handle corners that touch the strip: up from the start to the fade-in
    // point, level to the fade-out point, down to the end. The fill closes the shape along the
    // bottom.
    juce::Path shape;
    shape.startNewSubPath (startHandle.getBounds().getTopRight().toFloat());
    shape.lineTo (fadeInHandle.getBounds().getBottomLeft().toFloat());
    shape.lineTo (fadeOutHandle.getBounds().getBottomRight().toFloat());
    shape.lineTo (endHandle.getBounds().getTopLeft().toFloat());
    g.setColour (juce::Colour (handleColour).withAlpha (0.6f));
    g.fillPath (shape);
}

void ZantorAudioEnvelope::handleDragged (const juce::Component& handle, float f)
{
    // Handles are told apart by address. The point is set on the entry alone, so the handle lands
    // where the setter's result puts it, not necessarily under the pointer.
    if (&handle == &startHandle)
        media.setMediaInStart (f, true);
    else if (&handle == &endHandle)
        media.setMediaOutEnd (f, true);
    else if (&handle == &fadeInHandle)
        media.setMediaInEnd (f);
    else if (&handle == &fadeOutHandle)
        media.setMediaOutStart (f);
}

//==============================================================================
ZantorVideoEnvelope::ZantorVideoEnvelope (ZantorInfo::MediaFileInfo& entry)
    : ZantorEnvelope (entry)
    , startHandle (entry.envelopeDragging, juce::Justification::bottom | juce::Justification::right, juce::Colour (handleColour))
    , endHandle (entry.envelopeDragging, juce::Justification::bottom | juce::Justification::left, juce::Colour (handleColour))
{
    addHandle (startHandle);
    addHandle (endHandle);
}

std::vector<Property_Base<float>*> ZantorVideoEnvelope::shownPoints()
{
    return {&media.mediaInStart, &media.mediaOutEnd};
}

void ZantorVideoEnvelope::resized()
{
    // The top is fixed at the strip's upper edge, so these handles lie across the strip, where the
    // sound's lower pair hangs below it.
    startHandle.setTopLeftPosition (xOf (media.mediaInStart.get()) - ZantorEnvelopeHandle::handleWidth, 17);
    endHandle.setTopLeftPosition (xOf (media.mediaOutEnd.get()), 17);
}

void ZantorVideoEnvelope::paint (juce::Graphics& g)
{
    drawEnvelopeBackground (g, stripArea());
}

void ZantorVideoEnvelope::handleDragged (const juce::Component& handle, float f)
{
    if (&handle == &startHandle)
        media.setMediaInStart (f, false);
    else if (&handle == &endHandle)
        media.setMediaOutEnd (f, false);
}
