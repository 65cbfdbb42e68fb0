#pragma once

// The round on/off switch of the processing panels and the switcher's pages, with a
// press-and-hold gesture: a press released before 500 ms emits `pressed` at release; one
// held 500 ms emits `held` while still down and nothing at release. Clicking never toggles
// the switch itself: its owner sets the toggle state from the value it stands for.
//
// Message thread only.

#include "sync/Signals.h"
#include "ui/processing/HoldTimer.h"
#include "ui/processing/ProcessingColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ToggleWithHold : public juce::ToggleButton
{
public:
    /** A switch showing `image` (may be null) inset by `imageInset` pixels in its face. */
    ToggleWithHold (std::unique_ptr<juce::Drawable> image, int imageInset);
    ~ToggleWithHold() override;

    sigslot::signal<> pressed;
    sigslot::signal<> held;

    /** The ring's colour while the switch is on. */
    juce::Colour onColour = ProcessingColours::switchOn();
    /** The ring's width in pixels. */
    int ringWidth = 3;

    /** Returns true while a press is being timed. */
    bool isTimingHold() const { return holdTimer.isTiming(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> image;
    int imageInset = 0;
    bool heldFlag = false;
    HoldTimer holdTimer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleWithHold)
};

/** Returns a switch without an image. */
std::unique_ptr<ToggleWithHold> makeToggleWithHold();

/** Returns a switch showing `image` inset by `imageInset` pixels. */
std::unique_ptr<ToggleWithHold> makeToggleWithHoldImage (std::unique_ptr<juce::Drawable> image, int imageInset);
