#pragma once

// The noise gate's panel of the channel processor chain: six rotaries over the channel's
// noise-gate record, hold and release shown in ms but held in seconds, the range shown as
// attenuation but held negative. The RANGE law follows the console: board type 2 with a
// firmware version containing "1.1." counts the attenuation itself (depth mode), every
// other console 100 minus it. A record change shows every field without writing anything
// back. Message thread only.

#include "devices/MicProcessingParams.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "ui/console/processors/ProcessorPanelLook.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class NoiseGateControls : public juce::Component, private SyncPropertyBase<int>::Listener
{
public:
    /** Edits `noiseGate`; reads the console's board type and firmware version from `syncTree`. */
    NoiseGateControls (Property_Base<NoiseGateParams>& noiseGate, SyncTree& syncTree);
    ~NoiseGateControls() override;

    void resized() override;

    std::unique_ptr<ParameterRotary> thresholdRotary;
    std::unique_ptr<AttackRotary> attackRotary, holdRotary, releaseRotary;
    std::unique_ptr<GateRangeRotary> rangeRotary;
    std::unique_ptr<HysteresisRotary> hysteresisRotary;

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void showParams (const NoiseGateParams& p);
    void applyBoardRule (int boardType);

    Property_Base<NoiseGateParams>& noiseGate;
    SyncProperty<int> boardType;
    SyncProperty<juce::String> firmwareVersion;
    ProcessorPanels::ShowingGuard guard;
    sigslot::scoped_connection noiseGateConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseGateControls)
};
