#pragma once

// The robot voice editor of an effect pad: a power switch and the choice of three voices
// (Little, Medium, Big; stored as 0, 1/3 and 2/3) by a three-position rotary or by the three
// robot pictures above it, of which the chosen one is lit. Switching the robot on switches
// voice disguise and pitch shift off. Message thread only.

#include "ui/common/KnobLookAndFeels.h"
#include "ui/console/processors/VoiceEffectEditor.h"

#include <array>

/** Returns the voice a stored `robotMix` shows: its nearest position 0, 1 or 2 (halfway goes
    up, beyond the ends the end, NaN the first). */
int getShownRobotType (float robotMix) noexcept;

class RobotInterface final : public VoiceEffectEditor
{
public:
    /** One robot picture; it follows the pad's `robotMix` itself and lights up when its voice is shown. */
    class RobotTypeButton final : public juce::Button, private SyncPropertyBase<float>::Listener
    {
    public:
        /** `robotType` 0 Little, 1 Medium, 2 Big. */
        RobotTypeButton (SyncTree& tree, int robotType);
        ~RobotTypeButton() override;

        /** Binds to the set of the pad with this index; a negative index is ignored. */
        void setPad (int padIndex);

        /** Returns whether the picture is lit. */
        bool isSelected() const noexcept { return selected; }
        /** Returns the bound set, or null. */
        TdSyncEffects::EffectsParameters<0>* getParameters() const noexcept { return parameters.get(); }

        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        void syncPropertyChanged (SyncPropertyBase<float>& property) override;

        SyncTree& syncTree;
        const int robotType;
        std::shared_ptr<TdSyncTypes::PadEffects> padEffects;
        std::shared_ptr<TdSyncEffects::EffectsParameters<0>> parameters;
        bool selected = false;
        std::unique_ptr<juce::Drawable> picture;
        juce::Rectangle<int> pictureArea;
        RecordBinding mixListener;
    };

    /** A lever on a hexagonal nut between an "I" and an "O" mark. */
    class PowerSwitch final : public EffectPowerSwitch
    {
    public:
        PowerSwitch();
        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> onMark, offMark, base, leverOn, leverOff;
        juce::Rectangle<int> top, bottom, middle, upperHalf, lowerHalf;
    };

    /** None of the arguments is owned; all outlive the editor. */
    RobotInterface (SyncTree& tree, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads);
    ~RobotInterface() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void syncPropertyChanged (SyncPropertyBase<float>& property) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    PowerSwitch& getPowerSwitch() noexcept { return powerSwitch; }
    juce::Slider& getRobotType() noexcept { return rotary; }
    RobotTypeButton& getRobotButton (int type) noexcept { return *robots[(size_t)type]; }

private:
    void attachSet (PadSet& set) override;
    void effectPadMet (int padIndex) override;

    juce::Slider rotary;
    RobotLookAndFeel look;
    std::array<std::unique_ptr<RobotTypeButton>, 3> robots;
    PowerSwitch powerSwitch;
    std::unique_ptr<juce::Drawable> titleArt;
    juce::Path separatorTop, separatorBottom, grilleBar, positionDot;
    juce::Point<float> rotaryCentre;
    juce::Rectangle<float> titleBox;
};
