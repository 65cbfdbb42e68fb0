#pragma once

// The toggle rows of the source setup page: a caption on the left and an on/off switch on
// the right. The switch flips the toggle's `state` on each click and writes nothing else;
// the page links `state` with a console value, so whatever is linked follows.
// Message thread only.

#include "sync/Property.h"
#include "ui/common/OnOffButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The colour signal of the channel configuration page. */
using ChannelColourSignal = sigslot::signal<juce::Colour>;

/** A switch with its state and its colour; the subclasses draw the caption. */
class ConfigToggleBase : public juce::Component
{
public:
    /** The switch's state, false at start; each click inverts it. */
    Property_Base<bool> state{false};
    /** The switch (text height 16), bound to `state`. */
    OnOffButton toggleSwitch{&state};
    /** The rectangle left of the switch, set by `resized`. */
    juce::Rectangle<int> captionArea;

    /** Builds the switch; each emission of `colourSignal` recolours it. */
    explicit ConfigToggleBase (ChannelColourSignal& colourSignal);
    ~ConfigToggleBase() override;

    /** Sets the switch's accessible description. */
    void setDescription (const juce::String& text);

    /** Puts the switch (at most 78 wide) on the right and the caption area left of it. */
    void resized() override;

    /** Returns the colour the switch was last given (transparent before any). */
    juce::Colour getSwitchColour() const noexcept { return switchColour; }

    /** The width of the switch when there is room. */
    static constexpr int switchWidth = 78;

    /** Recolours the switch and remembers the colour. */
    void setSwitchColour (juce::Colour colour);

private:
    juce::Colour switchColour;
    sigslot::scoped_connection colourConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfigToggleBase)
};

/** A toggle with a text caption: "P48", "Ø" and "Pad". */
class MicConfigToggle : public ConfigToggleBase
{
public:
    /** The caption, in white at 18.5, centred. */
    juce::Label caption;

    /** Builds the toggle with the caption text as given (the caller translates). */
    MicConfigToggle (ChannelColourSignal& colourSignal, const juce::String& captionText);

    /** Lays out the switch and gives the caption the caption area. */
    void resized() override;

    /** Returns a new toggle; "P48" and "Pad" are translated, "Ø" is not. */
    static std::unique_ptr<MicConfigToggle> create (ChannelColourSignal& colourSignal, const juce::String& captionText);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicConfigToggle)
};

/** The colour of the instrument mode, the twelfth of the source colours. */
inline const juce::Colour instrumentColour{0xff00cbf8u};

/** The streaming console's instrument toggle: an instrument-jack icon as caption; on
    channel 0 the switch takes the instrument colour while the microphone type is 1. */
class InstToggle : public ConfigToggleBase
{
public:
    /** Builds the toggle for the page's selected channel, microphone type and input colour
        (not owned; they outlive the toggle). */
    InstToggle (ChannelColourSignal& colourSignal, Property_Base<int>& selectedChannel, Property_Base<int>& microphoneType,
                Property_Base<juce::Colour>& inputColour);
    ~InstToggle() override;

    /** Draws the icon fitted in the caption area. */
    void paint (juce::Graphics& g) override;

    /** Returns the icon (may be null). */
    const juce::Drawable* getIcon() const noexcept { return icon.get(); }

private:
    void applyModeColour();

    std::unique_ptr<juce::Drawable> icon;
    Property_Base<int>& selectedChannel;
    Property_Base<int>& microphoneType;
    Property_Base<juce::Colour>& inputColour;
    sigslot::scoped_connection channelConnection, typeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstToggle)
};
