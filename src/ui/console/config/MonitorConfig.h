#pragma once

// The Monitor page of the device configuration panel: three round on/off buttons, each with
// a caption and an explanation below it, for the monitor output's auto-mute, the Bluetooth
// output's auto-mute and the fixed monitor level. A click writes the opposite of the
// console's value; the buttons follow the console.
//
// Message thread only.

#include "sync/SyncPropertyBase.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

template <typename T>
class SyncProperty;

namespace TdSyncTypes
{
class Output;
}

class MonitorConfig final : public juce::Component,
                            private SyncPropertyBase<bool>::Listener
{
public:
    static constexpr int numRows = 3;

    /** The record outlives the page. Reads it, writes nothing. */
    explicit MonitorConfig (TdSyncTypes::Output& output);
    ~MonitorConfig() override;

    DeviceConfigButton& getButton (int row) noexcept { return *buttons[(size_t)row]; }
    const juce::Label& getCaption (int row) const noexcept { return captions[(size_t)row]; }
    juce::Rectangle<int> getExplanationArea (int row) const noexcept { return explanationAreas[(size_t)row]; }
    const juce::String& getExplanation (int row) const noexcept { return explanations[(size_t)row]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    /** Shows a row's value on its button; announced while the page shows. */
    void valueChanged (int row);

    TdSyncTypes::Output& output;
    std::array<SyncProperty<bool>*, numRows> properties;
    std::array<std::unique_ptr<DeviceConfigButton>, numRows> buttons;
    std::array<juce::Label, numRows> captions;
    std::array<juce::String, numRows> explanations;
    std::array<juce::Rectangle<int>, numRows> explanationAreas;
    RecordBinding listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonitorConfig)
};
