#pragma once

// A text that wraps over as many lines as its height holds, or over a fixed number of lines,
// squeezing a line that is too long rather than cutting it. Owners write the public fields
// directly (the text through setText) and repaint; nothing is cached between paints.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MultilineLabel : public juce::Component
{
public:
    /** Point height of the text. */
    float fontSize = 16.0f;
    /** Bold (the application's bold typeface) or regular. */
    bool bold = false;
    /** The most lines drawn; 0 for as many as the height holds. */
    int maxLines = 0;
    /** The framework's Justification flags; centred both ways by default. */
    int justification = juce::Justification::centred;
    /** The text; set through setText. */
    juce::String text;
    /** The text colour; palette white by default. */
    juce::Colour colour;

    /** Builds an empty, non-opaque label. */
    MultilineLabel();

    /** Stores the text, gives it to accessibility as the description, and repaints. */
    void setText (const juce::String& newText);

    /** Returns the number of lines a paint gives the fitted text: `maxLines` when set, else
        the height over the rounded-up font height. */
    int getLineCount() const;

    /** Draws the text as fitted text over the line count; nothing without an area. */
    void paint (juce::Graphics& g) override;

private:
    juce::Font makeFont() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultilineLabel)
};

/** Returns a new label with the default settings. */
std::unique_ptr<MultilineLabel> makeMultilineLabel();
