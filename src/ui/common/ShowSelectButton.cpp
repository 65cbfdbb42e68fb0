/*
 * Mirrors a synchronised string into a child label and the button's description. The constructor
 * registers as a listener, a change of the property leads to showCurrentName(), and the destructor
 * unregisters.
 */
#include "ui/common/ShowSelectButton.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

ShowSelectButton::ShowSelectButton (SyncProperty<juce::String>& showNameToFollow)
    : juce::Button ("Current Show")
    , showName (&showNameToFollow)
{
    setOpaque (false);

    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, AppColours::get (1));
    label.setEditable (false);
    label.setOpaque (false);
    // Clicks pass through the label to the button beneath; otherwise the label, which covers
    // nearly all of it, would swallow them.
    label.setInterceptsMouseClicks (false, false);
    // The button speaks for the name through its description.
    label.setAccessible (false);
    addAndMakeVisible (label);

    setClickingTogglesState (true);
    setToggleState (false, juce::dontSendNotification);
    showName->addListener (this);

    // Listeners hear only changes: a button built after the console's state arrived would
    // otherwise show no name until the show changes.
    if (showName->get().isNotEmpty())
        showCurrentName();
}

ShowSelectButton::~ShowSelectButton()
{
    // The property outlives the button and would otherwise call a destroyed listener.
    showName->removeListener (this);
}

void ShowSelectButton::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // A width of 200 leaves a strip of 10 and a label of 190.
    const auto strip = juce::jmin (w, (int)((float)w * 0.05f));
    label.setBounds (0, 0, w - strip, h);
    label.setFont (AppFonts::getFontWithPointHeight ((float)h * 0.7f, 0));
}

void ShowSelectButton::paintButton (juce::Graphics&, bool, bool)
{
}

void ShowSelectButton::syncPropertyChanged (SyncPropertyBase<juce::String>& property)
{
    if (&property == showName)
        showCurrentName();
}

void ShowSelectButton::showCurrentName()
{
    const auto name = showName->get();
    label.setText (name, juce::dontSendNotification);
    setDescription ("Current Show " + name);
}
