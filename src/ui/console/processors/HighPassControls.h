#pragma once

// The high-pass filter's panel of the channel processor chain: FREQUENCY and SLOPE for the
// console's own filter, or, while the channel is fed from the console's USB 2 port and the
// microphone hosted there has fixed corners, that microphone's corner switches ("60Hz", or
// "75Hz" and "150Hz"). The switches only ever switch on; the filter goes off with the
// chain's power button. Building the panel writes nothing. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/DeviceConfigButton.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/processors/ProcessorSelector.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class HighPassControls : public juce::Component
{
public:
    /** Edits `highPass` of the configured channel; every reference outlives the panel. */
    HighPassControls (Property_Base<int>& channelIndex, HighPassProperties& highPass, Property_Base<int>& hostedDeviceType,
                      Property_Base<bool>& channelOnUsb2);
    ~HighPassControls() override;

    void resized() override;

    std::unique_ptr<FrequencyRotary> frequencyRotary;
    std::unique_ptr<SlopeRotary> slopeRotary;
    std::unique_ptr<DeviceConfigPropertyButton> corner60Button, corner75Button, corner150Button;
    std::unique_ptr<juce::Label> corner60Label, corner75Label, corner150Label;

    /** Returns true while the hosted microphone is the single 60 Hz corner one. */
    bool isSingleCorner() const noexcept { return singleCorner; }

private:
    void updateVisibility();
    void applyEnabled (bool on);

    HighPassProperties& highPass;
    Property_Base<bool>& channelOnUsb2;
    /** The last hosted device type seen, as its low 16 bits. */
    int16_t hostedType = -1;
    bool singleCorner = false;
    RecordBinding binding;
    std::array<sigslot::scoped_connection, 4> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HighPassControls)
};
