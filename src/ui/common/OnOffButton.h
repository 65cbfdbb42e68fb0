#pragma once

// A rounded toggle face that shows "ON" on a coloured gradient or "OFF" on dark grey,
// mirroring a bool property its owner passes in. The button never sets that property: the
// owner flips it in onClick, and the face follows the property whoever changes it.
// Message thread only.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OnOffButton : public juce::Button
{
public:
    /** The owner's property; not owned, and it must outlive the button. */
    Property_Base<bool>* state = nullptr;
    /** Corner size of the face. */
    float cornerSize = 4.6f;
    /** Point height of the label's font, applied by the constructor. */
    float fontSize = 16.0f;
    /** True while the on-colour is light enough to need dark text. */
    bool darkText = false;
    /** The palette gradient list of the on-face. */
    int gradientId = 6;
    /** The face while on, computed over the bounds at the last colour change. */
    juce::ColourGradient onGradient;
    /** The text, drawn over the face; clicks pass through it to the button. */
    juce::Label label;

    /** Builds the face for the owner's property, showing its current value. */
    explicit OnOffButton (Property_Base<bool>* stateToMirror);

    /** Uses palette gradient list `id` as the on-face (over the current bounds); list 15,
        a yellow, takes dark text. */
    void setGradient (int id);

    /** Uses a vertical gradient from `colour` to its darker shade as the on-face (over the
        current bounds); the yellow ffffe600 takes dark text. */
    void setColour (juce::Colour colour);
    using juce::Button::setColour;

    /** Shows the translated "ON" or "OFF" in the colour the on-face needs. */
    void updateText (bool on);

    /** Gives the label the whole button. */
    void resized() override;
    /** Paints the on- or off-face, veiled while down. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    sigslot::scoped_connection stateConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffButton)
};
