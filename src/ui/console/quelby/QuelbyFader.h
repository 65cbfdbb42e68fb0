#pragma once

// The streaming console's level fader: a vertical slider from 0 to 1 in steps of 0.01,
// drawn by its own QuelbyLookAndFeel. It tells its owner whether the user holds it and when
// the mouse is released with Ctrl held (the reset gesture). It writes nothing itself.
// Message thread only.

#include "sync/Signals.h"
#include "ui/common/FaderLookAndFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QuelbyFader final : public juce::Component
{
public:
    QuelbyFader();
    ~QuelbyFader() override;

    /** Emitted when the mouse is released over the slider with Ctrl held. */
    sigslot::signal<> ctrlReleased;

    juce::Slider& getSlider() noexcept { return slider; }
    /** Returns true while the mouse holds the slider. */
    bool isDragging() const noexcept { return dragging; }
    /** Sets the slider's description for accessibility clients. */
    void setAccessibleDescription (const juce::String& text) { slider.setDescription (text); }

    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    bool dragging = false;
    QuelbyLookAndFeel lookAndFeel;
    juce::Slider slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelbyFader)
};
