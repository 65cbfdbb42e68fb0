#pragma once

// The record button tab of the console configuration: two halves, "Press to Stop" on the
// left and "Press to Pause" on the right, each a picture of the record button, a round
// choice button and a box with the option's name and explanation. The round button and the
// whole box both choose the option; they write the console's SYSTEM
// `systemRecButtonSetting`, and the look changes when the console's value comes back.
// Message thread only.

#include "sync/ConsoleValueTypes.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/console/config/ConfigChoiceBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace TdSyncTypes
{
class MiscSystem;
}

class RecButtonConfig final : public juce::Component
{
public:
    /** A click target over an option box; it paints nothing and is not accessible. */
    class OverlayButton final : public juce::Button
    {
    public:
        OverlayButton();
        void paintButton (juce::Graphics&, bool, bool) override {}
    };

    /** The halves' order in the binding: left (stop), right (pause). */
    static constexpr int stopChoice = 0, pauseChoice = 1;

    /** Builds the page on the console's system record (which must outlive it). */
    explicit RecButtonConfig (TdSyncTypes::MiscSystem& misc);
    ~RecButtonConfig() override;

    DeviceConfigButton& getButton (int half) { return *buttons.at ((size_t)half); }
    OverlayButton& getOverlay (int half) { return *overlays.at ((size_t)half); }
    const juce::Label& getNameLabel (int half) const { return *nameLabels.at ((size_t)half); }
    juce::Colour getExplanationColour (int half) const { return binding.getColour (half); }
    juce::Rectangle<int> getBox (int half) const { return boxes.at ((size_t)half); }
    juce::Rectangle<int> getPictureArea (int half) const { return pictureAreas.at ((size_t)half); }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void update();

    ConfigChoiceBinding<RecButtonMode> binding;
    std::array<std::unique_ptr<DeviceConfigButton>, 2> buttons;
    std::array<std::unique_ptr<OverlayButton>, 2> overlays;
    std::array<std::unique_ptr<juce::Drawable>, 2> pictures;
    std::array<juce::Rectangle<int>, 2> pictureAreas;
    std::array<juce::Rectangle<int>, 2> boxes;
    std::array<std::unique_ptr<juce::Label>, 2> nameLabels;
    std::array<juce::String, 2> explanations;
    std::array<juce::Rectangle<int>, 2> explanationAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecButtonConfig)
};
