#pragma once

// The megaphone editor of an effect pad: a power button and the intensity in ten steps
// (k / 9, labelled 1 to 10). It switches no other effect off. Message thread only.

#include "ui/common/KnobLookAndFeels.h"
#include "ui/console/processors/VoiceEffectEditor.h"

#include <array>

class MegaPhoneInterface final : public VoiceEffectEditor
{
public:
    /** A round face with a lamp above it that glows while on. */
    class PowerButton final : public EffectPowerSwitch
    {
    public:
        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<float> getFace() const noexcept { return face; }
        juce::Rectangle<float> getLamp() const noexcept { return lamp; }

    private:
        juce::Rectangle<float> face, lamp;
    };

    /** The intensity's steps. */
    static constexpr int steps = 10;

    /** None of the arguments is owned; all outlive the editor. */
    MegaPhoneInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads);
    ~MegaPhoneInterface() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<float>& property) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    PowerButton& getPowerButton() noexcept { return powerButton; }
    juce::Slider& getIntensity() noexcept { return intensity; }
    /** Returns the step the rotary shows, 1 to 10. */
    int getShownStep() const;

private:
    void attachSet (PadSet& set) override;

    PowerButton powerButton;
    juce::Slider intensity;
    juce::Label powerTitle, intensityTitle;
    std::array<juce::Label, steps> scale;
    std::array<juce::Path, steps> dots;
    MegaPhoneLookAndFeel look;
    std::unique_ptr<juce::Drawable> picture, titleArt;
    juce::ColourGradient background;
    juce::Rectangle<int> knobArea, pictureBox, titleBox;
};
