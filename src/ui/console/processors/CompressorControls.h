#pragma once

// The compressor's panel of the channel processor chain: five rotaries over the compressor
// group of the channel's compressor record (never its kind or the other group). A turned
// rotary sets a copy of the record with its one field replaced; a record change shows every
// field without writing anything back. Message thread only.

#include "devices/MicProcessingParams.h"
#include "sync/Signals.h"
#include "ui/console/processors/ProcessorPanelLook.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CompressorControls : public juce::Component
{
public:
    /** Edits `compressor`, which outlives the panel. */
    explicit CompressorControls (Property_Base<CompressorParams>& compressor);
    ~CompressorControls() override;

    void resized() override;

    std::unique_ptr<ParameterRotary> thresholdRotary;
    std::unique_ptr<RatioRotary> ratioRotary;
    std::unique_ptr<AttackRotary> attackRotary, releaseRotary;
    std::unique_ptr<ParameterRotary> gainRotary;

private:
    void showParams (const CompressorParams& p);

    Property_Base<CompressorParams>& compressor;
    ProcessorPanels::ShowingGuard guard;
    sigslot::scoped_connection compressorConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorControls)
};
