/*
 * Shows a number as label text and lets the user change it by dragging vertically or turning the
 * wheel. Both gestures go through propose, which keeps the result in range and reports it through
 * edited, while the text follows the value's changed signal. The free functions at the end style
 * plain labels and check typed numbers.
 */
#include "ui/console/pads/DraggableValueLabel.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <cmath>

DraggableValueLabel::DraggableValueLabel (juce::String valueName, float lo, float hi, float step, int places)
    : juce::Label (juce::String(), juce::String())
    , minimum (lo)
    , maximum (hi)
    , wheelStep (step)
    , decimals (places)
    , name (std::move (valueName))
{
    setOpaque (false);
    textConnection = value.changed.connect ([this] (float)
                                            { refreshText(); });
    refreshText();

    // The label creates a new text editor each time editing starts, so the limits are applied on
    // each opening and use whatever setEditorCharacters stored last.
    onEditorShow = [this]
    {
        if (auto* editor = getCurrentTextEditor())
        {
            editor->setInputRestrictions (editorMaxLength, editorCharacters);
            editor->setJustification (juce::Justification::centred);
            editor->setColour (juce::TextEditor::highlightColourId, AppColours::get (1).withAlpha ((juce::uint8)0x33));
        }
    };
}

DraggableValueLabel::~DraggableValueLabel() = default;

void DraggableValueLabel::setEditorCharacters (juce::String characters)
{
    // Five characters leave room for "-12.5" but not for "100.25".
    editorMaxLength = 5;
    editorCharacters = std::move (characters);
}

juce::String DraggableValueLabel::format (float v) const
{
    return juce::String (v, decimals);
}

void DraggableValueLabel::refreshText()
{
    setText (format (value.get()), juce::dontSendNotification);
    repaint();
}

void DraggableValueLabel::showValue (float v)
{
    // Bypasses propose, so the number is neither clamped nor reported through edited.
    value.forceSet (v);
}

void DraggableValueLabel::propose (float candidate)
{
    if (candidate > maximum)
        candidate = maximum;
    else if (candidate < minimum)
        candidate = minimum;
    // Compared after clamping: with a maximum of 10 and the value already there, a candidate of 12
    // becomes 10 and nothing is reported.
    if (candidate == value.get())
        return;
    // Stored before reporting, so whoever handles edited already finds the new value in place.
    value.set (candidate);
    edited (candidate);
}

void DraggableValueLabel::mouseDown (const juce::MouseEvent&)
{
    // Drags are measured from this value, not the current one, so successive drag events do not
    // add up.
    dragStartValue = value.get();
}

void DraggableValueLabel::mouseDrag (const juce::MouseEvent& e)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto local = e.getEventRelativeTo (this);
    // Halves round to even, as the pointer's fractional travel is rounded.
    const int dy = (int)std::nearbyint (local.position.y - local.mouseDownPosition.y);
    if (std::abs (dy) < deadZone)
        return;
    // Screen y grows downwards, hence the minus: 20 pixels up gives dy = -20 and raises the value
    // by 20 / pixelsPerUnit. The casts keep fractions that integer division would drop.
    propose (dragStartValue - (float)dy / (float)pixelsPerUnit);
}

void DraggableValueLabel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Never handed on to the parent: a page under the label must not scroll.
    if (e.originalComponent != this)
        return;
    // Only the direction counts: each event moves one wheelStep however large its delta, and a
    // purely horizontal one changes nothing.
    if (wheel.deltaY > 0.0f)
        propose (value.get() + wheelStep);
    else if (wheel.deltaY < 0.0f)
        propose (value.get() - wheelStep);
}

void setUpLabel (juce::Label& label, juce::String text, float pointHeight, bool editable)
{
    label.setOpaque (false);
    // Editing starts on a double click, never a single one, and losing focus keeps the typed text.
    label.setEditable (false, editable, false);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (AppFonts::getFontWithPointHeight (pointHeight, 0));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setText (text, juce::dontSendNotification);
}

void setUpPadCaption (juce::Label& label, const juce::String& text, float pointHeight, int weight, bool accessible)
{
    label.setOpaque (false);
    label.setEditable (false);
    label.setWantsKeyboardFocus (false);
    // Clicks pass through the caption to the component beneath it.
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (accessible);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (AppFonts::getFontWithPointHeight (pointHeight, weight));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setText (text, juce::dontSendNotification);
}

bool isValidValueText (juce::String text)
{
    if (text.startsWithChar ('-'))
        text = text.substring (1);
    if (text.isEmpty() || !text.containsOnly ("0123456789."))
        return false;
    // Without a dot both searches give -1, and with one they give the same index, so "15" and
    // "-1.5" pass while "1.2.3" fails.
    return text.indexOfChar ('.') == text.lastIndexOfChar ('.');
}
