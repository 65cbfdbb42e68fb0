#pragma once

// The four wide buttons of the source setup page: pair or unpair a wireless transmitter,
// step the linked transmitter's Gainwise mode or its pad, open the routing of a USB or
// Bluetooth source's output, open the pad editor. The page owns them, places them and gives
// each its click action. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace source_setup
{
/** A wide button (with the framework's settable tooltip) and a centred label over a vertical gradient; the subclasses pick the
    gradient's top colour (pressed or not) and how much darker its bottom is. */
class WideButton : public juce::Button
{
public:
    WideButton();

    /** Sets the label text and the accessible description. */
    void setText (const juce::String& text);
    /** Returns the label text. */
    juce::String getText() const { return label.getText(); }
    juce::Label& getLabel() noexcept { return label; }

    /** Returns the gradient's top colour, pressed or not. */
    virtual juce::Colour topColour (bool down) const = 0;
    /** Returns the gradient's bottom colour for a top colour. */
    virtual juce::Colour bottomColour (juce::Colour top) const;

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

protected:
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WideButton)
};

/** Pairs the console's receiver with a transmitter for the input, or unpairs the linked one. */
class PairDeviceButton : public WideButton
{
public:
    juce::Colour topColour (bool down) const override;
};

/** Shows and steps the linked transmitter's Gainwise mode, or toggles its pad. */
class GainwiseAndPadButton : public WideButton
{
public:
    GainwiseAndPadButton();

    /** Light face with dark text while on, dark face with white text while off. */
    void setOn (bool on);
    bool isOn() const noexcept { return on; }
    juce::Colour getStateColour() const noexcept { return stateColour; }

    juce::Colour topColour (bool down) const override;

private:
    juce::Colour stateColour;
    bool on = false;
};

/** "Output Routing": opens the device configuration's routing of the source's output. */
class OutputRoutButton : public WideButton
{
public:
    OutputRoutButton();
    juce::Colour topColour (bool down) const override;
};

/** "Configure NIMBL Pads": opens the pads page. */
class ConfigurePadsButton : public WideButton
{
public:
    ConfigurePadsButton();
    juce::Colour topColour (bool down) const override;
    juce::Colour bottomColour (juce::Colour top) const override;
};
} // namespace source_setup
