#pragma once

// The voice disguise editor of an effect pad: artwork and a large lever switch with two
// lamps; the effect has no other setting. Switching voice disguise on switches robot and
// pitch shift off. Message thread only.

#include "ui/console/processors/VoiceEffectEditor.h"

class VoiceDisguiseInterface final : public VoiceEffectEditor
{
public:
    /** A red thumb in a grooved slot (up when on) and an ON and an OFF lamp. */
    class PowerSwitch final : public EffectPowerSwitch
    {
    public:
        PowerSwitch();
        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<float> getSlot() const noexcept { return slot; }
        juce::Rectangle<float> getThumb() const noexcept { return thumb; }
        juce::Rectangle<float> getOnLamp() const noexcept { return onLamp.getBounds(); }
        juce::Rectangle<float> getOffLamp() const noexcept { return offLamp.getBounds(); }

    private:
        void stateShown() override;

        juce::Label onLabel, offLabel;
        juce::Path topCap, bottomCap, groove, onLamp, offLamp;
        juce::Rectangle<float> slot, thumb;
    };

    /** None of the arguments is owned; all outlive the editor. */
    VoiceDisguiseInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads);

    void buttonClicked (juce::Button* button) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    PowerSwitch& getPowerSwitch() noexcept { return powerSwitch; }

private:
    void attachSet (PadSet& set) override;

    PowerSwitch powerSwitch;
    std::unique_ptr<juce::Drawable> disc, picture, titleArt;
    juce::ColourGradient background;
    juce::Rectangle<int> discBox, pictureBox, titleBox;
};
