#pragma once

// The equaliser's panel of the channel processor chain: per band (high, mid, low from the
// top) a BELL rotary for its frequency and, in one cell, its GAIN or its Q rotary as the
// console's band mode says (the modes are console-wide, shared by every channel). A
// double-click on GAIN or Q, or a press held still for a second, swaps the band to the
// other; moving more than 5 px or releasing first cancels the hold. A band's rotaries dim
// while the band or the whole equaliser is off. Message thread only; the hold is counted
// by a 30 ms message-thread timer.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/TdSyncEnums.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/processors/ProcessorSelector.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class EQControls : public juce::Component, private juce::Timer
{
public:
    using EQParamMode = TdSyncTypes::EqParam::EQParamMode;
    /** The band modes in the order high, mid, low. */
    using BandModes = std::array<Property_Base<EQParamMode>, 3>;

    static constexpr int holdTickMs = 30;
    static constexpr int holdMs = 1000;

    /** Edits `equaliser`; `eqBandModes` choose GAIN (0) or Q (1) per band. Both outlive the panel. */
    EQControls (EqualiserProperties& equaliser, BandModes& eqBandModes);
    ~EQControls() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;

    /** Returns true while a press is being timed. */
    bool isHoldArmed() const { return isTimerRunning(); }
    /** Returns the ms counted since the press. */
    int getHoldElapsed() const noexcept { return holdElapsed; }

    std::unique_ptr<FrequencyRotary> lowBellRotary;
    std::unique_ptr<ParameterRotaryWithHold> lowGainRotary, lowQRotary;
    std::unique_ptr<FrequencyRotary> midBellRotary;
    std::unique_ptr<ParameterRotaryWithHold> midGainRotary, midQRotary;
    std::unique_ptr<FrequencyRotary> highBellRotary;
    std::unique_ptr<ParameterRotaryWithHold> highGainRotary, highQRotary;

    /** Counts one tick of the hold (the timer's callback, also stepped by tests). */
    void timerCallback() override;

private:
    void applyBandStates();
    void showLowMode (EQParamMode m);
    void showMidMode (EQParamMode m);
    void showHighMode (EQParamMode m);
    void cancelHold();
    /** Returns the mode change a gesture on `c` (a gain or Q rotary, or inside one) makes; empty for anything else. */
    std::function<void()> modeChangeFor (const juce::Component* c);

    EqualiserProperties& equaliser;
    BandModes& modes;
    RecordBinding binding;
    std::array<sigslot::scoped_connection, 7> connections;
    int holdElapsed = 0;
    std::function<void()> holdAction = [] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQControls)
};
