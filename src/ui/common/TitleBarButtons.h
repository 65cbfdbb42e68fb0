#pragma once

// The round-cornered window buttons of the program's own title bars: a dark square with a
// white cross (close) or a short white dash (minimise). Hover changes nothing; a pressed or
// disabled button is drawn at 70 % alpha. The name is the button's text and accessible
// title; it is never drawn. Message thread only, like all painting.

#include <juce_gui_basics/juce_gui_basics.h>

/** A window's close button. */
class CloseButton : public juce::Button
{
public:
    /** Builds the button with `name` as its text. */
    explicit CloseButton (const juce::String& name);

    /** Draws the rounded dark square and the cross, scaled with the width. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CloseButton)
};

/** A window's minimise button. */
class MinimiseButton : public juce::Button
{
public:
    /** Builds the button with `name` as its text. */
    explicit MinimiseButton (const juce::String& name);

    /** Draws the rounded dark square and a dash of fixed size below the centre. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MinimiseButton)
};
