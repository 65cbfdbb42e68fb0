#pragma once

// The panning's panel of the channel processor chain: one PAN rotary for a mono source, LEFT
// and RIGHT for a stereo pair. The positions are percent (0 full left, 50 the centre, 100
// full right), as the rotaries show them, so they are linked without scaling. Switched off,
// all three dim, shown or not. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/processors/ProcessorSelector.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class PanningControls : public juce::Component
{
public:
    /** Edits `panning`; `stereoSource` chooses the rotaries. Both outlive the panel. */
    PanningControls (PanningProperties& panning, Property_Base<bool>& stereoSource);
    ~PanningControls() override;

    void resized() override;

    std::unique_ptr<PanRotary> panRotary, leftRotary, rightRotary;

private:
    void applyState();

    PanningProperties& panning;
    Property_Base<bool>& stereoSource;
    RecordBinding binding;
    sigslot::scoped_connection stereoConnection, enabledConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanningControls)
};
