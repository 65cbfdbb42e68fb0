#pragma once

// The knob of a channel's basic processing amounts (depth, sparkle, punch): a rotary slider
// with an icon in its middle, mirrored in `value`, which the owner links to the amount it
// edits. The knob neither reads nor writes a device; its look comes from its owner.
//
// Only a turn of the knob sets `value`. A value the knob cannot show (outside its range) is
// shown clamped, but the clamped figure is never written back: the amount stays what the
// device holds until the user turns the knob. Message thread only.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ConfigRotarySlider : public juce::Component,
                           private juce::Slider::Listener
{
public:
    /** The icon in the knob's middle: 0 depth, 1 sparkle, 2 punch; other indices draw none. */
    explicit ConfigRotarySlider (int iconIndex);
    ~ConfigRotarySlider() override;

    /** The amount the knob shows; set by a turn of the knob, followed by the knob otherwise. */
    Property_Base<unsigned char> value{0};

    /** Forwards the range and step to the knob. */
    void setRange (double minimum, double maximum, double step);

    /** Returns the knob (for its owner's look-and-feel, accessibility and tests). */
    juce::Slider& getSlider() noexcept { return knob; }

    /** The icon layer over the knob; it lets every click through. */
    class ImageOverlay : public juce::Component
    {
    public:
        explicit ImageOverlay (int iconIndex);

        /** Returns where the icon is drawn. */
        juce::Rectangle<float> getIconArea() const noexcept { return iconArea; }
        /** Returns true when the index named an icon. */
        bool hasIcon() const noexcept { return icon != nullptr; }

        void resized() override;
        void paint (juce::Graphics& g) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        float iconWidth = 0.0f, iconHeight = 0.0f;
        juce::Rectangle<float> iconArea;
    };

    /** Returns the icon layer. */
    ImageOverlay& getOverlay() noexcept { return *overlay; }

    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    void sliderValueChanged (juce::Slider* slider) override;
    void onValueChanged (unsigned char v);

    std::unique_ptr<ImageOverlay> overlay;
    juce::Slider knob;
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigRotarySlider)
};
