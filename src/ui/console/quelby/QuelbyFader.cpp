/*
 * Wraps one slider and watches its mouse events to track the hold and detect the reset gesture.
 */
#include "ui/console/quelby/QuelbyFader.h"

QuelbyFader::QuelbyFader()
    : slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox)
{
    slider.setRange (0.0, 1.0, 0.01);
    slider.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (slider);
    // Presses and releases on the slider reach the fader.
    slider.addMouseListener (this, true);
}

QuelbyFader::~QuelbyFader()
{
    slider.removeMouseListener (this);
    slider.setLookAndFeel (nullptr);
}

void QuelbyFader::resized()
{
    slider.setBounds (getLocalBounds());
}

void QuelbyFader::mouseDown (const juce::MouseEvent& e)
{
    // The fader's own mouse events arrive here too; only those on the slider or its children
    // count.
    if (e.eventComponent == &slider || slider.isParentOf (e.eventComponent))
        dragging = true;
}

void QuelbyFader::mouseUp (const juce::MouseEvent& e)
{
    if (!(e.eventComponent == &slider || slider.isParentOf (e.eventComponent)))
        return;

    // Cleared before the signal, so handlers already see isDragging() return false.
    dragging = false;
    if (e.mods.isCtrlDown())
        ctrlReleased();
}
