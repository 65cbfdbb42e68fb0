#pragma once

// One button of a "Momentary" / "Latching" pair. It holds no pad data: its owner listens to
// its clicks, writes the pad's trigger-mode property and tells it whether it is selected.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class TriggerModeButton : public juce::Button
{
public:
    /** Mode 0 reads "Momentary", 1 "Latching", any other nothing. */
    explicit TriggerModeButton (int mode);
    ~TriggerModeButton() override;

    /** Marks the button selected (caption colour 65) or not (64) and repaints. */
    void setSelected (bool selected);
    bool isSelected() const noexcept { return selected; }

    juce::Label& getCaption() noexcept { return caption; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override;

    /** Paints the face of a choice button: a rounded rectangle (corner 5) in a vertical
        gradient from colour 112 (selected) or 111 at the top to that colour darkened
        (selected) or lightened by 5/7 at the bottom. */
    static void paintChoiceFace (juce::Graphics& g, juce::Rectangle<int> area, bool selected);

    /** Returns the caption of a mode, translated. */
    static juce::String captionFor (int mode);

private:
    juce::Label caption;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggerModeButton)
};
