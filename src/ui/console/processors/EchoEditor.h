#pragma once

// The echo editor: power switch, Level, Delay and Decay, and the Low Cut and High Cut
// filters of one echo block. EchoInterface edits an effect pad's echo and follows the
// selected pad; ChannelEcho edits a channel's echo and follows the configured channel.
// Each rotary shows the stored normalised value itself. Message thread only.

#include "ui/common/KnobLookAndFeels.h"
#include "ui/console/processors/VoiceEffectEditor.h"

#include <array>

class EchoEditor : public VoiceEffectEditor
{
public:
    /** A lever on a hexagonal nut: up when on, down when off; "ON" above, "OFF" below. */
    class PowerSwitch final : public EffectPowerSwitch
    {
    public:
        PowerSwitch();
        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        /** Returns the area between the captions, where clicks toggle. */
        juce::Rectangle<int> getMiddleArea() const noexcept { return middle; }

    private:
        void stateShown() override;

        juce::Label onLabel, offLabel;
        std::unique_ptr<juce::Drawable> base, leverOn, leverOff;
        juce::Rectangle<int> middle, upperHalf, lowerHalf;
    };

    enum Rotary
    {
        level,
        delay,
        decay,
        lowCut,
        highCut
    };

    ~EchoEditor() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<float>& property) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    PowerSwitch& getPowerSwitch() noexcept { return powerSwitch; }
    juce::Slider& getRotary (Rotary r) noexcept { return rotaries[(size_t)r]; }
    /** Returns the bound echo block, or null. */
    TdSyncEffects::Echo<0>* getEcho() const noexcept { return echo; }

protected:
    /** The pad variant's base. */
    EchoEditor (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads);
    /** The channel variant's base. */
    EchoEditor (SyncTree& tree, Property_Base<int>& channelIndex);

    /** Listens to the block's six properties and shows them. */
    void bindEcho (TdSyncEffects::Echo<0>& block);
    void detached() override { echo = nullptr; }

    /** Gives the rotaries their descriptions. */
    void describeRotaries (const juce::String& lowCutDescription, const juce::String& highCutDescription);

private:
    void build();
    TdSyncEffects::ParameterProperty<>* propertyOf (const juce::Slider& slider) const;

    TdSyncEffects::Echo<0>* echo = nullptr;
    PowerSwitch powerSwitch;
    std::array<juce::Slider, 5> rotaries;
    std::array<juce::Label, 5> titles;
    std::array<juce::Label, 4> rangeLabels;
    EchoLookAndFeel echoLook;
    ReverbLookAndFeel cutLook{0};
    std::unique_ptr<juce::Drawable> titleArt;
    juce::Rectangle<int> header, body, titleBox;
    std::array<juce::Rectangle<int>, 4> dots;
};

/** The echo of an effect pad, following `selectedPad`. */
class EchoInterface final : public EchoEditor
{
public:
    /** None of the arguments is owned; all outlive the editor. */
    EchoInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads);

private:
    void attachSet (PadSet& set) override { bindEcho (set.echo); }
};

/** The echo of a console channel, following the channel configuration's `channelIndex`. */
class ChannelEcho final : public EchoEditor
{
public:
    /** None of the arguments is owned; both outlive the editor. */
    ChannelEcho (SyncTree& tree, Property_Base<int>& channelIndex);

private:
    std::shared_ptr<void> attachChannel (int channel) override;
};
