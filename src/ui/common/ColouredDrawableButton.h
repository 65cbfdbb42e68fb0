#pragma once

// The icon button of the pages: a flat background of its own (a rounded rectangle, a
// rectangle or an ellipse) under an SVG icon that scales with the button, and an optional
// repeat of the click while the mouse is held down.
//
// Icons are black drawings recoloured at run time (setRecolouredButtonImages), which also
// derives the pressed and disabled variants, so one icon file serves every colour.
// Message thread only: the repeat runs on the framework's message-thread timers.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ColouredDrawableButton : public juce::DrawableButton, public juce::MultiTimer
{
public:
    /** The background shapes a button is built with. */
    enum Shape
    {
        roundedShape = 0, // a rounded rectangle one pixel inside the bounds
        rectangleShape = 1,
        ellipseShape = 2,
    };

    /** While true, holding the mouse down repeats the click. */
    Property_Base<bool> autoRepeat{false};

    /** The icon's inset as a proportion of the larger of width and height. */
    Property_Base<float> imageIndent{0.125f};

    /** Builds an opaque, unnamed, image-fitted button with a Shape (other values draw no
        shape); all colours start transparent. */
    explicit ColouredDrawableButton (int shape);

    /** Stores the fill, fill-when-on, frame and background colours and repaints. */
    void setColours (juce::Colour fill, juce::Colour fillWhenOn, juce::Colour frame, juce::Colour background);

    /** Returns the shape given to the constructor. */
    int getShape() const noexcept { return shape; }

    /** Returns the number of repeated clicks since the last press. */
    int getRepeatCount() const noexcept { return repeatCount; }

    /** Starts the repeat delay when autoRepeat is on, then presses as usual. */
    void mouseDown (const juce::MouseEvent& e) override;
    /** Stops any repeat, then releases as usual (clicking when released over the button). */
    void mouseUp (const juce::MouseEvent& e) override;
    /** Fits the icon, with the edge indent taken from imageIndent. */
    void resized() override;
    /** Paints background, frame and shape; the icon is drawn above them. Half alpha when
        disabled; the fill is darker while down. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    /** Ends the repeat delay (RepeatTimer 0) or posts one repeated click (RepeatTimer 1). */
    void timerCallback (int timerID) override;

    /** Timer ids of the repeat: the first delay, then the repeating ticks. */
    enum RepeatTimer
    {
        repeatDelayTimer = 0,
        repeatTickTimer = 1,
    };

    /** Delays of the repeat, in milliseconds: the first click comes after delay plus slow
        interval; after `repeatsBeforeFast` slow repeats the fast interval takes over. */
    static constexpr int repeatDelayMs = 300, repeatSlowMs = 140, repeatFastMs = 60, repeatsBeforeFast = 10;

private:
    void stopRepeat();

    const int shape;
    juce::Colour fillColour, fillOnColour, frameColour, backgroundColour;
    int repeatCount = 0;
    sigslot::scoped_connection imageIndentConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColouredDrawableButton)
};

/** Gives `button` its eight images from a black off icon and on icon: black parts become
    the off colour, on colour and pressed colour, the disabled variants the off or on colour
    at half alpha. A transparent colour leaves its images black. Both icons are consumed and
    must be present. */
void setRecolouredButtonImages (juce::DrawableButton& button, std::unique_ptr<juce::Drawable> offIcon,
                                std::unique_ptr<juce::Drawable> onIcon, juce::Colour offColour, juce::Colour onColour,
                                juce::Colour pressedColour);
