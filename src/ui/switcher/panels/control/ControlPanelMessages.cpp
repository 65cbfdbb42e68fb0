/*
 * Draws the panel's messages and times the ones that hide themselves. The base class of the ring
 * messages sets a deadline on its clock when shown, and its timer polls until that has passed;
 * subclasses add only the picture. The ring's rectangle anchors word, bin and tick, so they move
 * up together in a short panel. The new-scene note and the move prompt have no timer.
 */
#include "ui/switcher/panels/control/ControlPanelMessages.h"

#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/panels/control/ControlPanelIcons.h"

#include <algorithm>

namespace
{
/** The top of a box of `size` wanted at `top`, moved up by half the shortfall. */
int fittedTop (int top, int size, int height)
{
    // For top 183, size 103 and height 260, 77 px remain, the shortfall is 26 and the top becomes
    // 170. From height 286 on nothing moves.
    const int shortfall = size - (height - top);
    return shortfall > 0 ? top - shortfall / 2 : top;
}
} // namespace

juce::Rectangle<int> ringMessageRingArea (int width, int height)
{
    constexpr int diameter = 103;
    return {(width - diameter) / 2, fittedTop (183, diameter, height), diameter, diameter};
}

juce::Rectangle<int> ringMessageWordArea (juce::Rectangle<int> ring, int width)
{
    return {0, ring.getBottom() + 19, width, 30};
}

ControlPanelRingMessage::ControlPanelRingMessage (juce::Colour ring, const juce::String& text, Clock& c)
    : ringColour (ring)
    , word (text)
    , clock (c)
{
}

ControlPanelRingMessage::~ControlPanelRingMessage()
{
    stopTimer();
}

void ControlPanelRingMessage::showBriefly()
{
    if (isVisible())
        return;
    // Shown at 10000 ms, the message is due at 11500 and goes at the first timer tick from then
    // on. The monotonic clock keeps changes to the system time out of this.
    hideAtMs = clock.monotonicMs() + shownForMs;
    setVisible (true);
    startTimer (hideCheckMs);
}

void ControlPanelRingMessage::hideIfDue()
{
    // Calls before the deadline, or while hidden, change nothing.
    if (!isVisible() || clock.monotonicMs() < hideAtMs)
        return;
    stopTimer();
    setVisible (false);
}

void ControlPanelRingMessage::timerCallback()
{
    hideIfDue();
}

void ControlPanelRingMessage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    const auto ring = getRingArea();
    g.setColour (ringColour);
    // The 4 px stroke is centred on the edge, so it reaches 2 px outside the ring's rectangle.
    g.drawEllipse (ring.toFloat(), 4.0f);
    paintPicture (g, ring);
    g.setColour (juce::Colour (0xffffffff));
    g.setFont (getZantorFontWithPointHeight (28.0f));
    g.drawText (word, ringMessageWordArea (ring, getWidth()), juce::Justification::centred, true);
}

//==============================================================================
ControlPanel::DeletedPanel::DeletedPanel (Clock& clock)
    : ControlPanelRingMessage (juce::Colour (0xffff0055), juce::translate ("DELETED").toUpperCase(), clock)
    , bin (ControlPanelIcons::makeBinIcon())
{
    // Matches only the exact black that the bin's SVG uses.
    if (bin != nullptr)
        bin->replaceColour (juce::Colour (0xff000000), juce::Colour (0xffff0055));
}

juce::Rectangle<float> ControlPanel::DeletedPanel::binArea (juce::Rectangle<int> ring)
{
    // The offsets centre the box in the 103 px ring: 33 + 18.5 = 51.5 across and 29 + 22 = 51
    // down.
    return juce::Rectangle<int> (ring.getX() + 33, ring.getY() + 29, 37, 44).toFloat();
}

void ControlPanel::DeletedPanel::paintPicture (juce::Graphics& g, juce::Rectangle<int> ring)
{
    if (bin != nullptr)
        bin->drawWithin (g, binArea (ring), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
ControlPanel::SavedPanel::SavedPanel (Clock& clock)
    : ControlPanelRingMessage (juce::Colour (0xff1fef81), juce::translate ("SAVED").toUpperCase(), clock)
{
}

juce::Rectangle<float> ControlPanel::SavedPanel::tickArea (juce::Rectangle<int> ring)
{
    return juce::Rectangle<int> (ring.getX() + 29, ring.getY() + 37, 44, 28).toFloat();
}

void ControlPanel::SavedPanel::paintPicture (juce::Graphics& g, juce::Rectangle<int> ring)
{
    auto tick = getLookAndFeel().getTickShape (0.75f);
    const auto area = tickArea (ring);
    // An empty path has no size to scale from, so it must not reach the transform.
    if (tick.isEmpty() || area.isEmpty())
        return;
    // False lets the tick stretch to fill the box without keeping its proportions.
    tick.applyTransform (tick.getTransformToScaleToFit (area, false));
    g.setColour (juce::Colour (0xff1fef81));
    g.fillPath (tick);
}

//==============================================================================
ControlPanel::NewSceneMessage::NewSceneMessage()
{
    // The text is composed once, in pieces, because each colour needs its own append. The line
    // break inside the last piece belongs to the translation key.
    const auto font = getZantorFontWithPointHeight (15.0f);
    message.setJustification (juce::Justification::centred);
    message.append (juce::translate ("SCENE CREATED."), font, juce::Colour (0xff1fef81));
    message.append ("\n", font, juce::Colour (0xff1fef81));
    message.append (juce::translate ("PRESS AND HOLD EMPTY\nSCENE BUTTON TO SAVE"), font, juce::Colour (0xff1fd6ef));
}

void ControlPanel::NewSceneMessage::paint (juce::Graphics& g)
{
    message.draw (g, getLocalBounds().toFloat());
}

//==============================================================================
ControlPanel::MovePanel::MovePanel()
    : arrow (ControlPanelIcons::makeMoveArrow())
{
    textConnection = text.changed.connect ([this] (const juce::String&)
                                           { repaint(); });
}

ControlPanel::MovePanel::~MovePanel()
{
    textConnection.disconnect();
}

juce::Rectangle<float> ControlPanel::MovePanel::arrowArea (int width, int height)
{
    // At height 180, 63 px remain for the 75 px box, so the top moves from 117 to 111. The 79 px
    // high picture is scaled down to fit.
    return juce::Rectangle<int> ((width - 74) / 2, fittedTop (117, 75, height), 74, 75).toFloat();
}

void ControlPanel::MovePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    if (arrow != nullptr)
        arrow->drawWithin (g, arrowArea (getWidth(), getHeight()), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colour (0xff1fd6ef));
    g.setFont (getZantorFontWithPointHeight (15.0f));
    // 236 is the first line's baseline, 44 px below an arrow box that has not been moved up.
    g.drawMultiLineText (text.get(), 0, 236, getWidth(), juce::Justification::centred);
}
