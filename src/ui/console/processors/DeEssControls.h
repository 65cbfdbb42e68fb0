#pragma once

// The de-esser's panel of the channel processor chain: six rotaries, each linked both ways
// to one property of the channel's de-esser. Switched off, the whole panel dims. Message
// thread only.

#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/processors/ProcessorSelector.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class DeEssControls : public juce::Component
{
public:
    /** Edits `deEsser`, which outlives the panel. */
    explicit DeEssControls (DeEsserProperties& deEsser);
    ~DeEssControls() override;

    void resized() override;

    std::unique_ptr<ParameterRotary> thresholdRotary;
    std::unique_ptr<RatioRotary> ratioRotary;
    std::unique_ptr<AttackRotary> attackRotary, releaseRotary;
    std::unique_ptr<ParameterRotary> gainRotary;
    std::unique_ptr<AttackRotary> frequencyRotary;

private:
    void applyEnabled (bool on);

    DeEsserProperties& deEsser;
    RecordBinding binding;
    sigslot::scoped_connection enabledConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeEssControls)
};
