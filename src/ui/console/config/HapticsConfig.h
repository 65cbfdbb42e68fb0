#pragma once

// The haptics tab of the console configuration: three columns (no feedback, feedback on
// hold, feedback always on), each a pictogram, a round choice button and a three-line
// caption, white for the lit choice and grey for the others. A click writes the console's
// SYSTEM `systemHapticSetting`; the look changes when the console's value comes back.
// Message thread only.

#include "sync/ConsoleValueTypes.h"
#include "sync/SyncProperty.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/console/config/ConfigChoiceBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class HapticsConfig final : public juce::Component
{
public:
    static constexpr int numChoices = 3;

    /** Builds the page on the console's tree (which must outlive it). */
    explicit HapticsConfig (SyncTree& tree);
    ~HapticsConfig() override;

    DeviceConfigButton& getButton (int column) { return *buttons.at ((size_t)column); }
    const juce::String& getCaption (int column) const { return captions.at ((size_t)column); }
    juce::Colour getCaptionColour (int column) const { return binding.getColour (column); }
    juce::Rectangle<int> getCaptionBox (int column) const { return captionBoxes.at ((size_t)column); }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void update();

    SyncProperty<HapticMode> hapticSetting;
    ConfigChoiceBinding<HapticMode> binding;
    std::array<std::unique_ptr<DeviceConfigButton>, numChoices> buttons;
    std::unique_ptr<juce::Drawable> fingertip, arcs, clock;
    std::array<juce::Point<float>, 3> fingertipCentres;
    std::array<juce::Point<float>, 2> arcCentres;
    juce::Point<float> clockCentre;
    std::array<juce::String, numChoices> captions;
    std::array<juce::Rectangle<int>, numChoices> captionBoxes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HapticsConfig)
};
