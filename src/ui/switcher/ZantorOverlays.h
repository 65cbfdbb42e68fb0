#pragma once

// Overlays the switcher windows and their panels put over their own content: the transfer
// progress veil, the busy spinner and the connection-lost veil. Their owners add them as
// children over the area to block and lay them out; the progress overlay and the spinner
// show and hide themselves through their properties, the connection-lost veil is shown and
// hidden by its owner.
//
// Message thread only.

#include "sync/Property.h"
#include "ui/common/OnScreenProgressBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

/** A veil with a title and a thin progress bar, which turns into the title as a message and
    a CLOSE button once the work is finished. */
class ZANTORProgressOverlay : public juce::Component
{
public:
    ZANTORProgressOverlay();
    ~ZANTORProgressOverlay() override;

    /** The overlay is visible while true; CLOSE sets it false. */
    Property_Base<bool> active{false};
    /** While true CLOSE replaces the progress bar. */
    Property_Base<bool> finished{false};
    /** The text shown: one line above the bar, or the message once finished. */
    Property_Base<juce::String> title;
    /** The fraction done, 0 to 1. */
    Property_Base<float> progress{0.0f};

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::ProgressBar& getProgressBar() { return progressBar; }
    juce::TextButton& getCloseButton() { return closeButton; }
    /** The value the progress bar shows. */
    double getProgressValue() const { return progressValue; }

private:
    void activeChanged (bool isActive);

    double progressValue = 0.0;
    OnScreenProgressBar progressBar{progressValue};
    juce::TextButton closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZANTORProgressOverlay)
};

/** A busy indicator: an arc that grows to a full ring in 8 s, shrinks back in 8 s and turns
    once every 3 s, drawn 20 times a second while `spinning` is true. */
class ProgressSpinner : public juce::Component,
                        public juce::Timer
{
public:
    /** The clock of the motion in milliseconds; tests give their own. */
    using Clock = std::function<int64_t()>;

    /** `thicknessRatio` is the ring's thickness as a share of the width. Without a clock the
        framework's millisecond counter is used. */
    ProgressSpinner (juce::Colour arcColour, juce::Colour trackColour, float thicknessRatio, Clock clock = {});
    ~ProgressSpinner() override;

    /** True shows the spinner and starts it from an empty arc; false stops and hides it. */
    Property_Base<bool> spinning{false};

    void paint (juce::Graphics& g) override;
    /** One step of the motion by the time passed since the last. */
    void timerCallback() override;

    float getSweep() const { return sweep; }
    float getRotation() const { return rotation; }
    bool isShrinking() const { return shrinking; }

private:
    void spinningChanged (bool on);

    const juce::Colour arcColour;
    const juce::Colour trackColour;
    const float thicknessRatio;
    Clock clock;
    float startAngle = 0.0f;
    float sweep = 0.0f;
    float rotation = 0.0f;
    bool shrinking = false;
    int64_t lastTickMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressSpinner)
};

/** A veil with the words "CONNECTION LOST" on one line. */
class DisconnectedOverlay : public juce::Component
{
public:
    DisconnectedOverlay() = default;

    void paint (juce::Graphics& g) override;

    /** The words shown (not translated). */
    static constexpr const char* text = "CONNECTION LOST";
};
