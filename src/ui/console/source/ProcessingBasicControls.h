#pragma once

// The basic view of a console channel's source processing: three knobs, "Depth", "Sparkle"
// and "Punch", each an amount from 0 to 100, linked both ways to the tone record that the
// property engine keeps on the selected channel. Building it writes nothing; a turn of a
// knob is the only thing that sets the record. Message thread only.

#include "devices/DepthSparklePunchInfo.h"
#include "sync/Signals.h"
#include "ui/common/KnobLookAndFeels.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/source/ConfigRotarySlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class ProcessingBasicControls : public juce::Component
{
public:
    /** Both must outlive the controls. */
    ProcessingBasicControls (sigslot::signal<>& closeColourSelector, DepthSparklePunchInfo& tone);
    ~ProcessingBasicControls() override;

    /** Disables the knobs, hides their value arcs and draws at 40 % while bypassed. */
    void setBypassed (bool bypassed);

    /** Returns a knob: 0 depth, 1 sparkle, 2 punch. */
    ConfigRotarySlider& getRotary (int index) { return *rotaries[(size_t)index]; }
    /** Returns a knob's label: 0 depth, 1 sparkle, 2 punch. */
    juce::Label& getLabel (int index) { return labels[(size_t)index]; }

    /** Emits the close signal; presses on the knobs land here too. */
    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

private:
    DepthSparklePunchInfo& tone;
    sigslot::signal<>& closeColourSelector;
    std::array<std::unique_ptr<ConfigRotarySlider>, 3> rotaries;
    std::array<juce::Label, 3> labels;
    std::unique_ptr<ASLookAndFeel> lookAndFeel;
    RecordBinding binding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessingBasicControls)
};
