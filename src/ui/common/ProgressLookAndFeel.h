#pragma once

// Everything the job card shows (texts, fonts, colours, the button) and what a click on it
// runs. The owner of a `ProgressOverlay` sets a whole record at a time.

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <tuple>

/** The content of the job card. A copy takes every field, both callbacks included. */
struct ProgressLookAndFeel
{
    juce::String title;
    juce::Font titleFont;
    juce::Colour titleColour;
    juce::String message;
    juce::Font messageFont;
    juce::Colour messageColour;
    juce::Colour barBackgroundColour;
    juce::Colour barForegroundColour;
    juce::Colour backgroundColour; // the card's fill
    float cornerSize = 0.0f;       // 0: square corners
    bool buttonVisible = false;
    juce::String buttonText;
    juce::Colour buttonTextColour;
    juce::Colour buttonColour;
    std::function<void()> onButtonClicked; // run when the card's button is clicked
    std::function<void()> onClicked;       // run when the mouse is released on the card itself

private:
    auto shownFields() const
    {
        // Plain operator== throughout: a NaN corner size is unequal to itself.
        return std::tie (title, titleFont, titleColour, message, messageFont, messageColour, barBackgroundColour,
                         barForegroundColour, backgroundColour, cornerSize, buttonVisible, buttonText, buttonTextColour,
                         buttonColour);
    }

public:
    /** Equal when every shown field is equal; the callbacks are not compared. A property
        holding a record therefore ignores a set that changes only callbacks, and keeps the
        old ones: owners copy the current record, change it and set the copy. */
    friend bool operator== (const ProgressLookAndFeel& a, const ProgressLookAndFeel& b)
    {
        return a.shownFields() == b.shownFields();
    }
};
