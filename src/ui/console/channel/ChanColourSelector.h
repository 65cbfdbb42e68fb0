#pragma once

// The colour controls in the top band of a channel configuration page: the colour button
// (a picker icon and a swatch of the shown channel's source colour) and the drop-down
// selector that writes a new colour for that source. Only the user's moves of the selector
// write; following the channel, or placing the thumb on the source's colour, writes nothing.
//
// Message thread only.

#include "ui/common/FaderLookAndFeels.h"
#include "ui/console/channel/ChanConfigCompBase.h"

class ChanConfigCompBase::ColorPickSlider final : public juce::Component, private juce::Slider::Listener
{
public:
    /** Follows `selectedChannel`; emits `channelColourChanged` after each write. */
    ColorPickSlider (SyncTree& tree, Property_Base<int>& selectedChannel, sigslot::signal<juce::Colour>& channelColourChanged);
    ~ColorPickSlider() override;

    /** Binds the records of a channel and its source and offers the source's colours; -1 is ignored. */
    void onSelectedChannelChanged (int channel);
    /** Moves the thumb to a colour's list position (0 when it is not offered), writing nothing. */
    void setColour (juce::Colour colour);

    juce::Slider& getSlider() noexcept { return slider; }
    const ColorsSliderLookAndFeel& getColours() const noexcept { return *lookAndFeel; }
    /** Returns the source the selector colours, -1 while none. */
    int getSource() const noexcept { return boundSource; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void sliderValueChanged (juce::Slider* changed) override;

    SyncTree& tree;
    sigslot::signal<juce::Colour>& channelColourChanged;
    std::unique_ptr<TdSyncTypes::Channel> channel;
    std::unique_ptr<TdSyncTypes::InputSource> source;
    /** The source `source` was built for; -1 while none. */
    int boundSource = -1;
    std::unique_ptr<ColorsSliderLookAndFeel> lookAndFeel;
    juce::Slider slider;
    sigslot::scoped_connection channelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorPickSlider)
};

class ChanConfigCompBase::ColorPickButton final : public juce::Button
{
public:
    ColorPickButton (SyncTree& tree, Property_Base<int>& selectedChannel, sigslot::signal<juce::Colour>& channelColourChanged,
                     sigslot::signal<int>& channelSourceChanged);
    ~ColorPickButton() override;

    /** Re-reads the swatch from a channel's source; -1 is ignored, a channel without a source shows none. */
    void onChannelChanged (int channel);
    /** Takes a new colour for the swatch. */
    void onChannelColourChanged (juce::Colour colour);

    juce::Colour getSwatchColour() const noexcept { return swatchColour; }
    juce::Rectangle<int> getSwatchBox() const noexcept { return swatchBox; }
    juce::Rectangle<int> getIconBox() const noexcept { return iconBox; }

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    SyncTree& tree;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> swatchBox, iconBox;
    juce::Colour swatchColour;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorPickButton)
};

/** Returns the swatch's darker lower colour: red, green and blue times 5/6, truncated. */
juce::Colour darkerSwatchColour (juce::Colour colour) noexcept;
