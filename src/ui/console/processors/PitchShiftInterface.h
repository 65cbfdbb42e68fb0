#pragma once

// The pitch shift editor of an effect pad: a power switch, Coarse (whole semitones) and
// Fine (tenths) rotaries on the one stored shift, and a display of it with its sign.
// Switching pitch shift on switches robot and voice disguise off. Message thread only.

#include "ui/common/KnobLookAndFeels.h"
#include "ui/console/processors/VoiceEffectEditor.h"

/** Returns the display text of a shift: "+7.0", "-3.5", "+0.0" (one decimal, a sign always). */
juce::String formatSemitones (float semitones);

class PitchShiftInterface final : public VoiceEffectEditor
{
public:
    /** A thumb on a dark track, up when on; "ON" and "OFF" beside it. */
    class PowerSwitch final : public EffectPowerSwitch
    {
    public:
        PowerSwitch();
        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<float> getTrack() const noexcept { return track; }
        juce::Rectangle<float> getThumb() const noexcept { return thumb; }

    private:
        void stateShown() override;

        juce::Label onLabel, offLabel;
        juce::Rectangle<float> track, thumb;
    };

    /** The shift's range in semitones. */
    static constexpr float lowest = -12.0f, highest = 12.0f;

    /** None of the arguments is owned; all outlive the editor. */
    PitchShiftInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads);
    ~PitchShiftInterface() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<float>& property) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    PowerSwitch& getPowerSwitch() noexcept { return powerSwitch; }
    juce::Slider& getCoarse() noexcept { return coarse; }
    juce::Slider& getFine() noexcept { return fine; }
    /** Returns the value display. */
    juce::Label& getDisplay() noexcept { return display; }

private:
    void attachSet (PadSet& set) override;

    PowerSwitch powerSwitch;
    juce::Slider coarse, fine;
    juce::Label coarseLabel, fineLabel, semitonesLabel, display;
    PitchShiftLookAndFeel look;
    std::unique_ptr<juce::Drawable> titleArt;
    juce::Rectangle<int> band, titleBox, coarseBox, fineBox, centreBox;
};
