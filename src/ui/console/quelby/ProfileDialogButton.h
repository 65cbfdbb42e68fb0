#pragma once

// The buttons of the custom mix dialogs: a rounded rectangle of one fill colour, darkened
// while held down, with a centred text. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class ProfileDialogButton final : public juce::Button
{
public:
    /** `text` is shown as given (callers translate it). */
    ProfileDialogButton (const juce::String& text, juce::Colour fill);

    const juce::Label& getLabel() const noexcept { return label; }
    juce::Colour getFillColour() const noexcept { return fillColour; }

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Label label;
    const juce::Colour fillColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileDialogButton)
};

/** Places a dialog's two buttons in a row at y, h high, in a panel `width` wide: the first
    ends 13 pixels left of the middle, the second starts 13 right of it, each at most 97 wide. */
void placeProfileDialogButtons (juce::Component& left, juce::Component& right, int width, int y, int h);
