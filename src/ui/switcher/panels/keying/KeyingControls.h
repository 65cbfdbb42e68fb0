#pragma once

// The small controls of the keying panel: a named slider row with a percentage read-out,
// the GREEN / BLUE choice of the chroma key colour, and the set-up of the panel's numeric
// rows. Each control exposes one observable property, which the panel links with the
// edited input.
//
// Message thread only.

#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/panels/keying/KeyingPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

/** A slider row bound to one float: the name above, the slider below with the value shown
    as a whole percentage of the range at its right. The mouse wheel does not move it, so
    scrolling the panel never retunes the keyer. */
class KeyingPanel::Parameter : public juce::Component,
                               public juce::Slider::Listener
{
public:
    Parameter (const juce::String& name, float minimum, float maximum, uint64_t steps);
    ~Parameter() override;

    Property_Base<float> value{0.0f};

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    juce::Slider& getSlider() noexcept { return slider; }

    void resized() override;
    void sliderValueChanged (juce::Slider* s) override;

private:
    void showValue (float v);

    juce::Label nameLabel;
    juce::Label valueLabel;
    juce::Slider slider;
    const float minimum;
    const float maximum;
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Parameter)
};

/** GREEN or BLUE: the chroma key colour as an RGB integer (0xFF00 green, 0xFF blue). Any
    other colour shows as the one of the two it is closer to; equal bytes count as green. */
class KeyingPanel::ColourSelector : public juce::Component,
                                    public juce::Button::Listener
{
public:
    static constexpr uint32_t green = 0xFF00u;
    static constexpr uint32_t blue = 0xFFu;

    /** True when the colour reads as blue: its green byte is below its blue byte. */
    static bool isBlue (uint32_t colour) noexcept;

    /** `input` (the edited camera input) must outlive the selector. */
    explicit ColourSelector (ZantorInfo::VideoInputInfo& input);
    ~ColourSelector() override;

    Property_Base<uint32_t> keyColour{green};

    juce::TextButton& getGreenButton() noexcept { return greenButton; }
    juce::TextButton& getBlueButton() noexcept { return blueButton; }

    void buttonClicked (juce::Button* button) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void showColour (uint32_t colour);
    void refreshEnablement();

    ZantorInfo::VideoInputInfo& input;
    juce::TextButton greenButton;
    juce::TextButton blueButton;
    sigslot::scoped_connection colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSelector)
};

/** Prepares one of the numeric rows' labels and adds it to `panel`, hidden. */
void configureKeyingLabel (juce::Component& panel, juce::Label& label, const juce::String& text);

/** Prepares a numeric editor (digits and "." only, at most 10 characters), makes `panel` its
    listener and adds it to `panel`, hidden. */
void configureNumericEditor (KeyingPanel& panel, juce::TextEditor& editor);
