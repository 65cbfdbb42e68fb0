#pragma once

// The reverb editor: a rocker power switch, Level, Low Cut and High Cut, and the room model
// (five sizes from a small room to a large hall, stored as position / 5). ReverbInterface
// edits an effect pad's reverb and follows the selected pad; ChannelReverb edits a
// channel's reverb and follows the configured channel. Message thread only.

#include "ui/common/KnobLookAndFeels.h"
#include "ui/console/processors/VoiceEffectEditor.h"

#include <array>

/** Returns the (translated) name of a room model position 0 to 4; empty for others. */
juce::String getReverbModelName (int position);

class ReverbEditor : public VoiceEffectEditor
{
public:
    /** A rocker: the thumb fills the upper half when on, the lower half when off. */
    class PowerSwitch final : public EffectPowerSwitch
    {
    public:
        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        /** Returns the thumb's rectangle. */
        juce::Rectangle<float> getThumb() const noexcept { return thumb; }

    private:
        void stateShown() override;

        juce::Rectangle<float> thumb;
    };

    enum Rotary
    {
        level,
        lowCut,
        highCut,
        sizeModel
    };

    /** The number of room models. */
    static constexpr int models = 5;

    ~ReverbEditor() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<float>& property) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    PowerSwitch& getPowerSwitch() noexcept { return powerSwitch; }
    juce::Slider& getRotary (Rotary r) noexcept { return rotaries[(size_t)r]; }
    /** Returns the label showing the room model's name. */
    juce::Label& getModelName() noexcept { return modelName; }
    /** Returns the bound reverb block, or null. */
    TdSyncEffects::Reverb<0>* getReverb() const noexcept { return reverb; }

protected:
    ReverbEditor (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads);
    ReverbEditor (SyncTree& tree, Property_Base<int>& channelIndex);

    /** Listens to the block's five properties and shows them. */
    void bindReverb (TdSyncEffects::Reverb<0>& block);
    void detached() override { reverb = nullptr; }

    /** Gives the rotaries their descriptions (Level is the same for both variants). */
    void describeRotaries (const juce::String& lowCut, const juce::String& highCut, const juce::String& sizeModel);

private:
    void build();
    TdSyncEffects::ParameterProperty<>* propertyOf (const juce::Slider& slider) const;

    enum Caption
    {
        levelTitle,
        lowCutTitle,
        highCutTitle,
        levelMin,
        levelMax,
        lowCutMin,
        lowCutMax,
        highCutMin,
        highCutMax,
        switchOn,
        switchOff,
        sizeS,
        sizeM,
        sizeL,
        sizeXL,
        sizeXXL,
        captionCount
    };

    TdSyncEffects::Reverb<0>* reverb = nullptr;
    PowerSwitch powerSwitch;
    std::array<juce::Slider, 4> rotaries;
    std::array<juce::Label, captionCount> captions;
    juce::Label modelName;
    ReverbLookAndFeel levelLook{1}, cutLook{0}, sizeLook{2};
    std::unique_ptr<juce::Drawable> titleArt;
    juce::Rectangle<int> frame, titleBox, modelBox;
    juce::Path framePath;
    std::array<juce::Point<int>, 4> centres;
    // Per 0..1 rotary: the stem and the two barbs of its end marks; then the size tick.
    std::array<juce::Path, 10> marks;
};

/** The reverb of an effect pad, following `selectedPad`. */
class ReverbInterface final : public ReverbEditor
{
public:
    /** None of the arguments is owned; all outlive the editor. */
    ReverbInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads);

private:
    void attachSet (PadSet& set) override { bindReverb (set.reverb); }
};

/** The reverb of a console channel, following the channel configuration's `channelIndex`. */
class ChannelReverb final : public ReverbEditor
{
public:
    /** None of the arguments is owned; both outlive the editor. */
    ChannelReverb (SyncTree& tree, Property_Base<int>& channelIndex);

private:
    std::shared_ptr<void> attachChannel (int channel) override;
};
